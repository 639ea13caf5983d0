# Read by cpack before it packages. Without these tools CPack would still make
# a .deb, but one whose dependencies were never worked out from the binary.
if(CPACK_GENERATOR STREQUAL "DEB")
    foreach(tool dpkg-shlibdeps file)
        find_program(path_of_${tool} ${tool} NO_CACHE)
        if(NOT path_of_${tool})
            message(FATAL_ERROR "${tool} is missing; tools/package installs it (Debian packages dpkg-dev and file)")
        endif()
    endforeach()
endif()

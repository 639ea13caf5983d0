# The Windows program as a portable zip: the program file with every library
# and plugin it loads beside it, where Windows and Qt look for them, and
# nothing else. Qt has no deployment tool for a cross build, so they are named
# here. Included by the top-level CMakeLists.txt before CPack.

foreach(library Qt6::Core Qt6::Gui Qt6::Widgets)
    install(FILES $<TARGET_FILE:${library}> DESTINATION .)
endforeach()
# The plugins the window loads: the platform's, and its native style.
install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION platforms)
install(FILES $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> DESTINATION styles)

# The compiler's runtime, which the program and Qt load, without the debugging
# symbols that make up most of it.
set(compiler_runtime)
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/compiler-runtime)
foreach(library libgcc_s_seh-1.dll libstdc++-6.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${library}
                    OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${path}")
        message(FATAL_ERROR "${CMAKE_CXX_COMPILER} does not know where ${library} is")
    endif()
    set(stripped ${PROJECT_BINARY_DIR}/compiler-runtime/${library})
    add_custom_command(OUTPUT ${stripped}
        COMMAND ${CMAKE_STRIP} --strip-unneeded -o ${stripped} ${path}
        DEPENDS ${path} VERBATIM)
    list(APPEND compiler_runtime ${stripped})
endforeach()
add_custom_target(compiler_runtime ALL DEPENDS ${compiler_runtime})
install(FILES ${compiler_runtime} DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_STRIP_FILES ON)
set(CPACK_SYSTEM_NAME windows-x86_64)
# Unpacked onto a card, the program lies in the folder it writes into.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)

# The Debian package, made by cpack -G DEB. Included by the top-level
# CMakeLists.txt before CPack.
# Whoever builds the package maintains it, named as Debian's own tools name
# them (DEBFULLNAME or NAME, DEBEMAIL or EMAIL, which may hold both); the
# default says that it is a local build, with the builder's own address.
set(maintainer_name "$ENV{DEBFULLNAME}")
if(maintainer_name STREQUAL "")
    set(maintainer_name "$ENV{NAME}")
endif()
set(maintainer_address "$ENV{DEBEMAIL}")
if(maintainer_address STREQUAL "")
    set(maintainer_address "$ENV{EMAIL}")
endif()
if(maintainer_address MATCHES "^(.*[^ ]) *<(.*)>$")
    if(maintainer_name STREQUAL "")
        set(maintainer_name "${CMAKE_MATCH_1}")
    endif()
    set(maintainer_address "${CMAKE_MATCH_2}")
endif()
if(maintainer_address STREQUAL "")
    cmake_host_system_information(RESULT host QUERY HOSTNAME)
    set(user "$ENV{USER}")
    if(user STREQUAL "")
        set(user "$ENV{LOGNAME}")
    endif()
    if(user STREQUAL "")
        set(user root)
    endif()
    set(maintainer_address "${user}@${host}")
endif()
if(maintainer_name STREQUAL "")
    set(maintainer_name "Local build of action-dvr-setup")
endif()
set(CPACK_PACKAGE_CONTACT "${maintainer_name} <${maintainer_address}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Prepare the settings file of an Action DVR video recorder")
set(CPACK_PACKAGE_DESCRIPTION [=[
A small window in which the motion detection, the light-source frequency and
the video frame size of an Action DVR, an action-camera style video
recorder, are picked. It writes the recorder's settings file, setting.txt,
with the current date and time into the current folder, and remembers the
selection in Save Config.txt for the next start.
.
Opening the recorder's card with it from a file manager starts it in that
folder. Both files are replaced atomically and synced to disk, so a full
disk or a card pulled out never leaves a damaged file behind.]=])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_STRIP_FILES ON)
# The libraries come from the binary itself; the font keeps every text inside its control.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/DebianPackageTools.cmake)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-liberation)
# Without it, Qt falls back to X11 through XWayland on a Wayland session.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)

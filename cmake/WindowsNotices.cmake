# The notices that go with the Windows program file: Qt and the compiler's
# runtime are linked into it, so their licences, and those of the code Qt
# brings with it, travel with it in one text file. Qt's texts are the ones its
# build kept in the Qt prefix (tools/windows-qt.sh); the runtime's are
# Debian's records of the compilers in use. Included by WindowsPackage.cmake.

set(qt_notices ${QT6_INSTALL_PREFIX}/notices)
set(qt_third_party ${qt_notices}/src/3rdparty)
file(STRINGS ${qt_notices}/debian-version qt_debian_version LIMIT_COUNT 1)

set(notices ${PROJECT_BINARY_DIR}/LICENSES.txt)
file(WRITE ${notices} "")

# notice(TITLE FILE...): a heading, then the files' texts, as they are.
function(notice title)
    string(REGEX REPLACE "." "-" rule "${title}")
    file(APPEND ${notices} "\n\n${title}\n${rule}\n\n")
    foreach(file IN LISTS ARGN)
        if(NOT EXISTS ${file})
            message(FATAL_ERROR "The notices need ${file}, which is missing")
        endif()
        file(READ ${file} text)
        file(APPEND ${notices} "${text}\n")
    endforeach()
endfunction()

# The source the licences ask for travels beside the zip (tools/windows-source.sh).
set(source_archive ${PROJECT_NAME}-${PROJECT_VERSION}-source.zip)
file(APPEND ${notices} "\
action-dvr-setup ${PROJECT_VERSION} for Windows: what the program file holds, and its licences
==============================================================================

action-dvr-setup.exe holds this program, Qt ${Qt6_VERSION} and the parts of
the compiler's runtime it uses, all linked into the one file. Each part's
licence follows.

${source_archive}, which comes with this program, holds its
source: the source of action-dvr-setup at the commit this file was built
from, with the scripts that build it (tools/windows and tools/windows-qt.sh);
Debian's qt6-base source package, version ${qt_debian_version}, from which its
Qt was built (the .dsc file, the .orig and the .debian archives); and
HOW-TO-REBUILD.txt, which says how to build the program again and how to link
it with another version or a changed copy of Qt, as the GNU LGPL lets you do.
Whoever passes the program on passes that archive on with it.
")

notice("action-dvr-setup: MIT licence" ${PROJECT_SOURCE_DIR}/LICENSE)

file(APPEND ${notices} "\n\nQt ${Qt6_VERSION}: GNU Lesser General Public License, version 3
------------------------------------------------------------------

The program file holds Qt Core, Qt Gui and Qt Widgets with Qt's Windows
platform plugin and Windows Vista style, of Qt ${Qt6_VERSION}. They were
built from Debian's qt6-base source package, version ${qt_debian_version},
as Debian publishes it, with no change; that source package is in
${source_archive}. They are licensed under the GNU LGPL
version 3, which adds to the GNU GPL version 3; both texts follow.
")
notice("GNU Lesser General Public License, version 3" ${qt_notices}/LICENSES/LGPL-3.0-only.txt)
notice("GNU General Public License, version 3" ${qt_notices}/LICENSES/GPL-3.0-only.txt)

# What Qt compiles into its own libraries, and what it builds from the copies
# it keeps of other libraries, when the build took those and not the system's.
notice("Qt Core: double-conversion (BSD-3-Clause)" ${qt_third_party}/double-conversion/LICENSE)
notice("Qt Core: Easing Equations by Robert Penner (BSD-3-Clause)" ${qt_third_party}/easing/LICENSE)
notice("Qt Core: TinyCBOR (MIT)" ${qt_third_party}/tinycbor/LICENSE)
notice("Qt Core: BLAKE2 (CC0-1.0 or Apache-2.0)" ${qt_third_party}/blake2/COPYING)
# SHA-3's CC0 text is the one just given, in another layout.
notice("Qt Core: SHA-3 (BSD-2-Clause, and CC0-1.0 as under BLAKE2 above)"
    ${qt_third_party}/sha3/BRG_ENDIAN_LICENSE)
notice("Qt Core: SHA-384 and SHA-512 of RFC 6234 (BSD-3-Clause)" ${qt_third_party}/rfc6234/LICENSE)
file(APPEND ${notices} "\nQt Core also holds MD4, MD5 and SHA-1 code that its authors placed in the public domain.\n")
notice("Qt Gui: the sRGB colour profile (ICC)" ${qt_third_party}/icc/LICENSE.txt)
# FreeType's LICENSE.txt holds the texts of its licences (docs/FTL.TXT among
# them), and its gzip module is built against Qt's zlib, not its own copy.
foreach(bundled
        "ZLIB;zlib (Zlib);zlib/LICENSE"
        "Pcre2;PCRE2 (BSD-3-Clause, its JIT compiler BSD-2-Clause);pcre2/LICENCE;pcre2/LICENCE-SLJIT"
        "Libpng;libpng (libpng-2.0);libpng/LICENSE"
        "Harfbuzz;HarfBuzz (MIT);harfbuzz-ng/COPYING"
        "Freetype;FreeType (the FreeType Project License);freetype/LICENSE.txt;freetype/BDF-LICENSE.txt;freetype/PCF-LICENSE.txt")
    list(POP_FRONT bundled target title)
    if(TARGET Qt6::Bundled${target})
        list(TRANSFORM bundled PREPEND ${qt_third_party}/)
        notice("Qt: ${title}" ${bundled})
    endif()
endforeach()
if(TARGET Qt6::BundledFreetype)
    file(APPEND ${notices} "\nPortions of this software are copyright (C) The FreeType Project (www.freetype.org). All rights reserved.\n")
endif()

# The C++ runtime, libgcc and winpthreads are linked in statically, and with
# them the start-up code of MinGW-w64.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -dumpfullversion
                OUTPUT_VARIABLE gcc_version OUTPUT_STRIP_TRAILING_WHITESPACE)
file(READ /usr/share/doc/gcc-mingw-w64-base/copyright gcc_copyright)
string(REGEX MATCH "GCC RUNTIME LIBRARY EXCEPTION.*requirements of the license of GCC\\." exception
       "${gcc_copyright}")
if(NOT exception)
    message(FATAL_ERROR "/usr/share/doc/gcc-mingw-w64-base/copyright holds no GCC Runtime Library Exception")
endif()
file(APPEND ${notices} "\n\nGCC ${gcc_version}: libstdc++ and libgcc
--------------------------------------

They are licensed under the GNU GPL version 3 (its text is above) with
version 3.1 of the GCC Runtime Library Exception:

${exception}
")
# Debian's record sends the reader to the licence texts that every Debian
# machine keeps, which Windows has not: they follow it here instead, the GNU
# GPL version 2 in FreeType's notice where Qt brings FreeType, and version 3
# above.
file(READ /usr/share/doc/mingw-w64-x86-64-dev/copyright mingw_copyright)
string(REGEX REPLACE
    "On Debian systems the full text of the GNU ([A-Za-z ]+)\n License Version ([0-9.]+) can be found in the\n `/usr/share/common-licenses/[A-Z0-9.-]+' file\\."
    "The full text of the GNU \\1 License, version \\2, is in this file." mingw_copyright
    "${mingw_copyright}")
if(mingw_copyright MATCHES "common-licenses")
    message(FATAL_ERROR "/usr/share/doc/mingw-w64-x86-64-dev/copyright refers to a licence text in a way the notices do not know")
endif()
file(WRITE ${PROJECT_BINARY_DIR}/mingw-w64-copyright.txt "${mingw_copyright}")
notice("MinGW-w64: its run-time start-up code and winpthreads, as Debian records their licences"
    ${PROJECT_BINARY_DIR}/mingw-w64-copyright.txt)
notice("GNU Library General Public License, version 2" /usr/share/common-licenses/LGPL-2)
notice("GNU Lesser General Public License, version 2.1" /usr/share/common-licenses/LGPL-2.1)
if(NOT TARGET Qt6::BundledFreetype)
    notice("GNU General Public License, version 2" /usr/share/common-licenses/GPL-2)
endif()

# Notepad before Windows 10 shows a text with LF breaks alone as one line.
file(READ ${notices} text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${notices} "${text}")

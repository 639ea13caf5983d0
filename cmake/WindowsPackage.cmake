# The Windows program as a portable zip: the one program file, which holds Qt
# and the compiler's runtime, and the notices of their licences. Included by
# the top-level CMakeLists.txt before CPack.

include(cmake/WindowsNotices.cmake)
install(FILES ${notices} DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_STRIP_FILES ON)
set(CPACK_SYSTEM_NAME windows-x86_64)
# Unpacked onto a card, the program lies in the folder it writes into.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)

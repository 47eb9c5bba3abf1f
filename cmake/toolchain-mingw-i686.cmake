# 32-bit Windows (i686): the build that is shipped. The tool is made for
# Windows 95 to 2000, all 32-bit systems.
set(GLYPHORA_MINGW_PREFIX i686-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR i686)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-mingw-common.cmake)

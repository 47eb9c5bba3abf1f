# Cross-build for Windows with Debian's mingw-w64.
# The including file sets GLYPHORA_MINGW_PREFIX, GLYPHORA_MINGW_THREADS (the
# compiler flavour: posix, with winpthreads, or win32) and CMAKE_SYSTEM_PROCESSOR.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER   ${GLYPHORA_MINGW_PREFIX}-gcc-${GLYPHORA_MINGW_THREADS})
set(CMAKE_CXX_COMPILER ${GLYPHORA_MINGW_PREFIX}-g++-${GLYPHORA_MINGW_THREADS})
set(CMAKE_RC_COMPILER  ${GLYPHORA_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${GLYPHORA_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# Every Windows program the build runs (tests included) runs under the Wine rig
# (through scripts/wine-run.sh, which keeps its output off what it starts),
# in the prefix that belongs to this build tree.
set(CMAKE_CROSSCOMPILING_EMULATOR
    ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh --prefix ${CMAKE_BINARY_DIR}/wineprefix --)

# 32-bit Windows (i686) test programs, run on 32-bit Wine in the emulated PC of
# testing/guest/: the end-to-end tests of the shipped glyphora.exe, the Notepad stand-in
# and the render helper of the cross-build comparison. The posix threads
# flavour, as GoogleTest needs std::mutex; none of these programs is shipped.
set(GLYPHORA_MINGW_PREFIX i686-w64-mingw32)
set(GLYPHORA_MINGW_THREADS posix)
set(CMAKE_SYSTEM_PROCESSOR i686)
include(${CMAKE_CURRENT_LIST_DIR}/i686-code-flags.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-mingw-common.cmake)

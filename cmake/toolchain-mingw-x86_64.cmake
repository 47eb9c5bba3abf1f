# 64-bit Windows (x86_64): the same sources, built so that Wine can run them on
# machines whose kernel executes no 32-bit code. All Windows tests run on this
# build. It keeps the posix threads flavour: GoogleTest needs std::mutex, which
# the win32 flavour's libstdc++ (GCC 12) does not have.
set(GLYPHORA_MINGW_PREFIX x86_64-w64-mingw32)
set(GLYPHORA_MINGW_THREADS posix)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-mingw-common.cmake)

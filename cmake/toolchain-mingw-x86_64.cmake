# 64-bit Windows (x86_64): the same sources, built so that Wine can run them on
# machines whose kernel executes no 32-bit code. All tests run on this build.
set(GLYPHORA_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-mingw-common.cmake)

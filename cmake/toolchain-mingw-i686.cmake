# 32-bit Windows (i686): the build that is shipped. The tool is made for
# Windows 95 to 2000, all 32-bit systems on Pentium-class processors.
#
# The win32 threads flavour: the posix flavour links winpthreads, which imports
# kernel32 functions of Windows XP and later (vectored exception handlers,
# GetTickCount64) and of the NT line only, so the loader of Windows 95 to 2000
# would refuse the program. The win32 flavour's runtime imports only functions
# that Windows 95 has; its libstdc++ has no std::thread or std::mutex, which the
# program does not use.
set(GLYPHORA_MINGW_PREFIX i686-w64-mingw32)
set(GLYPHORA_MINGW_THREADS win32)
set(CMAKE_SYSTEM_PROCESSOR i686)
# Our own code for the i486: no SSE or SSE2 instruction, floating point on the
# x87 unit (the places that must hold single precision round through memory).
# Built for the Pentium instead, every instruction of the program came out the
# same, byte for byte, so the i486 costs nothing; the runtime it links is
# built for the Pentium (cmake/shipped_runtime.cmake), which is what the
# program needs at least.
set(CMAKE_C_FLAGS_INIT   "-march=i486 -mtune=generic -mfpmath=387 -mno-sse")
set(CMAKE_CXX_FLAGS_INIT "-march=i486 -mtune=generic -mfpmath=387 -mno-sse")
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-mingw-common.cmake)

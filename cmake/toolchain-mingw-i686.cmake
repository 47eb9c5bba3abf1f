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
include(${CMAKE_CURRENT_LIST_DIR}/i686-code-flags.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-mingw-common.cmake)

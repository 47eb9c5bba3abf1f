# How every 32-bit Windows program of ours is compiled: the shipped
# glyphora.exe (toolchain-mingw-i686.cmake) and the test programs that run
# beside it on 32-bit Wine (toolchain-mingw-i686-tests.cmake), so that the
# render helper computes on the x87 unit exactly as glyphora.exe does.
#
# Our own code for the i486: no SSE or SSE2 instruction, floating point on the
# x87 unit (the places that must hold single precision round through memory).
# Built for the Pentium instead, every instruction of the program came out the
# same, byte for byte, so the i486 costs nothing; the runtime the shipped
# program links is built for the Pentium (shipped_runtime.cmake), which is
# what it needs at least.
set(CMAKE_C_FLAGS_INIT   "-march=i486 -mtune=generic -mfpmath=387 -mno-sse")
set(CMAKE_CXX_FLAGS_INIT "-march=i486 -mtune=generic -mfpmath=387 -mno-sse")

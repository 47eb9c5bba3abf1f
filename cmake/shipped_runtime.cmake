# The shipped 32-bit glyphora.exe runs on every processor that runs Windows 95:
# the Pentium and its peers (K5, K6, 6x86, WinChip), which lack the Pentium
# Pro's CMOV, FCMOV and FCOMI. Our own code is compiled for them by the
# toolchain file; this makes the rest of the image follow:
#   - the mingw-w64 C runtime (start-up code, printf, strtod, maths) comes
#     from a build of Debian's own source for the i586 (scripts/i586-crt.sh,
#     cached outside the build tree), in place of Debian's i686 build;
#   - no compiled code of libstdc++ is linked: the program is built without
#     exceptions, RTTI and thread-safe statics, and platform/
#     cxx_runtime_win32.cpp gives it operator new and the few helpers the
#     headers call.
# checks/check-shipped-exe.sh reads the image for any instruction beyond the Pentium.
option(GLYPHORA_SHIPPED_RUNTIME "Link the Pentium-clean runtime (the shipped 32-bit build)" OFF)
if(NOT GLYPHORA_SHIPPED_RUNTIME)
  return()
endif()

if(NOT GLYPHORA_I586_CRT)
  message(STATUS "Building (or finding) the C runtime for the i586")
  execute_process(
    COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/i586-crt.sh
    OUTPUT_VARIABLE crt_prefix OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE crt_result)
  if(NOT crt_result EQUAL 0 OR NOT EXISTS ${crt_prefix}/lib/crt2.o)
    message(FATAL_ERROR "scripts/i586-crt.sh could not build the C runtime for the i586")
  endif()
  set(GLYPHORA_I586_CRT ${crt_prefix} CACHE PATH "The mingw-w64 C runtime built for the i586")
endif()

target_compile_options(glyphora_options INTERFACE
  $<$<COMPILE_LANGUAGE:CXX>:-fno-exceptions -fno-rtti -fno-threadsafe-statics>)
# -B: the start-up objects (crt2.o) from there; -L: its archives before the
# compiler's own.
target_link_options(glyphora_options INTERFACE
  -B${GLYPHORA_I586_CRT}/lib/ -L${GLYPHORA_I586_CRT}/lib)

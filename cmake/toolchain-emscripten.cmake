# The web page's build: Debian's emscripten, with the picture libraries built
# for WebAssembly from Debian's sources by scripts/wasm-libs.sh (emscripten's
# own ports download from the internet and are not used). The script keeps
# them in a cache outside the checkout and prints where.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# The script runs at every configure (it only checks its cache when nothing
# changed), so that a new version of it or of a library is picked up; the
# compiler checks, which read this file again, take its answer from the
# environment.
if(DEFINED ENV{GLYPHORA_WASM_LIBS})
  set(wasm_libs $ENV{GLYPHORA_WASM_LIBS})
else()
  execute_process(
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/../scripts/wasm-libs.sh
    OUTPUT_VARIABLE wasm_libs OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE wasm_libs_result)
  if(NOT wasm_libs_result EQUAL 0)
    message(FATAL_ERROR "scripts/wasm-libs.sh could not build the picture libraries for WebAssembly")
  endif()
  set(ENV{GLYPHORA_WASM_LIBS} ${wasm_libs})
endif()
# Where the libraries were found before, in another build of them: forgotten.
if(DEFINED CACHE{GLYPHORA_WASM_LIBS} AND NOT "$CACHE{GLYPHORA_WASM_LIBS}" STREQUAL "${wasm_libs}")
  get_cmake_property(cached_names CACHE_VARIABLES)
  foreach(name ${cached_names})
    string(FIND "$CACHE{${name}}" "$CACHE{GLYPHORA_WASM_LIBS}" at)
    if(at EQUAL 0)
      unset(${name} CACHE)
    endif()
  endforeach()
endif()
set(GLYPHORA_WASM_LIBS ${wasm_libs} CACHE PATH "The picture libraries built for WebAssembly (scripts/wasm-libs.sh)" FORCE)
list(APPEND CMAKE_FIND_ROOT_PATH ${GLYPHORA_WASM_LIBS})

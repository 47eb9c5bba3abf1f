# The web page's build: Debian's emscripten, with the picture libraries built
# for WebAssembly from Debian's sources by scripts/wasm-libs.sh (emscripten's
# own ports download from the internet and are not used). The script keeps
# them in a cache outside the checkout and prints where; it runs here when the
# build is configured and does nothing when they are already built.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

if(NOT GLYPHORA_WASM_LIBS)
  if(DEFINED ENV{GLYPHORA_WASM_LIBS})
    set(GLYPHORA_WASM_LIBS $ENV{GLYPHORA_WASM_LIBS})
  else()
    execute_process(
      COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/../scripts/wasm-libs.sh
      OUTPUT_VARIABLE GLYPHORA_WASM_LIBS OUTPUT_STRIP_TRAILING_WHITESPACE
      RESULT_VARIABLE wasm_libs_result)
    if(NOT wasm_libs_result EQUAL 0)
      message(FATAL_ERROR "scripts/wasm-libs.sh could not build the picture libraries for WebAssembly")
    endif()
  endif()
  # Passed on to the compiler checks, which read this file again.
  set(ENV{GLYPHORA_WASM_LIBS} ${GLYPHORA_WASM_LIBS})
endif()
set(GLYPHORA_WASM_LIBS ${GLYPHORA_WASM_LIBS} CACHE PATH "The picture libraries built for WebAssembly")
list(APPEND CMAKE_FIND_ROOT_PATH ${GLYPHORA_WASM_LIBS})

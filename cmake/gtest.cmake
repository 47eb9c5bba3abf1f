# GoogleTest for both builds. Natively we use Debian's packaged library; for the
# Windows build the same sources (Debian's googletest package) are compiled with
# the mingw-w64 toolchain.
if(EMSCRIPTEN)
  # No unit tests run in WebAssembly: glyphora_test adds none there.
  add_library(glyphora_gtest_main INTERFACE)
elseif(WIN32)
  set(GLYPHORA_GTEST_SOURCE /usr/src/googletest/googletest CACHE PATH "GoogleTest sources")
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  add_subdirectory(${GLYPHORA_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  add_library(glyphora_gtest_main INTERFACE)
  target_link_libraries(glyphora_gtest_main INTERFACE gtest_main)
else()
  find_package(GTest REQUIRED)
  add_library(glyphora_gtest_main INTERFACE)
  target_link_libraries(glyphora_gtest_main INTERFACE GTest::gtest_main)
endif()

# Shared compile settings and small helpers for every target of the project.

include(GoogleTest)

add_library(glyphora_options INTERFACE)
target_compile_options(glyphora_options INTERFACE
  $<$<COMPILE_LANGUAGE:CXX>:-Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion>
  $<$<AND:$<COMPILE_LANGUAGE:CXX>,$<BOOL:${GLYPHORA_WERROR}>>:-Werror>)
target_include_directories(glyphora_options INTERFACE ${PROJECT_SOURCE_DIR})
if(WIN32)
  # The tool is made for Windows 95 to 2000: the headers declare only what
  # Windows 95 and NT 4.0 offer (common controls of Windows 95 included), so
  # that a call of a newer function fails to compile. Texts go to the ANSI
  # entry points on Windows 95 and 98 and to the wide ones, looked up by name,
  # on NT (platform/system_text_win32.h).
  target_compile_definitions(glyphora_options INTERFACE
    WINVER=0x0400 _WIN32_WINNT=0x0400 _WIN32_WINDOWS=0x0400 _WIN32_IE=0x0200
    NOMINMAX WIN32_LEAN_AND_MEAN)
  # One self-contained executable: no runtime DLLs beside it.
  target_link_options(glyphora_options INTERFACE -static -static-libgcc -static-libstdc++)
endif()

include(${CMAKE_CURRENT_LIST_DIR}/shipped_runtime.cmake)

configure_file(${PROJECT_SOURCE_DIR}/platform/glyphora_version.h.in
               ${PROJECT_BINARY_DIR}/generated/glyphora_version.h @ONLY)
target_include_directories(glyphora_options INTERFACE ${PROJECT_BINARY_DIR}/generated)

option(GLYPHORA_WERROR "Treat compiler warnings as errors" ON)
# Off in the shipped 32-bit build: its compiler flavour cannot build GoogleTest,
# and nothing there can run. Test targets then stay out of the default build.
option(GLYPHORA_TESTS "Build the tests and register them with ctest" ON)
option(GLYPHORA_FUZZ "Build the libFuzzer targets (clang only; see scripts/fuzz.sh)" OFF)

# Takes every target defined under a tests folder below DIR, or under testing/
# (what only the tests use), out of the default build; used when GLYPHORA_TESTS
# is off.
function(glyphora_leave_out_tests dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${dir})
  if(folder MATCHES "(^|/)tests(/|$)|^testing(/|$)" AND targets)
    set_target_properties(${targets} PROPERTIES EXCLUDE_FROM_ALL TRUE)
  endif()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir ${subdirs})
    glyphora_leave_out_tests(${subdir})
  endforeach()
endfunction()

# glyphora_input(VARIABLE DEFAULT DOC MADE_BY)
# A file that another build tree or script makes and some tests of this tree
# read (the shipped exe, the release package, the native front end): a cache
# variable, so that it can point elsewhere, and checked when configuring. When
# it is missing, configuring says which command makes it; ctest then reports
# the tests that read it as not run, naming the file (set their REQUIRED_FILES
# to the variable's value).
function(glyphora_input variable default doc made_by)
  set(${variable} ${default} CACHE FILEPATH "${doc}")
  if(NOT EXISTS "${${variable}}")
    message(WARNING "${variable}: ${${variable}} does not exist yet; the tests that read it "
                    "will not run until it is made, by: ${made_by}")
  endif()
endfunction()

# glyphora_unit_tests(FOLDER)
# A folder's unit tests. The web build has none: the units it compiles are
# tested natively, and the page itself in a browser (web/browser-tests).
function(glyphora_unit_tests folder)
  if(NOT EMSCRIPTEN)
    add_subdirectory(${folder})
  endif()
endfunction()

# glyphora_library(NAME SOURCES... [LIBS ...])
function(glyphora_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC glyphora_options ${ARG_LIBS})
endfunction()

# glyphora_test(NAME SOURCES... [LIBS ...] [TIMEOUT seconds] [LOCKS name...])
# One test executable; under the windows build ctest runs it through the Wine rig.
#   TIMEOUT  how long the whole program may run under Wine before ctest stops
#            it (60 s when not given): sized to the program, so that a stuck
#            one fails fast. Natively each case gets 60 s.
#   LOCKS    what the program shares with other programs that may run at the
#            same time (ctest -j): "desktop" for one that shows windows, answers
#            dialogs or starts programs; a name of its own for each shared file
#            or setting it writes. Programs with a lock in common never run
#            together; programs without locks run beside anything.
function(glyphora_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS;LOCKS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE glyphora_options ${ARG_LIBS} glyphora_gtest_main)
  if(WIN32)
    # Test programs carry the release's version block, as glyphora.exe does.
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/platform/version.rc)
  endif()
  if(WIN32)
    # One test per program: every case would otherwise pay for a Wine start.
    if(NOT ARG_TIMEOUT)
      set(ARG_TIMEOUT 60)
    endif()
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT})
    if(ARG_LOCKS)
      set_tests_properties(${name} PROPERTIES RESOURCE_LOCK "${ARG_LOCKS}")
    endif()
  else()
    # Natively a case costs nothing to start: ctest lists and runs each one.
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES TIMEOUT 60)
  endif()
endfunction()

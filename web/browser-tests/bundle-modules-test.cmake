# web/bundle-modules.cmake on the modules in bundle/: the bundle is
# expected.js byte for byte (each module once, before its importers, in a
# function of its own; brackets and semicolons inside lines kept), and a
# module it cannot bundle stops the build.
#   cmake -DBUNDLER=FILE -DWORK=DIR -P bundle-modules-test.cmake
set(fixtures ${CMAKE_CURRENT_LIST_DIR}/bundle)
file(MAKE_DIRECTORY ${WORK})
file(REMOVE ${WORK}/bundle.js)
execute_process(
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${fixtures} -DENTRY=entry.js -DOUTPUT=${WORK}/bundle.js -P ${BUNDLER}
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "FAIL: the bundle of entry.js was not written")
endif()
file(READ ${WORK}/bundle.js made)
file(READ ${fixtures}/expected.js expected)
if(NOT made STREQUAL expected)
  message(FATAL_ERROR "FAIL: the bundle of entry.js (${WORK}/bundle.js) is not expected.js")
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${fixtures} -DENTRY=default-import.js -DOUTPUT=${WORK}/refused.js
          -P ${BUNDLER}
  RESULT_VARIABLE failed ERROR_VARIABLE said)
if(NOT failed OR NOT said MATCHES "an import it cannot bundle")
  message(FATAL_ERROR "FAIL: a default import was bundled: ${said}")
endif()
message(STATUS "the bundles are as expected")

# Writes the site's service worker: the list of every file of the site (the
# worker itself aside) and a version made from their contents, above the
# worker's code. Run at every build, after the site's other files; the worker
# is rewritten only when the list or a file changed, so that a build that
# changed nothing gives the browser no new version.
#   cmake -DSITE=DIR -DTEMPLATE=FILE -DOUTPUT_NAME=NAME -P offline-list.cmake
foreach(variable SITE TEMPLATE OUTPUT_NAME)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "offline-list.cmake needs -D${variable}=...")
  endif()
endforeach()

file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM files ${OUTPUT_NAME})
list(SORT files)
set(listing "")
set(quoted "")
foreach(file ${files})
  file(SHA256 ${SITE}/${file} hash)
  string(APPEND listing "${file} ${hash}\n")
  # JSON string quoting of a path: only \ and " need it here.
  string(REPLACE "\\" "\\\\" escaped "${file}")
  string(REPLACE "\"" "\\\"" escaped "${escaped}")
  string(APPEND quoted "  \"${escaped}\",\n")
endforeach()
file(READ ${TEMPLATE} code)
string(SHA256 version "${listing}${code}")
string(SUBSTRING ${version} 0 16 version)
set(worker "// Written by the build (web/offline-list.cmake) from the site's files.\n")
string(APPEND worker "const Site_Version = '${version}';\n")
string(APPEND worker "const Site_Files = [\n${quoted}];\n\n${code}")

set(output ${SITE}/${OUTPUT_NAME})
if(EXISTS ${output})
  file(READ ${output} old)
  if(old STREQUAL worker)
    return()
  endif()
endif()
file(WRITE ${output} "${worker}")

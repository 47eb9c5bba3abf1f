# Writes a page's ES module with the modules it imports, and theirs, in one
# file, so that the browser runs it after one fetch instead of one round of
# fetches for each level of imports. Each imported module becomes a function
# run once, before the modules that import it, whose result holds what it
# exports; its import lines become names taken from those results. The
# modules are written to be bundled so: one import per line, of named
# exports only (`import { a, b } from './file.js';`), and `export` only
# before a top-level function or const. Dynamic imports (`import('...')`)
# are left as they are: those modules stay files of their own.
#   cmake -DSOURCE_DIR=DIR -DENTRY=FILE -DOUTPUT=FILE -P bundle-modules.cmake
foreach(variable SOURCE_DIR ENTRY OUTPUT)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "bundle-modules.cmake needs -D${variable}=...")
  endif()
endforeach()

set(bundled_modules "")
set(bundle "")

# The name of the constant that holds what `file` exports.
function(module_name file out)
  string(REGEX REPLACE "\\.js$" "" stem "${file}")
  string(MAKE_C_IDENTIFIER "${stem}" stem)
  set(${out} "Module_${stem}" PARENT_SCOPE)
endfunction()

# Appends `file`'s imports (first) and then `file` itself to the bundle; the
# entry (`wrap` false) as it is but for its imports.
function(bundle_module file wrap)
  list(FIND bundled_modules "${file}" seen)
  if(NOT seen EQUAL -1)
    return()
  endif()
  set(path ${SOURCE_DIR}/${file})
  if(NOT EXISTS ${path})
    message(FATAL_ERROR "bundle-modules.cmake: ${path} is imported but missing")
  endif()
  file(READ ${path} code)
  # Each line an item of a list: the list's separator is escaped first, and
  # square brackets, between which CMake does not split a list, are set
  # aside and put back in the body.
  string(ASCII 1 open_bracket)
  string(ASCII 2 close_bracket)
  string(REPLACE "[" "${open_bracket}" code "${code}")
  string(REPLACE "]" "${close_bracket}" code "${code}")
  string(REPLACE ";" "\\;" code "${code}")
  string(REPLACE "\n" ";" lines "${code}")
  set(body "")
  set(exported "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^import +{([^}]*)} +from +'\\./([^']+)';$")
      set(names "${CMAKE_MATCH_1}")
      set(imported "${CMAKE_MATCH_2}")
      bundle_module("${imported}" TRUE)
      module_name("${imported}" from)
      string(APPEND body "const {${names}} = ${from};\n")
    elseif(line MATCHES "^import[ {]")
      message(FATAL_ERROR "bundle-modules.cmake: ${file}: an import it cannot bundle: ${line}")
    elseif(line MATCHES "^export +(async +function|function|const) +([A-Za-z_$][A-Za-z0-9_$]*)")
      list(APPEND exported "${CMAKE_MATCH_2}")
      string(REGEX REPLACE "^export +" "" line "${line}")
      string(APPEND body "${line}\n")
    elseif(line MATCHES "^export[ {]")
      message(FATAL_ERROR "bundle-modules.cmake: ${file}: an export it cannot bundle: ${line}")
    else()
      string(APPEND body "${line}\n")
    endif()
  endforeach()
  # The last line's newline was the file's own.
  string(REGEX REPLACE "\n\n$" "\n" body "${body}")
  string(REPLACE "${open_bracket}" "[" body "${body}")
  string(REPLACE "${close_bracket}" "]" body "${body}")
  if(wrap)
    module_name("${file}" name)
    list(JOIN exported ", " exports)
    set(body "// ---- ${file} ----\nconst ${name} = (() => {\n${body}return { ${exports} };\n})();\n\n")
  else()
    set(body "// ---- ${file} ----\n${body}")
  endif()
  set(bundle "${bundle}${body}" PARENT_SCOPE)
  list(APPEND bundled_modules "${file}")
  set(bundled_modules "${bundled_modules}" PARENT_SCOPE)
endfunction()

bundle_module("${ENTRY}" FALSE)
set(bundle "// Written by the build (web/bundle-modules.cmake) from ${ENTRY} and the modules it imports.\n${bundle}")
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} old)
  if(old STREQUAL bundle)
    return()
  endif()
endif()
file(WRITE ${OUTPUT} "${bundle}")

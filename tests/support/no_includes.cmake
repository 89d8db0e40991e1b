# SPDX-License-Identifier: MIT
# Fails if a source under DIR includes a header of the layer LAYER (calc, forms: the directory
# under src/ its headers are included from), which stands above DIR's in the program: the runtime
# library stands below the core and the window layer, the core below the window layer, and the
# command-line tool on the core and the runtime library alone.
#     cmake -DDIR=src/rtl -DLAYER=calc -P no_includes.cmake
if(NOT LAYER MATCHES "^[a-z0-9_]+$")
  message(FATAL_ERROR "LAYER must name a directory of src/, not '${LAYER}'")
endif()
file(GLOB_RECURSE sources "${DIR}/*.h" "${DIR}/*.cpp")
if(NOT sources)
  message(FATAL_ERROR "no sources under ${DIR}")
endif()
set(found "")
foreach(source IN LISTS sources)
  file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*/)?${LAYER}/")
  foreach(line IN LISTS lines)
    string(APPEND found "\n  ${source}: ${line}")
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "${DIR} includes headers of ${LAYER}/:${found}")
endif()
list(LENGTH sources count)
message(STATUS "${count} files of ${DIR}: no ${LAYER}/ header included")

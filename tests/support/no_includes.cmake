# SPDX-License-Identifier: MIT
# Fails if a source under DIR includes a header of the layer LAYER (calc, forms: the directory
# under src/ its headers are included from), which stands above DIR's in the program: the runtime
# library stands below the core and the window layer, the core below the window layer, and the
# command-line tool on the core and the runtime library alone.
#     cmake -DDIR=src/rtl -DLAYER=calc -P no_includes.cmake
include(${CMAKE_CURRENT_LIST_DIR}/source_lines.cmake)
if(NOT LAYER MATCHES "^[a-z0-9_]+$")
  message(FATAL_ERROR "LAYER must name a directory of src/, not '${LAYER}'")
endif()
nodnok_source_lines("${DIR}" "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*/)?${LAYER}/" found count)
if(found)
  message(FATAL_ERROR "${DIR} includes headers of ${LAYER}/:${found}")
endif()
message(STATUS "${count} files of ${DIR}: no ${LAYER}/ header included")

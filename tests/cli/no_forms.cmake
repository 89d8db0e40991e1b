# SPDX-License-Identifier: MIT
# Fails if a source of the command-line tool (DIR) includes a header of the window layer: the
# tool stands on the calculation core and the runtime library alone.
#     cmake -DDIR=src/cli -P no_forms.cmake
file(GLOB_RECURSE sources "${DIR}/*.h" "${DIR}/*.cpp")
if(NOT sources)
  message(FATAL_ERROR "no sources under ${DIR}")
endif()
set(found "")
foreach(source IN LISTS sources)
  file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*/)?forms/")
  foreach(line IN LISTS lines)
    string(APPEND found "\n  ${source}: ${line}")
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "the command-line tool includes the window layer:${found}")
endif()
list(LENGTH sources count)
message(STATUS "${count} files of ${DIR}: no forms/ header included")

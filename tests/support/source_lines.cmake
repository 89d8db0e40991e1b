# SPDX-License-Identifier: MIT
# For the scripts that check what the sources of a directory may not hold.
#     nodnok_source_lines(DIR REGEX FOUND COUNT)
# sets FOUND to every line of the headers and .cpp files under DIR that matches REGEX, each as
# "\n  file: line", and COUNT to the number of files read. A DIR with no sources fails: a check
# that reads nothing would pass.
function(nodnok_source_lines dir regex found_var count_var)
  file(GLOB_RECURSE sources "${dir}/*.h" "${dir}/*.hpp" "${dir}/*.cpp")
  if(NOT sources)
    message(FATAL_ERROR "no sources under ${dir}")
  endif()
  set(found "")
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" lines REGEX "${regex}")
    foreach(line IN LISTS lines)
      string(APPEND found "\n  ${source}: ${line}")
    endforeach()
  endforeach()
  list(LENGTH sources count)
  set(${found_var} "${found}" PARENT_SCOPE)
  set(${count_var} ${count} PARENT_SCOPE)
endfunction()

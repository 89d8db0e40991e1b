# SPDX-License-Identifier: MIT
# Every link of the README and the manuals leads somewhere: each Markdown link or picture in
# DIR/README.md and DIR/docs/*.md that names a file of the tree (not a web address or an anchor
# of the same page) names one that exists, relative to the document that holds it.
#     cmake -DDIR=. -P doc_links.cmake
get_filename_component(DIR "${DIR}" ABSOLUTE)
file(GLOB documents "${DIR}/README.md" "${DIR}/docs/*.md")
if(NOT documents)
  message(FATAL_ERROR "no README.md or docs/*.md under ${DIR}: the check would see nothing")
endif()
set(problems "")
set(count 0)
foreach(document IN LISTS documents)
  file(READ "${document}" text)
  get_filename_component(base "${document}" DIRECTORY)
  file(RELATIVE_PATH shown "${DIR}" "${document}")
  # ](target) or ](target "title"): the target ends at a space or the closing parenthesis. The
  # brackets go first, as a CMake list would not split inside them.
  string(REPLACE "](" "@LINK@(" text "${text}")
  string(REPLACE "[" "" text "${text}")
  string(REPLACE "]" "" text "${text}")
  string(REGEX MATCHALL "@LINK@[(][^); \n]+" links "${text}")
  foreach(link IN LISTS links)
    string(SUBSTRING "${link}" 7 -1 target)
    if(target MATCHES "^(https?|mailto):" OR target MATCHES "^#")
      continue()
    endif()
    string(REGEX REPLACE "#.*$" "" path "${target}")
    math(EXPR count "${count} + 1")
    if(NOT EXISTS "${base}/${path}")
      string(APPEND problems "\n  ${shown} links to ${target}, which is not there")
    endif()
  endforeach()
endforeach()
if(problems)
  message(FATAL_ERROR "broken links in the documentation:${problems}")
endif()
message(STATUS "${count} links of the documentation under ${DIR} lead to files of the tree")

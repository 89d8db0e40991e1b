# SPDX-License-Identifier: MIT
# The levels of the window layer, bottom first. A file may include the forms/ headers of its own
# level and of those below, never of one above; a file of src/forms in no level fails too, so a
# new file is given its place.
#     cmake -DDIR=src/forms -P levels.cmake
set(level_0 ereaderror.h ereaderror.cpp messages.h messages.cpp win32/winapi.h qt/text.h dispatch.h dispatch.cpp qt/picture.h qt/picture.cpp
            qt/accessibility.h qt/displaycheck.h qt/displaycheck.cpp win32/text.cpp
            win32/accessible.h win32/accessible.cpp web/page.h embedded.h embedded.cpp)
set(level_1 tcontrols.h interaction.h clipboard.h formmodel.h formpack.h backend.h qt/clipboard.cpp title.h title.cpp qt/apptitle.cpp
            qt/classiclook.h qt/classiclook.cpp qt/waylanddialog.h qt/waylanddialog.cpp qt/errorbox.h qt/errorbox.cpp
            qt/sessionend.h qt/sessionend.cpp qt/popupmenu.h qt/qtcontrol.h win32/apphooks.h
            win32/wincontrol.h win32/wincontrol.cpp)
set(level_2 headless/headless.h headless/tformwindow.h qt/popupmenu.cpp qt/input.h qt/tedit.h qt/tedit.cpp qt/tlabel.h qt/tlabel.cpp qt/tbitbtn.h qt/tbitbtn.cpp qt/tformwindow.h
            qt/accessibility.cpp win32/controls.h win32/controls.cpp web/tformwindow.h)
set(level_3 xmlreader.h xmlreader.cpp formreader.h formreader.cpp formmodel.cpp formpack.cpp formtext.cpp packedonly.cpp tools/packform.cpp
            qt/resources.cpp)
set(level_4 tform.h qt/tform.cpp qt/qtwidgets.h)
set(level_5 tapplication.h tapplication.cpp clipboard.cpp tform.cpp inputrules.cpp qt/input.cpp qt/tformwindow.cpp qt/tapplication.cpp
            web/application.cpp web/controls.cpp web/window.cpp headless/headless.cpp)
# The other backends keep the same levels among their own files (the page's are listed above).
foreach(n RANGE 0 5)
  foreach(file IN LISTS level_${n})
    set(level_of_${file} ${n})
    if(file MATCHES "^qt/(.*)")
      set(level_of_win32/${CMAKE_MATCH_1} ${n})
    endif()
  endforeach()
endforeach()

get_filename_component(DIR "${DIR}" ABSOLUTE)
file(GLOB_RECURSE sources RELATIVE "${DIR}" "${DIR}/*.h" "${DIR}/*.cpp")
set(problems "")
foreach(source IN LISTS sources)
  if(NOT DEFINED level_of_${source})
    string(APPEND problems "\n  ${source} is in no level")
    continue()
  endif()
  file(STRINGS "${DIR}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"forms/")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE ".*\"forms/([^\"]+)\".*" "\\1" target "${line}")
    if(NOT DEFINED level_of_${target})
      string(APPEND problems "\n  ${source} includes ${target}, which is in no level")
    elseif(level_of_${target} GREATER level_of_${source})
      string(APPEND problems
             "\n  ${source} (level ${level_of_${source}}) includes ${target} (level ${level_of_${target}})")
    endif()
  endforeach()
endforeach()
if(problems)
  message(FATAL_ERROR "the window layer's levels are broken:${problems}")
endif()
list(LENGTH sources count)
message(STATUS "${count} files of ${DIR}: every include stays on its level or goes down")

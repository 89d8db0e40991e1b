# SPDX-License-Identifier: MIT
# Fails if a source of the program's own code (DIR) names a toolkit: a Qt or Windows header, or
# Qt's meta-object machinery, which would need moc.
#     cmake -DDIR=src/app -P no_toolkit.cmake
file(GLOB_RECURSE sources "${DIR}/*.h" "${DIR}/*.hpp" "${DIR}/*.cpp")
if(NOT sources)
  message(FATAL_ERROR "no sources under ${DIR}")
endif()
set(found "")
foreach(source IN LISTS sources)
  file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include|Q_OBJECT|Q_PROPERTY|Q_GADGET|slots")
  foreach(line IN LISTS lines)
    if(line MATCHES "#[ \t]*include[ \t]*[<\"](Q[A-Za-z]|qt|q[a-z0-9_]+\\.h|qpa/|private/q|windows\\.h|winuser\\.h|forms/qt/|forms/win32/)"
       OR line MATCHES "(Q_OBJECT|Q_PROPERTY|Q_GADGET|public slots|private slots)")
      string(APPEND found "\n  ${source}: ${line}")
    endif()
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "the program's own code names a toolkit:${found}")
endif()
message(STATUS "${DIR}: no toolkit named")

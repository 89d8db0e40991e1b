# SPDX-License-Identifier: MIT
# Fails if a source of the program's own code (DIR) names a toolkit: a Qt or Windows header, or
# Qt's meta-object machinery, which would need moc.
#     cmake -DDIR=src/app -P no_toolkit.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../support/source_lines.cmake)
nodnok_source_lines("${DIR}"
  "^[ \t]*#[ \t]*include[ \t]*[<\"](Q[A-Za-z]|qt|q[a-z0-9_]+\\.h|qpa/|private/q|windows\\.h|winuser\\.h|forms/qt/|forms/win32/)|Q_OBJECT|Q_PROPERTY|Q_GADGET|public slots|private slots"
  found count)
if(found)
  message(FATAL_ERROR "the program's own code names a toolkit:${found}")
endif()
message(STATUS "${count} files of ${DIR}: no toolkit named")

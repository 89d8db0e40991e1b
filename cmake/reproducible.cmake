# SPDX-License-Identifier: MIT
# Reproducible builds: two builds of one commit, in any two folders at any two times, make the
# same files byte for byte (the package, the zips, the installer, the site), as Debian's
# reproducible-builds work defines it.
#
# Where a date must go into a file (a time stamp in a Qt resource, a file's time in an archive),
# it is the commit's: $SOURCE_DATE_EPOCH when the builder sets it (Debian's tools do), else the
# date of the commit checked out, read again at each commit.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(NODNOK_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
else()
  find_package(Git QUIET)
  set(NODNOK_SOURCE_DATE_EPOCH "")
  if(GIT_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} -c safe.directory=${PROJECT_SOURCE_DIR} log -1 --format=%ct
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
      OUTPUT_VARIABLE NODNOK_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
      RESULT_VARIABLE git_failed ERROR_QUIET)
    execute_process(COMMAND ${GIT_EXECUTABLE} -c safe.directory=${PROJECT_SOURCE_DIR} rev-parse
      --path-format=absolute --git-path logs/HEAD
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
      OUTPUT_VARIABLE head_log OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(git_failed)
      set(NODNOK_SOURCE_DATE_EPOCH "")
    elseif(EXISTS "${head_log}")
      # Each commit and checkout adds a line there: the tree is configured again, with its date.
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${head_log}")
    endif()
  endif()
endif()
# In the cache for scripts/check-reproducible, which builds the same commit again elsewhere.
set(NODNOK_SOURCE_DATE_EPOCH "${NODNOK_SOURCE_DATE_EPOCH}" CACHE INTERNAL "The date of the build's time stamps")
if(NODNOK_SOURCE_DATE_EPOCH STREQUAL "")
  message(STATUS "No SOURCE_DATE_EPOCH and no git commit: the build's time stamps are the clock's")
else()
  # Every custom step runs with it: Qt's resource compiler takes its time stamps from it.
  set_property(GLOBAL PROPERTY RULE_LAUNCH_CUSTOM
    "${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${NODNOK_SOURCE_DATE_EPOCH}")
  # And cpack: the files' times in the .deb and the zips (read by cpack-date.cmake).
  set(CPACK_NODNOK_SOURCE_DATE_EPOCH "${NODNOK_SOURCE_DATE_EPOCH}")
  set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/cpack-date.cmake)
endif()

# No folder of the build in the programs: the source and build folders are written as . and
# build in debugging information and __FILE__ (the build folder last, as it may lie inside the
# source folder and the last that matches is the one taken).
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.
                    -ffile-prefix-map=${PROJECT_BINARY_DIR}=build)

# A Windows program's header has a link time stamp: none (zero).
if(WIN32)
  add_link_options(LINKER:--no-insert-timestamp)
endif()

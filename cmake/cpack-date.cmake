# SPDX-License-Identifier: MIT
# Read by cpack (CPACK_PROJECT_CONFIG_FILE): the files in the package and the zips carry the
# commit's date (cmake/reproducible.cmake), unless the caller sets SOURCE_DATE_EPOCH.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ENV{SOURCE_DATE_EPOCH} "${CPACK_NODNOK_SOURCE_DATE_EPOCH}")
endif()

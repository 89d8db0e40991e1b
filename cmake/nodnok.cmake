# SPDX-License-Identifier: MIT
# Project-wide helpers: one place for warnings, sanitizers and how a test is added.

include(${CMAKE_CURRENT_LIST_DIR}/reproducible.cmake)

add_library(nodnok_warnings INTERFACE)
target_compile_options(nodnok_warnings INTERFACE -Wall -Wextra -Wpedantic -Wconversion -Wshadow)
if(NODNOK_WERROR)
  target_compile_options(nodnok_warnings INTERFACE -Werror)
endif()

# The usual hardening of an ELF program, as Debian's packages are built: bounds-checked libc
# calls where the size is known (which needs the optimiser), a stack canary in each function that
# keeps an array or a local's address, relocations read-only and bound at start, and
# position-independent executables for address randomisation. The Windows builds keep the
# linker's defaults; the page's WebAssembly has no ELF and no stack of addresses to guard.
if(NOT WIN32 AND NOT EMSCRIPTEN)
  include(CheckPIESupported)
  check_pie_supported(LANGUAGES CXX)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  add_compile_options(-fstack-protector-strong)
  # Not under the sanitizers, which see less through the checked variants of the libc calls.
  if(NOT NODNOK_SANITIZE)
    add_compile_options("$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
  endif()
  add_link_options(LINKER:-z,relro,-z,now)
endif()

if(NODNOK_SANITIZE)
  add_compile_options(-fsanitize=${NODNOK_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${NODNOK_SANITIZE})
endif()

# LeakSanitizer's settings for what a sanitizer build runs: the leaks that system libraries keep
# on purpose (tests/lsan.supp) are not this program's. In the cache, so that scripts/check-memory
# reads the same settings from the build it checks.
set(NODNOK_LSAN_OPTIONS "suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0"
    CACHE INTERNAL "LSAN_OPTIONS of the tests")

# nodnok_test_lsan(TESTS test... [OPTIONS option...]) : runs the tests with those settings, and
# any further LeakSanitizer options.
function(nodnok_test_lsan)
  cmake_parse_arguments(ARG "" "" "TESTS;OPTIONS" ${ARGN})
  list(PREPEND ARG_OPTIONS "${NODNOK_LSAN_OPTIONS}")
  list(JOIN ARG_OPTIONS ":" options)
  set_property(TEST ${ARG_TESTS} APPEND PROPERTY ENVIRONMENT "LSAN_OPTIONS=${options}")
endfunction()

if(BUILD_TESTING)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()

# Under Wine the tests run in the build's prefix while one server is held up for the whole run
# (the fixture wine_server, in tests/), so that none starts as a lingering server ends.
set(nodnok_wine_fixture)
if(CMAKE_CROSSCOMPILING AND WIN32)
  set(nodnok_wine_fixture FIXTURES_REQUIRED wine_server)
endif()

# nodnok_under_wine(test...) : tests that run programs in the build's Wine prefix.
function(nodnok_under_wine)
  if(nodnok_wine_fixture)
    set_tests_properties(${ARGN} PROPERTIES ${nodnok_wine_fixture})
  endif()
endfunction()

# nodnok_add_gtest(name SOURCES... LIBS...) : a GoogleTest binary, each test registered with CTest.
function(nodnok_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gmock GTest::gtest_main nodnok_warnings)
  if(EMSCRIPTEN) # run by node, with the host's files (the tests read descriptions by path)
    target_link_options(${name} PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1)
  endif()
  # Named by their own names: with the values put in, two rows that show alike (1E16 from two
  # numbers) would make two tests of one name, of which CTest keeps the one result.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES LABELS unit ${nodnok_wine_fixture})
endfunction()

# nodnok_add_qtest(name SOURCES... LIBS...) : a Qt Test binary run on the offscreen platform, with
# the LeakSanitizer settings above.
function(nodnok_add_qtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES AUTOMOC ON AUTORCC ON)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt6::Test Qt6::Widgets nodnok_warnings)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    LABELS gui
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;LANG=C.UTF-8")
  nodnok_test_lsan(TESTS ${name})
endfunction()

# nodnok_add_source_check(name SCRIPT file DIR dir REFUSES fixture_dir [DEFINES VAR=value...]) : a
# CMake script that reads the sources under dir and fails on what it forbids, as a test; and the
# same script over a fixture holding a forbidden thing, which must fail, so the check is seen to
# catch it. DEFINES are the script's other settings, the same for both.
function(nodnok_add_source_check name)
  cmake_parse_arguments(ARG "" "SCRIPT;DIR;REFUSES" "DEFINES" ${ARGN})
  list(TRANSFORM ARG_DEFINES PREPEND -D)
  add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -DDIR=${ARG_DIR} ${ARG_DEFINES} -P ${ARG_SCRIPT})
  add_test(NAME ${name}_refuses COMMAND ${CMAKE_COMMAND} -DDIR=${ARG_REFUSES} ${ARG_DEFINES} -P ${ARG_SCRIPT})
  set_tests_properties(${name} ${name}_refuses PROPERTIES LABELS unit)
  set_tests_properties(${name}_refuses PROPERTIES WILL_FAIL TRUE)
endfunction()

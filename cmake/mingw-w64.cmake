# SPDX-License-Identifier: MIT
# What both Windows toolchain files share; they set nodnok_mingw_triple first.
# The -posix compilers by name: GoogleTest needs std::mutex, which the -win32 thread model lacks,
# and installing a -win32 package switches the unsuffixed names over to it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${nodnok_mingw_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${nodnok_mingw_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${nodnok_mingw_triple}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${nodnok_mingw_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Static C and C++ runtimes and threads: an exe that needs nothing beside it but system DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

# Test programs (and GoogleTest's discovery) run under Wine, in a prefix of this build's own.
get_filename_component(nodnok_source_root ${CMAKE_CURRENT_LIST_DIR} DIRECTORY)
set(CMAKE_CROSSCOMPILING_EMULATOR ${nodnok_source_root}/scripts/wine-run ${CMAKE_BINARY_DIR}/wine)

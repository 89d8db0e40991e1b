# SPDX-License-Identifier: MIT
# The page, with Debian's emscripten:  cmake -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-emscripten.cmake
# (scripts/build-web does it). The package's own platform file does the work; this adds what
# Debian's layout needs around it.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# Debian's node does not look in Debian's own module folder, where emcc's optimiser finds acorn.
set(nodnok_emscripten_env env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_COMPILER_LAUNCHER ${nodnok_emscripten_env})
set(CMAKE_CXX_LINKER_LAUNCHER ${nodnok_emscripten_env})

# Exceptions carry every error to the error box; the engine's own are smaller and faster than
# emulating them in JavaScript, and every engine the page is tried in has them.
set(CMAKE_CXX_FLAGS_INIT "-fwasm-exceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fwasm-exceptions")

# Test programs run under node, as Windows builds' run under Wine. Node 20's loader would fetch()
# the .wasm by its file path, which it cannot; without fetch it reads the file.
set(CMAKE_CROSSCOMPILING_EMULATOR node --no-experimental-fetch)

# SPDX-License-Identifier: MIT
# The page, with Debian's emscripten:  cmake -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-emscripten.cmake
# (scripts/build-web does it). The package's own platform file does the work; this adds what
# Debian's layout needs around it.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# Debian's node does not look in Debian's own module folder, where emcc's optimiser finds acorn
# and the site's build its minifier (src/app/web/minify.js).
set(nodnok_emscripten_env env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_COMPILER_LAUNCHER ${nodnok_emscripten_env})
set(CMAKE_CXX_LINKER_LAUNCHER ${nodnok_emscripten_env})

# Exceptions carry every error to the error box: emulated in JavaScript (js), or WebAssembly's
# own (wasm), which are smaller and faster but which WebKitGTK 2.50 fails on: a command's error
# there ends in "RangeError: Maximum call stack size exceeded" instead of its box.
if(NOT NODNOK_WASM_EXCEPTIONS)
  set(NODNOK_WASM_EXCEPTIONS js)
endif()
if(NODNOK_WASM_EXCEPTIONS STREQUAL "wasm")
  set(CMAKE_CXX_FLAGS_INIT "-fwasm-exceptions")
  set(CMAKE_EXE_LINKER_FLAGS_INIT "-fwasm-exceptions")
else()
  set(CMAKE_CXX_FLAGS_INIT "-fexceptions")
  set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions")
endif()

# Test programs run under node, as Windows builds' run under Wine. Node 20's loader would fetch()
# the .wasm by its file path, which it cannot; without fetch it reads the file.
set(CMAKE_CROSSCOMPILING_EMULATOR node --no-experimental-fetch)

// SPDX-License-Identifier: MIT
// The page's script made small: node minify.js IN OUT. Each function's own names are shortened
// and its code compressed; the script's top-level names, which the page and the module call
// each other by, stay as they are. Of its comments only the licence line and the engines' hint
// stay, the hint still before any code (hints.js; site.cmake checks it).
'use strict';
// Debian's terser, found where the build's NODE_PATH says (cmake/toolchain-emscripten.cmake).
const { minify } = require('terser');
const fs = require('fs');

const [input, output] = process.argv.slice(2);
minify(fs.readFileSync(input, 'utf8'), {
  compress: { passes: 2 },
  mangle: true,
  format: { comments: /SPDX-License-Identifier|allFunctionsCalledOnLoad/ },
}).then((result) => {
  fs.writeFileSync(output, result.code);
}).catch((error) => {
  console.error(error);
  process.exit(1);
});

// SPDX-License-Identifier: MIT
// The page's script made small: node minify.js IN OUT. Each function's own names are shortened
// and its code compressed; the script's top-level names, which the page and the module call
// each other by, stay as they are, and so do its licence line and the engines' hint, which must
// come first (hints.js).
'use strict';
// Debian's node does not look in Debian's own module folder.
module.paths.push('/usr/share/nodejs');
const { minify } = require('terser');
const fs = require('fs');

const [input, output] = process.argv.slice(2);
minify(fs.readFileSync(input, 'utf8'), {
  compress: { passes: 2 },
  mangle: true,
  format: { comments: /SPDX-License-Identifier|allFunctionsCalledOnLoad|^ Most of the page|^ of it while/ },
}).then((result) => {
  fs.writeFileSync(output, result.code);
}).catch((error) => {
  console.error(error);
  process.exit(1);
});

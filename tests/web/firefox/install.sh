#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Puts puppeteer-core, at the version package-lock.json pins, into DIR/node_modules for
# driver.js; no browser is downloaded (the tests drive Debian's firefox-esr). Does nothing, and
# needs no network, when DIR already holds that very lock's install.
#     install.sh DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
dir=$1
mkdir -p "$dir"
if cmp -s "$here/package-lock.json" "$dir/package-lock.json" && [ -f "$dir/node_modules/puppeteer-core/package.json" ]; then
  exit 0
fi
cp "$here/package.json" "$here/package-lock.json" "$dir/"
cd "$dir"
PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error

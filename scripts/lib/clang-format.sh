# SPDX-License-Identifier: MIT
# The clang-format the tree is laid out with. Source it; it only defines:
#
#   clang_format_major            the major version: Debian's clang-format package of bookworm
#   clang_format_check            fails, saying why, unless clang-format of that major version
#                                 is the one on PATH
#
# Versions lay the same code out differently, so another one would call a formatted tree
# unformatted (or the reverse).

clang_format_major=14

clang_format_check() {
  local version major
  if ! version=$(clang-format --version 2>/dev/null); then
    echo "clang-format is not installed (scripts/install-deps installs it)" >&2
    return 1
  fi
  major=$(printf '%s\n' "$version" | sed -n 's/.*clang-format version \([0-9]*\)\..*/\1/p')
  if [ "$major" != "$clang_format_major" ]; then
    echo "clang-format on PATH is version ${major:-unknown} ($version), but the tree is laid out by" \
      "clang-format $clang_format_major, and versions format differently: install clang-format-$clang_format_major" \
      "and put /usr/lib/llvm-$clang_format_major/bin first on PATH" >&2
    return 1
  fi
}

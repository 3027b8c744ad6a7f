#!/usr/bin/env bash
# Fails on any C++ file that clang-format-16 would change (the style is .clang-format).
#   tools/check_format.sh        name the unformatted files, exit 1 if there are any
#   tools/check_format.sh --fix  format them in place
set -euo pipefail
cd "$(dirname "$0")/.."
format=clang-format-16
if [ "${1:-}" = "--fix" ]; then
  git ls-files -z '*.cpp' '*.h' | xargs -0 -P"$(nproc)" -n 16 "$format" -i
  exit 0
fi
if ! out=$(git ls-files -z '*.cpp' '*.h' | xargs -0 -P"$(nproc)" -n 16 "$format" --dry-run -Werror 2>&1); then
  echo "not formatted (tools/check_format.sh --fix formats them):" >&2
  sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error.*/  \1/p' <<<"$out" | sort -u >&2
  exit 1
fi

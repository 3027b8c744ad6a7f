#!/usr/bin/env bash
# The menu walk of tools/scenarios/menu_walk.txt at 1280x720, 1920x1080, 1024x768 and 2560x1080,
# through the offscreen context (no X): DIR/<size>/*.png, to look at every screen at each size.
# Usage: tools/menu_sizes.sh [DIR]     (default build/menu_sizes)
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(mkdir -p "${1:-build/menu_sizes}" && cd "${1:-build/menu_sizes}" && pwd)
build=${BUILD:-build/pictures}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCP_BUILD_TESTS=OFF -DCP_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target citypatrol >&2
scripts=$(mktemp -d)
trap 'rm -rf "$scripts"' EXIT
for size in 1280x720 1920x1080 1024x768 2560x1080; do
    mkdir -p "$out/$size"
    sed "s|shots/|$out/$size/|" tools/scenarios/menu_walk.txt >"$scripts/$size.txt"
    "$build/app/citypatrol" --data "$PWD/content" --headless --size "$size" --script "$scripts/$size.txt" \
        --pref policy=1 --pref Level_Unlock=4 --pref Tutorial=1 --pref Tutorials=1
done
echo "pictures under $out"

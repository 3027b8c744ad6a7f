#!/usr/bin/env bash
# A newcomer's install: copies the source tree as a clean clone would hold it (what git
# tracks, plus files not yet added, nothing ignored: no build folders), runs the install
# recipe of README.md word for word with a home of its own, then the installed game.
# Usage: tests/install_recipe.sh SOURCE_DIR WORK_DIR
# Exits 77 (skipped) when SOURCE_DIR is no git checkout.
set -euo pipefail
src=$(cd "$1" && pwd)
work=$2
if ! git -C "$src" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "not a git checkout: no clean clone to make"
  exit 77
fi
rm -rf "$work"
mkdir -p "$work/clone" "$work/home"
work=$(cd "$work" && pwd)
clone=$work/clone
(cd "$src" && git ls-files -z --cached --others --exclude-standard |
  tar --null -T - --ignore-failed-read -cf - 2>/dev/null) | tar -xf - -C "$clone"

# The indented block under "## Installing", one command a line (comments after '#').
recipe=$(awk '/^## Installing/ {on = 1; next} on && /^## / {exit}
              on && /^    / {sub(/^    /, ""); print; found = 1}
              on && found && /^$/ {exit}' "$src/README.md")
if [ -z "$recipe" ]; then
  echo "README.md has no install recipe under '## Installing'"
  exit 1
fi
echo "recipe:"
echo "$recipe"

export HOME=$work/home XDG_DATA_HOME=$work/home/data XDG_CONFIG_HOME=$work/home/config
unset DISPLAY WAYLAND_DISPLAY
# Builds beside the other tests share the machine.
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-4}
(cd "$clone" && bash -euo pipefail -c "$recipe") >"$work/recipe.log" 2>&1 || {
  tail -n 60 "$work/recipe.log"
  echo "the install recipe failed (log: $work/recipe.log)"
  exit 1
}

game=$HOME/.local/games/citypatrol
[ -x "$game" ] || { echo "the recipe installed no $game"; exit 1; }
"$game" --check-content >/dev/null
version=$(sed -n 's/^project(CityPatrol VERSION \([0-9.]*\).*/\1/p' "$clone/CMakeLists.txt")
[ "$("$game" --version)" = "citypatrol $version" ] || {
  echo "the installed --version says \"$("$game" --version 2>&1)\", not citypatrol $version"
  exit 1
}
grep -qx "Exec=$game" "$HOME/.local/share/applications/citypatrol.desktop" || {
  echo "the desktop entry of a home install does not start $game"
  exit 1
}

shopt -s nullglob
debs=("$clone"/build/release/citypatrol_*.deb)
[ -f "${debs[0]}" ] || { echo "cpack made no .deb"; exit 1; }
echo "packages: ${debs[*]##*/}"
# The package holds the game, its content and no path into the build tree.
contents=$(dpkg-deb -c "${debs[0]}")
for f in ./usr/games/citypatrol ./usr/share/citypatrol/content/config.json ./usr/share/applications/citypatrol.desktop \
  ./usr/share/doc/citypatrol/copyright ./usr/share/doc/citypatrol/changelog.gz; do
  grep -q " $f\$" <<<"$contents" || { echo "the package holds no $f"; exit 1; }
done
mkdir -p "$work/deb"
dpkg-deb -x "${debs[0]}" "$work/deb"
grep -qx "Exec=citypatrol" "$work/deb/usr/share/applications/citypatrol.desktop" || {
  echo "the packaged desktop entry does not start citypatrol from PATH"
  exit 1
}
# No path of the tree in the packaged binary: the content is found beside it, file names
# are mapped.
if grep -qF "$clone" "$work/deb/usr/games/citypatrol"; then
  echo "the packaged binary names the build tree ($clone):"
  strings "$work/deb/usr/games/citypatrol" | grep -F "$clone" | head -5
  exit 1
fi
if command -v lintian >/dev/null 2>&1; then
  # Errors fail; warnings are shown for the packager.
  lintian --fail-on error --tag-display-limit 0 "${debs[@]}"
else
  echo "lintian is not installed: the package is not checked"
fi
rm -rf "$work"

#!/usr/bin/env bash
# Installs the Debian packages the build needs, when any are missing, and says so first: the
# packages, and that apt may upgrade installed libraries they depend on (apt then lists what it
# installs and upgrades). No prompt: ./play and ./test run unattended in CI. Nothing else on
# the machine changes; the package lists are refreshed only when the install needs them.
# Usage: tools/deps.sh [extra packages...]
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libepoxy-dev
  libglm-dev libbullet-dev libtweeny-dev nlohmann-json3-dev libcli11-dev
  libstb-dev libfmt-dev fonts-dejavu-core
  python3
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  sudo_cmd=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  sudo_cmd=(sudo)
else
  echo "These Debian packages are missing: ${missing[*]}" >&2
  echo "Install them (as root: apt-get install ${missing[*]}) and run again." >&2
  exit 1
fi
echo "Installing the Debian packages ${missing[*]} with apt-get."
echo "apt may also upgrade installed libraries these packages depend on; it lists below what it installs and upgrades."
export DEBIAN_FRONTEND=noninteractive
install=("${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}")
# From the lists the machine has, so the libraries it already has fit; fresh lists only when
# those lack a package (a new container) or point at files the mirror no longer has.
if ! "${install[@]}"; then
  echo "Refreshing the package lists (apt-get update) and trying again."
  "${sudo_cmd[@]}" apt-get update -qq
  "${install[@]}"
fi

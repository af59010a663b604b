#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need; does nothing when all are present.
# The sanitizer and thread-sanitizer builds use clang (half GCC's compile time for a test source), so clang and its
# sanitizer runtimes are always installed; --fuzz is kept for scripts/fuzz.sh, which needs nothing more.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config lld
  libgtest-dev libgmock-dev libbenchmark-dev
  zlib1g-dev libdeflate-dev libpng-dev libjpeg-dev
  libsdl2-dev libsdl2-mixer-dev xvfb xauth
  libfreetype-dev fonts-dejavu-core
  libimgui-dev
  clang libclang-rt-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update
"${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"

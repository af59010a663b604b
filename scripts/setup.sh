#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need; does nothing when all are present.
# --fuzz adds clang and its libFuzzer and sanitizer runtimes, for scripts/fuzz.sh only.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config lld
  libgtest-dev libgmock-dev libbenchmark-dev
  zlib1g-dev libdeflate-dev libpng-dev libjpeg-dev
  libsdl2-dev libsdl2-mixer-dev xvfb xauth
  libfreetype-dev fonts-dejavu-core
  libimgui-dev
)
[ "${1:-}" = "--fuzz" ] && packages+=(clang libclang-rt-14-dev)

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

#!/usr/bin/env bash
# Installs the Debian packages the Windows build and its tests need, when
# missing: the MinGW-w64 cross compilers (posix threads), the tools the
# third-party builds run, Wine on a virtual display with what the window
# test drives it with, and zip.
set -euo pipefail

packages=(
  gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix mingw-w64-tools
  libz-mingw-w64-dev
  dpkg-dev make patch cmake ninja-build pkg-config nasm tcl
  wine wine64 xvfb xauth xdotool g++ libx11-dev
  zip unzip
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
"${sudo[@]}" apt-get update
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"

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

bash "$(dirname "$0")/../aptinstall.sh" "${packages[@]}"

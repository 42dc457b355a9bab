#!/usr/bin/env bash
# Builds the Windows package: installs what is missing, cross-builds the
# third-party libraries from Debian's sources into a cache outside the clone
# (${CUBRELWEN_WINCACHE:-~/.cache/cubrelwen-windows}), cross-builds the
# tool, and lays out dist/cubrelwen-windows-x64/ and its zip.
#   scripts/windows.sh              the package
#   scripts/windows.sh test         the package, then its tests under Wine
# Further arguments go to CMake, e.g. -DCUBRELWEN_WERROR=ON.
set -euo pipefail
cd "$(dirname "$0")/.."
# The cache and Wine live under the home folder, which a bare CI
# environment may not name.
export HOME=${HOME:-$(getent passwd "$(id -u)" | cut -d: -f6)}

test=
if [ "${1:-}" = test ]; then
  test=1; shift
fi

bash scripts/windows/deps.sh
bash scripts/windows/debsrc.sh
bash scripts/windows/thirdparty.sh

build=build-windows
cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake "$@"
cmake --build "$build"
bash scripts/windows/package.sh "$build" dist

if [ -n "$test" ]; then
  bash scripts/windows/test.sh "$build" dist/cubrelwen-windows-x64.zip
fi

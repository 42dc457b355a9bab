#!/usr/bin/env bash
# Runs a Windows program under Wine, for CMake and CTest as the cross build's
# emulator: wine.sh <folder of the DLLs it needs> <program> [arguments...].
# The Wine prefix is the test run's own (WINEPREFIX), made by
# scripts/windows.sh test; Wine's messages stay out of the output.
set -euo pipefail
dlls=$1; shift
: "${WINEPREFIX:?set WINEPREFIX to a Wine prefix of its own, e.g. by running scripts/windows.sh test}"
export WINEPREFIX
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
# Z: is the root of the Unix file system in every Wine prefix.
export WINEPATH="Z:${dlls//\//\\}"
exec wine "$@"

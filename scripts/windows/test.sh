#!/usr/bin/env bash
# Runs the Windows build's tests under Wine on a virtual X display:
#   test.sh <build folder> <package zip>
# the cross-built GoogleTest suites through CTest, then the window test on
# the unpacked package. Each gets a Wine prefix of its own, made for the run
# and removed after it; Wine's first start is timed apart from the tests.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$1
zip=$2

if [ -z "${CUBRELWEN_UNDER_XVFB:-}" ]; then
  exec env CUBRELWEN_UNDER_XVFB=1 xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
    bash "$0" "$@"
fi

WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/cubrelwen-wine.XXXXXX")
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
cleanup() {
  wineserver -k 2>/dev/null || true
  rm -rf "$WINEPREFIX"
}
trap cleanup EXIT

start=$SECONDS
# One server for the whole run rather than one per test program.
wineserver -p
wine wineboot -i >/dev/null 2>&1
echo "Wine prefix ready in $((SECONDS - start)) s"

start=$SECONDS
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
echo "tests under Wine: $((SECONDS - start)) s"

if [ -f "$here/windowtest.sh" ]; then
  start=$SECONDS
  bash "$here/windowtest.sh" "$zip"
  echo "window test under Wine: $((SECONDS - start)) s"
fi

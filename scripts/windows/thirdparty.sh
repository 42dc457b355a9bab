#!/usr/bin/env bash
# Builds the third-party libraries for Windows into the cache's prefix, each
# only when what it is built from changed. Tcl/Tk come first and are marked
# ready on their own (READY-tcltk), the rest after (READY-all).
set -euo pipefail
here=$(dirname "$0")
. "$here/common.sh"

step() {
  local start=$SECONDS
  bash "$here/$1.sh"
  echo "  $1: $((SECONDS - start)) s"
}

# Steps that need nothing of each other, side by side; fails if any fails.
steps() {
  local pids=() failed=0 s p
  for s in "$@"; do step "$s" & pids+=($!); done
  for p in "${pids[@]}"; do wait "$p" || failed=1; done
  return $failed
}

# One build of the cache at a time, e.g. from two clones.
exec 9>"$cache/lock"
flock 9
rm -f "$cache/READY-tcltk" "$cache/READY-all"
echo "third-party libraries for Windows in $prefix"
step tcl
step tk
touch "$cache/READY-tcltk"
step zlib
steps libjpeg-turbo libpng libwebp googletest
step tiff
step imagemagick
touch "$cache/READY-all"

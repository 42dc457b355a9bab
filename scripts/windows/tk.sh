#!/usr/bin/env bash
# Tk 8.6 for Windows, over the Tcl in the prefix: tk86.dll, its import and
# stub libraries, headers and the script library (lib/tk8.6).
set -euo pipefail
. "$(dirname "$0")/common.sh"

fetch_source tk8.6
key=$(stamp_key "$0" "tk8.6 $version" "$(cat "$cache/stamps/tcl8.6")")
up_to_date tk8.6 "$key" && exit 0

build=$cache/build/tk8.6
rm -rf "$build" && mkdir -p "$build" && cd "$build"
log "$srcdir/win/configure" --host=$host --enable-64bit --enable-threads \
  --prefix="$prefix" --with-tcl="$prefix/lib"
log make -j"$jobs"
log make install
. "$prefix/lib/tkConfig.sh"
write_pc tk "Tk" "$TK_VERSION$TK_PATCH_LEVEL" -ltk86 tcl
mark_built tk8.6 "$key"

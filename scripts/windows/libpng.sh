#!/usr/bin/env bash
# libpng for Windows, static, over the prefix's zlib.
set -euo pipefail
. "$(dirname "$0")/common.sh"

fetch_source libpng1.6
key=$(stamp_key "$0" "libpng1.6 $version" "$(cat "$cache/stamps/zlib")")
up_to_date libpng "$key" && exit 0

build=$cache/build/libpng
rm -rf "$build" && mkdir -p "$build" && cd "$build"
log "$srcdir/configure" --host=$host --prefix="$prefix" --disable-shared --enable-static \
  --disable-tools CPPFLAGS="-I$prefix/include" LDFLAGS="-L$prefix/lib"
log make -j"$jobs"
log make install
mark_built libpng "$key"

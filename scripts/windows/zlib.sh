#!/usr/bin/env bash
# zlib from Debian's libz-mingw-w64-dev, staged into the prefix as a static
# library only, so that nothing built here ends up needing zlib1.dll.
set -euo pipefail
. "$(dirname "$0")/common.sh"

key=$(stamp_key "$0" "zlib $(zlib_version)")
up_to_date zlib "$key" && exit 0

cp "/usr/$host/lib/libz.a" "$prefix/lib/"
cp "/usr/$host/include/zlib.h" "/usr/$host/include/zconf.h" "$prefix/include/"
write_pc zlib "zlib" "$(zlib_version | sed 's/[-+~].*//; s/^[0-9]*://')" -lz
mark_built zlib "$key"

#!/usr/bin/env bash
# libwebp for Windows, static: the codec with its mux and demux libraries,
# none of its tools.
set -euo pipefail
. "$(dirname "$0")/common.sh"

fetch_source libwebp
key=$(stamp_key "$0" "libwebp $version")
up_to_date libwebp "$key" && exit 0

build=$cache/build/libwebp
rm -rf "$build" && mkdir -p "$build"
cmake_install "$srcdir" -DWEBP_BUILD_ANIM_UTILS=OFF -DWEBP_BUILD_CWEBP=OFF \
  -DWEBP_BUILD_DWEBP=OFF -DWEBP_BUILD_GIF2WEBP=OFF -DWEBP_BUILD_IMG2WEBP=OFF \
  -DWEBP_BUILD_VWEBP=OFF -DWEBP_BUILD_WEBPINFO=OFF -DWEBP_BUILD_WEBPMUX=OFF \
  -DWEBP_BUILD_EXTRAS=OFF -DWEBP_BUILD_LIBWEBPMUX=ON
mark_built libwebp "$key"

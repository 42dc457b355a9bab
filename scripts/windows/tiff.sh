#!/usr/bin/env bash
# libtiff for Windows, static: its own codecs plus Deflate (zlib) and JPEG,
# no other compression libraries.
set -euo pipefail
. "$(dirname "$0")/common.sh"

fetch_source tiff
key=$(stamp_key "$0" "tiff $version" "$(cat "$cache/stamps/zlib")" "$(cat "$cache/stamps/libjpeg-turbo")")
up_to_date tiff "$key" && exit 0

build=$cache/build/tiff
rm -rf "$build" && mkdir -p "$build"
cmake_install "$srcdir" -Dtiff-tools=OFF -Dtiff-tests=OFF -Dtiff-contrib=OFF \
  -Dtiff-docs=OFF -Dcxx=OFF -Dzlib=ON -Djpeg=ON -Dlibdeflate=OFF -Djbig=OFF \
  -Dlerc=OFF -Dlzma=OFF -Dzstd=OFF -Dwebp=OFF -Dtiff-opengl=OFF
mark_built tiff "$key"

#!/usr/bin/env bash
# libjpeg-turbo for Windows, static, with its SIMD code (nasm).
set -euo pipefail
. "$(dirname "$0")/common.sh"

fetch_source libjpeg-turbo
key=$(stamp_key "$0" "libjpeg-turbo $version")
up_to_date libjpeg-turbo "$key" && exit 0

build=$cache/build/libjpeg-turbo
rm -rf "$build" && mkdir -p "$build"
cmake_install "$srcdir" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON \
  -DWITH_TURBOJPEG=OFF -DREQUIRE_SIMD=ON
mark_built libjpeg-turbo "$key"

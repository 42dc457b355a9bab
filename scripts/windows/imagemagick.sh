#!/usr/bin/env bash
# ImageMagick 6 with Magick++ for Windows, static, Q16 like Debian's
# libmagick++-6.q16: the coders of the image libraries in the prefix and the
# built-in ones, nothing else (no X, OpenMP, modules, fonts or other
# delegates), and no configuration files needed at run time.
set -euo pipefail
. "$(dirname "$0")/common.sh"

fetch_source imagemagick
deps=()
for p in zlib libpng libjpeg-turbo libwebp tiff; do deps+=("$(cat "$cache/stamps/$p")"); done
patches=("$(dirname "$0")"/patches/imagemagick-*.patch)
key=$(stamp_key "$0" "imagemagick $version" "${deps[@]}" \
  "patches $(cat "${patches[@]}" | sha256sum | cut -d" " -f1)")
up_to_date imagemagick "$key" && exit 0
apply_patches "${patches[@]}"

build=$cache/build/imagemagick
rm -rf "$build" && mkdir -p "$build" && cd "$build"
# Windows has sockets only through Winsock: left to believe it has POSIX
# ones, the distributed pixel cache wants netinet/in.h.
log "$srcdir/configure" --host=$host --prefix="$prefix" \
  --disable-shared --enable-static --with-quantum-depth=16 \
  --enable-zero-configuration --disable-docs --disable-openmp --disable-opencl \
  --without-modules --without-x --without-fontconfig --without-freetype \
  --without-raqm --without-pango --without-lcms --without-xml --without-zstd \
  --without-lzma --without-bzlib --without-jbig --without-openjp2 \
  --without-heic --without-jxl --without-openexr --without-raw --without-lqr \
  --without-fftw --without-flif --without-fpx --without-djvu --without-dps \
  --without-gvc --without-rsvg --without-wmf --without-gslib \
  --without-autotrace --without-perl --without-gdi32 \
  ac_cv_search_socket=no ac_cv_func_socket=no \
  CPPFLAGS="-I$prefix/include" LDFLAGS="-L$prefix/lib" LIBS="-lws2_32 -lgdi32"
log make -j"$jobs"
log make install
mark_built imagemagick "$key"

#!/usr/bin/env bash
# GoogleTest (with GoogleMock) for Windows, static, for the project's tests.
set -euo pipefail
. "$(dirname "$0")/common.sh"

fetch_source googletest
key=$(stamp_key "$0" "googletest $version")
up_to_date googletest "$key" && exit 0

build=$cache/build/googletest
rm -rf "$build" && mkdir -p "$build"
cmake_install "$srcdir"
mark_built googletest "$key"

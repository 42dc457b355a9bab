#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when missing.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  libmagick++-6.q16-dev
  libgtest-dev libbenchmark-dev
  tk8.6-dev tkdnd
  xvfb xauth
)

bash "$(dirname "$0")/aptinstall.sh" "${packages[@]}"

#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (the window tests on
# a virtual X display). Extra arguments go to CMake, e.g. -DCUBRELWEN_WERROR=ON.
# BUILD_DIR chooses the build folder (default: build).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja "$@"
cmake --build "$build"
# -noreset: the X server would otherwise reset whenever the last window
# test disconnects, and refuse the next one while it does.
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
  ctest --test-dir "$build" --output-on-failure -j "$(nproc)"

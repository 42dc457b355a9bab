#!/usr/bin/env bash
# Installs what is missing, builds the tool, and starts it. The build has no
# tests, so it needs no test libraries, and it has a folder of its own
# (build-run), so that the test command's build keeps its tests.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh
cmake -S . -B build-run -G Ninja -DBUILD_TESTING=OFF
cmake --build build-run
exec build-run/gui/cubrelwengui

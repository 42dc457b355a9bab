#!/usr/bin/env bash
# Installs what is missing, builds, and starts the tool.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh
cmake -S . -B build -G Ninja
cmake --build build
if [ -x build/gui/cubrelwengui ]; then
  exec build/gui/cubrelwengui
fi
echo "built the converter; the window is not part of this build yet"

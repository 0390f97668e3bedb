#!/usr/bin/env bash
# Configures and builds everything into build/ (Release), NOISE_JOBS (default:
# every core) compiles at a time.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "${NOISE_JOBS:-$(nproc)}"

#!/usr/bin/env bash
# The test command: installs what is missing, builds, and runs every test
# (C++ unit and gateway tests, and the end-to-end tests in octave-cli).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
ctest --test-dir build --output-on-failure -j "$(nproc)"

#!/usr/bin/env bash
# The test command: installs what is missing, then
#   1. builds (Release) and runs every test: C++ unit, gateway and hostile-call
#      tests, and the end-to-end tests and the soak in octave-cli;
#   2. builds everything with ASan + UBSan (build-asan/) and runs the C++ tests;
#   3. fuzzes every module for a short while (build-fuzz/);
#   4. compares the kernels' result bits across compilers and -O levels.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="$(nproc)"
bash scripts/setup.sh

echo "== build and tests"
bash scripts/build.sh
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== sanitizer build (ASan + UBSan) and tests"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNOISE_SANITIZE=ON > /dev/null
cmake --build build-asan -j "$jobs"
ctest --test-dir build-asan --output-on-failure -j "$jobs"

echo "== short fuzz"
bash tests/hostile/run.sh "${NOISE_FUZZ_SECONDS:-20}"

echo "== cross-build comparison"
bash tools/cross_build.sh

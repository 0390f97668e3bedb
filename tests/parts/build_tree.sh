#!/usr/bin/env bash
# Configures and builds one of the test command's build trees beside build/
# (the sanitizer build, the clang build), NOISE_JOBS compiles at a time.
#   tests/parts/build_tree.sh <folder> <target, or all> [cmake option...]
set -euo pipefail
cd "$(dirname "$0")/../.."
folder="$1" target="$2"
shift 2
cmake -S . -B "$folder" "$@" > "$folder.configure.log" 2>&1 ||
  { cat "$folder.configure.log"; exit 1; }
cmake --build "$folder" --target "$target" -j "${NOISE_JOBS:-$(nproc)}"

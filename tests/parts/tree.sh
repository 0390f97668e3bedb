#!/usr/bin/env bash
# Configures and builds, or tests, one of the test command's build trees
# beside build/ (the sanitizer build, the clang build), NOISE_JOBS (default:
# every core this process may use) compiles or tests at a time.
#   tests/parts/tree.sh build <folder> [cmake option...] [-- target...]
#   tests/parts/tree.sh test <folder>
set -euo pipefail
cd "$(dirname "$0")/../.."
jobs="${NOISE_JOBS:-$(nproc)}"
case "${1:-}" in
  build)
    folder="$2"
    shift 2
    options=()
    while [ "$#" -gt 0 ] && [ "$1" != -- ]; do options+=("$1"); shift; done
    targets=("${@:2}")
    [ "${#targets[@]}" -gt 0 ] || targets=(all)
    mkdir -p "$folder"
    cmake -S . -B "$folder" "${options[@]}" > "$folder/configure.log" 2>&1 ||
      { cat "$folder/configure.log"; exit 1; }
    cmake --build "$folder" --target "${targets[@]}" -j "$jobs"
    ;;
  test)
    ctest --test-dir "$2" --output-on-failure -j "$jobs"
    ;;
  *)
    echo "tree: build <folder> [cmake option...] [-- target...], or test <folder>" >&2
    exit 2
    ;;
esac

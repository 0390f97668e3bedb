#!/usr/bin/env bash
# Builds kernel_digest from the kernel sources with g++ and clang++ at -O0,
# -O2 and -O3 (and -O3 -march=native), each with the project's floating-point
# flags, runs each build over the same few million inputs, and fails unless
# every build prints the same digest lines, bit for bit.
#   tools/cross_build.sh [samples per kernel, default 2000000]
set -euo pipefail
cd "$(dirname "$0")/.."
samples="${1:-2000000}"
out=build-xbuild
mkdir -p "$out"

variants=(
  "gcc-O0|g++|-O0"
  "gcc-O2|g++|-O2"
  "gcc-O3|g++|-O3"
  "gcc-O3-native|g++|-O3 -march=native"
  "clang-O0|clang++|-O0"
  "clang-O2|clang++|-O2"
  "clang-O3|clang++|-O3"
  "clang-O3-native|clang++|-O3 -march=native"
)

build_and_run() {
  local name="$1" compiler="$2" flags="$3"
  cmake -S tools/kernel_digest -B "$out/$name" -DCMAKE_BUILD_TYPE=None \
        -DCMAKE_CXX_COMPILER="$compiler" -DCMAKE_CXX_FLAGS="$flags" > "$out/$name.log" 2>&1
  cmake --build "$out/$name" >> "$out/$name.log" 2>&1
  "$out/$name/kernel_digest" "$samples" > "$out/$name.digest"
}

pids=()
for v in "${variants[@]}"; do
  IFS='|' read -r name compiler flags <<< "$v"
  build_and_run "$name" "$compiler" "$flags" &
  pids+=($!)
done
status=0
for i in "${!pids[@]}"; do
  if ! wait "${pids[$i]}"; then
    IFS='|' read -r name _ _ <<< "${variants[$i]}"
    echo "cross-build: $name failed to build or run; see $out/$name.log"
    status=1
  fi
done
[ "$status" -eq 0 ] || exit 1

IFS='|' read -r reference _ _ <<< "${variants[0]}"
echo "cross-build: digests of $reference:"
sed 's/^/  /' "$out/$reference.digest"
for v in "${variants[@]:1}"; do
  IFS='|' read -r name _ _ <<< "$v"
  if ! diff -u "$out/$reference.digest" "$out/$name.digest" > "$out/$name.diff"; then
    echo "cross-build: $name differs from $reference:"
    cat "$out/$name.diff"
    status=1
  fi
done
[ "$status" -eq 0 ] || exit 1
echo "cross-build: ${#variants[@]} builds agree bit for bit"

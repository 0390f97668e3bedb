#!/usr/bin/env bash
# Instructions per sample of each kernel variant on aarch64, plain
# against NEON, counted under QEMU user emulation: emulated time means
# nothing, but the count of executed instructions is exact and repeatable.
#
#   bench/qemu_counts.sh [samples, default 4096]
#
# Builds bench/kernel_counts.cpp with the kernel sources of sources.txt for
# aarch64 (the cross compiler $AARCH64_CXX, default aarch64-linux-gnu-g++,
# with the project's floating-point flags), then runs it once per kernel,
# variant and pattern with "-singlestep -d exec,nochain": each translated
# block is then one instruction, logged each time it runs, so the count of
# "Trace" lines is the count of instructions. A run that only makes the
# input is subtracted. $AARCH64_SYSROOT (default /usr/aarch64-linux-gnu) is
# QEMU's library root; the build goes to $COUNTS_BUILD (default
# build-qemu-counts).
set -euo pipefail
cd "$(dirname "$0")/.."
samples="${1:-4096}"
cxx="${AARCH64_CXX:-aarch64-linux-gnu-g++}"
sysroot="${AARCH64_SYSROOT:-/usr/aarch64-linux-gnu}"
out="${COUNTS_BUILD:-build-qemu-counts}"
mkdir -p "$out"

# The kernels' sources: every module's, less the gateways and module entries.
. tools/sources_list.sh
mapfile -t sources < <(listed_sources | awk '$2 !~ /(gateway|entry)\.cpp$/ { print $2 }' | sort -u)
"$cxx" -O2 -std=c++17 -ffp-contract=off -fno-fast-math -I. \
  bench/kernel_counts.cpp "${sources[@]}" -o "$out/kernel_counts"

# Instructions executed by one run of kernel_counts.
count() {
  qemu-aarch64 -L "$sysroot" -singlestep -d exec,nochain -D /dev/stderr \
    "$out/kernel_counts" "$@" 2>&1 >/dev/null | grep -c '^Trace'
}

printf '%-10s %-8s %-7s %12s\n' kernel variant pattern "instr/sample"
for pattern in grid random; do
  baseline="$(count none plain "$pattern" "$samples")"
  for kernel in gradnoise simplex cellular1 cellular5; do
    for variant in plain neon; do
      total="$(count "$kernel" "$variant" "$pattern" "$samples")"
      awk -v k="$kernel" -v v="$variant" -v p="$pattern" -v t="$total" -v b="$baseline" \
          -v n="$samples" 'BEGIN { printf "%-10s %-8s %-7s %12.1f\n", k, v, p, (t - b) / n }'
    done
  done
done

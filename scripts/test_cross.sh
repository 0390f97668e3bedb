#!/usr/bin/env bash
# Other machines by cross compiling, each given only its toolchain file:
#   aarch64 (little-endian, NEON): the modules, the unit tests (run under
#     qemu-aarch64 by CTest) and kernel_digest;
#   s390x (big-endian): the modules and kernel_digest;
# and the digest lines of both under QEMU must equal the native build's.
#   scripts/test_cross.sh [native kernel_digest, default build/tools/kernel_digest/kernel_digest]
set -euo pipefail
cd "$(dirname "$0")/.."
native="${1:-build/tools/kernel_digest/kernel_digest}"
jobs="${NOISE_JOBS:-$(nproc)}"
# Emulated, every sample costs tens of times more: fewer of them.
samples="${NOISE_CROSS_SAMPLES:-200000}"

logs=build-cross
mkdir -p "$logs"
"$native" "$samples" > "$logs/native.digest"

cross_digest() {
  local triple="$1" dir="build-$1"
  shift
  cmake -S . -B "$dir" -DCMAKE_TOOLCHAIN_FILE="cmake/toolchains/$triple-linux-gnu.cmake" > "$logs/$triple.log"
  grep -E "Octave modules|Unit tests" "$logs/$triple.log" | sed "s/^/$triple: /"
  cmake --build "$dir" -j "$jobs" "$@"
  for module in cellnoise gradnoise simplex; do
    [ -f "$dir/matlab/$module.mexa64" ] || { echo "$triple: $module.mexa64 was not built" >&2; exit 1; }
  done
  qemu-"$triple" -L "/usr/$triple-linux-gnu" "$dir/tools/kernel_digest/kernel_digest" "$samples" \
    > "$logs/$triple.digest"
  if ! diff -u "$logs/native.digest" "$logs/$triple.digest"; then
    echo "$triple: kernel_digest differs from the native build's" >&2
    exit 1
  fi
  echo "$triple: kernel_digest under qemu-$triple gives the native lines:"
  sed 's/^/  /' "$logs/$triple.digest"
}

echo "== aarch64 cross build, unit tests under qemu-aarch64"
cross_digest aarch64
ctest --test-dir build-aarch64 --output-on-failure -j "$jobs"

echo "== s390x cross build (big-endian)"
cross_digest s390x --target modules kernel_digest

#!/usr/bin/env bash
# Other machines by cross compiling, each given only its toolchain file
# (cmake/toolchains/), its programs run under QEMU user emulation:
#   aarch64 (NEON), armhf and i686 (32-bit size_t; i686 with SSE2
#     arithmetic): the modules, the unit tests (run by CTest) and
#     kernel_digest;
#   s390x (big-endian), riscv64, ppc64el and mips64el: the modules and
#     kernel_digest;
# and the digest lines of each under QEMU must equal the native build's;
# and an i686 compile without SSE2 arithmetic must stop (i686-x87).
# Names after the native kernel_digest choose some of these (default all);
# each uses its own build and log files, so that several run at once.
#   scripts/test_cross.sh [native kernel_digest [name...]]
#   (default build/tools/kernel_digest/kernel_digest)
#   scripts/test_cross.sh --list         (prints the names, one a line)
set -euo pipefail
cd "$(dirname "$0")/.."
only=("${@:2}")
jobs="${NOISE_JOBS:-$(nproc)}"
# Emulated, every sample costs tens of times more: fewer of them.
samples="${NOISE_CROSS_SAMPLES:-200000}"

# name | toolchain file (and the target's root under /usr) | QEMU | what runs there
targets=(
  "aarch64|aarch64-linux-gnu|qemu-aarch64|unit tests"
  "armhf|arm-linux-gnueabihf|qemu-arm|unit tests"
  "i686|i686-linux-gnu|qemu-i386|unit tests"
  "s390x|s390x-linux-gnu|qemu-s390x|digest"
  "riscv64|riscv64-linux-gnu|qemu-riscv64|digest"
  "ppc64el|powerpc64le-linux-gnu|qemu-ppc64le|digest"
  "mips64el|mips64el-linux-gnuabi64|qemu-mips64el|digest"
)
if [ "${1:-}" = --list ]; then
  echo i686-x87
  printf '%s\n' "${targets[@]}" | cut -d '|' -f 1
  exit 0
fi
native="${1:-build/tools/kernel_digest/kernel_digest}"

. tools/sources_list.sh
mapfile -t modules < <(listed_modules)
logs=build-cross
mkdir -p "$logs"
chosen() {  # whether the run includes the given name
  [ "${#only[@]}" -eq 0 ] || printf '%s\n' "${only[@]}" | grep -qx "$1"
}
for name in "${only[@]}"; do
  [ "$name" = i686-x87 ] || printf '%s\n' "${targets[@]}" | grep -q "^$name|" ||
    { echo "cross: no target $name" >&2; exit 1; }
done

cross_digest() {
  local name="$1" triple="$2" qemu="$3" dir="build-$1"
  shift 3
  cmake -S . -B "$dir" -DCMAKE_TOOLCHAIN_FILE="cmake/toolchains/$triple.cmake" > "$logs/$name.log"
  grep -E "Octave modules|Unit tests" "$logs/$name.log" | sed "s/^/$name: /"
  cmake --build "$dir" -j "$jobs" "$@"
  "$native" "$samples" > "$logs/$name.native.digest"
  for module in "${modules[@]}"; do
    [ -f "$dir/matlab/$module.mexa64" ] || { echo "$name: $module.mexa64 was not built" >&2; exit 1; }
  done
  "$qemu" -L "/usr/$triple" "$dir/tools/kernel_digest/kernel_digest" "$samples" \
    > "$logs/$name.digest"
  if ! diff -u "$logs/$name.native.digest" "$logs/$name.digest"; then
    echo "$name: kernel_digest differs from the native build's" >&2
    exit 1
  fi
  echo "$name: kernel_digest under $qemu gives the native lines:"
  sed 's/^/  /' "$logs/$name.digest"
}

# x87 arithmetic is wider than double: without the list's SSE2 flags a
# 32-bit x86 compile must stop at the sources' own check.
x87_compile_stops() {
  echo "== i686 without SSE2 arithmetic"
  if i686-linux-gnu-g++ -std=c++17 -fsyntax-only -I. gradient/gradient_kernel.cpp \
       2> "$logs/i686-x87.log" ||
     ! grep -q "must be evaluated in their own precision" "$logs/i686-x87.log"; then
    echo "i686: an x87 compile did not stop at the evaluation check" >&2
    exit 1
  fi
  echo "i686: an x87 compile stops:" \
       "$(grep -m1 -o 'float and double must.*precision' "$logs/i686-x87.log")"
}
if chosen i686-x87; then x87_compile_stops; fi

for target in "${targets[@]}"; do
  IFS='|' read -r name triple qemu runs <<< "$target"
  chosen "$name" || continue
  if [ "$runs" = "unit tests" ]; then
    echo "== $name cross build, unit tests under $qemu"
    cross_digest "$name" "$triple" "$qemu"
    ctest --test-dir "build-$name" --output-on-failure -j "$jobs"
  else
    echo "== $name cross build, digest under $qemu"
    cross_digest "$name" "$triple" "$qemu" --target modules kernel_digest
  fi
done

#!/usr/bin/env bash
# Builds kernel_digest (the project's own target, nothing else, with the
# libraries the modules are built from) with g++ and clang++ at -O0, -O2,
# -O3 and -O3 -march=native, the list's flags after those, runs each build
# over the same few million inputs, and fails unless every build prints the
# same digest lines, bit for bit. Two more builds leave the list's flags out,
# as a careless build route would, and must agree all the same: the sources
# themselves turn contraction off. g++ is given -ffp-contract=fast;
# clang++ keeps its default contraction (on), since its -ffp-contract=fast
# disregards every pragma by definition and only the list's flag stops it.
#   tools/compare_builds.sh [samples per kernel, default 2000000]
set -euo pipefail
cd "$(dirname "$0")/.."
samples="${1:-2000000}"
out=build-compare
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

jobs="${NOISE_JOBS:-$(nproc)}"

build_and_run() {
  local name="$1" compiler="$2" flags="$3"
  rm -f "$out/$name.failed"
  { cmake -S . -B "$out/$name" -DCMAKE_BUILD_TYPE=None -DNOISE_OCTAVE_TESTS=OFF \
          -DNOISE_TEST_PARTS=OFF -DCMAKE_CXX_COMPILER="$compiler" -DCMAKE_CXX_FLAGS="$flags" > "$out/$name.log" 2>&1 &&
    cmake --build "$out/$name" --target kernel_digest >> "$out/$name.log" 2>&1 &&
    "$out/$name/tools/kernel_digest/kernel_digest" "$samples" > "$out/$name.digest"
  } || touch "$out/$name.failed"
}

# Without CMake and without the list's flags: every listed source compiled
# with `flags` alone (and the standard the sources are written in), into
# one archive that kernel_digest links against. A variant source takes its
# variant's instruction-set flags first, where this machine is the
# variant's target; `flags` come after them, so -march=native turns FMA back
# on in the AVX2 units too. That needs a processor with every variant's
# instruction set (AVX-512 on x86-64); elsewhere these builds are skipped.
unlisted=(
  "gcc-unlisted-native-contract-fast|g++|-std=c++17 -O3 -march=native -ffp-contract=fast"
  "clang-unlisted-native|clang++|-std=c++17 -O3 -march=native"
)

. tools/sources_list.sh
variant_flags() {  # of one listed variant's sources, on this machine
  local target
  target="$(listed_variants | awk -v v="$1" '$1 == v { print $2; exit }')"
  [ "$target" = "$(uname -m)" ] || return 0
  listed_flags "$1"
}

# Whether -march=native defines every macro that a listed variant's flags
# add to the compiler's own (__AVX2__, __AVX512F__ and the like), for every
# variant of this machine's target.
native_runs_every_variant() {
  local compiler="$1" plain native variant added
  plain="$("$compiler" -dM -E -x c++ /dev/null)"
  native="$("$compiler" -march=native -dM -E -x c++ /dev/null)"
  for variant in $(listed_variants | awk '{ print $1 }'); do
    # shellcheck disable=SC2046  # the flags are words
    added="$("$compiler" $(variant_flags "$variant") -dM -E -x c++ /dev/null |
             grep -vxF -f <(echo "$plain") || true)"
    [ -z "$added" ] || ! grep -vxF -f <(echo "$native") <<< "$added" > /dev/null || return 1
  done
}

build_unlisted_and_run() {
  local name="$1" compiler="$2" flags="$3" dir="$out/$1" objects=() source variant object
  rm -rf "$dir" "$out/$name.failed" "$out/$name.log"
  mkdir -p "$dir"
  while read -r source variant; do
    object="$dir/${source//\//_}.o"
    # shellcheck disable=SC2046,SC2086  # the flags are words
    "$compiler" $(variant_flags "$variant") $flags -DNOISE_HOST_MEX_ABI -I. -c "$source" \
      -o "$object" >> "$out/$name.log" 2>&1 || { touch "$out/$name.failed"; return; }
    objects+=("$object")
  done < <(listed_sources | awk '{ print $2, $3 }' | sort -u)
  { ar rcs "$dir/libnoise.a" "${objects[@]}" &&
    # shellcheck disable=SC2086
    "$compiler" $flags -I. tools/kernel_digest/kernel_digest.cpp "$dir/libnoise.a" \
      -o "$dir/kernel_digest" &&
    "$dir/kernel_digest" "$samples" > "$out/$name.digest"
  } >> "$out/$name.log" 2>&1 || touch "$out/$name.failed"
}

# One build at a time per core.
for v in "${variants[@]}"; do
  IFS='|' read -r name compiler flags <<< "$v"
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  build_and_run "$name" "$compiler" "$flags" &
done
for v in "${unlisted[@]}"; do
  IFS='|' read -r name compiler flags <<< "$v"
  if ! native_runs_every_variant "$compiler"; then
    echo "compare: $name skipped: -march=native here lacks a variant's instruction set"
    continue
  fi
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  build_unlisted_and_run "$name" "$compiler" "$flags" &
  variants+=("$v")
done
wait
status=0
for v in "${variants[@]}"; do
  IFS='|' read -r name _ _ <<< "$v"
  if [ -e "$out/$name.failed" ]; then
    echo "compare: $name failed to build or run; see $out/$name.log"
    status=1
  fi
done
[ "$status" -eq 0 ] || exit 1

IFS='|' read -r reference _ _ <<< "${variants[0]}"
echo "compare: digests of $reference:"
sed 's/^/  /' "$out/$reference.digest"
for v in "${variants[@]:1}"; do
  IFS='|' read -r name _ _ <<< "$v"
  if ! diff -u "$out/$reference.digest" "$out/$name.digest" > "$out/$name.diff"; then
    echo "compare: $name differs from $reference:"
    cat "$out/$name.diff"
    status=1
  fi
done
[ "$status" -eq 0 ] || exit 1
echo "compare: ${#variants[@]} builds agree bit for bit"

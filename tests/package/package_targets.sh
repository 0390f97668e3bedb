#!/usr/bin/env bash
# The package Makefile's choice of variants and flags by the target that
# the installing compiler names (`$CXX -dumpmachine`), given a stand-in
# mkoctfile whose compiler only names a target.
#   tests/package/package_targets.sh <project root>
set -euo pipefail
root="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

. "$root/tools/sources_list.sh"
export NOISE_SOURCES_LIST="$root/sources.txt"
status=0
# target, the variants' target that it is (sources.txt's variant lines give
# the variants expected), flags of every source expected
check() {
  local target="$1" variants flags="$3" got
  variants="$(listed_variants | awk -v t="$2" '$2 == "any" || $2 == t { print $1 }' | xargs)"
  printf '#!/bin/sh\necho %s\n' "$target" > "$work/cxx"
  printf '#!/bin/sh\n[ "$2" = CXX ] && echo "%s" || echo -O2\n' "$work/cxx" > "$work/mkoctfile"
  chmod +x "$work/cxx" "$work/mkoctfile"
  got="$(cd "$root" && make -s -f package/Makefile MKOCTFILE="$work/mkoctfile" \
           --eval 'print: ; @echo $(target_variants) "|" $(flags_all)' print)"
  if [ "$got" != "$variants | $flags" ]; then
    echo "$target: \"$got\", expected \"$variants | $flags\"" >&2
    status=1
  fi
}

common="-std=c++17 -ffp-contract=off -fno-fast-math"
check x86_64-linux-gnu x86_64 "$common"
check x86_64-w64-mingw32 x86_64 "$common"
check aarch64-linux-gnu aarch64 "$common"
check arm64-apple-darwin23.4.0 aarch64 "$common"
check arm-linux-gnueabihf none "$common"
check i686-linux-gnu none "$common -msse2 -mfpmath=sse"
check i386-pc-linux-gnu none "$common -msse2 -mfpmath=sse"
check s390x-linux-gnu none "$common"
exit "$status"

#!/usr/bin/env bash
# The Octave end-to-end tests of the three modules on a processor without
# AVX: the modules built at -O0 (where the compiler keeps every inline
# function out of line, so a copy compiled for AVX2 would be the one linked)
# by build_noise.m and by the Octave package (pkg install of the dist.sh
# tarball into a temporary prefix), each set run by octave-cli natively and
# under qemu-x86_64 -cpu qemu64 (SSE2, no AVX).
#   scripts/test_no_avx.sh [output folder, default build-noavx]
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
source scripts/end_to_end.sh
out="${1:-build-noavx}"
rm -rf "$out"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
# QEMU takes the program's path: it does not search PATH.
octave=("$(command -v octave-cli)" --no-gui --norc --no-history --quiet)

# Every compiler command of a log at -O0 and at no other level.
check_o0() {
  local what="$1" log="$2" compiles
  compiles="$(grep -E '^\S*(g|c|clang)\+\+\s(.*\s)?-c\s.*\.cpp' "$log" || true)"
  if [ -z "$compiles" ] || grep -vE '(^|\s)-O0(\s|$)' <<< "$compiles" | grep -q . ||
     grep -qE '(^|\s)-O[1-3s](\s|$)' <<< "$compiles"; then
    echo "no-AVX: $what: not every compile is at -O0; see $log" >&2
    exit 1
  fi
}

echo "== modules at -O0 by build_noise.m"
CXXFLAGS=-O0 "${octave[@]}" --eval "addpath('$root'); build_noise('$out/build_noise', '-v');" \
  > "$out/build_noise.log" 2>&1 || { cat "$out/build_noise.log"; exit 1; }
# mkoctfile -v runs its commands together on one line: one a line here.
sed -i 's/\.o\(g++\|c++\|clang++\) -c /.o\n\1 -c /g' "$out/build_noise.log"
check_o0 build_noise.m "$out/build_noise.log"

echo "== modules at -O0 by the Octave package"
tarball="$(package_tarball "$out/dist")"
mkdir -p "$out/pkg"
CXXFLAGS=-O0 "${octave[@]}" --eval "$(pkg_install_code "$out" "$tarball")" \
  > "$out/pkg.log" 2>&1 ||
  { cat "$out/pkg.log"; exit 1; }
check_o0 "the package" "$out/pkg.log"
package_dir="$(dirname "$(find "$out/pkg/share" -name cellnoise.oct)")"

status=0
for set in "build_noise:$out/build_noise" "package:$package_dir"; do
  name="${set%%:*}" modules="${set#*:}"
  for runner in native qemu64; do
    prefix=()
    [ "$runner" = qemu64 ] && prefix=(qemu-x86_64 -cpu qemu64)
    run_e2e "no-AVX: $name $runner" "$out/$name-$runner" "$modules" "$root" \
            "${prefix[@]}" "${octave[@]}" || status=1
  done
done
exit "$status"

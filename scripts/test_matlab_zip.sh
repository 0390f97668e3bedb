#!/usr/bin/env bash
# The release for MATLAB users: the zip of ready-built modules (the one
# NOISE_MATLAB_ZIP names, which the test command writes once with
# scripts/dist_matlab.sh; else scripts/dist.sh writes the Octave package and
# the zip, and both must be there) is unpacked into an empty folder, its
# file list checked, Contents.m, the help page noise.m and README.txt
# checked for MATLAB users, its modules' links checked
# (tools/check_module_links.sh), and the stand-in host's gateway tests run
# on the unpacked modules: the Linux tests of build/ natively, the Windows
# tests of build-windows/ under Wine. Run after scripts/build.sh and
# scripts/test_windows.sh, whose builds it brings up to date.
#   scripts/test_matlab_zip.sh
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${NOISE_JOBS:-$(nproc)}"
wine="${NOISE_WINE:-/usr/lib/wine/wine64}"
tests=(cellnoise_gateway_test gradient_gateway_tests)

if [ -n "${NOISE_MATLAB_ZIP:-}" ]; then
  zip="$NOISE_MATLAB_ZIP"
  [ -f "$zip" ] || { echo "zip: no zip at NOISE_MATLAB_ZIP=$zip" >&2; exit 1; }
else
  paths="$(bash scripts/dist.sh build/dist)"
  tarball="$(sed -n 1p <<< "$paths")"
  zip="$(sed -n 2p <<< "$paths")"
  for file in "$tarball" "$zip"; do
    [ -f "$file" ] || { echo "zip: dist.sh printed no file at '$file'" >&2; exit 1; }
  done
  echo "zip: dist.sh wrote $tarball and $zip"
fi

unpacked="$(mktemp -d)"
trap 'rm -rf "$unpacked"' EXIT
(cd "$unpacked" && cmake -E tar xf "$zip")

. tools/sources_list.sh
expected="$(for name in $(listed_modules); do
              printf 'noise/%s.mexa64\nnoise/%s.mexw64\n' "$name" "$name"
            done
            printf 'noise/%s\n' COPYING Contents.m README.txt
            (cd inst && ls *.m; cd ../examples && ls *.m) | sed 's|^|noise/|')"
listed="$(cd "$unpacked" && find . -type f | sed 's|^\./||')"
if [ "$(LC_ALL=C sort <<< "$listed")" != "$(LC_ALL=C sort <<< "$expected")" ]; then
  echo "zip: the zip holds other files than expected:" >&2
  diff <(LC_ALL=C sort <<< "$expected") <(LC_ALL=C sort <<< "$listed") >&2 || true
  exit 1
fi
echo "zip: one folder, noise/, with the expected $(wc -l <<< "$listed") files"

# For MATLAB users: Contents.m lists every function of the folder, the
# help page speaks of MATLAB's ways alone, README.txt names the oldest
# release the modules run in.
for file in "$unpacked"/noise/*.m; do
  name="$(basename "$file" .m)"
  [ "$name" = Contents ] && continue
  grep -q "^%   $name  *- " "$unpacked/noise/Contents.m" ||
    { echo "zip: Contents.m does not list $name" >&2; exit 1; }
done
if grep -n -E "pkg load|parcellfun|netcellfun|oct-file|Octave 7|In Octave" \
     "$unpacked/noise/noise.m" >&2; then
  echo "zip: noise.m holds text for Octave alone (above)" >&2
  exit 1
fi
grep -q -E "^Oldest MATLAB release" "$unpacked/noise/README.txt" ||
  { echo "zip: README.txt names no oldest MATLAB release" >&2; exit 1; }
echo "zip: Contents.m lists every function, noise.m is for MATLAB, README.txt names the oldest release"

bash tools/check_module_links.sh "$unpacked"/noise/*.mexa64 "$unpacked"/noise/*.mexw64 |
  sed "s|$unpacked/||; s/^/zip: /"

export NOISE_MATLAB_MODULE_DIR="$unpacked/noise"
cmake --build build --target "${tests[@]}" -j "$jobs" > /dev/null
cmake --build build-windows --target "${tests[@]}" -j "$jobs" > /dev/null
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
status=0
for test in "${tests[@]}"; do
  native="$(find build/tests -name "$test" -type f -perm -u+x | head -n 1)"
  for run in "native:$native" "Wine:build-windows/bin/$test.exe"; do
    where="${run%%:*}"
    program="${run#*:}"
    log="$unpacked/$test-$where.log"
    if [ "$where" = Wine ]; then command=("$wine" "$program"); else command=("$program"); fi
    if "${command[@]}" > "$log" 2>&1; then
      echo "zip: $test ($where) on the unpacked modules: $(grep -a 'PASSED' "$log" | tr -d '\r')"
    else
      tail -n 30 "$log"
      echo "zip: $test ($where) on the unpacked modules FAILED" >&2
      status=1
    fi
  done
done
exit "$status"

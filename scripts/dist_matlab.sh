#!/usr/bin/env bash
# Writes noise-<version>-matlab.zip into the given folder (default
# build/dist) and prints its path: the ready-built modules for MATLAB users
# without a compiler. The zip holds one folder, noise/, to add to the path:
# cellnoise, simplex and gradnoise for Linux x86-64 (.mexa64, of build/)
# and 64-bit Windows (.mexw64, the MinGW-w64 cross build of build-windows/,
# its runtime linked in statically), their help files, noise_fractal_sum.m,
# noise_tile.m, the help page noise.m (for MATLAB: inst/noise.m without its
# paragraphs for Octave alone), the examples of examples/, Contents.m,
# COPYING and README.txt (package/matlab/README.txt).
#
# Both builds are brought up to date first (configured when missing), so
# the modules are those that the builds' tests ran on. The modules' links
# are checked (tools/check_module_links.sh) before they are zipped.
#   scripts/dist_matlab.sh [folder]
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
outdir="${1:-build/dist}"
jobs="${NOISE_JOBS:-$(nproc)}"
version="$(sed -n 's/^Version: *//p' DESCRIPTION)"
date="$(sed -n 's/^Date: *//p' DESCRIPTION)"
. tools/sources_list.sh
mapfile -t modules < <(listed_modules)

# configure_and_build <build folder> [cmake option]...
configure_and_build() {
  local folder="$1"
  shift
  if [ ! -f "$folder/CMakeCache.txt" ]; then
    cmake -S . -B "$folder" -DCMAKE_BUILD_TYPE=Release "$@" > /dev/null
  fi
  cmake --build "$folder" --target modules -j "$jobs" > /dev/null
}
configure_and_build build
configure_and_build build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-w64-x86_64.cmake

stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT
folder="$stage/noise"
mkdir -p "$folder"
for name in "${modules[@]}"; do
  cp "build/matlab/$name.mexa64" "build-windows/matlab/$name.mexw64" "inst/$name.m" "$folder/"
done
# The functions written in MATLAB's language: the other files of inst/.
others=($(cd inst && ls *.m | LC_ALL=C sort | sed 's/\.m$//' |
          grep -vxF -f <(printf '%s\n' "${modules[@]}" noise)))
for name in "${others[@]}"; do
  cp "inst/$name.m" "$folder/"
done
cp COPYING examples/*.m "$folder/"
# The help page without its paragraphs for Octave alone.
awk -f package/matlab/matlab_page.awk inst/noise.m > "$folder/noise.m"
sed "s/@VERSION@/$version/g" package/matlab/README.txt > "$folder/README.txt"
# Contents.m: MATLAB's listing of the folder (what "help noise" lists when
# the folder is named), every function of it with its first help line: the
# modules first, in the order of the help page noise.m, then the other
# functions, then the examples.
summary() {
  grep -m 1 '^%[A-Z_]*  ' "$1" | sed 's/^%[A-Z_]*  *//'
}
paged=($(sed -n 's/^%     \([A-Z_]*\)(.*/\L\1/p' inst/noise.m |
         grep -xF -f <(printf '%s\n' "${modules[@]}")))
if [ "${#paged[@]}" -ne "${#modules[@]}" ]; then
  echo "dist: the help page inst/noise.m lists the modules ${paged[*]}, not ${modules[*]}" >&2
  exit 1
fi
{
  echo "% Procedural noise, exact to the bit"
  echo "% Version $version $(date -u -d "$date" +%d-%b-%Y)"
  echo "%"
  echo "% Functions"
  for name in "${paged[@]}" "${others[@]}" noise; do
    printf '%%   %-22s - %s\n' "$name" "$(summary "$folder/$name.m")"
  done
  echo "%"
  echo "% Examples (each writes pictures into a folder it is given)"
  for file in $(cd "$folder" && ls *_example.m | LC_ALL=C sort); do
    printf '%%   %-22s - %s\n' "${file%.m}" "$(summary "$folder/$file")"
  done
} > "$folder/Contents.m"

bash tools/check_module_links.sh "$folder"/*.mexa64 "$folder"/*.mexw64 > "$stage/links.txt" ||
  { cat "$stage/links.txt" >&2; echo "dist: a module breaks its link rules" >&2; exit 1; }

# Files in a fixed order with the last commit's time (the zip's own
# timestamp field also records when they were copied here).
mtime="$(git -C "$root" log -1 --format=%cd --date=format:'%Y-%m-%d %H:%M:%S' 2>/dev/null ||
         echo '1970-01-01 00:00:00')"
mkdir -p "$outdir"
zip="$(cd "$outdir" && pwd)/noise-$version-matlab.zip"
rm -f "$zip"
(cd "$stage" && find noise -type f | LC_ALL=C sort > files.txt &&
 cmake -E tar cf "$zip" --format=zip --mtime="$mtime" --files-from=files.txt)
echo "$zip"

#!/usr/bin/env bash
# Writes the GNU Octave package noise-<version>.tar.gz into the given folder
# (default build/dist) and prints its path. Install it from Octave with
#   pkg install noise-<version>.tar.gz
#   pkg load noise
# pkg compiles the modules on the installing machine with mkoctfile, using
# the flags of src/Makefile (the project's own: -std=c++17 -ffp-contract=off).
#
# The package holds DESCRIPTION, COPYING, INDEX, inst/ (the help file of
# each module, and noise_fractal_sum.m) and src/ (the module sources, the
# host headers, the vector layer's headers in simd/ and the Makefile). A
# module whose sources are not in this tree is left out.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
outdir="${1:-build/dist}"

version="$(sed -n 's/^Version: *//p' DESCRIPTION)"
cmake_version="$(sed -n 's/^project(noise VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
if [ "$version" != "$cmake_version" ]; then
  echo "dist: DESCRIPTION says version $version, CMakeLists.txt $cmake_version" >&2
  exit 1
fi

stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT
package="$stage/noise-$version"
mkdir -p "$package/inst" "$package/src/host"

cp DESCRIPTION COPYING "$package/"
cp package/Makefile "$package/src/Makefile"
cp host/mex_host.h host/arguments.h host/truncation.h host/huge_pages.h "$package/src/host/"
mkdir -p "$package/src/simd"
cp simd/*.h "$package/src/simd/"

# module name, the source that only that module has, its subsystem folder
modules=()
while read -r name entry folder; do
  if [ -f "$entry" ]; then
    modules+=("$name")
    cp inst/"$name".m "$package/inst/"
    mkdir -p "$package/src/$folder"
    cp "$folder"/*.h "$folder"/*.cpp "$package/src/$folder/"
  fi
done <<'MODULES'
cellnoise cellnoise/cellnoise_gateway.cpp cellnoise
gradnoise gradient/gradnoise_entry.cpp gradient
simplex gradient/simplex_entry.cpp gradient
MODULES

cp inst/noise_fractal_sum.m "$package/inst/"

{
  echo "noise >> Procedural noise"
  echo "Procedural noise"
  echo " ${modules[*]} noise_fractal_sum"
} > "$package/INDEX"

# The same tree gives the same bytes: fixed order, owner and times.
mtime="$(git -C "$root" log -1 --format=%ct 2>/dev/null || echo 0)"
mkdir -p "$outdir"
tarball="$(cd "$outdir" && pwd)/noise-$version.tar.gz"
tar -C "$stage" --sort=name --owner=0 --group=0 --numeric-owner \
    --mtime="@$mtime" -cf - "noise-$version" | gzip -n -9 > "$tarball"
echo "$tarball"

#!/usr/bin/env bash
# Writes the GNU Octave package noise-<version>.tar.gz and the ready-built
# modules for MATLAB, noise-<version>-matlab.zip (scripts/dist_matlab.sh),
# into the given folder (default build/dist), and prints both paths, one a
# line. With --octave it writes and prints only the Octave package, and
# needs no build. Install the package from Octave with
#   pkg install noise-<version>.tar.gz
#   pkg load noise
# pkg compiles the modules on the installing machine with mkoctfile, as
# oct-files, using src/Makefile and the flags of sources.txt (the project's
# own).
#
# The package holds DESCRIPTION, COPYING, INDEX, inst/ (the help file of
# each module, noise_fractal_sum.m, noise_tile.m, the help page noise.m and
# the examples of examples/)
# and src/ (sources.txt, exactly the sources it lists, the headers of their
# folders and of the vector layer, simd/, the host headers, the Octave host
# layer and the Makefile). A file that the list names and this tree lacks is
# an error naming it.
#   scripts/dist.sh [--octave] [folder]
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
octave_only=0
if [ "${1:-}" = "--octave" ]; then
  octave_only=1
  shift
fi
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
cp sources.txt "$package/src/"
# The host layer's headers (the stand-in host's sources stay out) and its
# Octave layer, whose sources the package's oct-files are built with.
cp host/*.h "$package/src/host/"
mkdir -p "$package/src/host/octave"
cp host/octave/* "$package/src/host/octave/"

# module, file of every source of the list
. tools/sources_list.sh
listed="$(listed_sources | awk '{ print $1, $2 }')"
mapfile -t modules < <(listed_modules)
missing="$(while read -r _ file; do [ -f "$file" ] || echo "$file"; done <<< "$listed")"
for name in "${modules[@]}"; do
  [ -f "inst/$name.m" ] || missing+=$'\n'"inst/$name.m"
done
if [ -n "${missing//$'\n'/}" ]; then
  echo "dist: sources.txt names files that are missing:" $missing >&2
  exit 1
fi

for name in "${modules[@]}"; do
  cp "inst/$name.m" "$package/inst/"
done
while read -r _ file; do
  mkdir -p "$package/src/$(dirname "$file")"
  cp "$file" "$package/src/$file"
done <<< "$listed"
# The headers the sources include: their own folders' and the vector layer's.
for folder in $(awk '{ sub("/[^/]*$", "", $2); print $2 }' <<< "$listed" | sort -u) simd; do
  mkdir -p "$package/src/$folder"
  cp "$folder"/*.h "$package/src/$folder/"
done
# The functions written in Octave's language, and the help page "noise":
# the other files of inst/.
others=($(cd inst && ls *.m | LC_ALL=C sort | sed 's/\.m$//' |
          grep -vxF -f <(printf '%s\n' "${modules[@]}")))
for name in "${others[@]}"; do
  cp "inst/$name.m" "$package/inst/"
done
# The examples, as functions beside the modules: pkg load puts them on the
# path, so that they run as the README shows.
examples=($(cd examples && ls *.m | LC_ALL=C sort | sed 's/\.m$//'))
for name in "${examples[@]}"; do
  cp "examples/$name.m" "$package/inst/"
done

{
  echo "noise >> Procedural noise"
  echo "Procedural noise"
  echo " ${modules[*]} ${others[*]}"
  echo "Examples"
  echo " ${examples[*]}"
} > "$package/INDEX"

# The same tree gives the same bytes: fixed order, owner and times.
mtime="$(git -C "$root" log -1 --format=%ct 2>/dev/null || echo 0)"
mkdir -p "$outdir"
tarball="$(cd "$outdir" && pwd)/noise-$version.tar.gz"
tar -C "$stage" --sort=name --owner=0 --group=0 --numeric-owner \
    --mtime="@$mtime" -cf - "noise-$version" | gzip -n -9 > "$tarball"
echo "$tarball"
if [ "$octave_only" -eq 0 ]; then
  bash scripts/dist_matlab.sh "$outdir"
fi

#!/usr/bin/env bash
# 64-bit Windows by cross compiling with MinGW-w64, given only its toolchain
# file (build-windows/), and the tests under Wine:
#   1. the modules as .mexw64, the stand-in libmx.dll and libmex.dll and the
#      C++ tests (kernels, every vector variant against the plain kernels,
#      gateways loaded by file name, hostile calls, the modules' export and
#      import tables, the CPU probe on QEMU processor models);
#   2. kernel_digest.exe under Wine against the native kernel_digest: the
#      same lines, bit for bit.
# Names after the native kernel_digest run some of the steps (default all):
# build (Wine's prefix, the cross build), tests (1) and digest (2); the
# last two need the first.
#   scripts/test_windows.sh [native kernel_digest [build|tests|digest...]]
#   (default build/tools/kernel_digest/kernel_digest)
# Needs g++-mingw-w64-x86-64-posix and wine64 (scripts/setup.sh --tests).
# Wine runs without a display; on its first start it makes its prefix
# (WINEPREFIX, default ~/.wine), which takes a few seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
native="${1:-build/tools/kernel_digest/kernel_digest}"
steps=("${@:2}")
[ "${#steps[@]}" -gt 0 ] || steps=(build tests digest)
jobs="${NOISE_JOBS:-$(nproc)}"
samples="${NOISE_DIGEST_SAMPLES:-2000000}"
out=build-windows
wine="${NOISE_WINE:-/usr/lib/wine/wine64}"

for tool in x86_64-w64-mingw32-g++-posix x86_64-w64-mingw32-dlltool "$wine"; do
  if ! command -v "$tool" > /dev/null; then
    echo "test_windows: $tool is missing (packages g++-mingw-w64-x86-64-posix, wine64)" >&2
    exit 1
  fi
done

export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY

build() {
  # Made once before the build, whose test discovery starts Wine many times at once.
  start=$SECONDS
  if ! "$wine" wineboot --init > "$out/wineboot.log" 2>&1; then
    echo "test_windows: Wine did not start; see $out/wineboot.log" >&2
    exit 1
  fi
  echo "test_windows: Wine ready in $((SECONDS - start)) s"

  echo "== Windows cross build"
  cmake -S . -B "$out" -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-w64-x86_64.cmake \
        -DNOISE_WINE="$wine" > "$out/configure.log"
  grep -E "Octave modules|Unit tests" "$out/configure.log" | sed "s/^/windows: /"
  cmake --build "$out" -j "$jobs"
  . tools/sources_list.sh
  for module in $(listed_modules); do
    [ -f "$out/matlab/$module.mexw64" ] ||
      { echo "windows: $module.mexw64 was not built" >&2; exit 1; }
  done
}

tests() {
  echo "== Windows tests under Wine"
  ctest --test-dir "$out" --output-on-failure -j "$jobs"
}

digest() {
  echo "== kernel_digest.exe under Wine against the native build"
  "$native" "$samples" > "$out/native.digest"
  # Windows ends its lines with CR LF; the lines themselves must be the same.
  "$wine" "$out/bin/kernel_digest.exe" "$samples" | tr -d '\r' > "$out/windows.digest"
  if ! diff -u "$out/native.digest" "$out/windows.digest"; then
    echo "windows: kernel_digest.exe under Wine differs from the native build's" >&2
    exit 1
  fi
  echo "windows: kernel_digest.exe under Wine gives the native lines:"
  sed 's/^/  /' "$out/windows.digest"
}

mkdir -p "$out"
for step in "${steps[@]}"; do
  case "$step" in
    build | tests | digest) "$step" ;;
    *) echo "test_windows: no step $step (build, tests, digest)" >&2; exit 1 ;;
  esac
done

#!/usr/bin/env bash
# The Windows part of the test command: cross-builds everything for 64-bit
# Windows with MinGW-w64 (build-windows/) and runs the tests under Wine:
#   1. the modules as .mexw64, the stand-in libmx.dll and libmex.dll and the
#      C++ tests (kernels, every vector variant against the plain kernel,
#      gateways loaded by file name, hostile calls, export and import tables);
#   2. kernel_digest.exe under Wine against the native kernel_digest: the
#      same lines, bit for bit.
#   scripts/test_windows.sh [digest samples per kernel, default 2000000]
# Needs g++-mingw-w64-x86-64-posix and wine64. Wine runs without a display;
# on its first start it makes its prefix (WINEPREFIX, default ~/.wine).
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
samples="${1:-2000000}"
jobs="${NOISE_JOBS:-$(nproc)}"
out=build-windows
toolchain="$root/cmake/toolchains/mingw-w64-x86_64.cmake"
wine="${NOISE_WINE:-/usr/lib/wine/wine64}"

for tool in x86_64-w64-mingw32-g++-posix x86_64-w64-mingw32-dlltool "$wine"; do
  if ! command -v "$tool" > /dev/null; then
    echo "test_windows: $tool is missing (packages g++-mingw-w64-x86-64-posix, wine64)" >&2
    exit 1
  fi
done

export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY

echo "== Wine prefix"
start=$SECONDS
"$wine" wineboot --init > /dev/null 2>&1
echo "test_windows: Wine ready in $((SECONDS - start)) s"

# GoogleTest for the target, from Debian's sources, with the same toolchain.
gtest="$out/googletest"
mkdir -p "$out"
if [ ! -f "$gtest/install/lib/cmake/GTest/GTestConfig.cmake" ]; then
  echo "== GoogleTest for Windows"
  cmake -S "${NOISE_GTEST_SOURCE:-/usr/src/googletest}" -B "$gtest/build" \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release -DBUILD_GMOCK=OFF \
        -DCMAKE_INSTALL_PREFIX="$root/$gtest/install" > "$gtest.log" 2>&1
  cmake --build "$gtest/build" -j "$jobs" >> "$gtest.log" 2>&1
  cmake --install "$gtest/build" >> "$gtest.log" 2>&1
fi

echo "== Windows build and tests under Wine"
cmake -S . -B "$out/project" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
      -DGTest_DIR="$root/$gtest/install/lib/cmake/GTest" -DNOISE_WINE="$wine" > /dev/null
cmake --build "$out/project" -j "$jobs"
ctest --test-dir "$out/project" --output-on-failure -j "$jobs"

echo "== kernel_digest.exe under Wine against the native build"
cmake -S tools/kernel_digest -B "$out/digest" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
      -DNOISE_WINE="$wine" -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build "$out/digest" -j "$jobs" > /dev/null
cmake -S tools/kernel_digest -B "$out/digest-native" -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build "$out/digest-native" -j "$jobs" > /dev/null
"$out/digest-native/kernel_digest" "$samples" > "$out/native.digest" &
native=$!
# Windows ends its lines with CR LF; the lines themselves must be the same.
"$wine" "$out/digest/kernel_digest.exe" "$samples" | tr -d '\r' > "$out/windows.digest"
wait "$native"
if ! diff -u "$out/native.digest" "$out/windows.digest"; then
  echo "test_windows: kernel_digest.exe under Wine differs from the native build" >&2
  exit 1
fi
sed 's/^/  /' "$out/windows.digest"
echo "test_windows: kernel_digest.exe under Wine prints the native lines"

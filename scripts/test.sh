#!/usr/bin/env bash
# The test command: installs what is missing (scripts/setup.sh --tests),
# builds (scripts/build.sh, Release, into build/), and runs every part of the
# tests with CTest, by label (docs/DEVELOPING.md says what each covers; the
# order of the parts, and what each needs made first, is in CMake:
# tests/parts/CMakeLists.txt):
#   unit gateway octave   this build's own tests: C++ units, the modules in
#                         the stand-in host, the scripts in octave-cli;
#   variants compilers    the variant symbol check; the same bits from every
#                         compiler and -O level;
#   sanitize fuzz clang   the C++ tests under ASan and UBSan, the short fuzz,
#                         the modules built by clang (build trees of their own);
#   cross                 other machines under QEMU;
#   package               the Octave package, made once, at -O0 without AVX,
#                         in an arm64 Octave and in other Debian releases';
#   windows release       the MinGW-w64 build under Wine; the MATLAB zip.
# NOISE_JOBS (default: every core this process may use) is how many compiles
# and tests run at once.
set -euo pipefail
cd "$(dirname "$0")/.."
export NOISE_JOBS="${NOISE_JOBS:-$(nproc)}"
labels=(unit gateway octave variants compilers sanitize fuzz clang cross package windows
        release)

bash scripts/setup.sh --tests
bash scripts/build.sh

# Every test belongs to one of the parts above.
unlabelled="$(ctest --test-dir build -N -LE "^($(IFS='|'; echo "${labels[*]}"))\$" |
              grep -E '^ *Test +#' || true)"
if [ -n "$unlabelled" ]; then
  echo "test: tests outside every part of the test command:" >&2
  echo "$unlabelled" >&2
  exit 1
fi
ctest --test-dir build --output-on-failure -j "$NOISE_JOBS" \
      -L "^($(IFS='|'; echo "${labels[*]}"))\$"

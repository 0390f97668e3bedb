#!/usr/bin/env bash
# The test command: installs what is missing (scripts/setup.sh --tests), then
#   1. checks that no function compiled for AVX2 is shared with another
#      variant (tools/check_variant_symbols.sh);
#   2. builds (Release) and runs every test: C++ unit, gateway and hostile-call
#      tests, and the end-to-end tests and the soak in octave-cli;
#   3. builds everything with ASan + UBSan (build-asan/) and runs the C++ tests;
#   4. fuzzes every module for a short while (build-fuzz/, tests/hostile/run.sh);
#   5. compares the kernels' result bits across compilers and -O levels;
#   6. cross builds for aarch64, armhf and i686 (unit tests and kernel_digest
#      under QEMU) and s390x, riscv64, ppc64el and mips64el (kernel_digest
#      under QEMU), digests equal to native;
#   7. runs the Octave end-to-end tests with modules built at -O0 by
#      build_noise.m and by the Octave package, natively and on a processor
#      without AVX (qemu-x86_64 -cpu qemu64);
#   8. installs the package in an arm64 Octave and runs the end-to-end tests
#      there (an arm64 Debian tree under QEMU, kept in a cache folder);
#   9. installs the package in the Octaves of Debian 11 (6.2), 13 (9.4) and
#      unstable (11.3) and runs its test blocks, the end-to-end tests on its
#      modules and on this build's Octave MEX files (in unstable: refused
#      where they lack the mark that Octave 11 requires), in unstable also on
#      both Octave forms of the CMake build made there, and the
#      parallel-tiles test there (amd64 Debian trees, kept in the cache
#      folder);
#  10. cross builds for Windows with MinGW-w64 and runs the tests and
#      kernel_digest under Wine, digests equal to native;
#  11. writes the MATLAB zip of ready-built modules (scripts/dist.sh), unpacks
#      it and runs the gateway tests on its modules, natively and under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${NOISE_JOBS:-$(nproc)}"
bash scripts/setup.sh --tests

step() {  # a heading, and the seconds the step before took
  [ -n "${step_start:-}" ] && echo "   ($((SECONDS - step_start)) s)"
  step_start=$SECONDS
  echo "== $*"
}

step "variant symbol check"
bash tools/check_variant_symbols.sh

step "build and tests"
bash scripts/build.sh
ctest --test-dir build --output-on-failure -j "$jobs"

step "sanitizer build (ASan + UBSan) and tests"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNOISE_SANITIZE=ON > /dev/null
cmake --build build-asan -j "$jobs"
ctest --test-dir build-asan --output-on-failure -j "$jobs"

step "short fuzz"
bash tests/hostile/run.sh "${NOISE_FUZZ_SECONDS:-20}"

step "same bits from every compiler and -O level"
bash tools/compare_builds.sh

step "cross builds: aarch64, armhf, i686, s390x, riscv64, ppc64el and mips64el under QEMU"
bash scripts/test_cross.sh build/tools/kernel_digest/kernel_digest

step "Octave end-to-end tests at -O0, natively and without AVX"
bash scripts/test_no_avx.sh

step "the package in an arm64 Octave"
bash scripts/test_arm64_octave.sh

step "the package and this build's modules in the Octaves of Debian 11, 13 and unstable"
bash scripts/test_debian_octave.sh build/octave

step "Windows cross build, tests under Wine"
bash scripts/test_windows.sh build/tools/kernel_digest/kernel_digest

step "the MATLAB zip, its modules tested unpacked"
bash scripts/test_matlab_zip.sh
step "all passed"

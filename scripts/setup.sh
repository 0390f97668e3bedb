#!/usr/bin/env bash
# Installs with apt-get what is missing, on Debian or Ubuntu, as root (or
# via sudo). Without arguments: what the modules and the demo need. With
# --tests: also everything the test command needs (compilers and sanitizer
# runtimes, GoogleTest and Google Benchmark, cross compilers, QEMU, the
# tools that make an arm64 Debian tree, and the Windows cross build's).
#   scripts/setup.sh [--tests]
set -euo pipefail

packages=(cmake make g++ binutils pkg-config octave)
if [ "${1:-}" = "--tests" ]; then
  packages+=(
    clang libgtest-dev libbenchmark-dev octave-parallel valgrind iproute2
    qemu-user qemu-user-static binfmt-support mmdebstrap arch-test
    g++-aarch64-linux-gnu g++-s390x-linux-gnu g++-arm-linux-gnueabihf g++-i686-linux-gnu
    g++-riscv64-linux-gnu g++-powerpc64le-linux-gnu g++-mips64el-linux-gnuabi64
    g++-mingw-w64-x86-64-posix wine64
  )
elif [ -n "${1:-}" ]; then
  echo "setup: unknown option $1 (the only one is --tests)" >&2
  exit 2
fi

installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
updated=0
install_missing() {
  local missing=()
  for package in "$@"; do
    installed "$package" || missing+=("$package")
  done
  [ "${#missing[@]}" -eq 0 ] && return 0
  echo "setup: installing ${missing[*]}"
  if [ "$updated" -eq 0 ]; then
    $sudo apt-get update -q
    updated=1
  fi
  $sudo apt-get install -y -q --no-install-recommends -o DPkg::Lock::Timeout=600 "${missing[@]}"
}

# Octave's development files: octave-dev from Debian 12 on, liboctave-dev on
# Debian 11; whichever this release has.
octave_dev_package() {
  local name
  for name in octave-dev liboctave-dev; do
    if installed "$name"; then echo "$name"; return; fi
  done
  for name in octave-dev liboctave-dev; do
    if apt-cache show "$name" > /dev/null 2>&1; then echo "$name"; return; fi
  done
}
dev_package="$(octave_dev_package)"
if [ -z "$dev_package" ]; then
  $sudo apt-get update -q
  updated=1
  dev_package="$(octave_dev_package)"
fi
if [ -z "$dev_package" ]; then
  echo "setup: this release has neither octave-dev nor liboctave-dev" >&2
  exit 1
fi
packages+=("$dev_package")

install_missing "${packages[@]}"
if [ "${1:-}" = "--tests" ]; then
  # The sanitizer and fuzzer runtimes of the clang that is installed.
  clang_major="$(clang --version | sed -n 's/.*clang version \([0-9]*\).*/\1/p' | head -n 1)"
  install_missing "libclang-rt-$clang_major-dev"
fi
echo "setup: everything needed is installed"

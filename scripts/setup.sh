#!/usr/bin/env bash
# Installs what the build, the tests and the Octave modules need, on Debian
# or Ubuntu, skipping whatever is already there. Run as root (or via sudo).
set -euo pipefail

packages=(
  cmake make g++ binutils pkg-config
  clang libclang-rt-14-dev
  libgtest-dev libbenchmark-dev
  octave octave-dev
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if [ "${#missing[@]}" -eq 0 ]; then
  echo "setup: everything needed is installed"
  exit 0
fi

echo "setup: installing ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"

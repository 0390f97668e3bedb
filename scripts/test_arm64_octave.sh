#!/usr/bin/env bash
# The real host on ARM: an arm64 Debian 12 tree with its own Octave, run
# through QEMU user emulation (binfmt_misc). The package tarball of
# dist.sh is installed in that Octave by `pkg install`, which runs the
# package's own Makefile with the arm64 compiler; build_noise.m builds the
# modules again in that Octave; and the end-to-end tests of the three
# modules run in that Octave on both sets.
#
# The tree is kept between runs, outside the clone, in
# ${NOISE_CACHE_DIR:-/var/cache/noise-tests}/arm64-bookworm; when it is
# missing it is made (mmdebstrap, about 7 minutes and 1.1 GB) in a folder
# beside it and renamed when complete. Run as root.
#   scripts/test_arm64_octave.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
source scripts/end_to_end.sh
cache="${NOISE_CACHE_DIR:-/var/cache/noise-tests}"
tree="$cache/arm64-bookworm"

# Programs of the tree run under qemu-aarch64 by binfmt_misc.
if [ ! -e /proc/sys/fs/binfmt_misc/register ]; then
  mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc
fi
update-binfmts --enable qemu-aarch64 2>/dev/null || true
arch-test arm64 > /dev/null || { echo "arm64: this machine cannot run arm64 programs" >&2; exit 1; }

if [ ! -x "$tree/usr/bin/octave-cli" ]; then
  echo "arm64: making the arm64 Debian tree $tree (about 7 minutes)"
  make_tree "$tree" "$cache/mmdebstrap.log" --variant=apt --architectures=arm64 \
    --include=octave,octave-dev,g++,make bookworm
fi

# The run's files inside the tree, removed at the end; its logs in the clone.
logs="$root/build-arm64-octave"
rm -rf "$logs"
mkdir -p "$logs"
work_in_tree="/tmp/noise-test.$$"
work="$tree$work_in_tree"
rm -rf "$work"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/pkg" "$work/tests"
tarball="$(package_tarball "$work")"
tarball_in_tree="$work_in_tree/$(basename "$tarball")"
copy_tests "$work" "${e2e_tests[@]}"
octave=(chroot "$tree" /usr/bin/octave-cli --no-gui --norc --no-history --quiet)

# The list's x86 flags go to no compile for arm64.
no_x86_flags() {
  if grep -qE '(^|\s)-m(avx|sse|no-fma)' "$2"; then
    echo "arm64: $1 passed x86 flags to the arm64 compiler; see $2" >&2
    exit 1
  fi
}

echo "== arm64 Octave: pkg install of the package"
"${octave[@]}" --eval "
  disp(computer('arch'));
  $(pkg_install_code "$work_in_tree" "$tarball_in_tree")" > "$logs/pkg.log" 2>&1 ||
  { tail -n 40 "$logs/pkg.log"; echo "arm64: pkg install failed; see $logs/pkg.log" >&2; exit 1; }
log="$logs/pkg.log"
head -n 1 "$log" | sed 's/^/arm64: Octave for /'
no_x86_flags "the package" "$log"
package_dir="$(dirname "$(find "$work/pkg/share" -name cellnoise.oct)")"
package_dir_in_tree="${package_dir#"$tree"}"

echo "== arm64 Octave: build_noise.m"
# The project's files that build_noise.m reads: itself, the list, the help
# files and the source folders.
mkdir -p "$work/project"
tar -cf - build_noise.m sources.txt inst host simd cellnoise gradient | tar -xf - -C "$work/project"
"${octave[@]}" --eval "addpath('$work_in_tree/project'); build_noise('$work_in_tree/build_noise', '-v');" \
  > "$logs/build_noise.log" 2>&1 ||
  { tail -n 40 "$logs/build_noise.log"; echo "arm64: build_noise failed; see $logs/build_noise.log" >&2; exit 1; }
no_x86_flags build_noise.m "$logs/build_noise.log"

echo "== arm64 Octave: end-to-end tests"
status=0
run_e2e "arm64: package" "$logs/package" "$package_dir_in_tree" "$work_in_tree" "${octave[@]}" || status=1
run_e2e "arm64: build_noise" "$logs/build_noise" "$work_in_tree/build_noise" "$work_in_tree" \
        "${octave[@]}" || status=1
exit "$status"

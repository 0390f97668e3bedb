#!/usr/bin/env bash
# The oldest and the newest Octave that users have on Debian, beside this
# machine's: amd64 trees of Debian 11 (Octave 6.2) and Debian 13 (Octave
# 9.4), each with its own Octave, development package, g++ and make. In
# each tree's Octave:
#   - `pkg install` of the package tarball of dist.sh, `pkg load`, and the
#     functions' own `test` blocks;
#   - the end-to-end tests of the three modules on the modules that
#     `pkg install` built;
#   - the end-to-end tests on the Octave modules that the project's build
#     made on this machine (given folder, default build/octave), which must
#     load in any Octave version;
#   - the parallel-tiles test with that release's parallel package, in a
#     network namespace whose only interface is loopback.
#
# Each tree is kept between runs, outside the clone, in
# ${NOISE_CACHE_DIR:-/var/cache/noise-tests}/amd64-<suite>; when it is
# missing it is made (mmdebstrap, under a minute and about 1 GB) in a
# folder beside it and renamed when complete. The tree gets the
# /etc/hosts of an installed system, which mmdebstrap leaves out and the
# cluster server needs to name the loopback address. Run as root.
#   scripts/test_debian_octave.sh [build/octave [suite...]]   (default: every suite)
#   scripts/test_debian_octave.sh --list                      (prints the suites)
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"

# suite, its development package of Octave
suites=("bullseye liboctave-dev" "trixie octave-dev")
if [ "${1:-}" = --list ]; then
  printf '%s\n' "${suites[@]}" | cut -d ' ' -f 1
  exit 0
fi

source scripts/end_to_end.sh
cache="${NOISE_CACHE_DIR:-/var/cache/noise-tests}"
built_modules="${1:-build/octave}"
only=("${@:2}")
for name in cellnoise gradnoise simplex; do
  if [ ! -f "$built_modules/$name.mex" ]; then
    echo "debian: $built_modules/$name.mex is not built" >&2
    exit 1
  fi
done

tiles_test=tests/package/octave/test_parallel_tiles.m
for name in "${only[@]}"; do
  printf '%s\n' "${suites[@]}" | grep -q "^$name " ||
    { echo "debian: no suite $name here" >&2; exit 1; }
done

status=0
for entry in "${suites[@]}"; do
  read -r suite dev_package <<< "$entry"
  if [ "${#only[@]}" -gt 0 ] && ! printf '%s\n' "${only[@]}" | grep -qx "$suite"; then
    continue
  fi
  tree="$cache/amd64-$suite"
  if [ ! -x "$tree/usr/bin/octave-cli" ] || [ ! -f "$tree/etc/hosts" ]; then
    echo "debian: making the amd64 Debian $suite tree $tree (under a minute)"
    make_tree "$tree" "$cache/mmdebstrap-amd64-$suite.log" --variant=apt --architectures=amd64 \
      --include="octave,$dev_package,g++,make,octave-parallel,iproute2" \
      --customize-hook='printf "127.0.0.1\tlocalhost\n::1\t\tlocalhost\n" > "$1/etc/hosts"' \
      "$suite"
  fi

  # The run's files inside the tree, removed at the end; its logs in the clone.
  logs="$root/build-debian-octave/$suite"
  rm -rf "$logs"
  mkdir -p "$logs"
  work_in_tree="/tmp/noise-test.$$"
  work="$tree$work_in_tree"
  rm -rf "$work"
  trap 'rm -rf "$work"' EXIT
  mkdir -p "$work/pkg" "$work/built"
  tarball="$(package_tarball "$work")"
  tarball_in_tree="$work_in_tree/$(basename "$tarball")"
  cp "$built_modules"/*.mex "$built_modules"/*.m "$work/built/"
  copy_tests "$work" "${e2e_tests[@]}" "$tiles_test"
  cp -r examples "$work/"
  octave=(chroot "$tree" /usr/bin/octave-cli --no-gui --norc --no-history --quiet)
  label="Octave $("${octave[@]}" --eval 'disp(OCTAVE_VERSION)') ($suite)"

  echo "== $label: pkg install, pkg load and the functions' test blocks"
  # test() returns the number of passed and of all blocks; every one must pass.
  if "${octave[@]}" --eval "
      $(pkg_install_code "$work_in_tree" "$tarball_in_tree")
      pkg('load', 'noise');
      failed = 0;
      for name = {'cellnoise', 'simplex', 'gradnoise', 'noise_fractal_sum', 'noise_tile'}
        [passed, all_blocks] = test(name{1}, 'quiet', stdout);
        printf('test %s: %d of %d passed\n', name{1}, passed, all_blocks);
        failed = failed + (passed ~= all_blocks || all_blocks == 0);
      end
      exit(failed ~= 0);" > "$logs/pkg.log" 2>&1; then
    grep '^test ' "$logs/pkg.log" | sed "s/^/$label: /"
  else
    tail -n 40 "$logs/pkg.log"
    echo "$label: pkg install or the test blocks failed; see $logs/pkg.log" >&2
    status=1
    rm -rf "$work"
    continue
  fi
  package_dir="$(dirname "$(find "$work/pkg" -name cellnoise.oct)")"

  echo "== $label: end-to-end tests"
  run_e2e "$label: package" "$logs/package" "${package_dir#"$tree"}" "$work_in_tree" \
          "${octave[@]}" || status=1
  run_e2e "$label: built here" "$logs/built" "$work_in_tree/built" "$work_in_tree" \
          "${octave[@]}" || status=1

  echo "== $label: parallel tiles"
  # A namespace of its own for the network (loopback alone), the mounts (the
  # tree's /proc) and the processes (the server ends with the test).
  if unshare --net --mount --pid --fork -- sh -c \
       'ip link set lo up && mount -t proc proc "$1/proc" && exec chroot "$@"' sh \
       "$tree" "${octave[@]:2}" --path "${package_dir#"$tree"}" \
       "$work_in_tree/$tiles_test" > "$logs/parallel_tiles.log" 2>&1; then
    grep '^test_parallel_tiles' "$logs/parallel_tiles.log" | sed "s/^/$label: /"
  else
    tail -n 10 "$logs/parallel_tiles.log"
    echo "$label: test_parallel_tiles.m FAILED; see $logs/parallel_tiles.log"
    status=1
  fi
  rm -rf "$work"
done
exit "$status"

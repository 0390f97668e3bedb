#!/usr/bin/env bash
# The oldest and the newest Octaves that users have on Debian, beside this
# machine's: amd64 trees of Debian 11 (Octave 6.2), Debian 13 (Octave 9.4)
# and Debian unstable (Octave 11.3 when written; unstable moves, so the
# version is printed), each with its own Octave, development package, g++
# and make. In each tree's Octave:
#   - `pkg install` of the package tarball of dist.sh, `pkg load`, and the
#     functions' own `test` blocks;
#   - the end-to-end tests of the three modules on the modules that
#     `pkg install` built;
#   - in unstable, whose tree has cmake too, the end-to-end tests on both
#     Octave forms of the project's CMake build made inside the tree against
#     that Octave (build/octave, MEX files with the mark that this Octave
#     requires, checked by tools/check_module_links.sh, and build/oct);
#   - the Octave MEX files that the project's build made on this machine
#     (given folder, default build/octave): the end-to-end tests, but where
#     the tree's Octave marks its MEX files (its mkoctfile does, as the
#     configure of its own CMake build finds) and these lack the mark, each
#     module must be refused instead, with Octave's message for a MEX file
#     without it;
#   - the parallel-tiles test with that release's parallel package, in a
#     network namespace whose only interface is loopback.
#
# Each tree is kept between runs, outside the clone, in
# ${NOISE_CACHE_DIR:-/var/cache/noise-tests}/amd64-<suite>; when it is
# missing it is made (mmdebstrap, one to two minutes and 1 to 1.6 GB) in a
# folder beside it and renamed when complete. The tree gets the
# /etc/hosts of an installed system, which mmdebstrap leaves out and the
# cluster server needs to name the loopback address. Run as root.
#   scripts/test_debian_octave.sh [build/octave [suite...]]   (default: every suite)
#   scripts/test_debian_octave.sh --list                      (prints the suites)
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"

# suite, its development package of Octave, whether the tree builds the
# modules by the CMake route too (it then has cmake)
suites=("bullseye liboctave-dev no" "trixie octave-dev no" "sid octave-dev yes")
if [ "${1:-}" = --list ]; then
  printf '%s\n' "${suites[@]}" | cut -d ' ' -f 1
  exit 0
fi

source scripts/end_to_end.sh
cache="${NOISE_CACHE_DIR:-/var/cache/noise-tests}"
jobs="${NOISE_JOBS:-$(nproc)}"
built_modules="${1:-build/octave}"
only=("${@:2}")
. tools/sources_list.sh
mapfile -t modules < <(listed_modules)
for name in "${modules[@]}"; do
  if [ ! -f "$built_modules/$name.mex" ]; then
    echo "debian: $built_modules/$name.mex is not built" >&2
    exit 1
  fi
done

tiles_test=tests/package/octave/test_parallel_tiles.m

# Whether a MEX file carries the mark that Octave 11 and later require.
has_mex_mark() {  # <module>
  nm -D --defined-only "$1" | grep -q ' __octave_mex_soversion__$'
}
built_marked=no
if has_mex_mark "$built_modules/gradnoise.mex"; then
  built_marked=yes
fi

# cmake_build_in_tree <tree> <folder> <log>
# Copies this clone's files (those git tracks or would track) to
# <folder>/source inside <tree> and builds every module there by the CMake
# route into <folder>/build, with the tree's cmake, g++ and Octave.
cmake_build_in_tree() {
  local tree="$1" folder="$2" log="$3"
  mkdir -p "$tree$folder/source"
  git ls-files -co --exclude-standard -z | tar --null -cf - -T - |
    tar -xf - -C "$tree$folder/source"
  chroot "$tree" sh -c 'cmake -S "$1/source" -B "$1/build" -DCMAKE_BUILD_TYPE=Release &&
                        cmake --build "$1/build" -j "$2" --target modules' \
    sh "$folder" "$jobs" > "$log" 2>&1
}

# expect_refused_unmarked <label> <log> <module folder> <octave command>...
# Calls each MEX file of the folder once in the given Octave, which must
# refuse every one, before its gateway runs, with its message for a MEX file
# without the mark.
expect_refused_unmarked() {
  local label="$1" log="$2" modules="$3"
  shift 3
  if "$@" --path "$modules" --eval "
      files = dir('$modules/*.mex');
      names = regexprep({files.name}, '\.mex\$', '');
      refused = 0;
      for name = names
        try
          feval(name{1});
          printf('%s: called, not refused\n', name{1});
        catch err
          expected = sprintf('No SOVERSION found in .mex file function ''%s''.', name{1});
          if strncmp(err.message, expected, numel(expected))
            refused = refused + 1;
            printf('%s: refused: %s\n', name{1}, expected);
          else
            printf('%s: another error: %s\n', name{1}, err.message);
          end
        end
      end
      exit(isempty(names) || refused ~= numel(names));" > "$log" 2>&1; then
    echo "$label: each module refused, as expected: $(grep -o '^[a-z_]*: refused' "$log" |
                                                        cut -d: -f1 | paste -sd' ')"
  else
    tail -n 10 "$log"
    echo "$label: not every module was refused as a MEX file without the mark; see $log"
    return 1
  fi
}

for name in "${only[@]}"; do
  printf '%s\n' "${suites[@]}" | grep -q "^$name " ||
    { echo "debian: no suite $name here" >&2; exit 1; }
done

status=0
for entry in "${suites[@]}"; do
  read -r suite dev_package cmake_route <<< "$entry"
  if [ "${#only[@]}" -gt 0 ] && ! printf '%s\n' "${only[@]}" | grep -qx "$suite"; then
    continue
  fi
  tree="$cache/amd64-$suite"
  if [ ! -x "$tree/usr/bin/octave-cli" ] || [ ! -f "$tree/etc/hosts" ]; then
    echo "debian: making the amd64 Debian $suite tree $tree (one to two minutes)"
    extra_packages=""
    [ "$cmake_route" = no ] || extra_packages=",cmake"
    # Unstable's release file is often past the date it claims to be valid
    # until, which apt takes as a replay attack; the signatures still count.
    tree_options=()
    [ "$suite" != sid ] || tree_options=(--aptopt='Acquire::Check-Valid-Until "false"')
    make_tree "$tree" "$cache/mmdebstrap-amd64-$suite.log" --variant=apt --architectures=amd64 \
      "${tree_options[@]}" \
      --include="octave,$dev_package,g++,make,octave-parallel,iproute2$extra_packages" \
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
  # The last line: in unstable, Octave's HDF5 library pulls in MPI, whose
  # UCX layer says on standard output that it finds no boot id (the tree has
  # no /proc mounted); harmless.
  label="Octave $("${octave[@]}" --eval 'disp(OCTAVE_VERSION)' | tail -n 1) ($suite)"

  echo "== $label: pkg install, pkg load and the functions' test blocks"
  # test() returns the number of passed and of all blocks; every one must pass.
  if "${octave[@]}" --eval "
      $(pkg_install_code "$work_in_tree" "$tarball_in_tree")
      pkg('load', 'noise');
      failed = 0;
      for name = {$(printf "'%s', " "${modules[@]}")'noise_fractal_sum', 'noise_tile'}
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

  tree_marked=no
  if [ "$cmake_route" = yes ]; then
    echo "== $label: the CMake build made in the tree, both Octave forms"
    if cmake_build_in_tree "$tree" "$work_in_tree/cmake" "$logs/cmake.log"; then
      tree_build="$work_in_tree/cmake/build"
      # Whether this Octave's mkoctfile marks MEX files, as the configure
      # found; the modules are then held to carry the mark.
      grep -q '^-- Octave MEX files: marked' "$logs/cmake.log" && tree_marked=yes
      mark_option=()
      [ "$tree_marked" = no ] || mark_option=(--octave-mex-mark)
      bash tools/check_module_links.sh "${mark_option[@]}" "$tree$tree_build"/octave/*.mex |
        sed "s|$tree$tree_build/|$label: CMake build |" || status=1
      run_e2e "$label: CMake build, MEX files" "$logs/cmake-mex" "$tree_build/octave" \
              "$work_in_tree" "${octave[@]}" || status=1
      run_e2e "$label: CMake build, oct-files" "$logs/cmake-oct" "$tree_build/oct" \
              "$work_in_tree" "${octave[@]}" || status=1
    else
      tail -n 20 "$logs/cmake.log"
      echo "$label: the CMake build in the tree FAILED; see $logs/cmake.log" >&2
      status=1
    fi
  fi

  if [ "$tree_marked" = yes ] && [ "$built_marked" = no ]; then
    expect_refused_unmarked "$label: built here (no mark)" "$logs/built-refused.log" \
      "$work_in_tree/built" "${octave[@]}" || status=1
  else
    run_e2e "$label: built here" "$logs/built" "$work_in_tree/built" "$work_in_tree" \
            "${octave[@]}" || status=1
  fi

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

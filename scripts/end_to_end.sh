# Sourced by the test scripts that run the end-to-end tests of the three
# modules in some Octave (natively, under QEMU, in another machine's tree).

e2e_tests=(tests/cellnoise/octave/test_cellnoise.m tests/gradient/octave/test_gradnoise.m
           tests/gradient/octave/test_simplex.m)

# run_e2e <label> <log prefix> <module folder> <tests root> <octave command>...
# Runs each test script in its own process of the given Octave, with the
# modules and the script's folder on the path; fails when any script fails.
run_e2e() {
  local label="$1" log_prefix="$2" modules="$3" tests_root="$4"
  shift 4
  local failed=0 script log rc
  for script in "${e2e_tests[@]}"; do
    log="$log_prefix-$(basename "$script" .m).log"
    if "$@" --path "$modules" --path "$tests_root/$(dirname "$script")" \
         "$tests_root/$script" > "$log" 2>&1; then
      echo "$label $(basename "$script"): passed"
    else
      rc=$?
      echo "$label $(basename "$script"): FAILED (exit $rc); see $log"
      tail -n 10 "$log"
      failed=1
    fi
  done
  return "$failed"
}

# make_tree <tree> <log> <mmdebstrap argument>...
# Makes a Debian tree in a folder beside <tree> and renames it to <tree>
# when complete, so that a run stopped halfway leaves no tree that looks
# whole; mmdebstrap's output goes to <log>, its end to the terminal on
# failure.
make_tree() {
  local tree="$1" log="$2"
  shift 2
  mkdir -p "$(dirname "$tree")"
  rm -rf "$tree.tmp"
  mmdebstrap "$@" "$tree.tmp" > "$log" 2>&1 || { tail -n 20 "$log"; return 1; }
  rm -rf "$tree"
  mv "$tree.tmp" "$tree"
}

# copy_tests <folder> <script>...
# Copies the Octave files of each test script's folder to the same relative
# folder under <folder>, so that the scripts run from there with their
# helpers beside them.
copy_tests() {
  local folder="$1" script
  shift
  for script in "$@"; do
    mkdir -p "$folder/$(dirname "$script")"
    cp "$(dirname "$script")"/*.m "$folder/$(dirname "$script")/"
  done
}

# package_tarball <folder>
# Puts the Octave package into <folder> and prints its path: a copy of the
# tarball that NOISE_PACKAGE_TARBALL names (the test command makes it once
# for every part that installs it), else one that scripts/dist.sh writes.
package_tarball() {
  if [ -n "${NOISE_PACKAGE_TARBALL:-}" ]; then
    [ -f "$NOISE_PACKAGE_TARBALL" ] ||
      { echo "no package at NOISE_PACKAGE_TARBALL=$NOISE_PACKAGE_TARBALL" >&2; return 1; }
    mkdir -p "$1"
    cp "$NOISE_PACKAGE_TARBALL" "$1/"
    echo "$(cd "$1" && pwd)/$(basename "$NOISE_PACKAGE_TARBALL")"
  else
    bash scripts/dist.sh --octave "$1"
  fi
}

# pkg_install_code <folder> <tarball>
# Prints the Octave code that installs the package <tarball> into a prefix
# of its own in <folder>/pkg, with its package lists there, so that the
# Octave's own packages stay as they are. Both paths as that Octave sees
# them.
pkg_install_code() {
  cat <<CODE
pkg('prefix', '$1/pkg/share', '$1/pkg/lib');
pkg('local_list', '$1/pkg/local_list');
pkg('global_list', '$1/pkg/global_list');
pkg('install', '-local', '-verbose', '$2');
CODE
}

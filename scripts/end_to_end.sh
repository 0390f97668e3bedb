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

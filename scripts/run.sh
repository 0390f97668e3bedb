#!/usr/bin/env bash
# The main job: installs what the modules and the demo need where it is
# missing, builds the three modules in every form with their help files, and
# runs the demo in octave-cli on the oct-files (build/oct), Octave's own form:
# they need no mark of the MEX interface version, which Octave 11 requires of
# a MEX file, and take their outputs without a copy. The demo writes its
# pictures and says where. The build's own output goes to
# build/run_build.log and is shown only when the build fails. The test
# command (scripts/test.sh) builds everything else and tests every form.
set -euo pipefail
cd "$(dirname "$0")/.."
outdir="${1:-build/demo}"
bash scripts/setup.sh

. tools/sources_list.sh
mapfile -t modules < <(listed_modules)
mkdir -p build "$outdir"
log=build/run_build.log
started=$SECONDS
{
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
  # The modules and their help only; the target "modules" names them where
  # the build has it. The target list is read whole first: grep -q stops at
  # the first match, and under pipefail the writer's broken pipe would count
  # as a failure.
  targets="$(cmake --build build --target help)"
  if grep -qx '\.\.\. modules' <<< "$targets"; then
    cmake --build build -j "$(nproc)" --target modules
  else
    cmake --build build -j "$(nproc)" --target "${modules[@]/%/_oct}" "${modules[@]/%/_octave}"
  fi
} > "$log" 2>&1 || {
  cat "$log" >&2
  echo "run: the build failed (its output is above and in $log)" >&2
  exit 1
}
# "a, b and c"
names="$(printf '%s, ' "${modules[@]:0:${#modules[@]}-1}")"
echo "run: built ${names%, } and ${modules[-1]} into build/oct (oct-files, for the demo)" \
     "and build/octave (MEX files) in $((SECONDS - started)) s"

# Without --no-history Octave 7 tries to save its command history on leaving,
# and where the history file's folder (~/.local/share/octave) is missing it
# prints "error: ignoring const execution_exception& while preparing to exit".
exec octave-cli --no-gui --norc --no-history --quiet --path build/oct scripts/noise_demo.m "$outdir"

#!/usr/bin/env bash
# The main job: installs what is missing, builds the modules, and runs the
# demo in octave-cli, which writes its pictures and says where.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
outdir="${1:-build/demo}"
mkdir -p "$outdir"
octave-cli --no-gui --norc --quiet --path build/octave scripts/demo.m "$outdir"

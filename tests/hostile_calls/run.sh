#!/usr/bin/env bash
# Builds the fuzz targets (clang, ASan + UBSan, into build-fuzz/) and fuzzes
# every module for the given number of seconds, all modules at once. Starts
# from the seed corpus in tests/hostile_calls/corpus/<module>; what the run adds
# goes to build-fuzz/corpus/<module>, any finding to build-fuzz/findings/.
#   tests/hostile_calls/run.sh [seconds per module, default 20]
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds="${1:-20}"
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNOISE_FUZZ=ON \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ > /dev/null
cmake --build build-fuzz --target fuzzers -j "${NOISE_JOBS:-$(nproc)}"
mkdir -p build-fuzz/findings

pids=()
modules=()
for fuzzer in build-fuzz/fuzz/*_fuzzer; do
  module="$(basename "$fuzzer" _fuzzer)"
  mkdir -p "build-fuzz/corpus/$module"
  "$fuzzer" -max_total_time="$seconds" -max_len=512 -timeout=10 -rss_limit_mb=2048 \
            -print_final_stats=1 -artifact_prefix="build-fuzz/findings/$module-" \
            "build-fuzz/corpus/$module" "tests/hostile_calls/corpus/$module" \
            > "build-fuzz/$module.log" 2>&1 &
  pids+=($!)
  modules+=("$module")
done
status=0
for i in "${!pids[@]}"; do
  module="${modules[$i]}"
  if wait "${pids[$i]}"; then
    runs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "build-fuzz/$module.log" | grep -o '[0-9]*$')"
    echo "fuzz: $module: $runs inputs in ${seconds} s, no finding;" \
         "$(grep -o '[0-9]* calls made, [0-9]* refused, [0-9]* answered' "build-fuzz/$module.log")"
  else
    echo "fuzz: $module: FINDING; see build-fuzz/$module.log and build-fuzz/findings/"
    tail -n 40 "build-fuzz/$module.log"
    status=1
  fi
done
exit "$status"

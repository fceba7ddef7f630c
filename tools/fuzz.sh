#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer and UBSan) in
# build-fuzz/ and runs each on its seed corpus in fuzz/corpus/TARGET/.
#   tools/fuzz.sh                    every target 10 s
#   tools/fuzz.sh 3600 data_file     one target for an hour
#   tools/fuzz.sh 0 key_decoder      until stopped with Ctrl+C
# New inputs go to build-fuzz/corpus/TARGET/, a failing input to
# build-fuzz/artifacts/TARGET/; once fixed, copy it into fuzz/corpus/TARGET/.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-10}
shift || true
jobs=$(nproc 2>/dev/null || echo 2)
if ((jobs > 8)); then jobs=8; fi

cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DKV_FUZZ=ON >/dev/null
cmake --build build-fuzz --target kv_fuzz -j"$jobs" >/dev/null

targets=("$@")
if ((${#targets[@]} == 0)); then
  for source in fuzz/*_fuzz.cpp; do
    name=${source##*/}
    targets+=("${name%_fuzz.cpp}")
  done
fi

limit=()
if ((seconds > 0)); then limit=(-max_total_time="$seconds"); fi
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
failed=0
passed=0
for target in "${targets[@]}"; do
  corpus=build-fuzz/corpus/$target
  artifacts=build-fuzz/artifacts/$target
  log=build-fuzz/$target.log
  mkdir -p "$corpus" "$artifacts"
  # The scratch corpus comes first: new inputs land there, and the seeds
  # in the repository stay as they are.
  if "build-fuzz/fuzz/fuzz_$target" "${limit[@]}" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$artifacts/" "$corpus" "fuzz/corpus/$target" >"$log" 2>&1; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')
    echo "fuzz $target: $runs executions, no failure"
    passed=$((passed + 1))
  else
    echo "fuzz $target: FAILED (log $log, input in $artifacts/)"
    tail -40 "$log"
    failed=$((failed + 1))
  fi
done
echo "fuzz: $passed passed, $failed failed"
((failed == 0))

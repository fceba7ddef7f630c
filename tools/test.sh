#!/usr/bin/env bash
# Sets up and builds everything (warnings stop the build here), then runs
# every test: the unit and program tests and the end-to-end tests in tmux.
# Needs no terminal of its own.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build -DKV_WERROR=ON
cmake --build build -j"$jobs"
# tmux sessions of the end-to-end tests need a terminal type even in CI.
if [ -z "${TERM:-}" ] || [ "$TERM" = dumb ]; then export TERM=xterm-256color; fi
ctest --test-dir build --output-on-failure -j"$jobs"

# The unit and program tests once more under AddressSanitizer and UBSan,
# so the readers of outside input (data files, hand-over state, terminal
# bytes, screen sources) show no undefined behaviour on random input.
cmake -S . -B build-asan -DKV_SANITIZE=ON -DKV_WERROR=ON >/dev/null
cmake --build build-asan --target kv_tests -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 build-asan/bin/kv_tests --gtest_brief=1

# Every reader of outside bytes under libFuzzer for a short while (9 s a
# target, under a minute in all); tools/fuzz.sh SECONDS TARGET runs one for
# as long as wanted.
bash tools/fuzz.sh 9

#!/usr/bin/env bash
# Sets up and builds, then runs every test: the unit and program tests and
# the end-to-end tests in tmux. Needs no terminal of its own.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
# tmux sessions of the end-to-end tests need a terminal type even in CI.
if [ -z "${TERM:-}" ] || [ "$TERM" = dumb ]; then export TERM=xterm-256color; fi
ctest --test-dir build --output-on-failure -j"$(nproc 2>/dev/null || echo 2)"

#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs every test. Tests that need a display get a virtual one.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"

build="$root/build-test"
jobs="$(nproc)"
# Paths relative to the checkout, so clones and worktrees share the cache.
export CCACHE_BASEDIR="$root"
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache); fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTALVENIK_SANITIZE=ON -DTALVENIK_BUILD_BENCH=ON "${launcher[@]}"
cmake --build "$build" -j "$jobs"

export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --test-dir "$build" -j "$jobs" --output-on-failure --timeout 600

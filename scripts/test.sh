#!/usr/bin/env bash
# Checks the format, then builds and runs every test twice: with
# AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer (build-test),
# and optimised at -O2 without sanitizers (build-o2), where faults that depend
# on optimisation show. Warnings are errors in both. Tests that need a display
# get a virtual one. Last, the threaded tests run under ThreadSanitizer
# (scripts/tsan.sh).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/check_format.sh"

jobs="$(nproc)"
# Paths relative to the checkout, and the build folder left out of the hash
# (by default a build with debug information hashes it), so a clone in
# another folder reuses what an earlier build compiled.
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache); fi

# A leak fails the test that leaks, in the test programs and in the game
# they start. The suppressions name leaks inside system libraries only.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# The virtual display. An X server resets when its last client disconnects,
# and a connection opened during the reset is refused: a test that closes its
# window and opens the next one at once fails when no other test holds the
# display open. -noreset keeps the server as it is.
export xvfb_args="-screen 0 1280x1024x24 -noreset"

# build_and_test <folder> <cmake options...>
build_and_test() {
  local build="$1"
  shift
  local start=$SECONDS
  cmake -S "$root" -B "$build" -G Ninja -DTALVENIK_WERROR=ON "$@" "${launcher[@]}"
  cmake --build "$build" -j "$jobs"
  local built=$SECONDS
  xvfb-run -a -s "$xvfb_args" \
    ctest --test-dir "$build" -j "$jobs" --output-on-failure --timeout 600
  echo "test.sh: $(basename "$build"): built in $((built - start)) s, tested in $((SECONDS - built)) s"
}

# Each test suite runs in one process (tests/CMakeLists.txt). The checked run
# shuffles the cases inside each process with a fixed seed, so a case that
# passes only because an earlier one set some state fails here, reproducibly;
# the -O2 run keeps the written order.
GTEST_SHUFFLE=1 GTEST_RANDOM_SEED=2026 \
  build_and_test "$root/build-test" -DCMAKE_BUILD_TYPE=Debug -DTALVENIK_SANITIZE=ON -DTALVENIK_SANITIZE_O1=ON
build_and_test "$root/build-o2" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-O2 -DCMAKE_C_FLAGS_RELEASE=-O2 \
  -DTALVENIK_SANITIZE=OFF -DTALVENIK_BUILD_BENCH=ON
"$root/scripts/tsan.sh"

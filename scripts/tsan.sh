#!/usr/bin/env bash
# Builds the tests with ThreadSanitizer (build-tsan) and runs those whose code
# runs on more than one thread (tests/CMakeLists.txt names them; only their
# files are built). Any data race or lock-order inversion fails the run.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"

# Paths relative to the checkout, and the build folder left out of the hash
# (by default a build with debug information hashes it), so a clone in
# another folder reuses what an earlier build compiled.
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache); fi
jobs="$(nproc)"
build="$root/build-tsan"
start=$SECONDS
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALVENIK_WERROR=ON \
  -DTALVENIK_SANITIZE=OFF -DTALVENIK_SANITIZE_THREAD=ON "${launcher[@]}"
# Only the two test programs (and the game and tools they start).
cmake --build "$build" -j "$jobs" --target talvenik_tests patcher_tests
built=$SECONDS

# The suppressions name races inside system libraries only (see the file).
# Programs the tests start (the game itself) inherit these options.
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$root/tests/tsan.supp"
# The fuzz replays are not built here; the ASan and -O2 runs replay them.
# -noreset: see xvfb_args in test.sh.
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
  ctest --test-dir "$build" -j "$jobs" --output-on-failure --timeout 600 -E '^FuzzReplay\.'
echo "tsan.sh: built in $((built - start)) s, tested in $((SECONDS - built)) s"

#!/usr/bin/env bash
# Builds every fuzz target (fuzz/targets/) with clang, libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer into build-fuzz/, then runs
# each for SECONDS (default 60), at most six at once, and prints one line per
# target with its executions and result. An input that crashes, times out or
# runs out of memory is kept under fuzz/crashes/<target>/ and the script
# exits with 1. New inputs the fuzzer finds collect in build-fuzz/corpus/
# (not committed); the committed seeds in fuzz/corpus/ and the inputs that
# once crashed in fuzz/regressions/ are read at the start of every run.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: scripts/fuzz.sh [SECONDS] [TARGET...]" >&2
  exit 2
fi
shift || true
parallel=6

"$root/scripts/setup.sh"
if ! command -v clang++ >/dev/null; then
  echo "fuzz: installing clang"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends clang
fi

build="$root/build-fuzz"
export CCACHE_BASEDIR="$root"
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache); fi
# Coverage instrumentation reaches every library the targets link; -O1 keeps
# the runs fast and the assertions in.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_FLAGS="-O1 -fsanitize=fuzzer-no-link" \
  -DCMAKE_CXX_FLAGS="-O1 -fsanitize=fuzzer-no-link" -DTALVENIK_FUZZ=ON -DTALVENIK_SANITIZE=ON \
  -DTALVENIK_BUILD_TESTS=OFF -DTALVENIK_WERROR=OFF "${launcher[@]}" >/dev/null
cmake --build "$build" --target fuzz_targets -j "$(nproc)"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in "$root"/fuzz/targets/*.cpp; do targets+=("$(basename "$f" .cpp)"); done
fi

# Readers that take a path get loose files in the temporary folder: a memory
# file system where there is one.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/fuzz/lsan.supp:print_suppressions=0"
logs="$build/logs"
mkdir -p "$logs"

# run_target <name>: one fuzzing run; its output goes to the log.
run_target() {
  local name="$1"
  local work="$build/corpus/$name"
  local crashes="$root/fuzz/crashes/$name"
  mkdir -p "$work" "$crashes"
  local seeds=("$root/fuzz/corpus/$name")
  if [ -d "$root/fuzz/regressions/$name" ]; then seeds+=("$root/fuzz/regressions/$name"); fi
  local status=0
  # An input of the play world plays up to 600 frames and a boss's defeat
  # to its end: far slower than a reader's.
  local timeout=10
  if [ "$name" = world ]; then timeout=120; fi
  # The readers' own messages (a refused file, a dropped value) would fill
  # the log at every execution: libFuzzer closes the target's stderr and
  # keeps its own output and the sanitizers' reports.
  "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout="$timeout" -rss_limit_mb=2048 -close_fd_mask=2 \
    -print_final_stats=1 -artifact_prefix="$crashes/" "$work" "${seeds[@]}" >"$logs/$name.log" 2>&1 || status=$?
  echo "$status" >"$logs/$name.status"
  rmdir "$crashes" 2>/dev/null || true
}

for name in "${targets[@]}"; do
  if [ ! -x "$build/fuzz/fuzz_$name" ]; then
    echo "fuzz: no target called $name" >&2
    exit 2
  fi
  rm -f "$logs/$name.log" "$logs/$name.status"
done
echo "fuzz: ${#targets[@]} targets, $seconds s each, $parallel at a time"
for name in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do wait -n || true; done
  run_target "$name" &
done
wait
rmdir "$root/fuzz/crashes" 2>/dev/null || true

failed=0
for name in "${targets[@]}"; do
  log="$logs/$name.log"
  status="$(cat "$logs/$name.status" 2>/dev/null || echo 1)"
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
  if [ -z "$runs" ]; then runs="$(grep -o '^#[0-9]*' "$log" | tail -1 | tr -d '#')"; fi
  result="ok"
  if [ "$status" -ne 0 ]; then
    failed=1
    if grep -q 'ERROR: libFuzzer: timeout' "$log"; then
      result="TIMEOUT"
    elif grep -q 'out-of-memory\|malloc limit' "$log"; then
      result="OUT OF MEMORY"
    elif grep -q 'ERROR: LeakSanitizer' "$log"; then
      result="LEAK"
    else
      result="CRASH"
    fi
    kept="$(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$log" | tail -1)"
    result="$result (input: ${kept:-none}; log: $log)"
  fi
  printf '%-14s %12s executions  %s\n' "$name" "${runs:-0}" "$result"
done
exit "$failed"

#!/usr/bin/env bash
# Builds the tests with ThreadSanitizer (build-tsan) and runs those whose code
# runs on more than one thread: the music thread, the frame timer and the
# frame loop, the render thread and the rasteriser's workers, the sound
# device, headless runs of the real game with music, the player's firing
# (shots and effects spawn into each other's lists) and the installer's
# worker (with a view of its own: the dialog tests are left out, as the
# toolkit's libraries synchronise in ways ThreadSanitizer cannot see). Any
# data race or lock-order inversion fails the run.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"

export CCACHE_BASEDIR="$root"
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
threaded='BgmPlayer|FrameTimer|Audio|Framework\.|RenderThread|Rasterizer|RasterBands|SoundDevice|SoundBuffer|SoundManager'
threaded+='|ScriptedRun|FullRun|RunControl|ObjectList\.TheLock|FileSystemTest\.ReadCounts'
threaded+='|^Fire\.|ChargeShot|ShotKinds|ApplyPatches|PatchWorker'
xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --test-dir "$build" -j "$jobs" --output-on-failure --timeout 600 -R "$threaded"
echo "tsan.sh: built in $((built - start)) s, tested in $((SECONDS - built)) s"

// Start to first frame: the English edition started as a new process on the
// demo data, quitting after its first frame (TALVENIK_FRAMES=1), timed on
// the wall clock. Headless always; in a window too when a display is there
// (run under `xvfb-run -a -s "-screen 0 1280x1024x24"` for that). The game
// is the one built with this bench, or TALVENIK_START_BENCH_GAME when set
// (to compare two builds on one machine in one run).
#include <benchmark/benchmark.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bench/game_process.h"

namespace {

const std::string& GameFolder() { return bench::GameFolder("TALVENIK_START_BENCH_GAME"); }

// Runs the game with these extra environment entries until it quits after
// its first frame; true when it exited with 0.
bool RunGame(const std::vector<std::string>& extraEnvironment) {
  std::vector<std::string> entries(extraEnvironment);
  entries.emplace_back("TALVENIK_FRAMES=1");
  const pid_t pid = bench::StartGame(GameFolder(), entries, false);
  if (pid == 0) return false;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_StartToFirstFrame(benchmark::State& state) {
  const bool window = state.range(0) == 1;
  if (GameFolder().empty()) {
    state.SkipWithError("the demo data could not be written");
    return;
  }
  const char* display = std::getenv("DISPLAY");
  if (window && (!display || !*display)) {
    state.SkipWithError("no display: run under xvfb-run -a for the window");
    return;
  }
  const std::vector<std::string> extra =
      window ? std::vector<std::string>{} : std::vector<std::string>{"TALVENIK_HEADLESS=1"};
  for (auto _ : state) {
    if (!RunGame(extra)) state.SkipWithError("the game did not start and quit cleanly");
  }
}
BENCHMARK(BM_StartToFirstFrame)->ArgName("window")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// Start to first frame: the English edition started as a new process on the
// demo data, quitting after its first frame (TALVENIK_FRAMES=1), timed on
// the wall clock. Headless always; in a window too when a display is there
// (run under `xvfb-run -a -s "-screen 0 1280x1024x24"` for that). The game
// is the one built with this bench, or TALVENIK_START_BENCH_GAME when set
// (to compare two builds on one machine in one run).
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/mkdata/content.h"
#include "tools/mkdata/data_set.h"

namespace {

namespace fs = std::filesystem;

// The demo data with a copy of the game beside it, as scripts/run.sh lays it
// out, made once for the run; empty when it could not be made.
const std::string& GameFolder() {
  static const std::string folder = []() -> std::string {
    char pattern[] = "/tmp/talvenik-start-bench-XXXXXX";
    const char* made = mkdtemp(pattern);
    std::string error;
    if (!made || !mkdata::WriteDataSet(mkdata::BuildContent(), made, error)) return {};
    std::error_code failed;
    const char* chosen = std::getenv("TALVENIK_START_BENCH_GAME");
    fs::copy_file(chosen && *chosen ? chosen : TALVENIK_GAME_EXE, fs::path(made) / "talvenik_e",
                  fs::copy_options::overwrite_existing, failed);
    if (failed) return {};
    std::atexit([] { fs::remove_all(GameFolder()); });
    return made;
  }();
  return folder;
}

// Runs the game in its folder with these extra environment entries; true
// when it exited with 0.
bool RunGame(const std::vector<std::string>& extraEnvironment) {
  std::vector<std::string> entries(extraEnvironment);
  entries.emplace_back("TALVENIK_FRAMES=1");
  for (char** e = environ; *e; ++e) entries.emplace_back(*e);
  std::vector<char*> env;
  for (std::string& e : entries) env.push_back(e.data());
  env.push_back(nullptr);
  std::string program = "./talvenik_e";
  char* argv[] = {program.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, GameFolder().c_str());
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv, env.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return false;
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

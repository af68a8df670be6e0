// Paced play in a window: the English edition started as a new process on
// the demo data, left to run at its own 16 ms pace for a while, on the title
// screen and playing stage 0 (the recorded input script), and the CPU its
// threads used, read from /proc/<pid>/task/*/schedstat. Needs a display: run
// under `xvfb-run -a -s "-screen 0 1280x1024x24"`.
//
// Every counter is a share of one core, in per cent, over the measured
// seconds (after a warm-up): `game` is the main thread, then one counter per
// named thread of ours (`frame-timer`, `music`, `audio-clock`, `render`, the
// `draw-N` workers summed as `draw`), `ours` their sum, `unnamed` the
// threads left with the process's own name, `display` the threads SDL, Mesa
// and X11 start for showing the frame, `process` everything. The game is the
// one built with this bench, or TALVENIK_PACED_BENCH_GAME when set (to
// compare two builds on one machine).
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "bench/game_process.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kGameName = "talvenik_e";

// Seconds from a variable, or the fallback when it is unset or not a number.
double SecondsFrom(const char* variable, double fallback) {
  const char* value = std::getenv(variable);
  if (!value || !*value) return fallback;
  char* end = nullptr;
  const double seconds = std::strtod(value, &end);
  return end && *end == '\0' && seconds > 0.0 ? seconds : fallback;
}

const std::string& GameFolder() { return bench::GameFolder("TALVENIK_PACED_BENCH_GAME"); }

// The game's own messages (no sound card, say) would only clutter the table.
pid_t StartGame(const std::vector<std::string>& extraEnvironment) {
  return bench::StartGame(GameFolder(), extraEnvironment, true);
}

// The group a thread's time is counted in.
std::string GroupOf(pid_t pid, pid_t tid, const std::string& name) {
  if (tid == pid) return "game";
  for (const char* ours : {"frame-timer", "music", "audio-clock", "render"}) {
    if (name == ours) return name;
  }
  if (name.rfind("draw-", 0) == 0) return "draw";
  if (name == kGameName) return "unnamed";
  return "display";
}

// Nanoseconds on a CPU so far, per group, of every thread of the process.
std::map<std::string, double> CpuByGroup(pid_t pid) {
  std::map<std::string, double> groups;
  std::error_code failed;
  for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", failed)) {
    std::string name;
    double ns = 0.0;
    if (!std::getline(std::ifstream(task.path() / "comm"), name)) continue;
    if (!(std::ifstream(task.path() / "schedstat") >> ns)) continue;
    const auto tid = static_cast<pid_t>(std::stol(task.path().filename().string()));
    groups[GroupOf(pid, tid, name)] += ns;
  }
  return groups;
}

void BM_PacedPlay(benchmark::State& state) {
  const bool play = state.range(0) == 1;
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    state.SkipWithError("no display: run under xvfb-run -a");
    return;
  }
  if (GameFolder().empty()) {
    state.SkipWithError("the demo data could not be written");
    return;
  }
  std::vector<std::string> extra{"TALVENIK_SEED=1"};
  if (play) {
    extra.emplace_back("TALVENIK_STAGE=0");
    extra.emplace_back(std::string("TALVENIK_INPUT=") + TALVENIK_SOURCE_DIR "/docs/input-scripts/stage0.txt");
  }
  // Stage 0's intro lasts about 540 frames; the warm-up ends inside the play.
  const double warmUp = SecondsFrom("TALVENIK_PACED_BENCH_WARMUP", play ? 10.0 : 3.0);
  const double measured = SecondsFrom("TALVENIK_PACED_BENCH_SECONDS", 10.0);
  std::map<std::string, double> share;
  for (auto _ : state) {
    const pid_t pid = StartGame(extra);
    if (pid == 0) {
      state.SkipWithError("the game could not be started");
      return;
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(warmUp));
    const auto before = CpuByGroup(pid);
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(measured));
    const auto after = CpuByGroup(pid);
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    int status = 0;
    const bool ranThrough = waitpid(pid, &status, WNOHANG) == 0;
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    if (!ranThrough || after.empty()) {
      state.SkipWithError("the game stopped before the measurement ended");
      return;
    }
    state.SetIterationTime(elapsed);
    share.clear();
    for (const auto& [group, ns] : after) {
      const auto was = before.find(group);
      // A thread started during the measurement counts from 0.
      share[group] = (ns - (was != before.end() ? was->second : 0.0)) / 1e9 / elapsed * 100.0;
    }
  }
  double ours = 0.0, process = 0.0;
  for (const auto& [group, percent] : share) {
    state.counters[group] = percent;
    process += percent;
    if (group != "display" && group != "unnamed") ours += percent;
  }
  state.counters["ours"] = ours;
  state.counters["process"] = process;
}
BENCHMARK(BM_PacedPlay)->ArgName("play")->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

#pragma once
// The whole game on the generated data, started headless at the title, with
// the run log (screens, sound effects, music) kept in a temporary file.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/framework/framework.h"
#include "game/app/scene_id.h"
#include "tests/support/demo_data.h"
#include "tests/support/harness.h"
#include "tests/support/process.h"
#include "tests/support/run_log.h"

namespace scene_test {

// DirectInput key codes of the built-in keyboard map.
inline constexpr int kEscape = 1;
inline constexpr int kUp = 200;
inline constexpr int kDown = 208;
inline constexpr int kLeft = 203;
inline constexpr int kRight = 205;
inline constexpr int kConfirm = 44;  // Z, button 0
inline constexpr int kMenu = 30;     // A, button 2

class GameFixture {
 public:
  GameFixture() {
    harness::StartOptions options;
    options.dataDir = demo_data::Folder();
    options.logPath = log_.Path();
    started = h.Start(options);
  }

  template <typename Scene>
  Scene* Current() const {
    return dynamic_cast<Scene*>(g_Framework.Scene());
  }

  // Steps until `done` holds (true) or `limit` frames have run (false).
  bool StepUntil(const std::function<bool()>& done, int limit = 2000) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      if (!h.Step()) return done();
    }
    return done();
  }

  // The log's lines so far.
  std::vector<std::string> Log() const { return log_.Lines(); }
  int Count(const std::string& line) const { return log_.Count(line); }
  std::size_t LogSize() const { return Log().size(); }
  // Lines logged since line `from`.
  std::vector<std::string> LogSince(std::size_t from) const {
    auto lines = Log();
    return {lines.begin() + static_cast<std::ptrdiff_t>(std::min(from, lines.size())), lines.end()};
  }

  harness::Harness h;
  bool started = false;

 private:
  harness::RunLog log_;
};

}  // namespace scene_test

#pragma once
// The game on the generated data, started headless in a castle stage, with
// short cuts into the screens that follow a stage: a clear of any stage (the
// clear sequence skipped to its end), a game over (the dying state skipped to
// its end), and the password screen's entry from the title.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/framework/framework.h"
#include "game/app/scene_id.h"
#include "game/objects/player.h"
#include "game/world/stage_state.h"
#include "game/world/world.h"
#include "tests/support/demo_data.h"
#include "tests/support/harness.h"
#include "tests/support/process.h"
#include "tests/support/run_log.h"

namespace progress_test {

inline constexpr int kEscape = 1;
inline constexpr int kUp = 200;
inline constexpr int kDown = 208;
inline constexpr int kLeft = 203;
inline constexpr int kRight = 205;
inline constexpr int kConfirm = 44;  // Z, button 0
inline constexpr int kCancel = 45;   // X, button 1
inline constexpr int kMenu = 30;     // A, button 2

// Off for tests that read the game's state and never its pixels.
enum class Drawing { On, Off };

class ProgressFixture {
 public:
  // stage -1 starts at the title, 8 in the first castle stage.
  explicit ProgressFixture(int stage = 8, Drawing drawing = Drawing::On) {
    harness::StartOptions options;
    options.draw = drawing == Drawing::On;
    options.dataDir = demo_data::Folder();
    options.logPath = log_.Path();
    options.stage = stage;
    started = !options.dataDir.empty() && h.Start(options);
    // The first screen's updates begin on its second frame.
    if (started) h.Step(2);
  }

  template <typename Scene>
  Scene* Current() const {
    return dynamic_cast<Scene*>(g_Framework.Scene());
  }

  bool StepUntil(const std::function<bool()>& done, int limit = 2000) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      if (!h.Step()) return done();
    }
    return done();
  }

  // Runs until screen `id` has been built and the next frame runs its first
  // update.
  template <typename Scene>
  Scene* Reach(int id, int limit = 200) {
    auto updating = [&] { return h.SceneId() == id && (g_Framework.FadeIn() || g_Framework.Fade() == 0); };
    if (!StepUntil(updating, limit)) return nullptr;
    return Current<Scene>();
  }

  // Ends the stage in play as cleared stage `stage` would end: the world
  // leaves for the item-get (or password) screen in its next update.
  void ClearStage(int stage) {
    g_World.stageNumber = stage;
    g_World.SetState(StageState::Cleared);
    g_World.stageStateTimer = 421;
  }

  // Ends the stage in play with the last life lost.
  void LoseLastLife() {
    g_World.player->lives = 0;
    g_World.SetState(StageState::Dying);
    g_World.stageStateTimer = 241;
  }

  std::vector<std::string> Log() const { return log_.Lines(); }
  int Count(const std::string& line) const { return log_.Count(line); }

  // Presses a key for the next update, with a frame between presses.
  void Press(int key) {
    h.Step();
    h.PressKey(key);
    h.Step();
  }

  harness::Harness h;
  bool started = false;

 private:
  harness::RunLog log_;
};

}  // namespace progress_test

#pragma once
// An application for tests that watch one kind of play object on its own: it
// loads the world, starts demo stage 0 and shows the test's own screen (built
// from the test's log) for every screen number from 0 to 10.
#include "engine/framework/application.h"
#include "game/world/world.h"

namespace harness {

template <typename Scene, typename Log>
class StageZeroApp : public CApplication {
 public:
  explicit StageZeroApp(Log& log) : log_(log) {}
  bool Init() override {
    g_World.SetRenderStates();
    g_World.Load();
    g_World.StartStage(0);
    return true;
  }
  void Shutdown() override { g_World.Release(); }
  CScene* CreateScene(int id) override { return id >= 0 && id <= 10 ? new Scene(log_) : nullptr; }

 private:
  Log& log_;
};

}  // namespace harness

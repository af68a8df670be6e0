#pragma once
// A scriptable application for framework tests: scenes that record their
// updates and draws and return whatever the test tells them to.
#include <map>
#include <memory>
#include <vector>

#include "engine/framework/application.h"
#include "engine/graphics/dx_draw.h"
#include "engine/graphics/graphics_device.h"
#include "engine/graphics/texture_manager.h"

namespace harness {

struct SceneLog {
  std::map<int, int> nextFor;  // what the scene with this id returns; default: its own id
  std::vector<int> created;    // ids in creation order
  std::vector<int> destroyed;
  std::vector<int> updates;  // scene id per update call
  std::vector<int> draws;    // scene id per draw call
  std::vector<std::uint32_t> overlayAtDraw;
  bool initCalled = false;
  bool shutdownCalled = false;
  int maxSceneId = 10;       // ids above this build no scene
  int quitAfterUpdates = 0;  // > 0: every scene returns 11 from this many total updates on
  Handle boundAfterDraw;     // not null: every draw ends with this texture bound
};

class TestScene : public CScene {
 public:
  TestScene(SceneLog& log, int id) : log_(log), id_(id) { log_.created.push_back(id); }
  ~TestScene() override { log_.destroyed.push_back(id_); }
  void Draw() override {
    log_.draws.push_back(id_);
    log_.overlayAtDraw.push_back(g_DXDraw.OverlayColor());
    if (g_DXDraw.BeginScene()) {
      if (plat::render::Device* device = g_GraphicsDevice.GetDevice()) {
        device->Clear(plat::render::kClearTarget | plat::render::kClearZBuffer, 0xFF000080u, 1.0f, 0);
      }
      g_DXDraw.EndScene();
    }
    if (!log_.boundAfterDraw.IsNull()) g_TextureManager.Bind(log_.boundAfterDraw);
  }
  void PollInput() override {}
  int Update() override {
    PollInput();
    log_.updates.push_back(id_);
    if (log_.quitAfterUpdates > 0 && static_cast<int>(log_.updates.size()) >= log_.quitAfterUpdates) return 11;
    auto it = log_.nextFor.find(id_);
    return it == log_.nextFor.end() ? id_ : it->second;
  }

 private:
  SceneLog& log_;
  int id_;
};

class TestApp : public CApplication {
 public:
  explicit TestApp(SceneLog& log) : log_(log) {}
  bool Init() override {
    log_.initCalled = true;
    return true;
  }
  void Shutdown() override { log_.shutdownCalled = true; }
  CScene* CreateScene(int id) override {
    if (id < 0 || id > log_.maxSceneId) return nullptr;
    return new TestScene(log_, id);
  }

 private:
  SceneLog& log_;
};

}  // namespace harness

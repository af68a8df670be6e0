#pragma once
// The game started once per process for the play-world target: the demo data
// (without its music, which takes seconds to encode) written as a loose tree
// into a private folder, the headless back end, and the framework running a
// single screen that plays the world's update and draws it only when asked.
// Between inputs the world is released and loaded again.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/files/file_system.h"
#include "engine/framework/frame_timer.h"
#include "engine/framework/framework.h"
#include "engine/graphics/dx_draw.h"
#include "engine/util/app_directory.h"
#include "fuzz/support/scratch.h"
#include "game/app/entry.h"
#include "game/app/scene_id.h"
#include "game/app/screen_basics.h"
#include "game/app/start_point.h"
#include "game/world/world.h"
#include "platform/backend.h"
#include "platform/input/headless_input.h"
#include "platform/render/device.h"
#include "platform/system.h"
#include "platform/window.h"
#include "tools/mkdata/content.h"

namespace fuzz {

class WorldHost {
 public:
  static WorldHost& Get() {
    static WorldHost host;
    return host;
  }

  bool Ready() const { return ready_; }
  // The folder the game reads its data from (no trailing separator).
  const std::string& Folder() const { return folder_; }

  // A fresh world: everything the last input made is released and the world
  // loaded again, the input devices see every key up, and drawing is off.
  void ResetWorld() {
    plat::ResetHeadlessInput();
    g_World.Release();
    g_World.SetRenderStates();
    g_World.Load();
    g_World.PollInput();
    SetDrawing(false);
    result_ = SceneId::Stage;
  }

  // Whether the world is drawn in each frame (the rasteriser still writes no
  // pixel: the drawing code runs, not the pixel loops).
  void SetDrawing(bool on) { draw_ = on; }

  // One frame through the framework; returns what the world's update asked
  // for (SceneId::Stage to stay).
  int Step() {
    g_Framework.Step();
    return result_;
  }

 private:
  // Plays the world on every screen number, and never changes screen: the
  // target ends an input as soon as the world asks for another screen.
  class PlayScene : public CScene {
   public:
    PlayScene(WorldHost& host, int id) : host_(host), id_(id) {}
    void PollInput() override {}
    int Update() override {
      if (host_.result_ == SceneId::Stage) host_.result_ = g_World.Update();
      return id_;
    }
    void Draw() override {
      if (!host_.draw_ || !g_DXDraw.BeginScene()) return;
      ClearScreenFrame();
      g_World.Draw();
      g_DXDraw.EndScene();
    }

   private:
    WorldHost& host_;
    int id_;
  };

  class PlayApp : public CApplication {
   public:
    explicit PlayApp(WorldHost& host) : host_(host) {}
    bool Init() override {
      g_World.SetRenderStates();
      return g_World.Load();
    }
    void Shutdown() override { g_World.Release(); }
    CScene* CreateScene(int id) override { return new PlayScene(host_, id); }

   private:
    WorldHost& host_;
  };

  WorldHost() : folder_(ScratchDir::Get().Path() + "/world") {
    if (!WriteDemoData()) {
      std::fprintf(stderr, "world host: the demo data could not be written to %s\n", folder_.c_str());
      return;
    }
    if (!plat::Init(plat::Backend::Headless)) return;
    plat::SetCurrentDirectory(folder_);
    CAppDirectory::SetFolderOverride(folder_ + "/");
    g_FrameTimer.SetNoWait(true);
    plat::render::SetRasterizing(false);
    SetStartStage(kNoStartStage);
    ready_ = StartGame(new PlayApp(*this));
    // The framework fades its first screen in before it updates it: every
    // input must start on a framework that updates from its first frame.
    for (int i = 0; ready_ && g_Framework.Fade() != 0 && i < 2 * CFramework::kFadeFrames; ++i) g_Framework.Step();
  }
  ~WorldHost() {
    if (ready_) {
      g_Framework.Shutdown();
      plat::DestroyMainWindow();
    }
    plat::Shutdown();
    g_FileSystem.Release();
  }

  // Every file of the English edition but the music, as loose files: with no
  // main pack in the folder every read goes to them, so the target can write
  // the stage file it plays.
  bool WriteDemoData() const {
    mkdata::ContentSet set;
    for (mkdata::ContentFamily add : mkdata::kContentFamilies) {
      if (add != mkdata::AddMusic) add(set);
    }
    if (!set.Errors().empty()) return false;
    for (const mkdata::ContentFile& file : set.Files()) {
      if (file.edition == mkdata::Edition::Japanese || file.pack == mkdata::Pack::Music) continue;
      if (!WriteFile(folder_ + "/" + file.path, file.bytes.data(), file.bytes.size())) return false;
    }
    return true;
  }

 public:
  // Writes a file of the data folder, making its folders.
  static bool WriteFile(const std::string& path, const void* bytes, std::size_t size) {
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
    return static_cast<bool>(out);
  }

 private:
  std::string folder_;
  bool ready_ = false;
  bool draw_ = false;
  int result_ = SceneId::Stage;
};

}  // namespace fuzz

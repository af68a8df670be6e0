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

#include "enemies/behaviour_table.h"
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
#include "game/objects/drop_item_list.h"
#include "game/objects/effect_list.h"
#include "game/objects/enemy_bullet_list.h"
#include "game/objects/enemy_list.h"
#include "game/objects/event_object_list.h"
#include "game/objects/player.h"
#include "game/stage/stage_map.h"
#include "game/world/stage_state.h"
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

  // A fresh world for the next input, the input devices seeing every key up
  // and drawing off. `reload` releases the world and loads it again, as a
  // restart of the game would; otherwise (in a fraction of the time: no image
  // is decoded again) the player, the map and every object list are made
  // anew as loading makes them, and the world's play state set back, while
  // what loading read once (sprite banks, sounds, the display's images)
  // stays. The two must play every input the same: the target compares them.
  void ResetWorld(bool reload) {
    plat::ResetHeadlessInput();
    if (reload) {
      g_World.Release();
      g_World.SetRenderStates();
      g_World.Load();
    } else {
      RenewPlay();
    }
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
    InstallEnemyBehaviours();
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

  static void RenewPlay() {
    CWorld& w = g_World;
    w.ClearObjects();
    w.player = std::make_unique<CPlayer>();
    w.player->Init(&w.mergedInput, w.playerBank.patterns);
    w.display.player = w.player.get();
    w.display.HideBossGauge();
    w.display.gaugeMaximum = w.display.gaugeFill = 0;
    w.display.frameCounter = 0;
    w.stageMap = std::make_unique<CStageMap>();
    w.enemyList = std::make_unique<CEnemyList>();
    w.enemyBulletList = std::make_unique<CEnemyBulletList>();
    w.dropItemList = std::make_unique<CDropItemList>();
    w.effectList = std::make_unique<CEffectList>();
    w.eventObjectList = std::make_unique<CEventObjectList>();
    w.stageState = StageState::Play;
    w.stageNumber = -1;
    w.stageStateTimer = w.playTimer = w.freezeTimer = 0;
    w.allClear = w.retryBanner = w.showPassword = w.cameFromItemGet = 0;
    for (auto& cleared : w.clearedStages) cleared = 0;
    for (auto& word : w.bossBeaten) word = 0;
    for (auto& word : w.bossRushCount) word = 0;
    w.overlayDepth = w.overlayAlpha = w.overlayRed = w.overlayGreen = w.overlayBlue = 0;
    w.inputEnabled = w.eventObjectsEnabled = 1;
    for (int n = 0; n < CWorld::kWarpLinks; ++n) w.warpLinks[n] = static_cast<std::int8_t>(n);
    w.shakeX = w.shakeY = w.shakeAmplitude = w.shakePhase = 0.0f;
    w.mergedInput = MergedInput{};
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

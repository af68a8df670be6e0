#pragma once
// A stand-in for the play screen that runs the enemy bullets alone over the
// demo stage: each frame their update pass, then their move pass, and it
// draws only them. The player stands where a test puts it (a fixed target);
// effects and enemies are not run, so a test reads what the bullets spawned.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "engine/framework/application.h"
#include "engine/framework/framework.h"
#include "engine/graphics/dx_draw.h"
#include "engine/graphics/graphics_device.h"
#include "game/objects/effect_list.h"
#include "game/objects/enemy.h"
#include "game/objects/enemy_bullet_list.h"
#include "game/objects/enemy_list.h"
#include "game/objects/player.h"
#include "game/stage/stage_map.h"
#include "game/world/world.h"
#include "tests/support/demo_data.h"
#include "tests/support/harness.h"
#include "tests/support/stage_zero_app.h"

namespace bullet_test {

struct PassLog {
  int updates = 0;
  // Runs before the bullets' passes of each frame.
  std::function<void()> beforeBullets;
  // False: the frame is cleared but the bullets are not drawn.
  bool drawBullets = true;
};

class BulletOnlyScene : public CScene {
 public:
  explicit BulletOnlyScene(PassLog& log) : log_(log) {}
  void PollInput() override {}
  int Update() override {
    ++log_.updates;
    if (log_.beforeBullets) log_.beforeBullets();
    g_World.enemyBulletList->UpdateAll();
    g_World.enemyBulletList->MoveAll();
    return 3;
  }
  void Draw() override {
    if (!g_DXDraw.BeginScene()) return;
    if (plat::render::Device* device = g_GraphicsDevice.GetDevice())
      device->Clear(plat::render::kClearTarget | plat::render::kClearZBuffer, 0xFF000080u, 1.0f, 0u);
    const CStageMap& map = *g_World.stageMap;
    if (log_.drawBullets) g_World.enemyBulletList->DrawAll(map.viewX, map.viewY);
    g_DXDraw.EndScene();
  }

 private:
  PassLog& log_;
};

using BulletOnlyApp = harness::StageZeroApp<BulletOnlyScene, PassLog>;

// Demo stage 0, screen (0, 1), in world pixels: the view is x 0-511,
// y 480-959; the floor's top is at y 928, a wall fills x 0-31 above it and a
// pillar x 288-319 from y 864. Screen (1, 1) has a block at x 704-863,
// y 800-831 (a ceiling from below).
inline constexpr float kFloorTop = 928.0f;
inline constexpr float kStandY = 927.0f;
inline constexpr float kViewTop = 480.0f;
inline constexpr float kPillarLeft = 288.0f;
inline constexpr float kBlockBottom = 831.0f;

class BulletFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    log_ = demo_data::MakeTempFolder() + "/run.log";
    harness::StartOptions options;
    options.dataDir = demo_data::Folder();
    ASSERT_FALSE(options.dataDir.empty());
    options.app = new BulletOnlyApp(passes_);
    options.logPath = log_;
    ASSERT_TRUE(h_.Start(options));
    while (passes_.updates == 0 && h_.Step()) {}
    ViewScreen(0);
    PlacePlayer(250.0f, kStandY);
    Bullets().Clear();
    Effects().Clear();
  }
  void TearDown() override {
    firer_.reset();
    h_.Stop();
  }

  // Runs frames until the scene has updated `n` more times.
  void Frames(int n = 1) {
    const int target = passes_.updates + n;
    while (passes_.updates < target && h_.Step()) {}
  }

  // The view on screen (sx, 1).
  void ViewScreen(int sx) {
    CStageMap& map = *g_World.stageMap;
    map.currentScreenX = sx;
    map.currentScreenY = 1;
    map.viewX = map.scrollX = 512.0f * static_cast<float>(sx);
    map.viewY = map.scrollY = kViewTop;
    map.transitionFrames = 0;
  }
  void PlacePlayer(float x, float y) {
    CPlayer& p = *g_World.player;
    p.x = x;
    p.y = y;
    p.vx = p.vy = 0.0f;
  }

  CEnemyBulletList& Bullets() { return *g_World.enemyBulletList; }
  CEffectList& Effects() { return *g_World.effectList; }
  CPlayer& Player() { return *g_World.player; }

  // Spawns one bullet and returns it (the list's newest).
  CEnemyBullet* Fire(int kind, float x, float y, float speed = 0.0f, float angle = 0.0f, int pattern = 0,
                     CEnemy* parent = nullptr, int damage = 4) {
    const std::size_t before = Bullets().Count();
    Bullets().Spawn(pattern, x, y, speed, angle, static_cast<std::uint16_t>(damage), static_cast<std::uint16_t>(kind),
                    parent);
    return Bullets().Count() > before ? Bullets().objects.back() : nullptr;
  }

  // An enemy of the demo's first bank to fire from; the test owns it, so
  // deleting it is its death.
  CEnemy& Firer(float x, float y) {
    firer_ = std::make_unique<CEnemy>(&g_World.enemyBanks[0].patterns[6], -1, x, y, 1, 0, nullptr);
    return *firer_;
  }
  void KillFirer() { firer_.reset(); }

  bool Alive(const CEnemyBullet* b) const {
    for (const CEnemyBullet* o : g_World.enemyBulletList->objects)
      if (o == b) return true;
    return false;
  }
  // The first-spawned bullet stays at the front while it lives, so a bullet
  // spawned later at the same address is never mistaken for it.
  bool FrontAlive(const CEnemyBullet* b, int kind) const {
    const auto& list = g_World.enemyBulletList->objects;
    return !list.empty() && list.front() == b && list.front()->kind == kind;
  }

  int CountBullets(int kind) const {
    int n = 0;
    for (const CEnemyBullet* o : g_World.enemyBulletList->objects) n += o->kind == kind ? 1 : 0;
    return n;
  }
  int CountEffects(int kind) const {
    int n = 0;
    for (const CEffect* e : g_World.effectList->objects) n += e->kind == kind ? 1 : 0;
    return n;
  }
  // Sound effect n played so many times since start-up.
  int CountSe(int n) const {
    std::ifstream in(log_);
    const std::string want = "se " + std::to_string(n);
    int count = 0;
    for (std::string line; std::getline(in, line);) count += line == want ? 1 : 0;
    return count;
  }

  PassLog passes_;
  harness::Harness h_;
  std::string log_;
  std::unique_ptr<CEnemy> firer_;
};

}  // namespace bullet_test

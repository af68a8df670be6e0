#pragma once
// A stand-in for the play screen that moves the player alone over the demo
// stage, in the order the world's play state does each frame: the merged
// input, the player's update and move, the camera and the death test. Enemies,
// shots and the stage states stay out of the way, so a test sees exactly what
// the player's own control does with its input.
#include <functional>

#include "engine/framework/application.h"
#include "engine/framework/framework.h"
#include "engine/graphics/dx_draw.h"
#include "engine/graphics/graphics_device.h"
#include "game/objects/enemy_list.h"
#include "game/objects/player.h"
#include "game/stage/stage_map.h"
#include "game/world/world.h"
#include "tests/support/demo_data.h"
#include "tests/support/harness.h"
#include "tests/support/stage_zero_app.h"

namespace player_test {

struct PlayLog {
  int updates = 0;
  int deaths = 0;
  // Runs after the input is read and before the player moves (a platform's
  // routine would write the push here).
  std::function<void()> beforePlayer;
};

class PlayerOnlyScene : public CScene {
 public:
  explicit PlayerOnlyScene(PlayLog& log) : log_(log) {}
  void PollInput() override { g_World.PollInput(); }
  int Update() override {
    PollInput();
    ++log_.updates;
    if (log_.beforePlayer) log_.beforePlayer();
    CPlayer& p = *g_World.player;
    p.Update();
    p.Move();
    const bool climbing = p.animation == PlayerAnim::Climb || p.animation == PlayerAnim::ClimbTop;
    g_World.stageMap->UpdateCamera(p.x + p.vx, p.y - static_cast<float>(p.height / 2), climbing);
    if (p.CheckDeath()) ++log_.deaths;
    return 3;
  }
  void Draw() override {
    if (!g_DXDraw.BeginScene()) return;
    if (plat::render::Device* device = g_GraphicsDevice.GetDevice())
      device->Clear(plat::render::kClearTarget | plat::render::kClearZBuffer, 0xFF000080u, 1.0f, 0u);
    CStageMap& map = *g_World.stageMap;
    map.DrawLayer0();
    map.DrawLayer1();
    g_World.player->Draw(map.scrollX, map.scrollY);
    g_DXDraw.EndScene();
  }

 private:
  PlayLog& log_;
};

using PlayerOnlyApp = harness::StageZeroApp<PlayerOnlyScene, PlayLog>;

// Demo stage 0, in pixels: the start screen (0, 1) has its floor's top at
// y 928 (a standing player's y is 927) and a pillar at x 288-319; the ice
// screen (1, 1) has ice at x 512-767; screen (2, 1) has a pit at x 1248-1311
// and a ladder at x 1408-1439 up into screen (2, 0), whose floor and ladder
// top are at y 288.
inline constexpr float kFloorY = 927.0f;
inline constexpr float kUpperFloorY = 287.0f;
inline constexpr float kLadderCentreX = 1424.0f;

// The game with the player-only screen, started on the generated data.
class PlayerFixture {
 public:
  PlayerFixture() {
    harness::StartOptions options;
    options.dataDir = demo_data::Folder();
    options.app = new PlayerOnlyApp(log);
    started = h.Start(options);
    // Let the first screen's fade-in start its updates.
    while (started && log.updates == 0) h.Step();
  }

  CPlayer& Player() { return *g_World.player; }
  CStageMap& Map() { return *g_World.stageMap; }

  // Runs frames until the screen has updated `n` more times.
  void Frames(int n = 1) {
    const int target = log.updates + n;
    while (log.updates < target && h.Step()) {}
  }

  // Puts the player standing (or in the air) at a place inside screen
  // (sx, sy), with the camera settled there and no enemies around.
  void Place(float x, float y, int sx, int sy, std::int16_t animation = PlayerAnim::Stand) {
    CPlayer& p = Player();
    CStageMap& m = Map();
    m.currentScreenX = sx;
    m.currentScreenY = sy;
    p.x = x;
    p.y = y;
    p.vx = p.vy = 0.0f;
    p.pushX = p.pushY = 0.0f;
    p.SetAnimation(animation);
    m.UpdateCamera(x, y - static_cast<float>(p.height / 2), true);
    m.scrollX = m.viewX;
    m.scrollY = m.viewY;
    m.transitionFrames = 0;
    g_World.enemyList->Clear();
  }

  PlayLog log;
  harness::Harness h;
  bool started = false;
};

// DirectInput key codes of the built-in keyboard map.
inline constexpr int kUp = 200;
inline constexpr int kDown = 208;
inline constexpr int kLeft = 203;
inline constexpr int kRight = 205;
inline constexpr int kJump = 44;  // Z, button 0

}  // namespace player_test

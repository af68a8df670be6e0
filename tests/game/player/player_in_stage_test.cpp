// The player in the real game: walking and jumping across the demo stage's
// first screens, reaching the ice screen's restart point, falling into the
// pit and starting again there with one life less.
#include <gtest/gtest.h>

#include <string>

#include "engine/framework/framework.h"
#include "game/app/scene_id.h"
#include "game/objects/player.h"
#include "game/stage/stage_map.h"
#include "game/world/stage_state.h"
#include "game/world/world.h"
#include "tests/support/demo_data.h"
#include "tests/support/harness.h"
#include "tests/support/run_log.h"

namespace {

constexpr int kRight = 205;
constexpr int kJump = 44;

TEST(PlayerInStage, WalksAndJumpsToThePitDiesAndRestartsAtTheReachedPoint) {
  const harness::RunLog log;
  harness::Harness h;
  harness::StartOptions options;
  options.dataDir = demo_data::Folder();
  options.stage = 0;
  options.logPath = log.Path();
  ASSERT_TRUE(h.Start(options));
  auto state = [] { return g_World.stageState; };
  auto stepUntil = [&](auto done, int limit) {
    for (int i = 0; i < limit && !done(); ++i) h.Step();
    return done();
  };
  ASSERT_TRUE(stepUntil([&] { return h.SceneId() == SceneId::Stage && state() == StageState::Play; }, 2000));
  CPlayer& p = *g_World.player;
  EXPECT_FLOAT_EQ(p.x, 3 * 32 + 16.0f);  // restart point 0
  EXPECT_FLOAT_EQ(p.y, 927.0f);
  EXPECT_EQ(p.lives, 2);

  // Right all the way; full jumps at the pillar and at the block before the pit.
  h.HoldKey(kRight);
  int jumps = 0, jumpFrames = 0;
  for (int i = 0; i < 1500 && state() != StageState::Dying; ++i) {
    const float jumpAt[2] = {240.0f, 1150.0f};
    if (jumps < 2 && jumpFrames == 0 && p.x >= jumpAt[jumps]) {
      h.HoldKey(kJump);
      jumpFrames = 20;
      ++jumps;
    } else if (jumpFrames > 0 && --jumpFrames == 0) {
      h.ReleaseKey(kJump);
    }
    h.Step();
  }
  h.ReleaseAllInput();
  ASSERT_EQ(state(), StageState::Dying);
  EXPECT_EQ(jumps, 2);
  EXPECT_EQ(g_World.stageMap->restartIndex, 1);  // the ice screen was reached
  EXPECT_EQ(p.hp[p.character], 0);
  EXPECT_GT(p.x, 1248.0f);  // over the pit
  EXPECT_LT(p.x, 1312.0f);
  EXPECT_EQ(log.Count("se 7"), 1);

  // 241 frames of dying, then the drop-in at the ice screen's restart point.
  h.Step(240);
  EXPECT_EQ(state(), StageState::Dying);
  EXPECT_EQ(p.lives, 2);
  h.Step();
  EXPECT_EQ(state(), StageState::Entry);
  EXPECT_EQ(p.lives, 1);
  EXPECT_EQ(p.hp[p.character], 28);
  EXPECT_FLOAT_EQ(p.x, (16 + 3) * 32 + 16.0f);
  EXPECT_EQ(log.Count("bgm play data/bgm/stage00.ogg"), 2);
  ASSERT_TRUE(stepUntil([&] { return state() == StageState::Play; }, 400));
  EXPECT_FLOAT_EQ(p.y, 927.0f);
  // The arrival's last frame gives way to standing once its duration has run.
  EXPECT_TRUE(stepUntil([&] { return p.animation == PlayerAnim::Stand; }, 10));
}

}  // namespace

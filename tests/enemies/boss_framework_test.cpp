// What every stage boss shares, as one table over the bosses built on the
// framework: the entrance and its gauge fill, the decision's wait and short
// pause, invincibility, and the defeat with its bookkeeping up to the clear
// item. Plus the mends: a defeat during the entrance gives the input back,
// the gauge never replaces a dying player's sequence, a boss removed any way
// lets go of the gauge.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/objects/drop_item_list.h"
#include "game/world/stage_state.h"
#include "tests/enemies/boss_fixture.h"
#include "tests/support/spawn_recorder.h"

namespace {

using namespace boss_test;

struct StageBossCase {
  int type;
  int door;
  int wait;
  // The decision's rolls in order: all failing gives the short pause (none:
  // the boss tries its chain every frame after its wait, as 106 does; its
  // own test covers that).
  std::vector<std::uint32_t> linkBounds;
};

// One row per boss, kept one to a line.
// clang-format off
const StageBossCase kBosses[] = {
    {101, 1, 31, {25, 55, 75, 95}},
    {102, 2, 16, {20, 25, 50, 50, 95}},
    {103, 3, 11, {25, 25, 45, 70, 95}},
    {104, 4, 11, {10, 25, 25, 33, 33, 95}},
    {105, 5, 11, {25, 25, 50, 95}},
    {106, 6, 11, {}},
    {107, 7, 11, {25, 40, 25, 20, 20}},
    {108, 8, 31, {35, 35, 20, 15}},
};
// clang-format on

class StageBossTest : public BossFixture, public testing::WithParamInterface<StageBossCase> {
 protected:
  int Type() const { return GetParam().type; }
};

// Falls in with input and event objects off and the boss music on; lands;
// crouches 10 frames, poses 91, holds 11; gives the input back and attaches
// the gauge on its 113th grounded frame; the world fills the gauge for 112
// frames (a tick every fourth) while the boss waits; then state 10.
TEST_P(StageBossTest, EntranceTimeline) {
  harness::SpawnRecorder rec;
  CEnemy* e = SpawnBoss(Type(), 384.0f, 200.0f);
  ASSERT_NE(e, nullptr);
  Step();
  ASSERT_EQ(rec.trace.music.size(), 1u);
  EXPECT_EQ(rec.trace.music[0].frame, 1);
  EXPECT_EQ(rec.trace.music[0].path, "data/BGM/boss01.ogg");
  EXPECT_EQ(g_World.inputEnabled, 0);
  EXPECT_EQ(g_World.eventObjectsEnabled, 0);
  EXPECT_EQ(e->animation, 6);

  int landed = 0;
  for (int i = 2; i < 200 && landed == 0; ++i) {
    Step();
    if (e->phase == 1) landed = i;
  }
  ASSERT_GT(landed, 0);
  EXPECT_EQ(e->y, FloorY());
  EXPECT_EQ(e->animation, 7);
  EXPECT_EQ(e->direction, -1);  // faces the player on its left
  const struct {
    int after;  // frames after landing
    int phase;
    int animation;
  } steps[] = {{9, 1, 7}, {10, 2, 2}, {100, 2, 2}, {101, 3, 3}, {111, 3, 3}};
  int at = 0;
  for (const auto& s : steps) {
    Step(s.after - at);
    at = s.after;
    EXPECT_EQ(e->phase, s.phase) << "landing + " << s.after;
    EXPECT_EQ(e->animation, s.animation) << "landing + " << s.after;
    EXPECT_EQ(g_World.inputEnabled, 0);
    EXPECT_EQ(g_World.display.gaugeHealth, nullptr);
  }
  Step();  // landing + 112: the 113th frame on the ground
  EXPECT_EQ(g_World.display.gaugeHealth, &e->hp);
  EXPECT_EQ(g_World.display.gaugeMaximum, kBossHp);
  EXPECT_EQ(g_World.stageState, StageState::BossGaugeFill);
  EXPECT_EQ(g_World.inputEnabled, 1);
  EXPECT_EQ(e->state, 0);

  const std::int32_t age = e->age;
  const std::size_t ticksBefore = rec.trace.sounds.size();
  Step(112);
  EXPECT_EQ(e->age, age);  // objects wait while the gauge fills
  EXPECT_EQ(g_World.stageState, StageState::Play);
  std::size_t ticks = 0;
  for (std::size_t i = ticksBefore; i < rec.trace.sounds.size(); ++i) ticks += rec.trace.sounds[i].number == 3;
  EXPECT_EQ(ticks, 28u);
  EXPECT_EQ(e->state, 0);
  Step();
  EXPECT_EQ(e->state, 10);
  EXPECT_EQ(e->stateTimer, 0);
  EXPECT_EQ(e->animation, 1);
  EXPECT_EQ(e->counter, 0);
}

// The decision stands still facing the player for its wait; when no link
// fires it waits only the rest of the wait from 10.
TEST_P(StageBossTest, DecisionWaitAndShortPause) {
  if (GetParam().linkBounds.empty()) GTEST_SKIP() << "no short pause";
  CEnemy* e = EnteredBoss(Type(), 150.0f);
  ASSERT_NE(e, nullptr);
  playerX_ = ViewX() + 240.0f;  // behind it now
  const auto& bounds = GetParam().linkBounds;
  const auto allFail = [&](const std::vector<std::uint32_t>& d) {
    for (std::size_t i = 0; i < bounds.size(); ++i)
      if (d[i] % 100 < bounds[i]) return false;
    return true;
  };
  Step(GetParam().wait);
  EXPECT_EQ(e->state, 10);
  EXPECT_EQ(e->stateTimer, GetParam().wait);
  EXPECT_EQ(e->direction, 1);
  EXPECT_EQ(e->vx, 0.0f);
  SeedWhere(static_cast<int>(bounds.size()), allFail);
  Step();
  EXPECT_EQ(e->state, 10);
  EXPECT_EQ(e->stateTimer, 10);
  Step(GetParam().wait - 10);
  EXPECT_EQ(e->stateTimer, GetParam().wait);  // the next frame decides again
}

// A hit makes the boss invincible for 30 frames, once per frame of hits.
TEST_P(StageBossTest, HitGivesThirtyFramesOfInvincibility) {
  CEnemy* e = EnteredBoss(Type());
  ASSERT_NE(e, nullptr);
  e->hit = 1;
  Step();
  EXPECT_EQ(e->invincible, 29);  // 30, counted down after the update
  Step(5);
  EXPECT_EQ(e->invincible, 24);
}

// The defeat's bookkeeping: outside the boss rush the clear item; in it,
// item 0, the rush count and flag, the boss's own door closed, and at the
// eighth defeat the way on and restart point 3.
TEST_P(StageBossTest, DefeatBookkeeping) {
  const int n = GetParam().door;
  const struct {
    int stage;
    std::uint32_t countBefore;
    int item;
    bool finalDoor;
  } cases[] = {{8, 0, 11, false}, {10, 0, 0, false}, {10, 6, 0, false}, {10, 7, 0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "stage " << c.stage << " count " << c.countBefore);
    Enemies().Clear();
    g_World.dropItemList->Clear();
    CEnemy* e = EnteredBoss(Type());
    ASSERT_NE(e, nullptr);
    g_World.stageNumber = c.stage;
    g_World.bossRushCount[0] = c.countBefore;
    g_World.bossBeaten[0] = 0;
    for (auto& link : g_World.warpLinks) link = 0;
    Map().restartIndex = 0;
    const float x = e->x, y = e->y;
    e->hp = 0;
    harness::SpawnRecorder rec;
    Step();
    EXPECT_FALSE(Alive(e));  // released in the same update
    EXPECT_EQ(g_World.display.gaugeHealth, nullptr);
    EXPECT_EQ(g_World.eventObjectsEnabled, 1);
    EXPECT_EQ(g_World.inputEnabled, 1);
    ASSERT_EQ(rec.trace.drops.size(), 1u);
    EXPECT_EQ(rec.trace.drops[0].kind, c.item);
    EXPECT_EQ(rec.trace.drops[0].x, x);
    EXPECT_EQ(rec.trace.drops[0].y, y);
    ASSERT_FALSE(rec.trace.sounds.empty());
    EXPECT_EQ(rec.trace.sounds[0].number, 7);
    ASSERT_EQ(rec.trace.music.size(), 1u);
    EXPECT_EQ(rec.trace.music[0].path, "");  // stopped
    const float angles[] = {0, 45, 90, 135, 180, 225, 270, 315, 720, 810, 900, 990};
    ASSERT_GE(rec.trace.effects.size(), 12u);
    for (std::size_t i = 0; i < 12; ++i) {
      EXPECT_EQ(rec.trace.effects[i].kind, 24);
      EXPECT_EQ(rec.trace.effects[i].x, x);
      EXPECT_EQ(rec.trace.effects[i].y, y - 24.0f);
      EXPECT_EQ(rec.trace.effects[i].angle, angles[i]);
    }
    const bool rush = c.stage == 10;
    EXPECT_EQ(g_World.bossRushCount[0], c.countBefore + (rush ? 1u : 0u));
    EXPECT_EQ(g_World.bossBeaten[0], rush ? 1u : 0u);
    EXPECT_EQ(g_World.warpLinks[n], rush ? -1 : 0);
    EXPECT_EQ(g_World.warpLinks[8 + n], c.finalDoor ? 17 : 0);
    EXPECT_EQ(Map().restartIndex, c.finalDoor ? 2 : 0);
  }
}

// Damage to 0 is seen on the next update: the defeat and the clear item in
// that frame; the player who takes the item clears the stage.
TEST_P(StageBossTest, DefeatTimelineUpToTheClearItem) {
  CEnemy* e = EnteredBoss(Type(), 300.0f);
  ASSERT_NE(e, nullptr);
  Step(3);
  harness::SpawnRecorder rec;
  e->hp = 5;
  Damage(e, 8);
  EXPECT_TRUE(Alive(e));
  Step();
  EXPECT_FALSE(Alive(e));
  ASSERT_EQ(rec.trace.drops.size(), 1u);
  EXPECT_EQ(rec.trace.drops[0].frame, 1);
  EXPECT_EQ(rec.trace.drops[0].kind, 11);
  playerX_ = rec.trace.drops[0].x;
  for (int i = 0; i < 120 && g_World.stageState != StageState::Cleared; ++i) Step();
  EXPECT_EQ(g_World.stageState, StageState::Cleared);
}

// A boss beaten before its entrance ends still runs the whole defeat and
// gives the player his input back.
TEST_P(StageBossTest, DefeatDuringTheEntranceGivesTheInputBack) {
  CEnemy* e = SpawnBoss(Type(), 384.0f, 200.0f);
  Step(30);
  ASSERT_EQ(g_World.inputEnabled, 0);
  e->hp = 0;
  harness::SpawnRecorder rec;
  Step();
  EXPECT_FALSE(Alive(e));
  EXPECT_EQ(g_World.inputEnabled, 1);
  EXPECT_EQ(g_World.eventObjectsEnabled, 1);
  ASSERT_EQ(rec.trace.drops.size(), 1u);
  EXPECT_EQ(rec.trace.drops[0].kind, 11);
}

// A player who falls into another area while the boss enters leaves the
// boss behind with the spawns the area change clears; the input the boss
// took comes back with the reset, or he could never act again.
TEST_P(StageBossTest, AnAreaChangeDuringTheEntranceGivesTheInputBack) {
  CEnemy* e = SpawnBoss(Type(), 384.0f, 200.0f);
  ASSERT_NE(e, nullptr);
  Step(30);
  ASSERT_EQ(g_World.inputEnabled, 0);
  ASSERT_EQ(e->state, 0);
  // A screen of another area below the arena; the player drops into it.
  const int sx = static_cast<int>(ViewX()) / 512, sy = static_cast<int>(ViewY()) / 480;
  auto& below = Map().stageData.grid[sx][sy + 1];
  below = std::make_unique<StageScreen>();
  below->area = static_cast<std::uint8_t>(Map().stageData.grid[sx][sy]->area + 1);
  Player().y = ViewY() + 480.0f + 240.0f;
  Step();
  ASSERT_EQ(Map().currentScreenY, sy + 1);
  EXPECT_FALSE(Alive(e));
  EXPECT_EQ(g_World.inputEnabled, 1);
}

// A player dying while the boss enters keeps his death and restart: the
// gauge is attached without taking the world out of Dying.
TEST_P(StageBossTest, GaugeFillNeverReplacesADyingPlayer) {
  CEnemy* e = SpawnBoss(Type(), 384.0f, 200.0f);
  ASSERT_TRUE(StepUntil([&] { return e->phase == 3; }, 300));
  g_World.SetState(StageState::Dying);
  ASSERT_TRUE(StepUntil([&] { return e->phase == 4; }, 20));
  EXPECT_EQ(g_World.display.gaugeHealth, &e->hp);
  EXPECT_EQ(g_World.stageState, StageState::Dying);
}

// However the boss leaves the list, the gauge stops pointing at it.
TEST_P(StageBossTest, BossRemovedAnyWayLetsGoOfTheGauge) {
  CEnemy* e = EnteredBoss(Type());
  ASSERT_NE(e, nullptr);
  ASSERT_EQ(g_World.display.gaugeHealth, &e->hp);
  Enemies().Clear();
  EXPECT_EQ(g_World.display.gaugeHealth, nullptr);

  CEnemy* culled = EnteredBoss(Type());
  ASSERT_NE(culled, nullptr);
  EnemyPattern(kBossBank, Type() % 100).flags &= ~kNeverCulled;
  culled->x = ViewX() + 2000.0f;
  Step();
  EXPECT_FALSE(Alive(culled));
  EXPECT_EQ(g_World.display.gaugeHealth, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Bosses, StageBossTest, testing::ValuesIn(kBosses),
                         [](const testing::TestParamInfo<StageBossCase>& info) {
                           return "Boss" + std::to_string(info.param.type);
                         });

}  // namespace

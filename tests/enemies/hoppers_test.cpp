// The hoppers: the basic hop and its shots, the rider's volley and the leaper
// it leaves behind, the home jumper and the boss's summoned hopper.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

#include "engine/util/math_tables.h"
#include "game/objects/enemy_bullet_list.h"
#include "game/objects/player.h"
#include "tests/enemies/recorded_output.h"
#include "tests/game/enemy/enemy_fixture.h"
#include "tests/support/spawn_recorder.h"

namespace {

using namespace enemy_test;

class HopperTest : public EnemyFixture {
 protected:
  std::size_t Bullets() { return g_World.enemyBulletList->Count(); }
  // Released by its own routine (the list drops it in its next pass).
  static bool Released(const CEnemy* e) { return e->count <= 0; }
  CEnemy* FindType(int type) {
    for (CEnemy* e : Enemies().objects)
      if (e->type == type) return e;
    return nullptr;
  }
};

TEST_F(HopperTest, TheBasicHopTakesOffOnLandingOnePixelAFrameTowardThePlayer) {
  const float playerX = Player().x;
  for (int type : {0, 1, 24, 34, 35, 36, 37, 38}) {
    for (float playerDx : {-100.0f, 100.0f}) {
      Enemies().Clear();
      Player().x = playerX;
      CEnemy* e = SpawnType(type, Player().x + 100.0f, Player().y);
      ASSERT_NE(e, nullptr) << type;
      Player().x = e->x + playerDx;
      const float dx = -playerDx;
      h_.Step();
      const float toward = dx > 0.0f ? -1.0f : 1.0f;
      EXPECT_EQ(e->vy, -10.0f) << type << " " << dx;
      EXPECT_EQ(e->vx, toward) << type << " " << dx;
      EXPECT_EQ(e->direction, static_cast<std::int8_t>(toward)) << type;
      h_.Step();
      EXPECT_EQ(e->vy, -9.5f) << type;
      // Up and down again: it lands and takes off on the same frame.
      int frames = 1;
      while (frames < 60 && e->vy != -10.0f) {
        h_.Step();
        ++frames;
      }
      EXPECT_EQ(e->vy, -10.0f) << type;
      EXPECT_LT(frames, 60) << type;
    }
  }
}

TEST_F(HopperTest, OnlyTypesZeroAndOneFireTwoFansOfFourAtAge50) {
  const struct {
    int type;
    std::size_t bullets;
    std::int32_t animation;
  } cases[] = {{0, 8, 10}, {1, 8, 2}, {24, 0, 0}, {36, 0, 0}};
  for (const auto& c : cases) {
    Enemies().Clear();
    g_World.enemyBulletList->Clear();
    CEnemy* e = SpawnType(c.type, Player().x + 150.0f, Player().y);
    ASSERT_NE(e, nullptr);
    for (int i = 0; i < 50; ++i) h_.Step();
    EXPECT_EQ(Bullets(), 0u) << c.type;
    h_.Step();  // the update of age 50
    EXPECT_EQ(Bullets(), c.bullets) << c.type;
    EXPECT_EQ(e->animation, c.animation) << c.type;
  }
}

TEST_F(HopperTest, TypeOneBlinksOnItsOwnTimetable) {
  CEnemy* e = SpawnType(1, Player().x + 150.0f, Player().y);
  ASSERT_NE(e, nullptr);
  // Animation after the update of each age; the first matching test wins.
  const struct {
    std::int32_t age, animation;
  } cases[] = {{0, 1}, {10, 0}, {50, 2}, {70, 0}, {100, 1}, {110, 0}, {150, 1}, {160, 0}, {250, 2}};
  std::int32_t lastAge = -1;
  for (const auto& c : cases) {
    while (lastAge < c.age) {
      e->aimAngle = 0.0f;
      e->Update();
      ++lastAge;
    }
    EXPECT_EQ(e->animation, c.animation) << c.age;
  }
}

TEST_F(HopperTest, TheRiderStandsSixteenFramesThenHops) {
  CEnemy* e = SpawnType(9, Player().x + 150.0f, Player().y);
  ASSERT_NE(e, nullptr);
  for (int i = 0; i < 16; ++i) {
    h_.Step();
    EXPECT_EQ(e->state, 0) << i;
  }
  h_.Step();
  EXPECT_EQ(e->state, 1);
  EXPECT_EQ(e->stateTimer, 0);
  h_.Step();  // the take-off frame: a rolled hop
  const float vx = e->vx, vy = e->vy;
  const std::int32_t r = e->counter2;
  ASSERT_GE(r, 0);
  ASSERT_LT(r, 100);
  const float expectVx = r >= 97 ? 0.0f : static_cast<float>(e->direction);
  const float expectVy = (r < 45 || (r >= 85 && r < 97)) ? -10.0f : -7.0f;
  EXPECT_EQ(vx, expectVx) << r;
  EXPECT_EQ(vy, expectVy) << r;
  // Down again: it stands, and the hop is counted.
  ASSERT_TRUE(StepUntil([&] { return e->state == 0; }, 60));
  EXPECT_EQ(e->counter, 1);
  EXPECT_EQ(e->vx, 0.0f);
}

TEST_F(HopperTest, TheRidersVolleyFires219BulletsIn100FramesThenStands) {
  CEnemy* e = SpawnType(9, Player().x + 150.0f, Player().y);
  ASSERT_NE(e, nullptr);
  e->direction = -1;
  e->state = 0;
  e->counter = 3;
  e->stateTimer = 16;
  e->Update();  // the stand ends: three hops make a volley
  ASSERT_EQ(e->state, 2);
  EXPECT_EQ(e->counter, 0);
  // Only the rider runs, so no bullet leaves the list meanwhile.
  for (int t = 0; t <= 50; ++t) e->Update();
  EXPECT_EQ(Bullets(), 0u);
  EXPECT_EQ(e->savedAngle, 150.0f);
  e->Update();  // T 51: the forward muzzle only
  ASSERT_EQ(Bullets(), 3u);
  e->Update();  // T 52: both muzzles, the sweep offset at (52 % 20 - 10) back from 20
  EXPECT_EQ(Bullets(), 9u);
  for (int t = 53; t <= 100; ++t) e->Update();
  EXPECT_EQ(Bullets(), 219u);  // 49 forward fans and 24 rear ones of three
  EXPECT_EQ(e->state, 0);
  EXPECT_EQ(e->stateTimer, 0);
}

TEST_F(HopperTest, TheRiderLeavesAFleeingLeaperWithoutParent) {
  CEnemy* e = SpawnType(9, Player().x + 150.0f, Player().y);
  ASSERT_NE(e, nullptr);
  const float x = e->x, y = e->y;
  e->hp = 0;
  e->Update();
  EXPECT_TRUE(Released(e));
  CEnemy* leaper = FindType(20);
  ASSERT_NE(leaper, nullptr);
  EXPECT_EQ(leaper->x, x);
  EXPECT_EQ(leaper->y, y - 50.0f);
  EXPECT_EQ(leaper->parent, nullptr);
  EXPECT_GE(g_World.effectList->Count(), 1u);
}

TEST_F(HopperTest, TheLeaperBouncesTwiceWaitsThenRunsAwayFaster) {
  CEnemy* e = SpawnType(20, Player().x + 100.0f, Player().y - 100.0f);
  ASSERT_NE(e, nullptr);
  h_.Step();
  h_.Step();  // age 1: the jump
  EXPECT_EQ(e->vy, -8.5f);
  EXPECT_EQ(e->counter, 0);
  // The vy each landing leaves: 4 and 2 pixels up, then it stays down.
  const float bounces[] = {-4.0f, -2.0f, 0.0f};
  for (int n = 0; n < 3; ++n) {
    ASSERT_TRUE(StepUntil([&] { return e->counter == n + 1; }, 120)) << n;
    EXPECT_EQ(e->vy, bounces[n]) << n;
  }
  EXPECT_EQ(e->stateTimer, 1);
  // The player is to the left, so it runs right.
  const struct {
    std::int32_t timer;
    float vx;
  } runs[] = {{19, 0.0f}, {20, 2.0f}, {30, 5.0f}, {35, 10.0f}};
  for (const auto& r : runs) {
    ASSERT_TRUE(StepUntil([&] { return e->stateTimer == r.timer; }, 60)) << r.timer;
    EXPECT_EQ(e->vx, r.vx) << r.timer;
  }
  EXPECT_EQ(e->direction, 1);
}

TEST_F(HopperTest, TheHomeJumperBouncesOnItsHomeHeightHigherWhenThePlayerIsNear) {
  const struct {
    float playerDx;
    float vy;
  } cases[] = {{300.0f, -4.0f}, {120.0f, -4.0f}, {119.0f, -20.0f}, {-119.0f, -20.0f}, {-120.0f, -4.0f}};
  for (const auto& c : cases) {
    Enemies().Clear();
    CEnemy* e = Spawn(0, 33, ViewX() + 320.0f, ViewY() + 300.75f);
    ASSERT_NE(e, nullptr);
    Player().x = e->x - c.playerDx;
    e->Update();
    EXPECT_EQ(e->phase, static_cast<std::int32_t>(ViewY() + 300.75f)) << c.playerDx;
    EXPECT_EQ(e->y, static_cast<float>(e->phase)) << c.playerDx;
    EXPECT_EQ(e->vy, c.vy) << c.playerDx;
    EXPECT_EQ(e->direction, c.playerDx > 0.0f ? -1 : 1) << c.playerDx;
  }
}

TEST_F(HopperTest, TheHomeJumpersSmallHopLasts17Frames) {
  CEnemy* e = Spawn(0, 33, ViewX() + 320.0f, ViewY() + 300.0f);
  ASSERT_NE(e, nullptr);
  Player().x = e->x - 400.0f;
  e->Update();
  e->Move();
  int frames = 0;
  do {
    Player().x = e->x - 400.0f;
    e->Update();
    e->Move();
    ++frames;
  } while (e->vy != -4.0f && frames < 100);
  EXPECT_EQ(frames, 17);
}

TEST_F(HopperTest, TheSummonedHopperPopsOutRightAndLowersItsBossesCountWhenDestroyed) {
  CEnemy* boss = SpawnStill();
  ASSERT_NE(boss, nullptr);
  boss->work2 = 2;
  CEnemy* e = SpawnType(321, Player().x + 100.0f, Player().y - 100.0f, 1, boss);
  ASSERT_NE(e, nullptr);
  e->direction = -1;
  e->Update();
  EXPECT_EQ(e->direction, 1);
  EXPECT_EQ(e->vx, 3.0f);
  EXPECT_EQ(e->vy, -9.5f);  // -10, then the fall of phase 0
  EXPECT_EQ(e->phase, 0);
  e->hp = 0;
  e->Update();
  EXPECT_TRUE(Released(e));
  EXPECT_EQ(boss->work2, 1);
  EXPECT_EQ(g_World.effectList->Count(), 1u);
}

TEST_F(HopperTest, ASummonedHopperWhoseBossIsGoneVanishesWithoutCounting) {
  CEnemy* boss = SpawnStill();
  ASSERT_NE(boss, nullptr);
  boss->work2 = 2;
  CEnemy* e = SpawnType(321, Player().x + 100.0f, Player().y - 100.0f, 1, boss);
  ASSERT_NE(e, nullptr);
  e->parent = nullptr;  // as the boss's deletion leaves it
  e->Update();
  EXPECT_TRUE(Released(e));
  EXPECT_EQ(boss->work2, 2);
  EXPECT_EQ(g_World.effectList->Count(), 1u);
}

TEST_F(HopperTest, AFirstLandingOfTheSummonedHopperHopsOrSlides) {
  CEnemy* boss = SpawnStill();
  ASSERT_NE(boss, nullptr);
  CEnemy* e = SpawnType(321, Player().x + 100.0f, Player().y - 100.0f, 1, boss);
  ASSERT_NE(e, nullptr);
  ASSERT_TRUE(StepUntil([&] { return e->phase == 1; }, 120));
  if (e->counter == 1) {
    EXPECT_EQ(e->vy, 0.0f);
    EXPECT_EQ(e->vx, 2.0f * static_cast<float>(e->direction));
  } else {
    EXPECT_EQ(e->vy, -12.5f);
    EXPECT_EQ(e->vx, static_cast<float>(e->direction));
  }
  EXPECT_EQ(e->direction, -1);  // the player is to its left
}

// Types 0 and 1 fire two aimed fans of four, 3 degrees apart, pattern 0 kind
// 2 damage 2: the inner ring at 4.8 from 10 pixels out, the outer at 5 from 20.
TEST_F(HopperTest, TheVolleyIsTwoAimedFansOfFourOfKindTwo) {
  for (int type : {0, 1}) {
    SCOPED_TRACE(type);
    Enemies().Clear();
    g_World.enemyBulletList->Clear();
    harness::SpawnRecorder rec;
    CEnemy* e = SpawnType(type, Player().x + 150.0f, Player().y);
    ASSERT_NE(e, nullptr);
    for (int i = 0; i < 51; ++i) h_.Step();  // frame 51 runs the update of age 50
    const auto fired = rec.BulletsIn(51);
    ASSERT_EQ(fired.size(), 8u);
    // Fired before the move pass of that frame.
    const float x = e->x - e->vx, y = e->y - e->vy;
    ExpectFan(fired, 0, {0, 2, 2, 4.8f, 0.0f, -16.0f, 10.0f, e->aimAngle, 3.0f, 4}, e, x, y, e->direction);
    ExpectFan(fired, 4, {0, 2, 2, 5.0f, 0.0f, -16.0f, 20.0f, e->aimAngle, 3.0f, 4}, e, x, y, e->direction);
  }
}

// The leaper's smoke: on an even age a 25 % chance (Random() % 100 < 25) of
// effect 0 within 50 pixels across and 100 up or down, the chance drawn
// before the vertical offset and that before the horizontal one; on ages
// divisible by 10 a second 25 % chance, of effect 1.
TEST_F(HopperTest, TheLeapersSmokeComesWithAQuarterChance) {
  // Random() % 100 of the first chance, and of the next draw: the second
  // chance when the first fails, else the vertical offset.
  const struct {
    std::uint32_t chance;
    int smoke;
  } cases[] = {{24, 1}, {25, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chance);
    Enemies().Clear();
    harness::SpawnRecorder rec;
    CEnemy* e = SpawnType(20, Player().x + 150.0f, Player().y - 100.0f);
    ASSERT_NE(e, nullptr);
    const float x = e->x, y = e->y;
    // With smoke, the fourth draw is the second chance; without, the second.
    const std::uint32_t seed = c.smoke == 1 ? SeedGiving({{100, c.chance}, {0, 0}, {0, 0}, {100, 99}})
                                            : SeedGiving({{100, c.chance}, {100, 99}});
    std::mt19937 draws(seed);
    draws();
    const auto vertical = static_cast<float>((static_cast<std::uint32_t>(draws()) >> 2) % 200);
    const auto horizontal = static_cast<float>((static_cast<std::uint32_t>(draws()) >> 2) % 100);
    SeedRandom(seed);
    h_.Step();  // age 0: even and divisible by 10
    int smoke = 0;
    for (const auto& fx : rec.EffectsIn(1)) {
      if (fx.kind == 1) ADD_FAILURE() << "the second chance came up";
      if (fx.kind != 0) continue;
      ++smoke;
      EXPECT_EQ(fx.x, x - 50.0f + horizontal);
      EXPECT_EQ(fx.y, y - 50.0f + vertical);
    }
    EXPECT_EQ(smoke, c.smoke);
  }
}

}  // namespace

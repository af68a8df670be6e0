// The rain makers and the bouncing ball placed in a stage, with and without
// a parent.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/util/math_tables.h"
#include "game/objects/enemy_bullet_list.h"
#include "game/objects/player.h"
#include "game/stage/stage_map.h"
#include "game/stage/tile_query.h"
#include "tests/game/enemy/enemy_fixture.h"
#include "tests/support/spawn_recorder.h"

namespace {

using namespace enemy_test;

constexpr float kFloorY = 927.0f;  // feet on the start screen's ground
constexpr int kBank = 2;           // boss objects: type 200 + index

class RainAndBallTest : public EnemyFixture {
 protected:
  // A parent standing by that runs nothing: the boss these objects belong to.
  CEnemy* SpawnParent() { return SpawnStill(-100.0f, -150.0f); }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) ASSERT_TRUE(h_.Step());
  }
  // The first seed whose opening draws, taken as the routine takes them,
  // give `wanted`.
  template <typename Draws>
  static std::uint32_t SeedFor(int wanted, Draws draws) {
    for (std::uint32_t seed = 1; seed < 100000; ++seed) {
      SeedRandom(seed);
      if (draws() == wanted) return seed;
    }
    ADD_FAILURE() << "no seed for " << wanted;
    return 1;
  }
};

// One drop list per pattern, as the table of the rain gives it: the spread
// of each step, 0 for a single drop.
struct RainCase {
  int state;
  int interval;
  float speed;
  std::vector<int> spreads;
};

TEST_F(RainAndBallTest, EachRainPatternDropsItsStepsOnThePlayersX) {
  const RainCase cases[] = {
      {1, 5, 3.0f, {0, 10, 20, 30, 40, 50, 60, 70, 80, 70, 60, 50, 40, 30, 20, 10, 0}},
      {2, 7, 4.0f, {0, 7, 14, 21, 28, 35, 42, 35, 28, 21, 14, 7, 0}},
      {3, 7, 6.0f, {0, 6, 12, 18, 24, 18, 12, 6, 0, 6, 12, 18, 24, 18, 12, 6, 0}},
      {4, 5, 8.0f, {0, 4, 8, 12, 8, 4, 0, 4, 8, 12, 8, 4, 0, 4, 8, 12, 8, 4, 0, 4, 8, 12, 8, 4, 0}},
  };
  for (const RainCase& c : cases) {
    SCOPED_TRACE("state " + std::to_string(c.state));
    // With and without a parent it rains the same: the drops have none.
    for (bool withParent : {false, true}) {
      Enemies().Clear();
      g_World.enemyBulletList->Clear();
      Player().hp[Player().character & 1] = 28;  // the drops may hit him
      CEnemy* parent = withParent ? SpawnParent() : nullptr;
      CEnemy* e = SpawnType(200, 350.0f, 800.0f, 1, parent);
      Player().x = 180.0f;
      Step(21);  // waiting: stateTimer 0 ... 20
      EXPECT_EQ(e->state, 0);
      EXPECT_EQ(e->x, 350.0f);
      // The roll of the 22nd frame picks this pattern.
      const std::uint32_t seed = SeedFor(c.state, [] { return static_cast<int>(Random() % 100) / 10 + 1; });
      SeedRandom(seed);
      harness::SpawnRecorder rec;
      Step();
      ASSERT_EQ(e->state, c.state);
      EXPECT_EQ(e->x, 180.0f);  // onto the player's x
      Player().x = 400.0f;      // it stays where it jumped to

      // Expected drops: step i on frame 1 + i * interval after the roll.
      struct Drop {
        int frame;
        float x;
      };
      std::vector<Drop> expected;
      for (std::size_t i = 0; i < c.spreads.size(); ++i) {
        const int frame = 2 + static_cast<int>(i) * c.interval;
        const int o = c.spreads[i];
        if (o == 0) {
          expected.push_back({frame, 180.0f});
        } else {
          expected.push_back({frame, 180.0f - static_cast<float>(o)});
          expected.push_back({frame, 180.0f + static_cast<float>(o)});
        }
      }
      const int end = 2 + static_cast<int>(c.spreads.size()) * c.interval;
      Step(end - 1);
      EXPECT_EQ(e->state, 0);  // back to waiting on the step after the last
      EXPECT_EQ(e->stateTimer, 0);
      EXPECT_EQ(e->x, 180.0f);
      ASSERT_EQ(rec.trace.bullets.size(), expected.size());
      for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& b = rec.trace.bullets[i];
        EXPECT_EQ(b.frame, expected[i].frame) << i;
        EXPECT_EQ(b.x, expected[i].x) << i;
        EXPECT_EQ(b.y, 750.0f) << i;
        EXPECT_EQ(b.speed, c.speed) << i;
        EXPECT_EQ(b.angle, 90.0f) << i;
        EXPECT_EQ(b.pattern, 3) << i;
        EXPECT_EQ(b.kind, 0) << i;
        EXPECT_EQ(b.damage, 5) << i;
        EXPECT_EQ(b.firer, nullptr) << i;
      }
      // The next roll comes 21 frames later.
      const std::uint32_t quiet = SeedFor(9, [] { return static_cast<int>(Random() % 100) / 10; });
      Step(21);
      EXPECT_EQ(e->stateTimer, 21);
      SeedRandom(quiet);
      Step();
      EXPECT_EQ(e->stateTimer, 0);
      EXPECT_EQ(e->counter / 10, 9);
      EXPECT_EQ(e->state, 0);
    }
  }
}

TEST_F(RainAndBallTest, ARainRollOfFortyOrMoreStaysPutAndRollsAgain21FramesLater) {
  CEnemy* e = SpawnType(200, 350.0f, 800.0f);
  Player().x = 100.0f;
  harness::SpawnRecorder rec;
  Step(21);
  const std::uint32_t seed = SeedFor(40, [] { return static_cast<int>(Random() % 100); });
  SeedRandom(seed);
  Step();
  EXPECT_EQ(e->counter, 40);
  EXPECT_EQ(e->state, 0);
  EXPECT_EQ(e->x, 350.0f);
  EXPECT_EQ(e->stateTimer, 0);
  Step(20);
  EXPECT_EQ(e->stateTimer, 20);
  EXPECT_EQ(e->counter, 40);  // no roll in between
  EXPECT_TRUE(rec.trace.bullets.empty());
}

TEST_F(RainAndBallTest, ScatteredDropsFallFromItsXToFiveHundredElevenRightAtTwoToSeven) {
  for (bool withParent : {false, true}) {
    Enemies().Clear();
    SeedRandom(withParent ? 11 : 7);
    CEnemy* parent = withParent ? SpawnParent() : nullptr;
    CEnemy* e = SpawnType(201, 100.0f, 800.0f, 1, parent);
    Player().x = 50.0f;  // out of the rain
    harness::SpawnRecorder rec;
    int last = -1;
    int successes = 0, rolls = 0;
    for (int frame = 1; frame <= 700; ++frame) {
      const std::int32_t stateBefore = e->state, timerBefore = e->stateTimer;
      Step();
      if (stateBefore == 0 && timerBefore > 5) {
        ++rolls;
        successes += e->state == 1 ? 1 : 0;
      }
      const auto drops = rec.BulletsIn(frame);
      if (drops.empty()) continue;
      ASSERT_EQ(drops.size(), 1u);
      const auto& b = drops[0];
      // The draws of this frame are left in the fields.
      EXPECT_EQ(b.x, 100.0f + static_cast<float>(e->counter));
      EXPECT_EQ(b.speed, static_cast<float>(e->counter2 / 10 + 2));
      EXPECT_GE(b.x, 100.0f);
      EXPECT_LE(b.x, 611.0f);
      EXPECT_EQ(b.y, 750.0f);
      EXPECT_EQ(b.angle, 90.0f);
      EXPECT_EQ(b.pattern, 3);
      EXPECT_EQ(b.kind, 0);
      EXPECT_EQ(b.damage, 5);
      EXPECT_EQ(b.firer, nullptr);
      // A roll every 7 frames; a drop 2 frames after a good one.
      if (last < 0) {
        EXPECT_EQ((frame - 9) % 7, 0) << frame;
      } else {
        EXPECT_EQ((frame - last - 9) % 7, 0) << frame;
      }
      last = frame;
    }
    EXPECT_GT(successes, rolls / 3);
    EXPECT_LT(successes, rolls * 2 / 3);
    EXPECT_EQ(static_cast<int>(rec.trace.bullets.size()), successes - (e->state == 1 ? 1 : 0));
  }
}

TEST_F(RainAndBallTest, RainMakersEndAtAge10000WithoutAnEffect) {
  for (int type : {200, 201, 202}) {
    Enemies().Clear();
    CEnemy* parent = SpawnParent();
    CEnemy* e = SpawnType(type, 300.0f, 700.0f, 1, parent);
    Step(3);
    e->age = 9999;
    Step();
    EXPECT_TRUE(Alive(e)) << type;
    harness::SpawnRecorder rec;
    Step();
    EXPECT_FALSE(Alive(e)) << type;
    EXPECT_TRUE(rec.trace.effects.empty()) << type;
  }
}

TEST_F(RainAndBallTest, TheBallBouncesAsHighAsItsRollsSay) {
  // Chained fresh rolls at age 1: r < 25 -> 0; else r < 50 -> 1; else r >= 75 -> 3, else 2.
  auto bounceHeight = [] {
    if (Random() % 100 < 25) return 0;
    if (Random() % 100 < 50) return 1;
    return Random() % 100 >= 75 ? 3 : 2;
  };
  const float takeOff[] = {-9.0f, -11.0f, -12.4f, -13.0f};
  for (int height = 0; height < 4; ++height) {
    SCOPED_TRACE(height);
    Enemies().Clear();
    CEnemy* parent = SpawnParent();
    CEnemy* ball = SpawnType(202, 200.0f, 600.0f, -1, parent);
    Step();
    EXPECT_EQ(ball->angle, 0.0f);
    SeedRandom(SeedFor(height, bounceHeight));
    Step();
    EXPECT_EQ(ball->counter, height);
    EXPECT_EQ(ball->vx, -2.0f);
    EXPECT_EQ(ball->angle, 10.0f);
    EXPECT_FLOAT_EQ(ball->vy, 0.6f);  // falls 0.3 more each frame
    // Down to the ground at no more than 12, then up again.
    float fastest = 0.0f;
    for (int i = 0; i < 200 && ball->vy >= 0.0f; ++i) {
      fastest = std::max(fastest, ball->vy);
      Step();
    }
    EXPECT_EQ(fastest, 12.0f);
    EXPECT_EQ(ball->vy, takeOff[height]);
    EXPECT_FLOAT_EQ(ball->y, kFloorY + takeOff[height]);  // off the ground at once
    EXPECT_EQ(ball->angle, 10.0f * static_cast<float>(ball->age - 1));
    EXPECT_EQ(ball->stateTimer, 0);  // it has a parent
  }
}

TEST_F(RainAndBallTest, TheBallTurnsAtAWall) {
  // Bouncing left toward the brick wall of column 0.
  CEnemy* ball = SpawnType(202, 80.0f, kFloorY, -1, SpawnParent());
  Step(2);
  EXPECT_EQ(ball->vx, -2.0f);
  for (int i = 0; i < 60 && ball->vx < 0.0f; ++i) Step();
  EXPECT_EQ(ball->vx, 2.0f);
  EXPECT_GE(ball->x - 12.0f, 32.0f);
}

TEST_F(RainAndBallTest, ABallWithoutAParentBurstsAfter121Frames) {
  harness::SpawnRecorder rec;
  CEnemy* ball = SpawnType(202, 200.0f, 600.0f);
  Step(121);
  ASSERT_TRUE(Alive(ball));
  EXPECT_EQ(ball->stateTimer, 121);
  const float x = ball->x, y = ball->y;
  Step();
  EXPECT_FALSE(Alive(ball));
  ASSERT_EQ(rec.trace.effects.size(), 1u);
  EXPECT_EQ(rec.trace.effects[0].kind, 0);
  EXPECT_EQ(rec.trace.effects[0].x, x);
  EXPECT_EQ(rec.trace.effects[0].y, y);
  EXPECT_EQ(rec.trace.effects[0].frame, 122);
  EXPECT_TRUE(rec.trace.drops.empty());
}

TEST_F(RainAndBallTest, ABallOutlivesItsParentBy121Frames) {
  CEnemy* parent = SpawnParent();
  CEnemy* ball = SpawnType(202, 200.0f, 600.0f, -1, parent);
  Step(150);
  ASSERT_TRUE(Alive(ball));
  EXPECT_EQ(ball->stateTimer, 0);
  parent->Release();  // the boss is gone; the ball runs after it in the pass
  Step();
  ASSERT_FALSE(Alive(parent));
  EXPECT_EQ(ball->parent, nullptr);
  EXPECT_EQ(ball->stateTimer, 1);
  Step(120);
  ASSERT_TRUE(Alive(ball));
  Step();
  EXPECT_FALSE(Alive(ball));
}

TEST_F(RainAndBallTest, AShotDownBallBurstsOnce) {
  harness::SpawnRecorder rec;
  CEnemy* ball = SpawnType(202, 200.0f, 600.0f, 1, SpawnParent());
  Step(5);
  ball->hit = 1;
  Step();
  EXPECT_EQ(ball->invincible, 4);
  ball->hp = 0;
  Step();
  EXPECT_FALSE(Alive(ball));
  EXPECT_EQ(rec.trace.effects.size(), 1u);
  Step(5);
  EXPECT_EQ(rec.trace.effects.size(), 1u);
}

// Each type alive near the player with and without a parent, then shot down:
// no NaN, no runaway and nothing left that should be gone.
TEST_F(RainAndBallTest, SeededSoak) {
  SeedRandom(3);
  CEnemy* parent = SpawnParent();
  for (int type : {200, 201, 202}) {
    SpawnType(type, Player().x + 60.0f, 700.0f, 1);
    SpawnType(type, Player().x + 120.0f, 700.0f, -1, parent);
  }
  auto finite = [this] {
    for (const CEnemy* e : Enemies().objects) {
      if (!std::isfinite(e->x) || !std::isfinite(e->y) || !std::isfinite(e->vx) || !std::isfinite(e->vy)) return false;
    }
    return true;
  };
  auto keepPlayerAlive = [this] { Player().hp[Player().character & 1] = 28; };
  for (int i = 0; i < 400; ++i) {
    keepPlayerAlive();
    Step();
    ASSERT_TRUE(finite()) << i;
    ASSERT_LT(g_World.enemyBulletList->Count(), 400u);
  }
  // No ball without a parent outlives its 121 frames.
  for (const CEnemy* e : Enemies().objects) {
    if (e->type == 202) {
      EXPECT_NE(e->parent, nullptr);
    }
  }
  for (CEnemy* e : Enemies().objects) e->hp = 0;
  for (int i = 0; i < 300; ++i) {
    keepPlayerAlive();
    Step();
    ASSERT_TRUE(finite()) << i;
  }
  int left = 0;
  for (const CEnemy* e : Enemies().objects) {
    EXPECT_NE(e->type, 202);
    left += e->type == 200 || e->type == 201 ? 1 : 0;
  }
  EXPECT_EQ(left, 4);  // the rain makers ignore their hit points until age 10000
}

}  // namespace

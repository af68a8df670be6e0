// The steering enemies: the homing turn, the silo's missiles and their launch,
// the homing flier, the returning bombers and the bouncing wheel.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "enemies/enemy_common.h"
#include "engine/util/math_tables.h"
#include "game/objects/drop_item_list.h"
#include "game/objects/player.h"
#include "game/stage/stage_map.h"
#include "game/stage/tile_query.h"
#include "tests/enemies/recorded_output.h"
#include "tests/game/enemy/enemy_fixture.h"
#include "tests/support/spawn_recorder.h"

namespace {

using namespace enemy_test;

constexpr int kBank = 3;  // demo bank 3 holds type 300 + index

class MissileFixture : public EnemyFixture {
 protected:
  // One frame of play; the enemy's place is put back so long flights stay on screen.
  void StepHeld(CEnemy* e) {
    const float x = e->x, y = e->y;
    ASSERT_TRUE(h_.Step());
    e->x = x;
    e->y = y;
  }
  std::size_t CountType(int type) {
    std::size_t n = 0;
    for (const CEnemy* e : Enemies().objects) n += e->type == type ? 1 : 0;
    return n;
  }
  // A tile with open air around (col, row); with `wallRight` the tile to its
  // right is solid instead.
  bool FindSpot(bool wallRight, int* col, int* row) {
    const int c0 = PixelToTile(ViewX()), r0 = PixelToTile(ViewY());
    for (int r = r0 + 2; r < r0 + 14; ++r) {
      for (int c = c0 + 1; c < c0 + 19; ++c) {
        bool open = true;
        for (int dr = -1; dr <= 1 && open; ++dr) {
          for (int dc = -1; dc <= 0 && open; ++dc) open = Map().TileKind(c + dc, r + dr) == TileCollision::Passable;
        }
        if (!open) continue;
        const bool rightSolid = Map().TileKind(c + 1, r) == TileCollision::Solid;
        bool rightOpen = true;
        for (int dr = -2; dr <= 2; ++dr)
          rightOpen = rightOpen && Map().TileKind(c + 1, r + dr) == TileCollision::Passable;
        if (wallRight ? rightSolid : rightOpen) {
          *col = c;
          *row = r;
          return true;
        }
      }
    }
    return false;
  }
};

TEST(HomingDifference, TruncatesThenFoldsIntoAHalfTurn) {
  const struct {
    float heading, aim;
    std::int32_t d;
  } cases[] = {
      {10.9f, 8.0f, 2},  // truncated before anything else: no turn
      {11.0f, 8.0f, 3},      {-2.9f, 0.0f, -2},  {0.0f, 190.0f, 170},  {190.0f, 0.0f, -170},  {180.0f, 0.0f, 180},
      {-180.0f, 0.0f, -180}, {359.5f, 0.0f, -1}, {-400.0f, 0.0f, -40}, {-540.0f, 0.0f, -180},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(enemy_rules::HomingDifference(c.heading, c.aim), c.d) << c.heading << " - " << c.aim;
  }
}

TEST_F(MissileFixture, TheHomingTurnMovesOneDegreeOnlyBeyondTwo) {
  CEnemy* e = SpawnType(304, ViewX() + 256.0f + 200.0f, ViewY() + 300.0f);
  Player().x = e->x + 200.0f;
  const float aim = enemy_rules::AimAtPlayer(*e);
  const struct {
    float offset, turned;
  } cases[] = {{3.5f, 2.5f}, {2.9f, 2.9f}, {0.0f, 0.0f}, {-2.9f, -2.9f}, {-3.5f, -2.5f}, {200.0f, 201.0f}};
  for (const auto& c : cases) {
    e->homeX = aim + c.offset;
    e->homeY = 1.75f;
    enemy_rules::HomingTurn(*e);
    EXPECT_EQ(e->aimAngle, aim);
    EXPECT_NEAR(e->homeX, aim + c.turned, 1e-4f) << c.offset;
    EXPECT_FLOAT_EQ(e->vx, CosDeg(e->homeX) * 1.75f);
    EXPECT_FLOAT_EQ(e->vy, SinDeg(e->homeX) * 1.75f);
  }
}

TEST_F(MissileFixture, ALaunchedMissileRisesFor45FramesThenHomesAtOne) {
  for (const float offset : {0.0f, 29.0f}) {
    g_World.enemyList->Clear();
    CEnemy* m = SpawnType(302, ViewX() + 256.0f + 200.0f, ViewY() + 300.0f);
    m->childParam = offset;
    m->childParam2 = 1.0f;
    StepHeld(m);
    EXPECT_FLOAT_EQ(m->vx, CosDeg(-105.0f + offset) * 12.0f) << offset;
    EXPECT_FLOAT_EQ(m->vy, SinDeg(-105.0f + offset) * 12.0f) << offset;
    for (int i = 1; i < 45; ++i) StepHeld(m);
    EXPECT_EQ(m->childParam2, 1.0f);
    EXPECT_EQ(m->age, 45);
    StepHeld(m);  // the launch ends and homing is set up in the same frame
    EXPECT_EQ(m->childParam2, 0.0f);
    EXPECT_EQ(m->age, 1);
    EXPECT_EQ(m->homeY, 1.0f);
    EXPECT_NEAR(std::hypot(m->vx, m->vy), 1.0f, 1e-5f);
  }
}

TEST_F(MissileFixture, AMissileWithoutAParentHomesFromItsFirstFrame) {
  CEnemy* m = SpawnType(302, ViewX() + 256.0f + 200.0f, ViewY() + 300.0f);
  Player().x = m->x - 300.0f;
  ASSERT_TRUE(h_.Step());
  EXPECT_EQ(m->childParam2, 0.0f);
  EXPECT_EQ(m->homeY, 1.0f);
  EXPECT_NEAR(std::hypot(m->vx, m->vy), 1.0f, 1e-5f);
  EXPECT_EQ(m->direction, -1);
}

TEST_F(MissileFixture, AMissileInNeitherPhaseNeverMoves) {
  CEnemy* m = SpawnType(302, ViewX() + 256.0f + 200.0f, ViewY() + 300.0f);
  m->childParam2 = 0.5f;
  const float x = m->x, y = m->y;
  for (int i = 0; i < 60; ++i) ASSERT_TRUE(h_.Step());
  EXPECT_EQ(m->x, x);
  EXPECT_EQ(m->y, y);
}

// Missiles are told apart by what the world records of their births, not by
// their addresses: a missile deleted earlier may leave its memory to the next
// one (an optimised build without the sanitizer's quarantine does).
TEST_F(MissileFixture, TheSiloLaunchesAt60_80_100And120OfItsCycle) {
  harness::SpawnRecorder rec;
  CEnemy* silo = SpawnType(351, ViewX() + 256.0f + 200.0f, ViewY() + 300.0f);
  silo->hp = 0;  // it ignores its hit points
  int fresh = 0;
  for (int frame = 0; frame < 470; ++frame) {
    ASSERT_TRUE(h_.Step());
    ASSERT_TRUE(Alive(silo));
    for (const CEnemy* m : silo->children) {
      // A missile in the frame of its launch (it has run once).
      if (m->childParam2 != 1.0f || m->age != 1) continue;
      ++fresh;
      EXPECT_EQ(m->type, 302);
      EXPECT_GE(m->childParam, 0.0f);
      EXPECT_LE(m->childParam, 29.0f);
      EXPECT_EQ(m->childParam, std::floor(m->childParam));
    }
  }
  std::vector<std::int64_t> launchAges;
  for (const auto& e : rec.trace.enemies) {
    if (e.parent != silo) continue;
    EXPECT_EQ(e.type, 302);
    launchAges.push_back(e.frame - 1);  // the silo is 0 in the first frame
  }
  EXPECT_EQ(launchAges, (std::vector<std::int64_t>{60, 80, 100, 120}));
  EXPECT_EQ(fresh, 4);
}

TEST_F(MissileFixture, TheFlierHomesAtOnePointSevenFiveWithAWobble) {
  CEnemy* f = SpawnType(304, ViewX() + 256.0f + 200.0f, ViewY() + 300.0f);
  Player().x = f->x + 150.0f;
  StepHeld(f);
  const float h0 = f->homeX;
  EXPECT_NEAR(h0, f->aimAngle, 1.0001f);
  EXPECT_FLOAT_EQ(f->vx, CosDeg(h0) * 1.75f);
  EXPECT_FLOAT_EQ(f->vy, SinDeg(h0) * 1.75f);  // the wobble is 0 at age 0
  StepHeld(f);
  EXPECT_FLOAT_EQ(f->vy, SinDeg(f->homeX) * 1.75f + SinDeg(3.0f) * 3.0f);
  EXPECT_EQ(f->direction, 1);
}

TEST_F(MissileFixture, TheFlierDiesTheStandardWay) {
  CEnemy* f = SpawnType(304, ViewX() + 256.0f + 200.0f, ViewY() + 300.0f);
  f->hp = 0;
  const std::size_t effects = g_World.effectList->Count();
  ASSERT_TRUE(h_.Step());
  EXPECT_FALSE(Alive(f));
  EXPECT_EQ(g_World.effectList->Count(), effects + 1);
}

struct BomberCase {
  int type;
  int hiddenFrames;
  std::int16_t returnHp;
  std::size_t fanCount;
};

class BomberTest : public MissileFixture, public ::testing::WithParamInterface<BomberCase> {};

TEST_P(BomberTest, HidesWithoutFiringThenComesBack512PixelsRightOfThePlayer) {
  const BomberCase c = GetParam();
  CEnemy* b = Spawn(kBank, c.type - 300, Player().x + 200.0f, ViewY() + 300.0f);
  ASSERT_NE(b, nullptr);
  ASSERT_TRUE(h_.Step());
  EXPECT_EQ(g_World.enemyBulletList->Count(), c.fanCount);  // the first fan, upward
  EXPECT_EQ(b->vx, -4.0f);                                  // toward the player on the left
  EXPECT_EQ(b->direction, -1);

  b->hp = 0;
  ASSERT_TRUE(h_.Step());
  ASSERT_TRUE(Alive(b));
  EXPECT_EQ(b->alpha, 0);
  EXPECT_EQ(b->harmful, 0);
  EXPECT_EQ(b->shootable, 0);
  EXPECT_EQ(b->counter, c.hiddenFrames);
  g_World.enemyBulletList->Clear();

  // Hidden: it keeps swinging about the player but fires nothing, even when
  // the 90-frame cycle comes round.
  for (int i = 1; i < c.hiddenFrames; ++i) {
    const float vxBefore = b->vx;  // it looks where it flew before this frame's push
    ASSERT_TRUE(h_.Step());
    ASSERT_TRUE(Alive(b)) << i;
    EXPECT_EQ(b->direction, vxBefore > 0.0f ? 1 : -1);
    EXPECT_LE(std::fabs(b->vx), 4.0f);
  }
  EXPECT_EQ(b->counter, 1);
  EXPECT_EQ(g_World.enemyBulletList->Count(), 0u);
  EXPECT_EQ(b->alpha, 0);

  const float playerX = Player().x;
  ASSERT_TRUE(h_.Step());
  EXPECT_EQ(b->counter, 0);
  EXPECT_EQ(b->alpha, 255);
  EXPECT_EQ(b->harmful, 1);
  EXPECT_EQ(b->shootable, 1);
  EXPECT_EQ(b->hp, c.returnHp);
  EXPECT_EQ(b->direction, -1);
  // Placed with vx -4; the swing of before may already push it 0.05 back.
  EXPECT_TRUE(b->vx == -4.0f || b->vx == -3.95f) << b->vx;
  EXPECT_EQ(b->x, playerX + 512.0f + b->vx);
}

INSTANTIATE_TEST_SUITE_P(Bombers, BomberTest,
                         ::testing::Values(BomberCase{310, 420, 50, 4}, BomberCase{311, 480, 60, 6}),
                         [](const ::testing::TestParamInfo<BomberCase>& info) {
                           return "Type" + std::to_string(info.param.type);
                         });

TEST_F(MissileFixture, TheBomberOvershootsThePlayerBrakesAndSwingsBack) {
  CEnemy* b = SpawnType(310, ViewX() + 256.0f + 100.0f, ViewY() + 300.0f);
  b->vx = -4.0f;
  b->age = 1;  // past the set-up
  b->x = Player().x - 1.0f;
  StepHeld(b);
  EXPECT_EQ(b->phase, 1);
  EXPECT_FLOAT_EQ(b->vx, -3.95f);
  b->vx = 3.99f;
  StepHeld(b);
  EXPECT_EQ(b->vx, 4.0f);  // capped
  b->x = Player().x + 1.0f;
  StepHeld(b);
  EXPECT_EQ(b->phase, 2);
  EXPECT_FLOAT_EQ(b->vx, 3.95f);
  EXPECT_EQ(b->direction, 1);
  EXPECT_FLOAT_EQ(b->vy, 2.0f * SinDeg(static_cast<float>((b->age - 1) * 2)));
}

TEST_F(MissileFixture, TheWheelSpinsAndZigzagsAtSixAndAHalf) {
  int col = 0, row = 0;
  ASSERT_TRUE(FindSpot(false, &col, &row));
  CEnemy* w = Spawn(kBank, 12, col * 32.0f + 16.0f, row * 32.0f + 28.0f);
  ASSERT_NE(w, nullptr);
  Player().x = w->x - 200.0f;
  StepHeld(w);
  EXPECT_EQ(w->vx, -4.0f);
  EXPECT_EQ(w->vy, 6.5f);
  EXPECT_EQ(w->angle, 10.0f);
  EXPECT_EQ(w->pivotX, 0.0f);
  EXPECT_EQ(w->pivotY, -16.0f);
  StepHeld(w);
  EXPECT_EQ(w->angle, 20.0f);
  EXPECT_EQ(w->vx, -4.0f);  // age 0 only
}

// In mid-air or standing on a floor, a wheel against a wall bursts on its
// first frame: landing does not skip the wall test.
TEST_F(MissileFixture, AWheelAgainstAWallBurstsOnItsFirstFrameWithoutADrop) {
  for (const bool onFloor : {false, true}) {
    SCOPED_TRACE(onFloor ? "on a floor" : "in mid-air");
    Enemies().Clear();
    int col = 0, row = 0;
    if (onFloor) {
      // A room of the view's screen: open air, a floor under row 8, a wall
      // right of column 7.
      const int sx = static_cast<int>(ViewX()) / 512, sy = static_cast<int>(ViewY()) / 480;
      StageScreen* screen = Map().stageData.grid[sx][sy].get();
      ASSERT_NE(screen, nullptr);
      for (int c = 0; c < 16; ++c) {
        for (int r = 0; r < 15; ++r) screen->chip[1][TileIndex(c, r)] = (r == 9 || c == 8) ? 4 : 0;
      }
      col = sx * 16 + 7;
      row = sy * 15 + 8;
    } else {
      ASSERT_TRUE(FindSpot(true, &col, &row));
    }
    const float feet = onFloor ? row * 32.0f + 31.0f : row * 32.0f + 28.0f;
    CEnemy* w = Spawn(kBank, 12, (col + 1) * 32.0f - 13.0f, feet);
    ASSERT_NE(w, nullptr);
    if (onFloor) w->x = (col + 1) * 32.0f - static_cast<float>(w->width / 2);  // touching the wall
    Player().x = w->x + 100.0f;                                                // faces right, into the wall
    const std::size_t effects = g_World.effectList->Count();
    const std::size_t drops = g_World.dropItemList->Count();
    ASSERT_TRUE(h_.Step());
    EXPECT_FALSE(Alive(w));
    EXPECT_EQ(g_World.effectList->Count(), effects + 1);
    EXPECT_EQ(g_World.dropItemList->Count(), drops);
  }
}

// The bombers fire upward: four (310) or six (311) bullets 20 degrees apart
// about -90, pattern 32, kind 5, speed 4, damage 4, from 24 above.
TEST_P(BomberTest, TheFanGoesUpward) {
  const BomberCase c = GetParam();
  harness::SpawnRecorder rec;
  CEnemy* b = Spawn(kBank, c.type - 300, Player().x + 200.0f, ViewY() + 300.0f);
  ASSERT_NE(b, nullptr);
  ASSERT_TRUE(h_.Step());  // age 0
  const auto fired = rec.BulletsIn(1);
  ASSERT_EQ(fired.size(), c.fanCount);
  ExpectFan(fired, 0, {32, 5, 4, 4.0f, 0.0f, -24.0f, 10.0f, -90.0f, 20.0f, static_cast<int>(c.fanCount)}, b,
            b->x - b->vx, b->y - b->vy, b->direction);
  for (const auto& bullet : fired) EXPECT_LT(bullet.angle, -30.0f);  // all of them up
}

// The wheel takes off from a floor at 6.5 up and turns down from a ceiling at
// 6.5: it zigzags between them.
TEST_F(MissileFixture, TheWheelBouncesOffTheFloorAndTheCeiling) {
  // A column of open air with a floor below and a ceiling above, found by
  // dropping down from an open tile and rising up from it.
  int col = 0, row = 0;
  ASSERT_TRUE(FindSpot(false, &col, &row));
  int floorRow = row, ceilingRow = row;
  while (floorRow < row + 30 && Map().TileKind(col, floorRow + 1) == TileCollision::Passable) ++floorRow;
  while (ceilingRow > row - 30 && Map().TileKind(col, ceilingRow - 1) == TileCollision::Passable) --ceilingRow;
  CEnemy* w = Spawn(kBank, 12, col * 32.0f + 16.0f, row * 32.0f + 28.0f);
  ASSERT_NE(w, nullptr);
  Player().x = w->x;  // straight above or below: it rolls right
  bool landed = false, bumped = false;
  for (int i = 0; i < 200 && Alive(w) && !(landed && bumped); ++i) {
    const float vyBefore = w->vy;
    const float x = w->x;
    ASSERT_TRUE(h_.Step());
    if (!Alive(w)) break;
    w->x = x;  // held in its column so no wall ends it
    if (vyBefore > 0.0f && w->vy == -6.5f) landed = true;
    if (vyBefore < 0.0f && w->vy == 6.5f) bumped = true;
    EXPECT_EQ(std::fabs(w->vy), 6.5f);
  }
  const bool floorBelow = Map().TileKind(col, floorRow + 1) == TileCollision::Solid;
  const bool ceilingAbove = Map().TileKind(col, ceilingRow - 1) == TileCollision::Solid;
  if (floorBelow) {
    EXPECT_TRUE(landed);
  }
  if (ceilingAbove) {
    EXPECT_TRUE(bumped);
  }
  EXPECT_TRUE(floorBelow || ceilingAbove);
}

}  // namespace

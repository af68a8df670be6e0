// Platforms and lifts in a stage, with the player standing on them.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/util/math_tables.h"
#include "game/objects/enemy_bullet_list.h"
#include "game/objects/player.h"
#include "game/stage/stage_map.h"
#include "game/stage/tile_query.h"
#include "game/world/pattern.h"
#include "tests/game/enemy/enemy_fixture.h"
#include "tests/support/spawn_recorder.h"

namespace {

using namespace enemy_test;

// The start screen (0, 1) of the demo stage: ground with its top at y 928, a
// brick wall in column 0 and a two-tile pillar in column 9 (x 288-319) on
// the ground. Everything else on the screen is open air.
constexpr float kFloorY = 927.0f;
constexpr float kPillarLeft = 288.0f;

class PlatformTest : public EnemyFixture {
 protected:
  void SetUp() override {
    EnemyFixture::SetUp();
    ASSERT_EQ(Map().TileKind(5, 29), TileCollision::Solid);
    ASSERT_EQ(Map().TileKind(9, 28), TileCollision::Solid);
    ASSERT_EQ(Map().TileKind(5, 28), TileCollision::Passable);
  }
  // A platform of `type` at (x, y) that the player can stand on without harm,
  // as its stage data would make it.
  // A platform to stand on (harmless, whatever its pattern says).
  CEnemy* Platform(int type, float x, float y, std::int8_t direction = 1, std::uint32_t flags = 0) {
    EnemyPattern(type / 100, type % 100).flags |= kPatternStandOn | kPatternHarmless | flags;
    return SpawnType(type, x, y, direction);
  }
  // The player standing still on top of the platform, in its middle.
  void Board(const CEnemy* e) {
    CPlayer& p = Player();
    p.x = e->x;
    p.y = e->y - static_cast<float>(e->height);
    p.vx = p.vy = 0.0f;
    p.SetAnimation(PlayerAnim::Stand);
  }
  bool OnTop(const CEnemy* e) { return Player().y == e->y - static_cast<float>(e->height); }
  // Seeds the generator so that the next random drop is a large health item.
  static void SeedForAnItem() {
    for (std::uint32_t seed = 1;; ++seed) {
      SeedRandom(seed);
      if (Random() % 1000u < 30u) {
        SeedRandom(seed);
        return;
      }
    }
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) ASSERT_TRUE(h_.Step());
  }
  // Steps with a rider simulated by the stood-on flag the player's landing
  // test would set.
  void StepRidden(int frames = 1, CEnemy* e = nullptr) {
    for (int i = 0; i < frames; ++i) {
      e->stoodOn = 1;
      ASSERT_TRUE(h_.Step());
    }
  }
};

// Every platform carries a player standing on it: he keeps his place on top
// and moves sideways with it, while the platform moves as its type says.
TEST_F(PlatformTest, APlayerStandingOnEachPlatformRidesIt) {
  const struct {
    int type;
    float x, y;
    int boardAfter;  // frames run before the player steps on
    int frames;
    float dx, dy;  // how far the platform has moved after all frames
  } cases[] = {
      // Rolls right 2 pixels a frame from its second frame on.
      {13, 150.0f, kFloorY, 0, 40, 78.0f, 0.0f},
      // Starts to roll once stood on: the landing sets the flag in frame 1.
      {45, 100.0f, kFloorY, 0, 40, 39.0f, 0.0f},
      // Without a parent its first move takes it 70 pixels right, onto the
      // circle at angle 0; then one degree a frame.
      {53, 200.0f, 700.0f, 1, 60, 70.0f * CosDeg(60.0f) - 70.0f, 70.0f * SinDeg(60.0f)},
      // The rider arms it: 1 + 2 + ... + 20 pixels in 21 frames.
      {57, 200.0f, 700.0f, 0, 21, 0.0f, 210.0f},
      // 61 frames of waiting, then 3 pixels a frame to the right.
      {58, 100.0f, kFloorY, 0, 81, 60.0f, 0.0f},
      // Hangs for 241 frames, then sinks 2 pixels a frame.
      {315, 200.0f, 700.0f, 0, 260, 0.0f, 38.0f},
      {316, 200.0f, 700.0f, 0, 260, 0.0f, 38.0f},
      // Falls from the 26th frame after the landing of frame 1, with 0.5 more
      // each frame: 0.5 + 1 + ... + 7.5.
      {338, 200.0f, 600.0f, 0, 41, 0.0f, 60.0f},
      {345, 200.0f, 600.0f, 0, 41, 0.0f, 60.0f},
      // This screen lies far above the lift's stop: it arrives at once.
      {325, 200.0f, 800.0f, 0, 30, 0.0f, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.type));
    Enemies().Clear();
    CEnemy* e = Platform(c.type, c.x, c.y);
    ASSERT_NE(e, nullptr);
    Step(c.boardAfter);
    const float x0 = e->x, y0 = e->y;
    Board(e);
    Step(2);  // he lands, and the platform reads the flag on the next frame
    ASSERT_TRUE(OnTop(e));
    const float offset = Player().x - e->x;
    for (int i = 2; i < c.frames; ++i) {
      Step();
      ASSERT_TRUE(Alive(e)) << i;
      ASSERT_TRUE(OnTop(e)) << i;
      ASSERT_NEAR(Player().x - e->x, offset, 1e-3f) << i;
    }
    EXPECT_NEAR(e->x - x0, c.dx, 1e-3f);
    EXPECT_NEAR(e->y - y0, c.dy, 1e-3f);
    EXPECT_EQ(g_World.inputEnabled, 1);
  }
}

TEST_F(PlatformTest, TheRollingPlatformRollsOnlyOnAFloorAndTurnsAtAWall) {
  // In the air it does not roll and falls 0.2 more each frame, at most 9.
  CEnemy* e = Platform(13, 200.0f, 500.0f);
  Step(2);
  EXPECT_EQ(e->counter, 1);
  EXPECT_EQ(e->vx, 0.0f);
  EXPECT_FLOAT_EQ(e->vy, 0.2f);  // no fall at age 1
  Step(10);
  EXPECT_FLOAT_EQ(e->vy, 2.2f);
  Step(50);
  EXPECT_EQ(e->vy, 9.0f);
  EXPECT_EQ(e->vx, 0.0f);
  EXPECT_EQ(e->pivotX, 0.0f);
  EXPECT_EQ(e->pivotY, -29.0f);
  // It spins 10 degrees a frame from age 2.
  EXPECT_FLOAT_EQ(e->angle, 600.0f);

  // On the ground toward the pillar: back at 2 pixels a frame.
  Enemies().Clear();
  e = Platform(13, kPillarLeft - 40.0f, kFloorY);
  Step(2);
  EXPECT_EQ(e->vx, 2.0f);
  Step(20);
  EXPECT_EQ(e->counter, -1);
  EXPECT_EQ(e->vx, -2.0f);
  EXPECT_LT(e->x + 12.0f, kPillarLeft);
}

TEST_F(PlatformTest, TheRollingPlatformDiesTheStandardWayAndTheOthersIgnoreTheirHitPoints) {
  harness::SpawnRecorder rec;
  CEnemy* roller = Platform(13, 200.0f, kFloorY);
  Step(3);
  roller->hp = 0;
  const float x = roller->x;
  SeedForAnItem();
  Step();
  EXPECT_FALSE(Alive(roller));
  ASSERT_EQ(rec.trace.effects.size(), 1u);
  EXPECT_EQ(rec.trace.effects[0].kind, 0);
  EXPECT_EQ(rec.trace.effects[0].x, x);
  ASSERT_EQ(rec.trace.drops.size(), 1u);  // a random drop
  EXPECT_EQ(rec.trace.drops[0].lifetime, 600);

  rec.trace.Clear();
  std::vector<CEnemy*> others;
  for (int type : {45, 53, 57, 58, 315, 316, 325, 338, 345}) {
    others.push_back(Platform(type, 100.0f + static_cast<float>(others.size()) * 40.0f, 600.0f));
  }
  for (CEnemy* e : others) e->hp = -5;
  Step(10);
  for (CEnemy* e : others) EXPECT_TRUE(Alive(e)) << e->type;
  EXPECT_TRUE(rec.trace.effects.empty());
}

TEST_F(PlatformTest, TheCartRollsRightFromTheFirstStandUntilAWallAndTriesAgainWhenStoodOn) {
  CEnemy* cart = Platform(45, kPillarLeft - 40.0f, kFloorY);
  cart->hp = -3;
  Step(5);
  EXPECT_EQ(cart->vx, 0.0f);
  EXPECT_EQ(cart->phase, 0);
  EXPECT_EQ(cart->invincible, 4);  // 5 every frame, counted down once by the update

  StepRidden(1, cart);
  EXPECT_EQ(cart->vx, 1.0f);
  EXPECT_EQ(cart->phase, 0);
  Step();  // without the player, on its own
  EXPECT_EQ(cart->vx, 1.0f);
  EXPECT_EQ(cart->phase, 1);
  EXPECT_EQ(cart->animation, 1);
  // The pillar stops it: animation 0 again, and standing on it again does not
  // push it through.
  Step(40);
  EXPECT_EQ(cart->vx, 0.0f);
  EXPECT_EQ(cart->animation, 0);
  const float x = cart->x;
  EXPECT_LE(x + 12.0f + 1.0f, kPillarLeft + 1.0f);
  StepRidden(10, cart);
  EXPECT_EQ(cart->x, x);
  EXPECT_EQ(cart->vx, 0.0f);
  EXPECT_EQ(cart->direction, 1);
  EXPECT_TRUE(Alive(cart));
}

TEST_F(PlatformTest, TheCirclerGoesRoundShootsAt64EveryFourSecondsAndLeavesAPlatform) {
  Player().x = 150.0f;
  harness::SpawnRecorder rec;
  CEnemy* c = Spawn(0, 51, 400.0f, 700.0f);
  ASSERT_NE(c, nullptr);
  c->hp = 10;
  Step();
  EXPECT_EQ(c->direction, -1);  // faces the player
  EXPECT_EQ(c->homeX, 330.0f);
  EXPECT_EQ(c->homeY, 700.0f);
  EXPECT_EQ(c->x, 400.0f);  // angle 0: its spawn point
  EXPECT_EQ(c->animation, 1);
  Step(90);  // the last update ran at age 90
  EXPECT_FLOAT_EQ(c->x, 330.0f + CosDeg(90.0f) * 70.0f);
  EXPECT_FLOAT_EQ(c->y, 700.0f + SinDeg(90.0f) * 70.0f);  // clockwise on screen: down first
  EXPECT_EQ(c->vx, 0.0f);
  EXPECT_EQ(c->vy, 0.0f);
  // One bullet straight ahead at age 64, from 38 pixels ahead and 24 up.
  ASSERT_EQ(rec.trace.bullets.size(), 1u);
  const auto b = rec.trace.bullets[0];
  EXPECT_EQ(b.frame, 65);
  EXPECT_EQ(b.pattern, 0);
  EXPECT_EQ(b.kind, 0);
  EXPECT_EQ(b.damage, 2);
  EXPECT_EQ(b.speed, 5.0f);
  EXPECT_EQ(b.angle, 180.0f);
  EXPECT_FLOAT_EQ(b.x, 330.0f + CosDeg(64.0f) * 70.0f - 38.0f);
  EXPECT_FLOAT_EQ(b.y, 700.0f + SinDeg(64.0f) * 70.0f - 24.0f);
  EXPECT_EQ(b.firer, nullptr);

  // Destroyed at age 91: effect, drop and a circling platform at the centre.
  rec.trace.Clear();
  c->hp = 0;
  SeedForAnItem();
  Step();
  ASSERT_TRUE(Alive(c));
  ASSERT_EQ(rec.trace.effects.size(), 1u);
  EXPECT_EQ(rec.trace.effects[0].kind, 0);
  ASSERT_EQ(rec.trace.drops.size(), 1u);  // a random drop
  EXPECT_EQ(rec.trace.drops[0].lifetime, 600);
  ASSERT_EQ(rec.trace.enemies.size(), 1u);
  const auto spawn = rec.trace.enemies[0];
  EXPECT_EQ(spawn.type, 53);
  EXPECT_EQ(spawn.x, 330.0f);
  EXPECT_EQ(spawn.y, 700.0f);
  EXPECT_EQ(spawn.parent, c);
  ASSERT_EQ(c->children.size(), 1u);
  CEnemy* platform = c->children.front();
  // The platform ran after its parent had aged to 92: its first move takes
  // it onto the circle at 92 degrees, where the circler goes next.
  EXPECT_NEAR(platform->x, 330.0f + CosDeg(92.0f) * 70.0f, 1e-3f);
  EXPECT_NEAR(platform->y, 700.0f + SinDeg(92.0f) * 70.0f, 1e-3f);
  // They go round together, the platform a degree ahead; the harmless
  // circler still fires at age 304.
  rec.trace.Clear();
  for (int i = 0; i < 250; ++i) {
    Step();
    ASSERT_TRUE(Alive(c));
    ASSERT_EQ(c->harmful, 0);
    ASSERT_EQ(c->shootable, 0);
    ASSERT_EQ(c->animation, 0);
    const float a = static_cast<float>(c->age);
    ASSERT_FLOAT_EQ(c->x, 330.0f + CosDeg(a - 1.0f) * 70.0f);
    ASSERT_NEAR(platform->x, 330.0f + CosDeg(a) * 70.0f, 1e-2f);
    ASSERT_NEAR(platform->y, 700.0f + SinDeg(a) * 70.0f, 1e-2f);
  }
  EXPECT_TRUE(rec.trace.effects.empty());
  EXPECT_TRUE(rec.trace.enemies.empty());
  ASSERT_EQ(rec.trace.bullets.size(), 1u);
  EXPECT_FLOAT_EQ(rec.trace.bullets[0].x, 330.0f + CosDeg(304.0f) * 70.0f - 38.0f);
}

TEST_F(PlatformTest, TheCrusherDropsRestsThirtyFramesRisesAtTwoAndWaitsThirtyOneAtHome) {
  harness::SpawnRecorder rec;
  CEnemy* e = Platform(57, 150.0f, 700.0f);
  Player().x = 400.0f;  // farther than 80: it stays armed
  Step(10);
  EXPECT_EQ(e->phase, 0);
  EXPECT_EQ(e->y, 700.0f);
  Player().x = 150.0f + 79.0f;
  Step();
  EXPECT_EQ(e->phase, 1);
  Step(3);
  EXPECT_EQ(e->vy, 3.0f);  // 1 more each frame
  for (int i = 0; i < 40 && e->phase != 2; ++i) Step();
  ASSERT_EQ(e->phase, 2);
  EXPECT_EQ(e->y, kFloorY);
  int thuds = 0;
  for (const auto& s : rec.trace.sounds) thuds += s.number == 12 ? 1 : 0;
  EXPECT_EQ(thuds, 1);
  // It rests: 30 frames still, then up at 2.
  Player().x = 400.0f;
  Step(30);
  EXPECT_EQ(e->y, kFloorY);
  EXPECT_EQ(e->vy, 0.0f);
  Step();
  EXPECT_EQ(e->vy, -2.0f);
  // Up to its home height, then 31 frames there before it is armed again.
  int rising = 1;
  while (e->timer2 == 0 && rising < 200) {
    Step();
    ++rising;
  }
  EXPECT_EQ(rising, 115);  // 227 pixels at 2, and the frame that snaps it home
  EXPECT_EQ(e->y, 700.0f);
  EXPECT_EQ(e->phase, 2);
  Step(29);
  EXPECT_EQ(e->phase, 2);
  Step();
  EXPECT_EQ(e->phase, 0);
  EXPECT_EQ(e->stateTimer, 0);
  EXPECT_EQ(e->timer2, 0);
  EXPECT_EQ(e->y, 700.0f);
  Step(20);
  EXPECT_EQ(e->phase, 0);  // the player is far: it stays armed
}

// The crusher drops while the player is less than 80 pixels to either
// side of it, not at 80.
TEST_F(PlatformTest, TheCrusherDropsOnlyWithin80PixelsOfThePlayer) {
  for (const float dx : {79.0f, 80.0f, -79.0f, -80.0f}) {
    SCOPED_TRACE(dx);
    Enemies().Clear();
    CEnemy* e = Platform(57, 150.0f, 700.0f);
    ASSERT_NE(e, nullptr);
    Player().x = 150.0f + dx;
    Step();
    EXPECT_EQ(e->phase, std::fabs(dx) < 80.0f ? 1 : 0);
  }
}

TEST_F(PlatformTest, TheShuttleWaits61FramesAtEachWallAndCrossesAtThree) {
  Player().x = 400.0f;
  CEnemy* e = Platform(58, 100.0f, kFloorY);
  Step(60);
  EXPECT_EQ(e->phase, 0);
  Step();
  EXPECT_EQ(e->phase, 1);
  EXPECT_EQ(e->x, 100.0f);
  Step();
  EXPECT_EQ(e->vx, 3.0f);
  // Stopped by the pillar once x + 3 + 12 reaches column 9.
  Step(57);
  EXPECT_EQ(e->phase, 1);
  EXPECT_EQ(e->x, 274.0f);
  Step();
  EXPECT_EQ(e->phase, 2);
  EXPECT_EQ(e->vx, 0.0f);
  EXPECT_EQ(e->x, 274.0f);
  Step(60);
  EXPECT_EQ(e->phase, 2);
  Step();
  EXPECT_EQ(e->phase, 3);
  Step();
  EXPECT_EQ(e->vx, -3.0f);
  // Back to the brick wall of column 0.
  Step(75);
  EXPECT_EQ(e->phase, 3);
  Step();
  EXPECT_EQ(e->phase, 0);
  EXPECT_EQ(e->vx, 0.0f);
  EXPECT_EQ(e->x, 46.0f);
}

TEST_F(PlatformTest, TheTimedFallersHang241FramesThenSinkAtTwoForGood) {
  for (int type : {315, 316}) {
    Enemies().Clear();
    CEnemy* e = Platform(type, 200.0f, 600.0f, -1);
    Step(241);
    EXPECT_EQ(e->vy, 0.0f) << type;
    EXPECT_EQ(e->direction, 1) << type;
    Step();
    EXPECT_EQ(e->vy, 2.0f) << type;
    Step(100);
    EXPECT_EQ(e->y, 600.0f + 202.0f) << type;  // through tiles too
    Step(10);
    EXPECT_EQ(e->y, 600.0f + 222.0f) << type;
  }
}

TEST_F(PlatformTest, TheCrumblingPlatformFalls26FramesAfterTheFirstStandAndBreaksOnTheFloor) {
  for (int type : {338, 345}) {
    SCOPED_TRACE(type);
    Enemies().Clear();
    harness::SpawnRecorder rec;
    CEnemy* e = Platform(type, 200.0f, 800.0f);
    Step(50);
    EXPECT_EQ(e->y, 800.0f);  // nobody on it: it hangs
    StepRidden(1, e);
    EXPECT_EQ(e->counter, 1);
    EXPECT_EQ(e->counter2, 1);
    Step(24);
    EXPECT_EQ(e->vy, 0.0f);
    Step();
    EXPECT_EQ(e->vy, 0.5f);  // the 26th frame
    while (Alive(e)) Step();
    ASSERT_EQ(rec.trace.effects.size(), 1u);
    EXPECT_EQ(rec.trace.effects[0].kind, 0);
    EXPECT_EQ(rec.trace.effects[0].y, kFloorY);
    EXPECT_TRUE(rec.trace.drops.empty());
  }
  // Placed resting on the floor it breaks on its first frame.
  CEnemy* e = Platform(338, 200.0f, kFloorY);
  Step();
  EXPECT_FALSE(Alive(e));
}

// The lift needs a shaft that crosses y 1856. This one is built beside the
// demo stage: screens (5, 3) and (5, 4), an area of their own, open air over
// a ground row at the bottom (feet at y 2367).
class LiftTest : public PlatformTest {
 protected:
  static constexpr float kShaftX = 5 * 512.0f + 256.0f;
  static constexpr float kShaftFloorY = 2367.0f;
  void SetUp() override {
    PlatformTest::SetUp();
    for (int sy : {3, 4}) {
      auto screen = std::make_unique<StageScreen>();
      screen->area = 5;
      if (sy == 4) {
        for (int col = 0; col < kScreenTileColumns; ++col) screen->chip[1][TileIndex(col, 14)] = 1;  // ground
      }
      Map().stageData.grid[5][sy] = std::move(screen);
    }
    PlaceInShaft(kShaftX, kShaftFloorY);
    ASSERT_EQ(Map().TileKind(5 * 16 + 3, 74), TileCollision::Solid);
  }
  // The player at (x, y) with the camera settled on him.
  void PlaceInShaft(float x, float y) {
    Player().x = x;
    Player().y = y;
    Player().vx = Player().vy = 0.0f;
    Map().currentScreenX = 5;
    Map().currentScreenY = PixelToTile(y) / 15;
    const float middle = y - static_cast<float>(Player().height / 2);
    while (Map().UpdateCamera(x, middle, true) != 0) {}
    Map().UpdateCamera(x, middle, true);
  }
};

TEST_F(LiftTest, APlayerRidesTheLiftUpTheShaftWithoutControlUntilItStops) {
  CEnemy* lift = Platform(325, kShaftX, 2200.0f);
  ASSERT_NE(lift, nullptr);
  PlaceInShaft(kShaftX, 2200.0f - static_cast<float>(lift->height));
  Board(lift);
  Step();  // he lands
  EXPECT_EQ(lift->phase, 0);
  Step();  // the lift reads the flag: the ride starts
  EXPECT_EQ(lift->phase, 1);
  EXPECT_EQ(g_World.inputEnabled, 1);
  h_.HoldKey(play_test::kRight);
  int ride = 0;
  float shakeAt60 = 0.0f;
  while (lift->phase == 1 && ride < 400) {
    const float yBefore = lift->y;
    Step();
    ++ride;
    ASSERT_TRUE(Alive(lift));
    ASSERT_TRUE(OnTop(lift)) << ride;
    ASSERT_EQ(Player().x, kShaftX) << ride;  // the held key does nothing
    const float climb = ride == 198  ? 0.0f
                        : ride > 180 ? -8.0f
                        : ride > 150 ? -4.0f
                        : ride > 120 ? -2.0f
                        : ride > 91  ? -1.0f
                                     : 0.0f;
    ASSERT_EQ(lift->y - yBefore, climb) << ride;
    if (lift->phase == 1) {
      ASSERT_EQ(g_World.inputEnabled, 0) << ride;
    }
    if (ride == 59) {
      EXPECT_EQ(g_World.shakeAmplitude, 0.0f);
    }
    if (ride == 60) shakeAt60 = g_World.shakeAmplitude;
  }
  EXPECT_EQ(shakeAt60, 2.5f);  // 3, less the half a frame's shake takes off
  // 29 at 1, 30 at 2, 30 at 4, then 8 until its feet pass above 1856.
  EXPECT_EQ(ride, 198);
  EXPECT_EQ(lift->phase, 2);
  EXPECT_EQ(lift->y, 1855.0f);
  EXPECT_EQ(g_World.inputEnabled, 1);
  EXPECT_EQ(g_World.shakeAmplitude, 6.5f);
  // Control is back: the held key walks him; the lift stays for good.
  Step(3);
  EXPECT_GT(Player().x, kShaftX);
  h_.ReleaseKey(play_test::kRight);
  StepRidden(5, lift);
  EXPECT_EQ(lift->y, 1855.0f);
  EXPECT_EQ(lift->vy, 0.0f);
  EXPECT_EQ(lift->phase, 2);
  EXPECT_EQ(g_World.inputEnabled, 1);
}

TEST_F(LiftTest, TheRideRenewsTheInputLockEveryFrame) {
  CEnemy* lift = Platform(325, kShaftX - 100.0f, 2300.0f);
  StepRidden(1, lift);
  ASSERT_EQ(lift->phase, 1);
  for (int i = 0; i < 50; ++i) {
    g_World.SetInputEnabled(1);  // something else gives control back
    Step();
    ASSERT_EQ(g_World.inputEnabled, 0) << i;
  }
}

TEST_F(LiftTest, ALiftThatVanishesMidRideGivesControlBack) {
  // Removed with the list (a restart or an area change).
  CEnemy* lift = Platform(325, kShaftX - 100.0f, 2300.0f);
  StepRidden(3, lift);
  ASSERT_EQ(g_World.inputEnabled, 0);
  Enemies().Clear();
  EXPECT_EQ(g_World.inputEnabled, 1);
  // Culled far from the view.
  lift = Platform(325, kShaftX - 100.0f, 2300.0f);
  StepRidden(3, lift);
  ASSERT_EQ(g_World.inputEnabled, 0);
  lift->y += 3000.0f;
  Step();
  EXPECT_FALSE(Alive(lift));
  EXPECT_EQ(g_World.inputEnabled, 1);
  // A lift that is not riding leaves the input alone when it goes.
  lift = Platform(325, kShaftX - 100.0f, 2300.0f);
  Step();
  g_World.SetInputEnabled(0);
  Enemies().Clear();
  EXPECT_EQ(g_World.inputEnabled, 0);
  g_World.SetInputEnabled(1);
}

// Every platform type alive near the player, ridden now and then, then hit
// down to 0: nothing goes wrong, nothing is left that should be gone.
TEST_F(PlatformTest, SeededSoak) {
  SeedRandom(5);
  const int types[] = {13, 45, 51, 53, 57, 58, 315, 316, 325, 338, 345};
  std::vector<CEnemy*> live;
  float x = 60.0f;
  for (int type : types) {
    const float y = type == 13 || type == 45 || type == 58 ? kFloorY : 650.0f;
    live.push_back(type == 51 ? Spawn(0, 51, x, y) : Platform(type, x, y));
    ASSERT_NE(live.back(), nullptr);
    x += 40.0f;
  }
  auto finite = [this] {
    for (const CEnemy* e : Enemies().objects) {
      if (!std::isfinite(e->x) || !std::isfinite(e->y) || !std::isfinite(e->vx) || !std::isfinite(e->vy)) return false;
    }
    return true;
  };
  for (int i = 0; i < 300; ++i) {
    if (i % 7 == 0) {
      for (CEnemy* e : Enemies().objects) e->stoodOn = 1;
    }
    Step();
    ASSERT_TRUE(finite()) << i;
    ASSERT_LT(Enemies().Count(), 30u);
  }
  for (CEnemy* e : Enemies().objects) e->hp = 0;
  for (int i = 0; i < 300; ++i) {
    Step();
    ASSERT_TRUE(finite()) << i;
  }
  for (const CEnemy* e : Enemies().objects) {
    // The rolling platform dies; the crumbling ones have broken on the floor.
    EXPECT_NE(e->type, 13);
    EXPECT_NE(e->type, 338);
    EXPECT_NE(e->type, 345);
    if (e->type == 51) {
      EXPECT_EQ(e->harmful, 0);
      EXPECT_EQ(e->children.size(), 1u);  // one platform, not one a frame
    }
  }
  EXPECT_EQ(g_World.inputEnabled, 1);
}

}  // namespace

// The player's control driven by scripted keys over the demo stage: walking
// and creeping, jumps with their cut, falls, ladders, ice, a platform's push,
// the knock-back, and death in a pit with the restart.
#include <gtest/gtest.h>

#include <vector>

#include "tests/game/player/player_stage.h"

namespace {

using namespace player_test;

constexpr float kWalk = 2.6666667f;
constexpr float kCreep = 0.35555556f;

// Places the player on the floor at x on screen (screenX, screenY) and holds
// right until the creep has become a full-speed walk.
void WalkRightAtFullSpeed(PlayerFixture& f, float x, int screenX, int screenY) {
  f.Place(x, kFloorY, screenX, screenY);
  f.h.HoldKey(kRight);
  f.Frames(8);
  ASSERT_FLOAT_EQ(f.Player().vx, kWalk);
}

TEST(PlayerMove, APressCreepsForSevenFramesThenWalksAndStopsOnRelease) {
  PlayerFixture f;
  ASSERT_TRUE(f.started);
  f.Place(200.0f, kFloorY, 0, 1);
  CPlayer& p = f.Player();

  f.h.HoldKey(kRight);
  f.Frames();  // counter 1: the walk starts next frame
  EXPECT_EQ(p.animation, PlayerAnim::WalkStart);
  EXPECT_FLOAT_EQ(p.vx, 0.0f);
  EXPECT_FLOAT_EQ(p.x, 200.0f);
  for (int counter = 2; counter <= 7; ++counter) {
    const float before = p.x;
    f.Frames();
    EXPECT_FLOAT_EQ(p.vx, kCreep) << counter;
    EXPECT_NEAR(p.x - before, kCreep, 1e-4f) << counter;
    EXPECT_EQ(p.animation, PlayerAnim::WalkStart) << counter;
  }
  const float before = p.x;
  f.Frames();  // counter 8
  EXPECT_FLOAT_EQ(p.vx, kWalk);
  EXPECT_NEAR(p.x - before, kWalk, 1e-4f);
  EXPECT_EQ(p.animation, PlayerAnim::Walk);
  EXPECT_EQ(p.direction, 1);

  // Reversing at full speed is full speed the other way at once.
  f.h.ReleaseKey(kRight);
  f.h.HoldKey(kLeft);
  f.Frames();
  EXPECT_FLOAT_EQ(p.vx, -kWalk);
  EXPECT_EQ(p.direction, -1);

  f.h.ReleaseKey(kLeft);
  f.Frames();
  EXPECT_FLOAT_EQ(p.vx, 0.0f);
  EXPECT_EQ(p.animation, PlayerAnim::Stand);
  EXPECT_FLOAT_EQ(p.y, kFloorY);
}

TEST(PlayerMove, AWallStopsTheWalk) {
  PlayerFixture f;
  ASSERT_TRUE(f.started);
  // The pillar at x 288-319 on the start screen.
  f.Place(250.0f, kFloorY, 0, 1);
  f.h.HoldKey(kRight);
  f.Frames(60);
  CPlayer& p = f.Player();
  EXPECT_FLOAT_EQ(p.vx, 0.0f);
  EXPECT_LE(p.x + 10.0f, 288.0f);
  EXPECT_GT(p.x + 10.0f, 280.0f);
}

TEST(PlayerMove, ATapOfJumpIsCutOnReleaseAndAHeldJumpRisesToItsApex) {
  PlayerFixture f;
  ASSERT_TRUE(f.started);
  CPlayer& p = f.Player();

  f.Place(200.0f, kFloorY, 0, 1);
  f.h.PressKey(kJump);
  f.Frames();
  EXPECT_EQ(p.animation, PlayerAnim::Air);
  EXPECT_FLOAT_EQ(p.vy, -10.0f);
  EXPECT_FLOAT_EQ(p.y, kFloorY - 10.0f);
  f.Frames();  // released: cut to -2.5
  EXPECT_FLOAT_EQ(p.vy, -2.5f);
  f.Frames();
  EXPECT_FLOAT_EQ(p.vy, -2.0f);

  // Held: -10, -9.5, ... up to the apex 105 pixels up, then the fall back.
  f.Place(200.0f, kFloorY, 0, 1);
  f.h.HoldKey(kJump);
  float highest = p.y;
  std::vector<float> speeds;
  for (int i = 0; i < 60 && (i == 0 || p.animation != PlayerAnim::Stand); ++i) {
    f.Frames();
    speeds.push_back(p.vy);
    highest = std::min(highest, p.y);
  }
  ASSERT_GE(speeds.size(), 21u);
  for (int i = 0; i < 20; ++i) EXPECT_FLOAT_EQ(speeds[static_cast<std::size_t>(i)], -10.0f + 0.5f * i) << i;
  EXPECT_FLOAT_EQ(highest, kFloorY - 105.0f);
  // Back on the floor: the landing frame, then standing.
  EXPECT_EQ(p.animation, PlayerAnim::Stand);
  EXPECT_FLOAT_EQ(p.y, kFloorY);
  f.h.ReleaseKey(kJump);
}

TEST(PlayerMove, HoldingJumpPast24FramesCutsARisingJump) {
  PlayerFixture f;
  ASSERT_TRUE(f.started);
  CPlayer& p = f.Player();
  // Rising fast in mid-air with the button held 24 frames: the 25th cuts.
  f.Place(200.0f, 700.0f, 0, 1, PlayerAnim::Air);
  f.h.HoldKey(kJump);
  f.Frames(23);
  p.vy = -8.0f;
  f.Frames();  // counter 24: no cut yet
  EXPECT_FLOAT_EQ(p.vy, -7.5f);
  f.Frames();  // counter 25
  EXPECT_FLOAT_EQ(p.vy, -2.5f);
}

TEST(PlayerMove, FallingNeverExceedsTenPixelsAFrame) {
  PlayerFixture f;
  ASSERT_TRUE(f.started);
  CPlayer& p = f.Player();
  f.Place(200.0f, 490.0f, 0, 1, PlayerAnim::Air);
  float fastest = 0.0f;
  int framesAtCap = 0;
  for (int i = 0; i < 80 && p.animation == PlayerAnim::Air; ++i) {
    const float before = p.y;
    f.Frames();
    fastest = std::max(fastest, p.y - before);
    if (p.vy == 10.0f) ++framesAtCap;
  }
  EXPECT_FLOAT_EQ(fastest, 10.0f);
  EXPECT_GT(framesAtCap, 10);
  EXPECT_FLOAT_EQ(p.y, kFloorY);
  EXPECT_EQ(p.animation, PlayerAnim::Land);
  f.Frames();
  EXPECT_EQ(p.animation, PlayerAnim::Stand);
}

TEST(PlayerMove, LadderFromTheGroundClimbsAndStepsOffAtTheTop) {
  PlayerFixture f;
  ASSERT_TRUE(f.started);
  CPlayer& p = f.Player();
  f.Place(kLadderCentreX - 6.0f, kFloorY, 2, 1);
  f.h.HoldKey(kUp);
  f.Frames();
  EXPECT_EQ(p.animation, PlayerAnim::Climb);
  EXPECT_FLOAT_EQ(p.x, kLadderCentreX);
  EXPECT_FLOAT_EQ(p.vx, 0.0f);
  f.Frames();
  EXPECT_FLOAT_EQ(p.vy, -1.7777778f);
  const float start = p.y;
  f.Frames(10);
  EXPECT_NEAR(start - p.y, 10 * 1.7777778f, 1e-3f);
  EXPECT_FLOAT_EQ(p.x, kLadderCentreX);

  // Letting go of the key holds the player on the ladder.
  f.h.ReleaseKey(kUp);
  f.Frames();
  const float held = p.y;
  f.Frames(5);
  EXPECT_FLOAT_EQ(p.y, held);
  EXPECT_TRUE(p.animation == PlayerAnim::Climb || p.animation == PlayerAnim::ClimbTop);

  // Up the shaft into the screen above; the top steps off onto its floor.
  f.h.HoldKey(kUp);
  for (int i = 0; i < 600 && p.animation != PlayerAnim::Stand; ++i) f.Frames();
  EXPECT_EQ(p.animation, PlayerAnim::Stand);
  EXPECT_FLOAT_EQ(p.y, kUpperFloorY);
  f.h.ReleaseKey(kUp);
  f.Frames(3);
  EXPECT_EQ(p.animation, PlayerAnim::Stand);  // the ladder top holds him
  EXPECT_FLOAT_EQ(p.y, kUpperFloorY);

  // Down from the ladder top: back onto the ladder, 20 pixels lower.
  f.h.HoldKey(kDown);
  f.Frames();
  EXPECT_EQ(p.animation, PlayerAnim::ClimbTop);
  EXPECT_FLOAT_EQ(p.y, kUpperFloorY + 20.0f);
}

TEST(PlayerMove, ALadderIsGrabbedInTheAirOnlyAfterFiveFramesOfTheJump) {
  PlayerFixture f;
  ASSERT_TRUE(f.started);
  CPlayer& p = f.Player();
  f.Place(kLadderCentreX + 4.0f, kFloorY, 2, 1);
  f.h.PressKey(kJump);
  f.Frames();
  ASSERT_EQ(p.animation, PlayerAnim::Air);
  f.h.HoldKey(kUp);
  for (int frame = 2; frame <= 6; ++frame) {
    f.Frames();
    EXPECT_EQ(p.animation, PlayerAnim::Air) << frame;
  }
  f.Frames();  // tick 6: the grab
  EXPECT_EQ(p.animation, PlayerAnim::Climb);
  EXPECT_FLOAT_EQ(p.x, kLadderCentreX);
  EXPECT_FLOAT_EQ(p.vx, 0.0f);
  EXPECT_FLOAT_EQ(p.vy, 0.0f);

  // Jump with no up or down lets go.
  f.h.ReleaseKey(kUp);
  f.Frames();
  f.h.PressKey(kJump);
  f.Frames();
  EXPECT_EQ(p.animation, PlayerAnim::Air);
  EXPECT_FLOAT_EQ(p.vy, 0.0f);  // let go
  f.Frames();
  EXPECT_FLOAT_EQ(p.vy, 0.5f);  // and falling
}

TEST(PlayerMove, AHeadBumpStopsTheJumpAndAGrazedCornerNudgesPast) {
  PlayerFixture f;
  ASSERT_TRUE(f.started);
  CPlayer& p = f.Player();
  // Under the block platform of the ice screen (x 704-863, y 800-831).
  f.Place(784.0f, kFloorY, 1, 1);
  f.h.HoldKey(kJump);
  float highest = p.y;
  for (int i = 0; i < 30; ++i) {
    f.Frames();
    highest = std::min(highest, p.y);
  }
  // The head stops at the block's underside (y 862), and gravity already
  // acts in the frame of the bump.
  EXPECT_FLOAT_EQ(highest, 832.0f + 30.0f + 0.5f);
  EXPECT_FLOAT_EQ(p.x, 784.0f);
  f.h.ReleaseKey(kJump);

  // The left edge 3 pixels under the block's right end slides past it.
  f.Frames(40);
  f.Place(871.0f, kFloorY, 1, 1);
  f.h.HoldKey(kJump);
  highest = p.y;
  for (int i = 0; i < 30; ++i) {
    f.Frames();
    highest = std::min(highest, p.y);
  }
  EXPECT_FLOAT_EQ(p.x, 874.0f);  // left edge at 864, just clear of the block
  EXPECT_FLOAT_EQ(highest, kFloorY - 105.0f);
}

TEST(PlayerMove, ASolidEnemyStopsTheWalkAndCanBeStoodOn) {
  PlayerFixture f;
  ASSERT_TRUE(f.started);
  CPlayer& p = f.Player();
  f.Place(340.0f, kFloorY, 0, 1);
  g_World.enemyList->Spawn(0, 6, -1, 400.0f, kFloorY, -1, nullptr);  // bank 0 pattern 6 is solid
  ASSERT_EQ(g_World.enemyList->Count(), 1u);
  CEnemy* block = g_World.enemyList->objects.front();
  f.h.HoldKey(kRight);
  f.Frames(40);
  EXPECT_FLOAT_EQ(p.vx, 0.0f);
  EXPECT_LT(p.x + 10.0f, 388.0f);  // the enemy's left edge
  EXPECT_GT(p.x + 10.0f, 385.0f);

  // Dropping onto it: the player lands on its top and marks it stood on.
  f.h.ReleaseAllInput();
  p.x = 400.0f;
  p.y = 850.0f;
  p.SetAnimation(PlayerAnim::Air);
  for (int i = 0; i < 60 && p.animation != PlayerAnim::Stand; ++i) f.Frames();
  EXPECT_FLOAT_EQ(p.y, kFloorY - static_cast<float>(block->height));
  EXPECT_EQ(block->stoodOn, 1);
}

TEST(PlayerMove, OnIceAFullSpeedSlideSlowsByTheIceFrictionUntilItStops) {
  PlayerFixture f;
  ASSERT_TRUE(f.started);
  CPlayer& p = f.Player();
  ASSERT_NO_FATAL_FAILURE(WalkRightAtFullSpeed(f, 520.0f, 1, 1));
  f.h.ReleaseKey(kRight);
  f.Frames();
  EXPECT_EQ(p.animation, PlayerAnim::Stand);
  EXPECT_FLOAT_EQ(p.vx, kWalk - 0.014814815f);
  int frames = 1;
  while (p.vx > 0.0f && frames < 400) {
    const float before = p.vx;
    f.Frames();
    ++frames;
    if (p.vx > 0.0f) {
      EXPECT_NEAR(before - p.vx, 0.014814815f, 1e-5f) << frames;
    }
  }
  EXPECT_FLOAT_EQ(p.vx, 0.0f);
  EXPECT_GE(frames, 175);
  EXPECT_LE(frames, 181);
  EXPECT_LT(p.x - 10.0f, 768.0f);  // still on the ice
}

TEST(PlayerMove, OnIceTurningRoundAcceleratesGradually) {
  PlayerFixture f;
  ASSERT_TRUE(f.started);
  CPlayer& p = f.Player();
  ASSERT_NO_FATAL_FAILURE(WalkRightAtFullSpeed(f, 620.0f, 1, 1));
  f.h.ReleaseKey(kRight);
  f.h.HoldKey(kLeft);
  for (int i = 0; i < 20; ++i) {
    const float before = p.vx;
    f.Frames();
    EXPECT_NEAR(before - p.vx, 0.044444446f, 1e-5f) << i;
  }
  EXPECT_EQ(p.direction, -1);

  // The same turn on an ordinary floor is immediate.
  f.h.ReleaseAllInput();
  ASSERT_NO_FATAL_FAILURE(WalkRightAtFullSpeed(f, 900.0f, 1, 1));
  f.h.ReleaseKey(kRight);
  f.h.HoldKey(kLeft);
  f.Frames();
  EXPECT_FLOAT_EQ(p.vx, -kWalk);
}

TEST(PlayerMove, APlatformCarriesThePlayerStandingOnIt) {
  PlayerFixture f;
  ASSERT_TRUE(f.started);
  CPlayer& p = f.Player();
  f.Place(200.0f, 800.0f, 0, 1, PlayerAnim::Air);
  // Enemy pattern 7 of bank 0 can be stood on. Once stood on it moves 1.5 px
  // right a frame and carries the player, as a platform's routine does.
  g_World.enemyList->Spawn(0, 7, -1, 200.0f, 880.0f, -1, nullptr);
  ASSERT_EQ(g_World.enemyList->Count(), 1u);
  CEnemy* platform = g_World.enemyList->objects.front();
  const float top = platform->y - static_cast<float>(platform->height);
  int carried = 0;
  f.log.beforePlayer = [&] {
    if (platform->stoodOn) {
      platform->x += 1.5f;
      p.pushX = 1.5f;
      platform->stoodOn = 0;
      ++carried;
    }
  };
  for (int i = 0; i < 40 && p.animation != PlayerAnim::Stand; ++i) f.Frames();
  ASSERT_EQ(p.animation, PlayerAnim::Stand);
  EXPECT_FLOAT_EQ(p.y, top);
  const float x0 = p.x;
  const int carried0 = carried;
  f.Frames(20);
  EXPECT_EQ(carried - carried0, 20);
  EXPECT_NEAR(p.x - x0, 30.0f, 1e-3f);
  EXPECT_FLOAT_EQ(p.y, top);
  EXPECT_FLOAT_EQ(p.pushX, 0.0f);  // used up by the move
  f.log.beforePlayer = nullptr;
}

TEST(PlayerMove, TheKnockBackLastsThirtyFrames) {
  PlayerFixture f;
  ASSERT_TRUE(f.started);
  CPlayer& p = f.Player();
  f.Place(400.0f, kFloorY, 0, 1, PlayerAnim::Hurt);
  p.direction = 1;
  p.invulnerable = 120;
  for (int frame = 1; frame <= 30; ++frame) {
    const float before = p.x;
    f.Frames();
    EXPECT_FLOAT_EQ(p.x - before, -1.0f) << frame;
    EXPECT_EQ(p.animation, PlayerAnim::Hurt) << frame;
  }
  f.Frames();
  EXPECT_EQ(p.animation, PlayerAnim::Stand);
}

TEST(PlayerMove, FallingIntoAPitKillsAndRespawnRestartsWithOneLifeLess) {
  PlayerFixture f;
  ASSERT_TRUE(f.started);
  CPlayer& p = f.Player();
  f.Map().restartIndex = 1;  // the ice screen's point has been reached
  f.Place(1280.0f, kFloorY, 2, 1);
  for (int i = 0; i < 60 && f.log.deaths == 0; ++i) f.Frames();
  ASSERT_EQ(f.log.deaths, 1);
  EXPECT_EQ(p.hp[0], 0);
  EXPECT_GE(p.y - 60.0f, 960.0f);  // twice the height above the feet left the screen row

  const int lives = p.lives;
  ASSERT_TRUE(p.Respawn());
  EXPECT_EQ(p.lives, lives - 1);
  EXPECT_EQ(p.hp[0], 28);
  EXPECT_EQ(p.animation, PlayerAnim::Stand);
  EXPECT_FLOAT_EQ(p.x, (16 + 3) * 32 + 16.0f);  // restart point 1: screen (1, 1), column 3
  EXPECT_FLOAT_EQ(p.y, 479.0f);                 // just above the screen, to drop in

  p.lives = 0;
  EXPECT_FALSE(p.Respawn());
  EXPECT_EQ(p.lives, -1);
}

TEST(PlayerMove, ResetModesFallThroughAndTwoCastleStagesPickTheCharacter) {
  PlayerFixture f;
  ASSERT_TRUE(f.started);
  CPlayer& p = f.Player();
  auto spoil = [&] {
    p.character = 1;
    p.weaponOwner[2] = 1;
    p.specialOwned[0] = 0;
    p.lives = 5;
    p.stock[0] = 3;
    p.energy[4] = 7;
    p.hp[0] = p.hp[1] = 3;
    p.invulnerable = 50;
    p.vx = 2.0f;
  };
  struct Case {
    int mode;
    bool owners, lives, energy;
  } cases[] = {{0, true, true, true}, {1, false, true, true}, {2, false, false, true}, {3, false, false, false}};
  g_World.stageNumber = 0;
  for (const Case& c : cases) {
    spoil();
    p.Reset(c.mode);
    EXPECT_EQ(p.weaponOwner[2], c.owners ? -1 : 1) << c.mode;
    EXPECT_EQ(p.specialOwned[0], c.owners ? -1 : 0) << c.mode;
    EXPECT_EQ(p.lives, c.lives ? 2 : 5) << c.mode;
    EXPECT_EQ(p.stock[0], c.lives ? 0 : 3) << c.mode;
    EXPECT_EQ(p.energy[4], c.energy ? 112 : 7) << c.mode;
    EXPECT_EQ(p.hp[0], 28) << c.mode;
    EXPECT_EQ(p.hp[1], 28) << c.mode;
    EXPECT_EQ(p.character, 0) << c.mode;
    EXPECT_EQ(p.invulnerable, 0) << c.mode;
    EXPECT_FLOAT_EQ(p.vx, 0.0f) << c.mode;
    EXPECT_EQ(p.animation, PlayerAnim::Stand) << c.mode;
    EXPECT_EQ(p.patternIndex, 0) << c.mode;
  }
  const struct {
    int stage;
    int allowed, character, pattern;
  } stages[] = {{12, 1, 0, 0}, {13, 2, 1, 10}, {5, 3, 0, 0}};
  for (const auto& s : stages) {
    g_World.stageNumber = s.stage;
    p.character = 1 - s.character;
    p.Reset(3);
    EXPECT_EQ(p.allowedCharacters, s.allowed) << s.stage;
    EXPECT_EQ(p.character, s.character) << s.stage;
    EXPECT_EQ(p.patternIndex, s.pattern) << s.stage;
    EXPECT_EQ(p.menuColumn, s.character) << s.stage;
  }
  // Weapon 10 is the second character's special form.
  p.SelectWeapon(1, 10);
  EXPECT_EQ(p.patternIndex, 19);
  p.SelectWeapon(1, 4);
  EXPECT_EQ(p.patternIndex, 14);
}

}  // namespace

// How the player is drawn: facing, the shooting form, the blink while
// invulnerable and the burst of the death.
#include <gtest/gtest.h>

#include "engine/graphics/dx_draw.h"
#include "tests/game/player/player_stage.h"

namespace {

using namespace player_test;

constexpr std::uint32_t kBody = 0xFF326EDCu;    // the first character's trunk
constexpr std::uint32_t kCannon = 0xFFFAC83Cu;  // the arm cannon of the shooting forms

int CountIn(harness::Harness& h, int x0, int y0, int x1, int y1, std::uint32_t colour) {
  int n = 0;
  for (int y = std::max(y0, 0); y < std::min(y1, 480); ++y)
    for (int x = std::max(x0, 0); x < std::min(x1, 640); ++x) n += h.Pixel(x, y) == colour ? 1 : 0;
  return n;
}

TEST(PlayerDraw, TheShootingFormFacesTheWayThePlayerLooks) {
  PlayerFixture f;
  ASSERT_TRUE(f.started);
  f.Frames(30);  // past the start-up fade
  CPlayer& p = f.Player();
  // On the start screen the view starts at y 480: the feet are drawn at (200, 447).
  f.Place(200.0f, kFloorY, 0, 1);
  p.shootPose = 10;
  f.Frames();
  EXPECT_GT(CountIn(f.h, 184, 416, 216, 448, kBody), 100);
  EXPECT_GT(CountIn(f.h, 200, 416, 216, 448, kCannon), 10);
  EXPECT_EQ(CountIn(f.h, 184, 416, 200, 448, kCannon), 0);

  p.direction = -1;
  p.shootPose = 10;
  f.Frames();
  EXPECT_GT(CountIn(f.h, 184, 416, 200, 448, kCannon), 10);
  EXPECT_EQ(CountIn(f.h, 200, 416, 216, 448, kCannon), 0);

  // A climber faces the ladder, so it is never mirrored while climbing.
  p.shootPose = 0;
  p.SetAnimation(PlayerAnim::Climb);
  p.direction = -1;
  f.Frames();
  EXPECT_GT(CountIn(f.h, 184, 416, 216, 448, kBody), 100);
}

TEST(PlayerDraw, AnInvulnerablePlayerBlinksThreeFramesOffInSix) {
  PlayerFixture f;
  ASSERT_TRUE(f.started);
  f.Frames(30);  // past the start-up fade
  CPlayer& p = f.Player();
  f.Place(200.0f, kFloorY, 0, 1);
  p.invulnerable = 61;  // the update counts down before the frame is drawn
  for (int left = 60; left > 50; --left) {
    f.Frames();
    ASSERT_EQ(p.invulnerable, left);
    const bool hidden = left % 6 >= 3;
    EXPECT_EQ(CountIn(f.h, 184, 416, 216, 448, kBody) == 0, hidden) << left;
  }
}

// Only an additive value of 1 adds; any other value draws normally, as for
// every other object.
TEST(PlayerDraw, OnlyAFrameWithAdditiveOneIsDrawnAdditively) {
  PlayerFixture f;
  ASSERT_TRUE(f.started);
  f.Frames(30);  // past the start-up fade
  CPlayer& p = f.Player();
  f.Place(200.0f, kFloorY, 0, 1);
  auto setAdditive = [&](std::int16_t value) {
    for (auto& frame : f.Player().pattern->sequences[PlayerAnim::Stand]) frame.additive = value;
  };
  setAdditive(2);
  f.Frames();
  ASSERT_EQ(p.animation, PlayerAnim::Stand);
  EXPECT_GT(CountIn(f.h, 184, 416, 216, 448, kBody), 100);
  setAdditive(1);
  f.Frames();
  EXPECT_EQ(CountIn(f.h, 184, 416, 216, 448, kBody), 0);  // added to the sky, not painted over it
  EXPECT_EQ(CDXDraw::CurrentBlendMode(), 0);
}

TEST(PlayerDraw, TheDeathBurstSpreadsTwelveCopies) {
  PlayerFixture f;
  ASSERT_TRUE(f.started);
  f.Frames(30);  // past the start-up fade
  CPlayer& p = f.Player();
  f.Place(300.0f, 800.0f, 0, 1, PlayerAnim::Death);
  p.stepTimer = 20;  // copies at 80 and 40 pixels
  f.Frames();
  // The feet on screen (the view follows the player).
  const int cx = static_cast<int>(p.x - f.Map().scrollX), cy = static_cast<int>(p.y - f.Map().scrollY);
  auto copyAt = [&](int dx, int dy) {
    return CountIn(f.h, cx + dx - 16, cy + dy - 31, cx + dx + 16, cy + dy + 1, kBody);
  };
  EXPECT_EQ(copyAt(0, 0), 0);  // nothing at the centre
  for (auto [dx, dy] : {std::pair{80, 0}, {-80, 0}, {0, 80}, {0, -80}, {57, 57}, {-57, -57}, {40, 0}, {0, -40}})
    EXPECT_GT(copyAt(dx, dy), 100) << dx << "," << dy;
}

}  // namespace

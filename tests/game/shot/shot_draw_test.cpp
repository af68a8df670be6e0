// Shots are drawn by the world after the tiles, at their place on screen.
#include <gtest/gtest.h>

#include "tests/game/shot/shot_fixture.h"

namespace {

using shot_test::ShotFixture;

class ShotDraw : public ShotFixture {
 protected:
  ShotDraw() { draw_ = true; }
};

// The demo shot figure: a filled circle 11 pixels above the shot's feet.
constexpr int kCircleDx = -7;
constexpr int kCircleDy = -11;

std::uint32_t Rgb(std::uint32_t argb) { return argb & 0xFFFFFFu; }

TEST_F(ShotDraw, AStandingSparkIsDrawnWhereItIsOnScreen) {
  Map().scrollX = 0.0f;
  Map().scrollY = 480.0f;
  const std::uint32_t before = h_.Pixel(300 + kCircleDx, 300 + kCircleDy);
  SpawnShot(23, 300.0f, 780.0f);
  h_.Step();
  ASSERT_EQ(CountKind(23), 1);
  const std::uint32_t shown = h_.Pixel(300 + kCircleDx, 300 + kCircleDy);
  EXPECT_NE(Rgb(shown), Rgb(before));
  EXPECT_EQ(Rgb(shown), 0xFADC50u);  // the figure's colour, fully opaque
}

}  // namespace

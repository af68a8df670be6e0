#include <gtest/gtest.h>

#include <cmath>

#include "tests/game/world/play_fixture.h"
#include "tools/mkdata/hud_images.h"

namespace {

using play_test::PlayFixture;

// The start screen of the demo stage, seen from (0, 480): sky of layer 0,
// ground of layer 1 along the bottom row, a bush of layer 2 in front of the
// player, and the display's strip right of the play field.
constexpr int kSky[2] = {400, 100};
constexpr int kGround[2] = {400, 470};
constexpr int kBush[2] = {202, 438};
constexpr int kStrip[2] = {600, 430};  // the portrait's own ground
constexpr std::uint32_t kSkyColour = 0xFF283C78u;
constexpr std::uint32_t kGroundColour = 0xFF825A32u;
constexpr std::uint32_t kBushColour = 0xFF288232u;
constexpr std::uint32_t kStripColour = mkdata::hud::kPortraitGround;
constexpr std::uint32_t kRed = 0xFFFF0000u;

class WorldDraw : public PlayFixture {
 protected:
  void SetUp() override {
    StartInStage();
    ReachPlay();
    // The door transit leaves the tint as it is from frame to frame.
    g_World.SetState(StageState::DoorTransit);
    ASSERT_TRUE(h_.Step());
  }
  std::uint32_t At(const int (&p)[2]) const { return h_.Pixel(p[0], p[1]); }
};

TEST_F(WorldDraw, TheLayersShowUntinted) {
  EXPECT_EQ(At(kSky), kSkyColour);
  EXPECT_EQ(At(kGround), kGroundColour);
  EXPECT_EQ(At(kBush), kBushColour);
  EXPECT_EQ(At(kStrip), kStripColour);
}

TEST_F(WorldDraw, TheTintIsPaintedAtItsDepthInTheDrawOrder) {
  struct Case {
    std::uint8_t depth;
    std::uint32_t sky, ground, bush, strip;
  } cases[] = {
      {2, kRed, kGroundColour, kBushColour, kStripColour},  // under layer 1
      {0, kRed, kRed, kBushColour, kStripColour},           // over layer 1, under the objects and layer 2
      {1, kRed, kRed, kRed, kStripColour},                  // over every object, under the display
      {3, kRed, kRed, kRed, kRed},                          // over the whole window
  };
  for (const Case& c : cases) {
    g_World.SetFlash(255, 255, 0, 0, c.depth);
    ASSERT_TRUE(h_.Step());
    EXPECT_EQ(At(kSky), c.sky) << int(c.depth);
    EXPECT_EQ(At(kGround), c.ground) << int(c.depth);
    EXPECT_EQ(At(kBush), c.bush) << int(c.depth);
    EXPECT_EQ(At(kStrip), c.strip) << int(c.depth);
  }
  // Alpha 0 paints nothing, whatever the depth.
  for (std::uint8_t depth = 0; depth < 4; ++depth) {
    g_World.SetFlash(0, 255, 0, 0, depth);
    ASSERT_TRUE(h_.Step());
    EXPECT_EQ(At(kSky), kSkyColour);
    EXPECT_EQ(At(kStrip), kStripColour);
  }
}

TEST_F(WorldDraw, AShakeLastsItsFramesOnABlackClearThenStopsExactly) {
  g_World.SetState(StageState::Play);
  g_World.SetShake(7.0f);
  int shaking = 0;
  for (int frame = 0; frame < 20; ++frame) {
    ASSERT_TRUE(h_.Step());
    if (g_World.shakeAmplitude != 0.0f) {
      ++shaking;
      EXPECT_TRUE(g_World.shakeX != 0.0f || g_World.shakeY != 0.0f);
      // The row the moved picture leaves open at the top or bottom shows the
      // clear colour, black while shaking.
      if (std::fabs(g_World.shakeY) >= 1.0f) {
        EXPECT_EQ(h_.Pixel(kSky[0], g_World.shakeY > 0.0f ? 0 : 479), 0xFF000000u) << frame;
      }
    }
  }
  EXPECT_EQ(shaking, 12);
  EXPECT_EQ(g_World.shakeX, 0.0f);
  EXPECT_EQ(g_World.shakeY, 0.0f);
  EXPECT_EQ(h_.Pixel(kSky[0], 0), kSkyColour);
  EXPECT_EQ(At(kSky), kSkyColour);
}

TEST_F(WorldDraw, TheShakeMovesTheTilesByItsOffsets) {
  // The top edge of the ground row (screen y 448) and the left edge of the
  // brick column 0 (x 32 on its right side, below the status panel) move with
  // the offsets.
  auto groundTop = [&] {
    for (int y = 430; y < 470; ++y) {
      if (h_.Pixel(kGround[0], y) != kSkyColour) return y;
    }
    return -1;
  };
  auto brickRight = [&] {
    for (int x = 20; x < 50; ++x) {
      if (h_.Pixel(x, 300) == kSkyColour) return x;
    }
    return -1;
  };
  ASSERT_EQ(groundTop(), 448);
  ASSERT_EQ(brickRight(), 32);
  g_World.SetState(StageState::Play);
  g_World.SetShake(7.0f);
  ASSERT_TRUE(h_.Step());
  ASSERT_GT(std::abs(g_World.shakeY), 1.0f);
  ASSERT_GT(std::abs(g_World.shakeX), 1.0f);
  EXPECT_NEAR(groundTop(), 448.0f + g_World.shakeY, 1.0f);
  EXPECT_NEAR(brickRight(), 32.0f + g_World.shakeX, 1.0f);
}

}  // namespace

#include <gtest/gtest.h>

#include <memory>

#include "game/objects/actor.h"
#include "game/stage/stage_map.h"
#include "game/stage/tile_query.h"
#include "game/world/world.h"

namespace {

// Chips of sheet 0 in these maps.
constexpr std::uint8_t kOpen = 0, kWall = 1, kLadder = 2, kIce = 3;

// A hand-made map in the world's place: screens of three areas around the
// current screen (5, 5), with chip attributes set directly.
class TileQueryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = std::move(g_World.stageMap);
    g_World.stageMap = std::make_unique<CStageMap>();
    map_ = g_World.stageMap.get();
    map_->chipSheet[0].attribute[kOpen] = kChipPassable;
    map_->chipSheet[0].attribute[kWall] = 0;
    map_->chipSheet[0].attribute[kLadder] = kChipPassable | kChipLadder;
    map_->chipSheet[0].attribute[kIce] = kChipSlippery;
    map_->currentScreenX = 5;
    map_->currentScreenY = 5;
  }
  void TearDown() override { g_World.stageMap = std::move(saved_); }

  StageScreen& AddScreen(int sx, int sy, std::uint8_t area) {
    map_->stageData.grid[sx][sy] = std::make_unique<StageScreen>();
    map_->stageData.grid[sx][sy]->area = area;
    return *map_->stageData.grid[sx][sy];
  }
  // Sets the collision chip of a tile given in stage coordinates.
  void SetChip(int col, int row, std::uint8_t chip) {
    StageScreen* screen = map_->stageData.grid[col / 16][row / 15].get();
    ASSERT_NE(screen, nullptr);
    screen->chip[1][TileIndex(col, row)] = chip;
  }

  CStageMap* map_ = nullptr;
  std::unique_ptr<CStageMap> saved_;
};

// Stage tile of (screen, tile-in-screen).
constexpr int Col(int sx, int c) { return sx * 16 + c; }
constexpr int Row(int sy, int r) { return sy * 15 + r; }

TEST_F(TileQueryTest, KindFollowsTheAreaRulesAcrossScreenBorders) {
  StageScreen& current = AddScreen(5, 5, 0);
  AddScreen(4, 5, 0);  // same area, left
  AddScreen(6, 5, 1);  // another area, right
  AddScreen(5, 4, 1);  // another area, above
  AddScreen(5, 6, 2);  // another area, below
  AddScreen(5, 7, 2);  // another area, two below
  AddScreen(6, 4, 1);  // another area, diagonal
  AddScreen(7, 5, 1);  // another area, two to the right
  AddScreen(3, 6, 0);  // same area far away: read as it is
  AddScreen(8, 5, 0);  // (8, 4) has none: rule 3.3 reads this one
  (void)current;
  // The current screen: a wall down its right column in rows 0-7, its top
  // row solid in column 3, its bottom row solid in column 4, and its left
  // column solid in row 2.
  for (int r = 0; r < 8; ++r) SetChip(Col(5, 15), Row(5, r), kWall);
  SetChip(Col(5, 3), Row(5, 0), kWall);
  SetChip(Col(5, 4), Row(5, 14), kWall);
  SetChip(Col(5, 0), Row(5, 2), kWall);
  // Tiles of the other screens that the rules must not read.
  SetChip(Col(6, 0), Row(5, 10), kWall);
  SetChip(Col(5, 6), Row(4, 14), kWall);
  SetChip(Col(3, 1), Row(6, 1), kWall);
  SetChip(Col(8, 2), Row(5, 0), kWall);
  SetChip(Col(8, 2), Row(5, 14), kWall);

  struct Case {
    const char* rule;
    int col, row;
    std::int8_t kind;
  } cases[] = {
      {"2.1 own tile open", Col(5, 7), Row(5, 7), TileCollision::Passable},
      {"2.1 own tile wall", Col(5, 15), Row(5, 3), TileCollision::Solid},
      {"2.1 same area, other screen", Col(3, 1), Row(6, 1), TileCollision::Solid},
      {"2.2 above reads own row 0 (wall)", Col(5, 3), Row(4, 9), TileCollision::Solid},
      {"2.2 above reads own row 0 (open)", Col(5, 6), Row(4, 14), TileCollision::Passable},
      {"2.2 below reads own row 14 (wall)", Col(5, 4), Row(6, 0), TileCollision::Solid},
      {"2.2 below reads own row 14 (open)", Col(5, 5), Row(6, 3), TileCollision::Passable},
      {"2.2 two screens below is open", Col(5, 4), Row(7, 0), TileCollision::Passable},
      {"2.3 right reads own column 15 (wall)", Col(6, 9), Row(5, 3), TileCollision::Solid},
      {"2.3 right reads own column 15 (open)", Col(6, 0), Row(5, 10), TileCollision::Passable},
      {"2.3 two to the right reads own column 0", Col(7, 5), Row(5, 2), TileCollision::Solid},
      {"2.3 diagonal is outside", Col(6, 5), Row(4, 5), TileCollision::Outside},
      {"3.1 no screen in the current row", Col(9, 0), Row(5, 0), TileCollision::Outside},
      {"3.2 no screen beside the current row", Col(2, 0), Row(4, 0), TileCollision::Outside},
      {"3.3 above a neighbour reads its row 0", Col(8, 2), Row(4, 7), TileCollision::Solid},
      {"3.3 below a neighbour reads its row 14", Col(8, 2), Row(6, 7), TileCollision::Solid},
      {"3.3 other column of the neighbour", Col(8, 3), Row(6, 7), TileCollision::Passable},
      {"left of the grid", -1, Row(5, 3), TileCollision::Outside},
      {"above the grid", Col(5, 3), -1, TileCollision::Outside},
      {"right of the grid", 512, Row(5, 3), TileCollision::Outside},
      {"below the grid", Col(5, 3), 480, TileCollision::Outside},
  };
  for (const Case& c : cases) EXPECT_EQ(map_->TileKind(c.col, c.row), c.kind) << c.rule;
}

TEST_F(TileQueryTest, AnAbsentCurrentScreenReadsItsBorderAsOutside) {
  map_->currentScreenX = 10;
  AddScreen(11, 5, 0);
  EXPECT_EQ(map_->TileKind(Col(11, 3), Row(5, 3)), TileCollision::Outside);
  EXPECT_EQ(map_->TileKind(Col(10, 3), Row(5, 3)), TileCollision::Outside);
}

TEST_F(TileQueryTest, LadderSlipperyAndBelowMapIgnoreAreas) {
  AddScreen(5, 5, 0);
  AddScreen(5, 4, 1);
  SetChip(Col(5, 2), Row(4, 14), kLadder);
  SetChip(Col(5, 2), Row(5, 0), kLadder);
  SetChip(Col(5, 3), Row(5, 14), kIce);
  EXPECT_TRUE(map_->IsLadder(Col(5, 2), Row(4, 14)));  // another area's own tile
  EXPECT_TRUE(map_->IsLadder(Col(5, 2), Row(5, 0)));
  EXPECT_FALSE(map_->IsLadder(Col(5, 2), Row(5, 1)));
  EXPECT_FALSE(map_->IsLadder(-1, 0));
  EXPECT_FALSE(map_->IsLadder(Col(6, 2), Row(5, 0)));  // no screen
  EXPECT_TRUE(map_->IsSlippery(Col(5, 3), Row(5, 14)));
  EXPECT_FALSE(map_->IsSlippery(Col(5, 2), Row(5, 0)));
  EXPECT_FALSE(map_->IsSlippery(600, 0));

  EXPECT_TRUE(map_->IsBelowMap(Col(5, 3), Row(6, 0)));   // empty screen just below
  EXPECT_FALSE(map_->IsBelowMap(Col(5, 3), Row(7, 0)));  // two rows below
  EXPECT_FALSE(map_->IsBelowMap(Col(5, 3), Row(5, 0)));  // a screen
  EXPECT_FALSE(map_->IsBelowMap(Col(6, 3), Row(5, 0)));  // empty beside
  EXPECT_TRUE(map_->IsBelowMap(Col(5, 3), 480));         // off the grid
  EXPECT_TRUE(map_->IsBelowMap(-1, Row(5, 0)));
}

// Actor tests on one screen of area 0 at (0, 0); the current screen.
class ActorTileTest : public TileQueryTest {
 protected:
  void SetUp() override {
    TileQueryTest::SetUp();
    map_->currentScreenX = 0;
    map_->currentScreenY = 0;
    AddScreen(0, 0, 0);
  }
  CActor Actor(float x, float y, float vx, float vy, int width = 16, int height = 24) {
    CActor a;
    a.x = x;
    a.y = y;
    a.vx = vx;
    a.vy = vy;
    a.width = width;
    a.height = height;
    return a;
  }
};

TEST_F(ActorTileTest, LandingTable) {
  for (int c = 0; c < 16; ++c) SetChip(c, 3, kWall);  // pixels 96-127
  SetChip(8, 10, kLadder);
  SetChip(8, 11, kLadder);
  struct Case {
    const char* what;
    float x, y, vy;
    std::int8_t result;
    float yAfter, vyAfter;
  } cases[] = {
      {"falling onto a floor", 100.0f, 90.0f, 10.0f, 1, 95.0f, 0.0f},
      {"resting on it lands again", 100.0f, 95.0f, 0.0f, 1, 95.0f, 0.0f},
      {"rising passes", 100.0f, 90.0f, -1.0f, 0, 90.0f, -1.0f},
      {"short of the floor", 100.0f, 80.0f, 10.0f, 0, 80.0f, 10.0f},
      {"inside the floor already", 100.0f, 100.0f, 4.0f, 0, 100.0f, 4.0f},
      {"onto a ladder top", 8 * 32 + 16.0f, 316.0f, 4.0f, 2, 319.0f, 0.0f},
      {"on the ladder itself", 8 * 32 + 16.0f, 330.0f, 4.0f, 0, 330.0f, 4.0f},
  };
  for (const Case& c : cases) {
    CActor a = Actor(c.x, c.y, 0.0f, c.vy);
    EXPECT_EQ(a.ProbeFloor(), c.result) << c.what;
    EXPECT_EQ(a.y, c.y) << c.what;
    EXPECT_EQ(a.LandOnFloor(), c.result) << c.what;
    EXPECT_EQ(a.y, c.yAfter) << c.what;
    EXPECT_EQ(a.vy, c.vyAfter) << c.what;
  }
}

TEST_F(ActorTileTest, TheBoxCoversTruncatedColumnsAndSupportNeedsEveryOne) {
  // x = 100, width 16: columns (100 - 8)/32 = 2 to (100 + 8)/32 = 3.
  SetChip(3, 3, kWall);
  EXPECT_EQ(Actor(100.0f, 90.0f, 0.0f, 10.0f).ProbeFloor(), 1);
  EXPECT_FALSE(Actor(100.0f, 90.0f, 0.0f, 10.0f).IsFullySupported());
  SetChip(2, 3, kWall);
  EXPECT_TRUE(Actor(100.0f, 90.0f, 0.0f, 10.0f).IsFullySupported());
  EXPECT_FALSE(Actor(100.0f, 90.0f, 0.0f, -1.0f).IsFullySupported());
  // Column 4 is not covered: x + 8 = 127 is still column 3.
  EXPECT_EQ(Actor(119.0f, 90.0f, 0.0f, 10.0f).ProbeFloor(), 1);
  SetChip(2, 3, kOpen);
  SetChip(3, 3, kOpen);
  SetChip(4, 3, kWall);
  EXPECT_EQ(Actor(119.0f, 90.0f, 0.0f, 10.0f).ProbeFloor(), 0);
  // Truncation toward zero: a box reaching left of x = 0 still reads
  // column 0 (-6 / 32 truncates to 0), which holds a floor.
  SetChip(0, 3, kWall);
  EXPECT_EQ(Actor(2.0f, 90.0f, 0.0f, 10.0f).ProbeFloor(), 1);
}

TEST_F(ActorTileTest, WallsAreTestedInTheDirectionOfMotion) {
  for (int r = 0; r < 15; ++r) SetChip(2, r, kWall);  // pixels 64-95
  CActor still = Actor(112.0f, 200.0f, 0.0f, 0.0f);
  EXPECT_FALSE(still.HitWallStop());
  CActor back = Actor(112.0f, 200.0f, -18.0f, 0.0f);
  back.direction = 1;  // facing away from the wall: the motion decides
  EXPECT_TRUE(back.HitWall());
  EXPECT_EQ(back.vx, -18.0f);
  EXPECT_TRUE(back.HitWallStop());
  EXPECT_EQ(back.vx, 0.0f);
  CActor away = Actor(112.0f, 200.0f, 2.0f, 0.0f);
  EXPECT_FALSE(away.HitWallStop());
  EXPECT_EQ(away.vx, 2.0f);
  // The edge of the grid stops walking although it is no floor.
  CActor edge = Actor(10.0f, 200.0f, -4.0f, 0.0f);
  for (int r = 0; r < 15; ++r) SetChip(0, r, kOpen);
  EXPECT_FALSE(edge.HitWall());  // -2 / 32 truncates to column 0
  CActor past = Actor(10.0f, 200.0f, -40.0f, 0.0f);
  EXPECT_TRUE(past.HitWall());
}

TEST_F(ActorTileTest, CeilingCornersNudgeAndHeadBumpsSnap) {
  SetChip(2, 2, kWall);  // pixels 64-95 x 64-95
  // Left corner only under the box's left 4 pixels: pushed right past it.
  CActor left = Actor(102.0f, 120.0f, -1.0f, -4.0f, 16, 24);  // a = 101, left edge 93
  EXPECT_FALSE(left.HitCeiling());
  EXPECT_FALSE(left.HitCeilingPush());
  EXPECT_EQ(left.x, 102.0f + 32.0f - 29.0f);
  EXPECT_EQ(left.vx, 0.0f);
  EXPECT_EQ(left.vy, -4.0f);
  // Right corner only under the right 4 pixels: pushed left.
  CActor right = Actor(58.0f, 120.0f, 1.0f, -4.0f, 16, 24);  // a = 59, right edge 67
  EXPECT_FALSE(right.HitCeiling());                          // only the outer right column is in the wall
  EXPECT_FALSE(right.HitCeilingPush());
  EXPECT_EQ(right.x, 58.0f - (3.0f + 1.0f));
  EXPECT_EQ(right.vx, 0.0f);
  // Square under it: the head moves up to the top edge of its own tile row.
  CActor head = Actor(80.0f, 122.0f, 0.0f, -4.0f, 16, 24);  // top 98, next 94
  EXPECT_TRUE(head.HitCeiling());
  EXPECT_TRUE(head.HitCeilingPush());
  EXPECT_EQ(head.y, 122.0f - 2.0f);
  EXPECT_EQ(head.vy, 0.0f);
  CActor falling = Actor(80.0f, 122.0f, 0.0f, 1.0f, 16, 24);
  EXPECT_FALSE(falling.HitCeilingPush());
}

TEST_F(ActorTileTest, LadderProbeTable) {
  // Column 5; height 48: feet, half = y - 24, two-thirds = y - 32, head = y - 48.
  auto probe = [&](std::initializer_list<int> ladderRows, float y) {
    for (int r = 0; r < 15; ++r) SetChip(5, r, kOpen);
    for (int r : ladderRows) SetChip(5, r, kLadder);
    return Actor(5 * 32 + 16.0f, y, 0.0f, 0.0f, 16, 48).ProbeLadder();
  };
  const float y = 7 * 32 + 10.0f;  // feet row 7, half row 6, two-thirds row 6, head row 5
  EXPECT_EQ(probe({7}, y), 1);
  EXPECT_EQ(probe({5, 7}, y), 2);
  EXPECT_EQ(probe({5, 6, 7}, y), 4);
  EXPECT_EQ(probe({6, 7}, y), 3);
  EXPECT_EQ(probe({8}, y), 255);  // a ladder top just below the feet
  EXPECT_EQ(probe({6}, y), 4);    // only the body is on a ladder
  EXPECT_EQ(probe({5}, y), 4);
  EXPECT_EQ(probe({}, y), 0);
  EXPECT_EQ(probe({3, 9}, y), 0);
}

TEST_F(ActorTileTest, OnScreenNeedsTheBoxWhollyInsideVertically) {
  map_->viewX = 512.0f;
  map_->viewY = 480.0f;
  map_->scrollX = 0.0f;  // the tests use the view, not the scroll
  struct Case {
    float x, y;
    bool on, near;
  } cases[] = {
      {600.0f, 600.0f, true, true},         {600.0f, 480.0f + 23.0f, false, true},  // top 1 pixel above the view
      {600.0f, 480.0f + 24.0f, true, true}, {600.0f, 960.0f, true, true},          {600.0f, 961.0f, false, true},
      {505.0f, 600.0f, true, true},  // right edge 513 overlaps the view's left edge
      {503.0f, 600.0f, false, true},        {1032.0f, 600.0f, true, true},         {1033.0f, 600.0f, false, true},
      {247.0f, 600.0f, false, false},  // 257 pixels left of the view
      {248.0f, 600.0f, false, true},        {600.0f, 1217.0f, false, false},
  };
  for (const Case& c : cases) {
    const CActor a = Actor(c.x, c.y, 0.0f, 0.0f, 16, 24);
    EXPECT_EQ(a.IsOnScreen(), c.on) << c.x << "," << c.y;
    EXPECT_EQ(a.IsNearScreen(256.0f), c.near) << c.x << "," << c.y;
  }
}

}  // namespace

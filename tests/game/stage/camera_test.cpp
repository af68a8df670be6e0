#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/objects/enemy_list.h"
#include "game/objects/event_object_list.h"
#include "tests/game/world/play_fixture.h"

namespace {

using play_test::PlayFixture;

// The demo stage: area 0 is screens (0, 1), (1, 1) and (2, 1) with a ladder
// in column 12 of (2, 1) up into area 1 at (2, 0); area 2 is (3, 1). The
// ground row of row-1 screens has its top at y = 928.
constexpr float kFloorY = 927.0f;

class CameraTest : public PlayFixture {
 protected:
  void SetUp() override {
    StartInStage();
    ReachPlay();
  }
  // Puts the player somewhere in play with the camera settled on it.
  void PlaceAt(float x, float y, int sx, int sy) {
    Player().x = x;
    Player().y = y;
    Player().vx = Player().vy = 0.0f;
    Map().currentScreenX = sx;
    Map().currentScreenY = sy;
    while (Map().UpdateCamera(x, y - static_cast<float>(Player().height / 2), true) != 0) {}
    Map().UpdateCamera(x, y - static_cast<float>(Player().height / 2), true);
    ASSERT_EQ(Map().scrollX, Map().viewX);
    ASSERT_EQ(Map().scrollY, Map().viewY);
  }
  // Steps until the world is back in play after a scroll; returns the scroll
  // frames and records the scroll states seen.
  int RunScroll(std::vector<std::int32_t>* states) {
    int frames = 0;
    for (int i = 0; i < 600; ++i) {
      if (!h_.Step()) break;
      const std::int32_t s = g_World.stageState;
      if (s >= StageState::ScrollLeft && s <= StageState::ScrollDown) {
        ++frames;
        if (states->empty() || states->back() != s) states->push_back(s);
      } else if (frames > 0) {
        break;
      }
    }
    return frames;
  }
  int ColumnInScreen(float px) { return (static_cast<int>(px) / 32) % 16; }
  int RowInScreen(float py) { return (static_cast<int>(py) / 32) % 15; }
  float Middle() { return Player().y - static_cast<float>(Player().height / 2); }
};

TEST_F(CameraTest, InsideAnAreaTheViewFollowsThePlayerAtOnce) {
  PlaceAt(700.0f, kFloorY, 1, 1);
  for (float px : {700.0f, 708.0f, 900.0f, 1100.0f, 1300.0f, 1500.0f}) {
    EXPECT_EQ(Map().UpdateCamera(px, 912.0f, false), 0);
    // Area 0 spans screens 0-2: the view may reach from x 0 to 1024.
    EXPECT_EQ(Map().viewX, std::max(0.0f, std::min(px - 256.0f, 1024.0f))) << px;
    EXPECT_EQ(Map().viewY, 480.0f);  // no screens above or below in area 0
    EXPECT_EQ(Map().scrollX, Map().viewX);
    EXPECT_EQ(Map().scrollY, Map().viewY);
    EXPECT_EQ(Map().transitionFrames, 0);
  }
  EXPECT_EQ(Map().currentScreenX, 2);
  EXPECT_EQ(Map().cameraTileX, 1024 / 32);
}

TEST_F(CameraTest, WalkingRightIntoAnotherAreaScrollsEightPixelsAFrame) {
  PlaceAt(1520.0f, kFloorY, 2, 1);
  h_.HoldKey(play_test::kRight);
  std::vector<std::int32_t> states;
  const int frames = RunScroll(&states);
  h_.ReleaseAllInput();
  EXPECT_EQ(states, std::vector<std::int32_t>{StageState::ScrollRight});
  // 512 pixels at 8 a frame: the play frame that finds the scroll behind
  // eases the first 8 and enters the state, the 63rd step reaches the view
  // and returns to play.
  EXPECT_EQ(frames, 63);
  EXPECT_EQ(g_World.stageState, StageState::Play);
  EXPECT_EQ(Map().currentScreenX, 3);
  EXPECT_EQ(Map().viewX, 1536.0f);
  EXPECT_EQ(Map().scrollX, 1536.0f);
  EXPECT_EQ(ColumnInScreen(Player().x - static_cast<float>(Player().width / 2)), 1);
}

TEST_F(CameraTest, WalkingLeftIntoAnotherAreaEndsWithThePlayerInside) {
  PlaceAt(1560.0f, kFloorY, 3, 1);
  h_.HoldKey(play_test::kLeft);
  std::vector<std::int32_t> states;
  const int frames = RunScroll(&states);
  h_.ReleaseAllInput();
  EXPECT_EQ(states, std::vector<std::int32_t>{StageState::ScrollLeft});
  EXPECT_GE(frames, 64);
  EXPECT_EQ(g_World.stageState, StageState::Play);
  EXPECT_EQ(Map().currentScreenX, 2);
  EXPECT_EQ(Map().scrollX, Map().viewX);
  EXPECT_EQ(Map().viewX, 1024.0f);
  EXPECT_EQ(ColumnInScreen(Player().x + static_cast<float>(Player().width / 2)), 14);
}

TEST_F(CameraTest, ClimbingUpIntoAnotherAreaScrollsUp) {
  // On the ladder of (2, 1) with the body already above the screen's top.
  PlaceAt(1424.0f, 520.0f, 2, 1);
  Player().SetAnimation(PlayerAnim::Climb);
  Player().y = 480.0f + 10.0f;
  std::vector<std::int32_t> states;
  const int frames = RunScroll(&states);
  EXPECT_EQ(states, std::vector<std::int32_t>{StageState::ScrollUp});
  EXPECT_EQ(frames, 59);  // 480 pixels: 60 eases, the first one in play
  EXPECT_EQ(g_World.stageState, StageState::Play);
  EXPECT_EQ(Map().currentScreenY, 0);
  EXPECT_EQ(Map().viewY, 0.0f);
  EXPECT_EQ(Map().scrollY, 0.0f);
  EXPECT_LT(Middle(), 480.0f);
}

TEST_F(CameraTest, JumpingUpIntoAnotherAreaDoesNotChangeTheScreen) {
  PlaceAt(1424.0f, kFloorY, 2, 1);
  // Not forced: the focus stays in the current screen row.
  EXPECT_EQ(Map().UpdateCamera(1424.0f, 470.0f, false), 0);
  EXPECT_EQ(Map().currentScreenY, 1);
  EXPECT_EQ(Map().viewY, 480.0f);
  // Forced (a ladder): the screen changes and the transition starts.
  EXPECT_EQ(Map().UpdateCamera(1424.0f, 470.0f, true), 0);
  EXPECT_EQ(Map().currentScreenY, 0);
  EXPECT_EQ(Map().UpdateCamera(1424.0f, 470.0f, true), 3);
}

TEST_F(CameraTest, FallingDownIntoAnotherAreaScrollsDownWithoutForce) {
  PlaceAt(1424.0f, 287.0f, 2, 0);
  ASSERT_EQ(Map().viewY, 0.0f);
  // The camera step alone: 480 pixels returns "down" 59 times, counting down.
  Map().UpdateCamera(1424.0f, 500.0f, false);
  ASSERT_EQ(Map().currentScreenY, 1);
  for (int i = 59; i >= 1; --i) {
    ASSERT_EQ(Map().UpdateCamera(1424.0f, 500.0f, false), 4) << i;
    EXPECT_EQ(Map().transitionFrames, i);
  }
  EXPECT_EQ(Map().UpdateCamera(1424.0f, 500.0f, false), 0);
  EXPECT_EQ(Map().scrollY, 480.0f);
}

TEST_F(CameraTest, ScrollingDownThroughTheWorldEndsInRowOne) {
  PlaceAt(1424.0f, 287.0f, 2, 0);
  Player().SetAnimation(PlayerAnim::Climb);
  Player().y = 480.0f + 20.0f;
  std::vector<std::int32_t> states;
  const int frames = RunScroll(&states);
  EXPECT_EQ(states, std::vector<std::int32_t>{StageState::ScrollDown});
  EXPECT_GE(frames, 59);
  EXPECT_EQ(g_World.stageState, StageState::Play);
  EXPECT_EQ(Map().currentScreenY, 1);
  EXPECT_EQ(Map().scrollY, 480.0f);
  EXPECT_EQ(RowInScreen(Middle()), 1);
}

TEST_F(CameraTest, ARefillStartedWithAScrollRunsFirstAndTheScrollFollows) {
  PlaceAt(1520.0f, kFloorY, 2, 1);
  Player().x = 1550.0f;  // already past the border into area 2
  Player().hp[Player().character] = 20;
  Player().pendingHp = 2;
  ASSERT_TRUE(h_.Step());
  EXPECT_EQ(g_World.stageState, StageState::RefillHealth);
  EXPECT_EQ(Map().currentScreenX, 3);
  ASSERT_TRUE(StepUntil([] { return g_World.stageState != StageState::RefillHealth; }, 60));
  EXPECT_EQ(g_World.stageState, StageState::Play);
  ASSERT_TRUE(h_.Step());
  EXPECT_EQ(g_World.stageState, StageState::ScrollRight);
  ASSERT_TRUE(StepUntil([] { return g_World.stageState == StageState::Play; }, 100));
  EXPECT_EQ(Map().scrollX, 1536.0f);
}

TEST_F(CameraTest, AScrollRightLeftAFractionShortStillEnds) {
  // The camera has already settled on the new screen, but the player's left
  // edge is a hair short of column 1: the rest is walked at once.
  PlaceAt(1536.0f + 41.9999f, kFloorY, 3, 1);
  ASSERT_EQ(ColumnInScreen(Player().x - static_cast<float>(Player().width / 2)), 0);
  g_World.SetState(StageState::ScrollRight);
  ASSERT_TRUE(StepUntil([] { return g_World.stageState == StageState::Play; }, 5));
  EXPECT_EQ(ColumnInScreen(Player().x - static_cast<float>(Player().width / 2)), 1);
}

class SpawnTest : public CameraTest {
 protected:
  void SetUp() override {
    CameraTest::SetUp();
    // Only the enemies placed here.
    for (int sx = 0; sx < 4; ++sx) {
      for (int sy = 0; sy < 2; ++sy) {
        if (StageScreen* s = Map().stageData.ScreenAt(sx, sy)) {
          for (auto& e : s->enemyEntry) e = 0;
        }
      }
    }
    Place(1, 10, 13, 3);  // a column enemy (table flag 0) at stage column 26
    Place(2, 2, 5, 7);    // a screen-entry enemy (flag 1) of screen (2, 1)
    float x = 0.0f, y = 0.0f;
    Map().Restart(&x, &y, false);
    ASSERT_EQ(g_World.enemyList->Count(), 0u);
  }
  void Place(int sx, int col, int row, std::uint8_t entry) {
    StageScreen* s = Map().stageData.ScreenAt(sx, 1);
    s->enemyEntry[TileIndex(col, row)] = entry;
    s->enemySet[TileIndex(col, row)] = 0;
  }
  // Moves the focus to px in steps of 8 pixels, as a walk would.
  void WalkTo(float from, float to) {
    const float step = to > from ? 8.0f : -8.0f;
    for (float px = from; step > 0 ? px <= to : px >= to; px += step) Map().UpdateCamera(px, 912.0f, false);
  }
  int CountId(std::int32_t id) {
    int n = 0;
    for (const CEnemy* e : g_World.enemyList->objects) n += e->spawnId == id ? 1 : 0;
    return n;
  }
  static constexpr std::int32_t kColumnEnemy = (26 << 16) | 28;
  static constexpr std::int32_t kScreenEnemy = (34 << 16) | 20;
};

TEST_F(SpawnTest, PlacedEnemiesComeAliveOnceAsTheirColumnOrScreenComesIntoView) {
  // The column enemy's column 26 enters at camera tile 10 (view x 320).
  WalkTo(112.0f, 568.0f);
  EXPECT_EQ(CountId(kColumnEnemy), 0);
  WalkTo(576.0f, 576.0f);
  ASSERT_EQ(CountId(kColumnEnemy), 1);
  const CEnemy* e = g_World.enemyList->objects.front();
  EXPECT_EQ(e->x, 26.5f * 32.0f);
  EXPECT_EQ(e->y, 28 * 32 + 31.0f);
  EXPECT_EQ(e->direction, -1);
  EXPECT_EQ(e->pattern, &g_World.enemyBanks[0].patterns[3]);
  // The screen-entry enemy waits for its screen's first column (camera tile 16).
  WalkTo(584.0f, 760.0f);
  EXPECT_EQ(CountId(kScreenEnemy), 0);
  WalkTo(768.0f, 768.0f);
  EXPECT_EQ(CountId(kScreenEnemy), 1);
  // Back and forth: a living enemy is never placed twice.
  WalkTo(768.0f, 112.0f);
  WalkTo(112.0f, 1200.0f);
  EXPECT_EQ(CountId(kColumnEnemy), 1);
  EXPECT_EQ(CountId(kScreenEnemy), 1);
}

TEST_F(SpawnTest, RowsSpawnAsTheViewMovesUpInsideAnArea) {
  // Join (2, 0) to area 0 so the view can rise into it.
  Map().stageData.ScreenAt(2, 0)->area = 0;
  StageScreen* above = Map().stageData.ScreenAt(2, 0);
  above->enemyEntry[TileIndex(5, 3)] = 3;
  above->enemySet[TileIndex(5, 3)] = 0;
  PlaceAt(1200.0f, kFloorY, 2, 1);
  Map().ResetSpawns();
  const std::int32_t id = ((32 + 5) << 16) | 3;
  // Row 3 enters when the camera tile row becomes 3 (view y below 128,
  // focus below 448).
  for (float py = 912.0f; py >= 448.0f; py -= 8.0f) Map().UpdateCamera(1200.0f, py, false);
  EXPECT_EQ(Map().cameraTileY, 4);
  EXPECT_EQ(CountId(id), 0);
  Map().UpdateCamera(1200.0f, 440.0f, false);
  EXPECT_EQ(Map().cameraTileY, 3);
  EXPECT_EQ(CountId(id), 1);
  EXPECT_EQ(Map().currentScreenY, 0);  // same area: no force needed
  EXPECT_EQ(Map().scrollY, Map().viewY);
}

TEST_F(SpawnTest, AGoneEnemyReturnsOnlyAfterTheCameraWasFarAway) {
  WalkTo(112.0f, 576.0f);
  ASSERT_EQ(CountId(kColumnEnemy), 1);
  g_World.enemyList->Clear();
  // Within 8 columns of the window nothing spawns again.
  WalkTo(576.0f, 400.0f);
  WalkTo(400.0f, 576.0f);
  EXPECT_EQ(CountId(kColumnEnemy), 0);
  // Far enough back that the window is dragged past it, then forward again.
  WalkTo(576.0f, 256.0f);
  WalkTo(256.0f, 1024.0f);
  WalkTo(1024.0f, 576.0f);
  EXPECT_EQ(CountId(kColumnEnemy), 1);
  // After a reset of the spawns the window is the camera tile alone.
  Map().ResetSpawns();
  EXPECT_EQ(Map().minCol, Map().cameraTileX);
  EXPECT_EQ(Map().maxCol, Map().cameraTileX);
  EXPECT_EQ(g_World.enemyList->Count(), 0u);
}

TEST_F(SpawnTest, EnteringAnotherAreaClearsAndSpawnsItsFirstScreen) {
  Place(3, 10, 13, 3);  // area 2, column flag: spawned with its screen
  WalkTo(112.0f, 576.0f);
  ASSERT_EQ(g_World.enemyList->Count(), 1u);
  PlaceAt(1520.0f, kFloorY, 2, 1);
  EXPECT_EQ(Map().UpdateCamera(1540.0f, 912.0f, false), 0);
  EXPECT_EQ(Map().currentScreenX, 3);
  EXPECT_EQ(g_World.enemyList->Count(), 1u);
  EXPECT_EQ(CountId(((3 * 16 + 10) << 16) | 28), 1);
  EXPECT_NE(Map().scrollX, Map().viewX);  // the transition follows
}

TEST_F(CameraTest, RestartPointsPlaceThePlayerAboveTheirScreen) {
  Map().restartIndex = 2;
  float x = 0.0f, y = 0.0f;
  Map().Restart(&x, &y, true);
  // Point 2: tile column 3 of screen (3, 1).
  EXPECT_EQ(x, (3 * 16 + 3) * 32 + 16.0f);
  EXPECT_EQ(y, 479.0f);
  EXPECT_EQ(Map().currentScreenX, 3);
  EXPECT_EQ(Map().scrollX, Map().viewX);
  EXPECT_EQ(Map().transitionFrames, 0);
  float fx = x, fy = 926.0f;
  EXPECT_FALSE(Map().CheckLanding(&fx, &fy));
  fy = 940.0f;
  EXPECT_TRUE(Map().CheckLanding(&fx, &fy));
  EXPECT_EQ(fy, 927.0f);
  fx = x + 32.0f;
  EXPECT_FALSE(Map().CheckLanding(&fx, &fy));
  Map().Restart(&x, &y, false);
  EXPECT_EQ(Map().restartIndex, 0);
  EXPECT_EQ(x, 3 * 32 + 16.0f);

  // Restart points are reached in order only: entering point 1's screen
  // moves to it; point 2's screen before that does not.
  EXPECT_EQ(Map().UpdateCamera(700.0f, 912.0f, false), 0);
  EXPECT_EQ(Map().restartIndex, 1);
  g_World.SetRestartPoint(7);
  EXPECT_EQ(Map().restartIndex, 6);
  g_World.SetRestartPoint(8);
  g_World.SetRestartPoint(0);
  EXPECT_EQ(Map().restartIndex, 6);
}

TEST_F(CameraTest, WarpsMoveToTheirPointAndIgnoreOthers) {
  // The demo stage's warp point 0 is tile (4, 13) of screen (3, 1).
  float x = 5.0f, y = 6.0f;
  for (int bad : {-1, 20}) {
    Map().Warp(&x, &y, bad);
    EXPECT_EQ(x, 5.0f);
    EXPECT_EQ(y, 6.0f);
  }
  Map().Warp(&x, &y, 0);
  EXPECT_EQ(x, (3 * 16 + 4) * 32.0f);
  EXPECT_EQ(y, kFloorY);
  EXPECT_EQ(Map().currentScreenX, 3);
  EXPECT_EQ(Map().currentScreenY, 1);
  EXPECT_EQ(Map().scrollX, Map().viewX);
  EXPECT_EQ(Map().viewX, 1536.0f);
}

TEST_F(CameraTest, TheObjectLayerPlacesEventObjectsDoorsAndWarpPoints) {
  StageScreen* s = Map().stageData.ScreenAt(1, 1);
  s->object[TileIndex(2, 5)] = 27;  // warp point 1
  s->object[TileIndex(3, 5)] = 26;  // the door of pair 1
  s->object[TileIndex(4, 5)] = 8;   // a gate
  s->object[TileIndex(5, 5)] = 16;  // a pickup
  g_World.eventObjectList->Clear();
  Map().PlaceObjects();
  const float bottom = (15 + 5 + 1) * 32 - 1.0f;
  EXPECT_EQ(Map().warpX[1], (16 + 2) * 32.0f);
  EXPECT_EQ(Map().warpY[1], bottom);
  struct Placed {
    std::int32_t kind;
    float x;
  } expected[] = {{26, (16 + 3 + 1) * 32.0f}, {8, (16 + 4) * 32.0f}, {16, (16 + 5 + 0.5f) * 32.0f}};
  for (const Placed& p : expected) {
    bool found = false;
    for (const CEventObject* o : g_World.eventObjectList->objects) {
      if (o->kind == p.kind && o->x == p.x && o->y == bottom) found = true;
    }
    EXPECT_TRUE(found) << p.kind;
  }
}

}  // namespace

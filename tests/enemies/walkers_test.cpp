// The walkers and runners: the pouncing beast and its half-seen twin, the
// three runners, the two jumping gunners, the patroller, the hatching pod and
// its hatchlings, and the tall walker with its falling pieces.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "enemies/enemy_common.h"
#include "engine/util/angles.h"
#include "engine/util/math_tables.h"
#include "game/objects/player.h"
#include "game/stage/stage_map.h"
#include "game/stage/tile_query.h"
#include "tests/game/enemy/enemy_fixture.h"
#include "tests/support/spawn_recorder.h"

namespace {

using namespace enemy_test;

constexpr float kAny = std::numeric_limits<float>::quiet_NaN();
constexpr int kAnyInt = -1;
constexpr float kFloor = 927.0f;      // feet on the stage's floor (row 29)
constexpr float kShelf = 799.0f;      // feet on the shelf WalkerTest::AddShelf builds (row 25)
constexpr float kShelfLeft = 352.0f;  // columns 11-14
constexpr float kShelfRight = 480.0f;
constexpr float kPlayerX = 112.0f;

class WalkerTest : public EnemyFixture {
 protected:
  void SetUp() override {
    EnemyFixture::SetUp();
    // The demo stage's first screen: a wall at column 0, the floor at row 29
    // and a two-tile post at column 9. Tiles are rebuilt from these samples.
    ASSERT_EQ(Map().TileKind(5, 29), TileCollision::Solid);
    ASSERT_EQ(Map().TileKind(5, 20), TileCollision::Passable);
    ASSERT_EQ(Map().TileKind(9, 28), TileCollision::Solid);
    ASSERT_EQ(Player().y, kFloor);
    solid_ = Sample(5, 29);
    open_ = Sample(5, 20);
    // A flat floor from the wall on: the post goes.
    SetTile(9, 27, false);
    SetTile(9, 28, false);
    Player().x = kPlayerX;
  }

  struct Chip {
    std::uint8_t chip, sheet;
  };
  Chip Sample(int col, int row) {
    const StageScreen* s = Map().stageData.ScreenAt(col / kScreenTileColumns, row / kScreenTileRows);
    return {s->chip[1][TileIndex(col, row)], s->sheet[1][TileIndex(col, row)]};
  }
  void SetTile(int col, int row, bool solid) {
    StageScreen* s = Map().stageData.ScreenAt(col / kScreenTileColumns, row / kScreenTileRows);
    ASSERT_NE(s, nullptr);
    const Chip c = solid ? solid_ : open_;
    s->chip[1][TileIndex(col, row)] = c.chip;
    s->sheet[1][TileIndex(col, row)] = c.sheet;
  }
  void RestorePost() {
    SetTile(9, 27, true);
    SetTile(9, 28, true);
  }
  // A shelf in mid-air, x 352-479 with its top at y 800: a ledge at each end.
  void AddShelf() {
    for (int col = 11; col <= 14; ++col) SetTile(col, 25, true);
  }

  // Frames of play with the player shielded, so contacts and shots never
  // knock him about.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      Player().invulnerable = 100;
      ASSERT_TRUE(h_.Step());
    }
  }
  std::vector<CEnemy*> OfType(int type) {
    std::vector<CEnemy*> found;
    for (CEnemy* e : Enemies().objects)
      if (e->type == type) found.push_back(e);
    return found;
  }
  // The aim angle from an enemy whose feet are at (x, y) at the shielded player.
  float AimFrom(float x, float y) {
    const float dy = Player().y - static_cast<float>(Player().height / 2) - (y - 16.0f);
    return std::atan2(dy, Player().x - x) * 180.0f / angles::kAimPi;
  }

  Chip solid_{}, open_{};
};

// What an enemy's fields hold after the update of a frame (frames counted from
// its spawn, the first update being frame 1).
struct Mark {
  int frame;
  int phase;
  float vx, vy;
  int animation;
};

struct TimelineCase {
  int type;
  float x, y;
  std::int8_t direction;
  float playerX;
  float childParam;
  std::vector<Mark> marks;
  int goneAfter;  // the frame whose update releases it; 0: still there after the last mark
};

TEST_F(WalkerTest, EachTypeMovesThroughItsStepsOnTheStatedFrames) {
  const float jump = -6.0f + 0.35f;  // the beast's leap after its first frame
  const std::vector<TimelineCase> cases = {
      // The beast charges a player on its left at 4, runs 22 frames, leaps at 5 and falls at frame 10 of the leap.
      {313,
       400.0f,
       kFloor,
       1,
       kPlayerX,
       0.0f,
       {{1, 1, -4.0f, 0.0f, 1},
        {21, 1, -4.0f, 0.0f, 1},
        {22, 2, -4.0f, 0.0f, 1},
        {23, 2, -5.0f, jump, 2},
        {32, 2, -5.0f, kAny, 2},
        {33, 2, -5.0f, kAny, 3},
        // Down on frame 56, it skids from 3 (the player is behind it), slowing by 0.35 to a stop.
        {55, 2, -5.0f, kAny, 3},
        {56, 3, -5.0f, 0.0f, 3},
        {57, 3, -3.0f + 0.35f, 0.0f, 4},
        {65, 3, 0.0f, 0.0f, 4},
        {67, 3, 0.0f, 0.0f, 4},
        {68, 0, 0.0f, 0.0f, 4},
        {69, 0, 0.0f, 0.0f, 0},
        // It stands 16 frames, then charges again.
        {84, 0, 0.0f, 0.0f, kAnyInt},
        {85, 1, kAny, kAny, kAnyInt}},
       0},
      // Toward a player on its right: 8, then a leap at 10.
      {313,
       60.0f,
       kFloor,
       1,
       480.0f,
       0.0f,
       // Past the player by the landing, it skids from 3 to the right, slowing by 0.5.
       {{1, 1, 8.0f, 0.0f, 1},
        {22, 2, 8.0f, 0.0f, 1},
        {23, 2, 10.0f, jump, 2},
        {56, 3, 10.0f, 0.0f, 3},
        {57, 3, 2.5f, 0.0f, 4},
        {61, 3, 0.5f, 0.0f, 4},
        {62, 3, 0.0f, 0.0f, 4}},
       0},
      // The half-seen beast leaps in at -7.5, lands on frame 29 in a 6-frame skid, then stands.
      {352,
       400.0f,
       kFloor,
       1,
       kPlayerX,
       0.0f,
       {{1, 5, -1.0f, -7.0f, 2},
        {28, 5, -1.0f, 6.5f, 2},
        {29, 3, 0.0f, 0.0f, 4},
        {34, 3, 0.0f, 0.0f, 4},
        {35, 0, 0.0f, 0.0f, 4},
        {36, 0, 0.0f, 0.0f, 0}},
       0},
      // 305 runs 91 frames at 3, stands 46 and runs again.
      {305,
       480.0f,
       kFloor,
       1,
       kPlayerX,
       0.0f,
       {{1, 1, -3.0f, 0.0f, 1},
        {91, 1, -3.0f, 0.0f, 1},
        {92, 0, -3.0f, 0.0f, 1},
        {93, 0, 0.0f, 0.0f, 0},
        {138, 0, 0.0f, 0.0f, 0},
        {139, 1, 0.0f, 0.0f, 0},
        {140, 1, -3.0f, 0.0f, 1}},
       0},
      // 306 runs 31 frames, jumps at -10 (39 frames in the air), stands 31 frames.
      {306,
       480.0f,
       kFloor,
       1,
       kPlayerX,
       0.0f,
       {{1, 1, -3.0f, 0.0f, 1},
        {31, 1, -3.0f, 0.0f, 1},
        {32, 3, -3.0f, 0.0f, 1},
        {33, 3, -3.0f, -9.5f, 2},
        {70, 3, -3.0f, kAny, 2},
        {71, 0, -3.0f, 0.0f, 2},
        {72, 0, 0.0f, 0.0f, 0},
        {102, 0, 0.0f, 0.0f, 0},
        {103, 1, 0.0f, 0.0f, 0},
        {104, 1, -3.0f, 0.0f, 1}},
       0},
      // 307 walks at 2 and jumps at -12.5 every 31 frames of walking, straight back into the walk.
      {307,
       480.0f,
       kFloor,
       1,
       kPlayerX,
       0.0f,
       {{1, 1, -2.0f, 0.0f, 1},
        {32, 3, -2.0f, 0.0f, 1},
        {33, 3, -2.0f, -12.0f, 2},
        {80, 3, -2.0f, kAny, 2},
        {81, 1, -2.0f, 0.0f, 2},
        {82, 1, -2.0f, 0.0f, 1},
        {112, 1, -2.0f, 0.0f, 1},
        {113, 3, -2.0f, 0.0f, 1}},
       0},
      // 308 jumps straight up at -11 (43 frames), stands 11 frames.
      {308,
       400.0f,
       kFloor,
       1,
       kPlayerX,
       0.0f,
       {{1, 1, 0.0f, -10.5f, 2},
        {22, 1, 0.0f, 0.0f, 2},
        {23, 1, 0.0f, 0.5f, 2},
        {42, 1, 0.0f, kAny, 2},
        {43, 0, 0.0f, 0.0f, 2},
        {44, 0, 0.0f, 0.0f, 0},
        {54, 0, 0.0f, 0.0f, 0},
        {55, 1, 0.0f, 0.0f, 0},
        {56, 1, 0.0f, -10.5f, 2}},
       0},
      // 309 jumps at -10 moving 2 toward the player, pauses 6 frames, jumps again.
      {309,
       400.0f,
       kFloor,
       1,
       kPlayerX,
       0.0f,
       {{1, 3, -2.0f, -9.5f, 2},
        {38, 3, -2.0f, kAny, 2},
        {39, 0, -2.0f, 0.0f, 2},
        {40, 0, 0.0f, 0.0f, 0},
        {45, 0, 0.0f, 0.0f, 0},
        {46, 3, 0.0f, 0.0f, 0},
        {47, 3, -2.0f, -9.5f, 2}},
       0},
      // The patroller dashes at 6 with the player at its height, the way it was put.
      {29, 400.0f, kFloor, -1, kPlayerX, 0.0f, {{1, kAnyInt, -6.0f, 0.0f, 0}, {2, kAnyInt, -6.0f, 0.0f, 0}}, 0},
      // The pod sways with sin(2 age) * 1.5 and sinks 1 a frame; 10 pixels up it meets the floor on frame 10.
      {346,
       400.0f,
       kFloor - 10.0f,
       1,
       kPlayerX,
       0.0f,
       {{1, kAnyInt, SinDeg(0.0f) * 1.5f, 1.0f, 0},
        {2, kAnyInt, SinDeg(2.0f) * 1.5f, 1.0f, 0},
        {9, kAnyInt, kAny, 1.0f, 0}},
       10},
      // Hatchlings by launch code: 1 and 2 near (1 a frame, -8), 3 and 4 far (3, -6.5); walking at 1 once down.
      {23, 400.0f, kFloor, 1, kPlayerX, 1.0f, {{1, kAnyInt, 1.0f, -7.5f, 0}, {31, kAnyInt, 1.0f, 0.0f, 0}}, 0},
      {23, 400.0f, kFloor, 1, kPlayerX, 2.0f, {{1, kAnyInt, -1.0f, -7.5f, 0}, {31, kAnyInt, -1.0f, 0.0f, 0}}, 0},
      {23,
       400.0f,
       kFloor,
       1,
       kPlayerX,
       3.0f,
       {{1, kAnyInt, 3.0f, -6.0f, 0}, {24, kAnyInt, 3.0f, kAny, 0}, {25, kAnyInt, 1.0f, 0.0f, 0}},
       0},
      {23,
       400.0f,
       kFloor,
       1,
       kPlayerX,
       4.0f,
       {{1, kAnyInt, -3.0f, -6.0f, 0}, {24, kAnyInt, -3.0f, kAny, 0}, {25, kAnyInt, -1.0f, 0.0f, 0}},
       0},
      // The tall walker paces at 0.5 toward the player.
      {336, 400.0f, kFloor, 1, kPlayerX, 0.0f, {{1, kAnyInt, -0.5f, 0.0f, 0}, {50, kAnyInt, -0.5f, 0.0f, 0}}, 0},
      // Pieces 1 and 4: thrown at (2, -4) and (4.5, -7), landed on frames 15 and 27, gone 60 frames after that.
      {337,
       400.0f,
       kFloor,
       -1,
       kPlayerX,
       1.0f,
       {{1, kAnyInt, -2.0f, -3.5f, 0}, {14, kAnyInt, -2.0f, kAny, 0}, {15, kAnyInt, 0.0f, 0.0f, 0}},
       75},
      {337, 400.0f, kFloor, 1, kPlayerX, 2.0f, {{1, kAnyInt, 2.5f, -4.5f, 0}}, 0},
      {337, 400.0f, kFloor, -1, kPlayerX, 3.0f, {{1, kAnyInt, -3.5f, -5.5f, 0}}, 0},
      {337,
       400.0f,
       kFloor,
       1,
       kPlayerX,
       4.0f,
       {{1, kAnyInt, 4.5f, -6.5f, 0}, {26, kAnyInt, 4.5f, kAny, 0}, {27, kAnyInt, 0.0f, 0.0f, 0}},
       87},
  };
  for (const TimelineCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " at " << c.x << " childParam " << c.childParam);
    Enemies().Clear();
    Player().x = c.playerX;
    CEnemy* e = SpawnType(c.type, c.x, c.y, c.direction);
    ASSERT_NE(e, nullptr);
    e->childParam = c.childParam;
    int frame = 0;
    for (const Mark& m : c.marks) {
      while (frame < m.frame) {
        Step();
        ++frame;
      }
      ASSERT_TRUE(Alive(e)) << "frame " << frame;
      SCOPED_TRACE(testing::Message() << "frame " << frame);
      if (m.phase != kAnyInt) {
        EXPECT_EQ(e->phase, m.phase);
      }
      if (!std::isnan(m.vx)) {
        EXPECT_EQ(e->vx, m.vx);
      }
      if (!std::isnan(m.vy)) {
        EXPECT_EQ(e->vy, m.vy);
      }
      if (m.animation != kAnyInt) {
        EXPECT_EQ(e->animation, m.animation);
      }
    }
    if (c.goneAfter > 0) {
      while (frame < c.goneAfter - 1) {
        Step();
        ++frame;
      }
      EXPECT_TRUE(Alive(e)) << "frame " << frame;
      Step();
      EXPECT_FALSE(Alive(e)) << "frame " << c.goneAfter;
    }
  }
}

struct ShotCase {
  int type;
  float x;
  std::vector<std::int64_t> frames;  // every shot of the first `watch` frames
  std::vector<float> speeds;
  bool aimed;  // else straight ahead
  int watch;
};

TEST_F(WalkerTest, TheGunnersFireOnTheStatedFramesAtTheStatedSpeeds) {
  const ShotCase cases[] = {
      // 305: three bullets straight ahead in its 31st standing frame.
      {305, 480.0f, {123, 123, 123}, {4.0f, 4.5f, 5.0f}, false, 200},
      // 308: at the top of its first and third jumps, never the second.
      {308, 400.0f, {23, 133}, {6.0f, 6.0f}, true, 200},
      // 309: three jumps, then three aimed shots 30 frames apart; at 120 it
      // lands again at once (frame 253) and its next series starts on 255.
      {309, 400.0f, {162, 192, 222, 416, 446, 476}, {5.0f, 5.0f, 5.0f, 5.0f, 5.0f, 5.0f}, true, 500},
  };
  for (const ShotCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type);
    Enemies().Clear();
    g_World.enemyBulletList->Clear();
    harness::SpawnRecorder rec;
    CEnemy* e = SpawnType(c.type, c.x, kFloor);
    ASSERT_NE(e, nullptr);
    std::vector<std::pair<float, float>> at(1);  // where it stood as each frame began
    for (int f = 1; f <= c.watch; ++f) {
      at.emplace_back(e->x, e->y);
      Step();
    }
    ASSERT_EQ(rec.trace.bullets.size(), c.frames.size());
    for (std::size_t i = 0; i < c.frames.size(); ++i) {
      const auto& b = rec.trace.bullets[i];
      EXPECT_EQ(b.frame, c.frames[i]) << i;
      EXPECT_EQ(b.speed, c.speeds[i]) << i;
      EXPECT_EQ(b.pattern, 0);
      EXPECT_EQ(b.kind, 0);
      EXPECT_EQ(b.damage, 4);
      EXPECT_EQ(b.firer, e);
      // The muzzle is 10 pixels ahead and 24 up.
      const auto [ex, ey] = at[static_cast<std::size_t>(b.frame)];
      EXPECT_EQ(std::fabs(b.x - ex), 10.0f) << i;
      EXPECT_EQ(b.y, ey - 24.0f) << i;
      EXPECT_EQ(b.angle, c.aimed ? AimFrom(ex, ey) : 180.0f) << i;
    }
  }
}

TEST_F(WalkerTest, TheBeastSkidsEarlyOnlyWhenItRanLeftPastThePlayer) {
  const struct {
    float x, playerAtStart, playerLater;
    int phaseAt22;  // 3 skid, 2 leap
  } cases[] = {
      {400.0f, 112.0f, 480.0f, 3},  // running left, the player now behind it on its right
      {60.0f, 480.0f, 112.0f, 2},   // running right past the player: it runs its 21 frames, then leaps
  };
  for (const auto& c : cases) {
    Enemies().Clear();
    Player().x = c.playerAtStart;
    CEnemy* e = SpawnType(313, c.x, kFloor);
    ASSERT_NE(e, nullptr);
    Step(5);
    Player().x = c.playerLater;
    Step(16);
    EXPECT_EQ(e->phase, 1) << c.x;
    EXPECT_EQ(e->timer2, 21) << c.x;
    Step();
    EXPECT_EQ(e->phase, c.phaseAt22) << c.x;
  }
}

// Facing a wall when its run starts, the beast hops at once (-6.5, then 0.5
// of gravity a frame) pushing at 4 a frame; against the post it hops in
// place, with the post gone in its first hop frame it flies on at 4. Down
// again on frame 26 in a skid of 6 frames.
TEST_F(WalkerTest, TheBeastFacingAWallHopsAtOnceAndLandsInAShortSkid) {
  for (const bool postGoes : {false, true}) {
    SCOPED_TRACE(postGoes ? "the post goes" : "the post stays");
    Enemies().Clear();
    RestorePost();
    CEnemy* e = SpawnType(313, 334.0f, kFloor);  // just right of the post, the player beyond it
    ASSERT_NE(e, nullptr);
    Step();
    EXPECT_EQ(e->phase, 4);
    if (postGoes) {
      SetTile(9, 27, false);
      SetTile(9, 28, false);
    }
    const float hopVx = postGoes ? -4.0f : 0.0f;
    Step();
    EXPECT_EQ(e->vy, -6.0f);  // -6.5 and the first 0.5 of gravity
    EXPECT_EQ(e->vx, hopVx);
    EXPECT_EQ(e->counter, 4);
    EXPECT_EQ(e->animation, 2);
    for (int frame = 3; frame <= 25; ++frame) {
      Step();
      ASSERT_EQ(e->phase, 4) << frame;
      ASSERT_EQ(e->vx, hopVx) << frame;
    }
    EXPECT_EQ(e->x, 334.0f + 24.0f * hopVx);
    Step();  // frame 26: down again
    EXPECT_EQ(e->phase, 3);
    EXPECT_EQ(e->stateTimer, 6);
    EXPECT_EQ(e->animation, 4);
    EXPECT_EQ(e->y, kFloor);
    EXPECT_EQ(e->vx, postGoes ? -3.0f : 0.0f);  // the skid from 3, the player on its left
    Step(5);
    EXPECT_EQ(e->phase, 3);
    Step();
    EXPECT_EQ(e->phase, 0);
  }
}

TEST_F(WalkerTest, TheBeastLeapsFromALedgeBeforeItsRunIsOver) {
  AddShelf();
  Player().x = 500.0f;
  CEnemy* e = SpawnType(313, 460.0f, kShelf);
  ASSERT_NE(e, nullptr);
  Step();
  EXPECT_EQ(e->phase, 1);
  Step();  // its front edge is past the shelf's end
  EXPECT_EQ(e->phase, 2);
  Step();
  EXPECT_EQ(e->vx, 10.0f);
}

TEST_F(WalkerTest, TheHalfSeenBeastStaysHalfTransparent) {
  CEnemy* e = SpawnType(352, 400.0f, kFloor);
  ASSERT_NE(e, nullptr);
  for (int i = 0; i < 150; ++i) {
    Step();
    ASSERT_EQ(e->alpha, 128) << i;
  }
  EXPECT_GT(e->age, 100);
}

TEST_F(WalkerTest, RunnersFallOffLedgesAndTheWalkerTurnsAtThem) {
  AddShelf();
  const struct {
    int type;
    bool staysOnShelf;
  } cases[] = {{305, false}, {306, false}, {307, true}};
  for (const auto& c : cases) {
    Enemies().Clear();
    Player().x = 470.0f;
    CEnemy* e = SpawnType(c.type, 440.0f, kShelf);  // runs right toward the player, off the shelf
    ASSERT_NE(e, nullptr);
    bool fell = false;
    for (int i = 0; i < 30 && Alive(e); ++i) {
      Step();
      fell = fell || e->phase == 2;
      if (c.staysOnShelf) {
        ASSERT_LE(e->x, kShelfRight + 12.0f) << c.type << " " << i;
      }
    }
    EXPECT_EQ(fell, !c.staysOnShelf) << c.type;
    if (c.staysOnShelf) {
      EXPECT_EQ(e->direction, -1) << c.type;
      EXPECT_EQ(e->y, kShelf) << c.type;
    }
  }
}

// The patroller dashes at 6 while the player's feet are less than 8 pixels
// from its own, else walks at 1.5.
TEST_F(WalkerTest, ThePatrollerDashesOnlyWithinEightPixelsOfThePlayersHeight) {
  for (const auto& [above, vx] : {std::pair{7.0f, -6.0f}, std::pair{8.0f, -1.5f}}) {
    SCOPED_TRACE(above);
    Enemies().Clear();
    Player().x = kPlayerX;
    CEnemy* e = SpawnType(29, 400.0f, Player().y - above, -1);
    ASSERT_NE(e, nullptr);
    Step();
    EXPECT_EQ(e->vx, vx);
  }
}

TEST_F(WalkerTest, ThePatrollerWalksSlowlyWhenThePlayerIsNotLevelAndTurnsAtTheShelfsEnd) {
  AddShelf();
  CEnemy* e = SpawnType(29, 400.0f, kShelf, 1);
  ASSERT_NE(e, nullptr);
  Step();
  EXPECT_EQ(e->vx, 1.5f);
  Step(45);
  EXPECT_EQ(e->direction, 1);
  Step();  // frame 47: its back edge would leave the shelf
  EXPECT_EQ(e->direction, -1);
  EXPECT_EQ(e->vx, -1.5f);
  Step(200);
  EXPECT_EQ(e->y, kShelf);
  EXPECT_GE(e->x, kShelfLeft);
  EXPECT_LE(e->x, kShelfRight);
}

// The patroller turns at a wall; the tall walker at a wall and at a ledge
// (once no floor is left under any part of it). The update that finds the
// wall or the missing floor turns it, and it steps back at its speed in
// that same update.
TEST_F(WalkerTest, WalkersTurnAtWallsAndLedges) {
  AddShelf();
  const struct {
    const char* what;
    int type;
    float x, y, playerX;
    int turnsOn;  // the update that turns it
    float speed;
  } cases[] = {
      // 100 - 9 x 6 = 46; 6 more would take its left edge into the wall (x < 32).
      {"patroller at the wall", 29, 100.0f, kFloor, kPlayerX, 10, 6.0f},
      // 100 - 112 x 0.5 = 44; 0.5 more would take its left edge (x - 12) into the wall.
      {"tall walker at the wall", 336, 100.0f, kFloor, 40.0f, 113, 0.5f},
      // 400 - 121 x 0.5 = 339.5: its box (x +- 12) is past the shelf's left end at 352.
      {"tall walker at the shelf's left end", 336, 400.0f, kShelf, kPlayerX, 122, 0.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Enemies().Clear();
    Player().x = c.playerX;
    CEnemy* e = SpawnType(c.type, c.x, c.y, -1);
    ASSERT_NE(e, nullptr);
    int update = 0;
    float before = e->x;
    while (e->direction == -1 && update < 400) {
      before = e->x;
      Step();
      ++update;
    }
    EXPECT_EQ(update, c.turnsOn);
    EXPECT_EQ(e->x, before + c.speed);
    Step();
    EXPECT_EQ(e->vx, c.speed);
    EXPECT_EQ(e->x, before + 2.0f * c.speed);
    EXPECT_EQ(e->y, c.y);
  }
}

TEST_F(WalkerTest, APodHatchesFourHatchlingsWhenItTouchesTheFloorOrIsDestroyed) {
  for (bool destroyed : {false, true}) {
    Enemies().Clear();
    harness::SpawnRecorder rec;
    // On the floor it hatches on its first frame; in mid-air only when destroyed.
    CEnemy* pod = SpawnType(346, 400.0f, destroyed ? 700.0f : kFloor);
    ASSERT_NE(pod, nullptr);
    if (destroyed) pod->hp = 0;
    const float x = pod->x, y = pod->y;
    Step();
    EXPECT_FALSE(Alive(pod)) << destroyed;
    ASSERT_EQ(rec.EnemiesIn(1).size(), 4u) << destroyed;
    const auto hatchlings = rec.EnemiesIn(1);
    for (std::size_t k = 0; k < 4; ++k) {
      const auto& h = hatchlings[k];
      EXPECT_EQ(h.type, 23);
      EXPECT_EQ(h.set, 0);
      EXPECT_EQ(h.index, 23);
      EXPECT_EQ(h.x, x);
      EXPECT_EQ(h.y, y);
      EXPECT_EQ(h.parent, pod);
    }
    std::vector<float> codes;
    for (CEnemy* h : OfType(23)) codes.push_back(h->childParam);
    std::sort(codes.begin(), codes.end());
    EXPECT_EQ(codes, (std::vector<float>{1.0f, 2.0f, 3.0f, 4.0f}));
    ASSERT_EQ(rec.EffectsIn(1).size(), 1u);
    EXPECT_EQ(rec.trace.effects[0].kind, 0);
    EXPECT_EQ(rec.trace.effects[0].x, x);
    EXPECT_EQ(rec.trace.effects[0].y, y - 36.0f);
    EXPECT_TRUE(rec.trace.drops.empty());
  }
}

TEST_F(WalkerTest, ThePodPulsesByFivePercent) {
  CEnemy* e = SpawnType(346, 400.0f, 600.0f);
  ASSERT_NE(e, nullptr);
  for (int age = 0; age < 60; ++age) {
    Step();
    ASSERT_EQ(e->scale, 1.0f + SinDeg(static_cast<float>(age * 4)) * 0.05f) << age;
  }
}

TEST_F(WalkerTest, APodThatDriftsFarOutOfViewGoesWithoutHatching) {
  EnemyPattern(3, 46).flags |= 128;  // not culled: its own test decides
  harness::SpawnRecorder rec;
  CEnemy* pod = SpawnType(346, ViewX() + 512.0f + 300.0f, 700.0f);
  ASSERT_NE(pod, nullptr);
  Step();
  EXPECT_FALSE(Alive(pod));
  EXPECT_TRUE(rec.trace.enemies.size() == 1u);  // only the pod itself
  EXPECT_TRUE(rec.trace.effects.empty());
}

TEST_F(WalkerTest, AHatchlingWithoutALaunchCodeJustFallsThenWalks) {
  CEnemy* e = SpawnType(23, 400.0f, 800.0f, -1);
  ASSERT_NE(e, nullptr);
  e->childParam = 7.0f;
  Step();
  EXPECT_EQ(e->vx, 0.0f);
  EXPECT_EQ(e->vy, 0.5f);
  EXPECT_EQ(e->counter2, 1);  // airborne
  int frames = 1;
  while (e->counter2 == 1 && frames < 100) {
    ASSERT_EQ(e->x, 400.0f) << frames;  // straight down
    Step();
    ++frames;
  }
  EXPECT_EQ(e->y, kFloor);
  EXPECT_EQ(e->vx, -1.0f);  // walking the way it was put
}

TEST_F(WalkerTest, AHatchlingTurnsOnceAtEachLedgeAndStaysOnItsShelf) {
  AddShelf();
  CEnemy* e = SpawnType(23, 420.0f, kShelf, 1);
  ASSERT_NE(e, nullptr);
  e->childParam = 0.0f;
  int turns = 0;
  std::int8_t last = 1;
  for (int i = 0; i < 300; ++i) {
    Step();
    ASSERT_LT(e->y, 810.0f) << i;  // never falls off
    if (e->direction != last) ++turns;
    last = e->direction;
  }
  // 128 pixels of shelf at 1 a frame: about two crossings, one turn at each end.
  EXPECT_GE(turns, 2);
  EXPECT_LE(turns, 4);
}

TEST_F(WalkerTest, TheTallWalkerBreaksIntoFourPiecesUnevenlySpaced) {
  harness::SpawnRecorder rec;
  CEnemy* e = SpawnType(336, 400.0f, kFloor);
  ASSERT_NE(e, nullptr);
  Step();
  rec.trace.Clear();
  e->hp = 0;
  const float x = e->x, y = e->y;
  Step();
  EXPECT_FALSE(Alive(e));
  ASSERT_EQ(rec.trace.effects.size(), 1u);
  EXPECT_EQ(rec.trace.effects[0].kind, 0);
  EXPECT_EQ(rec.trace.effects[0].x, x);
  EXPECT_EQ(rec.trace.effects[0].y, y - 83.0f);
  const float rises[] = {0.0f, 28.0f, 56.0f, 112.0f};
  ASSERT_EQ(rec.trace.enemies.size(), 4u);
  for (std::size_t k = 0; k < 4; ++k) {
    const auto& p = rec.trace.enemies[k];
    EXPECT_EQ(p.type, 337) << k;
    EXPECT_EQ(p.x, x) << k;
    EXPECT_EQ(p.y, y - rises[k]) << k;
    EXPECT_EQ(p.parent, e) << k;
  }
  // Their launch codes are 1 to 4 in that order: the lowest is the slowest.
  const auto pieces = OfType(337);
  ASSERT_EQ(pieces.size(), 4u);
  for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(pieces[k]->childParam, static_cast<float>(k + 1)) << k;
  // Each is gone 61 frames after it lands, with effect 0 16 pixels above
  // where it lay; none of them outlives 200 frames.
  rec.trace.Clear();
  std::vector<std::pair<float, float>> lay(4);
  for (int i = 0; i < 200; ++i) {
    for (std::size_t k = 0; k < 4; ++k)
      if (Alive(pieces[k])) lay[k] = {pieces[k]->x, pieces[k]->y};
    Step();
  }
  EXPECT_TRUE(OfType(337).empty());
  ASSERT_EQ(rec.trace.effects.size(), 4u);
  for (const auto& fx : rec.trace.effects) {
    EXPECT_EQ(fx.kind, 0);
    const auto at = std::find_if(lay.begin(), lay.end(), [&](const auto& p) { return p.first == fx.x; });
    ASSERT_NE(at, lay.end()) << fx.x;
    EXPECT_EQ(at->second, kFloor);
    EXPECT_EQ(fx.y, at->second - 16.0f);
  }
}

TEST_F(WalkerTest, TheTallWalkersRandomDropFallsFromItsTop) {
  // The drop is random (most rolls drop nothing): find a seed that drops.
  bool dropped = false;
  for (std::uint32_t seed = 1; seed <= 60 && !dropped; ++seed) {
    Enemies().Clear();
    harness::SpawnRecorder rec;
    CEnemy* e = SpawnType(336, 400.0f, kFloor);
    ASSERT_NE(e, nullptr);
    e->hp = 0;
    SeedRandom(seed);
    Step();
    ASSERT_FALSE(Alive(e));
    ASSERT_LE(rec.trace.drops.size(), 1u);
    if (rec.trace.drops.empty()) continue;
    dropped = true;
    EXPECT_EQ(rec.trace.drops[0].x, 400.0f);
    EXPECT_EQ(rec.trace.drops[0].y, kFloor - 83.0f);
  }
  EXPECT_TRUE(dropped);
}

TEST_F(WalkerTest, APieceIgnoresItsHitPoints) {
  CEnemy* e = SpawnType(337, 400.0f, kFloor, 1);
  ASSERT_NE(e, nullptr);
  e->childParam = 1.0f;
  e->hp = -5;
  harness::SpawnRecorder rec;
  Step(10);
  EXPECT_TRUE(Alive(e));
  EXPECT_TRUE(rec.trace.effects.empty());
  EXPECT_TRUE(rec.trace.drops.empty());
}

TEST_F(WalkerTest, AHitKeepsAWalkerInvincibleForFiveFrames) {
  for (int type : {23, 29, 305, 306, 307, 308, 309, 313, 336, 337, 346, 352}) {
    Enemies().Clear();
    CEnemy* e = SpawnType(type, 400.0f, type == 346 ? 700.0f : kFloor);
    ASSERT_NE(e, nullptr);
    Step();
    e->hit = 1;
    Step();
    EXPECT_EQ(e->invincible, 4) << type;  // set to 5, then counted down after the routine
  }
}

// Each type alive near the player for a few hundred frames, then destroyed:
// nothing crashes, nothing turns NaN, and nothing is left over. One type per
// test case, so the cases run side by side.
class WalkerSoak : public WalkerTest, public testing::WithParamInterface<int> {};

TEST_P(WalkerSoak, AliveThenDestroyedLeavesNothingBehind) {
  AddShelf();
  const int type = GetParam();
  for (std::uint32_t seed : {1u, 2u}) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    Enemies().Clear();
    g_World.enemyBulletList->Clear();
    SeedRandom(seed);
    CEnemy* e = SpawnType(type, seed == 1 ? 420.0f : 200.0f, type == 346 ? 600.0f : kFloor);
    ASSERT_NE(e, nullptr);
    e->childParam = static_cast<float>(seed);
    const auto sane = [&] {
      for (const CEnemy* o : Enemies().objects) {
        if (!std::isfinite(o->x) || !std::isfinite(o->y) || !std::isfinite(o->vx) || !std::isfinite(o->vy))
          return false;
      }
      return true;
    };
    for (int i = 0; i < 300; ++i) {
      Player().x = 160.0f + static_cast<float>((i * 3) % 240);  // the player paces about
      Step();
      ASSERT_TRUE(sane()) << i;
      ASSERT_LT(Enemies().Count(), 20u) << i;
    }
    // Everything with hit points is destroyed, every frame, for a while.
    for (int i = 0; i < 200; ++i) {
      for (CEnemy* o : Enemies().objects) o->hp = 0;
      Step();
      ASSERT_TRUE(sane()) << i;
    }
    EXPECT_EQ(Enemies().Count(), 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryType, WalkerSoak,
                         testing::Values(23, 29, 305, 306, 307, 308, 309, 313, 336, 337, 346, 352));

}  // namespace

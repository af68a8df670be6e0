// Boss 112 on its burrowing ground (the floor from the view's row 352 down):
// the entrance, the six wave patterns and their spawn schedules, the burst
// once the pieces have settled, the hop out and the three attacks it rolls,
// the vanishing, and seeded fights to the defeat. The pieces tell the boss
// they have settled by adding 1 to its work5; where a test needs them all
// settled at a chosen frame it writes that count itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "game/world/stage_state.h"
#include "tests/enemies/boss_arenas.h"
#include "tests/enemies/recorded_output.h"
#include "tests/support/spawn_recorder.h"

namespace {

using namespace boss_test;
using enemy_test::ExpectFan;
using enemy_test::FanSpec;

constexpr float kGround = kBurrowingGround;

// A piece a wave sends: its place from the boss (dx by the boss's facing)
// and, for the row-flying pieces, the row and speed it is given.
struct PieceSpawn {
  int k;  // its turn in the wave
  float dx, dy;
  int row, speed;
};
// A wave: the spot the boss sits on, its facing, the piece type; every wave
// fills a grid of three columns (448, 512 and 576 pixels behind it) by four
// heights once, in its own order, of which a few turns are stated.
struct WaveCase {
  int pattern;
  float spot;
  std::int8_t direction;
  int type;
  float heights[4];  // dy of the grid's rows; 232 takes rows 0-3 at dy 0
  std::vector<PieceSpawn> turns;
};

const WaveCase kWaves[] = {
    {1, 128.0f, 1, 230, {-128, -80, -32, 16}, {{0, 448, -80, 0, 0}, {6, 576, -128, 0, 0}, {11, 576, -80, 0, 0}}},
    {2, 384.0f, -1, 230, {-128, -80, -32, 16}, {{0, -448, -80, 0, 0}, {4, -512, 16, 0, 0}, {11, -512, -32, 0, 0}}},
    {3, 128.0f, 1, 232, {0, 1, 2, 3}, {{0, 448, 0, 0, 6}, {5, 576, 0, 1, 7}, {11, 576, 0, 3, 6}}},
    {4, 384.0f, -1, 232, {0, 1, 2, 3}, {{0, -448, 0, 0, 7}, {5, -576, 0, 1, 4}, {11, -576, 0, 3, 6}}},
    {5, 128.0f, 1, 231, {-144, -96, -48, 0}, {{0, 448, -144, 0, 0}, {8, 576, -48, 0, 0}, {11, 576, -96, 0, 0}}},
    {6, 384.0f, -1, 231, {-144, -96, -48, 0}, {{0, -448, -144, 0, 0}, {2, -576, 0, 0, 0}, {11, -448, -96, 0, 0}}},
};

class Boss112Test : public BossFixture {
 protected:
  void SetUp() override {
    BossFixture::SetUp();
    BuildBurrowingGround(*this);
    Player().y = Standing();  // on the ground, not inside it
    Player().vy = 0.0f;
  }

  void PutWall(int column, int fromRow, int toRow) {
    for (int r = fromRow; r <= toRow; ++r) SetSolid(column, r, true);
  }
  // Feet on the ground after a landing.
  float Standing() { return ViewY() + kGround - 1.0f; }

  // A boss in state 10 about to start a wave, standing on the ground.
  CEnemy* WaveBoss() {
    CEnemy* e = EnteredBoss(112, 256.0f);
    if (e) {
      e->y = Standing();
      e->alpha = 0;
      e->harmful = e->shootable = 0;
    }
    return e;
  }
  // A boss out in the open, standing, about to enter `state`.
  CEnemy* OutBoss(int state, float fromLeft = 384.0f) {
    CEnemy* e = EnteredBoss(112, fromLeft);
    if (e) {
      e->y = Standing();
      e->scale = 3.0f;
      Enter(e, state);
    }
    return e;
  }
  // Seeds the rolls at stateTimer 60 that choose pattern p.
  static void SeedPattern(int p) {
    const int pair = (p - 1) / 2;
    const bool high = p % 2 == 0;
    // The pair rolls at their bound: 32 takes the pair, 33 goes on.
    SeedWhere(3, [&](const std::vector<std::uint32_t>& d) {
      if (d[0] % 100 != (pair == 0 ? 32u : 33u)) return false;
      if (pair > 0 && d[1] % 100 != (pair == 1 ? 32u : 33u)) return false;
      return (d[pair == 0 ? 1 : 2] % 100 >= 50) == high;
    });
  }
  static std::vector<int> SoundFrames(const harness::SpawnRecorder& rec, int number) {
    std::vector<int> frames;
    for (const auto& s : rec.trace.sounds)
      if (s.number == number) frames.push_back(static_cast<int>(s.frame));
    return frames;
  }
  // Steps until the boss leaves `state`; the frame it did (0: not in `limit`).
  int StepWhileIn(CEnemy* e, int state, int limit) {
    for (int frame = 1; frame <= limit; ++frame) {
      Step();
      if (e->state != state) return frame;
    }
    return 0;
  }
};

// Unseen and harmless for 10 frames at the middle of the view; on the 11th
// the music, the gauge and the input; the first wave is always pattern 2 and
// sends its first piece 60 boss updates later.
TEST_F(Boss112Test, EntranceLeadsToPatternTwo) {
  harness::SpawnRecorder rec;
  CEnemy* e = SpawnBoss(112, 100.0f, kGround);
  ASSERT_NE(e, nullptr);
  Step();
  EXPECT_EQ(e->x, ViewX() + 256.0f);
  EXPECT_EQ(e->alpha, 0);
  EXPECT_EQ(e->harmful, 0);
  EXPECT_EQ(e->shootable, 0);
  EXPECT_EQ(g_World.inputEnabled, 0);
  Step(9);
  EXPECT_TRUE(rec.trace.music.empty());
  EXPECT_EQ(g_World.display.gaugeHealth, nullptr);
  Step();
  ASSERT_EQ(rec.trace.music.size(), 1u);
  EXPECT_EQ(rec.trace.music[0].frame, 11);
  EXPECT_EQ(rec.trace.music[0].path, "data/BGM/boss02.ogg");
  EXPECT_EQ(g_World.display.gaugeHealth, &e->hp);
  EXPECT_EQ(g_World.stageState, StageState::BossGaugeFill);
  EXPECT_EQ(g_World.inputEnabled, 1);
  EXPECT_EQ(e->state, 10);
  EXPECT_EQ(e->stateTimer, 61);
  EXPECT_EQ(e->phase, 2);
  EXPECT_EQ(e->animation, 1);
  EXPECT_EQ(e->shootable, 0);

  const std::int32_t age = e->age;
  const auto firstPiece = [&rec]() -> const SpawnTrace::Enemy* {
    for (const auto& c : rec.trace.enemies)
      if (c.type == 230) return &c;
    return nullptr;
  };
  for (int i = 0; i < 400 && !firstPiece(); ++i) Step();
  ASSERT_NE(firstPiece(), nullptr);
  EXPECT_EQ(e->age - age, 61);  // the update at stateTimer 121
  const auto& first = *firstPiece();
  EXPECT_EQ(first.type, 230);
  EXPECT_EQ(first.x, ViewX() + 384.0f - 448.0f);
  EXPECT_EQ(first.y, ViewY() + kGround - 80.0f);
  EXPECT_EQ(first.direction, 1);
}

// Each pattern, picked by its rolls at stateTimer 60: from 121 on the boss
// sits hidden on its spot and sends its twelve pieces every 30 frames, one
// to each place of its grid (the row-flying pieces with their row and speed
// in the boss's counter and homeX), in its order; no thirteenth comes.
TEST_F(Boss112Test, WavesSendTheirScheduledPieces) {
  for (const WaveCase& w : kWaves) {
    SCOPED_TRACE(w.pattern);
    ClearObjects();
    CEnemy* e = WaveBoss();
    ASSERT_NE(e, nullptr);
    SeedPattern(w.pattern);
    harness::SpawnRecorder rec;
    Step(61);
    EXPECT_EQ(e->phase, w.pattern);
    int at = 61;
    std::set<std::pair<float, float>> grid;  // (dx, dy or row) of each piece
    for (int k = 0; k < 12; ++k) {
      SCOPED_TRACE(k);
      const int frame = 122 + 30 * k;
      Step(frame - at);
      at = frame;
      EXPECT_EQ(e->x, ViewX() + w.spot);
      EXPECT_EQ(e->y, ViewY() + kGround);
      EXPECT_EQ(e->direction, w.direction);
      EXPECT_EQ(e->alpha, 0);
      EXPECT_EQ(e->shootable, 0);
      const auto spawned = rec.EnemiesIn(frame);
      ASSERT_EQ(spawned.size(), 1u);
      EXPECT_EQ(spawned[0].type, w.type);
      EXPECT_EQ(spawned[0].parent, e);
      EXPECT_EQ(spawned[0].direction, -w.direction);
      const float dx = spawned[0].x - e->x, dy = spawned[0].y - e->y;
      grid.emplace(dx, w.type == 232 ? static_cast<float>(e->counter) : dy);
      if (w.type == 232) {
        EXPECT_EQ(dy, 0.0f);
        EXPECT_GE(e->homeX, 4.0f);  // a speed of 4 to 7
        EXPECT_LE(e->homeX, 7.0f);
      }
      for (const PieceSpawn& turn : w.turns) {
        if (turn.k != k) continue;
        EXPECT_EQ(dx, turn.dx);
        EXPECT_EQ(dy, turn.dy);
        if (w.type == 232) {
          EXPECT_EQ(e->counter, turn.row);
          EXPECT_EQ(e->homeX, static_cast<float>(turn.speed));
        }
      }
    }
    std::set<std::pair<float, float>> full;
    for (const float column : {448.0f, 512.0f, 576.0f})
      for (const float height : w.heights) full.emplace(column * static_cast<float>(w.direction), height);
    EXPECT_EQ(grid, full);
    Step(150);  // timer2 runs on past 330 while the pieces settle
    int pieces = 0;
    for (const auto& c : rec.trace.enemies) pieces += c.type >= 230 && c.type <= 232;
    EXPECT_EQ(pieces, 12);
  }
}

// Once the pieces report twelve settled (patterns 5 and 6: exactly twelve)
// the burst starts on the boss's next update; the pieces are told to flare
// up 5 updates later and the boss comes out after 10, three times its size,
// facing the player, with sound 38; it keeps that size into its defeat.
TEST_F(Boss112Test, BurstComesTenUpdatesAfterTheLastPieceSettled) {
  const struct {
    int pattern;
    int settled;
    bool bursts;
  } cases[] = {{2, 12, true}, {3, 13, true}, {5, 12, true}, {6, 13, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "pattern " << c.pattern << ", " << c.settled << " settled");
    ClearObjects();
    CEnemy* e = WaveBoss();
    ASSERT_NE(e, nullptr);
    SeedPattern(c.pattern);
    playerX_ = ViewX() + 300.0f;
    Step(125);
    harness::SpawnRecorder rec;
    e->work5 = c.settled;  // as the pieces would after the boss's update
    Step();
    if (!c.bursts) {
      EXPECT_EQ(e->phase, c.pattern);
      Step(20);
      EXPECT_EQ(e->state, 10);
      continue;
    }
    EXPECT_EQ(e->phase, 99);
    EXPECT_EQ(e->work5, 0);
    EXPECT_EQ(e->timer2, 2);
    Step(3);
    EXPECT_EQ(e->counter2, 0);
    Step();
    EXPECT_EQ(e->counter2, 1);  // update 5: flare up
    Step(4);
    EXPECT_EQ(e->state, 10);
    Step();  // update 10: out
    EXPECT_EQ(e->state, 11);
    EXPECT_EQ(SoundFrames(rec, 38), std::vector<int>{10});
    EXPECT_EQ(e->scale, 3.0f);
    EXPECT_EQ(e->alpha, 255);
    EXPECT_EQ(e->harmful, 1);
    EXPECT_EQ(e->shootable, 1);
    EXPECT_EQ(e->animation, 6);
    EXPECT_EQ(e->direction, e->x <= playerX_ ? 1 : -1);
    EXPECT_EQ(e->stateTimer, 0);
    EXPECT_EQ(e->timer2, 0);
    EXPECT_EQ(e->phase, 0);
    e->hp = 0;
    Step();
    EXPECT_EQ(e->state, 20);
    EXPECT_EQ(e->animation, 11);
    EXPECT_EQ(e->work4, 1);
    EXPECT_EQ(e->scale, 3.0f);
  }
}

// Out in the open: a hop (vy -4, gravity 0.2), 20 landed frames crouched
// (animation 7), 31 standing, then fresh rolls: below 33 the rings (13),
// else 50 or more the leap (15), else the projectile (14).
TEST_F(Boss112Test, HopsOutThenRollsItsAttack) {
  const struct {
    std::vector<bool> pass;  // below 33; 50 or more
    int state;
    int animation;
  } cases[] = {{{true}, 13, 2}, {{false, true}, 15, 1}, {{false, false}, 14, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    ClearObjects();
    CEnemy* e = OutBoss(11);
    ASSERT_NE(e, nullptr);
    e->y = ViewY() + kGround;  // where the wave put it
    Step();
    EXPECT_FLOAT_EQ(e->vy, -3.8f);
    int landed = 0;
    for (int frame = 2; frame < 200 && landed == 0; ++frame) {
      Step();
      if (e->timer2 == 1 && e->phase == 0) landed = frame;
    }
    ASSERT_GT(landed, 0);
    EXPECT_EQ(e->y, Standing());
    EXPECT_EQ(e->animation, 7);
    Step(18);
    EXPECT_EQ(e->animation, 7);
    Step();  // the 20th landed frame
    EXPECT_EQ(e->phase, 1);
    EXPECT_EQ(e->animation, 1);
    Step(30);
    EXPECT_EQ(e->state, 11);
    // The first roll at its bound (32 passes, 33 fails), the second at 49 or 50.
    SeedWhere(2, [&](const std::vector<std::uint32_t>& d) {
      if (d[0] % 100 != (c.pass[0] ? 32u : 33u)) return false;
      return c.pass.size() < 2 || d[1] % 100 == (c.pass[1] ? 50u : 49u);
    });
    Step();
    EXPECT_EQ(e->state, c.state);
    EXPECT_EQ(e->animation, c.animation);
    EXPECT_EQ(e->stateTimer, 0);
  }
}

// State 13: at 10 a fast ring (pattern 12, speed 5) and a slow one (pattern
// 8, speed 2.5) of sixteen, 22.5 degrees apart and a quarter step from each
// other, from 70 in front and 55 up, with sound 18; vanishing from frame 61.
TEST_F(Boss112Test, TwoRingsOfSixteen) {
  CEnemy* e = OutBoss(13);
  ASSERT_NE(e, nullptr);
  harness::SpawnRecorder rec;
  Step();
  EXPECT_EQ(e->animation, 8);
  EXPECT_EQ(StepWhileIn(e, 13, 200) + 1, 61);
  EXPECT_EQ(e->state, 12);
  EXPECT_EQ(e->stateTimer, 0);
  const auto rings = rec.BulletsIn(11);
  ASSERT_EQ(rings.size(), 32u);
  EXPECT_EQ(rec.trace.bullets.size(), 32u);
  ExpectFan(rings, 0, {12, 0, 5, 5.0f, 70.0f, -55.0f, 30.0f, 11.5f, 22.5f, 16}, e, e->x, e->y, e->direction);
  ExpectFan(rings, 16, {8, 0, 5, 2.5f, 70.0f, -55.0f, 30.0f, 5.75f, 22.5f, 16}, e, e->x, e->y, e->direction);
  EXPECT_EQ(SoundFrames(rec, 18), std::vector<int>{11});
}

// State 14: at 10 the waiting projectile 234 high above its back; at 50 the
// launch command (counter2 1), animation 10 and sound 43; vanishing from
// frame 101.
TEST_F(Boss112Test, WaitingProjectileIsLaunchedOnCommand) {
  for (const std::int8_t d : {1, -1}) {
    SCOPED_TRACE(static_cast<int>(d));
    ClearObjects();
    CEnemy* e = OutBoss(14);
    ASSERT_NE(e, nullptr);
    e->direction = d;
    harness::SpawnRecorder rec;
    Step();
    EXPECT_EQ(e->animation, 9);
    Step(10);
    ASSERT_EQ(rec.trace.enemies.size(), 1u);
    const auto& p = rec.trace.enemies[0];
    EXPECT_EQ(p.frame, 11);
    EXPECT_EQ(p.type, 234);
    EXPECT_EQ(p.parent, e);
    EXPECT_EQ(p.x, e->x - 64.0f * d);
    EXPECT_EQ(p.y, e->y - 312.0f);
    EXPECT_EQ(p.direction, d);
    Step(39);
    EXPECT_EQ(e->counter2, 0);
    Step();
    EXPECT_EQ(e->counter2, 1);
    EXPECT_EQ(e->animation, 10);
    EXPECT_EQ(SoundFrames(rec, 43), std::vector<int>{51});
    EXPECT_EQ(StepWhileIn(e, 14, 200) + 51, 101);
    EXPECT_EQ(e->state, 12);
    EXPECT_EQ(e->counter2, 0);
    EXPECT_EQ(e->animation, 1);
  }
}

// State 15: at 20 a leap (vy -5, gravity 0.125) whose vx brings it down on
// the player's x 80 frames later, sound 35 and animation 7 on landing, and
// vanishing 21 frames after. A wall on the way stops vx but not the fall.
TEST_F(Boss112Test, LeapLandsOnThePlayersX) {
  for (const bool wall : {false, true}) {
    SCOPED_TRACE(wall ? "a wall on the way" : "open ground");
    ClearObjects();
    BuildBurrowingGround(*this);
    if (wall) PutWall(7, 0, 10);  // x 224 ... 255, up to the top
    CEnemy* e = OutBoss(15);
    ASSERT_NE(e, nullptr);
    const float startX = e->x;
    harness::SpawnRecorder rec;
    Step(21);
    EXPECT_EQ(e->animation, 6);
    EXPECT_EQ(e->vy, -5.0f);
    EXPECT_EQ(e->vx, (playerX_ - startX) / 80.0f);
    EXPECT_EQ(e->direction, -1);
    int landed = 0;
    for (int frame = 22; frame < 300 && landed == 0; ++frame) {
      Step();
      if (e->phase == 2) landed = frame;
    }
    EXPECT_EQ(landed, 101);
    EXPECT_EQ(e->y, Standing());
    EXPECT_EQ(e->animation, 7);
    EXPECT_EQ(SoundFrames(rec, 35), std::vector<int>{101});
    if (wall) {
      EXPECT_GT(e->x, ViewX() + 256.0f);
    } else {
      EXPECT_NEAR(e->x, playerX_, 0.01f);
    }
    EXPECT_EQ(StepWhileIn(e, 15, 100) + 101, 122);
    EXPECT_EQ(e->state, 12);
  }
}

// State 12: at 30 sound 38, harmless and unshootable, a ring of twelve
// (pattern 35, kind 47, speed 5, damage 7) 96 pixels up at radius 60, twelve
// puffs of smoke (effect 23) in a block around it, and unseen; the next wave
// from frame 121.
TEST_F(Boss112Test, VanishesInSmoke) {
  CEnemy* e = OutBoss(12);
  ASSERT_NE(e, nullptr);
  harness::SpawnRecorder rec;
  Step(30);
  EXPECT_EQ(e->shootable, 1);
  EXPECT_EQ(e->alpha, 255);
  Step();
  EXPECT_EQ(e->shootable, 0);
  EXPECT_EQ(e->harmful, 0);
  EXPECT_EQ(e->alpha, 0);
  EXPECT_EQ(SoundFrames(rec, 38), std::vector<int>{31});
  ASSERT_EQ(rec.trace.bullets.size(), 12u);
  ExpectFan(rec.trace.bullets, 0, {35, 47, 7, 5.0f, 0.0f, -96.0f, 60.0f, 0.0f, 30.0f, 12}, e, e->x, e->y, e->direction);
  // The boss's twelve puffs come first; each bullet of kind 47 then trails one.
  auto puffs = rec.EffectsIn(31);
  ASSERT_GE(puffs.size(), 12u);
  puffs.resize(12);
  for (const auto& p : puffs) {
    EXPECT_EQ(p.kind, 23);
    EXPECT_GE(p.x, e->x - 64.0f);
    EXPECT_LE(p.x, e->x + 91.0f);
    EXPECT_GE(p.y, e->y - 201.0f);
    EXPECT_LE(p.y, e->y - 10.0f);
  }
  EXPECT_EQ(puffs.back().x, e->x + e->homeX - 64.0f);
  EXPECT_EQ(puffs.back().y, e->y - e->homeY - 10.0f);
  EXPECT_EQ(StepWhileIn(e, 12, 200) + 31, 121);
  EXPECT_EQ(e->state, 10);
  EXPECT_EQ(e->stateTimer, 0);
  EXPECT_EQ(e->work5, 0);
}

}  // namespace

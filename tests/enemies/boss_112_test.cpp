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
#include <vector>

#include "enemies/behaviour_table.h"
#include "game/world/stage_state.h"
#include "tests/enemies/boss_fixture.h"
#include "tests/enemies/recorded_output.h"
#include "tests/support/spawn_recorder.h"

namespace {

using namespace boss_test;
using enemy_test::ExpectFan;
using enemy_test::FanSpec;

constexpr float kGround = 352.0f;  // the burrowing ground's top, from the view's top

struct PieceSpawn {
  float dx, dy;
  int row, speed;
};
struct WaveCase {
  int pattern;
  float spot;
  std::int8_t direction;
  int type;
  PieceSpawn spawns[12];
};

const WaveCase kWaves[] = {
    {1,
     128.0f,
     1,
     230,
     {{448, -80, 0, 0},
      {448, 16, 0, 0},
      {448, -128, 0, 0},
      {448, -32, 0, 0},
      {512, -128, 0, 0},
      {512, -32, 0, 0},
      {576, -128, 0, 0},
      {512, 16, 0, 0},
      {512, -80, 0, 0},
      {576, 16, 0, 0},
      {576, -32, 0, 0},
      {576, -80, 0, 0}}},
    {2,
     384.0f,
     -1,
     230,
     {{-448, -80, 0, 0},
      {-576, -32, 0, 0},
      {-576, -128, 0, 0},
      {-448, -32, 0, 0},
      {-512, 16, 0, 0},
      {-576, -80, 0, 0},
      {-448, 16, 0, 0},
      {-512, -80, 0, 0},
      {-448, -128, 0, 0},
      {-576, 16, 0, 0},
      {-512, -128, 0, 0},
      {-512, -32, 0, 0}}},
    {3,
     128.0f,
     1,
     232,
     {{448, 0, 0, 6},
      {512, 0, 0, 7},
      {576, 0, 0, 5},
      {448, 0, 1, 6},
      {512, 0, 1, 6},
      {576, 0, 1, 7},
      {448, 0, 2, 5},
      {512, 0, 2, 6},
      {576, 0, 2, 7},
      {448, 0, 3, 5},
      {512, 0, 3, 6},
      {576, 0, 3, 6}}},
    {4,
     384.0f,
     -1,
     232,
     {{-448, 0, 0, 7},
      {-512, 0, 0, 5},
      {-576, 0, 0, 5},
      {-448, 0, 1, 7},
      {-512, 0, 1, 5},
      {-576, 0, 1, 4},
      {-448, 0, 2, 7},
      {-512, 0, 2, 6},
      {-576, 0, 2, 5},
      {-448, 0, 3, 7},
      {-512, 0, 3, 5},
      {-576, 0, 3, 6}}},
    {5,
     128.0f,
     1,
     231,
     {{448, -144, 0, 0},
      {448, 0, 0, 0},
      {448, -48, 0, 0},
      {512, 0, 0, 0},
      {512, -48, 0, 0},
      {448, -96, 0, 0},
      {512, -144, 0, 0},
      {512, -96, 0, 0},
      {576, -48, 0, 0},
      {576, 0, 0, 0},
      {576, -144, 0, 0},
      {576, -96, 0, 0}}},
    {6,
     384.0f,
     -1,
     231,
     {{-448, -144, 0, 0},
      {-512, -48, 0, 0},
      {-576, 0, 0, 0},
      {-576, -96, 0, 0},
      {-448, 0, 0, 0},
      {-576, -144, 0, 0},
      {-512, 0, 0, 0},
      {-512, -96, 0, 0},
      {-576, -48, 0, 0},
      {-448, -48, 0, 0},
      {-512, -144, 0, 0},
      {-448, -96, 0, 0}}},
};

class Boss112Test : public BossFixture {
 protected:
  void SetUp() override {
    BossFixture::SetUp();
    BuildBurrowingGround();
    Player().y = Standing();  // on the ground, not inside it
    Player().vy = 0.0f;
  }

  // Solid from row 11 (y 352) down, walls in columns 0 and 15.
  void BuildBurrowingGround() {
    const int sx = static_cast<int>(ViewX()) / 512, sy = static_cast<int>(ViewY()) / 480;
    StageScreen* screen = Map().stageData.grid[sx][sy].get();
    ASSERT_NE(screen, nullptr);
    for (int c = 0; c < 16; ++c) {
      for (int r = 0; r < 15; ++r) screen->chip[1][TileIndex(c, r)] = (c == 0 || c == 15 || r >= 11) ? 4 : 0;
    }
  }
  void PutWall(int column, int fromRow, int toRow) {
    const int sx = static_cast<int>(ViewX()) / 512, sy = static_cast<int>(ViewY()) / 480;
    StageScreen* screen = Map().stageData.grid[sx][sy].get();
    for (int r = fromRow; r <= toRow; ++r) screen->chip[1][TileIndex(column, r)] = 4;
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
    SeedWhere(3, [&](const std::vector<std::uint32_t>& d) {
      if ((d[0] % 100 < 33) != (pair == 0)) return false;
      if (pair > 0 && (d[1] % 100 < 33) != (pair == 1)) return false;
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
// sits hidden on its spot and sends its twelve pieces every 30 frames as the
// schedule says (the row-flying pieces with their row and speed in the boss's
// counter and homeX); the schedule is never read past its twelve rows.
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
      EXPECT_EQ(spawned[0].x, e->x + w.spawns[k].dx);
      EXPECT_EQ(spawned[0].y, e->y + w.spawns[k].dy);
      EXPECT_EQ(spawned[0].direction, -w.direction);
      if (w.type == 232) {
        EXPECT_EQ(e->counter, w.spawns[k].row);
        EXPECT_EQ(e->homeX, static_cast<float>(w.spawns[k].speed));
      }
    }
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
    SeedWhere(2, [&](const std::vector<std::uint32_t>& d) {
      if ((d[0] % 100 < 33) != c.pass[0]) return false;
      return c.pass.size() < 2 || (d[1] % 100 >= 50) == c.pass[1];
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
    BuildBurrowingGround();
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

// Until the pieces' own routines exist: they settle 64 frames after the last
// was sent and go when told to flare up.
void StandInForThePieces(CEnemy* e) {
  if (e->state != 10) return;
  if (e->phase >= 1 && e->phase <= 6 && e->timer2 == 330 + 64) e->work5 = 12;
  if (e->phase == 99 && e->timer2 == 10) {
    for (CEnemy* piece : e->children)
      if (piece->type >= 230 && piece->type <= 232) piece->Release();
  }
}

// Seeded fights to the defeat, blows landing only while the boss is out:
// every attack is seen, nothing runs away, the gauge is let go, the clear
// item 10 drops, and a seed replays exactly.
TEST_F(Boss112Test, SeededFightsEndInTheDefeat) {
  const bool piecesRun = FindBehaviour(230) && FindBehaviour(231) && FindBehaviour(232);
  FightScript script{.boss = [this] { return WaveBoss(); }};
  if (!piecesRun) script.beforeFrame = StandInForThePieces;
  const auto fight = [&](std::uint32_t seed, int limit) { return RunFight(script, seed, limit); };
  std::set<std::int32_t> states;
  for (std::uint32_t seed = 1; seed <= 3; ++seed) {
    SCOPED_TRACE(seed);
    const Fight f = fight(seed, 30000);
    ASSERT_TRUE(f.defeated);
    EXPECT_TRUE(f.allFinite);
    EXPECT_TRUE(f.gaugeDetached);
    EXPECT_EQ(f.drops, std::vector<int>{10});
    EXPECT_LT(f.mostEnemies, 60u);
    EXPECT_LT(f.mostBullets, 1000u);
    states.insert(f.states.begin(), f.states.end());
  }
  for (const int s : {10, 11, 12, 13, 14, 15, 20}) EXPECT_TRUE(states.count(s)) << "state " << s;
  EXPECT_EQ(fight(3, 700).traceHash, fight(3, 700).traceHash);
}

}  // namespace

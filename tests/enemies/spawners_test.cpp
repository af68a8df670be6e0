// Spawners, props, traps and stage events: what each type releases and when,
// how each one ends, the wind blower's cycle and push, the floor spark's run,
// the appearing blocks' timing, the music markers and a seeded soak.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/util/math_tables.h"
#include "game/objects/drop_item_list.h"
#include "game/objects/player.h"
#include "game/stage/stage_map.h"
#include "tests/game/enemy/enemy_fixture.h"
#include "tests/support/spawn_recorder.h"

namespace {

using namespace enemy_test;

// The castle stage the fixture starts in: the player stands on the floor whose
// surface is at y 927 (tile row 29 is solid), and a two-tile pillar fills
// columns 9 (x 288-319) on rows 27-28.
constexpr float kFloorY = 927.0f;
constexpr float kPillarLeft = 288.0f;
constexpr float kPillarRight = 320.0f;
constexpr float kPillarTopY = 863.0f;

class SpawnerFixture : public EnemyFixture {
 protected:
  void TearDown() override {
    for (auto& [where, sequences] : savedAnimations_) EnemyPattern(where.first, where.second).sequences = sequences;
    EnemyFixture::TearDown();
  }

  // On the floor of the view, `dx` pixels right of the player.
  CEnemy* SpawnNearPlayer(int type, float dx = 150.0f) { return SpawnType(type, Player().x + dx, kFloorY); }

  // Gives animation 0 of a type `frames` frames shown duration + 1 calls each
  // (the demo patterns have one frame per animation).
  void GiveFrames(int type, int frames, std::int16_t duration) {
    Pattern& p = EnemyPattern(type / 100, type % 100);
    savedAnimations_.emplace(std::make_pair(type / 100, type % 100), p.sequences);
    AnimFrame f = p.sequences[0][0];
    f.duration = duration;
    p.sequences[0].assign(static_cast<std::size_t>(frames), f);
  }

  // One frame with the player kept whole and, when asked, where he was.
  void StepKeepingPlayer(bool holdPlace = false) {
    const float x = Player().x, y = Player().y;
    Player().hp[0] = Player().hp[1] = 28;
    ASSERT_TRUE(h_.Step());
    if (holdPlace) {
      Player().x = x;
      Player().y = y;
    }
  }

  std::size_t CountType(int type) {
    std::size_t n = 0;
    for (const CEnemy* e : Enemies().objects) n += e->type == type ? 1 : 0;
    return n;
  }

 private:
  std::map<std::pair<int, int>, std::vector<std::vector<AnimFrame>>> savedAnimations_;
};

// --- What each spawner releases, and when ---

struct Release {
  int frame;  // harness frame (the spawner's age + 1)
  int type;
  float dx, dy;  // from the spawner's place
  std::int8_t direction;
  bool child;  // spawned with the spawner as parent
};

struct SpawnCase {
  int type;
  float dx;  // spawner's place right of the player
  int playTimer;
  int frames;
  std::vector<Release> releases;  // everything it creates in `frames` frames
  bool gone;                      // released itself by the end
};

class SpawnTable : public SpawnerFixture, public ::testing::WithParamInterface<SpawnCase> {};

TEST_P(SpawnTable, ReleasesExactlyThisAtTheseFrames) {
  const SpawnCase c = GetParam();
  if (c.type == 48) GiveFrames(48, 2, 3);  // frame 1 is entered every 8 frames
  g_World.playTimer = c.playTimer;
  harness::SpawnRecorder rec;
  CEnemy* s = SpawnNearPlayer(c.type, c.dx);
  ASSERT_NE(s, nullptr);
  const float x = s->x, y = s->y;
  std::vector<Release> seen;
  // Once gone the spawner stays gone, even when a later enemy is given its
  // address: after its last living frame, nothing has it as parent.
  bool alive = true;
  int lastAliveFrame = 0;
  for (int i = 0; i < c.frames; ++i) {
    StepKeepingPlayer(true);
    alive = alive && Alive(s);
    if (alive) lastAliveFrame = i + 1;
  }
  for (const auto& r : rec.trace.enemies) {
    if (r.frame == 0) continue;  // the spawner itself
    const bool child = r.parent == s && static_cast<int>(r.frame) <= lastAliveFrame + 1;
    seen.push_back({static_cast<int>(r.frame), r.type, r.x - x, r.y - y, r.direction, child});
  }
  ASSERT_EQ(seen.size(), c.releases.size()) << "type " << c.type;
  for (std::size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].frame, c.releases[i].frame) << "type " << c.type << " #" << i;
    EXPECT_EQ(seen[i].type, c.releases[i].type) << "type " << c.type << " #" << i;
    EXPECT_EQ(seen[i].dx, c.releases[i].dx) << "type " << c.type << " #" << i;
    EXPECT_EQ(seen[i].dy, c.releases[i].dy) << "type " << c.type << " #" << i;
    EXPECT_EQ(seen[i].direction, c.releases[i].direction) << "type " << c.type << " #" << i;
    EXPECT_EQ(seen[i].child, c.releases[i].child) << "type " << c.type << " #" << i;
  }
  EXPECT_EQ(!alive, c.gone) << "type " << c.type;
}

// Play timer values are those before the first frame; each frame adds 1
// before the enemies run.
INSTANTIATE_TEST_SUITE_P(
    Spawners, SpawnTable,
    ::testing::Values(
        // One flier, 16 pixels up, none more while it lives.
        SpawnCase{10, 150.0f, 0, 95, {{1, 2, 0.0f, -16.0f, 1, true}}, false},
        // A throw from 64 pixels up every 60 frames while the player is within 200.
        SpawnCase{
            12,
            150.0f,
            0,
            121,
            {{1, 11, 0.0f, -64.0f, 1, false}, {61, 11, 0.0f, -64.0f, 1, false}, {121, 11, 0.0f, -64.0f, 1, false}},
            false},
        SpawnCase{12, 199.0f, 0, 1, {{1, 11, 0.0f, -64.0f, 1, false}}, false}, SpawnCase{12, 200.0f, 0, 121, {}, false},
        // A spark 20 ahead and 10 up each time frame 1 is entered.
        SpawnCase{
            48,
            150.0f,
            0,
            21,
            {{5, 49, 20.0f, -10.0f, 1, false}, {13, 49, 20.0f, -10.0f, 1, false}, {21, 49, 20.0f, -10.0f, 1, false}},
            false},
        // Drops 32 up at x + playTimer % 128, every 32 frames of play.
        SpawnCase{56,
                  150.0f,
                  0,
                  128,
                  {{32, 55, 32.0f, -32.0f, 1, true},
                   {64, 55, 64.0f, -32.0f, 1, true},
                   {96, 55, 96.0f, -32.0f, 1, true},
                   {128, 55, 0.0f, -32.0f, 1, true}},
                  false},
        // The appearing blocks replace each other after 120 frames.
        SpawnCase{300, 150.0f, 0, 121, {{121, 301, 0.0f, 0.0f, 1, true}}, true},
        SpawnCase{301, 150.0f, 0, 121, {{121, 300, 0.0f, 0.0f, 1, true}}, true},
        // Starters: a shown block at play timer 59, 119, 179, 239 of each 240.
        SpawnCase{60,
                  150.0f,
                  0,
                  300,
                  {{59, 301, 0.0f, 0.0f, 1, true}, {179, 300, 0.0f, 0.0f, 1, false}, {299, 301, 0.0f, 0.0f, 1, false}},
                  true},
        SpawnCase{61, 150.0f, 0, 300, {{119, 301, 0.0f, 0.0f, 1, true}, {239, 300, 0.0f, 0.0f, 1, false}}, true},
        SpawnCase{62, 150.0f, 0, 300, {{179, 301, 0.0f, 0.0f, 1, true}, {299, 300, 0.0f, 0.0f, 1, false}}, true},
        SpawnCase{63, 150.0f, 0, 300, {{239, 301, 0.0f, 0.0f, 1, true}}, true},
        SpawnCase{60, 150.0f, 239, 60, {{60, 301, 0.0f, 0.0f, 1, true}}, true},
        // Launchers in the left half of the view: object 259 from 16 up at age
        // 5, 40, 75, 110, 145, sent right; they stay.
        SpawnCase{339, 100.0f, 0, 200, {{6, 259, 0.0f, -16.0f, 1, true}}, false},
        SpawnCase{340, 100.0f, 0, 200, {{41, 259, 0.0f, -16.0f, 1, true}}, false},
        SpawnCase{341, 100.0f, 0, 200, {{76, 259, 0.0f, -16.0f, 1, true}}, false},
        SpawnCase{342, 100.0f, 0, 200, {{111, 259, 0.0f, -16.0f, 1, true}}, false},
        SpawnCase{343, 100.0f, 0, 200, {{146, 259, 0.0f, -16.0f, 1, true}}, false}),
    [](const ::testing::TestParamInfo<SpawnCase>& info) {
      return "Type" + std::to_string(info.param.type) + "_" + std::to_string(info.index);
    });

TEST_F(SpawnerFixture, ALauncherRightOfTheViewsMiddleSendsItsObjectLeft) {
  const struct {
    float fromViewLeft;
    std::int8_t direction;
  } cases[] = {{256.0f, 1}, {256.5f, -1}, {40.0f, 1}, {480.0f, -1}};
  for (const auto& c : cases) {
    Enemies().Clear();
    harness::SpawnRecorder rec;
    CEnemy* s = SpawnType(339, ViewX() + c.fromViewLeft, kFloorY, 1);
    ASSERT_NE(s, nullptr);
    for (int i = 0; i < 6; ++i) StepKeepingPlayer();
    ASSERT_EQ(rec.EnemiesIn(6).size(), 1u) << c.fromViewLeft;
    EXPECT_EQ(rec.EnemiesIn(6)[0].direction, c.direction) << c.fromViewLeft;
  }
}

// --- How each type ends when shot down ---

constexpr int kNoDrop = -2;
constexpr int kRandomDrop = -1;
constexpr int kSmallItemDrop = -3;  // item 3 or item 1, kept until taken
constexpr int kNoEffect = -1;

struct DeathCase {
  int type;
  int effect;  // kind, or kNoEffect
  float effectRise;
  int drop;  // kind, kNoDrop, kSmallItemDrop or kRandomDrop (lives 600 frames, often nothing)
  float dropRise;
  int sound;    // -1: none
  int remains;  // type left in its place, or -1
};

class DeathTable : public SpawnerFixture, public ::testing::WithParamInterface<DeathCase> {};

TEST_P(DeathTable, DiesInOneFrameLeavingThis) {
  const DeathCase c = GetParam();
  bool droppedOnce = false;
  // A random drop is most often nothing: try seeds until one shows.
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    Enemies().Clear();
    g_World.dropItemList->Clear();
    CEnemy* e = SpawnNearPlayer(c.type);
    ASSERT_NE(e, nullptr);
    StepKeepingPlayer(true);
    ASSERT_TRUE(Alive(e));
    const float x = e->x, y = e->y;
    e->hp = 0;
    SeedRandom(seed);
    harness::SpawnRecorder rec;
    StepKeepingPlayer(true);
    EXPECT_FALSE(Alive(e)) << c.type;

    // The enemies run before the effects, so an effect made by the death
    // comes first; a burst then adds its own sparks and puffs.
    const auto effects = rec.trace.effects;
    if (c.effect == kNoEffect) {
      EXPECT_TRUE(effects.empty()) << c.type;
    } else {
      ASSERT_FALSE(effects.empty()) << c.type;
      EXPECT_EQ(effects[0].kind, c.effect) << c.type;
      EXPECT_EQ(effects[0].x, x) << c.type;
      EXPECT_EQ(effects[0].y, y - c.effectRise) << c.type;
      for (std::size_t i = 1; i < effects.size(); ++i) {
        const bool again = effects[i].kind == c.effect && effects[i].x == x && effects[i].y == y - c.effectRise;
        EXPECT_FALSE(again) << c.type;
      }
    }
    std::vector<int> sounds;
    for (const auto& snd : rec.trace.sounds) sounds.push_back(snd.number);
    EXPECT_EQ(sounds, c.sound < 0 ? std::vector<int>{} : std::vector<int>{c.sound}) << c.type;
    std::vector<int> left;
    for (const auto& r : rec.trace.enemies) {
      left.push_back(r.type);
      EXPECT_EQ(r.x, x);
      EXPECT_EQ(r.y, y);
    }
    EXPECT_EQ(left, c.remains < 0 ? std::vector<int>{} : std::vector<int>{c.remains}) << c.type;

    const auto drops = rec.trace.drops;
    ASSERT_LE(drops.size(), 1u) << c.type;
    if (c.drop == kNoDrop) {
      EXPECT_TRUE(drops.empty()) << c.type;
      continue;
    }
    if (drops.empty()) {
      EXPECT_EQ(c.drop, kRandomDrop) << c.type << ": only a random drop may be nothing";
      continue;
    }
    droppedOnce = true;
    EXPECT_EQ(drops[0].x, x) << c.type;
    EXPECT_EQ(drops[0].y, y - c.dropRise) << c.type;
    if (c.drop == kRandomDrop) {
      EXPECT_EQ(drops[0].lifetime, 600) << c.type;
      break;
    }
    if (c.drop == kSmallItemDrop) {
      EXPECT_TRUE(drops[0].kind == 3 || drops[0].kind == 1) << c.type;
      EXPECT_EQ(drops[0].lifetime, -1) << c.type;
      break;
    }
    EXPECT_EQ(drops[0].kind, c.drop) << c.type;
    EXPECT_EQ(drops[0].lifetime, -1) << c.type;
    break;
  }
  if (c.drop != kNoDrop) {
    EXPECT_TRUE(droppedOnce) << c.type;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Deaths, DeathTable,
    ::testing::Values(DeathCase{10, 1, 0.0f, 0, 0.0f, -1, -1}, DeathCase{11, 0, 0.0f, kNoDrop, 0.0f, -1, -1},
                      DeathCase{12, 4, 0.0f, kRandomDrop, 0.0f, -1, -1},
                      DeathCase{47, 0, 0.0f, kRandomDrop, 0.0f, -1, -1},
                      DeathCase{48, 0, 0.0f, kRandomDrop, 0.0f, -1, -1},
                      DeathCase{59, 0, 0.0f, kRandomDrop, 0.0f, -1, -1},
                      DeathCase{326, 0, 32.0f, kNoDrop, 0.0f, -1, -1}, DeathCase{330, 0, 16.0f, kNoDrop, 0.0f, -1, -1},
                      DeathCase{331, kNoEffect, 0.0f, kNoDrop, 0.0f, 48, 333},
                      DeathCase{332, kNoEffect, 0.0f, kSmallItemDrop, 32.0f, 49, 333}),
    [](const ::testing::TestParamInfo<DeathCase>& info) { return "Type" + std::to_string(info.param.type); });

TEST_F(SpawnerFixture, TheContainerDropsSmallEnergyBelowARollOf51ElseSmallHealth) {
  // Seeds whose first roll % 100 is 50 and 51: the break is the frame's first draw.
  std::map<std::uint32_t, std::uint32_t> seedFor;
  for (std::uint32_t seed = 1; seedFor.size() < 2 && seed < 100000; ++seed) {
    SeedRandom(seed);
    const std::uint32_t r = Random() % 100;
    if (r == 50 || r == 51) seedFor.emplace(r, seed);
  }
  ASSERT_EQ(seedFor.size(), 2u);
  for (const auto& [roll, kind] : {std::pair<std::uint32_t, int>{50, 3}, {51, 1}}) {
    Enemies().Clear();
    CEnemy* e = SpawnNearPlayer(332);
    StepKeepingPlayer(true);
    e->hp = 0;
    SeedRandom(seedFor[roll]);
    harness::SpawnRecorder rec;
    StepKeepingPlayer(true);
    ASSERT_EQ(rec.trace.drops.size(), 1u) << roll;
    EXPECT_EQ(rec.trace.drops[0].kind, kind) << roll;
    EXPECT_EQ(rec.trace.drops[0].lifetime, -1) << roll;
  }
}

TEST_F(SpawnerFixture, TypesThatIgnoreTheirHitPointsStayWhenShotDown) {
  g_World.playTimer = 0;  // keeps the starters away from their frame
  for (const int type :
       {8, 49, 55, 56, 60, 61, 62, 63, 300, 301, 317, 318, 319, 320, 322, 323, 324, 333, 339, 340, 341, 342, 343}) {
    Enemies().Clear();
    CEnemy* e = SpawnNearPlayer(type, 200.0f);
    ASSERT_NE(e, nullptr) << type;
    harness::SpawnRecorder rec;
    for (int i = 0; i < 10; ++i) {
      e->hp = -5;
      e->hit = 1;
      StepKeepingPlayer(true);
      ASSERT_TRUE(Alive(e)) << type;
    }
    for (const auto& fx : rec.trace.effects) EXPECT_EQ(fx.kind, type == 49 ? 20 : -1) << type;
    EXPECT_TRUE(rec.trace.drops.empty()) << type;
  }
}

// --- The child spawner ---

// A drop lives 28 updates: the one at age 28 releases it.
TEST_F(SpawnerFixture, TheDropLives28Updates) {
  CEnemy* e = SpawnNearPlayer(55);
  ASSERT_NE(e, nullptr);
  for (int i = 0; i < 28; ++i) ASSERT_TRUE(h_.Step());
  EXPECT_TRUE(Alive(e));
  ASSERT_TRUE(h_.Step());
  EXPECT_FALSE(Alive(e));
}

TEST_F(SpawnerFixture, TheChildSpawnerKeepsOneFlierAndFreezesWhileItLives) {
  GiveFrames(10, 2, 0);  // a frame per call: any animation shows at once
  CEnemy* s = SpawnNearPlayer(10);
  StepKeepingPlayer(true);
  ASSERT_EQ(s->children.size(), 1u);
  CEnemy* flier = s->children.front();
  EXPECT_EQ(flier->type, 2);
  const std::int32_t frozen = s->frameIndex;
  for (int i = 1; i < 45; ++i) {
    StepKeepingPlayer(true);
    ASSERT_EQ(s->children.size(), 1u) << i;
    ASSERT_EQ(s->frameIndex, frozen) << i;
  }
  flier->hp = 0;  // it dies on its next update, at the spawner's age 45
  StepKeepingPlayer(true);
  EXPECT_TRUE(s->children.empty());
  StepKeepingPlayer(true);
  EXPECT_NE(s->frameIndex, frozen);  // animating again
  harness::SpawnRecorder rec;
  while (s->age < 60) StepKeepingPlayer(true);
  EXPECT_TRUE(rec.trace.enemies.empty());  // nothing before the next multiple of 30
  StepKeepingPlayer(true);
  ASSERT_EQ(rec.trace.enemies.size(), 1u);
  EXPECT_EQ(rec.trace.enemies[0].type, 2);
  EXPECT_EQ(s->age, 61);
}

TEST_F(SpawnerFixture, AChildSpawnerDestroyedTakesItsFlierInTheSameFrame) {
  CEnemy* s = SpawnNearPlayer(10);
  CEnemy* bystander = SpawnNearPlayer(333, 60.0f);
  StepKeepingPlayer(true);
  ASSERT_EQ(s->children.size(), 1u);
  CEnemy* flier = s->children.front();
  s->hp = 0;
  StepKeepingPlayer(true);
  EXPECT_FALSE(Alive(s));
  EXPECT_FALSE(Alive(flier));
  EXPECT_TRUE(Alive(bystander));
  EXPECT_EQ(Enemies().Count(), 1u);

  // Without a flier it removes nothing else.
  CEnemy* lone = SpawnNearPlayer(10);
  StepKeepingPlayer(true);
  lone->children.front()->hp = 0;
  StepKeepingPlayer(true);
  ASSERT_TRUE(lone->children.empty());
  lone->hp = 0;
  StepKeepingPlayer(true);
  EXPECT_FALSE(Alive(lone));
  EXPECT_TRUE(Alive(bystander));
  EXPECT_EQ(Enemies().Count(), 1u);
}

TEST_F(SpawnerFixture, ASpawnerAndItsFlierDownInTheSameFrameLeaveNothingBehind) {
  CEnemy* s = SpawnNearPlayer(10);
  StepKeepingPlayer(true);
  CEnemy* flier = s->children.front();
  s->hp = 0;
  flier->hp = 0;
  const float sx = s->x, sy = s->y, fx = flier->x, fy = flier->y;
  harness::SpawnRecorder rec;
  StepKeepingPlayer(true);
  EXPECT_EQ(Enemies().Count(), 0u);
  // The flier's own death ran once, and nothing keeps dying frame after frame.
  for (int i = 0; i < 30; ++i) StepKeepingPlayer(true);
  EXPECT_EQ(Enemies().Count(), 0u);
  std::size_t bursts = 0, puffs = 0;  // the spawner's burst, the flier's puff
  for (const auto& e : rec.trace.effects) {
    bursts += e.kind == 1 && e.x == sx && e.y == sy ? 1 : 0;
    puffs += e.kind == 0 && e.x == fx && e.y == fy ? 1 : 0;
  }
  EXPECT_EQ(bursts, 1u);
  EXPECT_EQ(puffs, 1u);
  std::size_t fixedDrops = 0;
  for (const auto& d : rec.trace.drops) fixedDrops += d.kind == 0 && d.lifetime == -1 ? 1 : 0;
  EXPECT_EQ(fixedDrops, 1u);
  EXPECT_LE(rec.trace.drops.size(), 2u);
}

// --- The thrown object and the dispenser ---

TEST_F(SpawnerFixture, TheThrownObjectIsLobbedAtThePlayersXAndSpins) {
  CEnemy* t = SpawnType(11, Player().x + 150.0f, kFloorY - 200.0f);
  StepKeepingPlayer(true);  // age 0
  EXPECT_EQ(t->vx, 0.0f);
  EXPECT_FLOAT_EQ(t->vy, 0.3f);
  EXPECT_EQ(t->angle, 0.0f);
  const float expectedVx = (Player().x - t->x) / 100.0f;
  StepKeepingPlayer(true);  // age 1
  EXPECT_EQ(t->vx, expectedVx);
  EXPECT_EQ(t->vy, -9.0f);
  EXPECT_EQ(t->angle, 10.0f);
  float vy = -9.0f;
  for (int age = 2; age < 90; ++age) {
    StepKeepingPlayer(true);
    if (!Alive(t)) break;
    vy = std::min(vy + 0.3f, 12.0f);
    ASSERT_EQ(t->vy, vy) << age;
    ASSERT_EQ(t->vx, expectedVx) << age;  // no walls, no floors
    ASSERT_EQ(t->angle, static_cast<float>(age) * 10.0f) << age;
  }
  EXPECT_EQ(vy, 12.0f);
}

// --- The wind blower ---

class WindFixture : public SpawnerFixture {
 protected:
  void SetUp() override {
    SpawnerFixture::SetUp();
    GiveFrames(47, 5, 3);  // idle 0-1, blowing 2-3, and the frame that leads back to 2
  }
};

TEST_F(WindFixture, BlowsFor181FramesRests121AndPushesAPlayerOnItsLeft) {
  Player().vx = 0.0f;
  CEnemy* w = SpawnType(47, Player().x + 120.0f, kFloorY, 1);  // faces away: pushes all the same
  const float standAt = Player().x;
  std::vector<float> pushes;
  std::vector<bool> blowingLook;
  for (int frame = 1; frame <= 500; ++frame) {
    Player().x = standAt;
    StepKeepingPlayer();
    pushes.push_back(Player().x - standAt);
    blowingLook.push_back(w->frameIndex >= 2);
  }
  Player().x = standAt;
  for (int age = 0; age < 500; ++age) {
    // Blowing look at ages 0-180 and 302-482; push from the second blowing frame.
    const bool blowing = (age <= 180) || (age >= 302 && age <= 482);
    EXPECT_EQ(blowingLook[static_cast<std::size_t>(age)], blowing) << age;
    float push = 0.0f;
    if (age >= 1 && age <= 181) push = -static_cast<float>(std::min(age, 40)) * 0.05f;
    if (age >= 303 && age <= 483) push = -static_cast<float>(std::min(age - 302, 40)) * 0.05f;
    EXPECT_EQ(pushes[static_cast<std::size_t>(age)], (standAt + push) - standAt) << age;
  }
}

TEST_F(WindFixture, NoPushOnAPlayerToItsRightOrFromOffScreen) {
  for (const float placed : {-120.0f, 0.0f}) {
    Enemies().Clear();
    CEnemy* w = SpawnType(47, Player().x + placed, kFloorY, -1);
    ASSERT_NE(w, nullptr);
    w->harmful = 0;  // touching it would knock the player back
    const float standAt = Player().x;
    for (int i = 0; i < 60; ++i) {
      Player().x = standAt;
      StepKeepingPlayer();
      ASSERT_EQ(Player().x, standAt) << placed << " " << i;
    }
  }
  Enemies().Clear();
  CEnemy* off = SpawnType(47, ViewX() + 512.0f + 40.0f, kFloorY, -1);
  ASSERT_NE(off, nullptr);
  const float standAt = Player().x;
  for (int i = 0; i < 60; ++i) {
    Player().x = standAt;
    StepKeepingPlayer();
    ASSERT_EQ(Player().x, standAt) << i;
  }
}

TEST_F(WindFixture, GustsEveryFifthFrameWithTheTiltDrawnBeforeTheHeight) {
  CEnemy* w = SpawnType(47, Player().x + 120.0f, kFloorY, -1);
  harness::SpawnRecorder rec;
  for (int i = 0; i < 5; ++i) StepKeepingPlayer(true);
  EXPECT_TRUE(rec.trace.effects.empty());  // age 0 starts blowing but ends the frame
  SeedRandom(1234);
  const int tilt = static_cast<int>(Random() % 60) - 30;
  const int rise = static_cast<int>(Random() % 40);
  SeedRandom(1234);
  StepKeepingPlayer(true);  // age 5
  ASSERT_EQ(rec.trace.effects.size(), 1u);
  const auto& g = rec.trace.effects[0];
  EXPECT_EQ(g.kind, 19);
  EXPECT_EQ(g.x, w->x - 30.0f);
  EXPECT_EQ(g.y, w->y - static_cast<float>(rise));
  EXPECT_EQ(g.direction, -1);
  EXPECT_EQ(g.angle, static_cast<float>(tilt));
  for (int i = 0; i < 170; ++i) StepKeepingPlayer(true);
  std::vector<int> frames;
  for (const auto& fx : rec.trace.effects) {
    frames.push_back(fx.frame);
    EXPECT_GE(fx.angle, -30.0f);
    EXPECT_LE(fx.angle, 29.0f);
    EXPECT_GT(fx.y, w->y - 40.0f);
    EXPECT_LE(fx.y, w->y);
  }
  ASSERT_EQ(frames.size(), 35u);  // ages 5, 10, ..., 175
  for (std::size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(frames[i], 6 + 5 * static_cast<int>(i));
}

// --- The floor spark ---

TEST_F(SpawnerFixture, TheSparkRunsAt4_5AndTurnsBackAtAWall) {
  CEnemy* s = SpawnType(49, 200.0f, kFloorY, 1);
  StepKeepingPlayer();
  EXPECT_EQ(s->vx, 4.5f);  // on the floor from its first frame
  EXPECT_EQ(s->vy, 0.0f);
  EXPECT_EQ(s->invincible, 5 - 1);  // always skipped by shots
  bool turned = false;
  for (int i = 0; i < 40 && !turned; ++i) {
    StepKeepingPlayer();
    ASSERT_EQ(std::fabs(s->vx), 4.5f);
    ASSERT_EQ(s->vy, 0.0f);
    ASSERT_LE(s->x + 12.0f, kPillarLeft);
    turned = s->direction == -1;
  }
  ASSERT_TRUE(turned);
  EXPECT_EQ(s->vx, -4.5f);
}

TEST_F(SpawnerFixture, TheSparkDropsAtALedgeAndRunsOnBelow) {
  CEnemy* s = SpawnType(49, kPillarRight - 16.0f, kPillarTopY, 1);
  StepKeepingPlayer();
  ASSERT_EQ(s->vx, 4.5f);
  int fellAt = -1, landedAt = -1;
  for (int i = 1; i < 60 && landedAt < 0; ++i) {
    StepKeepingPlayer();
    if (fellAt < 0 && s->vx == 0.0f) {
      fellAt = i;
      EXPECT_EQ(s->vy, 4.5f);
      // On the first frame its whole box is past the edge.
      EXPECT_GE(s->x - 12.0f, kPillarRight);
      EXPECT_LT(s->x - 12.0f - 4.5f, kPillarRight);
    }
    if (fellAt >= 0 && s->vy == 0.0f) landedAt = i;
  }
  ASSERT_GE(fellAt, 0);
  ASSERT_GE(landedAt, 0);
  EXPECT_EQ(s->vx, 4.5f);
  EXPECT_EQ(s->direction, 1);
  EXPECT_GT(s->y, kFloorY - 5.0f);
}

TEST_F(SpawnerFixture, ASparkLandingBesideAWallTurnsAndWaitsThere) {
  CEnemy* s = SpawnType(49, kPillarLeft - 13.0f, kFloorY - 30.0f, 1);
  StepKeepingPlayer();
  EXPECT_EQ(s->vy, 4.5f);
  for (int i = 0; i < 12 && !(s->vx == 0.0f && s->vy == 0.0f); ++i) StepKeepingPlayer();
  ASSERT_EQ(s->vx, 0.0f);
  ASSERT_EQ(s->vy, 0.0f);
  EXPECT_EQ(s->direction, -1);
  const float x = s->x, y = s->y;
  for (int i = 0; i < 100; ++i) StepKeepingPlayer();
  EXPECT_TRUE(Alive(s));
  EXPECT_EQ(s->x, x);
  EXPECT_EQ(s->y, y);
}

TEST_F(SpawnerFixture, TheSparkLives451FramesTrailsEveryThirdAndGoesOffScreen) {
  CEnemy* s = SpawnType(49, kPillarLeft - 13.0f, kFloorY - 30.0f, 1);  // ends up waiting by the pillar
  harness::SpawnRecorder rec;
  for (int i = 0; i < 451; ++i) StepKeepingPlayer();
  ASSERT_TRUE(Alive(s));
  EXPECT_EQ(s->age, 902);
  StepKeepingPlayer();
  EXPECT_FALSE(Alive(s));
  std::size_t trails = 0;
  for (const auto& fx : rec.trace.effects) {
    ASSERT_EQ(fx.kind, 20);
    EXPECT_EQ((fx.frame - 1) % 3, 0) << fx.frame;
    ++trails;
  }
  EXPECT_EQ(trails, 151u);  // frames 1, 4, ..., 451

  CEnemy* off = SpawnType(49, ViewX() - 60.0f, kFloorY, 1);
  StepKeepingPlayer();
  EXPECT_FALSE(Alive(off));
}

// --- The falling spike ---

TEST_F(SpawnerFixture, TheSpikeFallsOnceThePlayerIsWithin64AndShattersOnTheFloor) {
  CEnemy* k = SpawnType(59, Player().x + 64.0f, kFloorY - 200.0f);
  for (int i = 0; i < 10; ++i) StepKeepingPlayer(true);
  EXPECT_EQ(k->phase, 0);
  EXPECT_EQ(k->vy, 0.0f);
  k->x = Player().x - 63.5f;
  StepKeepingPlayer(true);
  EXPECT_EQ(k->phase, 1);
  EXPECT_EQ(k->vy, 0.0f);      // the fall starts with the next frame
  k->x = Player().x + 300.0f;  // once armed, it falls wherever the player goes
  harness::SpawnRecorder rec;
  float vy = 0.0f;
  for (int i = 0; i < 40 && Alive(k); ++i) {
    const float x = k->x;
    StepKeepingPlayer(true);
    vy += 1.0f;
    if (Alive(k)) {
      ASSERT_EQ(k->vy, vy);
    } else {
      ASSERT_EQ(rec.trace.effects.size(), 1u);
      EXPECT_EQ(rec.trace.effects[0].kind, 0);
      EXPECT_EQ(rec.trace.effects[0].x, x);
      EXPECT_EQ(rec.trace.effects[0].y, kFloorY);
    }
  }
  EXPECT_FALSE(Alive(k));
  EXPECT_TRUE(rec.trace.drops.empty());
}

// --- Appearing blocks ---

TEST_F(SpawnerFixture, AShownBlockSoundsOnlyWhenItAppearsOnScreen) {
  for (const bool onScreen : {true, false}) {
    Enemies().Clear();
    harness::SpawnRecorder rec;
    SpawnType(301, onScreen ? ViewX() + 300.0f : ViewX() + 600.0f, kFloorY);
    StepKeepingPlayer(true);
    EXPECT_EQ(rec.SoundsIn(1).size(), onScreen ? 1u : 0u);
    if (onScreen) {
      EXPECT_EQ(rec.SoundsIn(1)[0], 36);
    }
  }
}

// --- Music markers ---

struct MarkerCase {
  int type;
  std::uint32_t rushCount, beaten;
  const char* music;  // nullptr: none; "": stopped
  std::uint32_t rushCountAfter, beatenAfter;
};

class MarkerTable : public SpawnerFixture, public ::testing::WithParamInterface<MarkerCase> {};

TEST_P(MarkerTable, ActsOnceOnItsFirstFrameAndGoes) {
  const MarkerCase c = GetParam();
  g_World.bossRushCount[0] = c.rushCount;
  g_World.bossBeaten[0] = c.beaten;
  harness::SpawnRecorder rec;
  CEnemy* m = SpawnNearPlayer(c.type);
  StepKeepingPlayer(true);
  EXPECT_FALSE(Alive(m));
  if (c.music) {
    ASSERT_EQ(rec.trace.music.size(), 1u);
    EXPECT_EQ(rec.trace.music[0].path, std::string(c.music));
  } else {
    EXPECT_TRUE(rec.trace.music.empty());
  }
  EXPECT_EQ(g_World.bossRushCount[0], c.rushCountAfter);
  EXPECT_EQ(g_World.bossBeaten[0], c.beatenAfter);
}

INSTANTIATE_TEST_SUITE_P(Markers, MarkerTable,
                         ::testing::Values(MarkerCase{327, 0, 1, nullptr, 0, 1}, MarkerCase{327, 3, 0, nullptr, 3, 0},
                                           MarkerCase{327, 3, 1, "data/BGM/stage10.ogg", 3, 0},
                                           MarkerCase{328, 7, 0, nullptr, 7, 0},
                                           MarkerCase{328, 8, 1, "data/BGM/stage11.ogg", 9, 1},
                                           MarkerCase{328, 9, 0, nullptr, 9, 0}, MarkerCase{329, 2, 1, "", 2, 1}));

// --- Props and the blackout ---

TEST_F(SpawnerFixture, PropsStayPutAndTheAnimatedOnesFaceRight) {
  for (const int type : {317, 318, 319, 320, 323, 324, 8}) {
    Enemies().Clear();
    GiveFrames(type, 2, 0);
    CEnemy* p = SpawnType(type, Player().x + 150.0f, kFloorY - 100.0f, -1);
    p->vx = 3.0f;
    p->vy = 3.0f;
    StepKeepingPlayer(true);
    if (type == 8) {
      EXPECT_EQ(p->vx, 0.0f);
      EXPECT_EQ(p->vy, 0.0f);
      EXPECT_EQ(p->frameIndex, 0);  // never animated
      EXPECT_EQ(p->direction, -1);
    } else {
      EXPECT_EQ(p->direction, 1) << type;
      EXPECT_EQ(p->frameIndex, 1) << type;
    }
  }
}

TEST_F(SpawnerFixture, BreakableThingsAndRemainsHoldStill) {
  for (const int type : {326, 330, 331, 332, 333}) {
    Enemies().Clear();
    CEnemy* b = SpawnType(type, Player().x + 150.0f, kFloorY - 100.0f);
    b->vx = 2.0f;
    b->vy = 2.0f;
    const float x = b->x, y = b->y;
    StepKeepingPlayer(true);
    EXPECT_EQ(b->x, x) << type;
    EXPECT_EQ(b->y, y) << type;
  }
}

TEST_F(SpawnerFixture, TheBlackoutPaintsOpaqueBlackOverTheBackLayerEveryFrame) {
  SpawnNearPlayer(322);
  for (int i = 0; i < 20; ++i) {
    StepKeepingPlayer(true);
    ASSERT_EQ(g_World.overlayAlpha, 255);
    ASSERT_EQ(g_World.overlayDepth, 2);
    ASSERT_EQ(g_World.overlayRed | g_World.overlayGreen | g_World.overlayBlue, 0);
  }
}

// --- Seeded soak ---

constexpr int kFamily[] = {8,   10,  11,  12,  47,  48,  49,  55,  56,  59,  60,  61,  62,  63,  300, 301, 317, 318,
                           319, 320, 322, 323, 324, 326, 327, 328, 329, 330, 331, 332, 333, 339, 340, 341, 342, 343};

// Most types hold one or two objects; the launcher's sparks live about 452
// frames and come every 8 with the soak's animation.
std::size_t Bound(int type) { return type == 48 ? 60u : 8u; }

bool Finite(const CEnemy& e) {
  return std::isfinite(e.x) && std::isfinite(e.y) && std::isfinite(e.vx) && std::isfinite(e.vy);
}

TEST_F(SpawnerFixture, SoakEachTypeAliveThenDownNearThePlayer) {
  for (const int type : kFamily) {
    Enemies().Clear();
    g_World.effectList->Clear();
    g_World.dropItemList->Clear();
    SeedRandom(static_cast<std::uint32_t>(type) * 7u + 1u);
    if (type == 47) GiveFrames(47, 5, 3);
    if (type == 48) GiveFrames(48, 2, 3);
    CEnemy* e = SpawnType(type, Player().x + 120.0f, kFloorY - 40.0f, -1);
    ASSERT_NE(e, nullptr) << type;
    for (int i = 0; i < 300; ++i) {
      StepKeepingPlayer(true);
      for (const CEnemy* o : Enemies().objects) ASSERT_TRUE(Finite(*o)) << type << " frame " << i;
      ASSERT_LE(Enemies().Count(), Bound(type)) << type << " frame " << i;
    }
    const bool stillThere = Alive(e);
    for (CEnemy* o : Enemies().objects) o->hp = 0;
    for (int i = 0; i < 500; ++i) {
      StepKeepingPlayer(true);
      for (const CEnemy* o : Enemies().objects) ASSERT_TRUE(Finite(*o)) << type << " frame " << i;
      ASSERT_LE(Enemies().Count(), Bound(type)) << type << " frame " << i;
    }
    // What dies or ends is gone with everything it released; what ignores
    // its hit points stays, one object (or one block of a cycle) each.
    std::size_t left = Enemies().Count();
    switch (type) {
      case 10:
      case 11:
      case 12:
      case 47:
      case 48:
      case 49:
      case 55:
      case 59:
      case 326:
      case 327:
      case 328:
      case 329:
      case 330:
        EXPECT_EQ(left, 0u) << type;
        break;
      case 331:
      case 332:
        EXPECT_EQ(left, 1u) << type;  // the remains
        EXPECT_EQ(CountType(333), 1u) << type;
        break;
      case 56:
        EXPECT_LE(left, 2u) << type;  // the source and at most one drop
        EXPECT_TRUE(Alive(e)) << type;
        break;
      case 339:
      case 340:
      case 341:
      case 342:
      case 343:
        EXPECT_TRUE(Alive(e)) << type;
        EXPECT_LE(CountType(259), 1u) << type;  // launched once, whatever becomes of it
        break;
      case 60:
      case 61:
      case 62:
      case 63:
      case 300:
      case 301:
        EXPECT_EQ(CountType(300) + CountType(301) + (type < 300 ? CountType(type) : 0u), 1u) << type;
        EXPECT_EQ(left, 1u) << type;
        break;
      default:  // props, remains, the blackout
        EXPECT_TRUE(stillThere) << type;
        EXPECT_TRUE(Alive(e)) << type;
        EXPECT_EQ(left, 1u) << type;
        break;
    }
  }
}

}  // namespace

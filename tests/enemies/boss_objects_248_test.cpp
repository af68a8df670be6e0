// Boss objects 248-262, driven by a still enemy standing in for their boss:
// the tests set its fields as the boss would and release it to take it away.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <vector>

#include "enemies/enemy_common.h"
#include "engine/util/math_tables.h"
#include "game/objects/player.h"
#include "game/stage/stage_map.h"
#include "tests/game/enemy/enemy_fixture.h"
#include "tests/support/spawn_recorder.h"

namespace {

using namespace enemy_test;

// A "don't check" marker for the cases table: NaN compares unequal even to itself, so the table's
// users test it with std::isnan and skip the expectation instead of comparing.
constexpr float kAny = std::numeric_limits<float>::quiet_NaN();
constexpr float kBossX = 300.0f;
constexpr float kBossY = 800.0f;

// Each test starts with a still enemy as boss_ at (300, 800), spawned facing -1, which the tests
// drive by writing its fields and end by releasing it.
class BossObjectTest : public EnemyFixture {
 protected:
  void SetUp() override {
    EnemyFixture::SetUp();
    Player().x = 112.0f;
    boss_ = Spawn(kStillBank, kStillIndex, kBossX, kBossY, -1);
    ASSERT_NE(boss_, nullptr);
  }
  // Sets bit 128 of the type's pattern flags in bank 2, entry type - 200 (255 gives entry 55); the
  // tests whose objects travel far before their timed end call this first.
  void NeverCulled(int type) { EnemyPattern(2, type - 200).flags |= 128; }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      // Refreshed every update so that touching the objects never changes the player during a
      // test.
      Player().invulnerable = 100;
      // A failed harness step is a fatal failure that returns from this helper only, so the
      // remaining updates of the call are skipped.
      ASSERT_TRUE(h_.Step());
    }
  }
  void RemoveBoss() {
    boss_->Release();  // the next pass deletes it before the objects spawned after it run
    // Cleared so no later line writes to the released object; tests treat this as "the boss is
    // gone".
    boss_ = nullptr;
  }
  // Live objects of one type, in list order; used to show that no shard (253) was ever spawned.
  std::vector<CEnemy*> OfType(int type) {
    std::vector<CEnemy*> found;
    for (CEnemy* e : Enemies().objects)
      if (e->type == type) found.push_back(e);
    return found;
  }

  CEnemy* boss_ = nullptr;
};

// Each part is spawned away from the boss at (100, 600) and must land on it in one update. When
// direction is true it shows -1, the boss's direction; when false it shows 1, its own spawn
// direction. Alpha is checked only where the case says the part copies it.
TEST_F(BossObjectTest, PinnedPartsCopyTheirBossAndGoWithIt) {
  const struct {
    int type;
    float rise;
    bool direction, alpha;
  } cases[] = {
      {249, 0.0f, true, false}, {250, 0.0f, true, false}, {252, 0.0f, false, false},  {256, 10.0f, true, true},
      {257, 0.0f, true, true},  {258, 0.0f, true, true},  {260, 42.0f, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type);
    // A fresh boss for each case, because the previous case released it.
    Enemies().Clear();
    boss_ = Spawn(kStillBank, kStillIndex, kBossX, kBossY, -1);
    ASSERT_NE(boss_, nullptr);
    boss_->work3 = 6;  // 250: the quake's first step
    // 90 makes a copied alpha visible in the check below.
    boss_->alpha = 90;
    CEnemy* e = SpawnType(c.type, 100.0f, 600.0f, 1, boss_);
    ASSERT_NE(e, nullptr);
    Step();
    EXPECT_EQ(e->x, kBossX);
    EXPECT_EQ(e->y, kBossY - c.rise);
    EXPECT_EQ(e->direction, c.direction ? -1 : 1);
    if (c.alpha) {
      EXPECT_EQ(e->alpha, 90);
    }
    boss_->x += 17.0f;
    boss_->y -= 5.0f;
    Step();
    EXPECT_EQ(e->x, kBossX + 17.0f);
    EXPECT_EQ(e->y, kBossY - 5.0f - c.rise);
    RemoveBoss();
    Step();
    EXPECT_FALSE(Alive(e));
  }
}

TEST_F(BossObjectTest, PinnedPartsEndOnTheirBosssSignals) {
  const struct {
    int type;
    void (*signal)(CEnemy&);
    const char* what;
  } cases[] = {
      {250, [](CEnemy& b) { b.work3 = 7; }, "the quake's first step is over"},
      {258, [](CEnemy& b) { b.hp = 0; }, "the boss is beaten"},
      {260, [](CEnemy& b) { b.hp = 0; }, "the boss is beaten"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Reset each time, because the previous case's signal left work3 at 7 or hp at 0 on this same
    // boss.
    boss_->work3 = 6;
    boss_->hp = 10;
    CEnemy* e = SpawnType(c.type, kBossX, kBossY, 1, boss_);
    ASSERT_NE(e, nullptr);
    Step(3);
    ASSERT_TRUE(Alive(e)) << c.type;
    c.signal(*boss_);
    Step();
    EXPECT_FALSE(Alive(e)) << c.type;
  }
}

// The core keeps animation 0 while the boss's phase is 0. It switches on the update that sees
// phase 2, with counter at 1. Nineteen more updates bring counter to 20, and the following update
// releases it.
TEST_F(BossObjectTest, TheCoreShowsItsSecondAnimationOnceTheFlierIsOutThenGoes) {
  boss_->hp = 10;
  CEnemy* e = SpawnType(260, kBossX, kBossY, 1, boss_);
  ASSERT_NE(e, nullptr);
  Step(2);
  EXPECT_EQ(e->animation, 0);
  boss_->phase = 2;
  Step();
  EXPECT_EQ(e->animation, 1);
  EXPECT_EQ(e->counter, 1);
  Step(19);
  EXPECT_TRUE(Alive(e));  // 20 frames counted
  Step();
  EXPECT_FALSE(Alive(e));
}

// Both of the core's endings on one frame still release it exactly once.
TEST_F(BossObjectTest, TwoEndingsOnOneFrameReleaseOnce) {
  boss_->hp = 10;
  // Phase 2 is set before the spawn, so the timed ending counts from the first update. After 20
  // updates timer2 is 20, one short of that ending.
  boss_->phase = 2;
  CEnemy* e = SpawnType(260, kBossX, kBossY, 1, boss_);
  ASSERT_NE(e, nullptr);
  Step(20);
  ASSERT_TRUE(Alive(e));
  ASSERT_EQ(e->timer2, 20);
  boss_->hp = 0;
  // Update is called directly, not through Step, so the object is not deleted and its count can
  // still be read after the hp 0 ending and the timed ending both fall on this call.
  e->Update();
  EXPECT_EQ(e->count, 0);
}

TEST_F(BossObjectTest, TheQuakeFlashFadesInAndOutWithoutWrapping) {
  CEnemy* e = SpawnType(252, kBossX, kBossY, 1, boss_);
  ASSERT_NE(e, nullptr);
  std::vector<int> alphas;
  // Alpha is recorded only while the object lives, so the vector ends with its last visible value.
  for (int i = 0; i < 30 && Alive(e); ++i) {
    Step();
    if (Alive(e)) alphas.push_back(e->alpha);
  }
  std::vector<int> expected;
  // Twelve rising values; after 220 the next value recorded is 255, not 240. The falling run 255,
  // 235, ... 35 is another twelve, so 24 updates in all.
  for (int a = 0; a < 235; a += 20) expected.push_back(a);    // 0 ... 220
  for (int a = 255; a >= 21; a -= 20) expected.push_back(a);  // 255 ... 35
  EXPECT_EQ(alphas, expected);
  EXPECT_FALSE(Alive(e));  // 35 - 20 would be below 21
}

// The launcher sits at (-80, -120) from its boss. Its scale drops by 0.1 from 2 each update. It
// lives through 1 + 1 + 17 = 19 updates without a sound, and on the 20th it gives sound 30 and one
// shard 253 where it stood, facing its own direction -1.
TEST_F(BossObjectTest, TheShardLauncherShrinksNineteenFramesAndBurstsOnTheTwentieth) {
  harness::SpawnRecorder rec;
  CEnemy* e = SpawnType(254, kBossX - 80.0f, kBossY - 120.0f, -1, boss_);
  ASSERT_NE(e, nullptr);
  e->alpha = 250;  // raised by 20 and kept at 255, not wrapped
  Step();
  EXPECT_EQ(e->scale, 2.0f - 0.1f);
  EXPECT_EQ(e->alpha, 255);
  boss_->x += 10.0f;  // it keeps its offset
  Step();
  EXPECT_EQ(e->x, kBossX + 10.0f - 80.0f);
  EXPECT_EQ(e->y, kBossY - 120.0f);
  Step(17);
  EXPECT_TRUE(Alive(e));
  EXPECT_TRUE(rec.trace.sounds.empty());
  // Read before the bursting update, because the shard is expected at the launcher's last
  // position.
  const float x = e->x, y = e->y;
  Step();  // frame 20
  EXPECT_FALSE(Alive(e));
  ASSERT_EQ(rec.SoundsIn(20), std::vector<std::int32_t>{30});
  const auto shards = rec.EnemiesIn(20);
  ASSERT_EQ(shards.size(), 1u);
  EXPECT_EQ(shards[0].type, 253);
  EXPECT_EQ(shards[0].x, x);
  EXPECT_EQ(shards[0].y, y);
  EXPECT_EQ(shards[0].direction, -1);
  EXPECT_EQ(shards[0].parent, e);
}

TEST_F(BossObjectTest, AShardLauncherWhoseBossIsGoneGoesWithoutAShard) {
  harness::SpawnRecorder rec;
  CEnemy* e = SpawnType(254, kBossX - 80.0f, kBossY - 120.0f, 1, boss_);
  ASSERT_NE(e, nullptr);
  Step(5);
  RemoveBoss();
  Step();
  EXPECT_FALSE(Alive(e));
  // Twenty more updates cover the frame on which its burst would have come.
  Step(20);
  EXPECT_TRUE(OfType(253).empty());
  EXPECT_TRUE(rec.trace.sounds.empty());
}

// After the first update, lastFrame - 2 more leave the object alive after lastFrame - 1 updates;
// the next is the releasing one. For 248, it is alive after 270 updates and gone on the 271st.
TEST_F(BossObjectTest, TimedObjectsEndOnTheirFrame) {
  const struct {
    int type;
    int lastFrame;  // the update that releases it
    float vx, vy;   // after the first update
  } cases[] = {
      {248, 271, 0.0f, 2.0f},          // stateTimer 270
      {251, 52, 10.0f, 0.0f},          // stateTimer 51
      {253, 242, kAny, kAny},          // stateTimer 241
      {255, 602, 2.0f, -6.0f + 0.4f},  // stateTimer 601
      {261, 602, kAny, kAny},          // age 601
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type);
    // These objects run for up to 602 updates and some leave the view long before that.
    NeverCulled(c.type);
    CEnemy* e = SpawnType(c.type, kBossX, 600.0f, 1, boss_);
    ASSERT_NE(e, nullptr);
    Step();
    if (!std::isnan(c.vx)) {
      EXPECT_EQ(e->vx, c.vx);
    }
    if (!std::isnan(c.vy)) {
      EXPECT_EQ(e->vy, c.vy);
    }
    Step(c.lastFrame - 2);
    ASSERT_TRUE(Alive(e));
    Step();
    EXPECT_FALSE(Alive(e));
  }
}

TEST_F(BossObjectTest, TheMarkerDescends480PixelsIn240FramesAndStays) {
  NeverCulled(248);
  // It starts 480 above the boss and falls 2 per update (see 248's vy above), so 239 updates leave
  // it 2 short and the 240th lands it exactly on kBossY.
  CEnemy* marker = SpawnType(248, kBossX, kBossY - 480.0f, 1, boss_);
  ASSERT_NE(marker, nullptr);
  Step(239);
  EXPECT_EQ(marker->y, kBossY - 2.0f);
  Step();
  EXPECT_EQ(marker->y, kBossY);
  Step(30);
  EXPECT_EQ(marker->y, kBossY);  // it stays until its 271st frame
  EXPECT_TRUE(Alive(marker));
}

TEST_F(BossObjectTest, TheDashCovers510Pixels) {
  NeverCulled(251);
  CEnemy* dash = SpawnType(251, 0.0f, kBossY, 1, boss_);
  ASSERT_NE(dash, nullptr);
  // 10 pixels an update from x 0, for 51 updates: 51 × 10 = 510.
  Step(51);
  EXPECT_EQ(dash->x, 510.0f);
}

TEST_F(BossObjectTest, TheShardSetsOffDownAndForwardAndCurvesUp) {
  std::set<float> headings;
  // Seeds are tried until both starting headings have been seen, or 39 seeds have been tried.
  for (std::uint32_t seed = 1; seed < 40 && headings.size() < 2; ++seed) {
    Enemies().Clear();
    SeedRandom(seed);
    // No parent: the shard flies without a boss.
    CEnemy* e = SpawnType(253, 300.0f, 700.0f, -1, nullptr);
    ASSERT_NE(e, nullptr);
    Step();
    // homeX holds the shard's heading in degrees; with direction -1 the horizontal part of its
    // speed 7 is negated.
    headings.insert(e->homeX);
    EXPECT_EQ(e->scale, 0.1f + 0.1f);
    EXPECT_EQ(e->vx, CosDeg(e->homeX) * 7.0f * -1.0f);
    EXPECT_EQ(e->vy, SinDeg(e->homeX) * 7.0f);
    const float first = e->homeX;
    Step(11);
    EXPECT_EQ(e->homeX, first - 11.0f);  // one degree a frame
    // 0.2 after the first update and exactly 1.0 eleven updates later.
    EXPECT_EQ(e->scale, 1.0f);
  }
  EXPECT_EQ(headings, (std::set<float>{39.0f, 49.0f}));  // 40 or 50, less the first degree
}

TEST_F(BossObjectTest, TheBallBouncesAndPulses) {
  NeverCulled(255);
  CEnemy* e = SpawnType(255, kBossX, kBossY, -1, boss_);
  ASSERT_NE(e, nullptr);
  bool bounced = false;
  for (int i = 0; i < 200; ++i) {
    Step();
    // The pulse repeats every 12 updates, between 0.5 and 1.0. Age 1 gives sin 0, so 0.75; age 4
    // gives sin 90, so 1.0.
    const float pulse = SinDeg(static_cast<float>(30 * (e->age - 1))) * 0.25f + 0.75f;
    ASSERT_EQ(e->scale, pulse) << i;
    ASSERT_EQ(e->vx, -2.0f) << i;
    // A bounce shows as vy of exactly -12.
    bounced = bounced || e->vy == -12.0f;
    // The view's top is at 480: it bounces once its feet reach 864, above the floor.
    ASSERT_LT(e->y, ViewY() + 384.0f + 13.0f) << i;
  }
  EXPECT_TRUE(bounced);
}

TEST_F(BossObjectTest, TheBallBurstsWithAnEffectAbove) {
  NeverCulled(255);
  harness::SpawnRecorder rec;
  CEnemy* e = SpawnType(255, kBossX, kBossY, -1, boss_);
  ASSERT_NE(e, nullptr);
  Step(601);
  // Cleared so that only the ending update's effects are counted.
  rec.trace.Clear();
  const float x = e->x, y = e->y;
  Step();
  EXPECT_FALSE(Alive(e));
  ASSERT_EQ(rec.trace.effects.size(), 1u);
  EXPECT_EQ(rec.trace.effects[0].kind, 0);
  EXPECT_EQ(rec.trace.effects[0].x, x);
  EXPECT_EQ(rec.trace.effects[0].y, y - 25.0f);
  EXPECT_EQ(rec.trace.effects[0].direction, 0);
}

// The block moves 10 pixels an update and must stop exactly on the edge. From 400 on the right, 12
// moves would reach 520, yet it ends at 512. From 100 on the left, it reaches 0 in 10 moves. Sound
// 52 plays once, on its first update, and the block is never released.
TEST_F(BossObjectTest, TheSlidingBlockStopsExactlyOnTheViewsEdge) {
  const struct {
    std::int8_t direction;
    float start, edge;
  } cases[] = {{1, 400.0f, 512.0f}, {-1, 100.0f, 0.0f}};
  for (const auto& c : cases) {
    Enemies().Clear();
    harness::SpawnRecorder rec;
    CEnemy* e = SpawnType(259, ViewX() + c.start, 900.0f, c.direction, nullptr);
    ASSERT_NE(e, nullptr);
    Step();
    EXPECT_EQ(rec.SoundsIn(1), std::vector<std::int32_t>{52});
    EXPECT_EQ(e->vx, 10.0f * c.direction);
    Step(30);
    EXPECT_EQ(e->x, ViewX() + c.edge) << int{c.direction};
    EXPECT_EQ(e->vx, 0.0f);
    Step(300);
    EXPECT_TRUE(Alive(e));  // it never goes by itself
    EXPECT_EQ(e->x, ViewX() + c.edge);
    EXPECT_EQ(rec.trace.sounds.size(), 1u);
  }
}

TEST_F(BossObjectTest, TheFlierFliesStraightAtThePlayerAtTwo) {
  CEnemy* e = SpawnType(261, 400.0f, 700.0f, 1, boss_);
  ASSERT_NE(e, nullptr);
  const CPlayer& p = Player();
  // Aimed from 16 above its spawn point to the player's mid-height. The exact float checks below
  // mean this formula, including its 3.1415, must reproduce the object's result bit for bit.
  const float dy = p.y - static_cast<float>(p.height / 2) - (700.0f - 16.0f);
  const float aim = std::atan2(dy, p.x - 400.0f) / 3.1415f * 180.0f;
  Step();
  EXPECT_EQ(e->aimAngle, aim);
  EXPECT_EQ(e->vx, 2.0f * CosDeg(aim));
  EXPECT_EQ(e->vy, 2.0f * SinDeg(aim));
  Player().x += 100.0f;
  Step(10);
  EXPECT_EQ(e->aimAngle, aim);  // aimed once
  EXPECT_EQ(e->vx, 2.0f * CosDeg(aim));
}

TEST_F(BossObjectTest, TheScatteredPieceFliesOutSlowsAndIsCalledBack) {
  NeverCulled(262);
  boss_->childParam = 30.0f;  // the launch angle it hands down
  SeedRandom(5);
  harness::SpawnRecorder rec;
  CEnemy* e = SpawnType(262, kBossX, kBossY, 1, boss_);
  ASSERT_NE(e, nullptr);
  // The launch angle is copied from the boss at spawn, before any update.
  EXPECT_EQ(e->childParam, 30.0f);
  Step();
  EXPECT_EQ(e->harmful, 0);
  const std::int32_t first = e->counter2;
  // The first update has already taken 35 off a start in [1200, 2000), so counter2 holds the speed
  // in hundredths. At most 1964 - 50 = 1914, which is 55 slowdowns, so 60 updates always reach the
  // floor of 50.
  EXPECT_GE(first, 1200 - 35);
  EXPECT_LT(first, 2000 - 35);
  EXPECT_EQ(e->vx, CosDeg(30.0f) * static_cast<float>(first) * 0.01f);
  EXPECT_EQ(e->vy, SinDeg(30.0f) * static_cast<float>(first) * 0.01f);
  EXPECT_EQ(e->direction, 1);
  std::int32_t last = first;
  for (int i = 0; i < 60; ++i) {
    Step();
    EXPECT_EQ(e->counter2, std::max(last - 35, 50)) << i;  // 0.35 slower a frame, down to 0.5
    last = e->counter2;
  }
  ASSERT_EQ(last, 50);
  // Called back: 0.2 faster a frame up to 7.5, toward 24 pixels above the boss's feet.
  boss_->phase = 1;
  int frames = 0;
  while (Alive(e) && frames < 200) {
    const float ex = e->x, ey = e->y;
    Step();
    ++frames;
    if (!Alive(e)) break;
    ASSERT_EQ(e->counter2, std::min(50 + 20 * frames, 750)) << frames;
    EXPECT_EQ(e->harmful, 1);
    // Computed from the position before the update, the point the piece steered from.
    const float toward = std::atan2(kBossY - 24.0f - ey, kBossX - ex) / 3.1415927f * 180.0f;
    EXPECT_EQ(e->vx, CosDeg(toward) * static_cast<float>(e->counter2) * 0.01f) << frames;
    EXPECT_EQ(e->direction, e->vx <= 0.0f ? -1 : 1);
  }
  EXPECT_FALSE(Alive(e));
  ASSERT_FALSE(rec.trace.effects.empty());
  const auto& burst = rec.trace.effects.back();
  EXPECT_EQ(burst.kind, 0);
  // It is released close to its boss, with an effect 0 where it ends.
  EXPECT_LT(std::fabs(burst.x - kBossX), 30.0f);
  EXPECT_LT(std::fabs(burst.y - kBossY), 30.0f);
}

TEST_F(BossObjectTest, TheScatteredPieceBurstsWhenItsBossSaysSoOrIsGone) {
  for (bool gone : {false, true}) {
    Enemies().Clear();
    boss_ = Spawn(kStillBank, kStillIndex, kBossX, kBossY, -1);
    ASSERT_NE(boss_, nullptr);
    harness::SpawnRecorder rec;
    CEnemy* e = SpawnType(262, kBossX, kBossY, 1, boss_);
    ASSERT_NE(e, nullptr);
    Step(3);
    // Only the ending update's effects are counted, and that update gives exactly one, at the
    // piece's last position.
    rec.trace.Clear();
    const float x = e->x, y = e->y;
    if (gone) {
      RemoveBoss();
    } else {
      boss_->phase = 3;
    }
    Step();
    EXPECT_FALSE(Alive(e)) << gone;
    ASSERT_EQ(rec.trace.effects.size(), 1u) << gone;
    EXPECT_EQ(rec.trace.effects[0].kind, 0);
    EXPECT_EQ(rec.trace.effects[0].x, x);
    EXPECT_EQ(rec.trace.effects[0].y, y);
  }
}

// Every object near the player through its boss's signals, then with its boss
// gone: nothing crashes, nothing turns NaN, and only the sliding block (which
// never leaves by itself) is left once the timed ones have run out.
class BossObjectSoak : public BossObjectTest, public testing::WithParamInterface<std::uint32_t> {};

TEST_P(BossObjectSoak, EveryObjectThroughItsBossesSignalsAndItsBossesEnd) {
  const std::uint32_t seed = GetParam();
  Enemies().Clear();
  SeedRandom(seed);
  boss_ = Spawn(kStillBank, kStillIndex, kBossX, kBossY, -1);
  ASSERT_NE(boss_, nullptr);
  // hp 20 and work3 6 keep the boss-bound objects alive until the signals below.
  boss_->hp = 20;
  boss_->work3 = 6;
  for (int type = 248; type <= 262; ++type) {
    boss_->childParam = static_cast<float>(type * 24);
    // Spaced 20 pixels apart around the boss, with odd types facing 1 and even types facing -1.
    ASSERT_NE(SpawnType(type, kBossX + static_cast<float>((type - 255) * 20), kBossY - 40.0f, type % 2 ? 1 : -1, boss_),
              nullptr);
  }
  const auto sane = [&] {
    for (const CEnemy* o : Enemies().objects) {
      if (!std::isfinite(o->x) || !std::isfinite(o->y) || !std::isfinite(o->vx) || !std::isfinite(o->vy) ||
          !std::isfinite(o->scale))
        return false;
    }
    return true;
  };
  for (int i = 0; i < 300; ++i) {
    // The boss moves up to 98 pixels and flips its direction every 50 updates. Its phase runs 0,
    // then 1 or 2 by seed, then 0, then 3 from update 250. work3 is cleared at update 120.
    boss_->x = kBossX + static_cast<float>((i * 2) % 100);
    boss_->direction = (i / 50) % 2 ? 1 : -1;
    boss_->alpha = static_cast<std::uint8_t>(i % 256);
    boss_->phase = i < 100 ? 0 : (i < 200 ? (seed == 1 ? 1 : 2) : (i < 250 ? 0 : 3));
    if (i == 120) boss_->work3 = 0;
    Player().x = 112.0f + static_cast<float>((i * 3) % 300);
    Step();
    ASSERT_TRUE(sane()) << i;
    // Spawned children, such as shards, must not pile up.
    ASSERT_LT(Enemies().Count(), 40u) << i;
  }
  RemoveBoss();
  // Seven hundred updates outlast the longest timed life tested above, 602.
  for (int i = 0; i < 700; ++i) {
    Step();
    ASSERT_TRUE(sane()) << i;
  }
  for (const CEnemy* o : Enemies().objects) EXPECT_EQ(o->type, 259) << "left over";
}

// Seed 1 calls the scattered pieces back through the boss's phase 1, seed 2 through phase 2.
INSTANTIATE_TEST_SUITE_P(Seeds, BossObjectSoak, testing::Values(1u, 2u));

}  // namespace

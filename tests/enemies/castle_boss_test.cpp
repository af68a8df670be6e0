// The castle bosses' shared defeat: the standard sequence frame by frame
// (91 still frames, an explosion every 10, the white rising to 254, sound 47
// and the boss hidden, the white falling to 0, the clear item 60 frames
// later, the player's input off and back on), the defeat starting only once,
// and a defeat during the entrance detaching a gauge never attached. Each
// castle boss that ends this way is a row of the table; the bosses with a
// defeat of their own have a row each for its explosions and drift.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "game/world/world.h"
#include "tests/enemies/boss_fixture.h"
#include "tests/support/spawn_recorder.h"

namespace {

using namespace boss_test;

struct DefeatRow {
  int type;
  std::int32_t CEnemy::*flag;  // the defeat flag, 1 once started
  std::int32_t animation;      // the defeat animation
  // Can be beaten while it enters (124 cannot: its first form fights for it
  // then, as its own test shows).
  bool beatenInEntrance = true;
};

// Bosses that run the standard sequence and drop item 10.
const DefeatRow kStandardDefeats[] = {
    {111, &CEnemy::work4, 3},
    {112, &CEnemy::work4, 11},
    {119, &CEnemy::work4, 7},
    {124, &CEnemy::work4, 11, false},
};

// Updates counted from the one that starts the defeat (update 1); the
// sequence's first frame is update 2.
constexpr int kFirstExplosion = 102;  // 91 still frames, then timer2 reaches 10
constexpr int kExplosions = 31;
constexpr int kWhiteZero = 153;  // level 0 painted: timer2 61
constexpr int kFlashTop = 407;   // level 254 painted, sound 47, boss hidden
constexpr int kWhiteGone = 535;  // the fall (253, 251 ... 1, 0) reaches 0
constexpr int kItem = 594;       // 60 frames on: input back, item 10, released

class CastleBossTest : public BossFixture {
 protected:
  // What the world showed after each update of a defeat (index = update).
  struct Sample {
    int overlay;
    int input;
    int bossAlpha;  // -1 once the boss is gone
    float x, y;
  };

  Sample Take(const CEnemy* e, bool gone) {
    return {g_World.overlayAlpha, g_World.inputEnabled, gone ? -1 : e->alpha, gone ? 0.0f : e->x, gone ? 0.0f : e->y};
  }

  // Steps until the boss is gone, appending a sample per update.
  void RunDefeat(CEnemy* e, std::vector<Sample>& s, int limit = 700) {
    while (static_cast<int>(s.size()) <= limit) {
      Step();
      if (::testing::Test::HasFatalFailure()) return;
      const bool gone = !Alive(e);
      s.push_back(Take(e, gone));
      if (gone) return;
    }
  }
};

TEST_F(CastleBossTest, StandardDefeatTimeline) {
  for (const DefeatRow& row : kStandardDefeats) {
    SCOPED_TRACE("boss " + std::to_string(row.type));
    ClearObjects();
    CEnemy* e = EnteredBoss(row.type, 384.0f);
    ASSERT_NE(e, nullptr);
    const float x = e->x, y = e->y;
    // The first explosion is the sequence's first draw: homeX, then homeY.
    SeedRandom(77);
    const std::uint32_t homeX = Random() % 160, homeY = Random() % 96;
    SeedRandom(77);
    harness::SpawnRecorder rec;
    e->hp = 0;
    Step();
    // The defeat starts: state 20, flag, animation, gauge detached, music
    // stopped; the input and the boss's harm go on the next frame.
    EXPECT_EQ(e->state, 20);
    EXPECT_EQ(e->*row.flag, 1);
    EXPECT_EQ(e->animation, row.animation);
    EXPECT_EQ(g_World.display.gaugeHealth, nullptr);
    std::vector<Sample> s(1);  // s[u]: after update u
    s.push_back(Take(e, false));
    Step();
    EXPECT_EQ(e->harmful, 0);
    EXPECT_EQ(e->shootable, 0);
    s.push_back(Take(e, false));
    RunDefeat(e, s);
    ASSERT_EQ(static_cast<int>(s.size()) - 1, kItem) << "the boss is released on update " << kItem;

    // Explosions: sound 35 and effect 4 every 10 frames from update 101,
    // inside the 160 x 96 box over the boss.
    std::vector<int> blasts, blastSounds;
    for (const auto& fx : rec.trace.effects) {
      if (fx.kind != 4) continue;
      blasts.push_back(static_cast<int>(fx.frame));
      EXPECT_GT(fx.x, x - 80.0f);
      EXPECT_LE(fx.x, x + 80.0f);
      EXPECT_GT(fx.y, y - 96.0f);
      EXPECT_LE(fx.y, y);
    }
    ASSERT_FALSE(rec.trace.effects.empty());
    EXPECT_EQ(rec.trace.effects[0].kind, 4);
    EXPECT_EQ(rec.trace.effects[0].x, x + 80.0f - static_cast<float>(homeX));
    EXPECT_EQ(rec.trace.effects[0].y, y - static_cast<float>(homeY));
    std::vector<int> flashSounds;
    for (const auto& snd : rec.trace.sounds) {
      if (snd.number == 35) blastSounds.push_back(static_cast<int>(snd.frame));
      if (snd.number == 47) flashSounds.push_back(static_cast<int>(snd.frame));
    }
    std::vector<int> expected;
    for (int k = 0; k < kExplosions; ++k) expected.push_back(kFirstExplosion + 10 * k);
    EXPECT_EQ(blasts, expected);
    EXPECT_EQ(blastSounds, expected);
    EXPECT_EQ(flashSounds, std::vector<int>{kFlashTop});

    // The white: nothing before, 0 ... 254 one step a frame, then 253 down
    // by two to 1 and 0, then nothing.
    for (int f = 1; f < static_cast<int>(s.size()); ++f) {
      int level = 0;
      if (f >= kWhiteZero && f <= kFlashTop) level = f - kWhiteZero;
      if (f > kFlashTop && f < kWhiteGone) level = 253 - 2 * (f - kFlashTop - 1);
      ASSERT_EQ(s[f].overlay, level) << "update " << f;
    }
    EXPECT_EQ(g_World.overlayDepth, 1);

    // Still where it fell, seen until the top of the flash, then hidden.
    for (int f = 2; f < kItem; ++f) {
      ASSERT_EQ(s[f].x, x) << f;
      ASSERT_EQ(s[f].y, y) << f;
      ASSERT_EQ(s[f].bossAlpha, f < kFlashTop ? 255 : 0) << f;
    }
    // Input off from the second update to the last; the item where it stood.
    EXPECT_EQ(s[1].input, 1);
    for (int f = 2; f < kItem; ++f) ASSERT_EQ(s[f].input, 0) << f;
    EXPECT_EQ(s[kItem].input, 1);
    ASSERT_EQ(rec.trace.drops.size(), 1u);
    EXPECT_EQ(rec.trace.drops[0].kind, 10);
    EXPECT_EQ(rec.trace.drops[0].frame, kItem);
    EXPECT_EQ(rec.trace.drops[0].x, x);
    EXPECT_EQ(rec.trace.drops[0].y, y);
    // The music is stopped at the start and again on the sequence's first frame.
    ASSERT_EQ(rec.trace.music.size(), 2u);
    EXPECT_EQ(rec.trace.music[0].path, "");
    EXPECT_EQ(rec.trace.music[0].frame, 1);
    EXPECT_EQ(rec.trace.music[1].path, "");
    EXPECT_EQ(rec.trace.music[1].frame, 2);
  }
}

// hp 0 starts it like a negative value; 1 does not; once started, hp that
// stays below 1 never restarts it.
TEST_F(CastleBossTest, TheDefeatStartsOnce) {
  for (const DefeatRow& row : kStandardDefeats) {
    for (const std::int16_t hp : {1, 0, -40}) {
      SCOPED_TRACE("boss " + std::to_string(row.type) + " hp " + std::to_string(hp));
      ClearObjects();
      CEnemy* e = EnteredBoss(row.type, 384.0f);
      ASSERT_NE(e, nullptr);
      harness::SpawnRecorder rec;
      e->hp = hp;
      Step();
      if (hp >= 1) {
        EXPECT_NE(e->state, 20);
        EXPECT_EQ(e->*row.flag, 0);
        continue;
      }
      EXPECT_EQ(e->state, 20);
      for (int f = 2; f <= 200; ++f) {
        e->hp = static_cast<std::int16_t>(hp - f);
        Step();
        ASSERT_EQ(e->stateTimer, f - 1) << f;  // counts on from the start
      }
      EXPECT_EQ(rec.trace.music.size(), 2u);  // no second start
      std::size_t blasts = 0;
      for (const auto& fx : rec.trace.effects) blasts += fx.kind == 4;
      EXPECT_EQ(blasts, 10u);  // updates 102 ... 192
    }
  }
}

// A boss beaten before its entrance attached the gauge still runs the whole
// sequence; the detach leaves the gauge empty and the world never fills one.
TEST_F(CastleBossTest, BeatenDuringTheEntrance) {
  for (const DefeatRow& row : kStandardDefeats) {
    if (!row.beatenInEntrance) continue;
    SCOPED_TRACE("boss " + std::to_string(row.type));
    ClearObjects();
    g_World.display.AttachBossGauge(nullptr);
    CEnemy* e = SpawnBoss(row.type, 384.0f, kFloorFeet);
    ASSERT_NE(e, nullptr);
    harness::SpawnRecorder rec;
    e->hp = 0;
    Step();
    EXPECT_EQ(e->state, 20);
    EXPECT_EQ(g_World.inputEnabled, 0);  // the first frame's set-up
    bool filled = false;
    int frames = 1;
    while (Alive(e) && frames < 800) {
      Step();
      ++frames;
      filled = filled || g_World.stageState == StageState::BossGaugeFill || g_World.display.gaugeHealth != nullptr;
    }
    EXPECT_EQ(frames, kItem);
    EXPECT_FALSE(filled);
    EXPECT_EQ(g_World.inputEnabled, 1);
    ASSERT_EQ(rec.trace.drops.size(), 1u);
    EXPECT_EQ(rec.trace.drops[0].kind, 10);
  }
}

// The defeats of their own: where the explosions go off (x + halfWidth -
// Random % (2 halfWidth), y - Random % height, from where the boss stood as
// the update began) and how the wreck moves on one update and the next.
struct DefeatVariantRow {
  int type;
  float fromLeft;
  int kind;        // the effect of the explosions checked
  int firstBlast;  // its update, the one starting the defeat being update 1
  std::uint32_t halfWidth, height;
  int driftAt;  // the update sampled
  float vx[2];  // after update driftAt and the next
  float vy;
  float turn;  // angle step of the next update
};

const DefeatVariantRow kDefeatVariants[] = {
    // The giant shudders in place before its second form takes over.
    {120, 384.0f, 4, 15, 192, 256, 1, {5.0f, -5.0f}, 0.0f, 0.0f},
    // The second form shudders, sags by 0.1 and tilts back by 0.05 a frame.
    {121, 384.0f, 4, 7, 192, 256, 1, {5.0f, -5.0f}, 0.1f, -0.05f},
    // The sorcerer's small explosions while it rocks; once it drifts, from 5
    // slowing by 0.35 a frame, sagging by 0.1 and tilting by -0.1.
    {122, 256.0f, 0, 8, 80, 96, 183, {4.65f, 4.3f}, 0.1f, -0.1f},
    // The walking giant explodes over its whole height, then drifts at
    // (0.25, 0.1) tilting by 0.02 a frame.
    {123, 384.0f, 4, 182, 100, 392, 423, {0.25f, 0.25f}, 0.1f, 0.02f},
};

TEST_F(CastleBossTest, DefeatVariantsExplodeInTheirBoxesAndDrift) {
  EnemyPattern(kBossBank, 21).flags |= kNeverCulled;
  EnemyPattern(kBossBank, 21).hitPoints = kBossHp;
  for (const DefeatVariantRow& row : kDefeatVariants) {
    SCOPED_TRACE("boss " + std::to_string(row.type));
    ClearObjects();
    CEnemy* e = EnteredBoss(row.type, row.fromLeft);
    ASSERT_NE(e, nullptr);
    Step(3);
    // The first explosion is the defeat's first draw: homeX, then homeY.
    SeedRandom(77);
    const std::uint32_t homeX = Random() % (2 * row.halfWidth), homeY = Random() % row.height;
    SeedRandom(77);
    harness::SpawnRecorder rec;
    e->hp = 0;
    std::map<int, Place> at;  // where it stood as each update began
    std::map<int, float> angle, vx, vy;
    for (int u = 1; u <= std::max(row.driftAt + 1, row.firstBlast); ++u) {
      at[u] = {e->x, e->y};
      Step();
      ASSERT_TRUE(Alive(e)) << u;
      angle[u] = e->angle, vx[u] = e->vx, vy[u] = e->vy;
    }
    EXPECT_FLOAT_EQ(vx[row.driftAt], row.vx[0]);
    EXPECT_FLOAT_EQ(vy[row.driftAt], row.vy);
    EXPECT_FLOAT_EQ(vx[row.driftAt + 1], row.vx[1]);
    EXPECT_FLOAT_EQ(vy[row.driftAt + 1], row.vy);
    EXPECT_NEAR(angle[row.driftAt + 1] - angle[row.driftAt], row.turn, 1e-4f);

    std::vector<SpawnTrace::Effect> blasts;
    for (const auto& fx : rec.trace.effects)
      if (fx.kind == row.kind) blasts.push_back(fx);
    ASSERT_FALSE(blasts.empty());
    EXPECT_EQ(blasts[0].frame, row.firstBlast);
    const Place& first = at[static_cast<int>(blasts[0].frame)];
    EXPECT_EQ(blasts[0].x, first.x + static_cast<float>(row.halfWidth) - static_cast<float>(homeX));
    EXPECT_EQ(blasts[0].y, first.y - static_cast<float>(homeY));
    for (const auto& fx : blasts) {
      const Place& p = at[static_cast<int>(fx.frame)];
      EXPECT_GT(fx.x, p.x - static_cast<float>(row.halfWidth)) << fx.frame;
      EXPECT_LE(fx.x, p.x + static_cast<float>(row.halfWidth)) << fx.frame;
      EXPECT_GT(fx.y, p.y - static_cast<float>(row.height)) << fx.frame;
      EXPECT_LE(fx.y, p.y) << fx.frame;
    }
  }
}

}  // namespace

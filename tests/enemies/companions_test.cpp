// The boss objects that stay with their boss: the companion 217, the
// satellites 218 and 219, the fading shooters 221 and 222 and the orbiting
// turrets 228 and 229. A still puppet (type 113, no routine) plays the boss:
// the tests write the fields the objects read and release it to take the
// boss away.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/util/math_tables.h"
#include "tests/enemies/boss_fixture.h"
#include "tests/enemies/recorded_output.h"
#include "tests/support/spawn_recorder.h"

namespace {

using namespace boss_test;
using enemy_test::ExpectStartsFrom;

class CompanionTest : public BossFixture {
 protected:
  // Updates until `e` is gone; the number of updates it took (limit + 1 if never).
  int UpdatesUntilGone(CEnemy* e, int limit) {
    for (int i = 1; i <= limit; ++i) {
      Step();
      if (!Alive(e)) return i;
    }
    return limit + 1;
  }
};

// Every object that reads its boss vanishes with a puff (effect 0) on the
// update after the boss is gone, and reads nothing of it; the fading
// shooters do not depend on their boss and live on.
TEST_F(CompanionTest, ObjectsThatNeedTheirBossLeaveWithIt) {
  const struct {
    int type;
    bool leaves;
  } cases[] = {{217, true}, {218, true}, {219, true}, {221, false}, {222, false}, {228, true}, {229, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    Enemies().Clear();
    CEnemy* boss = Puppet(256.0f, 300.0f, 1);
    CEnemy* e = Object(c.type, boss);
    Step(3);
    ASSERT_TRUE(Alive(e));
    const float x = e->x, y = e->y;
    harness::SpawnRecorder rec;
    boss->Release();
    Step();
    EXPECT_EQ(Alive(e), !c.leaves);
    if (c.leaves) {
      ASSERT_EQ(rec.trace.effects.size(), 1u);
      EXPECT_EQ(rec.trace.effects[0].kind, 0);
      EXPECT_FLOAT_EQ(rec.trace.effects[0].x, x);
      EXPECT_FLOAT_EQ(rec.trace.effects[0].y, y);
    }
    // Spawned without a boss at all: gone on its first update.
    Enemies().Clear();
    CEnemy* orphan = Object(c.type, nullptr);
    Step();
    EXPECT_EQ(Alive(orphan), !c.leaves);
  }
}

// The companion makes for the point 32 pixels behind its boss and 64 above
// its feet at a sixteenth of the distance a frame, at most 8, on each axis
// farther than 10 pixels from it; it is never harmful or shootable.
TEST_F(CompanionTest, CompanionFollowsAPointBehindItsBoss) {
  const struct {
    std::int8_t bossFacing;
    float dx, dy;  // the companion's start, from the point it follows
    float vx, vy;
  } cases[] = {
      {1, -80.0f, 48.0f, 5.0f, -3.0f},     // eased on both axes
      {-1, 200.0f, -300.0f, -8.0f, 8.0f},  // capped at 8
      {1, 10.0f, -10.0f, 0.0f, 0.0f},      // within 10 on both: still
      {-1, 10.5f, 6.0f, -10.5f / 16.0f, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "dx " << c.dx << " dy " << c.dy);
    Enemies().Clear();
    CEnemy* boss = Puppet(256.0f, 350.0f, 1);
    boss->direction = c.bossFacing;
    const float tx = boss->x - 32.0f * c.bossFacing, ty = boss->y - 64.0f;
    CEnemy* e = Spawn(kObjectBank, 17, tx + c.dx, ty + c.dy, 1, -1, boss);
    ASSERT_NE(e, nullptr);
    Step();
    EXPECT_FLOAT_EQ(e->vx, c.vx);
    EXPECT_FLOAT_EQ(e->vy, c.vy);
    EXPECT_EQ(e->harmful, 0);
    EXPECT_EQ(e->shootable, 0);
  }
}

// Once its boss is below 60 hit points the companion glides toward the top
// middle of the view and every 10 frames fires one bullet (pattern 12, kind
// 0, speed 4, damage 5) with sound 39, turned 20 degrees further each shot.
TEST_F(CompanionTest, CompanionAttacksOnceItsBossIsWeak) {
  CEnemy* boss = Puppet(256.0f, 300.0f, 1);
  boss->hp = 60;
  CEnemy* e = Object(217, boss, 100.0f, 300.0f);
  Step();
  EXPECT_EQ(e->stateTimer, 0);  // 60 still follows
  boss->hp = 59;
  harness::SpawnRecorder rec;
  const float x0 = e->x, y0 = e->y;
  Step();
  EXPECT_EQ(e->stateTimer, 1);
  EXPECT_FLOAT_EQ(e->vx, (ViewX() + 256.0f - x0) / 16.0f);
  EXPECT_FLOAT_EQ(e->vy, (ViewY() + 92.0f - y0) / 16.0f);
  Step(29);
  ASSERT_EQ(rec.trace.bullets.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    const auto& b = rec.trace.bullets[i];
    EXPECT_EQ(b.frame, 10 * static_cast<int>(i + 1));
    EXPECT_EQ(b.pattern, 12);
    EXPECT_EQ(b.kind, 0);
    EXPECT_EQ(b.damage, 5);
    EXPECT_EQ(b.speed, 4.0f);
    EXPECT_EQ(b.angle, 20.0f * static_cast<float>(i + 1));
    ASSERT_EQ(rec.SoundsIn(b.frame).size(), 1u);
    EXPECT_EQ(rec.SoundsIn(b.frame)[0], 39);
  }
  Step(200);
  EXPECT_NEAR(e->x, ViewX() + 256.0f, 1.0f);
  EXPECT_NEAR(e->y, ViewY() + 92.0f, 1.0f);
}

// A satellite circles 24 pixels above its boss's feet at 3 degrees a frame
// in the sense of its facing, its radius growing 2 a frame up to 45.
TEST_F(CompanionTest, SatellitesCircleTheirBoss) {
  for (const int type : {218, 219}) {
    for (const std::int8_t d : {1, -1}) {
      SCOPED_TRACE(testing::Message() << type << " facing " << int{d});
      Enemies().Clear();
      CEnemy* boss = Puppet(256.0f, 300.0f, 1);
      CEnemy* e = Object(type, boss, 256.0f, 300.0f, d);
      for (int k = 1; k <= 30; ++k) {
        Step();
        const float a = 3.0f * static_cast<float>((k - 1) * d);
        const float r = static_cast<float>(std::min(2 * k, 45));
        ASSERT_FLOAT_EQ(e->x, boss->x + CosDeg(a) * r) << "update " << k;
        ASSERT_FLOAT_EQ(e->y, boss->y - 24.0f + SinDeg(a) * r) << "update " << k;
      }
      boss->x += 40.0f;  // it keeps to the boss while orbiting
      Step();
      EXPECT_FLOAT_EQ(e->x, boss->x + CosDeg(90.0f * d) * 45.0f);
    }
  }
}

// When the boss leaves its place (work2 1), a satellite 31 frames old or
// more stays behind: its circle is left where the boss stood and drifts
// there for good, 218 sideways toward the boss's facing at 1.5 a frame,
// 219 along the boss's aim at 1.5 a frame while its circle widens to 120.
// A younger one keeps orbiting until it is 31 frames old.
TEST_F(CompanionTest, SatellitesAreLeftBehindWhenTheBossLeaves) {
  for (const int type : {218, 219}) {
    SCOPED_TRACE(type);
    Enemies().Clear();
    CEnemy* boss = Puppet(200.0f, 300.0f, 1);
    boss->direction = -1;
    boss->aimAngle = 60.0f;
    CEnemy* e = Object(type, boss, 200.0f, 300.0f, 1);
    Step(10);
    boss->work2 = 1;
    Step(21);  // ages 10 to 30: still with the boss
    EXPECT_EQ(e->work5, 0);
    const float bx = boss->x, by = boss->y;
    Step();  // age 31
    EXPECT_EQ(e->work5, -1);
    EXPECT_EQ(e->homeX, bx);
    EXPECT_EQ(e->homeY, by);
    boss->work2 = 0;
    boss->x += 150.0f;  // the boss is elsewhere now
    for (int k = 1; k <= 100; ++k) {
      const float hx = e->homeX, hy = e->homeY;
      Step();
      const float a = 3.0f * static_cast<float>(31 + k);
      const float r = type == 218 ? 45.0f : static_cast<float>(std::min(45 + k, 120));
      ASSERT_FLOAT_EQ(e->x, hx + CosDeg(a) * r) << "update " << k;
      ASSERT_FLOAT_EQ(e->y, hy - 24.0f + SinDeg(a) * r) << "update " << k;
      if (type == 218) {
        ASSERT_EQ(e->homeX, hx - 1.5f);
        ASSERT_EQ(e->homeY, hy);
      } else {
        ASSERT_FLOAT_EQ(e->homeX, hx + CosDeg(60.0f) * 1.5f);
        ASSERT_FLOAT_EQ(e->homeY, hy + SinDeg(60.0f) * 1.5f);
      }
    }
    EXPECT_EQ(e->work5, -1);  // never returns
  }
}

// A fading shooter is half transparent, fires ten bullets (pattern 24, kind
// 0, speed 5, damage 4) on ages 60, 65, ... 105 from 10 pixels right of it
// and 16 up whatever its facing, 20 (221) or 45 (222) degrees below the
// horizontal ahead, 222 with sound 40 each; from age 101 it fades by 5 and
// is gone on the update of age 126.
TEST_F(CompanionTest, FadingShootersFireTenShotsThenFade) {
  const struct {
    int type;
    float below;
    bool sounds;
  } cases[] = {{221, 20.0f, false}, {222, 45.0f, true}};
  for (const auto& c : cases) {
    for (const std::int8_t d : {1, -1}) {
      SCOPED_TRACE(testing::Message() << c.type << " facing " << int{d});
      Enemies().Clear();
      harness::SpawnRecorder rec;
      CEnemy* e = Object(c.type, nullptr, 256.0f, 300.0f, d);
      Step();
      EXPECT_EQ(e->alpha, 128);
      Step(100);  // ages 1 to 100
      EXPECT_EQ(e->alpha, 128);
      EXPECT_EQ(UpdatesUntilGone(e, 100), 26);  // ages 101 ... 126
      ASSERT_EQ(rec.trace.bullets.size(), 10u);
      const float angle = d > 0 ? c.below : 180.0f - c.below;
      for (std::size_t i = 0; i < 10; ++i) {
        const auto& b = rec.trace.bullets[i];
        EXPECT_EQ(b.frame, 61 + 5 * static_cast<int>(i));
        EXPECT_EQ(b.pattern, 24);
        EXPECT_EQ(b.kind, 0);
        EXPECT_EQ(b.damage, 4);
        EXPECT_EQ(b.speed, 5.0f);
        EXPECT_FLOAT_EQ(b.angle, angle);
        EXPECT_EQ(b.x, ViewX() + 256.0f + 10.0f);
        EXPECT_EQ(b.y, ViewY() + 300.0f - 16.0f);
      }
      EXPECT_EQ(rec.trace.sounds.size(), c.sounds ? 10u : 0u);
      for (const auto& s : rec.trace.sounds) EXPECT_EQ(s.number, 40);
    }
  }
}

// The turrets fade in on the circle round the arena's middle (view x + 256,
// view y + 272), opposite each other, one degree a frame with the boss's
// age, the radius growing 2 a frame to 200; at full alpha they hold.
TEST_F(CompanionTest, TurretsFadeInOnOppositeSidesOfTheirCircle) {
  for (const int type : {228, 229}) {
    SCOPED_TRACE(type);
    Enemies().Clear();
    CEnemy* boss = Puppet(256.0f, 300.0f, 1);
    CEnemy* e = Object(type, boss);
    const float turn = type == 228 ? 180.0f : 0.0f;
    for (int k = 1; k <= 120; ++k) {
      Step();
      const float theta = static_cast<float>(boss->age) + turn;
      const float r = static_cast<float>(std::min(2 * k, 200));
      ASSERT_FLOAT_EQ(e->x, ViewX() + 256.0f + CosDeg(theta) * r) << "update " << k;
      ASSERT_FLOAT_EQ(e->y, ViewY() + 272.0f + SinDeg(theta) * r) << "update " << k;
      if (k <= 50) {
        ASSERT_EQ(e->alpha, 5 * k);
        ASSERT_EQ(e->phase, 0);
      }
    }
    EXPECT_EQ(e->alpha, 255);
    EXPECT_EQ(e->phase, 1);
    EXPECT_EQ(e->animation, 1);
    EXPECT_EQ(e->pivotY, -24.0f);
  }
}

// On the boss's command 1 a turret spins 20 degrees a frame and fires its
// two fans on every age with remainder 60 modulo 90, centred on the boss's
// age and its opposite; command 0 brings it back to holding.
TEST_F(CompanionTest, TurretsFireTheirFansOnCommand) {
  const struct {
    int type;
    struct Fan {
      int pattern, count;
      float step, turn;
    } fans[2];
  } cases[] = {{228, {{8, 2, 30.0f, 0.0f}, {36, 4, 20.0f, 180.0f}}},
               {229, {{51, 3, 30.0f, 180.0f}, {52, 6, 20.0f, 0.0f}}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    Enemies().Clear();
    CEnemy* boss = Puppet(256.0f, 300.0f, 1);
    boss->age = 1000;
    CEnemy* e = Object(c.type, boss);
    Step(52);
    ASSERT_EQ(e->phase, 1);
    boss->counter2 = 1;
    harness::SpawnRecorder rec;
    Step();
    EXPECT_EQ(e->phase, 2);
    EXPECT_EQ(e->animation, 2);
    EXPECT_EQ(e->angle, 20.0f);
    Step(8);  // the first fans: from 16 above where the turret stood, 15 out
    const float fromX = e->x, fromY = e->y - 16.0f;
    Step(179);  // ages 52 ... 239
    std::vector<std::int64_t> frames;
    for (const auto& b : rec.trace.bullets)
      if (frames.empty() || frames.back() != b.frame) frames.push_back(b.frame);
    // Ages 60 and 150 (the recorder started at age 52).
    ASSERT_EQ(frames, (std::vector<std::int64_t>{9, 99}));
    const auto bullets = rec.BulletsIn(9);
    const float bossAge = 1000.0f + 61.0f;  // the boss updated first in that pass
    ASSERT_EQ(bullets.size(), static_cast<std::size_t>(c.fans[0].count + c.fans[1].count));
    std::size_t i = 0;
    for (const auto& fan : c.fans) {
      const float first = bossAge + fan.turn - static_cast<float>(fan.count - 1) * fan.step / 2.0f;
      for (int k = 0; k < fan.count; ++k, ++i) {
        EXPECT_EQ(bullets[i].pattern, fan.pattern);
        EXPECT_EQ(bullets[i].kind, 0);
        EXPECT_EQ(bullets[i].damage, 4);
        EXPECT_EQ(bullets[i].speed, 3.0f);
        EXPECT_FLOAT_EQ(bullets[i].angle, first + fan.step * static_cast<float>(k));
        ExpectStartsFrom(bullets[i], fromX, fromY, 15.0f);
      }
    }
    boss->counter2 = 0;
    Step();
    EXPECT_EQ(e->phase, 1);
    EXPECT_EQ(e->animation, 1);
    Step();
    EXPECT_EQ(e->angle, 0.0f);
  }
}

// On command 2 a turret stops where it is, spins 120 frames (20 or 30
// degrees a frame), then flies at the player at 3 (228) or 7 (229); once
// off screen after 300 frames it is removed and lowers the boss's count by
// one.
TEST_F(CompanionTest, TurretsLeaveOnCommandAndCountThemselvesOut) {
  const struct {
    int type;
    float spin, speed;
  } cases[] = {{228, 20.0f, 3.0f}, {229, 30.0f, 7.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    Enemies().Clear();
    CEnemy* boss = Puppet(256.0f, 300.0f, 1);
    boss->work2 = 2;
    CEnemy* e = Object(c.type, boss);
    Step(60);
    boss->counter2 = 2;
    Step();
    EXPECT_EQ(e->phase, 4);
    EXPECT_EQ(e->timer2, 1);
    const float x = e->x, y = e->y;
    Step(118);
    EXPECT_EQ(e->x, x);
    EXPECT_EQ(e->y, y);
    EXPECT_FLOAT_EQ(e->angle, 119.0f * c.spin);
    Step();  // timer2 120
    const float aim = AimFrom(x, y);
    EXPECT_NEAR(e->aimAngle, aim, 1e-3f);
    EXPECT_EQ(e->direction, 1);
    EXPECT_FLOAT_EQ(e->vx, CosDeg(e->aimAngle) * c.speed);
    EXPECT_FLOAT_EQ(e->vy, SinDeg(e->aimAngle) * c.speed);
    EXPECT_EQ(e->homeX, e->aimAngle);
    EXPECT_EQ(UpdatesUntilGone(e, 400), 181);  // off screen long before timer2 301
    EXPECT_EQ(boss->work2, 1);
  }
}

// A turret whose own or whose boss's hit points are gone puffs once, turns
// harmless and unshootable and fades out by 5 a frame, then lowers the
// boss's count by one, exactly once; the death starts only once, so hit
// points given back do not stop it. A leaving turret dies the same way.
TEST_F(CompanionTest, TurretsDieOnceWhenTheyOrTheirBossAreBeaten) {
  const struct {
    bool bossBeaten;
    bool leaving;
  } cases[] = {{false, false}, {true, false}, {true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "boss beaten " << c.bossBeaten << " leaving " << c.leaving);
    Enemies().Clear();
    CEnemy* boss = Puppet(256.0f, 300.0f, 1);
    boss->work2 = 2;
    CEnemy* e = Object(228, boss);
    Step(60);
    if (c.leaving) {
      boss->counter2 = 2;
      Step(10);
    }
    harness::SpawnRecorder rec;
    if (c.bossBeaten) {
      boss->hp = 0;
    } else {
      e->hp = 0;
    }
    Step();
    ASSERT_EQ(rec.trace.effects.size(), 1u);
    EXPECT_EQ(rec.trace.effects[0].kind, 0);
    EXPECT_EQ(e->counter2, 1);
    EXPECT_EQ(e->phase, 3);
    EXPECT_EQ(e->animation, 3);
    EXPECT_EQ(e->harmful, 0);
    EXPECT_EQ(e->shootable, 0);
    EXPECT_EQ(e->alpha, 250);
    boss->hp = 280;
    e->hp = 3;
    EXPECT_EQ(UpdatesUntilGone(e, 100), 50);
    EXPECT_EQ(rec.trace.effects.size(), 1u);
    EXPECT_EQ(boss->work2, 1);
  }
}

}  // namespace

// The jointed arm 240, 241, 243 under a puppet boss: where each joint sits
// frame by frame, the slam and its report to the boss, the sweep with its
// throws, the quake's poses, and what becomes of a part whose parent goes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/util/math_tables.h"
#include "tests/enemies/boss_fixture.h"
#include "tests/support/spawn_recorder.h"

namespace {

using namespace boss_test;

class JointedArmTest : public BossFixture {
 protected:
  // A boss without a routine whose fields the test writes: the arm's command
  // in work3, its place, its facing.
  CEnemy* ArmBoss(std::int8_t d = 1) { return Puppet(256.0f, 400.0f, d); }

  // A part spawned by its parent as the boss and the root spawn them.
  CEnemy* Part(int type, CEnemy* parent, bool behind = false) {
    EnemyPattern(kObjectBank, type - 200).flags |= kNeverCulled;
    if (behind) {
      parent->SpawnChildBehind(kObjectBank, type - 200, parent->x, parent->y - 200.0f, parent->direction);
    } else {
      parent->SpawnChild(kObjectBank, type - 200, parent->x, parent->y - 200.0f, parent->direction);
    }
    return Enemies().objects.back();
  }

  // The middle segment the root made on its first frame.
  CEnemy* MiddleOf(const CEnemy* root) {
    for (CEnemy* o : Enemies().objects) {
      if (o->type == 243 && o->parent == root) return o;
    }
    return nullptr;
  }

  static float RootRest(const CEnemy* root) {
    return SinDeg(static_cast<float>(root->age - 1)) * 10.0f + 70.0f * static_cast<float>(root->direction);
  }
};

// Shoulder 100 pixels behind and 200 above the boss's feet, elbow 80 pixels
// along the root's bearing (90 up), hand 80 pixels ahead at its height; all
// of it mirrored on the very update the boss turns. The root eases by 2
// degrees a frame into its sway about 70 and the middle segment follows it.
TEST_F(JointedArmTest, JointsFollowTheirParentFrameByFrame) {
  for (const std::int8_t d : {1, -1}) {
    SCOPED_TRACE(int{d});
    Enemies().Clear();
    CEnemy* boss = ArmBoss(d);
    harness::SpawnRecorder rec;
    CEnemy* root = Part(240, boss);
    CEnemy* hand = Part(241, boss, true);
    const float rootBornX = root->x, rootBornY = root->y;
    Step();
    CEnemy* middle = MiddleOf(root);
    ASSERT_NE(middle, nullptr);
    const auto born = rec.EnemiesIn(1);
    ASSERT_EQ(born.size(), 1u);
    EXPECT_EQ(born[0].type, 243);
    EXPECT_EQ(born[0].x, rootBornX);
    EXPECT_EQ(born[0].y, rootBornY + 80.0f);
    EXPECT_TRUE(hand->behind);

    float previous = root->angle;
    bool reachedSway = false;
    for (int frame = 1; frame <= 60; ++frame) {
      SCOPED_TRACE(frame);
      boss->x += 3.0f;  // the boss moves; its parts follow in the same update
      boss->y -= 1.0f;
      if (frame == 50) boss->direction = static_cast<std::int8_t>(-boss->direction);
      Step();
      const float f = static_cast<float>(boss->direction);
      EXPECT_EQ(root->direction, boss->direction);
      EXPECT_EQ(root->x, boss->x - 100.0f * f);
      EXPECT_EQ(root->y, boss->y - 200.0f);
      EXPECT_EQ(middle->direction, boss->direction);
      EXPECT_EQ(middle->angle, root->angle);
      EXPECT_FLOAT_EQ(middle->x, root->x + CosDeg(root->angle) * 80.0f * f);
      EXPECT_FLOAT_EQ(middle->y, root->y - SinDeg(root->angle) * 80.0f);
      EXPECT_EQ(hand->x, boss->x + 80.0f * f);
      EXPECT_EQ(hand->y, boss->y - 200.0f);
      if (frame < 50) {
        if (root->angle == RootRest(root)) reachedSway = true;
        if (!reachedSway) {
          EXPECT_FLOAT_EQ(std::fabs(root->angle - previous), 2.0f);
        }
      }
      previous = root->angle;
    }
    EXPECT_TRUE(reachedSway);
    EXPECT_EQ(root->direction, -d);
    // They blink with the boss.
    boss->invincible = 30;
    Step();
    EXPECT_GT(root->invincible, 0);
    EXPECT_GT(middle->invincible, 0);
    EXPECT_GT(hand->invincible, 0);
  }
}

// Command 1 raises the hand to 90 degrees and 350 pixels; command 2 slams
// it 10 degrees a frame, snaps it to -45 once with the shake and the crash,
// leaves a flash 180 pixels along it every frame, and 46 updates after the
// blow writes command 3 into the boss; under 3 it lowers to -90 and eases
// back to its rest pose.
TEST_F(JointedArmTest, HandSlamsAndReportsTheSlamOver) {
  CEnemy* boss = ArmBoss(1);
  CEnemy* hand = Part(241, boss, true);
  Step(3);
  EXPECT_EQ(hand->counter, 200);
  boss->work3 = 1;
  for (int i = 0; i < 100; ++i) {
    const float before = hand->angle;
    Step();
    if (before < 90.0f) {
      EXPECT_FLOAT_EQ(hand->angle, before + 2.0f);
    }
  }
  EXPECT_EQ(hand->angle, 90.0f);
  EXPECT_EQ(hand->animation, 1);
  EXPECT_EQ(hand->counter, 350);
  EXPECT_EQ(hand->y, boss->y - 350.0f);

  harness::SpawnRecorder rec;
  boss->work3 = 2;
  std::vector<float> angles;
  int blow = 0;
  for (int frame = 1; frame <= 80 && boss->work3 == 2; ++frame) {
    Step();
    angles.push_back(hand->angle);
    if (blow == 0 && hand->angle == -45.0f) {
      blow = frame;
      EXPECT_EQ(g_World.shakeAmplitude, 7.0f - 0.5f);  // set to 7, one frame's decay drawn
      EXPECT_EQ(hand->animation, 2);
    }
    // A flash where the hand strikes, every frame of the slam.
    const auto flashes = rec.EnemiesIn(frame);
    ASSERT_EQ(flashes.size(), 1u);
    EXPECT_EQ(flashes[0].type, 242);
    EXPECT_FLOAT_EQ(flashes[0].x, hand->x + CosDeg(hand->angle + 5.0f) * 180.0f);
    EXPECT_FLOAT_EQ(flashes[0].y, hand->y - SinDeg(hand->angle + 5.0f) * 180.0f);
    if (boss->work3 == 3) {
      EXPECT_EQ(frame - blow, 46);
      EXPECT_EQ(hand->animation, 1);
    }
  }
  ASSERT_EQ(boss->work3, 3);
  EXPECT_EQ(angles[0], 80.0f);
  EXPECT_EQ(angles[12], -40.0f);  // the first at or below -35 ...
  EXPECT_EQ(blow, 14);            // ... and the snap on the next frame
  int crashes = 0;
  for (const auto& s : rec.trace.sounds) crashes += s.number == 35;
  EXPECT_EQ(crashes, 1);
  EXPECT_EQ(hand->y, boss->y - 200.0f);

  // Command 3: down to -90, then back up to rest.
  for (int i = 0; i < 200 && hand->animation != 0; ++i) {
    const float before = hand->angle;
    Step();
    if (hand->animation != 0) {
      EXPECT_FLOAT_EQ(hand->angle, before - 2.0f);
    }
  }
  EXPECT_LE(hand->angle, -90.0f);
  Step(100);
  EXPECT_FLOAT_EQ(hand->angle, 60.0f - SinDeg(static_cast<float>(hand->age - 1)) * 5.0f);
}

// Command 4: the root lowers by 3 to hang straight down and wags 20 degrees;
// the middle segment straightens at once, throws nothing for 61 frames, then
// swings (wide and slow when the player is high, narrow and fast otherwise)
// and throws a projectile with sound 20 every 16 frames. Command 5 brings
// the middle level and onto the root again.
TEST_F(JointedArmTest, SweepWaitsThenThrowsEverySixteenFrames) {
  const struct {
    float playerFromTop;
    float rate, reach;
  } cases[] = {{100.0f, 0.65f, 60.0f}, {447.0f, 2.0f, 35.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.playerFromTop);
    Enemies().Clear();
    CEnemy* boss = ArmBoss(1);
    CEnemy* root = Part(240, boss);
    Step(5);
    CEnemy* middle = MiddleOf(root);
    ASSERT_NE(middle, nullptr);
    harness::SpawnRecorder rec;
    boss->work3 = 4;
    std::vector<int> throws;
    for (int frame = 1; frame <= 160; ++frame) {
      Player().y = ViewY() + c.playerFromTop;
      const float rootBefore = root->angle;
      Step();
      if (frame == 1) {
        EXPECT_EQ(middle->angle, 0.0f);
      }
      if (frame < 20) {
        EXPECT_FLOAT_EQ(root->angle, std::max(rootBefore - 3.0f, -90.0f));
      }
      for (const auto& o : rec.EnemiesIn(frame)) {
        EXPECT_EQ(o.type, 244);
        EXPECT_EQ(o.parent, middle);
        throws.push_back(frame);
      }
      if (!throws.empty() && throws.back() == frame) {
        EXPECT_EQ(rec.SoundsIn(frame), std::vector<std::int32_t>{20});
      }
      if (frame == 62) {
        EXPECT_NEAR(middle->angle, 0.0f, 1e-6f);  // the swing starts level
      }
      if (frame == 63) {
        EXPECT_FLOAT_EQ(middle->angle, SinDeg(c.rate) * c.reach);
      }
    }
    EXPECT_EQ(throws, (std::vector<int>{62, 78, 94, 110, 126, 142, 158}));
    // Hanging straight down, wagging 20 degrees either way.
    EXPECT_FLOAT_EQ(root->angle, SinDeg(static_cast<float>(root->timer2 - 1)) * 20.0f - 90.0f);

    boss->work3 = 5;
    Step(120);
    EXPECT_EQ(middle->angle, root->angle);
    EXPECT_FLOAT_EQ(root->angle, RootRest(root));

    // Under command 4 a middle below the level comes up by 3 a frame.
    boss->work3 = 4;
    middle->phase = 0;
    middle->angle = -30.0f;
    Step();
    EXPECT_FLOAT_EQ(middle->angle, -27.0f);
  }
}

// The quake's commands, the same for the root and the hand: 6 up to 90 by
// 2 a frame, 7 down to 0 by 20, 8 down by 2 into the rest pose.
TEST_F(JointedArmTest, QuakeCommandsRaiseDropAndSettle) {
  for (const int type : {240, 241}) {
    SCOPED_TRACE(type);
    Enemies().Clear();
    CEnemy* boss = ArmBoss(-1);
    CEnemy* part = Part(type, boss, type == 241);
    Step(40);
    boss->work3 = 6;
    Step(100);
    EXPECT_EQ(part->angle, 90.0f);
    boss->work3 = 7;
    std::vector<float> drop;
    for (int i = 0; i < 6; ++i) {
      Step();
      drop.push_back(part->angle);
    }
    EXPECT_EQ(drop, (std::vector<float>{70.0f, 50.0f, 30.0f, 10.0f, -10.0f, 0.0f}));
    boss->work3 = 8;
    Step();
    EXPECT_EQ(part->angle, -2.0f);
    Step(60);
    const float sway = SinDeg(static_cast<float>(part->age - 1));
    EXPECT_FLOAT_EQ(part->angle, type == 240 ? sway * 10.0f - 70.0f : -60.0f - sway * 5.0f);
  }
}

// A part whose parent is gone goes on its next update: the root and the
// hand with the boss, the middle segment with the root.
TEST_F(JointedArmTest, PartsGoWithTheirParent) {
  for (const int type : {240, 241, 243}) {
    SCOPED_TRACE(type);
    Enemies().Clear();
    CEnemy* boss = ArmBoss();
    CEnemy* root = Part(240, boss);
    CEnemy* hand = Part(241, boss, true);
    Step(2);
    CEnemy* middle = MiddleOf(root);
    ASSERT_NE(middle, nullptr);
    CEnemy* part = type == 240 ? root : type == 241 ? hand : middle;
    CEnemy* parent = type == 243 ? root : boss;
    parent->Release();
    Step(2);  // the parent goes in the first pass, the part in the second
    EXPECT_FALSE(Alive(part));
  }
}

}  // namespace

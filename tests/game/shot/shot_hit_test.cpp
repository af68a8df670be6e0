// The player shots' hit test against enemies (damage percentages, bounce,
// pass-on, the skips) and the homing kinds' target search.
#include <gtest/gtest.h>

#include "tests/game/shot/shot_fixture.h"

namespace {

using shot_test::ShotFixture;

// Two plain patterns of the first enemy bank whose numbers the tests set.
constexpr int kFront = 20;
// Spawned 4 pixels right of kFront in the multi-enemy tests, so both enemies overlap the same shot
// and the order of spawning decides which one the hit test meets first.
constexpr int kBehind = 21;
// A shot pattern of attribute 2 in the demo bank.
constexpr int kShotPattern = 2;
// The column of each enemy pattern's damagePercent table that AddEnemy writes; it matches the
// attribute of kShotPattern, so the percentages set here are the ones the hit test reads.
constexpr int kAttribute = 2;

// Builds enemies with chosen damage percentages and flags and a shot placed over them, then calls
// HitTestAll directly, so only the hit test runs and the shot does not move.
class ShotHit : public ShotFixture {
 protected:
  // Returns a reference into the bank, so an edit persists for the rest of the test and applies to
  // every enemy later spawned from that pattern.
  Pattern& EnemyPattern(int n) { return g_World.enemyBanks[0].patterns[n]; }

  // The percent and flags are written into the shared pattern before spawning, and flags are
  // overwritten rather than combined; the new enemy is read back as the list's last object, and hp
  // is fixed at 50 so damage can be checked as 50 minus hp.
  CEnemy* AddEnemy(int pattern, float x, float y, std::int16_t percent, std::uint32_t flags = 0) {
    Pattern& p = EnemyPattern(pattern);
    p.damagePercent[kAttribute] = percent;
    p.flags = flags;
    g_World.enemyList->Spawn(0, pattern, -1, x, y, 1, nullptr);
    CEnemy* enemy = g_World.enemyList->objects.back();
    enemy->hp = 50;
    return enemy;
  }

  // A shot of power 10 over an enemy standing at (200, 927).
  CPlayerShot* ShotOver(float x = 200.0f) {
    // y 920 lies inside the body box of an enemy standing at y 927, which spans y 901 to 927,
    // while the x of 260 used in AShotOutOfReachHitsNothing is 60 right of that enemy.
    CPlayerShot* shot = SpawnShot(kShotPattern, x, 920.0f);
    shot->power = 10;
    // Age 7 is set so that a bounce shows as age 0, while the other cases expect it kept at 7.
    shot->age = 7;
    return shot;
  }
};

// One row per situation: enemy pattern percent and flags, the enemy's invincible, hit and
// shootable, and the shot's power, state and vx before the call; then the expected state, hp lost,
// sound (12 hit, 11 bounce, 0 none), velocity and age.
struct HitCase {
  const char* name;
  std::int16_t percent;
  std::uint32_t flags;
  int invincible, hit, shootable;
  int power, stateBefore;
  float vxBefore;
  // Expected:
  int state, hpLost, sound;  // sound 0: none
  float vx, vy;
  int age;
};

// 15 % of power 10 is 1.5 and is expected as 1 hp lost, while 9 % gives 0.9, expected as 0, and
// the shot bounces with velocity (8, -8) when its vx was 0 but (-8, -8) when it was 3.
TEST_F(ShotHit, DamageIsThePercentageOfThePowerOrTheShotBouncesOrPassesOn) {
  const HitCase cases[] = {
      {"15 % of 10 is 1", 15, 0, 0, 0, 1, 10, 0, 0.0f, 1, 1, 12, 0.0f, 0.0f, 7},
      {"100 % of 10", 100, 0, 0, 0, 1, 10, 0, 0.0f, 1, 10, 12, 0.0f, 0.0f, 7},
      {"a hit shot hits again", 100, 0, 0, 0, 1, 10, 1, 0.0f, 1, 10, 12, 0.0f, 0.0f, 7},
      {"9 % of 10 is 0: bounce back right", 9, 0, 0, 0, 1, 10, 0, 0.0f, 2, 0, 11, 8.0f, -8.0f, 0},
      {"bounce back left", 9, 0, 0, 0, 1, 10, 0, 3.0f, 2, 0, 11, -8.0f, -8.0f, 0},
      {"-50 % never heals", -50, 0, 0, 0, 1, 10, 0, 0.0f, 2, 0, 11, 8.0f, -8.0f, 0},
      {"no damage passes on through flag 8", 9, kPatternShotPassesOn, 0, 0, 1, 10, 0, 0.0f, 0, 0, 0, 0.0f, 0.0f, 7},
      {"invincible is skipped", 100, 0, 1, 0, 1, 10, 0, 0.0f, 0, 0, 0, 0.0f, 0.0f, 7},
      {"already hit is skipped", 100, 0, 0, 1, 1, 10, 0, 0.0f, 0, 0, 0, 0.0f, 0.0f, 7},
      {"flag 16 is skipped", 100, kPatternShotsIgnore, 0, 0, 1, 10, 0, 0.0f, 0, 0, 0, 0.0f, 0.0f, 7},
      {"not shootable is skipped", 100, 0, 0, 0, 0, 10, 0, 0.0f, 0, 0, 0, 0.0f, 0.0f, 7},
      {"power 0 cannot hurt", 100, 0, 0, 0, 1, 0, 0, 0.0f, 0, 0, 0, 0.0f, 0.0f, 7},
      {"a bounced shot never hurts again", 100, 0, 0, 0, 1, 10, 2, 0.0f, 2, 0, 0, 0.0f, 0.0f, 7},
  };
  for (const HitCase& hc : cases) {
    SCOPED_TRACE(hc.name);
    g_World.ClearObjects();
    CEnemy* enemy = AddEnemy(kFront, 200.0f, 927.0f, hc.percent, hc.flags);
    enemy->invincible = hc.invincible;
    enemy->hit = hc.hit;
    enemy->shootable = static_cast<std::uint8_t>(hc.shootable);
    CPlayerShot* shot = ShotOver();
    shot->power = hc.power;
    shot->state = hc.stateBefore;
    shot->vx = hc.vxBefore;
    // Sound counts are read before the call so that only sounds played by this hit test are
    // compared.
    const int hits = Sounds(12), bounces = Sounds(11);

    Player().shots->HitTestAll();

    EXPECT_EQ(shot->state, hc.state);
    EXPECT_EQ(enemy->hp, 50 - hc.hpLost);
    // hit must become 1 only when damage was dealt; otherwise the value set before the call must
    // survive.
    EXPECT_EQ(enemy->hit, hc.hpLost > 0 ? 1 : hc.hit);
    EXPECT_EQ(Sounds(12) - hits, hc.sound == 12 ? 1 : 0);
    EXPECT_EQ(Sounds(11) - bounces, hc.sound == 11 ? 1 : 0);
    EXPECT_EQ(shot->vx, hc.vx);
    EXPECT_EQ(shot->vy, hc.vy);
    EXPECT_EQ(shot->age, hc.age);
  }
}

// Both enemies overlap the shot and take 100 %, yet only the first spawned loses 10 hp.
TEST_F(ShotHit, OnlyTheFirstEnemyThatTakesDamageIsHurt) {
  CEnemy* front = AddEnemy(kFront, 200.0f, 927.0f, 100);
  CEnemy* behind = AddEnemy(kBehind, 204.0f, 927.0f, 100);
  ShotOver();
  Player().shots->HitTestAll();
  EXPECT_EQ(front->hp, 40);
  EXPECT_EQ(behind->hp, 50);
}

// An invincible front enemy, or one at 0 % carrying kPatternShotPassesOn, must not stop the
// search: the enemy behind takes the 10 hp and the shot still ends in HasHit.
TEST_F(ShotHit, ASkippedOrPassedEnemyLeavesTheShotToTheOneBehind) {
  for (int variant = 0; variant < 2; ++variant) {
    SCOPED_TRACE(variant == 0 ? "invincible in front" : "flag 8 in front");
    g_World.ClearObjects();
    CEnemy* front = AddEnemy(kFront, 200.0f, 927.0f, variant == 0 ? 100 : 0, variant == 0 ? 0u : kPatternShotPassesOn);
    if (variant == 0) front->invincible = 1;
    CEnemy* behind = AddEnemy(kBehind, 204.0f, 927.0f, 100);
    CPlayerShot* shot = ShotOver();
    Player().shots->HitTestAll();
    EXPECT_EQ(front->hp, 50);
    EXPECT_EQ(behind->hp, 40);
    EXPECT_EQ(shot->state, ShotState::HasHit);
  }
}

// Attack 9 lies outside the damagePercent table, so even with every entry at 100 the enemy keeps
// its hp and the shot bounces.
TEST_F(ShotHit, AnAttributeOutsideTheTableDoesNoDamage) {
  g_World.shotBank.patterns[kShotPattern].attack = 9;
  CEnemy* enemy = AddEnemy(kFront, 200.0f, 927.0f, 100);
  for (auto& percent : EnemyPattern(kFront).damagePercent) percent = 100;
  CPlayerShot* shot = ShotOver();
  Player().shots->HitTestAll();
  EXPECT_EQ(enemy->hp, 50);
  EXPECT_EQ(shot->state, ShotState::Bounced);
}

TEST_F(ShotHit, AShotOutOfReachHitsNothing) {
  CEnemy* enemy = AddEnemy(kFront, 200.0f, 927.0f, 100);
  CPlayerShot* shot = ShotOver(260.0f);
  Player().shots->HitTestAll();
  EXPECT_EQ(enemy->hp, 50);
  EXPECT_EQ(shot->state, ShotState::Flying);
}

// --- Target search ---

class ShotTarget : public ShotHit {
 protected:
  // The screen centre of the start screen (view and scroll at (0, 480)).
  static constexpr float kCentreX = 256.0f;
  static constexpr float kCentreY = 720.0f;
  // The demo enemy's body box spans y - 26 ... y: its centre is 13 above y.
  static constexpr float kHalfHeight = 13.0f;

  // Scrolling to (0, 480) puts the start screen in view, which gives the screen centre (256, 720)
  // the constants above rely on.
  void SetUp() override {
    ShotHit::SetUp();
    Map().scrollX = 0.0f;
    Map().scrollY = 480.0f;
  }
  // Spawns a pattern 0 shot at the given point and asks it for its target; the -1 starting values
  // show whether FindTarget wrote anything, and (0, 0) means none was found.
  std::pair<float, float> Target(float fromX, float fromY) {
    CPlayerShot* shot = SpawnShot(0, fromX, fromY);
    float tx = -1.0f, ty = -1.0f;
    shot->FindTarget(&tx, &ty);
    return {tx, ty};
  }
};

TEST_F(ShotTarget, NoEnemyMeansNoTarget) { EXPECT_EQ(Target(100.0f, 700.0f), std::make_pair(0.0f, 0.0f)); }

// From (100, 700) the enemy at (150, 700) is far nearer than the one at (400, 800); the target is
// its body-box centre, 13 above its feet.
TEST_F(ShotTarget, TheNearestEnemyInsideTheScreenWins) {
  AddEnemy(kFront, 400.0f, 800.0f, 100);
  AddEnemy(kBehind, 150.0f, 700.0f, 100);
  EXPECT_EQ(Target(100.0f, 700.0f), std::make_pair(150.0f, 700.0f - kHalfHeight));
}

// The enemy at x 512 (centre plus 256) is outside and the one with hp 0 is ignored, so there is no
// target; moved to x 511, the first enemy becomes the target at (511, 720).
TEST_F(ShotTarget, TheScreenEdgeAndDeadEnemiesAreIgnored) {
  // Exactly 256 pixels right of the centre: outside.
  AddEnemy(kFront, kCentreX + 256.0f, kCentreY + kHalfHeight, 100);
  CEnemy* dead = AddEnemy(kBehind, 200.0f, 700.0f, 100);
  dead->hp = 0;
  EXPECT_EQ(Target(100.0f, 700.0f), std::make_pair(0.0f, 0.0f));
  // One pixel inside.
  g_World.enemyList->objects.front()->x = kCentreX + 255.0f;
  EXPECT_EQ(Target(100.0f, 700.0f), std::make_pair(kCentreX + 255.0f, kCentreY));
}

// A body box from 0 to 20 puts the centre 10 right of x, and the left-facing enemy at x 90 still
// gives centre x 100; later, of two enemies 50 either side, the first spawned wins.
TEST_F(ShotTarget, OfEquallyNearEnemiesTheFirstWinsAndTheBoxIsNotMirrored) {
  Pattern& p = EnemyPattern(kFront);
  p.bodyBox[0] = 0;
  p.bodyBox[2] = 20;  // centre 10 right of x whichever way it faces
  CEnemy* first = AddEnemy(kFront, 90.0f, 713.0f, 100);
  first->direction = -1;
  AddEnemy(kBehind, 100.0f, 913.0f, 100);  // farther
  EXPECT_EQ(Target(100.0f, 700.0f), std::make_pair(100.0f, 700.0f));

  g_World.enemyList->Clear();
  AddEnemy(kBehind, 150.0f, 713.0f, 100);  // 50 right
  AddEnemy(kBehind, 50.0f, 713.0f, 100);   // 50 left
  EXPECT_EQ(Target(100.0f, 700.0f), std::make_pair(150.0f, 700.0f));
}

}  // namespace

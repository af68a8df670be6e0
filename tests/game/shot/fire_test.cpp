// Firing through the fire button in a stage: every character and weapon's
// limit, cost, shots and their spawn points, sound, cooldown and pose, and
// the weapons with their own triggers (rapid fire, melee volleys, the option,
// time stop, the air-only spin).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/game/shot/shot_fixture.h"

namespace {

using shot_test::ShotFixture;

struct Spawned {
  int pattern;
  float dx;  // times the player's direction
  float dy;
};

struct FireCase {
  const char* name;
  int character;
  int weapon;
  int energy;   // of the weapon before the press (weapons 1-10)
  int counter;  // preset of the case's live-shot counter
  bool inAir;
  std::vector<Spawned> shots;  // empty: nothing fires
  int energyAfter;
  int counterAfter;
  int sound;
  int cooldown;
  int pose;
  bool board = false;  // the shot goes to the list the player stands on
};

const Spawned A(int p) { return {p, 32.0f, -24.0f}; }
const Spawned U(int p) { return {p, 0.0f, -24.0f}; }

const std::vector<FireCase>& FireCases() {
  static const std::vector<FireCase> cases = {
      {"default", 0, 0, 0, 0, false, {A(0)}, 0, 1, 16, 4, 15},
      {"default at its limit", 0, 0, 0, 3, false, {}, 0, 3, 0, 0, 0},
      {"roller", 0, 1, 4, 0, false, {A(1)}, 0, 1, 17, 4, 15},
      {"roller short of energy", 0, 1, 3, 0, false, {}, 3, 0, 0, 0, 0},
      {"bouncer", 0, 2, 12, 0, false, {U(2)}, 0, 1, 18, 4, 15},
      {"thrust", 0, 3, 4, 0, false, {A(3)}, 0, 1, 19, 4, 15},
      {"accelerating shot", 0, 4, 4, 1, false, {A(4)}, 0, 2, 20, 4, 15},
      {"accelerating shot at its limit", 0, 4, 4, 2, false, {}, 4, 2, 0, 0, 0},
      {"rapid fire", 0, 5, 1, 0, false, {A(5)}, 0, 1, 21, 4, 8},
      {"time stop", 0, 6, 28, 0, false, {}, 0, 0, 22, 180, 15},
      {"launcher", 0, 7, 8, 0, false, {A(7)}, 0, 1, 23, 60, 15},
      {"crawlers", 0, 8, 4, 1, false, {U(28), U(29)}, 0, 3, 24, 4, 15},
      {"board", 0, 9, 4, 0, false, {{9, 32.0f, -32.0f}}, 0, 1, 16, 4, 15, true},
      {"homing", 1, 1, 2, 0, false, {A(11)}, 0, 1, 26, 4, 15},
      {"boomerang", 1, 2, 8, 0, false, {U(12)}, 0, 1, 27, 4, 15},
      {"spin on the ground", 1, 3, 4, 0, false, {}, 4, 0, 0, 0, 0},
      {"spin in the air", 1, 3, 4, 0, true, {U(13)}, 0, 1, 28, 4, 60},
      {"bombs", 1, 4, 6, 0, false, {A(34), A(35), A(36), A(37)}, 0, 0, 29, 60, 15},
      {"charge shot pays later", 1, 5, 4, 0, false, {A(15)}, 4, 1, 30, 4, 15},
      {"charge shot short of energy", 1, 5, 3, 0, false, {}, 3, 0, 0, 0, 0},
      {"spread short of energy", 1, 6, 3, 0, false, {}, 3, 0, 0, 0, 0},
      {"spread", 1, 6, 4, 0, false, {U(40), U(41), U(42), U(43)}, 0, 4, 32, 4, 15},
      {"ring burst", 1, 7, 8, 1, false, {A(17)}, 0, 9, 33, 4, 15},
      {"ring burst at its limit", 1, 7, 8, 9, false, {}, 8, 9, 0, 0, 0},
      {"meteor shower", 1, 8, 4, 0, false, {{18, -300.0f, -300.0f}}, 0, 1, 34, 4, 15},
      {"no weapon 9 for the second character", 1, 9, 112, 0, false, {}, 112, 0, 0, 0, 0},
  };
  return cases;
}

class Fire : public ShotFixture {};

TEST_F(Fire, EachCaseFiresItsShotsAtItsPlacesWithItsCostSoundCooldownAndPose) {
  for (const FireCase& fc : FireCases()) {
    SCOPED_TRACE(fc.name);
    Frames();  // the button up between presses
    g_World.ClearObjects();
    Stand(shot_test::kStandX);
    Arm(fc.character, fc.weapon);
    CPlayer& p = Player();
    const int c = fc.weapon + 10 * fc.character;
    if (fc.weapon > 0) p.energy[fc.weapon - 1] = fc.energy;
    p.liveShots[c] = static_cast<std::uint8_t>(fc.counter);
    if (fc.inAir) {
      p.y -= 100.0f;
      p.vy = -5.0f;
      p.SetAnimation(PlayerAnim::Air);
    }
    const float px = p.x, py = p.y;
    // Time stands still for this frame so that the shots stay where they
    // were made (the freeze does not stop firing).
    g_World.freezeTimer = 2;
    const int soundsBefore = fc.sound ? Sounds(fc.sound) : 0;
    PressFire();

    // The time-stop effect makes spiral shots (kind 39) of its own.
    std::vector<const CPlayerShot*> made;
    for (const CPlayerShot* shot : (fc.board ? p.boardShots : p.shots)->objects)
      if (shot->kind != 39) made.push_back(shot);
    ASSERT_EQ(made.size(), fc.shots.size());
    EXPECT_EQ((fc.board ? p.shots : p.boardShots)->Count(), 0u);
    auto it = made.begin();
    for (const Spawned& s : fc.shots) {
      const CPlayerShot* shot = *it++;
      EXPECT_EQ(shot->kind, s.pattern);
      EXPECT_FLOAT_EQ(shot->x, px + s.dx);
      EXPECT_FLOAT_EQ(shot->y, py + s.dy);
      EXPECT_EQ(shot->direction, 1);
    }
    if (fc.weapon > 0) {
      EXPECT_EQ(p.energy[fc.weapon - 1], fc.energyAfter);
    }
    EXPECT_EQ(p.liveShots[c], fc.counterAfter);
    if (fc.sound) {
      EXPECT_EQ(Sounds(fc.sound) - soundsBefore, 1);
    }
    // The update counts both down once after firing.
    EXPECT_EQ(p.cooldown, std::max(fc.cooldown - 1, 0));
    EXPECT_EQ(p.shootPose, std::max(fc.pose - 1, 0));
  }
}

TEST_F(Fire, FacingLeftMirrorsTheSpawnPoint) {
  Stand(300.0f, -1);
  Arm(0, 0);
  g_World.freezeTimer = 2;
  PressFire();
  ASSERT_EQ(Shots().size(), 1u);
  EXPECT_FLOAT_EQ(Shots()[0]->x, 300.0f - 32.0f);
  EXPECT_EQ(Shots()[0]->direction, -1);
}

TEST_F(Fire, TheDefaultShotFiresOncePerPressAndWaitsForOneOfThreeToEnd) {
  Arm(0, 0);
  h_.HoldKey(shot_test::kFireKey);
  Frames(20);  // held: only the frame of the press counts
  EXPECT_EQ(CountKind(0), 1);
  h_.ReleaseKey(shot_test::kFireKey);
  Frames();
  for (int i = 0; i < 2; ++i) {
    PressFire();
    Frames(5);
  }
  EXPECT_EQ(CountKind(0), 3);
  EXPECT_EQ(Player().liveShots[0], 3);
  PressFire();
  EXPECT_EQ(CountKind(0), 3);
  // Once the first has left the screen its counter is given back.
  ASSERT_TRUE(StepUntil([&] { return Player().liveShots[0] < 3; }, 100));
  EXPECT_EQ(CountKind(0), static_cast<int>(Player().liveShots[0]));
  PressFire();
  EXPECT_EQ(Player().liveShots[0], CountKind(0));
}

TEST_F(Fire, RapidFireShootsEveryFourFramesOfAHoldAndPaysOncePerEightFrames) {
  Arm(0, 5);
  CPlayer& p = Player();
  p.energy[4] = 10;
  h_.HoldKey(shot_test::kFireKey);
  std::vector<int> firedAt;
  for (int frame = 0; frame < 16; ++frame) {
    const int before = Sounds(21);
    Frames();
    if (Sounds(21) > before) firedAt.push_back(frame);
  }
  EXPECT_EQ(firedAt, (std::vector<int>{0, 4, 8, 12}));
  EXPECT_EQ(p.energy[4], 8);
}

TEST_F(Fire, RapidFireFollowsThroughAfterAQuickRelease) {
  Arm(0, 5);
  PressFire();  // fires: cooldown 4 and pose 8, both 1 less after the update
  Frames(3);    // released; pose 4 and cooldown 0 after the third frame
  const int before = Sounds(21);
  Frames();  // a pose that is a multiple of 4 fires once more, for free
  EXPECT_EQ(Sounds(21) - before, 1);
  EXPECT_EQ(Player().energy[4], game_rules::kFullEnergy - 1);
}

TEST_F(Fire, MeleeVolleysComeEveryTenFramesWithTheSoundOnEveryThird) {
  Arm(1, 0);
  h_.HoldKey(shot_test::kFireKey);
  std::vector<int> volleys, sounded;
  for (int frame = 0; frame < 70; ++frame) {
    const int sounds = Sounds(25);
    Frames();
    // A swipe lives for the frame of its volley only.
    if (CountKind(10) > 0) volleys.push_back(frame);
    if (Sounds(25) > sounds) sounded.push_back(frame);
  }
  EXPECT_EQ(volleys, (std::vector<int>{0, 10, 20, 30, 40, 50, 60}));
  EXPECT_EQ(sounded, (std::vector<int>{0, 30, 60}));
  // Releasing the button starts the count again.
  h_.ReleaseKey(shot_test::kFireKey);
  Frames(10);
  EXPECT_EQ(Player().liveShots[10], 0);
  const int before = Sounds(25);
  PressFire();
  EXPECT_EQ(Sounds(25) - before, 1);
}

TEST_F(Fire, TheSecondCharactersSpecialAddsOneOptionWhileItHasEnergy) {
  Arm(1, 10);
  CPlayer& p = Player();
  h_.HoldKey(shot_test::kFireKey);
  Frames(35);  // four volleys, each with its sound
  EXPECT_EQ(CountKind(44), 1);
  EXPECT_EQ(p.liveShots[10], 1);
  EXPECT_EQ(Sounds(25), 4);
  h_.ReleaseKey(shot_test::kFireKey);

  // Without energy the volleys go on but no option comes.
  g_World.ClearObjects();
  p.energy[9] = 0;
  h_.HoldKey(shot_test::kFireKey);
  Frames(25);
  EXPECT_EQ(CountKind(44), 0);
  EXPECT_EQ(p.liveShots[10], 0);
}

TEST_F(Fire, TimeStopFreezesForAllOfItsCooldownAndScattersSparks) {
  Arm(0, 6);
  CPlayer& p = Player();
  PressFire();
  EXPECT_EQ(Effects(13), 1);
  EXPECT_EQ(g_World.freezeTimer, 180);
  EXPECT_EQ(p.cooldown, 179);
  EXPECT_EQ(p.energy[5], game_rules::kFullEnergy - 28);
  EXPECT_EQ(p.liveShots[6], 0);  // tested but never counted

  // Every frozen frame adds a spark (effect 0); the weapon cannot fire again
  // while time stands still.
  g_World.effectList->Clear();
  Frames(10);
  EXPECT_EQ(Effects(0), 10);
  for (const CEffect* e : g_World.effectList->objects) {
    EXPECT_LE(std::abs(e->x - p.x), 300.0f);
    EXPECT_LE(std::abs(e->y - p.y), 200.0f);
  }
  int fired = 0;
  for (int i = 0; i < 20; ++i) {
    const int before = Sounds(22);
    PressFire();
    fired += Sounds(22) - before;
  }
  EXPECT_EQ(fired, 0);
  ASSERT_TRUE(StepUntil([] { return g_World.freezeTimer == 0; }, 200));
  EXPECT_EQ(p.cooldown, 0);
}

TEST_F(Fire, NothingFiresWhileHurtButTheFrozenTimeStillSparkles) {
  Arm(0, 0);
  CPlayer& p = Player();
  p.SetAnimation(PlayerAnim::Hurt);
  p.invulnerable = 120;
  g_World.freezeTimer = 20;
  g_World.effectList->Clear();
  PressFire();
  EXPECT_EQ(p.shots->Count(), 0u);
  EXPECT_EQ(Effects(0), 1);
}

}  // namespace

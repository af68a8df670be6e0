// Player shot behaviours run by the shot pass over the demo start screen:
// which endings give the weapon's live-shot count back (once), the charge
// shot's levels, and the motion of representative kinds.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <random>
#include <utility>

#include "engine/util/math_tables.h"
#include "tests/game/shot/shot_fixture.h"

namespace {

using shot_test::ShotFixture;

// Arms character 0 with weapon 0 and resets the merged input, so no held fire or direction steers
// the shots; UpdateShots runs the shot list alone.
class ShotKinds : public ShotFixture {
 protected:
  void SetUp() override {
    ShotFixture::SetUp();
    Arm(0, 0);
    g_World.mergedInput = MergedInput{};
  }
  // Runs shot passes until no shot of `kind` is left; false after `limit`.
  bool UpdateUntilGone(int kind, int limit) {
    // Counts are checked after each pass, so a shot removed by the first pass returns true after
    // one call, and a limit of 0 returns false without any pass.
    for (int i = 0; i < limit; ++i) {
      UpdateShots();
      if (CountKind(kind) == 0) return true;
    }
    return false;
  }
  // A reference to the player's live-shot counter n; the tests set it and then expect exactly one
  // give-back.
  std::uint8_t& Slot(int n) { return Player().liveShots[n]; }
};

// One way for a shot to end: the pattern to spawn, where and facing which way, a setUp run on the
// shot after spawning, the liveShots slot expected to drop from 5 to 4, and how many passes it may
// take.
struct Ending {
  const char* name;
  int pattern;
  float x, y;
  std::int8_t direction;
  std::function<void(CPlayerShot&)> setUp;
  int slot;
  int limit;
};

// The slot is not always the pattern number: 40 uses 16, 30 uses 17, 24 uses 4 and 29 uses 8.
// Ending at exactly 4 from 5 shows the counter is given back once and not on every pass after the
// ending.
TEST_F(ShotKinds, EachEndingGivesItsCounterBackExactlyOnce) {
  const auto hit = [](CPlayerShot& s) { s.state = ShotState::HasHit; };
  const auto bounced = [](CPlayerShot& s) {
    s.state = ShotState::Bounced;
    s.vx = 8.0f;
    s.vy = -8.0f;
  };
  const auto none = [](CPlayerShot&) {};
  const Ending endings[] = {
      {"plain shot hits", 0, 200.0f, 900.0f, 1, hit, 0, 2},
      {"plain shot leaves the screen", 0, 505.0f, 900.0f, 1, none, 0, 5},
      {"plain shot bounces, then leaves", 0, 400.0f, 900.0f, 1, bounced, 0, 60},
      {"scatter shot hits", 5, 200.0f, 900.0f, 1, hit, 5, 2},
      {"homing spinner hits", 11, 200.0f, 900.0f, 1, hit, 11, 2},
      {"eight-way shot hits", 16, 200.0f, 900.0f, 1, hit, 16, 2},
      {"eight-way shot bounces, then leaves", 16, 400.0f, 900.0f, 1, bounced, 16, 60},
      {"thrust runs out", 3, 200.0f, 900.0f, 1, none, 3, 10},
      {"roller meets the wall", 1, 60.0f, 927.0f, -1, none, 1, 40},
      {"spread leaves the screen", 40, 400.0f, 900.0f, 1, none, 16, 40},
      {"blast fades", 24, 200.0f, 900.0f, 1, none, 4, 60},
      {"spin attack on the ground", 13, 112.0f, 903.0f, 1, none, 13, 2},
      {"floor crawler meets a wall", 29, 60.0f, 927.0f, -1, none, 8, 10},
      {"orbiter hit", 30, 200.0f, 900.0f, 1, hit, 17, 2},
      {"orbiter's time is up", 30, 200.0f, 900.0f, 1, none, 17, 310},
      {"meteor shower's time is up", 18, 200.0f, 600.0f, 1, none, 18, 70},
  };
  for (const Ending& e : endings) {
    SCOPED_TRACE(e.name);
    g_World.ClearObjects();
    Slot(e.slot) = 5;
    CPlayerShot* shot = SpawnShot(e.pattern, e.x, e.y, e.direction);
    ASSERT_NE(shot, nullptr);
    e.setUp(*shot);
    const int effectsBefore = Effects(7);
    // The assertion stops this case if the shot never goes, since the slot check after it would
    // then be meaningless.
    ASSERT_TRUE(UpdateUntilGone(e.pattern, e.limit));
    EXPECT_EQ(Slot(e.slot), 4);
    // Only the plain shot hitting at (200, 900) is checked for one new effect of kind 7; the other
    // endings make no claim about effects.
    if (e.pattern == 0 && e.slot == 0 && e.y == 900.0f && e.x == 200.0f) {
      EXPECT_EQ(Effects(7) - effectsBefore, 1);  // the plain shot's hit spark
    }
  }
}

// For each listed kind a bounced shot first moves by its bounce velocity, from (400, 900) to (408,
// 892); kind 45 has no counter, so its slot is -1 and no give-back is checked.
TEST_F(ShotKinds, ABouncedShotFliesBackWithTheBounceVelocityAndGivesBackOffScreen) {
  struct Bounced {
    int pattern;
    int slot;  // -1: none
  };
  const Bounced kinds[] = {{0, 0},   {1, 1},   {2, 2},   {3, 3},   {4, 4},   {5, 5},   {7, 7},   {8, 8},   {11, 11},
                           {12, 12}, {16, 16}, {18, 18}, {30, 17}, {40, 16}, {41, 16}, {42, 16}, {43, 16}, {45, -1}};
  for (const Bounced& k : kinds) {
    SCOPED_TRACE(k.pattern);
    g_World.ClearObjects();
    if (k.slot >= 0) Slot(k.slot) = 5;
    CPlayerShot* shot = SpawnShot(k.pattern, 400.0f, 900.0f);
    shot->state = ShotState::Bounced;
    shot->vx = 8.0f;
    shot->vy = -8.0f;
    UpdateShots();
    ASSERT_EQ(CountKind(k.pattern), 1);
    EXPECT_FLOAT_EQ(shot->x, 408.0f);
    EXPECT_FLOAT_EQ(shot->y, 892.0f);
    ASSERT_TRUE(UpdateUntilGone(k.pattern, 40));
    if (k.slot >= 0) {
      EXPECT_EQ(Slot(k.slot), 4);
    }
  }
}

// Kind 4 fired left at the column-0 wall becomes blast 24 with one sound 35; slot 4 stays at 1
// while the blast lives and drops to 0 only once the blast is gone.
TEST_F(ShotKinds, AnAcceleratingShotAtAWallKeepsItsCountUntilItsBlastEnds) {
  Slot(4) = 1;
  SpawnShot(4, 60.0f, 927.0f, -1);
  const int blasts = Sounds(35);
  ASSERT_TRUE(UpdateUntilGone(4, 30));
  EXPECT_EQ(Sounds(35) - blasts, 1);
  ASSERT_EQ(CountKind(24), 1);
  EXPECT_EQ(Slot(4), 1);
  ASSERT_TRUE(UpdateUntilGone(24, 60));
  EXPECT_EQ(Slot(4), 0);
}

// The loop counts 22 passes until kind 7 is gone; by then launchers 21 and 22 are both flying, the
// first has left drifters of kind 20, and slot 7 is back to 0.
TEST_F(ShotKinds, ALauncherEndsAfterTwentyUpdatesLeavingItsTwoLaunchersFlying) {
  Slot(7) = 1;
  SpawnShot(7, 200.0f, 800.0f);
  int updates = 0;
  while (CountKind(7) > 0 && updates < 40) {
    UpdateShots();
    ++updates;
  }
  EXPECT_EQ(updates, 22);
  EXPECT_EQ(Slot(7), 0);
  EXPECT_EQ(CountKind(21), 1);
  EXPECT_EQ(CountKind(22), 1);
  EXPECT_GT(CountKind(20), 0);  // drifters from the first launcher
}

// Kind 14 leaves one small blast 25 and one sound 35, but slot 14 stays at 1: this ending gives
// nothing back.
TEST_F(ShotKinds, AGrenadeBurstsOnTheFloorWithoutGivingBack) {
  Slot(14) = 1;
  SpawnShot(14, 200.0f, 900.0f);
  const int blasts = Sounds(35);
  ASSERT_TRUE(UpdateUntilGone(14, 100));
  EXPECT_EQ(Slot(14), 1);
  EXPECT_EQ(CountKind(25), 1);
  EXPECT_EQ(Sounds(35) - blasts, 1);
}

// After five passes it has moved 60 right and 60 down, 12 per pass each way, and the sixth pass
// removes it.
TEST_F(ShotKinds, TheDiveLivesFiveUpdates) {
  CPlayerShot* dive = SpawnShot(45, 200.0f, 600.0f);
  for (int i = 0; i < 5; ++i) UpdateShots();
  ASSERT_EQ(CountKind(45), 1);
  EXPECT_FLOAT_EQ(dive->x, 260.0f);
  EXPECT_FLOAT_EQ(dive->y, 660.0f);
  UpdateShots();
  EXPECT_EQ(CountKind(45), 0);
}

// Kinds -1, 46 and 1000 all act as pattern 0 facing left: power 10, 200 to 190 in one pass, age 1;
// stoodOn is cleared after one pass.
TEST_F(ShotKinds, AKindOutsideTheTableRunsThePlainShotAndStandingOnAShotLastsAFrame) {
  for (int kind : {-1, 46, 1000}) {
    SCOPED_TRACE(kind);
    g_World.ClearObjects();
    CPlayerShot* shot = SpawnShot(0, 200.0f, 900.0f, -1);
    shot->kind = kind;
    shot->stoodOn = 1;
    UpdateShots();
    EXPECT_EQ(shot->power, 10);
    EXPECT_FLOAT_EQ(shot->x, 190.0f);
    EXPECT_EQ(shot->age, 1);
    EXPECT_EQ(shot->stoodOn, 0);
  }
}

// One pass replaces kind 17 with 8 orbiters of kind 30: the 4 with direction 1 get word4 197 and
// word5 60, the other 4 get 227 and 90; 60 more passes bring word4 down to 59 and 89.
TEST_F(ShotKinds, ARingBurstBecomesTwoRingsOfOrbitersCirclingOppositeWays) {
  SpawnShot(17, 200.0f, 800.0f);
  UpdateShots();
  EXPECT_EQ(CountKind(17), 0);
  ASSERT_EQ(CountKind(30), 8);
  const CPlayer& p = Player();
  int forward = 0;
  for (const CPlayerShot* s : Shots()) {
    const bool outer = s->direction != 1;
    forward += outer ? 0 : 1;
    EXPECT_EQ(s->word4, outer ? 227 : 197);
    EXPECT_EQ(s->word5, outer ? 90 : 60);
    // Each orbiter sits at its word4 distance from the point 24 above the player's feet, within
    // 0.01.
    EXPECT_NEAR(std::hypot(s->x - p.x, s->y - (p.y - 24.0f)), s->word4, 0.01f);
  }
  EXPECT_EQ(forward, 4);
  for (int i = 0; i < 60; ++i) UpdateShots();
  for (const CPlayerShot* s : Shots()) EXPECT_EQ(s->word4, s->direction == 1 ? 59 : 89);
}

// After 34 passes it has stopped more than 100 right of the player; passes 35 to 44 leave x fixed;
// then each pass moves it left by at most 10 until it is removed and slot 12 returns to 0.
TEST_F(ShotKinds, TheBoomerangStopsWaitsAndHomesBackIntoThePlayersHands) {
  Slot(12) = 1;
  const CPlayer& p = Player();
  CPlayerShot* b = SpawnShot(12, p.x, p.y - 24.0f);
  for (int i = 0; i < 34; ++i) UpdateShots();
  const float stopX = b->x;
  EXPECT_GT(stopX, p.x + 100.0f);
  for (int i = 0; i < 10; ++i) UpdateShots();  // updates 35-44: waiting
  EXPECT_FLOAT_EQ(b->x, stopX);
  float lastX = b->x;
  int updates = 44;
  while (CountKind(12) > 0 && updates < 200) {
    UpdateShots();
    ++updates;
    if (CountKind(12) == 0) break;
    EXPECT_LE(std::fabs(b->x - lastX), 10.0f + 1e-3f);
    EXPECT_LT(b->x, lastX + 1e-3f);  // on its way back
    lastX = b->x;
  }
  EXPECT_EQ(CountKind(12), 0);
  EXPECT_EQ(Slot(12), 0);
}

TEST_F(ShotKinds, TheOptionHoversBehindAndAboveThePlayerWhileNoEnemyIsAbout) {
  // Stand in SetUp cleared all enemies, so the option finds nothing to attack here.
  Arm(1, 10);
  CPlayer& p = Player();
  Slot(10) = 3;
  SpawnShot(44, p.x + 32.0f, p.y - 32.0f);
  // Every hovering update sets animation 0 afresh, so the hover never gets
  // past the step one update animates from its first frame.
  std::pair<int, int> firstStep{-1, -1};
  for (int i = 0; i < 120; ++i) {
    UpdateShots();
    ASSERT_EQ(CountKind(44), 1);
    const CPlayerShot* o = Shots().front();
    EXPECT_EQ(o->animation, 0);
    const std::pair<int, int> step{o->frameIndex, o->tick};
    if (i == 0) firstStep = step;
    EXPECT_EQ(step, firstStep) << "update " << i;
  }
  ASSERT_EQ(CountKind(44), 1);
  const CPlayerShot* option = Shots().front();
  EXPECT_NEAR(option->x, p.x - 32.0f, 10.5f);
  EXPECT_NEAR(option->y, p.y - 64.0f, 10.5f);
  EXPECT_EQ(p.energy[9], game_rules::kFullEnergy);
  EXPECT_EQ(CountKind(45), 0);

  // A change of weapon ends it and clears its counter.
  p.SelectWeapon(1, 0);
  UpdateShots();
  EXPECT_EQ(CountKind(44), 0);
  EXPECT_EQ(Slot(10), 0);
}

// An enemy at (400, 927) is on screen; each dive spawns a kind 45, plays sound 16 and takes 1 from
// energy[9], so the dive count, sounds and energy spent must all agree.
TEST_F(ShotKinds, TheOptionAttacksAnEnemyOnScreenSpendingEnergyPerDive) {
  Arm(1, 10);
  CPlayer& p = Player();
  g_World.enemyList->Spawn(0, 20, -1, 400.0f, 927.0f, 1, nullptr);
  g_World.enemyList->objects.back()->hp = 50;
  CPlayerShot* spawned = SpawnShot(44, p.x + 32.0f, p.y - 32.0f);
  ASSERT_NE(spawned, nullptr);
  // A dive frame of 7 ticks does not come round again in the 10 updates
  // between dives, so a dive that did not restart the animation shows.
  for (auto& frame : spawned->pattern->sequences[1]) frame.duration = 6;
  const int sounds = Sounds(16);
  int dives = 0;
  for (int i = 0; i < 100; ++i) {
    const int before = CountKind(45);
    UpdateShots();
    // Only passes in which the count of kind 45 rose are treated as dives; the others are skipped.
    if (CountKind(45) <= before) continue;
    ++dives;
    // Every dive shot starts animation 1 again from its first frame.
    const CPlayerShot* option = nullptr;
    for (const CPlayerShot* s : Shots()) option = s->kind == 44 ? s : option;
    ASSERT_NE(option, nullptr);
    EXPECT_EQ(option->animation, 1);
    EXPECT_EQ(option->frameIndex, 0) << "dive " << dives;
    EXPECT_EQ(option->tick, 1) << "dive " << dives;
  }
  // After 61 updates of attack it dives every 10th update of its age.
  EXPECT_GE(dives, 3);
  EXPECT_EQ(Sounds(16) - sounds, dives);
  EXPECT_EQ(p.energy[9], game_rules::kFullEnergy - dives);
}

// Board shots live in boardShots and are updated on their own. 30 passes leave x at 150 and the
// 31st moves it 0.1; with stoodOn set, the next pass sets pushX to 0.2 and clears stoodOn.
TEST_F(ShotKinds, TheBoardWaitsThirtyUpdatesThenCarriesThePlayer) {
  Arm(0, 9);
  CPlayer& p = Player();
  Slot(9) = 1;
  p.boardShots->Spawn(9, 150.0f, 900.0f, 1, 0.0f);
  CPlayerShot* board = p.boardShots->objects.front();
  for (int i = 0; i < 30; ++i) p.boardShots->UpdateAll();
  EXPECT_FLOAT_EQ(board->x, 150.0f);
  p.boardShots->UpdateAll();
  EXPECT_NEAR(board->x, 150.1f, 1e-4f);
  board->stoodOn = 1;
  p.boardShots->UpdateAll();
  EXPECT_NEAR(p.pushX, 0.2f, 1e-5f);
  EXPECT_EQ(board->stoodOn, 0);
  // Every 8 updates it costs 1 energy: 32 updates so far.
  EXPECT_EQ(p.energy[8], game_rules::kFullEnergy - 4);

  // Ends: the weapon changes, the energy runs out, the screen is left.
  const std::function<void()> endings[] = {[&] { p.SelectWeapon(0, 0); }, [&] { p.energy[8] = 1; },
                                           [&] { board->x = 530.0f; }};
  // Each ending starts from a fresh board after 7 passes; the change must end the board on the
  // very next pass and clear slot 9, and x 530 is past the start screen's right edge at 511.
  for (const auto& end : endings) {
    p.boardShots->Clear();
    Arm(0, 9);
    Slot(9) = 1;
    p.boardShots->Spawn(9, 150.0f, 900.0f, 1, 0.0f);
    board = p.boardShots->objects.front();
    for (int i = 0; i < 7; ++i) p.boardShots->UpdateAll();
    end();
    p.boardShots->UpdateAll();
    EXPECT_EQ(p.boardShots->Count(), 0u);
    EXPECT_EQ(Slot(9), 0);
  }
}

TEST_F(ShotKinds, ALevelBouncerPassesThroughTheWallAndADiagonalOneRebounds) {
  // Facing left with no input, pattern 2 keeps vx -8 and is past the column-0 wall after 15
  // passes, with word2 at 2.
  CPlayerShot* level = SpawnShot(2, 100.0f, 900.0f, -1);
  for (int i = 0; i < 15; ++i) UpdateShots();
  EXPECT_EQ(level->word2, 2);
  EXPECT_FLOAT_EQ(level->vx, -8.0f);
  EXPECT_LT(level->x, 0.0f);  // through the wall in column 0
  EXPECT_EQ(level->direction, -1);

  g_World.ClearObjects();
  // Up and forward gives word3 -45 and about -5.68 on each axis; after meeting the wall it
  // rebounds with word2 1, vx +5.68, direction 1 and x at least 32, just right of the wall column.
  g_World.mergedInput.vertical = -1;
  g_World.mergedInput.horizontal = -1;  // up and forward
  CPlayerShot* diagonal = SpawnShot(2, 100.0f, 900.0f, -1);
  UpdateShots();
  EXPECT_EQ(diagonal->word3, -45);
  EXPECT_NEAR(diagonal->vx, -5.68f, 1e-5f);
  EXPECT_NEAR(diagonal->vy, -5.68f, 1e-5f);
  EXPECT_EQ(diagonal->word2, 0);
  for (int i = 0; i < 10; ++i) UpdateShots();
  EXPECT_EQ(diagonal->word2, 1);
  EXPECT_NEAR(diagonal->vx, 5.68f, 1e-5f);
  EXPECT_EQ(diagonal->direction, 1);
  EXPECT_GE(diagonal->x, 32.0f);
  // Every sixth update leaves a spark shot (23) behind.
  EXPECT_EQ(CountKind(23), 2);
}

// --- The charge shot ---

class ChargeShot : public ShotKinds {
 protected:
  // Arms character 1 with weapon 5, sets slot 15 to 1 and holds fire, so every charge shot sees
  // the button held unless a test releases it; energy[4] is what Energy() reads.
  void SetUp() override {
    ShotKinds::SetUp();
    Arm(1, 5);
    Slot(15) = 1;
    g_World.mergedInput.buttons[kButtonFire] = 1;  // held
  }
  int& Energy() { return Player().energy[4]; }
  // Sets the charge energy first, then spawns the shot 48 right of and 24 above the player's feet.
  CPlayerShot* Charge(int pattern, int energy) {
    Energy() = energy;
    return SpawnShot(pattern, Player().x + 48.0f, Player().y - 24.0f);
  }
  void Hurt() { Player().SetAnimation(PlayerAnim::Hurt); }
};

// With 8 energy, 61 passes turn level one (15) into level two (26) at no cost; the slot stays at 1
// and the player's shootPose is 15.
TEST_F(ChargeShot, HeldSixtyUpdatesWithEightEnergyItGrowsForFree) {
  Charge(15, 8);
  for (int i = 0; i < 61; ++i) UpdateShots();
  EXPECT_EQ(CountKind(15), 0);
  EXPECT_EQ(CountKind(26), 1);
  EXPECT_EQ(Energy(), 8);
  EXPECT_EQ(Slot(15), 1);
  EXPECT_EQ(Player().shootPose, 15);
}

// 7 is too little for level two: after 61 passes it launches at level one for 4 (7 to 3) with one
// sound 31, then moves 10 per pass and gives slot 15 back once gone.
TEST_F(ChargeShot, HeldSixtyUpdatesWithSevenEnergyItLaunchesForFour) {
  CPlayerShot* shot = Charge(15, 7);
  const int sounds = Sounds(31);
  for (int i = 0; i < 61; ++i) UpdateShots();
  EXPECT_EQ(Energy(), 3);
  EXPECT_EQ(Sounds(31) - sounds, 1);
  ASSERT_EQ(CountKind(15), 1);
  const float x = shot->x;
  UpdateShots();
  EXPECT_FLOAT_EQ(shot->x, x + 10.0f);
  ASSERT_TRUE(UpdateUntilGone(15, 60));
  EXPECT_EQ(Slot(15), 0);
}

// On release, levels 15, 26 and 27 cost 4, 8 and 16, set word3 to 1 and have scale 0.25, 0.5 and
// 1.
TEST_F(ChargeShot, ReleasingLaunchesAtTheLevelReached) {
  for (int level : {15, 26, 27}) {
    SCOPED_TRACE(level);
    g_World.ClearObjects();
    Slot(15) = 1;
    g_World.mergedInput.buttons[kButtonFire] = 1;
    CPlayerShot* shot = Charge(level, 100);
    UpdateShots();
    g_World.mergedInput.buttons[kButtonFire] = 0;
    UpdateShots();
    const int cost = level == 15 ? 4 : level == 26 ? 8 : 16;
    EXPECT_EQ(Energy(), 100 - cost);
    EXPECT_EQ(shot->word3, 1);
    EXPECT_FLOAT_EQ(shot->scale, level == 15 ? 0.25f : level == 26 ? 0.5f : 1.0f);
  }
}

// A hurt at level one removes the shot yet still costs 4 (20 to 16) and clears slot 15, while
// levels 26 and 27 launch at once at their own cost.
TEST_F(ChargeShot, AHurtPlayerLosesALevelOneChargeButLaunchesTheHigherLevels) {
  Charge(15, 20);
  Hurt();
  UpdateShots();
  EXPECT_EQ(CountKind(15), 0);
  EXPECT_EQ(Energy(), 16);
  EXPECT_EQ(Slot(15), 0);

  for (int level : {26, 27}) {
    SCOPED_TRACE(level);
    g_World.ClearObjects();
    Slot(15) = 1;
    CPlayerShot* shot = Charge(level, 20);
    UpdateShots();
    EXPECT_EQ(CountKind(level), 1);
    EXPECT_EQ(shot->word3, 1);
    EXPECT_EQ(Energy(), 20 - (level == 26 ? 8 : 16));
  }
}

// A hit removes level one for 4; fire is still held, so level 27 has not launched, spent nothing,
// and survives its hit.
TEST_F(ChargeShot, AHitEndsLevelOneButTheHigherLevelsPierce) {
  CPlayerShot* shot = Charge(15, 20);
  UpdateShots();
  shot->state = ShotState::HasHit;
  UpdateShots();
  EXPECT_EQ(CountKind(15), 0);
  EXPECT_EQ(Energy(), 16);
  EXPECT_EQ(Slot(15), 0);

  g_World.ClearObjects();
  shot = Charge(27, 20);
  UpdateShots();
  shot->state = ShotState::HasHit;
  UpdateShots();
  EXPECT_EQ(CountKind(27), 1);
  EXPECT_EQ(Energy(), 20);
}

// Bounced, level 26 pays 8 once (40 to 32) across two passes and nothing more while flying off;
// slot 15 returns to 0 when it is gone.
TEST_F(ChargeShot, ThrownBackItPaysItsLevelsCostOnceAndFliesOff) {
  CPlayerShot* shot = Charge(26, 40);
  UpdateShots();
  shot->state = ShotState::Bounced;
  shot->vx = -8.0f;
  shot->vy = -8.0f;
  UpdateShots();
  UpdateShots();
  EXPECT_EQ(Energy(), 32);
  ASSERT_TRUE(UpdateUntilGone(26, 60));
  EXPECT_EQ(Energy(), 32);
  EXPECT_EQ(Slot(15), 0);
}

TEST_F(ChargeShot, GrowingInTheFrameOfAHurtEndsTheOldLevelOnce) {
  CPlayerShot* shot = Charge(15, 8);
  // 60 passes bring the age to exactly 60, so the pass with the hurt is also the one that grows
  // it; the 8 energy is spent by the level-two launch alone, and a further pass spends nothing.
  for (int i = 0; i < 60; ++i) UpdateShots();
  ASSERT_EQ(shot->age, 60);
  Hurt();
  UpdateShots();
  // The first level is gone without a cost of its own; the second level takes
  // over the count and, the player being hurt, launches at once.
  EXPECT_EQ(CountKind(15), 0);
  ASSERT_EQ(CountKind(26), 1);
  EXPECT_EQ(Player().shots->Count(), 1u);
  EXPECT_EQ(Energy(), 0);
  EXPECT_EQ(Slot(15), 1);
  UpdateShots();
  EXPECT_EQ(Energy(), 0);
}

// --- The kinds without a live-shot counter of their own, and a few with ---

class ShotMotion : public ShotFixture {
 protected:
  void SetUp() override {
    ShotFixture::SetUp();
    Arm(0, 0);
    g_World.mergedInput = MergedInput{};
  }
  // Updates until `shot` is gone; the number of updates, or -1 past `limit`.
  int UpdatesUntilGone(const CPlayerShot* shot, int limit) {
    // Returns the pass that removed the shot, counting from 1, so callers add the passes already
    // run: for example 31 + 151 = 182.
    for (int n = 1; n <= limit; ++n) {
      UpdateShots();
      if (!Alive(shot)) return n;
    }
    return -1;
  }
  std::uint8_t& Slot(int n) { return Player().liveShots[n]; }
};

// A seed whose first draws, each taken modulo its count, give these values.
std::uint32_t SeedGiving(std::initializer_list<std::pair<std::uint32_t, std::uint32_t>> draws) {
  // Tries seeds from 0 upward until an mt19937 seeded with it gives, in order, each listed value
  // as (draw >> 2) % count; the search ends only when such a seed is found.
  for (std::uint32_t seed = 0;; ++seed) {
    std::mt19937 twister(seed);
    bool all = true;
    for (const auto& [count, value] : draws)
      all = all && ((static_cast<std::uint32_t>(twister()) >> 2) % count == value);
    if (all) return seed;
  }
}

// The first pass puts it 300 behind and above the spawn point and then moves it by (8, 12): 400 -
// 300 + 8 = 108 and 900 - 300 + 12 = 612. It keeps vy 12 after reaching HasHit at the floor and
// gives slot 8 back from 2 to 1.
TEST_F(ShotMotion, TheMeteorStarts300BehindAndAboveFallsThroughFloorsAndGivesBackOffScreen) {
  Slot(8) = 2;
  CPlayerShot* m = SpawnShot(8, 400.0f, 900.0f);
  UpdateShots();
  EXPECT_EQ(m->power, 40);
  EXPECT_EQ(m->x, 108.0f);  // 400 - 300 + 8
  EXPECT_EQ(m->y, 612.0f);  // 900 - 300 + 12
  EXPECT_EQ(m->vx, 8.0f);
  EXPECT_EQ(m->vy, 12.0f);
  // It sparks every fifth update once it has met the floor (top 928).
  int updates = 1;
  while (m->state == ShotState::Flying && updates < 40) {
    UpdateShots();
    ++updates;
  }
  ASSERT_EQ(m->state, ShotState::HasHit);
  EXPECT_EQ(m->vy, 12.0f);  // it passes through
  const int lived = updates + UpdatesUntilGone(m, 40);
  EXPECT_GT(lived, updates);
  EXPECT_EQ(Slot(8), 1);
}

TEST_F(ShotMotion, TheStickingShotStopsAtAWallAndLives181Updates) {
  // From x 200 facing left it meets the column-0 wall within 31 passes, and its whole life is 31 +
  // 151 = 182 passes.
  CPlayerShot* s = SpawnShot(19, 200.0f, 900.0f, -1);  // held level: straight ahead at 8
  UpdateShots();
  EXPECT_EQ(s->power, 30);
  EXPECT_EQ(s->vx, -8.0f);
  EXPECT_EQ(s->vy, 0.0f);
  EXPECT_EQ(s->x, 192.0f);
  for (int i = 0; i < 30; ++i) UpdateShots();
  EXPECT_EQ(s->word2, 1);  // the wall of column 0 stopped it
  EXPECT_EQ(s->vx, 0.0f);
  // Effect 0 on ages 0, 5, ... 180; it dies on its update at age 181.
  EXPECT_EQ(31 + UpdatesUntilGone(s, 300), 182);
  EXPECT_EQ(Effects(0), 37);
}

TEST_F(ShotMotion, TheDrifterTakesARandomStepEveryTenUpdatesFor121Updates) {
  // The seed makes the first draws 25 of 60 and 13 of 70; divided by 10 they add 2.5 and 1.3 to
  // the base speeds 3 and 0.5, so vx is -5.5 facing left and vy is -1.8.
  SeedRandom(SeedGiving({{60, 25}, {70, 13}}));
  CPlayerShot* d = SpawnShot(20, 200.0f, 900.0f, -1);
  UpdateShots();
  EXPECT_EQ(d->power, 30);
  EXPECT_FLOAT_EQ(d->vx, -(3.0f + 2.5f));
  EXPECT_FLOAT_EQ(d->vy, -0.5f - 1.3f);
  EXPECT_FLOAT_EQ(d->x, 200.0f - 5.5f);
  EXPECT_FLOAT_EQ(d->y, 900.0f - 1.8f);
  EXPECT_EQ(1 + UpdatesUntilGone(d, 300), 122);
  // A hit ends it at once.
  CPlayerShot* hit = SpawnShot(20, 200.0f, 900.0f);
  UpdateShots();
  hit->state = ShotState::HasHit;
  // A drifter in HasHit is removed on the very next pass.
  EXPECT_EQ(UpdatesUntilGone(hit, 2), 1);
}

TEST_F(ShotMotion, TheSmallBlastIsHalfSizeAtOnceShrinksFromAge30AndFlickers) {
  // The first pass sets scale 0.5, alpha 255 and one effect 2; the second drops alpha to 128
  // without a new effect, and by age 30 the scale is 0.45.
  CPlayerShot* b = SpawnShot(25, 200.0f, 900.0f);
  UpdateShots();
  EXPECT_EQ(b->power, 10);
  EXPECT_EQ(b->scale, 0.5f);
  EXPECT_EQ(b->alpha, 255);
  EXPECT_EQ(Effects(2), 1);
  UpdateShots();
  EXPECT_EQ(b->alpha, 128);
  EXPECT_EQ(Effects(2), 1);
  for (int i = 0; i < 29; ++i) UpdateShots();  // ages 2-30
  EXPECT_FLOAT_EQ(b->scale, 0.45f);
  EXPECT_EQ(31 + UpdatesUntilGone(b, 60), 42);  // dies on its update at age 41
}

TEST_F(ShotMotion, TheCeilingCrawlerRisesRunsAlongACeilingAndGoesUpPastItsEnd) {
  // The block of screen (1, 1), x 704-863 with its underside at y 831.
  Map().viewX = Map().scrollX = 512.0f;
  Slot(8) = 2;
  CPlayerShot* c = SpawnShot(28, 760.0f, 900.0f);
  UpdateShots();
  EXPECT_EQ(c->power, 20);
  EXPECT_EQ(c->vx, 0.0f);
  EXPECT_EQ(c->vy, -8.0f);  // a floor crawler would fall at 8
  bool ran = false, roseAgain = false;
  float runY = 0.0f;
  for (int i = 0; i < 120 && Alive(c); ++i) {
    UpdateShots();
    if (!Alive(c)) break;
    if (c->vx == 8.0f && c->vy == 0.0f) {
      if (ran) {
        EXPECT_EQ(c->y, runY);  // straight along the underside
      }
      ran = true;
      runY = c->y;
    }
    if (ran && c->vx == 0.0f && c->vy == -8.0f) roseAgain = true;
  }
  EXPECT_TRUE(ran);
  EXPECT_TRUE(roseAgain);
  EXPECT_FALSE(Alive(c));  // up and off the screen, giving back
  EXPECT_EQ(Slot(8), 1);
}

// Kinds 31 to 33 start at phases of 90, 180 and 270 degrees on radius 197 around the point 24
// above the player's feet; each pass turns them 10 degrees in their direction while the radius
// drops by 3, so 197 becomes 194.
TEST_F(ShotMotion, OrbitersCircleThePlayerTenDegreesAFrameFromTheirQuarterFor300Updates) {
  const struct {
    int kind;
    float phase;
    std::int8_t direction;
  } cases[] = {{31, 90.0f, 1}, {32, 180.0f, -1}, {33, 270.0f, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    g_World.ClearObjects();
    Slot(17) = 2;
    const CPlayer& p = Player();
    CPlayerShot* o = SpawnShot(c.kind, p.x, p.y, c.direction);
    UpdateShots();
    EXPECT_EQ(o->power, 20);
    EXPECT_EQ(o->word4, 197);
    EXPECT_FLOAT_EQ(o->x, p.x + CosDeg(c.phase) * 197.0f);
    EXPECT_FLOAT_EQ(o->y, p.y - 24.0f + SinDeg(c.phase) * 197.0f);
    UpdateShots();
    // For kind 32, direction -1 gives a bearing of 180 - 10 = 170 degrees.
    const float bearing = 10.0f * static_cast<float>(c.direction) + c.phase;
    EXPECT_FLOAT_EQ(o->x, p.x + CosDeg(bearing) * 194.0f);
    EXPECT_FLOAT_EQ(o->y, p.y - 24.0f + SinDeg(bearing) * 194.0f);
    for (int i = 0; i < 60; ++i) UpdateShots();
    EXPECT_EQ(o->word4, 59);  // down by 3 a frame to its inner radius
    const int effects = Effects(0);
    EXPECT_EQ(62 + UpdatesUntilGone(o, 400), 302);  // ends on its update at age 301
    // Each orbiter leaves exactly one effect 0 as it ends and gives slot 17 back from 2 to 1.
    EXPECT_EQ(Effects(0), effects + 1);
    EXPECT_EQ(Slot(17), 1);
  }
}

// Each kind launches at speed 10 along its angle, mirrored in x by direction, and gets 0.4 added
// to vy on the first pass: kind 34 facing right has vx about 1.74 and vy about -9.45. Each ends in
// one small blast 25 without sound 35.
TEST_F(ShotMotion, BombsArcAtTheirAnglesAndBurstSilentlyIntoASmallBlast) {
  const struct {
    int kind;
    float degrees;
  } cases[] = {{34, -80.0f}, {35, -70.0f}, {36, -60.0f}, {37, -50.0f}};
  for (std::int8_t direction : {1, -1}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << "kind " << c.kind << " direction " << int{direction});
      g_World.ClearObjects();
      const int blasts = Sounds(35);
      CPlayerShot* b = SpawnShot(c.kind, 200.0f, 900.0f, direction);
      UpdateShots();
      EXPECT_EQ(b->power, 10);
      const float vx = CosDeg(c.degrees) * 10.0f * static_cast<float>(direction);
      const float vy = SinDeg(c.degrees) * 10.0f + 0.4f;
      EXPECT_FLOAT_EQ(b->vx, vx);
      EXPECT_FLOAT_EQ(b->vy, vy);
      EXPECT_FLOAT_EQ(b->x, 200.0f + vx);
      EXPECT_FLOAT_EQ(b->y, 900.0f + vy);
      ASSERT_GT(UpdatesUntilGone(b, 120), 0);
      EXPECT_EQ(CountKind(25), 1);
      EXPECT_EQ(Sounds(35), blasts);
    }
  }
}

TEST_F(ShotMotion, TheMeleeSwipeHalfShowsInFrontOfThePlayerFor15Updates) {
  CPlayer& p = Player();
  // Spawned at (0, 0), it is placed by the first pass 24 in front of and 30 above the player's
  // feet with alpha 192; when the player turns, the next pass moves it to the other side.
  CPlayerShot* m = SpawnShot(38, 0.0f, 0.0f, 1);
  UpdateShots();
  EXPECT_EQ(m->power, 10);
  EXPECT_EQ(m->alpha, 192);
  EXPECT_EQ(m->x, p.x + 24.0f);
  EXPECT_EQ(m->y, p.y - 30.0f);
  p.direction = -1;  // it turns with the player
  UpdateShots();
  EXPECT_EQ(m->direction, -1);
  EXPECT_EQ(m->x, p.x - 24.0f);
  EXPECT_EQ(2 + UpdatesUntilGone(m, 30), 16);  // alive for 15 updates, gone on the 16th
}

TEST_F(ShotMotion, TheSpiralShotFliesAtTwentyAlongItsAngleAndEndsOffScreenAfterAge60) {
  // An angle of 30 gives a velocity of about (17.32, 10), cos 30 and sin 30 times 20; it is off
  // screen long before, yet it stays until the 61st pass, after age 60.
  CPlayerShot* s = SpawnShot(39, 200.0f, 700.0f, 1, 30.0f);
  UpdateShots();
  EXPECT_EQ(s->power, 20);
  EXPECT_EQ(s->vx, CosDeg(30.0f) * 20.0f);
  EXPECT_EQ(s->vy, SinDeg(30.0f) * 20.0f);
  EXPECT_EQ(s->x, 200.0f + CosDeg(30.0f) * 20.0f);
  for (int i = 0; i < 59; ++i) UpdateShots();  // long off screen, but only 60 old
  EXPECT_TRUE(Alive(s));
  UpdateShots();
  EXPECT_FALSE(Alive(s));
}

}  // namespace

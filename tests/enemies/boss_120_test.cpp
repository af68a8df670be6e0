// Bosses 120 and 121, one fight: the giant's entrance over the darkened
// background, its decision and attacks, its change into the second form (the
// hand-over), the second form's start, decision, attacks and defeat under
// the white, and seeded fights from the giant's first decision to item 12.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "engine/util/math_tables.h"
#include "game/world/stage_state.h"
#include "tests/enemies/boss_fixture.h"
#include "tests/enemies/recorded_output.h"
#include "tests/support/spawn_recorder.h"

namespace {

using namespace boss_test;
using enemy_test::ExpectFan;
using enemy_test::FanSpec;

constexpr int kGiant = 120;
constexpr int kSecondForm = 121;

// Where the boss stood when its update in a frame began (its updates change
// only its velocity: the move pass moves it).

class Boss120Test : public BossFixture {
 protected:
  void SetUp() override {
    BossFixture::SetUp();
    // The second form is born of the giant, not spawned by the fixture: it
    // gets a boss's hit points and is kept from the cull the same way.
    EnemyPattern(kBossBank, kSecondForm % 100).hitPoints = kBossHp;
    EnemyPattern(kBossBank, kSecondForm % 100).flags |= kNeverCulled;
  }

  // Steps `frames` frames, noting where `e` stood in each (index = frame
  // counted from the recorder's start, which the caller passes as `first`).
  void StepNoting(CEnemy* e, int frames, std::map<int, Place>& spots, int first) {
    for (int i = 0; i < frames; ++i) {
      spots[first + i] = {e->x, e->y};
      Step();
    }
  }

  static std::vector<SpawnTrace::Enemy> ChildrenOf(const harness::SpawnRecorder& rec, const CEnemy* e) {
    std::vector<SpawnTrace::Enemy> found;
    for (const auto& c : rec.trace.enemies)
      if (c.parent == e) found.push_back(c);
    return found;
  }

  static int CountSound(const harness::SpawnRecorder& rec, int number) {
    int n = 0;
    for (const auto& s : rec.trace.sounds) n += s.number == number;
    return n;
  }

  // The aim from `height` pixels above (x, y) to the player's middle.
  float AimFromHeight(float x, float y, float height) {
    const CPlayer& p = Player();
    return std::atan2(p.y - static_cast<float>(p.height / 2) - (y - height), p.x - x) * 180.0f / 3.1415f;
  }
};

// --- boss 120 ---

// Input off and invisible on the first frame; the overlays 256 and 257 and
// the music; opaque black at depth 2 while it fades in by 5 a frame; 60
// frames after full alpha the gauge, the input, state 10 and the fight,
// with timer2 left at 60.
TEST_F(Boss120Test, GiantEntranceFadesInOverBlackThenAttachesTheGauge) {
  harness::SpawnRecorder rec;
  CEnemy* e = SpawnBoss(kGiant, 384.0f, kFloorFeet);
  ASSERT_NE(e, nullptr);
  Step();
  EXPECT_EQ(g_World.inputEnabled, 0);
  EXPECT_EQ(e->alpha, 5);
  EXPECT_EQ(e->harmful, 0);
  EXPECT_EQ(e->shootable, 0);
  EXPECT_EQ(e->animation, 1);
  ASSERT_EQ(rec.trace.music.size(), 1u);
  EXPECT_EQ(rec.trace.music[0].frame, 1);
  EXPECT_EQ(rec.trace.music[0].path, "data/BGM/boss02.ogg");
  const auto parts = rec.EnemiesIn(1);
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[0].type, 256);
  EXPECT_EQ(parts[1].type, 257);
  for (const auto& p : parts) {
    EXPECT_EQ(p.parent, e);
    EXPECT_EQ(p.x, e->x);
    EXPECT_EQ(p.y, e->y);
    EXPECT_EQ(p.direction, e->direction);
  }
  EXPECT_EQ(g_World.overlayAlpha, 255);
  EXPECT_EQ(g_World.overlayDepth, 2);
  EXPECT_EQ(g_World.overlayRed + g_World.overlayGreen + g_World.overlayBlue, 0);

  Step(48);  // frame 49
  EXPECT_EQ(e->alpha, 245);
  EXPECT_EQ(e->phase, 0);
  EXPECT_EQ(g_World.overlayAlpha, 255);
  Step();  // frame 50: faded in
  EXPECT_EQ(e->alpha, 255);
  EXPECT_EQ(e->phase, 1);
  Step();  // the world's fade takes the black away
  EXPECT_EQ(g_World.overlayAlpha, 250);
  Step(58);  // frame 109
  EXPECT_EQ(e->state, 0);
  EXPECT_EQ(g_World.display.gaugeHealth, nullptr);
  EXPECT_EQ(g_World.inputEnabled, 0);
  Step();  // frame 110
  EXPECT_EQ(g_World.display.gaugeHealth, &e->hp);
  EXPECT_EQ(g_World.display.gaugeMaximum, kBossHp);
  EXPECT_EQ(g_World.stageState, StageState::BossGaugeFill);
  EXPECT_EQ(g_World.inputEnabled, 1);
  EXPECT_EQ(e->state, 10);
  EXPECT_EQ(e->timer2, 60);
  EXPECT_EQ(e->animation, 2);
  EXPECT_EQ(e->harmful, 1);
  EXPECT_EQ(e->shootable, 1);
  EXPECT_EQ(rec.trace.music.size(), 1u);

  // After the fill: 15 frames of the wait, then the choice; the body spray
  // taken now starts from timer2 60 and is 60 frames shorter.
  Step(112);
  ASSERT_EQ(g_World.stageState, StageState::Play);
  Step(15);
  EXPECT_EQ(e->state, 10);
  SeedWhere(2, [](const std::vector<std::uint32_t>& d) { return d[0] % 100 >= 33 && d[1] % 100 >= 50; });
  Step();
  EXPECT_EQ(e->state, 14);
  EXPECT_EQ(e->stateTimer, 10);
  EXPECT_EQ(e->timer2, 60);
  rec.trace.Clear();
  int frames = 0;
  while (e->state == 14 && frames < 400) Step(), ++frames;
  EXPECT_EQ(frames, 191);
  EXPECT_EQ(BulletsFrom(rec, e).size(), 59u);  // 54 frames from 60 to 219, five of them with two points
}

// The decision waits 16 frames, then: r < 33 the shard launchers, r < 50 the
// head shots (both from a cleared start), otherwise the body spray entered
// at stateTimer 10 with timer2 as it was.
TEST_F(Boss120Test, GiantDecisionLinks) {
  const struct {
    std::vector<bool> pass;  // the rolls < 33 and < 50
    int state, stateTimer, timer2;
  } cases[] = {{{true}, 11, 0, 37}, {{false, true}, 12, 0, 37}, {{false, false}, 14, 10, 37}};
  const std::vector<std::uint32_t> bounds = {33, 50};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    Enemies().Clear();
    CEnemy* e = EnteredBoss(kGiant);
    ASSERT_NE(e, nullptr);
    e->timer2 = 37;
    e->counter = 5;
    Step(16);
    ASSERT_EQ(e->state, 10);
    ASSERT_EQ(e->stateTimer, 16);
    ScriptRolls(bounds, c.pass);
    Step();
    EXPECT_EQ(e->state, c.state);
    EXPECT_EQ(e->stateTimer, c.stateTimer);
    EXPECT_EQ(e->timer2, c.timer2);
    if (c.state != 14) {
      EXPECT_EQ(e->counter, 0);
    }
  }
}

// The sway of states 10-14: a bob of SinDeg(age) / 2 and a drift of half a
// pixel a frame that changes sides every 360 frames.
TEST_F(Boss120Test, SwayBobsAndDriftsByAge) {
  CEnemy* e = EnteredBoss(kGiant);
  ASSERT_NE(e, nullptr);
  const struct {
    int age;
    float vx, vy;
  } cases[] = {{90, 0.5f, 0.5f},   {180, 0.5f, 0.0f},       {269, 0.5f, -0.49992f}, {271, -0.5f, -0.49992f},
               {450, -0.5f, 0.5f}, {629, -0.5f, -0.49992f}, {631, 0.5f, -0.49992f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.age);
    e->age = c.age;
    e->state = 10;
    e->stateTimer = 0;
    Step();
    EXPECT_NEAR(e->vy, c.vy, 1e-3f);
    EXPECT_EQ(e->vx, c.vx);
  }
}

// State 11: shard launchers 254 at timer2 0, 45 and 90, 80 pixels behind and
// 120 up; back in state 10 on the 151st frame.
TEST_F(Boss120Test, GiantShardLaunchers) {
  CEnemy* e = EnteredBoss(kGiant);
  ASSERT_NE(e, nullptr);
  harness::SpawnRecorder rec;
  std::map<int, Place> at;
  EXPECT_EQ(RunAttack(e, 11, at), 151);
  const auto launchers = ChildrenOf(rec, e);
  ASSERT_EQ(launchers.size(), 3u);
  const int frames[] = {1, 46, 91};
  for (std::size_t i = 0; i < 3; ++i) {
    const auto& l = launchers[i];
    EXPECT_EQ(l.frame, frames[i]);
    EXPECT_EQ(l.type, 254);
    EXPECT_EQ(l.x, at[frames[i]].x - 80.0f * static_cast<float>(e->direction));
    EXPECT_EQ(l.y, at[frames[i]].y - 120.0f);
    EXPECT_EQ(l.direction, e->direction);
  }
  for (const auto& b : rec.trace.bullets) EXPECT_NE(b.firer, e);
  for (const auto& s : rec.trace.sounds) EXPECT_EQ(s.number, 30);  // only the launchers burst
}

// State 12: four aimed shots from the head (pattern 40, kind 54, speed 3,
// damage 6, 90 behind and 240 up) with sound 18 at timer2 80, 120, 160 and
// 200; back on the 251st frame.
TEST_F(Boss120Test, GiantHeadShots) {
  CEnemy* e = EnteredBoss(kGiant);
  ASSERT_NE(e, nullptr);
  harness::SpawnRecorder rec;
  std::map<int, Place> at;
  EXPECT_EQ(RunAttack(e, 12, at), 251);
  const auto bullets = BulletsFrom(rec, e);
  ASSERT_EQ(bullets.size(), 4u);
  std::size_t i = 0;
  for (const int frame : {81, 121, 161, 201}) {
    SCOPED_TRACE(frame);
    const Place s = at[frame];
    const FanSpec shot{40, 54, 6, 3.0f, -90.0f, -240.0f, 0.0f, AimFrom(s.x, s.y), 0.0f, 1};
    EXPECT_EQ(bullets[i].frame, frame);
    ExpectFan(bullets, i, shot, e, s.x, s.y, e->direction);
    ASSERT_EQ(rec.SoundsIn(frame).size(), 1u);
    EXPECT_EQ(rec.SoundsIn(frame)[0], 18);
    ++i;
  }
  EXPECT_EQ(rec.trace.sounds.size(), 4u);
}

// State 14 from its start: from timer2 45 to 219, every third frame, one
// shot (two at slot 0) from the body point of timer2 % 33, pattern 29, kind
// 0, speed 3, damage 6, 20 out, straight ahead +-10 degrees by a fresh roll
// each, sound 39 each; back on the 251st frame.
TEST_F(Boss120Test, GiantBodySpray) {
  const std::map<int, std::vector<Place>> points = {
      {0, {{-90.0f, -290.0f}, {-40.0f, -283.0f}}},
      {3, {{106.0f, -240.0f}}},
      {6, {{94.0f, -210.0f}}},
      {9, {{63.0f, -193.0f}}},
      {12, {{-85.0f, -193.0f}}},
      {15, {{-122.0f, -193.0f}}},
      {18, {{-76.0f, -172.0f}}},
      {21, {{48.0f, -124.0f}}},
      {24, {{8.0f, -82.0f}}},
      {27, {{-122.0f, -53.0f}}},
      {30, {{0.0f, -10.0f}}},
  };
  for (const std::int8_t facing : {-1, 1}) {
    SCOPED_TRACE(static_cast<int>(facing));
    Enemies().Clear();
    CEnemy* e = EnteredBoss(kGiant);
    ASSERT_NE(e, nullptr);
    e->direction = facing;
    playerX_ = facing < 0 ? ViewX() + 96.0f : ViewX() + 460.0f;
    SeedRandom(11);
    std::vector<std::uint32_t> rolls(64);
    for (auto& r : rolls) r = Random() % 20;
    SeedRandom(11);
    harness::SpawnRecorder rec;
    std::map<int, Place> at;
    EXPECT_EQ(RunAttack(e, 14, at), 251);
    ASSERT_EQ(rec.trace.bullets.size(), 64u);
    EXPECT_EQ(CountSound(rec, 39), 64);
    std::size_t i = 0;
    for (int t = 45; t <= 219; t += 3) {
      for (const Place& p : points.at(t % 33)) {
        const float angle = 90.0f - 90.0f * facing + static_cast<float>(rolls[i]) - 10.0f;
        const FanSpec shot{29, 0, 6, 3.0f, p.x, p.y, 20.0f, angle, 0.0f, 1};
        EXPECT_EQ(rec.trace.bullets[i].frame, t + 1);
        ExpectFan(rec.trace.bullets, i, shot, e, at[t + 1].x, at[t + 1].y, facing);
        ++i;
      }
    }
    EXPECT_EQ(e->direction, facing);  // it never turns
  }
}

// --- the change ---

// Beaten, the giant keeps the music and its parts, shudders 5 pixels a frame
// and explodes every 15 frames; on the 60th frame the second form is born
// as its child at its spot, takes the giant's age, puts out its three parts
// and attaches its own full gauge; the giant is gone on its next update, its
// parts with it, and the second form fights on with the input on.
TEST_F(Boss120Test, TheChangeHandsTheFightToTheSecondForm) {
  CEnemy* e = EnteredBoss(kGiant);
  ASSERT_NE(e, nullptr);
  e->age = 200;
  Step(5);
  harness::SpawnRecorder rec;
  const std::int32_t ageAtChange = e->age;
  e->hp = 0;
  std::map<int, Place> at;
  StepNoting(e, 1, at, 1);
  EXPECT_EQ(e->state, 20);
  EXPECT_EQ(e->work3, 2);
  EXPECT_EQ(e->animation, 4);
  EXPECT_EQ(e->counter, ageAtChange);
  EXPECT_EQ(e->harmful, 0);
  EXPECT_EQ(e->shootable, 0);
  EXPECT_EQ(e->vx, 5.0f);
  EXPECT_EQ(e->vy, 0.0f);
  EXPECT_EQ(g_World.display.gaugeHealth, nullptr);
  StepNoting(e, 1, at, 2);
  EXPECT_EQ(e->vx, -5.0f);
  StepNoting(e, 57, at, 3);
  EXPECT_TRUE(OfType(kSecondForm).empty());
  StepNoting(e, 1, at, 60);
  const auto born = rec.EnemiesIn(60);
  ASSERT_EQ(born.size(), 4u);
  EXPECT_EQ(born[0].type, kSecondForm);
  EXPECT_EQ(born[0].parent, e);
  EXPECT_EQ(born[0].x, at[60].x);
  EXPECT_EQ(born[0].y, at[60].y);
  EXPECT_EQ(born[0].direction, e->direction);
  const CEnemy* second = born[0].enemy;
  for (std::size_t i = 1; i < 4; ++i) {
    EXPECT_EQ(born[i].type, 255 + static_cast<int>(i));
    EXPECT_EQ(born[i].parent, second);
  }
  const auto seconds = OfType(kSecondForm);
  ASSERT_EQ(seconds.size(), 1u);
  EXPECT_EQ(seconds[0]->age, ageAtChange + 1);  // its first frame ran at the giant's age
  EXPECT_EQ(g_World.display.gaugeHealth, &seconds[0]->hp);
  EXPECT_EQ(g_World.display.gaugeMaximum, kBossHp);
  EXPECT_EQ(g_World.stageState, StageState::BossGaugeFill);
  EXPECT_EQ(e->alpha, 0);
  EXPECT_EQ(OfType(kGiant).size(), 1u);

  // Four explosions (15, 30, 45, 60), each sound 35 and effect 4 over the body.
  ASSERT_EQ(rec.trace.effects.size(), 4u);
  EXPECT_EQ(CountSound(rec, 35), 4);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(rec.trace.effects[i].frame, 15 * static_cast<int>(i + 1));
    EXPECT_EQ(rec.trace.effects[i].kind, 4);
  }
  EXPECT_EQ(rec.trace.effects[3].x, at[60].x + 192.0f - e->homeX);
  EXPECT_EQ(rec.trace.effects[3].y, at[60].y - e->homeY);

  Step(112);  // the fill freezes every object
  EXPECT_EQ(g_World.stageState, StageState::Play);
  EXPECT_EQ(OfType(kGiant).size(), 1u);
  Step();
  EXPECT_TRUE(OfType(kGiant).empty());
  CEnemy* form = seconds[0];
  EXPECT_EQ(form->state, 10);
  EXPECT_EQ(form->stateTimer, 1);
  EXPECT_EQ(form->animation, 2);
  EXPECT_EQ(form->harmful, 1);
  EXPECT_EQ(form->shootable, 1);
  Step();
  for (const int part : {256, 257, 258}) {
    const auto parts = OfType(part);
    ASSERT_EQ(parts.size(), 1u) << part;
    EXPECT_EQ(parts[0]->parent, form);
  }
  EXPECT_TRUE(rec.trace.music.empty());  // the giant's music plays on
  EXPECT_EQ(g_World.inputEnabled, 1);
  EXPECT_TRUE(rec.trace.drops.empty());
}

// A giant beaten before its entrance ended would hand the fight to its second
// form with the player's input still off: it gives the input back.
TEST_F(Boss120Test, GiantBeatenInItsEntranceGivesTheInputBack) {
  CEnemy* e = SpawnBoss(kGiant, 384.0f, kFloorFeet);
  ASSERT_NE(e, nullptr);
  Step(30);
  ASSERT_EQ(g_World.inputEnabled, 0);
  e->hp = 0;
  Step();
  EXPECT_EQ(e->state, 20);
  EXPECT_EQ(g_World.inputEnabled, 1);
  Step(59);
  ASSERT_EQ(OfType(kSecondForm).size(), 1u);
  Step(114);
  EXPECT_TRUE(OfType(kGiant).empty());
  EXPECT_EQ(OfType(kSecondForm)[0]->state, 10);
  EXPECT_EQ(g_World.inputEnabled, 1);
}

// --- boss 121 ---

// Placed alone it sways from age 0; its three parts and its gauge on the
// first frame, input and music untouched, harmful and shootable from birth;
// state 10 on its second frame.
TEST_F(Boss120Test, SecondFormWithoutParentStartsAtOnce) {
  harness::SpawnRecorder rec;
  CEnemy* e = SpawnBoss(kSecondForm, 384.0f, kFloorFeet);
  ASSERT_NE(e, nullptr);
  Step();
  EXPECT_EQ(e->age, 1);
  const auto parts = rec.EnemiesIn(1);
  ASSERT_EQ(parts.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(parts[i].type, 256 + static_cast<int>(i));
    EXPECT_EQ(parts[i].parent, e);
    EXPECT_EQ(parts[i].x, e->x);
    EXPECT_EQ(parts[i].y, e->y);
  }
  EXPECT_EQ(g_World.display.gaugeHealth, &e->hp);
  EXPECT_EQ(g_World.stageState, StageState::BossGaugeFill);
  EXPECT_EQ(g_World.inputEnabled, 1);
  EXPECT_TRUE(rec.trace.music.empty());
  EXPECT_EQ(e->harmful, 1);
  EXPECT_EQ(e->shootable, 1);
  EXPECT_EQ(e->state, 0);
  Step(112);
  Step();
  EXPECT_EQ(e->state, 10);
  EXPECT_EQ(e->stateTimer, 1);
  EXPECT_EQ(e->animation, 2);
}

// The decision after 16 frames: r < 25 with the boss more than 400 pixels
// right of the view's left edge the balls; r < 33 the back fan; while the
// arc was not the last attack r < 50 the arc; otherwise the head fan at
// stateTimer 10. Every link but the arc clears the arc's block.
TEST_F(Boss120Test, SecondFormDecisionLinks) {
  const struct {
    const char* what;
    float fromLeft;
    std::int32_t arcUsed;
    std::vector<bool> pass;  // the rolls < 25, < 33, < 50 that are drawn
    int state, stateTimer, arcAfter;
  } cases[] = {
      {"balls", 440.0f, 1, {true}, 11, 0, 0},
      {"balls too far left", 300.0f, 1, {true, true}, 12, 0, 0},
      {"back fan", 440.0f, 1, {false, true}, 12, 0, 0},
      {"arc", 440.0f, 0, {false, false, true}, 13, 0, 0},
      {"arc blocked", 440.0f, 1, {false, false, true}, 14, 10, 0},
      {"head fan", 440.0f, 0, {false, false, false}, 14, 10, 0},
  };
  const std::vector<std::uint32_t> bounds = {25, 33, 50};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Enemies().Clear();
    CEnemy* e = EnteredBoss(kSecondForm, c.fromLeft);
    ASSERT_NE(e, nullptr);
    e->work2 = c.arcUsed;
    Step(16);
    ASSERT_EQ(e->state, 10);
    ScriptRolls(bounds, c.pass);
    Step();
    EXPECT_EQ(e->state, c.state);
    EXPECT_EQ(e->stateTimer, c.stateTimer);
    EXPECT_EQ(e->work2, c.arcAfter);
  }
}

// State 11: a bouncing ball 255 with sound 18 at timer2 0, 45 and 90, 176
// pixels in front and 154 up; back on the 151st frame.
TEST_F(Boss120Test, SecondFormBalls) {
  CEnemy* e = EnteredBoss(kSecondForm, 440.0f);
  ASSERT_NE(e, nullptr);
  harness::SpawnRecorder rec;
  std::map<int, Place> at;
  EXPECT_EQ(RunAttack(e, 11, at), 151);
  const auto balls = ChildrenOf(rec, e);
  ASSERT_EQ(balls.size(), 3u);
  const int frames[] = {1, 46, 91};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(balls[i].frame, frames[i]);
    EXPECT_EQ(balls[i].type, 255);
    EXPECT_EQ(balls[i].x, at[frames[i]].x + 176.0f * static_cast<float>(e->direction));
    EXPECT_EQ(balls[i].y, at[frames[i]].y - 154.0f);
    ASSERT_EQ(rec.SoundsIn(frames[i]).size(), 1u);
    EXPECT_EQ(rec.SoundsIn(frames[i])[0], 18);
  }
  EXPECT_TRUE(rec.trace.bullets.empty());
}

// States 12, 13 and 14 each fire once at timer2 30: the back fan (six of
// kind 55 about 130 degrees, sound 22), the arc (six single shots of kind
// 56, 135 pixels out at -40 ... -140, speed 3 + roll % 50 / 10, sound 20;
// it blocks itself afterwards) and the head fan (seven of kind 0 aimed from
// 274 pixels up, sound 20).
TEST_F(Boss120Test, SecondFormFansAndArc) {
  const struct {
    int state, back, sound, bullets, arcAfter;
  } cases[] = {{12, 91, 22, 6, 0}, {13, 181, 20, 6, 1}, {14, 91, 20, 7, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    Enemies().Clear();
    CEnemy* e = EnteredBoss(kSecondForm);
    ASSERT_NE(e, nullptr);
    SeedRandom(5);
    std::vector<std::uint32_t> rolls(6);
    for (auto& r : rolls) r = Random() % 50;
    SeedRandom(5);
    harness::SpawnRecorder rec;
    std::map<int, Place> at;
    EXPECT_EQ(RunAttack(e, c.state, at), c.back);
    EXPECT_EQ(e->work2, c.arcAfter);
    const auto bullets = BulletsFrom(rec, e);
    ASSERT_EQ(bullets.size(), static_cast<std::size_t>(c.bullets));
    for (const auto& snd : rec.trace.sounds) EXPECT_GE(snd.frame, 31);  // bullets may sound as they go
    EXPECT_EQ(rec.SoundsIn(31), std::vector<std::int32_t>{c.sound});
    for (const auto& b : bullets) EXPECT_EQ(b.frame, 31);
    const Place s = at[31];
    if (c.state == 12) {
      ExpectFan(bullets, 0, {48, 55, 6, 3.0f, -80.0f, -120.0f, 0.0f, 130.0f, 10.0f, 6}, e, s.x, s.y, e->direction);
    } else if (c.state == 13) {
      const float angles[] = {-40.0f, -60.0f, -80.0f, -100.0f, -120.0f, -140.0f};
      for (std::size_t i = 0; i < 6; ++i) {
        const float speed = 3.0f + static_cast<float>(rolls[i]) * 0.1f;
        ExpectFan(bullets, i, {40, 56, 6, speed, 0.0f, 0.0f, 135.0f, angles[i], 0.0f, 1}, e, s.x, s.y, e->direction);
      }
    } else {
      const float aim = AimFromHeight(s.x, s.y, 274.0f);
      ExpectFan(bullets, 0, {8, 0, 6, 2.0f, 0.0f, -274.0f, 0.0f, aim, 15.0f, 7}, e, s.x, s.y, e->direction);
    }
  }
}

// The defeat: the music stops, the gauge goes, input off, the rising object
// 238 222 pixels up; the wreck sinks at 0.1, shudders, tilts by 0.05 a frame
// and explodes every 7 frames; the white rises from timer2 61 and holds at
// 255; at 350 sound 47 and the boss vanishes as the white starts falling by
// 2; 60 frames after it is gone item 12 256 pixels above the feet, input
// on, the boss released. The defeat starts once.
TEST_F(Boss120Test, SecondFormDefeatUnderTheWhite) {
  CEnemy* e = EnteredBoss(kSecondForm);
  ASSERT_NE(e, nullptr);
  Step(3);
  harness::SpawnRecorder rec;
  e->hp = 0;
  std::map<int, Place> at;
  StepNoting(e, 1, at, 1);
  ASSERT_EQ(rec.trace.music.size(), 1u);
  EXPECT_EQ(rec.trace.music[0].path, "");
  EXPECT_EQ(e->state, 20);
  EXPECT_EQ(e->work3, 2);
  EXPECT_EQ(e->animation, 4);
  EXPECT_EQ(g_World.display.gaugeHealth, nullptr);
  EXPECT_EQ(g_World.inputEnabled, 0);
  EXPECT_EQ(e->harmful, 0);
  EXPECT_EQ(e->shootable, 0);
  EXPECT_EQ(e->vy, 0.1f);
  EXPECT_EQ(e->angle, -0.05f);
  ASSERT_EQ(rec.trace.enemies.size(), 1u);
  EXPECT_EQ(rec.trace.enemies[0].type, 238);
  EXPECT_EQ(rec.trace.enemies[0].parent, e);
  EXPECT_EQ(rec.trace.enemies[0].x, at[1].x);
  EXPECT_EQ(rec.trace.enemies[0].y, at[1].y - 222.0f);

  std::vector<int> white(1, 0);  // the overlay after each frame, from frame 1
  white.push_back(g_World.overlayAlpha);
  int gone = 0;
  for (int frame = 2; frame <= 700 && gone == 0; ++frame) {
    StepNoting(e, 1, at, frame);
    if (rec.trace.drops.empty()) {
      white.push_back(g_World.overlayAlpha);
      if (white.back() != 0) {
        EXPECT_EQ(g_World.overlayDepth, 1);
      }
      EXPECT_EQ(g_World.inputEnabled, 0) << frame;
    } else {
      gone = frame;
    }
  }
  ASSERT_EQ(gone, 537);
  EXPECT_TRUE(OfType(kSecondForm).empty());
  EXPECT_EQ(g_World.inputEnabled, 1);
  ASSERT_EQ(rec.trace.drops.size(), 1u);
  EXPECT_EQ(rec.trace.drops[0].kind, 12);
  EXPECT_EQ(rec.trace.drops[0].x, at[537].x);
  EXPECT_EQ(rec.trace.drops[0].y, at[537].y - 256.0f);
  EXPECT_EQ(rec.trace.music.size(), 1u);

  const struct {
    int frame, level;
  } levels[] = {{60, 0},    {61, 1},    {314, 254}, {315, 255}, {349, 255},
                {350, 253}, {351, 251}, {476, 1},   {477, 0},   {536, 0}};
  for (const auto& l : levels) EXPECT_EQ(white[static_cast<std::size_t>(l.frame)], l.level) << l.frame;
  ASSERT_EQ(rec.trace.sounds.size(), 51u);  // fifty explosions and the flash
  for (const auto& s : rec.trace.sounds) {
    if (s.number == 47) {
      EXPECT_EQ(s.frame, 350);
    } else {
      EXPECT_EQ(s.number, 35);
      EXPECT_EQ(s.frame % 7, 0);
    }
  }
  for (const auto& fx : rec.trace.effects) {
    EXPECT_EQ(fx.kind, 4);
    EXPECT_GE(fx.x, at[static_cast<int>(fx.frame)].x - 191.0f);
    EXPECT_LE(fx.x, at[static_cast<int>(fx.frame)].x + 192.0f);
  }
}

}  // namespace

// Guns and form-changing enemies: what each gun fires and when, how each
// form hands over to the next, how each one dies, and a seeded soak.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/util/math_tables.h"
#include "game/objects/drop_item_list.h"
#include "game/objects/effect_list.h"
#include "game/objects/enemy_bullet.h"
#include "game/objects/enemy_bullet_list.h"
#include "game/objects/player.h"
#include "game/stage/stage_map.h"
#include "game/world/stage_state.h"
#include "tests/game/enemy/enemy_fixture.h"
#include "tests/support/spawn_recorder.h"

namespace {

using namespace enemy_test;

// The stage's floor under the start, and the pillar beside it (two tiles
// high, x 288 ... 319).
constexpr float kPillarX = 304.0f;
constexpr float kPillarTop = 863.0f;
constexpr float kPlayerX = 240.0f;

struct Place {
  float x, y;
  std::int8_t direction;
};

class GunTest : public EnemyFixture {
 protected:
  void SetUp() override {
    EnemyFixture::SetUp();
    // Shots and contact must not knock the player about or end the stage.
    Player().invulnerable = 1 << 20;
    // Room on both sides, left of the pillar.
    Player().x = kPlayerX;
    floorY_ = Player().y;
  }

  // Steps `frames` frames, noting where `e` stood before each of them (the
  // place its routine fired from); places[f] belongs to recorder frame f.
  void StepWatching(const CEnemy* e, int frames, std::vector<Place>& places) {
    if (places.empty()) places.push_back({});
    for (int i = 0; i < frames; ++i) {
      places.push_back(Alive(e) ? Place{e->x, e->y, e->direction} : Place{});
      ASSERT_TRUE(h_.Step());
    }
  }
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) ASSERT_TRUE(h_.Step());
  }
  CEnemy* FindType(int type) {
    for (CEnemy* e : Enemies().objects)
      if (e->type == type && e->count > 0) return e;
    return nullptr;
  }
  void ClearAll() {
    Enemies().Clear();
    g_World.enemyBulletList->Clear();
  }

  float floorY_ = 0.0f;
};

// One expected bullet, its origin relative to its firer.
struct Shot {
  int frame;
  int pattern, kind, damage;
  float speed, angle, dx, dy;
};

// The bullets of one ShootFan call, its arguments in order: dx here is the
// offset already turned by the facing.
void AddFan(std::vector<Shot>& out, int frame, int pattern, float dx, float dy, float radius, float centre, int count,
            float step, float speed, int damage, int kind) {
  float a = centre - static_cast<float>(count - 1) * step / 2.0f;
  for (int i = 0; i < count; ++i) {
    out.push_back({frame, pattern, kind, damage, speed, a, dx + CosDeg(a) * radius, dy + SinDeg(a) * radius});
    a += step;
  }
}

struct ShotCase {
  std::string what;
  int type;
  float dx;  // spawned this far right of the player
  std::int8_t direction;
  int frames;
  std::vector<Shot> shots;
  std::vector<std::pair<int, int>> sounds;  // (frame, number) of sounds 40 and 44
};

std::vector<ShotCase> ShotCases() {
  std::vector<ShotCase> cases;
  {
    // One slow level bullet toward the player's side from 90 up, at 100 of every 200.
    ShotCase right{"fixed gun, player on its right", 14, -120.0f, 1, 302, {}, {}};
    AddFan(right.shots, 101, 8, 0.0f, -90.0f, 0.0f, 0.0f, 1, 0.0f, 3.0f, 4, 0);
    AddFan(right.shots, 301, 8, 0.0f, -90.0f, 0.0f, 0.0f, 1, 0.0f, 3.0f, 4, 0);
    cases.push_back(right);
    ShotCase left{"fixed gun, player on its left", 14, 120.0f, 1, 102, {}, {}};
    AddFan(left.shots, 101, 8, 0.0f, -90.0f, 0.0f, 180.0f, 1, 0.0f, 3.0f, 4, 0);
    cases.push_back(left);
  }
  for (std::int8_t d : {1, -1}) {
    // Two fans of three at age 10, 4.2 at radius 10 and 5 at radius 20.
    ShotCase c{d > 0 ? "risen shooter facing right" : "risen shooter facing left",
               28,
               d > 0 ? -100.0f : 100.0f,
               d,
               60,
               {},
               {}};
    const float ahead = d > 0 ? 0.0f : 180.0f;
    AddFan(c.shots, 11, 0, 0.0f, -16.0f, 10.0f, ahead, 3, 45.0f, 4.2f, 2, 0);
    AddFan(c.shots, 11, 0, 0.0f, -16.0f, 20.0f, ahead, 3, 45.0f, 5.0f, 2, 0);
    cases.push_back(c);
  }
  for (int type : {30, 43}) {
    // Rounds at 100, 110 and 120 of every 150, at speeds 5, 6 and 7.
    const float level = type == 30 ? 180.0f : 0.0f;
    ShotCase c{type == 30 ? "wall gun firing left" : "wall gun firing right (placed facing left)",
               type,
               150.0f,
               -1,
               272,
               {},
               {}};
    for (int cycle : {0, 150}) {
      for (int r = 0; r < 3; ++r) {
        const int frame = cycle + 101 + 10 * r;
        const float s = 5.0f + static_cast<float>(r);
        AddFan(c.shots, frame, 0, 0.0f, -32.0f, 10.0f, level, 1, 0.0f, s, 2, 0);
        AddFan(c.shots, frame, 0, 0.0f, 0.0f, 10.0f, level, 1, 0.0f, s, 2, 0);
        AddFan(c.shots, frame, 0, 0.0f, -16.0f, 10.0f, level, 2, 150.0f, s, 2, 0);
      }
    }
    cases.push_back(c);
  }
  {
    // Lobbed kind-46 bombs at 110, 150 and 190, from 34 ahead and 24 up.
    ShotCase right{"mortar facing right", 54, -150.0f, -1, 312, {}, {}};
    ShotCase left{"mortar facing left", 54, 150.0f, 1, 192, {}, {}};
    const float rightAngles[] = {-85.0f, -80.0f, -75.0f};
    const float leftAngles[] = {-95.0f, -110.0f, -125.0f};
    const int ages[] = {110, 150, 190};
    for (int i = 0; i < 3; ++i) {
      AddFan(right.shots, ages[i] + 1, 8, 34.0f, -24.0f, 0.0f, rightAngles[i], 1, 0.0f, 12.0f, 4, 46);
      AddFan(left.shots, ages[i] + 1, 8, -34.0f, -24.0f, 0.0f, leftAngles[i], 1, 0.0f, 12.0f, 4, 46);
    }
    AddFan(right.shots, 311, 8, 34.0f, -24.0f, 0.0f, -85.0f, 1, 0.0f, 12.0f, 4, 46);
    cases.push_back(right);
    cases.push_back(left);
  }
  {
    // A ring of twelve at 60, the two emitters at 80; then every 180 frames.
    ShotCase c{"floating turret", 314, 150.0f, 1, 262, {}, {}};
    for (int start : {0, 180}) {
      AddFan(c.shots, start + 61, 12, 0.0f, -24.0f, 0.0f, 0.0f, 12, 30.0f, 4.0f, 6, 0);
      AddFan(c.shots, start + 81, 50, 0.0f, -16.0f, 30.0f, 90.0f, 1, 0.0f, 1.0f, 0, 18);
      AddFan(c.shots, start + 81, 50, 0.0f, -16.0f, 30.0f, -90.0f, 1, 0.0f, 1.0f, 0, 19);
      c.sounds.push_back({start + 61, 40});
      c.sounds.push_back({start + 81, 44});
    }
    cases.push_back(c);
  }
  for (std::int8_t d : {1, -1}) {
    // Three bullets ahead at age 5, from 5 pixels right of it whatever its facing.
    ShotCase c{d > 0 ? "pop-up gun shown facing right" : "pop-up gun shown facing left", 335, 100.0f, d, 60, {}, {}};
    AddFan(c.shots, 6, 0, 5.0f, -10.0f, 0.0f, d > 0 ? 0.0f : 180.0f, 3, 45.0f, 4.0f, 4, 0);
    cases.push_back(c);
  }
  for (int type : {348, 350}) {
    for (std::int8_t d : {1, -1}) {
      // Five double shots at 30 ... 70, 45 degrees further round each time:
      // over the top (348) or under the feet (350) from ahead to behind.
      ShotCase c{std::to_string(type) + (d > 0 ? " facing right" : " facing left"),
                 type,
                 d > 0 ? -120.0f : 120.0f,
                 1,
                 120,
                 {},
                 {}};
      const float sweep = (type == 348 ? -45.0f : 45.0f) * static_cast<float>(d);
      for (int n = 0; n < 5; ++n) {
        const float a = (d > 0 ? 0.0f : 180.0f) + sweep * static_cast<float>(n);
        const int frame = 31 + 10 * n;
        AddFan(c.shots, frame, 0, 0.0f, -16.0f, 10.0f, a, 1, 0.0f, 4.0f, 4, 0);
        AddFan(c.shots, frame, 0, 0.0f, -16.0f, 10.0f, a, 1, 0.0f, 5.0f, 4, 0);
        c.sounds.push_back({frame, 40});
      }
      cases.push_back(c);
    }
  }
  return cases;
}

TEST_F(GunTest, EachGunFiresWhatAndWhenItShould) {
  for (const ShotCase& c : ShotCases()) {
    SCOPED_TRACE(c.what);
    ClearAll();
    CEnemy* e = SpawnType(c.type, Player().x + c.dx, Player().y, c.direction);
    ASSERT_NE(e, nullptr);
    e->hp = 1000;
    harness::SpawnRecorder rec;
    std::vector<Place> at;
    StepWatching(e, c.frames, at);

    std::vector<const SpawnTrace::Bullet*> fired;
    for (const auto& b : rec.trace.bullets)
      if (b.firer == e) fired.push_back(&b);
    ASSERT_EQ(fired.size(), c.shots.size());
    for (std::size_t i = 0; i < fired.size(); ++i) {
      const auto& b = *fired[i];
      const Shot& s = c.shots[i];
      SCOPED_TRACE(i);
      EXPECT_EQ(b.frame, s.frame);
      EXPECT_EQ(b.pattern, s.pattern);
      EXPECT_EQ(b.kind, s.kind);
      EXPECT_EQ(b.damage, s.damage);
      EXPECT_FLOAT_EQ(b.speed, s.speed);
      EXPECT_NEAR(b.angle, s.angle, 1e-4f);
      const Place& from = at[static_cast<std::size_t>(s.frame)];
      EXPECT_NEAR(b.x, from.x + s.dx, 1e-3f);
      EXPECT_NEAR(b.y, from.y + s.dy, 1e-3f);
    }
    std::vector<std::pair<int, int>> sounds;
    for (const auto& s : rec.trace.sounds)
      if (s.number == 40 || s.number == 44) sounds.push_back({static_cast<int>(s.frame), s.number});
    EXPECT_EQ(sounds, c.sounds);
  }
}

// The types a form change may create, leaving out the two-frame parts and
// puffs the guns make all the time.
bool IsForm(int type) { return type != 18 && type != 19 && type != 32; }

TEST_F(GunTest, EachFormTurnsIntoTheNextAtItsFrame) {
  const struct {
    const char* what;
    int type;
    float dx;   // spawned this far right of the player
    int frame;  // recorder frame of the change; 0: none within `frames`
    int next;
    bool asChild;  // the two-form turrets hand their hit points down
    int frames;
  } cases[] = {
      {"waiting turret, player far", 347, 200.0f, 182, 348, true, 200},
      {"waiting turret, player near", 347, 100.0f, 62, 348, true, 100},
      {"waiting turret, player just too far", 347, 128.0f, 182, 348, true, 200},
      {"firing turret", 348, 200.0f, 121, 347, true, 130},
      {"waiting dipping turret, player far", 349, -200.0f, 182, 350, true, 200},
      {"waiting dipping turret, player near", 349, -127.0f, 62, 350, true, 100},
      {"firing dipping turret", 350, 100.0f, 121, 349, true, 130},
      {"hidden pop-up gun, player near", 334, 149.0f, 31, 335, false, 60},
      {"hidden pop-up gun, player far", 334, 150.0f, 0, 0, false, 100},
      {"shown pop-up gun", 335, 200.0f, 61, 334, false, 70},
      {"waiting leaper, player near", 25, 100.0f, 6, 26, false, 20},
      {"waiting leaper, player 149 to its left", 25, 149.0f, 6, 26, false, 20},
      {"waiting leaper, player 149 to its right", 25, -149.0f, 6, 26, false, 20},
      {"waiting leaper, player 150 to its left", 25, 150.0f, 0, 0, false, 60},
      {"waiting leaper, player far", 25, -150.0f, 0, 0, false, 60},
      {"waiting shooter, player near", 27, -100.0f, 31, 28, false, 40},
      {"risen shooter", 28, -140.0f, 72, 27, false, 80},
      {"trap, player to its right", 15, -100.0f, 72, 14, false, 80},
      {"trap, player 229 to its left", 15, 229.0f, 72, 14, false, 80},
      {"trap, player 230 to its left", 15, 230.0f, 0, 0, false, 100},
      {"trap for a passing player, passed", 16, -101.0f, 72, 14, false, 80},
      {"trap for a passing player, not yet passed", 16, -100.0f, 0, 0, false, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ClearAll();
    CEnemy* e = SpawnType(c.type, Player().x + c.dx, Player().y, 1);
    ASSERT_NE(e, nullptr);
    harness::SpawnRecorder rec;
    std::vector<Place> at;
    StepWatching(e, c.frames, at);
    std::vector<const SpawnTrace::Enemy*> made;
    for (const auto& r : rec.trace.enemies)
      if (IsForm(r.type)) made.push_back(&r);
    if (c.frame == 0) {
      EXPECT_TRUE(made.empty());
      EXPECT_TRUE(Alive(e));
      continue;
    }
    ASSERT_FALSE(made.empty());
    const auto& r = *made.front();
    EXPECT_EQ(r.frame, c.frame);
    EXPECT_EQ(r.type, c.next);
    EXPECT_EQ(r.set, c.next / 100);
    EXPECT_EQ(r.index, c.next % 100);
    const Place& from = at[static_cast<std::size_t>(c.frame)];
    EXPECT_EQ(r.x, from.x);
    EXPECT_EQ(r.y, from.y);
    EXPECT_EQ(r.direction, from.direction);
    EXPECT_EQ(r.parent != nullptr, c.asChild);
    EXPECT_FALSE(Alive(e));  // released in the frame of the change
  }
}

TEST_F(GunTest, TheFixedGunRenewsItsTwoPartsEveryFrame) {
  CEnemy* e = SpawnType(14, Player().x + 120.0f, Player().y, -1);
  ASSERT_NE(e, nullptr);
  harness::SpawnRecorder rec;
  Step(5);
  for (int frame = 1; frame <= 5; ++frame) {
    std::multiset<int> types;
    for (const auto& r : rec.EnemiesIn(frame)) {
      types.insert(r.type);
      EXPECT_EQ(r.x, e->x);
      EXPECT_EQ(r.y, e->y);
      EXPECT_EQ(r.direction, -1);
    }
    EXPECT_EQ(types, (std::multiset<int>{18, 19})) << frame;
  }
  // Each part lives two updates.
  int parts = 0;
  for (const CEnemy* p : Enemies().objects) parts += (p->type == 18 || p->type == 19) ? 1 : 0;
  EXPECT_EQ(parts, 4);
  EXPECT_EQ(e->counter, -1);  // the player is on its left
  EXPECT_EQ(e->direction, -1);
}

// The fixed gun raises its barrel (animation 1) at age 40 of every 200 and
// lowers it (animation 0) at 100, as it fires.
TEST_F(GunTest, TheFixedGunRaisesItsBarrelAt40AndLowersItAt100) {
  CEnemy* e = SpawnType(14, Player().x + 120.0f, Player().y, -1);
  ASSERT_NE(e, nullptr);
  const struct {
    int updates;  // the last one ran at age updates - 1
    std::int16_t animation;
  } steps[] = {{40, 0}, {41, 1}, {100, 1}, {101, 0}, {240, 0}, {241, 1}};
  int done = 0;
  for (const auto& s : steps) {
    Step(s.updates - done);
    done = s.updates;
    EXPECT_EQ(e->animation, s.animation) << "after " << s.updates << " updates";
  }
}

TEST_F(GunTest, TheLeaperLeapsAndWaitsAgainWhereItLands) {
  Player().x = 150.0f;  // the leap to his left stays clear of the pillar
  CEnemy* e = SpawnType(26, Player().x + 60.0f, Player().y, 1);
  ASSERT_NE(e, nullptr);
  const float x0 = e->x;
  harness::SpawnRecorder rec;
  Step(1);
  EXPECT_EQ(e->direction, -1);  // toward the player
  EXPECT_EQ(e->vx, -2.5f);
  EXPECT_EQ(e->vy, -13.5f);  // -14, then the first frame's gravity
  Step(53);
  EXPECT_TRUE(Alive(e));
  EXPECT_TRUE(rec.trace.enemies.empty());
  Step(1);  // the update of age 54 finds the floor
  ASSERT_EQ(rec.trace.enemies.size(), 1u);
  const auto& r = rec.trace.enemies.front();
  EXPECT_EQ(r.frame, 55);
  EXPECT_EQ(r.type, 25);
  EXPECT_EQ(r.x, x0 - 2.5f * 54.0f);
  EXPECT_EQ(r.y, floorY_);
  EXPECT_EQ(r.direction, -1);
  EXPECT_FALSE(Alive(e));
}

// The risen shooter turns to the player only while it is younger than 50
// frames: the update at age 49 still turns it, the one at age 50 does not.
TEST_F(GunTest, TheRisenShooterFacesThePlayerOnlyWhileYoungerThan50) {
  CEnemy* e = SpawnType(28, Player().x + 100.0f, Player().y, 1);
  ASSERT_NE(e, nullptr);
  Step(49);  // ages 0 ... 48
  EXPECT_EQ(e->direction, -1);
  EXPECT_EQ(e->x, Player().x + 100.0f);
  Player().x = e->x + 100.0f;
  Step(1);  // age 49
  EXPECT_EQ(e->direction, 1);
  Player().x = e->x - 100.0f;
  Step(1);  // age 50
  EXPECT_EQ(e->direction, 1);
  Step(1);  // age 51: it walks the way it last faced
  EXPECT_EQ(e->vx, 3.0f);
}

TEST_F(GunTest, TheRisenShooterWalksOffALedgeAndCrouchesWhereItLands) {
  // On top of the pillar, the player on its left.
  CEnemy* e = Spawn(0, 28, kPillarX, kPillarTop, 1);
  ASSERT_NE(e, nullptr);
  harness::SpawnRecorder rec;
  Step(51);
  EXPECT_EQ(e->x, kPillarX);  // stands still until it walks
  Step(1);
  EXPECT_EQ(e->vx, -3.0f);
  EXPECT_EQ(e->direction, -1);
  std::vector<Place> at;
  int frames = 52;
  while (Alive(e) && frames < 120) {
    StepWatching(e, 1, at);
    ++frames;
  }
  EXPECT_GT(frames, 72);  // later than on flat ground: it fell first
  const SpawnTrace::Enemy* made = nullptr;
  for (const auto& r : rec.trace.enemies)
    if (r.type == 27) made = &r;
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->y, floorY_);
  EXPECT_LT(made->x, 288.0f - 12.0f);  // off the pillar's left edge
}

TEST_F(GunTest, TheDroppingTrapWaitsAboveTheViewUntilThePlayerComesNear) {
  CEnemy* e = SpawnType(17, Player().x + 250.0f, Player().y);
  ASSERT_NE(e, nullptr);
  const float x = e->x;
  harness::SpawnRecorder rec;
  Step(100);
  EXPECT_TRUE(Alive(e));
  EXPECT_EQ(e->y, ViewY() - 32.0f);
  EXPECT_EQ(e->vy, 0.0f);
  EXPECT_EQ(e->counter, 0);
  Player().x = x - 200.0f;  // not yet: armed nearer than 200
  Step(1);
  EXPECT_EQ(e->counter, 0);
  Player().x = x - 199.0f;
  Step(1);
  EXPECT_EQ(e->counter, 1);
  EXPECT_EQ(e->vy, 0.0f);
  Step(1);  // armed, it falls gathering 0.5 a frame
  EXPECT_EQ(e->vy, 0.5f);
  Step(1);
  EXPECT_EQ(e->vy, 1.0f);
  int frames = 3;
  while (Alive(e) && frames < 200) {
    Step(1);
    ++frames;
  }
  ASSERT_FALSE(rec.trace.enemies.empty());
  const auto& r = rec.trace.enemies.front();
  EXPECT_EQ(r.type, 14);
  EXPECT_EQ(r.x, x);
  EXPECT_EQ(r.y, floorY_);
}

// Armed, the dropping trap gathers 0.5 a frame up to 24 and never falls
// faster: over a hole in the floor it falls on at 24.
TEST_F(GunTest, TheDroppingTrapFallsNoFasterThan24) {
  EnemyPattern(0, 17).flags |= 128;     // followed below the view
  const float x = Player().x + 150.0f;  // near enough to be armed at once
  const int column = static_cast<int>(x) / 32;
  const int row = static_cast<int>(floorY_) / 32 + 1;
  for (int c = column - 1; c <= column + 1; ++c) {
    StageScreen* s = Map().stageData.ScreenAt(c / kScreenTileColumns, row / kScreenTileRows);
    ASSERT_NE(s, nullptr);
    s->chip[1][TileIndex(c, row)] = s->chip[1][TileIndex(c, row - 1)];  // the open tile above it
    s->sheet[1][TileIndex(c, row)] = s->sheet[1][TileIndex(c, row - 1)];
  }
  CEnemy* e = SpawnType(17, x, Player().y);
  ASSERT_NE(e, nullptr);
  bool reachedCap = false;
  for (int update = 1; update <= 80; ++update) {
    Step(1);
    ASSERT_TRUE(Alive(e)) << update;
    EXPECT_EQ(e->counter, 1) << update;
    // Held above the view for two updates, then 0.5 more each.
    const float vy = std::fmin(0.5f * static_cast<float>(std::max(update - 2, 0)), 24.0f);
    ASSERT_EQ(e->vy, vy) << update;
    reachedCap = reachedCap || e->vy == 24.0f;
  }
  EXPECT_TRUE(reachedCap);
  EXPECT_GT(e->y, floorY_);  // through the hole
}

TEST_F(GunTest, ATrapOnceArmedOpensEvenWhenThePlayerRetreats) {
  CEnemy* e = SpawnType(15, Player().x + 200.0f, Player().y);
  ASSERT_NE(e, nullptr);
  harness::SpawnRecorder rec;
  Step(5);
  EXPECT_EQ(e->counter, 1);
  EXPECT_EQ(e->stateTimer, 5);
  EXPECT_EQ(e->animation, 0);
  Player().x = e->x - 300.0f;  // well out of reach
  Step(1);
  EXPECT_EQ(e->animation, 1);  // shown at count 5
  Step(65);
  EXPECT_EQ(e->stateTimer, 71);
  EXPECT_TRUE(rec.trace.enemies.empty());
  Step(1);
  // The gun, and the two parts it makes on its first frame.
  ASSERT_EQ(rec.trace.enemies.size(), 3u);
  EXPECT_EQ(rec.trace.enemies.front().type, 14);
  EXPECT_EQ(rec.trace.enemies.front().frame, 72);
}

TEST_F(GunTest, TheTwoFormTurretsShareOnePoolOfHitPoints) {
  for (int formA : {347, 349}) {
    SCOPED_TRACE(formA);
    ClearAll();
    CEnemy* a = SpawnType(formA, Player().x + 100.0f, Player().y);
    ASSERT_NE(a, nullptr);
    a->hp = 2;  // hit down below the pattern's 3
    Step(62);
    CEnemy* b = FindType(formA + 1);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->parent, nullptr);  // form A is gone
    EXPECT_EQ(b->childParam, 2.0f);
    EXPECT_EQ(b->hp, 2);
    b->hp = 1;  // damage to form B goes back as well
    Step(120);
    CEnemy* back = FindType(formA);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->hp, 1);
    EXPECT_EQ(back->childParam, 1.0f);
  }
}

TEST_F(GunTest, AWaitingTurretFarFromTheViewLeavesEvenWhenNeverCulled) {
  EnemyPattern(3, 47).flags |= kPatternNeverCulled;
  EnemyPattern(3, 44).flags |= kPatternNeverCulled;
  const float far = ViewX() + 512.0f + 256.0f + 40.0f;
  CEnemy* turret = Spawn(3, 47, far, ViewY() + 300.0f);
  CEnemy* still = Spawn(3, 44, far, ViewY() + 300.0f);  // no routine: the flag keeps it
  ASSERT_NE(turret, nullptr);
  ASSERT_NE(still, nullptr);
  Step(1);
  EXPECT_FALSE(Alive(turret));
  EXPECT_TRUE(Alive(still));
}

TEST_F(GunTest, PuffEmittersPuffSixTimesACycleAndEachPuffLastsNineFrames) {
  for (int type : {31, 44}) {
    SCOPED_TRACE(type);
    ClearAll();
    CEnemy* e = SpawnType(type, Player().x + 150.0f, Player().y, -1);
    ASSERT_NE(e, nullptr);
    e->hp = 0;  // hit points mean nothing to it
    harness::SpawnRecorder rec;
    Step(200);
    std::vector<int> frames;
    for (const auto& r : rec.trace.enemies) {
      EXPECT_EQ(r.type, 32);
      EXPECT_EQ(r.x, e->x);
      EXPECT_EQ(r.y, e->y - 16.0f);
      EXPECT_EQ(r.direction, type == 44 ? 1 : -1);
      frames.push_back(r.frame);
    }
    EXPECT_EQ(frames, (std::vector<int>{107, 115, 123, 131, 139, 147}));
    EXPECT_TRUE(Alive(e));
  }
  ClearAll();
  CEnemy* puff = SpawnType(32, Player().x + 150.0f, Player().y);
  ASSERT_NE(puff, nullptr);
  Step(9);
  EXPECT_TRUE(Alive(puff));
  EXPECT_EQ(puff->scale, 0.5f);
  Step(1);  // released by its update at age 9
  EXPECT_FALSE(Alive(puff));
}

TEST_F(GunTest, EachTypeDiesItsOwnDeathOrIgnoresItsHitPoints) {
  const struct {
    int type;
    int effect;  // -1: it ignores its hit points
    float raise;
  } cases[] = {
      {14, 4, 0.0f},   {25, 0, 0.0f},   {26, 0, 0.0f},   {27, 0, 0.0f},   {28, 0, 0.0f},  {30, 0, 0.0f},
      {43, 0, 0.0f},   {54, 0, 0.0f},   {314, 0, 0.0f},  {335, 0, 16.0f}, {347, 0, 0.0f}, {348, 0, 16.0f},
      {349, 0, 32.0f}, {350, 0, 16.0f}, {15, -1, 0.0f},  {16, -1, 0.0f},  {17, -1, 0.0f}, {31, -1, 0.0f},
      {32, -1, 0.0f},  {44, -1, 0.0f},  {334, -1, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    ClearAll();
    // Far enough that nothing is armed.
    CEnemy* e = SpawnType(c.type, Player().x + 240.0f, Player().y, 1);
    ASSERT_NE(e, nullptr);
    e->hp = 0;
    const float x = e->x, y = e->y;
    harness::SpawnRecorder rec;
    Step(1);
    if (c.effect < 0) {
      EXPECT_TRUE(Alive(e));
      EXPECT_TRUE(rec.trace.effects.empty());
      EXPECT_TRUE(rec.trace.drops.empty());
      continue;
    }
    EXPECT_FALSE(Alive(e));
    ASSERT_EQ(rec.trace.effects.size(), 1u);
    EXPECT_EQ(rec.trace.effects[0].kind, c.effect);
    EXPECT_EQ(rec.trace.effects[0].x, x);
    EXPECT_EQ(rec.trace.effects[0].y, y - c.raise);
    // A random drop, at the feet.
    ASSERT_LE(rec.trace.drops.size(), 1u);
    for (const auto& d : rec.trace.drops) {
      EXPECT_EQ(d.x, x);
      EXPECT_EQ(d.y, y);
    }
    // Nothing is left behind: no form, and the mortar no platform.
    EXPECT_TRUE(rec.trace.enemies.empty());
  }
}

TEST_F(GunTest, OnlyTheFlinchingTypesTurnInvincibleWhenHit) {
  const struct {
    int type;
    bool flinches;
  } cases[] = {{14, true},  {25, true},  {26, true},   {27, true},   {28, true},   {30, true},   {43, true},
               {54, true},  {314, true}, {335, false}, {347, false}, {348, false}, {349, false}, {350, false},
               {15, false}, {16, false}, {17, false},  {31, false},  {44, false},  {334, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    ClearAll();
    CEnemy* e = SpawnType(c.type, Player().x + 240.0f, Player().y, 1);
    ASSERT_NE(e, nullptr);
    e->hp = 100;
    e->hit = 1;
    Step(1);
    // Five frames, one already counted down by the update.
    EXPECT_EQ(e->invincible, c.flinches ? 4 : 0);
    EXPECT_EQ(e->hit, 0);
  }
}

TEST_F(GunTest, SoakEveryTypeAliveThenKilledLeavesNothingBehindIt) {
  const int types[] = {14, 15, 16, 17, 25, 26, 27, 28, 30, 31, 32, 43, 44, 54, 314, 334, 335, 347, 348, 349, 350};
  // Types of this family and the parts and puffs they make.
  const std::set<int> family = {14, 15, 16, 17, 18,  19,  25,  26,  27,  28,  30, 31,
                                32, 43, 44, 54, 314, 334, 335, 347, 348, 349, 350};
  // Only these may outlive their hit points for good.
  const std::set<int> undying = {31, 44};
  SeedRandom(2411u);
  // Every type twice, near enough on either side to arm every trap and
  // waiting form, one on the floor and one a little above it. The trap that
  // waits to be passed would rightly stay shut with the player on its left.
  for (int type : types) {
    SCOPED_TRACE(type);
    ASSERT_NE(SpawnType(type, Player().x + (type == 16 ? -110.0f : 100.0f), Player().y, -1), nullptr);
    ASSERT_NE(SpawnType(type, Player().x - 140.0f, Player().y - 40.0f, 1), nullptr);
  }
  const auto check = [&](bool kill) {
    for (CEnemy* e : Enemies().objects) {
      ASSERT_FALSE(std::isnan(e->x) || std::isnan(e->y) || std::isnan(e->vx) || std::isnan(e->vy)) << e->type;
      if (kill && family.count(e->type) != 0) e->hp = 0;
    }
    for (const CEnemyBullet* b : g_World.enemyBulletList->objects) {
      ASSERT_FALSE(std::isnan(b->x) || std::isnan(b->y) || std::isnan(b->vx) || std::isnan(b->vy)) << b->kind;
    }
    ASSERT_LT(Enemies().Count(), 200u);
    ASSERT_EQ(g_World.stageState, StageState::Play);
  };
  for (int i = 0; i < 300; ++i) {
    Step(1);
    check(false);
  }
  for (int i = 0; i < 300; ++i) {
    check(true);
    Step(1);
  }
  // Puffs of the emitters still come and go.
  int emitters = 0;
  for (const CEnemy* e : Enemies().objects) {
    EXPECT_TRUE(undying.count(e->type) != 0 || (e->type == 32 && e->age <= 9)) << e->type;
    emitters += undying.count(e->type) != 0 ? 1 : 0;
  }
  EXPECT_EQ(emitters, 4);
}

}  // namespace

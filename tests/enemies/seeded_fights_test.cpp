// Every boss fought to its defeat from a few seeds, as one table: the
// defeat and its bookkeeping, the gauge let go, no NaN, bounded object
// counts, every attack state entered across the seeds, and the same seed
// giving the same trace.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "game/world/world.h"
#include "tests/enemies/boss_arenas.h"
#include "tests/enemies/boss_fixture.h"

namespace {

using namespace boss_test;

// How a row stages its fight beyond an entered boss in the flat arena.
using Staging = void (*)(BossFixture& t, BossFixture::FightScript& script);
// Checks a row makes after each fight, while the world is as the fight left
// it, and after the last.
using AfterFight = void (*)(const Fight& f);
using AfterAll = void (*)();

struct SeededFightRow {
  const char* name;
  int boss;
  std::uint32_t seeds;  // fights with seeds 1 ... seeds
  std::vector<int> drops;
  std::size_t enemiesBelow, bulletsBelow;
  std::vector<std::int32_t> states;  // entered across the seeds
  std::uint32_t replaySeed;
  int replayFrames;  // frames of the replayed fight compared
  Staging staging = nullptr;
  AfterFight after = nullptr;
  bool detachesGauge = true;
  AfterAll afterAll = nullptr;
};

void InputBackOn(const Fight&) { EXPECT_EQ(g_World.inputEnabled, 1); }

// 108 leaps between perches; it never leaves the room.
void StagePerches(BossFixture& t, BossFixture::FightScript& s) {
  BuildPerches(t);
  t.Player().y = t.ViewY() + 319.0f;  // pacing the left B ledge
  t.Player().vy = 0.0f;
  s.boss = [&t] {
    CEnemy* e = t.EnteredBoss(108, 448.0f);
    if (e) e->y = t.ViewY() + 287.0f, e->work2 = 0;
    return e;
  };
  s.playerFromLeft = [](int frame, const CEnemy*) {
    const int p = frame % 100;
    return 100.0f + static_cast<float>(p < 50 ? p : 100 - p);
  };
  s.next = [&t](CEnemy* e, const SpawnTrace&) -> CEnemy* {
    if (!t.Alive(e)) return nullptr;
    const float fromLeft = e->x - t.ViewX(), feet = e->y - t.ViewY();
    EXPECT_TRUE(fromLeft >= 32.0f && fromLeft <= 480.0f && feet >= 0.0f && feet <= 400.0f) << fromLeft << ", " << feet;
    return e;
  };
}

// 109 fights without music or sounds of its own.
void Silent(const Fight& f) {
  EXPECT_TRUE(f.trace.music.empty());
  for (const auto& s : f.trace.sounds) EXPECT_EQ(s.number, 3) << "only the gauge's ticks";
  InputBackOn(f);
}

void CraftNeverCulled(BossFixture& t, BossFixture::FightScript&) {
  t.EnemyPattern(2, 37).flags |= kNeverCulled;  // the craft comes from 512 pixels left
}
void Departs(const Fight& f) {
  EXPECT_TRUE(f.states.count(18));
  InputBackOn(f);
}

// 112 fights from under its ground, blows landing only while it is out.
void StageBurrowingGround(BossFixture& t, BossFixture::FightScript& s) {
  BuildBurrowingGround(t);
  t.Player().y = t.ViewY() + kBurrowingGround - 1.0f;
  t.Player().vy = 0.0f;
  s.boss = [&t] {
    CEnemy* e = t.EnteredBoss(112, 256.0f);
    if (e) {
      e->y = t.ViewY() + kBurrowingGround - 1.0f;
      e->alpha = 0;
      e->harmful = e->shootable = 0;
    }
    return e;
  };
}

// 120 changes into 121 (a boss of its own); the fight goes on with it.
struct ChangeOfForms {
  bool changed = false, musicStoppedBeforeChange = false;
  std::vector<std::int32_t> secondDecisions;  // the attacks the second form chose, in order
};
ChangeOfForms g_change;
std::set<std::int32_t> g_giantStates;  // across the seeds

void StageChangeOfForms(BossFixture& t, BossFixture::FightScript& s) {
  t.EnemyPattern(kBossBank, 21).hitPoints = kBossHp;  // born of the giant, not spawned here
  t.EnemyPattern(kBossBank, 21).flags |= kNeverCulled;
  s.boss = [&t] {
    g_change = {};
    return t.EnteredBoss(120);
  };
  s.next = [&t, before = std::int32_t{0}](CEnemy*, const SpawnTrace& trace) mutable -> CEnemy* {
    const auto giants = t.OfType(120), seconds = t.OfType(121);
    if (!giants.empty()) {
      g_giantStates.insert(giants[0]->state);
      return giants[0];
    }
    if (seconds.size() != 1u) return nullptr;
    if (!g_change.changed) {
      g_change.changed = true;
      g_change.musicStoppedBeforeChange = !trace.music.empty();
      before = seconds[0]->state;
    }
    CEnemy* second = seconds[0];
    if (before == 10 && second->state != 10) g_change.secondDecisions.push_back(second->state);
    before = second->state;
    return second;
  };
}
void ChangedOnce(const Fight& f) {
  EXPECT_TRUE(g_change.changed);
  EXPECT_FALSE(g_change.musicStoppedBeforeChange);
  const auto& d = g_change.secondDecisions;
  EXPECT_GT(d.size(), 4u);
  for (std::size_t i = 1; i < d.size(); ++i) EXPECT_FALSE(d[i] == 13 && d[i - 1] == 13) << "the arc twice running";
  InputBackOn(f);
}
void GiantAttackedInEveryWay() {
  for (const int st : {10, 11, 12, 14, 20}) EXPECT_TRUE(g_giantStates.count(st)) << "giant state " << st;
}

void EventObjectsOff(BossFixture& t, BossFixture::FightScript& s) {
  s.boss = [&t] {
    g_World.eventObjectsEnabled = 0;
    return t.EnteredBoss(122);
  };
}
void EventObjectsBackOn(const Fight& f) {
  EXPECT_EQ(g_World.eventObjectsEnabled, 1);
  InputBackOn(f);
}

// 123 wakes as the player comes near and fights with its arm throughout;
// heavier blows below 200 hp bring it under 140, light ones let it decide
// a few times while weak. The view centres on the player wherever the
// area's edges allow: a player kept at a place of the view's right half
// would drag the view along, away from the boss and its arm, so until the
// boss decides he stands still in the stage, 100 pixels left of it, and
// walks in the left half (the view at the area's edge) only from then on.
// A fight cut short before that leaves the view 28 pixels on, so the
// replays run past the first decision: both start from the same view.
void StageWaking(BossFixture& t, BossFixture::FightScript& s) {
  s.boss = [&t] { return t.SpawnBoss(123, 384.0f, kFloorFeet); };
  s.playerFromLeft = [&t, x = 0.0f](int frame, const CEnemy* e) mutable {
    if (frame == 0) x = e->x - 100.0f;
    if (e->state == 10) {
      const int p = frame % 400;
      x = t.ViewX() + 40.0f + static_cast<float>(p < 200 ? p : 400 - p);
    }
    return x - t.ViewX();
  };
  s.blow = [](const CEnemy* e) -> std::int16_t { return e->hp > 200 ? 7 : e->hp >= 140 ? 20 : 5; };
  s.next = [&t](CEnemy* e, const SpawnTrace&) -> CEnemy* {
    if (!t.Alive(e)) return nullptr;
    if (e->state != 0 && e->state != 20) {
      for (const int part : {240, 241, 243}) EXPECT_EQ(t.OfType(part).size(), 1u) << part;
    }
    return e;
  };
}

void FormKeepsItsHitPoints(BossFixture& t, BossFixture::FightScript&) {
  t.EnemyPattern(kObjectBank, 45).hitPoints = 250;
  t.EnemyPattern(kObjectBank, 45).flags |= kNeverCulled;
}
// 124 from its first form (object 245) on: blows land on the form while it
// is there.
void StageFromTheFirstForm(BossFixture& t, BossFixture::FightScript& s) {
  FormKeepsItsHitPoints(t, s);
  s.boss = [&t] { return t.SpawnBoss(124, 100.0f, 100.0f); };
  s.next = [&t, boss = static_cast<CEnemy*>(nullptr)](CEnemy* e, const SpawnTrace&) mutable -> CEnemy* {
    if (!boss) boss = e;
    if (!t.Alive(boss)) return nullptr;
    const auto forms = t.OfType(245);
    return forms.empty() ? boss : forms[0];
  };
  s.blow = [](const CEnemy*) -> std::int16_t { return 20; };
}
void FormGone(const Fight& f) {
  EXPECT_TRUE(f.states.count(10));
  InputBackOn(f);
}

const SeededFightRow kSeededFights[] = {
    {"Boss101", 101, 4, {11}, 200, 3000, {10, 11, 12, 13, 14, 15, 16, 30}, 3, 200},
    {"Boss102", 102, 4, {11}, 200, 3000, {10, 11, 12, 13, 14, 18, 30}, 2, 200},
    {"Boss103", 103, 4, {11}, 200, 3000, {10, 11, 12, 13, 14, 15, 19, 20}, 2, 300},
    {"Boss104", 104, 4, {11}, 200, 3000, {10, 11, 12, 13, 14, 15, 16, 17}, 2, 300},
    {"Boss105", 105, 4, {11}, 50, 500, {10, 11, 12, 13, 14, 15}, 2, 300},
    {"Boss106", 106, 8, {11}, 50, 3000, {10, 11, 12, 13, 14, 15, 16, 17, 18, 19}, 2, 300},
    {"Boss107", 107, 4, {11}, 200, 3000, {10, 11, 12, 13, 14, 15, 16, 17, 18}, 3, 300},
    {"Boss108OverThePerches", 108, 4, {11}, 200, 3000, {10, 11, 12, 13, 14, 15}, 3, 300, StagePerches},
    {"Boss109Silently", 109, 4, {11}, 200, 3000, {10, 11, 12, 13, 14, 15, 16, 30}, 1, 200, nullptr, Silent},
    {"Boss110ToTheDeparture", 110, 4, {}, 40, 800, {11, 12, 13, 14, 15, 16}, 1, 600, CraftNeverCulled, Departs, false},
    {"Boss111", 111, 3, {10}, 80, 400, {10, 11, 12, 13, 14, 20}, 1, 600, nullptr, InputBackOn},
    {"Boss112FromUnderground", 112, 3, {10}, 60, 1000, {10, 11, 12, 13, 14, 15, 20}, 3, 700, StageBurrowingGround},
    {"Boss119", 119, 4, {10}, 60, 1000, {10, 11, 12, 13, 14, 15, 20}, 3, 400},
    {"Boss120ThroughTheChange",
     120,
     4,
     {12},
     100,
     1000,
     {10, 11, 12, 13, 14, 20},
     3,
     400,
     StageChangeOfForms,
     ChangedOnce,
     true,
     GiantAttackedInEveryWay},
    {"Boss122WithoutAnItem", 122, 4, {}, 50, 1000, {10, 11, 12, 13, 20}, 3, 400, EventObjectsOff, EventObjectsBackOn},
    {"Boss123FromWaking",
     123,
     3,
     {13},
     50,
     2000,
     {0, 10, 11, 12, 13, 14, 15, 16, 20},
     1,
     1000,
     StageWaking,
     InputBackOn},
    {"Boss124", 124, 3, {10}, 50, 1000, {10, 11, 12, 13, 20}, 2, 600, FormKeepsItsHitPoints, InputBackOn},
    {"Boss124FromTheFirstForm", 124, 1, {10}, 50, 1000, {}, 1, 600, StageFromTheFirstForm, FormGone},
};

class SeededFights : public BossFixture, public ::testing::WithParamInterface<SeededFightRow> {
 protected:
  Fight Fought(const SeededFightRow& row, std::uint32_t seed, int limit) {
    FightScript script{.boss = [this, &row] { return EnteredBoss(row.boss); }};
    if (row.staging) row.staging(*this, script);
    return RunFight(script, seed, limit);
  }
};

TEST_P(SeededFights, EndInTheDefeatAndReplay) {
  const SeededFightRow& row = GetParam();
  std::set<std::int32_t> states;
  for (std::uint32_t seed = 1; seed <= row.seeds; ++seed) {
    SCOPED_TRACE(seed);
    const Fight f = Fought(row, seed, 30000);
    ASSERT_TRUE(f.defeated);
    EXPECT_TRUE(f.allFinite);
    if (row.detachesGauge) {
      EXPECT_TRUE(f.gaugeDetached);
    }
    EXPECT_EQ(f.drops, row.drops);
    EXPECT_LT(f.mostEnemies, row.enemiesBelow);
    EXPECT_LT(f.mostBullets, row.bulletsBelow);
    if (row.after) row.after(f);
    states.insert(f.states.begin(), f.states.end());
  }
  for (const int s : row.states) EXPECT_TRUE(states.count(s)) << "state " << s;
  if (row.afterAll) row.afterAll();
  // The replay starts after a finished fight: the stage state is fresh again.
  const Fight first = Fought(row, row.replaySeed, row.replayFrames);
  EXPECT_EQ(Fought(row, row.replaySeed, row.replayFrames).traceHash, first.traceHash);
}

INSTANTIATE_TEST_SUITE_P(Bosses, SeededFights, ::testing::ValuesIn(kSeededFights),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

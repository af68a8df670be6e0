#pragma once
// The kit of the boss tests: the stage's first screen turned into a flat
// room with a wall on each side (feet at view y + 447, walls in tile columns
// 0 and 15, so the arena runs from view x + 32 to view x + 480), a player
// kept safe at a scripted place, the boss patterns never culled and given
// the hit points of a real boss, helpers to run the entrance, damage the
// boss and pick random seeds whose first draws take a branch, and the one
// fight runner: every fight starts from the stage state the fixture began
// with, so one fight's end (a clear item taken, the input switched off)
// never reaches the next.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "enemies/enemy_common.h"
#include "engine/util/math_tables.h"
#include "game/objects/drop_item_list.h"
#include "game/objects/enemy.h"
#include "game/objects/player.h"
#include "game/stage/stage_data.h"
#include "game/stage/stage_map.h"
#include "game/world/game_rules.h"
#include "game/world/stage_state.h"
#include "tests/game/enemy/enemy_fixture.h"
#include "tests/support/spawn_recorder.h"

namespace boss_test {

inline constexpr int kBossBank = 1;    // boss 100 + i at index i
inline constexpr int kObjectBank = 2;  // object 200 + i at index i
inline constexpr std::int16_t kBossHp = 280;
inline constexpr float kFloorFeet = 447.0f;  // feet on the floor, from the view's top
inline constexpr std::uint32_t kNeverCulled = 128;

// Raw Random() draws a branch test sees: draws[i] % n < bound ...
using DrawTest = std::function<bool(const std::vector<std::uint32_t>&)>;

// Rolls a decision makes: Random() % 100 against a bound, and whether the
// roll passes (falls below it).
using Rolls = std::vector<std::pair<std::uint32_t, bool>>;

// Where a boss stood.
struct Place {
  float x, y;
};

// What a seeded fight to the defeat showed.
struct Fight {
  bool defeated = false;
  SpawnTrace trace;  // everything the fight made and played
  int frames = 0;
  std::set<std::int32_t> states;  // every state the boss was in
  std::size_t mostEnemies = 0;
  std::size_t mostBullets = 0;
  bool allFinite = true;
  bool gaugeDetached = false;
  std::vector<int> drops;       // item kinds dropped
  std::uint64_t traceHash = 0;  // the boss's path, states and every spawn
};

// The world's stage bookkeeping a fight may change on its way to the end.
struct StageBookkeeping {
  std::int32_t stageState = 0, stageStateTimer = 0, freezeTimer = 0;
  std::uint8_t inputEnabled = 0, eventObjectsEnabled = 0, overlayDepth = 0, overlayAlpha = 0;
  std::uint32_t bossBeaten[16] = {};
  float shakeX = 0.0f, shakeY = 0.0f, shakeAmplitude = 0.0f, shakePhase = 0.0f;

  static StageBookkeeping Now() {
    StageBookkeeping b;
    b.stageState = g_World.stageState, b.stageStateTimer = g_World.stageStateTimer;
    b.freezeTimer = g_World.freezeTimer, b.inputEnabled = g_World.inputEnabled;
    b.eventObjectsEnabled = g_World.eventObjectsEnabled;
    b.overlayDepth = g_World.overlayDepth, b.overlayAlpha = g_World.overlayAlpha;
    std::copy(std::begin(g_World.bossBeaten), std::end(g_World.bossBeaten), b.bossBeaten);
    b.shakeX = g_World.shakeX, b.shakeY = g_World.shakeY;
    b.shakeAmplitude = g_World.shakeAmplitude, b.shakePhase = g_World.shakePhase;
    return b;
  }
  void Restore() const {
    g_World.stageState = stageState, g_World.stageStateTimer = stageStateTimer;
    g_World.freezeTimer = freezeTimer, g_World.inputEnabled = inputEnabled;
    g_World.eventObjectsEnabled = eventObjectsEnabled;
    g_World.overlayDepth = overlayDepth, g_World.overlayAlpha = overlayAlpha;
    std::copy(std::begin(bossBeaten), std::end(bossBeaten), g_World.bossBeaten);
    g_World.shakeX = shakeX, g_World.shakeY = shakeY;
    g_World.shakeAmplitude = shakeAmplitude, g_World.shakePhase = shakePhase;
    g_World.display.HideBossGauge();
  }
};

// Public, so that the stagings of the seeded-fight table can use it.
class BossFixture : public enemy_test::EnemyFixture {
 public:
  using EnemyFixture::Alive;
  using EnemyFixture::Enemies;
  using EnemyFixture::EnemyPattern;
  using EnemyFixture::Player;
  using EnemyFixture::SpawnType;
  using EnemyFixture::ViewX;
  using EnemyFixture::ViewY;

  void SetUp() override {
    EnemyFixture::SetUp();
    BuildArena();
    playerX_ = ViewX() + 96.0f;
    fresh_ = StageBookkeeping::Now();
  }

  // Makes a tile of the view's screen solid (brick) or open.
  void SetSolid(int column, int row, bool solid) {
    const int sx = static_cast<int>(ViewX()) / 512, sy = static_cast<int>(ViewY()) / 480;
    StageScreen* screen = Map().stageData.grid[sx][sy].get();
    ASSERT_NE(screen, nullptr);
    screen->chip[1][TileIndex(column, row)] = solid ? 4 : 0;
  }
  // Solid where `solid(column, row)` says, open elsewhere, over the screen.
  void BuildRoom(const std::function<bool(int column, int row)>& solid) {
    for (int c = 0; c < 16; ++c) {
      for (int r = 0; r < 15; ++r) SetSolid(c, r, solid(c, r));
    }
  }
  // Floor row 14 across the screen, walls in columns 0 and 15, nothing else.
  void BuildArena() {
    BuildRoom([](int c, int r) { return c == 0 || c == 15 || r == 14; });
  }

  // A boss object (or a puppet boss) on screen, from the view's top-left.
  CEnemy* Object(int type, CEnemy* parent, float fromLeft = 256.0f, float fromTop = 240.0f, std::int8_t direction = 1) {
    const int bank = type / 100, index = type % 100;
    EnemyPattern(bank, index).flags |= kNeverCulled;
    return SpawnType(type, ViewX() + fromLeft, ViewY() + fromTop, direction, parent);
  }
  // A boss that runs no routine (type 113) standing in for an object's
  // parent, from the view's top-left.
  CEnemy* Puppet(float fromLeft = 256.0f, float fromTop = 100.0f, std::int8_t direction = -1) {
    return SpawnBoss(113, fromLeft, fromTop, direction);
  }
  // Objects of one type alive now.
  std::vector<CEnemy*> OfType(int type) {
    std::vector<CEnemy*> found;
    for (CEnemy* o : Enemies().objects)
      if (o->type == type) found.push_back(o);
    return found;
  }

  // A boss (or boss object) of the demo banks, never culled and with the hit
  // points of a real boss when it is one.
  CEnemy* SpawnBoss(int type, float fromLeft, float fromTop, std::int8_t direction = -1) {
    const int bank = type / 100, index = type % 100;
    EnemyPattern(bank, index).flags |= kNeverCulled;
    CEnemy* e = Spawn(bank, index, ViewX() + fromLeft, ViewY() + fromTop, direction);
    if (e && bank == kBossBank) e->hp = kBossHp;
    return e;
  }

  // A boss standing on the floor in state 10 with its gauge attached, as
  // after its entrance (which the framework test runs frame by frame; it is
  // skipped here because it takes some 250 frames).
  CEnemy* EnteredBoss(int type, float fromLeft = 384.0f) {
    CEnemy* e = SpawnBoss(type, fromLeft, kFloorFeet);
    if (!e) return nullptr;
    e->age = 1;  // past the first-frame set-up
    e->state = 10;
    e->SetAnimation(1);
    enemy_rules::FacePlayer(*e);
    g_World.display.AttachBossGauge(&e->hp);
    return e;
  }

  // One frame with the player kept alive where the script puts him.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      CPlayer& p = Player();
      p.invulnerable = 1000;
      p.hp[0] = p.hp[1] = game_rules::kFullHealth;
      p.x = playerX_;
      ASSERT_TRUE(h_.Step());
    }
  }

  // A player shot's damage, applied as the hit test does after the passes.
  void Damage(CEnemy* e, std::int16_t amount) {
    if (e->invincible != 0 || e->shootable == 0) return;
    e->hp = static_cast<std::int16_t>(e->hp - amount);
    e->hit = 1;
  }

  // Steps (the player kept safe) until `done` holds after a frame; false if
  // it did not within `limit` frames.
  bool StepUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
      Step();
      if (::testing::Test::HasFatalFailure()) return false;
      if (done()) return true;
    }
    return false;
  }
  // The bullets `e` fired in a frame the recorder saw.
  static std::vector<SpawnTrace::Bullet> Own(const harness::SpawnRecorder& rec, std::int64_t frame, const CEnemy* e) {
    std::vector<SpawnTrace::Bullet> own;
    for (const auto& b : rec.BulletsIn(frame))
      if (b.firer == e) own.push_back(b);
    return own;
  }

  // Seeds the generator with the first seed whose next draws pass `test`;
  // the boss must be the only object drawing in the frames that follow.
  static std::uint32_t SeedWhere(int draws, const DrawTest& test) {
    for (std::uint32_t seed = 1; seed < 200000; ++seed) {
      SeedRandom(seed);
      std::vector<std::uint32_t> d(static_cast<std::size_t>(draws));
      for (auto& v : d) v = Random();
      if (test(d)) {
        SeedRandom(seed);
        return seed;
      }
    }
    ADD_FAILURE() << "no seed takes the branch";
    return 0;
  }

  // Seeds the generator so that its next draws pass or fail as `rolls` says.
  static void ScriptRolls(const Rolls& rolls) {
    SeedWhere(static_cast<int>(rolls.size()), [&](const std::vector<std::uint32_t>& d) {
      for (std::size_t i = 0; i < rolls.size(); ++i)
        if ((d[i] % 100 < rolls[i].first) != rolls[i].second) return false;
      return true;
    });
  }
  // The same with the bounds and the outcomes apart: only the first
  // pass.size() bounds are rolled.
  static void ScriptRolls(const std::vector<std::uint32_t>& bounds, const std::vector<bool>& pass) {
    Rolls rolls;
    for (std::size_t i = 0; i < pass.size(); ++i) rolls.emplace_back(bounds[i], pass[i]);
    ScriptRolls(rolls);
  }

  // Runs the state from its first frame until the boss is back in state 10;
  // the frame it got there (0 if it did not within `limit`).
  int RunAttack(CEnemy* e, int state, int limit = 600) {
    Enter(e, state);
    for (int frame = 1; frame <= limit; ++frame) {
      Step();
      if (e->state == 10) return frame;
    }
    return 0;
  }
  // RunAttack, noting where the boss stood as each frame began (the place
  // its routine fired from in that frame).
  int RunAttack(CEnemy* e, int state, std::map<int, Place>& at, int limit = 600) {
    Enter(e, state);
    for (int frame = 1; frame <= limit; ++frame) {
      at[frame] = {e->x, e->y};
      Step();
      if (e->state == 10) return frame;
    }
    return 0;
  }
  // The bullets `e` fired itself (some kinds split into more).
  static std::vector<SpawnTrace::Bullet> BulletsFrom(const harness::SpawnRecorder& rec, const CEnemy* e) {
    std::vector<SpawnTrace::Bullet> found;
    for (const auto& b : rec.trace.bullets)
      if (b.firer == e) found.push_back(b);
    return found;
  }
  // How many of the bullets fly at each speed.
  static std::map<float, int> SpeedCounts(const std::vector<SpawnTrace::Bullet>& bullets) {
    std::map<float, int> counts;
    for (const auto& b : bullets) ++counts[b.speed];
    return counts;
  }

  // Puts a standing boss in state `state` from its first frame.
  static void Enter(CEnemy* e, std::int32_t state) {
    e->state = state;
    e->stateTimer = 0;
    e->timer2 = 0;
    e->phase = 0;
  }

  static bool Finite(const CEnemy* e) {
    return std::isfinite(e->x) && std::isfinite(e->y) && std::isfinite(e->vx) && std::isfinite(e->vy);
  }

  float FloorY() { return ViewY() + kFloorFeet; }

  // The aim angle from a boss standing at (x, y) to the player now.
  float AimFrom(float x, float y) {
    const CPlayer& p = Player();
    return std::atan2(p.y - static_cast<float>(p.height / 2) - (y - 16.0f), p.x - x) * 180.0f / 3.1415f;
  }

  // How a seeded fight is staged; every part but `boss` has a default.
  struct FightScript {
    // The boss as the fight starts (before the seed is set).
    std::function<CEnemy*()> boss;
    // The player's place at a frame, from the view's left edge; by default
    // walking to and fro in the left half, where the view does not follow him.
    std::function<float(int frame, const CEnemy* boss)> playerFromLeft = [](int frame, const CEnemy*) {
      const int t = frame % 420;
      return 40.0f + static_cast<float>(t < 210 ? t : 420 - t);
    };
    // Run before each frame, after the player is placed.
    std::function<void(CEnemy* boss)> beforeFrame = nullptr;
    // The blow landed every 40 frames: light while the boss is strong, so
    // that it attacks a while.
    std::function<std::int16_t(const CEnemy* boss)> blow = [](const CEnemy* e) -> std::int16_t {
      return e->hp > 200 ? 7 : 20;
    };
    // After each frame: the boss fought on, or null when the fight is over
    // (counted as the defeat). By default the boss while it is alive.
    std::function<CEnemy*(CEnemy* boss, const SpawnTrace& trace)> next = nullptr;
  };

  // A boss fought from its first decision to its defeat: a player walking to
  // and fro across the arena, a blow every 40 frames.
  Fight RunFight(int type, std::uint32_t seed, int limit = 30000) {
    return RunFight({.boss = [this, type] { return EnteredBoss(type); }}, seed, limit);
  }

  // A staged fight: a blow on the boss fought every 40 frames; the boss's
  // path, states and hit points and every spawn go into the trace hash.
  Fight RunFight(const FightScript& script, std::uint32_t seed, int limit = 30000) {
    Fight f;
    ClearObjects();
    fresh_.Restore();
    harness::SpawnRecorder rec;
    CEnemy* e = script.boss();
    if (!e) return f;
    SeedRandom(seed);
    std::uint64_t h = 1469598103934665603ull;
    const auto mix = [&h](double v) {
      h ^= static_cast<std::uint64_t>(static_cast<std::int64_t>(v * 64.0));
      h *= 1099511628211ull;
    };
    for (int frame = 0; frame < limit; ++frame) {
      playerX_ = ViewX() + script.playerFromLeft(frame, e);
      if (script.beforeFrame) script.beforeFrame(e);
      Step();
      if (::testing::Test::HasFatalFailure()) return f;
      for (const CEnemy* o : Enemies().objects) f.allFinite = f.allFinite && Finite(o);
      f.mostEnemies = std::max(f.mostEnemies, Enemies().Count());
      f.mostBullets = std::max(f.mostBullets, g_World.enemyBulletList->Count());
      CEnemy* fought = script.next ? script.next(e, rec.trace) : (Alive(e) ? e : nullptr);
      if (!fought) {
        f.defeated = true;
        f.frames = frame + 1;
        break;
      }
      e = fought;
      f.states.insert(e->state);
      mix(e->x), mix(e->y), mix(e->state), mix(e->hp);
      if (frame % 40 == 0) Damage(e, script.blow(e));
    }
    f.gaugeDetached = g_World.display.gaugeHealth == nullptr;
    for (const auto& d : rec.trace.drops) f.drops.push_back(d.kind);
    for (const auto& b : rec.trace.bullets) mix(b.frame), mix(b.pattern), mix(b.kind), mix(b.x), mix(b.angle);
    for (const auto& c : rec.trace.enemies) mix(c.frame), mix(c.type), mix(c.x), mix(c.y);
    f.traceHash = h;
    f.trace = rec.trace;
    ClearObjects();  // nothing of this fight may reach the next one
    return f;
  }

  // Empties every list a fight fills (effects too: some draw random numbers).
  void ClearObjects() {
    Enemies().Clear();
    g_World.enemyBulletList->Clear();
    g_World.dropItemList->Clear();
    g_World.effectList->Clear();
  }

  float playerX_ = 0.0f;
  StageBookkeeping fresh_;
};

}  // namespace boss_test

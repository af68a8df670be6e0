// Spawners, props, traps and stage events: objects more than fighters.
// Spawners 10, 12, 48, 56, 60-63 and 339-343 and what they release (11, 49,
// 55); the wind blower 47; the falling spike 59; the appearing blocks 300 and
// 301; breakable blocks and containers 326, 330-332 with the remains 333;
// props 8, 317-320, 323, 324; the blackout 322; the music markers 327-329.
#include <cmath>
#include <cstdint>

#include "enemies/enemy_common.h"
#include "enemies/families.h"
#include "game/objects/enemy.h"
#include "game/objects/player.h"
#include "game/world/sound_ids.h"
#include "game/world/world.h"

namespace {
using namespace enemy_rules;

CPlayer* ThePlayer() { return g_World.player.get(); }

// --- Spawners and what they release ---

constexpr std::int32_t kSpawnerPeriod = 30;  // type 10 tries for a new flier this often
constexpr std::int32_t kDispenserPeriod = 60;
constexpr float kDispenserReach = 200.0f;  // the player must be nearer than this, horizontally
constexpr float kThrowRise = -9.0f;
constexpr float kThrowGravity = 0.3f;
constexpr float kThrowMaxFall = 12.0f;
constexpr float kThrowFlight = 100.0f;  // frames the throw takes to reach the player's x
constexpr float kSpinPerFrame = 10.0f;  // degrees
constexpr std::int32_t kDripPeriod = 32;
constexpr std::int32_t kDripSpread = 128;  // drops fall from x, x + 32, x + 64, x + 96
constexpr std::int32_t kDropLife = 28;

// The child spawner: one flier at a time; it freezes while its flier lives.
void Behaviour010(CEnemy& e) {
  if (e.hp <= 0) {
    // The flier goes with it. Removal is safe even when the flier dies or is
    // culled in this same frame: the list deletes an object whose count has
    // fallen to zero or below once, after its last routine call.
    if (!e.children.empty()) e.children.front()->Release();
    g_World.SpawnEffect(1, e.x, e.y, e.direction);
    g_World.DropItem(0, e.x, e.y);
    e.Release();
    return;
  }
  FlinchOnHit(e);
  if (e.age % kSpawnerPeriod == 0 && e.children.empty()) e.SpawnChild(0, 2, e.x, e.y - 16.0f, e.direction);
  if (e.children.empty()) e.Animate();
}

// The thrown object: lobbed at the player's x, spinning, through walls.
void Behaviour011(CEnemy& e) {
  e.angle = static_cast<float>(e.age) * kSpinPerFrame;
  if (e.hp <= 0) {
    g_World.SpawnEffect(0, e.x, e.y, e.direction);
    e.Release();
    return;
  }
  FlinchOnHit(e);
  if (e.age == 1) {
    const CPlayer* player = ThePlayer();
    e.vx = player ? (player->x - e.x) / kThrowFlight : 0.0f;
    e.vy = kThrowRise;
  } else {
    e.vy += kThrowGravity;
  }
  if (e.vy > kThrowMaxFall) e.vy = kThrowMaxFall;
  e.Animate();
}

// The dispenser: throws a type-11 object from 64 pixels up while the player is near.
void Behaviour012(CEnemy& e) {
  if (e.hp <= 0) {
    g_World.SpawnEffect(4, e.x, e.y, e.direction);
    g_World.DropItem(-1, e.x, e.y);
    e.Release();
    return;
  }
  FlinchOnHit(e);
  const CPlayer* player = ThePlayer();
  if (e.age % kDispenserPeriod == 0 && player && std::fabs(player->x - e.x) < kDispenserReach) {
    g_World.SpawnEnemy(0, 11, e.x, e.y - 64.0f, e.direction);
  }
  e.Animate();
}

// The drip source: a drop every 32 frames of play, stepping 32 pixels along.
void Behaviour056(CEnemy& e) {
  const std::int32_t t = g_World.playTimer;
  if (t % kDripPeriod == 0) {
    e.SpawnChild(0, 55, e.x + static_cast<float>(t % kDripSpread), e.y - 32.0f, 1);
  }
  e.Animate();
}

// The drop a drip source lets fall: shown for 28 frames.
void Behaviour055(CEnemy& e) {
  if (e.age >= kDropLife) {
    e.Release();
    return;
  }
  e.Animate();
}

// --- The spark launcher and its floor spark ---

constexpr float kSparkSpeed = 4.5f;
constexpr std::int32_t kSparkAgeLimit = 901;  // in the spark's doubled age: about 450 frames
constexpr std::int32_t kSparkTrailPeriod = 3;

// The spark launcher: a spark each time its animation enters frame 1 on screen.
void Behaviour048(CEnemy& e) {
  if (StandardDeathIfDown(e)) return;
  if (e.age == 0) e.counter = e.counter2 = e.phase = 0;
  if (e.frameIndex == 1 && e.tick == 0 && e.IsOnScreen()) {
    g_World.SpawnEnemy(0, 49, e.x + static_cast<float>(e.direction) * 20.0f, e.y - 10.0f, e.direction);
  }
  FlinchOnHit(e);
  e.Animate();
}

void ReverseDirection(CEnemy& e) { e.direction = static_cast<std::int8_t>(-e.direction); }

// The floor spark: runs along floors at 4.5, turns at walls, drops at ledges;
// shots never touch it and its age runs at double speed.
void Behaviour049(CEnemy& e) {
  // Leaving goes on through the rest of the frame; nothing below releases again.
  if (!e.IsOnScreen() || e.age >= kSparkAgeLimit) e.Release();
  e.invincible = kOrdinaryInvincibility;
  if (e.age == 0) {
    e.vx = 0.0f;
    e.vy = kSparkSpeed;
  }
  if (e.age % kSparkTrailPeriod == 0) {
    g_World.SpawnEffectWithParam(20, e.x, e.y - 10.0f, e.direction, static_cast<float>(Roll(360)));
  }
  ++e.age;
  if (static_cast<float>(e.direction) * e.vx > 0.0f && e.vy == 0.0f) {  // running
    const bool wall = e.HitWall();
    e.vy = kSparkSpeed;
    e.vx = 0.0f;
    if (e.ProbeFloor() != 0) {
      if (wall) ReverseDirection(e);
      e.vy = 0.0f;
      e.vx = kSparkSpeed * static_cast<float>(e.direction);
    }
  }
  if (e.vx == 0.0f && e.vy > 0.0f && e.ProbeFloor() != 0) {  // falling, and landed
    e.vy = 0.0f;
    e.vx = kSparkSpeed * static_cast<float>(e.direction);
    if (e.HitWallStop()) ReverseDirection(e);
  }
  e.Animate();
}

// --- The wind blower ---

// Frames 0-1 of its animation are the idle look, 2-3 the blowing look; frame
// 4 is only ever entered to be sent back to 2.
constexpr std::int32_t kBlowFrames = 180;  // blowing ends once counter exceeds this
constexpr std::int32_t kIdleFrames = 120;
constexpr std::int32_t kWindMax = 40;
constexpr float kWindPushPerStep = 0.05f;
constexpr std::int32_t kGustPeriod = 5;

// The wind blower: blows the player left for 181 frames, rests 121.
void Behaviour047(CEnemy& e) {
  if (StandardDeathIfDown(e)) return;
  auto& spellFrames = e.counter;
  auto& wind = e.counter2;
  auto& started = e.phase;
  if (e.age == 0) spellFrames = wind = started = 0;
  ++spellFrames;
  if (e.frameIndex == 0 || e.frameIndex == 1) {
    wind = 0;
    if (spellFrames > kIdleFrames || started == 0) {
      spellFrames = 0;
      started = 1;
      e.SetFrame(2);
      return;
    }
  } else if (e.frameIndex == 2 || e.frameIndex == 3) {
    if (wind < kWindMax) ++wind;
    if (e.age % kGustPeriod == 0) {
      const auto tilt = static_cast<float>(Roll(60) - 30);  // drawn before the height
      const auto rise = static_cast<float>(Roll(40));
      g_World.SpawnEffectWithParam(19, e.x + static_cast<float>(e.direction) * 30.0f, e.y - rise, e.direction, tilt);
    }
    CPlayer* player = ThePlayer();
    // Whatever way the blower faces, it pushes a player on its left.
    if (player && player->x < e.x && e.IsOnScreen()) player->pushX = -static_cast<float>(wind) * kWindPushPerStep;
    if (spellFrames > kBlowFrames) {
      spellFrames = 0;
      e.SetFrame(0);
      return;
    }
  }
  FlinchOnHit(e);
  e.Animate();
  // Each look loops on its own pair of frames.
  if (e.frameIndex == 2 && e.tick == 0) e.SetFrame(0);
  if (e.frameIndex == 4 && e.tick == 0) e.SetFrame(2);
}

// --- The falling spike ---

constexpr float kSpikeReach = 64.0f;  // the player must come within this, horizontally
constexpr float kSpikeGravity = 1.0f;

// The falling spike: drops once the player passes below and shatters on the floor.
void Behaviour059(CEnemy& e) {
  if (StandardDeathIfDown(e)) return;
  auto& falling = e.phase;
  if (e.age == 0) e.counter = falling = e.stateTimer = e.timer2 = 0;
  if (falling == 0) {
    const CPlayer* player = ThePlayer();
    // The fall starts on the next frame.
    if (player && e.x - player->x > -kSpikeReach && e.x - player->x < kSpikeReach) falling = 1;
  } else {
    e.vy += kSpikeGravity;  // no cap: it is short-lived
    if (e.LandOnFloor() != 0) {
      g_World.SpawnEffect(0, e.x, e.y, e.direction);
      e.Release();
      return;
    }
  }
  e.Animate();
}

// --- Appearing blocks and their starters ---

constexpr std::int32_t kBlockSpell = 120;  // frames shown, and frames hidden
constexpr std::int32_t kBlockCycle = 240;  // the starters' play-timer cycle

// The appearing block, hidden: shows again after 120 frames.
void Behaviour300(CEnemy& e) {
  if (e.age == kBlockSpell) {
    e.SpawnChild(3, 1, e.x, e.y, e.direction);
    e.Release();
    return;
  }
  e.Animate();
}

// The appearing block, shown: sounds when it appears on screen, hides after 120 frames.
void Behaviour301(CEnemy& e) {
  if (e.age == 0 && e.IsOnScreen()) g_World.PlaySE(se::kBlockAppears);  // a block appears
  if (e.age == kBlockSpell) {
    e.SpawnChild(3, 0, e.x, e.y, e.direction);
    e.Release();
    return;
  }
  e.Animate();
}

// A starter waits for its quarter of the play timer's cycle and becomes a shown block.
void StartBlockAt(CEnemy& e, std::int32_t cycleFrame) {
  if (g_World.playTimer % kBlockCycle == cycleFrame) {
    e.SpawnChild(3, 1, e.x, e.y, e.direction);
    e.Release();
    return;
  }
  e.Animate();
}
// The block starters, a quarter of the cycle apart.
void Behaviour060(CEnemy& e) { StartBlockAt(e, 59); }
void Behaviour061(CEnemy& e) { StartBlockAt(e, 119); }
void Behaviour062(CEnemy& e) { StartBlockAt(e, 179); }
void Behaviour063(CEnemy& e) { StartBlockAt(e, 239); }

// --- Breakable things ---

// A breakable block standing still; it breaks with an effect raised `rise` pixels and no drop.
void BreakableBlock(CEnemy& e, float rise) {
  if (e.hp <= 0) {
    g_World.SpawnEffect(0, e.x, e.y - rise, e.direction);
    e.Release();
    return;
  }
  e.vx = e.vy = 0.0f;
  e.Animate();
}
// The tall breakable block.
void Behaviour326(CEnemy& e) { BreakableBlock(e, 32.0f); }
// The low breakable block.
void Behaviour330(CEnemy& e) { BreakableBlock(e, 16.0f); }

// Breaks into its remains (type 333) with a sound, and nothing else unless told.
bool BreakIntoRemains(CEnemy& e, std::int32_t sound) {
  if (e.hp > 0) {
    e.vx = e.vy = 0.0f;
    e.Animate();
    return false;
  }
  e.SpawnChild(3, 33, e.x, e.y, e.direction);
  g_World.PlaySE(sound);
  return true;
}

// The breakable prop that leaves remains.
void Behaviour331(CEnemy& e) {
  if (BreakIntoRemains(e, se::kPropBreaks)) e.Release();  // a prop breaking
}

// The container: leaves remains and an item, more often a small energy than a small health.
void Behaviour332(CEnemy& e) {
  if (!BreakIntoRemains(e, se::kContainerBreaks)) return;  // a container breaking
  g_World.DropItem(Roll(100) < 51 ? 3 : 1, e.x, e.y - 32.0f);
  e.Release();
}

// The remains of a broken prop or container.
void Behaviour333(CEnemy& e) {
  e.vx = e.vy = 0.0f;
  e.Animate();
}

// --- Props and the blackout ---

// The still prop: not even animated.
void Behaviour008(CEnemy& e) { e.vx = e.vy = 0.0f; }

// The animated prop, always facing right (also types 318-320, 323 and 324).
void Behaviour317(CEnemy& e) {
  if (e.age == 0) e.direction = 1;
  e.Animate();
}
void Behaviour323(CEnemy& e) { Behaviour317(e); }
void Behaviour324(CEnemy& e) { Behaviour317(e); }

// The blackout: black over the back tile layer, renewed every frame.
void Behaviour322(CEnemy& e) {
  g_World.SetFlash(255, 0, 0, 0, 2);
  e.Animate();
}

// --- The boss rush's music markers: each acts once and goes ---

constexpr std::uint32_t kRushBosses = 8;

// Brings the stage music back after a boss of the rush has been beaten.
void Behaviour327(CEnemy& e) {
  if (g_World.bossRushCount[0] != 0 && g_World.bossBeaten[0] != 0) {
    g_World.bossBeaten[0] = 0;
    g_World.PlayBGM("data/BGM/stage10.ogg");
  }
  e.Release();
}

// Starts the last music once every boss of the rush is beaten.
void Behaviour328(CEnemy& e) {
  if (g_World.bossRushCount[0] == kRushBosses) {
    g_World.PlayBGM("data/BGM/stage11.ogg");
    g_World.bossRushCount[0] = kRushBosses + 1;
  }
  e.Release();
}

// Silences the music.
void Behaviour329(CEnemy& e) {
  g_World.StopBGM();
  e.Release();
}

// --- Delayed launchers of object 259 ---

// At `launchAge` sends an object 259 toward the middle of the view; stays afterwards.
void LaunchAfter(CEnemy& e, std::int32_t launchAge) {
  if (e.age == launchAge) {
    const float viewX = ViewX();
    const std::int8_t toward = e.x - viewX > 256.0f ? -1 : 1;
    e.SpawnChild(2, 59, e.x, e.y - 16.0f, toward);
  }
  e.Animate();
}
// The delayed launchers, 35 frames apart.
void Behaviour339(CEnemy& e) { LaunchAfter(e, 5); }
void Behaviour340(CEnemy& e) { LaunchAfter(e, 40); }
void Behaviour341(CEnemy& e) { LaunchAfter(e, 75); }
void Behaviour342(CEnemy& e) { LaunchAfter(e, 110); }
void Behaviour343(CEnemy& e) { LaunchAfter(e, 145); }

constexpr BehaviourRow kRows[] = {
    {8, Behaviour008, "the still prop"},
    {10, Behaviour010, "the child spawner"},
    {11, Behaviour011, "the thrown object"},
    {12, Behaviour012, "the dispenser"},
    {47, Behaviour047, "the wind blower"},
    {48, Behaviour048, "the spark launcher"},
    {49, Behaviour049, "the floor spark"},
    {55, Behaviour055, "the drop"},
    {56, Behaviour056, "the drip source"},
    {59, Behaviour059, "the falling spike"},
    {60, Behaviour060, "the block starter, first quarter"},
    {61, Behaviour061, "the block starter, second quarter"},
    {62, Behaviour062, "the block starter, third quarter"},
    {63, Behaviour063, "the block starter, fourth quarter"},
    {300, Behaviour300, "the appearing block, hidden"},
    {301, Behaviour301, "the appearing block, shown"},
    {317, Behaviour317, "the animated prop"},
    {318, Behaviour317, "the animated prop"},
    {319, Behaviour317, "the animated prop"},
    {320, Behaviour317, "the animated prop"},
    {322, Behaviour322, "the blackout"},
    {323, Behaviour323, "the animated prop"},
    {324, Behaviour324, "the animated prop"},
    {326, Behaviour326, "the tall breakable block"},
    {327, Behaviour327, "the music marker that brings the stage music back"},
    {328, Behaviour328, "the music marker for the last music"},
    {329, Behaviour329, "the music marker that stops the music"},
    {330, Behaviour330, "the low breakable block"},
    {331, Behaviour331, "the breakable prop"},
    {332, Behaviour332, "the container"},
    {333, Behaviour333, "the remains"},
    {339, Behaviour339, "the delayed launcher, 5 frames"},
    {340, Behaviour340, "the delayed launcher, 40 frames"},
    {341, Behaviour341, "the delayed launcher, 75 frames"},
    {342, Behaviour342, "the delayed launcher, 110 frames"},
    {343, Behaviour343, "the delayed launcher, 145 frames"},
};
}  // namespace

std::span<const BehaviourRow> SpawnerBehaviours() { return kRows; }

// Looping and orbiting shots: boss objects that fly set paths, spin, ignore
// the tiles and burst with effect 0. Types: 203 and 204 the small loops (a
// stage may place them), 205 the wide loop the stage bosses summon, 206-211
// the orbiters that spiral out from where they appear.
//
// Fields: 203-205 counter the vertical sense of the loop (fixed at age 1),
// stateTimer the loop step, timer2 frames lived without a parent; 206-211
// homeX/homeY the spiral's centre, counter its radius.
#include <span>

#include "enemies/behaviour_services.h"
#include "enemies/enemy_common.h"
#include "enemies/families.h"
#include "engine/util/math_tables.h"

namespace {

using namespace enemy_rules;

constexpr std::int32_t kLooperMaxAge = 500;
constexpr std::int32_t kLooperOrphanFrames = 120;  // it bursts once timer2 exceeds this
constexpr float kLooperSpin = 10.0f;

constexpr std::int32_t kOrbiterMaxAge = 300;
constexpr float kOrbiterSpin = 30.0f;

// One step of a loop: x += cos(rate T + offset) * size and y += sense * sin(...)
// * size, the sine negated where the loop starts upward.
struct Loop {
  float rate;
  float offset;
  float size;
  float verticalSign;
};
constexpr Loop kSmallLoop{6.0f, 0.0f, 8.0f, 1.0f};
constexpr Loop kSmallLoopOpposite{6.0f, 180.0f, 8.0f, 1.0f};
constexpr Loop kWideLoop{4.0f, 90.0f, 16.0f, -1.0f};

void Loops(CEnemy& e, const Loop& loop) {
  auto& sense = e.counter;
  auto& step = e.stateTimer;
  auto& orphanFrames = e.timer2;
  e.angle = static_cast<float>(e.age) * kLooperSpin;
  // Every end releases once and returns: a second release in the same call
  // would leave an object that is never deleted.
  if (e.age >= kLooperMaxAge) {
    e.Release();
    return;
  }
  if (e.hp < 1 || orphanFrames > kLooperOrphanFrames) {
    world::SpawnEffect(0, e.x, e.y, e.direction);
    e.Release();
    return;
  }
  if (e.hit) e.invincible = kOrdinaryInvincibility;
  if (!e.parent) ++orphanFrames;
  if (e.age == 1) {
    const auto player = world::Player();
    sense = player && player->x < e.x ? -1 : 1;
  }
  const float a = loop.rate * static_cast<float>(step) + loop.offset;
  e.x += CosDeg(a) * loop.size;
  e.y += loop.verticalSign * SinDeg(a) * loop.size * static_cast<float>(sense);
  ++step;
  e.Animate();
}

// The small loop.
void Behaviour203(CEnemy& e) { Loops(e, kSmallLoop); }
// The small loop, half a loop out of phase with 203.
void Behaviour204(CEnemy& e) { Loops(e, kSmallLoopOpposite); }
// The wide loop the stage bosses summon.
void Behaviour205(CEnemy& e) { Loops(e, kWideLoop); }

// A spiral about the spawn point: angle = rate * age + offset, the radius
// growing each frame up to a cap.
struct Orbit {
  float rate;
  float offset;
  std::int32_t growth;
  std::int32_t maxRadius;
};

void Orbits(CEnemy& e, const Orbit& orbit) {
  auto& radius = e.counter;
  e.angle += kOrbiterSpin;
  if (e.age == 0) {
    e.homeX = e.x;
    e.homeY = e.y;
    radius = 0;
    e.counter2 = 0;
    e.phase = 0;
  }
  const bool bossAlive = e.parent && e.parent->hp > 0;
  if (e.hp < 1 || e.age >= kOrbiterMaxAge || !bossAlive) {
    world::SpawnEffect(0, e.x, e.y, 1);
    e.Release();
    return;
  }
  const float a = orbit.rate * static_cast<float>(e.age) + orbit.offset;
  e.x = e.homeX + CosDeg(a) * static_cast<float>(radius);
  e.y = e.homeY + SinDeg(a) * static_cast<float>(radius);
  radius += orbit.growth;
  if (radius > orbit.maxRadius) radius = orbit.maxRadius;
  ++e.stateTimer;
  e.Animate();
}

constexpr Orbit kCrossArm0{2.0f, 0.0f, 2, 600};
constexpr Orbit kCrossArm1{2.0f, 90.0f, 2, 600};
constexpr Orbit kCrossArm2{2.0f, 180.0f, 2, 600};
constexpr Orbit kCrossArm3{2.0f, 270.0f, 2, 600};
constexpr Orbit kPairArm0{8.0f, 45.0f, 1, 100};
constexpr Orbit kPairArm1{8.0f, 225.0f, 1, 100};

// An arm of the slow, widening cross (206-209 together).
void Behaviour206(CEnemy& e) { Orbits(e, kCrossArm0); }
void Behaviour207(CEnemy& e) { Orbits(e, kCrossArm1); }
void Behaviour208(CEnemy& e) { Orbits(e, kCrossArm2); }
void Behaviour209(CEnemy& e) { Orbits(e, kCrossArm3); }
// One of the fast pair that settles at radius 100 (210 and 211 together).
void Behaviour210(CEnemy& e) { Orbits(e, kPairArm0); }
void Behaviour211(CEnemy& e) { Orbits(e, kPairArm1); }

constexpr BehaviourRow kRows[] = {
    {203, Behaviour203, "the small looping shot"},
    {204, Behaviour204, "the small looping shot, out of phase"},
    {205, Behaviour205, "the wide looping shot the stage bosses summon"},
    {206, Behaviour206, "an orbiter of the widening cross, at 0 degrees"},
    {207, Behaviour207, "an orbiter of the widening cross, at 90 degrees"},
    {208, Behaviour208, "an orbiter of the widening cross, at 180 degrees"},
    {209, Behaviour209, "an orbiter of the widening cross, at 270 degrees"},
    {210, Behaviour210, "an orbiter of the fast pair, at 45 degrees"},
    {211, Behaviour211, "an orbiter of the fast pair, at 225 degrees"},
};

}  // namespace

std::span<const BehaviourRow> LoopingShotBehaviours() { return kRows; }

// Guns and form-changing enemies: stationary guns, and creatures that change
// form by putting another type in their place and leaving.
// Types: 14 the fixed gun; 15, 16, 17 the traps that become it; 25/26 and
// 27/28 the waiting and leaping pairs; 30 and 43 the wall guns; 31 and 44 the
// puff emitters with their puffs 32; 54 the mortar; 314 the floating turret;
// 334/335 the pop-up gun; 347/348 and 349/350 the two-form turrets.
#include <cstdint>

#include "enemies/enemy_common.h"
#include "enemies/families.h"
#include "game/objects/enemy.h"
#include "game/objects/player.h"
#include "game/world/sound_ids.h"
#include "game/world/world.h"

namespace {
using namespace enemy_rules;

// Near-screen margin outside which the two-form turrets leave on their own.
constexpr float kTurretReach = 256.0f;

const CPlayer* ThePlayer() { return g_World.player.get(); }

// True when there is a player and he stands less than `reach` pixels away
// horizontally, on either side.
bool PlayerWithin(const CEnemy& e, float reach) {
  const CPlayer* player = ThePlayer();
  if (!player) return false;
  const float dx = player->x - e.x;
  return dx < reach && dx > -reach;
}

// x - player.x, the traps' trigger distance; no player reads as far away.
float PlayerLead(const CEnemy& e) {
  const CPlayer* player = ThePlayer();
  return player ? e.x - player->x : 1.0e9f;
}

// Straight ahead: 0 facing right, 180 facing left.
float AheadAngle(const CEnemy& e) { return 90.0f - static_cast<float>(e.direction) * 90.0f; }

// Turning into another type: the new form at the same point with the same
// facing, and this one leaves at the end of the frame.
void BecomeType(CEnemy& e, std::int32_t set, std::int32_t index) {
  g_World.SpawnEnemy(set, index, e.x, e.y, e.direction);
  e.Release();
}

// The effect of a death drawn `raise` pixels above the feet; the random drop
// still falls at the feet.
void DieWithRaisedEffect(CEnemy& e, std::int32_t effect, float raise) {
  g_World.SpawnEffect(effect, e.x, e.y - raise, e.direction);
  g_World.DropItem(-1, e.x, e.y);
  e.Release();
}

void StandardDeathWithEffect(CEnemy& e, std::int32_t effect) { DieWithRaisedEffect(e, effect, 0.0f); }

// --- The two-form turrets: form A waits, form B sweeps five double shots.
// The pair shares one pool of hit points, handed down in childParam.

struct TurretPair {
  std::int32_t formAIndex;  // bank 3
  std::int32_t formBIndex;
  float formARaise;  // where form A's death effect shows
  float sweepSign;   // -1: the sweep climbs over the top; +1: it dips under
};
constexpr TurretPair kClimbingSweep{47, 48, 0.0f, -1.0f};  // 347 and 348
constexpr TurretPair kDippingSweep{49, 50, 32.0f, 1.0f};   // 349 and 350
constexpr float kFormBRaise = 16.0f;
constexpr std::int32_t kFormAEarliest = 60;  // near the player only after this age
constexpr std::int32_t kFormALatest = 181;
constexpr float kFormANear = 128.0f;
constexpr std::int32_t kSweepStart = 30;
constexpr std::int32_t kSweepGap = 10;
constexpr std::int32_t kSweepShots = 5;
constexpr float kSweepStep = 45.0f;
constexpr std::int32_t kFormBLife = 120;

// The first frame of either form: hit points from the last form, if any.
void StartTurretForm(CEnemy& e) {
  if (e.childParam > 0.0f) e.hp = static_cast<std::int16_t>(static_cast<std::int32_t>(e.childParam));
  e.vx = 0.0f;
  e.vy = 0.0f;
  e.FacePlayer();
}

void ChangeTurretForm(CEnemy& e, std::int32_t index) {
  e.childParam = static_cast<float>(e.hp);
  e.SpawnChild(3, index, e.x, e.y, e.direction);
  e.Release();
}

// Form A never flinches: it has no invincible frames.
void TurretFormA(CEnemy& e, const TurretPair& pair) {
  if (e.age == 0) StartTurretForm(e);
  if (e.hp <= 0) {
    DieWithRaisedEffect(e, 0, pair.formARaise);
    return;
  }
  if ((e.age > kFormAEarliest && PlayerWithin(e, kFormANear)) || e.age >= kFormALatest) {
    ChangeTurretForm(e, pair.formBIndex);
    return;
  }
  // It leaves on its own even when its pattern keeps it from the cull.
  if (e.IsNearScreen(kTurretReach)) {
    e.Animate();
  } else {
    e.Release();
  }
}

void TurretFormB(CEnemy& e, const TurretPair& pair) {
  auto& shotsFired = e.counter;
  if (e.age == 0) {
    StartTurretForm(e);
    shotsFired = 0;
  }
  if (e.hp <= 0) {
    DieWithRaisedEffect(e, 0, kFormBRaise);
    return;
  }
  if (e.age >= kSweepStart && e.age % kSweepGap == 0 && e.IsOnScreen() && shotsFired < kSweepShots) {
    g_World.PlaySE(se::kGunFire);
    const float d = static_cast<float>(e.direction);
    const float a = AheadAngle(e) + pair.sweepSign * static_cast<float>(shotsFired) * kSweepStep * d;
    e.ShootFan(0, 0.0f, -16.0f, 10.0f, a, 1, 0.0f, 4.0f, 4, 0);
    e.ShootFan(0, 0.0f, -16.0f, 10.0f, a, 1, 0.0f, 5.0f, 4, 0);
    ++shotsFired;
  }
  if (e.age == kFormBLife) {
    ChangeTurretForm(e, pair.formAIndex);
    return;
  }
  e.Animate();
}

// The turret whose sweep climbs over its top, waiting.
void Behaviour347(CEnemy& e) { TurretFormA(e, kClimbingSweep); }
// The turret whose sweep climbs over its top, firing.
void Behaviour348(CEnemy& e) { TurretFormB(e, kClimbingSweep); }
// The turret whose sweep dips under its feet, waiting.
void Behaviour349(CEnemy& e) { TurretFormA(e, kDippingSweep); }
// The turret whose sweep dips under its feet, firing.
void Behaviour350(CEnemy& e) { TurretFormB(e, kDippingSweep); }

// --- The pop-up gun.

constexpr float kPopUpReach = 150.0f;
constexpr std::int32_t kPopUpDelay = 31;
constexpr std::int32_t kPopUpShotAge = 5;
constexpr std::int32_t kPopUpShown = 60;

// The pop-up gun, hidden; shots do nothing to it.
void Behaviour334(CEnemy& e) {
  auto& armed = e.counter;
  auto& armedFrames = e.stateTimer;
  e.FacePlayer();
  if (e.age == 0) {
    e.vx = 0.0f;
    e.vy = 0.0f;
    armed = 0;
  }
  if (PlayerWithin(e, kPopUpReach)) armed = 1;
  if (armed == 1) ++armedFrames;
  if (armedFrames >= kPopUpDelay) {
    BecomeType(e, 3, 35);
    return;
  }
  e.Animate();
}

// The pop-up gun, shown: one fan of three, then it hides again. It never
// flinches.
void Behaviour335(CEnemy& e) {
  if (e.hp <= 0) {
    DieWithRaisedEffect(e, 0, 16.0f);
    return;
  }
  // direction x 5 mirrored once more by the fan: 5 pixels right for either facing.
  if (e.age == kPopUpShotAge) {
    e.ShootFan(0, static_cast<float>(e.direction) * 5.0f, -10.0f, 0.0f, AheadAngle(e), 3, 45.0f, 4.0f, 4, 0);
  }
  if (e.age == kPopUpShown) {
    BecomeType(e, 3, 34);
    return;
  }
  e.vx = 0.0f;
  e.vy = 0.0f;
  ++e.stateTimer;
  e.Animate();
}

// --- The waiting and leaping pairs.

constexpr float kWaitReach = 150.0f;
constexpr float kLeapRise = -14.0f;
constexpr float kLeapSpeed = 2.5f;
constexpr float kShooterWalk = 3.0f;
constexpr std::int32_t kShooterFacesUntil = 50;
constexpr std::int32_t kShooterFires = 10;
constexpr std::int32_t kShooterWalkFrom = 51;
constexpr std::int32_t kShooterWalkTo = 70;

// Both waiting forms: armed once the player comes near, they change `delay`
// frames later.
void WaitingForm(CEnemy& e, std::int32_t delay, std::int32_t nextIndex) {
  if (StandardDeathIfDown(e)) return;
  FlinchOnHit(e);
  auto& armed = e.counter;
  auto& armedFrames = e.stateTimer;
  if (PlayerWithin(e, kWaitReach)) armed = 1;
  if (armed == 1) ++armedFrames;
  if (armedFrames >= delay) {
    BecomeType(e, 0, nextIndex);
    return;
  }
  e.Animate();
}

// The crouching leaper, waiting.
void Behaviour025(CEnemy& e) { WaitingForm(e, 6, 26); }

// The crouching leaper in the air: it waits again where it lands.
void Behaviour026(CEnemy& e) {
  if (StandardDeathIfDown(e)) return;
  FlinchOnHit(e);
  if (e.age == 0) {
    e.FacePlayer();
    e.vy = kLeapRise;
    e.vx = kLeapSpeed * static_cast<float>(e.direction);
  }
  e.vy += kGravity;
  if (e.LandOnFloor()) {
    BecomeType(e, 0, 25);
    return;
  }
  if (e.HitWall()) {
    e.direction = static_cast<std::int8_t>(-e.direction);
    e.vx = -e.vx;
  }
  e.HitCeilingPush();
  if (e.vy > kMaxFallSpeed) e.vy = kMaxFallSpeed;
  e.Animate();
}

// The crouching shooter, waiting.
void Behaviour027(CEnemy& e) { WaitingForm(e, 31, 28); }

// The crouching shooter risen: two fans of three, a short walk, and it
// crouches again on the first floor it stands on.
void Behaviour028(CEnemy& e) {
  if (StandardDeathIfDown(e)) return;
  FlinchOnHit(e);
  if (e.age < kShooterFacesUntil) e.FacePlayer();
  if (e.age == kShooterFires) {
    const float ahead = static_cast<float>(1 - e.direction) * 90.0f;
    e.ShootFan(0, 0.0f, -16.0f, 10.0f, ahead, 3, 45.0f, 4.2f, 2, 0);
    e.ShootFan(0, 0.0f, -16.0f, 20.0f, ahead, 3, 45.0f, 5.0f, 2, 0);
  }
  if (e.age >= kShooterWalkFrom && e.age <= kShooterWalkTo) {
    e.HitWallStop();
    e.HitCeilingPush();
    if (e.LandOnFloor()) {
      e.vx = kShooterWalk * static_cast<float>(e.direction);
      e.HitWallStop();
    } else {
      e.Fall();
    }
  } else if (e.age > kShooterWalkTo) {
    e.HitWallStop();
    e.HitCeilingPush();
    if (e.LandOnFloor()) {
      BecomeType(e, 0, 27);
      return;
    }
    e.Fall();
  }
  e.Animate();
}

// --- The traps and the fixed gun they become. The traps ignore their hit
// points; once armed they stay armed.

constexpr std::int32_t kTrapShowsAt = 5;
constexpr std::int32_t kTrapDelay = 70;  // becomes the gun once past this
constexpr float kTrapReach = 230.0f;
constexpr float kRightTrapReach = -100.0f;
constexpr float kDropperReach = 200.0f;
constexpr float kDropperAboveView = 32.0f;

void ArmWhenPlayerLeads(CEnemy& e, float reach) {
  if (PlayerLead(e) < reach) e.counter = 1;
}

void GroundTrap(CEnemy& e, float reach) {
  auto& armedFrames = e.stateTimer;
  if (armedFrames == kTrapShowsAt) {
    e.SetAnimation(1);
  } else if (armedFrames > kTrapDelay) {
    BecomeType(e, 0, 14);
    return;
  }
  ArmWhenPlayerLeads(e, reach);
  if (e.counter == 1) ++armedFrames;
  e.Animate();
}

// The trap that opens into the fixed gun when the player comes near.
void Behaviour015(CEnemy& e) { GroundTrap(e, kTrapReach); }
// The trap that opens once the player has passed it.
void Behaviour016(CEnemy& e) { GroundTrap(e, kRightTrapReach); }

// The trap that waits above the view and drops into place as the fixed gun.
void Behaviour017(CEnemy& e) {
  if (e.age < 2) {
    e.y = ViewY() - kDropperAboveView;
  } else if (e.counter == 1) {
    e.vy += kGravity;
  }
  if (e.vy > kMaxFallSpeed) e.vy = kMaxFallSpeed;
  ArmWhenPlayerLeads(e, kDropperReach);
  if (e.LandOnFloor()) {
    BecomeType(e, 0, 14);
    return;
  }
  e.Animate();
}

constexpr std::int32_t kFixedGunCycle = 200;

// The fixed gun: a slow level shot toward the player's side every cycle,
// with its two short-lived parts renewed every frame.
void Behaviour014(CEnemy& e) {
  if (e.hp <= 0) {
    StandardDeathWithEffect(e, 4);
    return;
  }
  FlinchOnHit(e);
  auto& playerSide = e.counter;
  if (const CPlayer* player = ThePlayer()) playerSide = player->x > e.x ? 1 : -1;
  const std::int32_t t = e.age % kFixedGunCycle;
  if (t == 40) e.SetAnimation(1);
  if (t == 100) {
    e.SetAnimation(0);
    e.ShootFan(8, 0.0f, -90.0f, 0.0f, static_cast<float>(1 - playerSide) * 90.0f, 1, 0.0f, 3.0f, 4, 0);
  }
  g_World.SpawnEnemy(0, 18, e.x, e.y, e.direction);
  g_World.SpawnEnemy(0, 19, e.x, e.y, e.direction);
  e.Animate();
}

// --- Wall guns and puff emitters.

constexpr std::int32_t kWallGunCycle = 150;
struct WallGunRound {
  std::int32_t at;  // age modulo the cycle
  float speed;
};
constexpr WallGunRound kWallGunRounds[] = {{100, 5.0f}, {110, 6.0f}, {120, 7.0f}};

void WallGun(CEnemy& e, float level) {
  for (const WallGunRound& round : kWallGunRounds) {
    if (e.age % kWallGunCycle != round.at) continue;
    e.ShootFan(0, 0.0f, -32.0f, 10.0f, level, 1, 0.0f, round.speed, 2, 0);
    e.ShootFan(0, 0.0f, 0.0f, 10.0f, level, 1, 0.0f, round.speed, 2, 0);
    e.ShootFan(0, 0.0f, -16.0f, 10.0f, level, 2, 150.0f, round.speed, 2, 0);
  }
  e.Animate();
}

// The wall gun that fires left.
void Behaviour030(CEnemy& e) {
  if (StandardDeathIfDown(e)) return;
  FlinchOnHit(e);
  WallGun(e, 180.0f);
}

// The wall gun that fires right.
void Behaviour043(CEnemy& e) {
  if (StandardDeathIfDown(e)) return;
  FlinchOnHit(e);
  e.direction = 1;
  WallGun(e, 0.0f);
}

constexpr std::int32_t kPuffCycle = 200;
constexpr float kPuffRaise = 16.0f;
constexpr std::int32_t kPuffLife = 9;
constexpr float kPuffScale = 0.5f;

// Shots do nothing to the emitters.
void PuffEmitter(CEnemy& e) {
  const std::int32_t t = e.age % kPuffCycle;
  if (t > 100 && t < 150 && e.age % 8 == 2) g_World.SpawnEnemy(0, 32, e.x, e.y - kPuffRaise, e.direction);
  e.Animate();
}

// The vent that puffs, facing as placed.
void Behaviour031(CEnemy& e) { PuffEmitter(e); }
// The vent that puffs, always facing right.
void Behaviour044(CEnemy& e) {
  e.direction = 1;
  PuffEmitter(e);
}

// A puff: nine frames at half size, hit points or not.
void Behaviour032(CEnemy& e) {
  e.scale = kPuffScale;
  if (e.age < kPuffLife) {
    e.Animate();
  } else {
    e.Release();
  }
}

// --- The mortar and the floating turret.

constexpr std::int32_t kMortarCycle = 200;
struct MortarShot {
  std::int32_t at;  // age modulo the cycle
  float angleFacingRight;
  float angleFacingLeft;
};
constexpr MortarShot kMortarShots[] = {{110, -85.0f, -95.0f}, {150, -80.0f, -110.0f}, {190, -75.0f, -125.0f}};

// The mortar: three lobbed bombs a cycle. It leaves nothing behind when it
// dies: no platform appears at the world's origin.
void Behaviour054(CEnemy& e) {
  if (StandardDeathIfDown(e)) return;
  if (e.age == 0) e.FacePlayer();
  for (const MortarShot& shot : kMortarShots) {
    if (e.age % kMortarCycle != shot.at) continue;
    const float a = e.direction > 0 ? shot.angleFacingRight : shot.angleFacingLeft;
    e.ShootFan(8, 34.0f, -24.0f, 0.0f, a, 1, 0.0f, 12.0f, 4, 46);
  }
  FlinchOnHit(e);
  e.Animate();
}

constexpr std::int32_t kTurretRingAt = 60;
constexpr std::int32_t kTurretEmittersAt = 80;
constexpr std::int32_t kTurretCycle = 180;

// The floating turret: a ring of twelve, then two slow emitters above and
// below it, every 180 frames while it bobs.
void Behaviour314(CEnemy& e) {
  FlinchOnHit(e);
  if (StandardDeathIfDown(e)) return;
  auto& cycle = e.timer2;
  e.vy = -SinDeg(static_cast<float>(e.age) * 3.0f);
  if (e.age == 0) {
    e.stateTimer = 0;
    cycle = 0;
    e.phase = 0;
  }
  e.FacePlayer();
  if (cycle == kTurretRingAt && e.IsOnScreen()) {
    e.ShootFan(12, 0.0f, -24.0f, 0.0f, 0.0f, 12, 30.0f, 4.0f, 6, 0);
    g_World.PlaySE(se::kGunFire);
  }
  if (cycle == kTurretEmittersAt) {
    e.ShootFan(50, 0.0f, -16.0f, 30.0f, 90.0f, 1, 0.0f, 1.0f, 0, 18);
    e.ShootFan(50, 0.0f, -16.0f, 30.0f, -90.0f, 1, 0.0f, 1.0f, 0, 19);
    g_World.PlaySE(se::kHeavyGun);
  }
  if (cycle == kTurretCycle) cycle = 0;
  e.vx = 0.0f;
  ++cycle;
  ++e.stateTimer;
  e.Animate();
}

constexpr BehaviourRow kRows[] = {
    {14, Behaviour014, "the fixed gun"},
    {15, Behaviour015, "the trap that opens into the fixed gun"},
    {16, Behaviour016, "the trap that opens once passed"},
    {17, Behaviour017, "the trap that drops from above the view"},
    {25, Behaviour025, "the crouching leaper, waiting"},
    {26, Behaviour026, "the crouching leaper, leaping"},
    {27, Behaviour027, "the crouching shooter, waiting"},
    {28, Behaviour028, "the crouching shooter, risen"},
    {30, Behaviour030, "the wall gun that fires left"},
    {31, Behaviour031, "the puffing vent"},
    {32, Behaviour032, "a puff"},
    {43, Behaviour043, "the wall gun that fires right"},
    {44, Behaviour044, "the puffing vent facing right"},
    {54, Behaviour054, "the mortar"},
    {314, Behaviour314, "the floating turret"},
    {334, Behaviour334, "the pop-up gun, hidden"},
    {335, Behaviour335, "the pop-up gun, shown"},
    {347, Behaviour347, "the climbing-sweep turret, waiting"},
    {348, Behaviour348, "the climbing-sweep turret, firing"},
    {349, Behaviour349, "the dipping-sweep turret, waiting"},
    {350, Behaviour350, "the dipping-sweep turret, firing"},
};
}  // namespace

std::span<const BehaviourRow> GunBehaviours() { return kRows; }

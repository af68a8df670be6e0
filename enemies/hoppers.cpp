// The hoppers: ground enemies that move by jumping. The basic hop (types 0,
// 1, 24, 34-38), the hopping rider 9 and the leaper 20 it leaves behind, the
// home jumper 33 and boss 119's summoned hopper 321.
#include <cstdlib>

#include "enemies/behaviour_services.h"
#include "enemies/enemy_common.h"
#include "enemies/families.h"

using namespace enemy_rules;

namespace {

constexpr float kHopSpeed = -10.0f;

// Type 9's hop, rolled on Random() % 100: the first band whose limit exceeds
// the roll wins. 85-96 repeats the high hop of 0-44; 97-99 hops on the spot.
struct RiderHop {
  std::int32_t below;
  float vxPerDirection;
  float vy;
};
constexpr RiderHop kRiderHops[] = {{45, 1.0f, -10.0f}, {85, 1.0f, -7.0f}, {97, 1.0f, -10.0f}, {100, 0.0f, -7.0f}};
constexpr std::int32_t kRiderStandFrames = 15;  // leaves state 0 once stateTimer exceeds this
constexpr std::int32_t kRiderHopsPerVolley = 3;

// Type 20: the jump on each landing once the wait has run, by stateTimer.
struct LeaperJump {
  std::int32_t above;
  float vy;
};
constexpr LeaperJump kLeaperJumps[] = {{40, -11.0f}, {30, -10.0f}, {20, -8.0f}};
// Bounces while settling, by the bounces so far: 0 -> 4, 1 -> 2, then it stays down.
constexpr float kLeaperBounces[] = {-4.0f, -2.0f};

constexpr float kHomeJumperNearDistance = 120.0f;

// Type 0 and 1 volley: two aimed fans of four, the outer ring a little faster.
void ShootHopperVolley(CEnemy& e) {
  ShootFan(e, 0, 0.0f, -16.0f, 10.0f, e.aimAngle, 4, 3.0f, 4.8f, 2, 2);
  ShootFan(e, 0, 0.0f, -16.0f, 20.0f, e.aimAngle, 4, 3.0f, 5.0f, 2, 2);
}

// Lands and takes off again at once, 1 pixel per frame toward the player.
void BasicHop(CEnemy& e) {
  FlinchOnHit(e);
  e.HitWallStop();
  e.HitCeilingPush();
  if (e.LandOnFloor() != 0) {
    e.vy = kHopSpeed;
    FacePlayer(e);
    e.vx = static_cast<float>(e.direction);
  } else {
    e.vy += kGravity;
  }
  if (e.vy > kMaxFallSpeed) e.vy = kMaxFallSpeed;
}

// The hopper that fires an aimed volley every 100 frames.
void Behaviour000(CEnemy& e) {
  if (StandardDeathIfDown(e)) return;
  BasicHop(e);
  e.aimAngle = AimAtPlayer(e);
  if (e.age % 100 == 50) {
    e.SetAnimation(10);
    ShootHopperVolley(e);
  }
  e.Animate();
}

// The blinking hopper with a volley every 200 frames.
void Behaviour001(CEnemy& e) {
  if (StandardDeathIfDown(e)) return;
  BasicHop(e);
  e.aimAngle = AimAtPlayer(e);
  if (e.age % 200 == 50) {
    e.SetAnimation(2);
    ShootHopperVolley(e);
  } else if (e.age % 100 == 70) {
    e.SetAnimation(0);
  } else if (e.age % 50 == 0) {
    e.SetAnimation(1);
  } else if (e.age % 50 == 10) {
    e.SetAnimation(0);  // the end of a blink
  }
  e.Animate();
}

// The hopping rider that leaves a leaper when it dies.
void Behaviour009(CEnemy& e) {
  auto& hopsSinceVolley = e.counter;
  auto& hopRoll = e.counter2;
  auto& volleyCentre = e.savedAngle;
  if (e.hp <= 0) {
    world::SpawnEffect(4, e.x, e.y, e.direction);
    world::DropItem(-1, e.x, e.y);
    world::SpawnEnemy(0, 20, e.x, e.y - 50.0f, e.direction);  // the leaper flees without a parent
    e.Release();
    return;
  }
  FlinchOnHit(e);
  switch (e.state) {
    case 0:
      FacePlayer(e);
      if (e.stateTimer > kRiderStandFrames) {
        if (hopsSinceVolley >= kRiderHopsPerVolley) {
          e.state = 2;
          hopsSinceVolley = 0;
        } else {
          e.state = 1;
        }
        e.stateTimer = -1;
      }
      ++e.stateTimer;
      break;
    case 1:
      if (e.LandOnFloor() != 0) {
        if (e.stateTimer <= 0) {
          // Still standing on the take-off frame.
          hopRoll = Roll(100);
          for (const RiderHop& hop : kRiderHops) {
            if (hopRoll < hop.below) {
              e.vx = hop.vxPerDirection * static_cast<float>(e.direction);
              e.vy = hop.vy;
              break;
            }
          }
        } else {
          world::PlaySE(se::kShotHit);
          e.vx = 0.0f;
          e.vy = 0.0f;
          e.state = 0;
          e.stateTimer = -1;
          ++hopsSinceVolley;
        }
      } else {
        e.vy += kGravity;
      }
      if (e.vy > kMaxFallSpeed) e.vy = kMaxFallSpeed;
      e.HitWallStop();
      e.HitCeilingPush();
      e.LandOnFloor();
      ++e.stateTimer;
      break;
    case 2: {
      const std::int32_t t = e.stateTimer;
      const std::int32_t s = t % 20 < 10 ? (t % 10) * 4 - 16 : (4 - t % 10) * 4;
      volleyCentre = 90.0f - static_cast<float>(e.direction) * 60.0f;
      const std::int32_t cycle = t % 1000;
      if (cycle == 100) {
        e.state = 0;
        e.stateTimer = -1;
      } else if (cycle > 50 && cycle < 100) {
        const float centre = static_cast<float>(s) + volleyCentre;
        // The forward muzzle fires every frame, the rear one every other.
        if (t % 2 == 0) ShootFan(e, 0, -16.0f, -56.0f, 0.0f, centre, 3, 5.0f, 5.0f, 8, 1);
        ShootFan(e, 0, 16.0f, -56.0f, 0.0f, centre, 3, 5.0f, 5.0f, 8, 1);
      }
      ++e.stateTimer;
      break;
    }
    default:
      break;
  }
  e.Animate();
}

// The leaper a fallen rider leaves.
void Behaviour020(CEnemy& e) {
  auto& bounces = e.counter;  // landings while settling; above 2 it has settled
  if (e.hp <= 0) {
    world::SpawnEffect(0, e.x, e.y, e.direction);
    world::DropItem(0, e.x, e.y);
    e.Release();
    return;
  }
  FlinchOnHit(e);
  if (e.age == 1) {
    e.vy = -9.0f;
    bounces = 0;
    e.stateTimer = 0;
  }
  e.HitCeilingPush();
  if (e.LandOnFloor() != 0) {
    bool jumped = false;
    for (const LeaperJump& jump : kLeaperJumps) {
      if (e.stateTimer > jump.above) {
        e.vy = jump.vy;
        jumped = true;
        break;
      }
    }
    if (!jumped && bounces <= 2) {
      if (bounces < 2) e.vy = kLeaperBounces[bounces];
      ++bounces;
    }
  } else {
    e.vy += kGravity;
  }
  if (e.vy > kMaxFallSpeed) e.vy = kMaxFallSpeed;
  if (bounces > 2) ++e.stateTimer;
  if (e.stateTimer == 20) {
    TurnAwayFromPlayer(e);
    e.vx = 2.0f * static_cast<float>(e.direction);
  } else if (e.stateTimer == 30) {
    e.vx = 5.0f * static_cast<float>(e.direction);
  } else if (e.stateTimer == 35) {
    e.vx = 10.0f * static_cast<float>(e.direction);
  }
  // Smoke: the chance is drawn first, then the vertical offset, then the horizontal one.
  // A puff within `reach` pixels left, right and above, and 3 * reach below.
  const auto smoke = [&e](std::int32_t kind, std::uint32_t reach) {
    if (Roll(100) >= 25) return;
    const float dy = static_cast<float>(Roll(4 * reach));
    const float dx = static_cast<float>(Roll(2 * reach));
    const float r = static_cast<float>(reach);
    world::SpawnEffect(kind, e.x - r + dx, e.y - r + dy, e.direction);
  };
  if (e.age % 2 == 0) {
    smoke(0, 50);
  } else {
    smoke(0, 25);
  }
  if (e.age % 10 == 0) smoke(1, 50);
  e.Animate();
}

// A plain hopper.
void Behaviour024(CEnemy& e) {
  if (StandardDeathIfDown(e)) return;
  BasicHop(e);
  e.Animate();
}

// The home jumper.
void Behaviour033(CEnemy& e) {
  auto& homeHeight = e.phase;
  if (StandardDeathIfDown(e)) return;
  FlinchOnHit(e);
  if (e.age == 0) {
    homeHeight = static_cast<std::int32_t>(e.y);
    e.vy = -4.0f;
    e.vx = 0.0f;
  }
  const float home = static_cast<float>(homeHeight);
  if (e.y >= home) {
    e.y = home;
    FacePlayer(e);
    const auto player = world::Player();
    const bool near = player && std::abs(player->x - e.x) < kHomeJumperNearDistance;
    e.vy = near ? -20.0f : -4.0f;
  } else {
    e.vy += kGravity;
  }
  if (e.vy > kMaxFallSpeed) e.vy = kMaxFallSpeed;
  e.Animate();
}

// The hopper a boss summons.
void Behaviour321(CEnemy& e) {
  auto& sliding = e.counter;  // 1: it slides along the floor instead of hopping
  auto& landed = e.phase;     // 1 after its first landing
  FlinchOnHit(e);
  if (e.hp < 1 || !e.parent) {
    world::SpawnEffect(0, e.x, e.y, e.direction);
    // The boss counts its living hoppers.
    if (e.parent) e.parent->work2 -= 1;
    e.Release();
    return;
  }
  if (e.age == 0) {
    e.direction = 1;
    sliding = 0;
    landed = 0;
    e.vx = 3.0f;
    e.vy = -10.0f;
  }
  if (e.HitWall()) {
    e.direction = static_cast<std::int8_t>(-e.direction);
    e.vx = -e.vx;
  }
  const auto hopTowardPlayer = [&e] {
    FacePlayer(e);
    e.vy = -12.5f;
    e.vx = static_cast<float>(e.direction);
  };
  if (landed == 0) {
    e.vy += kGravity;
    if (e.LandOnFloor() != 0) {
      if (Roll(100) >= 50) {
        hopTowardPlayer();
        sliding = 0;
      } else {
        FacePlayer(e);
        sliding = 1;
        e.vy = 0.0f;
        e.vx = 2.0f * static_cast<float>(e.direction);
      }
      landed = 1;
    }
  } else if (sliding == 0) {
    e.vy += kGravity;
    if (e.LandOnFloor() != 0) hopTowardPlayer();
  }
  e.Animate();
}

constexpr BehaviourRow kRows[] = {
    {0, Behaviour000, "the hopper that fires an aimed volley every 100 frames"},
    {1, Behaviour001, "the blinking hopper with a volley every 200 frames"},
    {9, Behaviour009, "the hopping rider that leaves a leaper when it dies"},
    {20, Behaviour020, "the leaper a fallen rider leaves"},
    {24, Behaviour024, "the plain hopper"},
    {33, Behaviour033, "the home jumper"},
    {34, Behaviour024, "a plain hopper"},
    {35, Behaviour024, "a plain hopper"},
    {36, Behaviour024, "a plain hopper"},
    {37, Behaviour024, "a plain hopper"},
    {38, Behaviour024, "a plain hopper"},
    {321, Behaviour321, "the hopper a boss summons"},
};

}  // namespace

std::span<const BehaviourRow> HopperBehaviours() { return kRows; }

// The hoppers: ground enemies that move by jumping. The basic hop (types 0,
// 1, 24, 34-38), the hopping rider 9 and the leaper 20 it leaves behind, the
// home jumper 33 and boss 119's summoned hopper 321.
#include <cstdlib>

#include "enemies/enemy_common.h"
#include "game/objects/enemy.h"
#include "game/objects/player.h"
#include "game/world/world.h"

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
// Bounces while settling, by counter: 0 -> 4, 1 -> 2, then it stays down.
constexpr float kLeaperBounces[] = {-4.0f, -2.0f};

constexpr float kHomeJumperNearDistance = 120.0f;

// Type 0 and 1 volley: two aimed fans of four, the outer ring a little faster.
void ShootHopperVolley(CEnemy& e) {
  e.ShootFan(0, 0.0f, -16.0f, 10.0f, e.aimAngle, 4, 3.0f, 4.8f, 2, 2);
  e.ShootFan(0, 0.0f, -16.0f, 20.0f, e.aimAngle, 4, 3.0f, 5.0f, 2, 2);
}

// Lands and takes off again at once, 1 pixel per frame toward the player.
void BasicHop(CEnemy& e) {
  if (e.hit) e.invincible = kOrdinaryInvincibility;
  e.HitWallStop();
  e.HitCeilingPush();
  if (e.LandOnFloor() != 0) {
    e.vy = kHopSpeed;
    e.FacePlayer();
    e.vx = static_cast<float>(e.direction);
  } else {
    e.vy += kGravity;
  }
  if (e.vy > kMaxFallSpeed) e.vy = kMaxFallSpeed;
}

}  // namespace

void CEnemy::Behaviour000() {
  if (hp <= 0) {
    StandardDeath();
    return;
  }
  BasicHop(*this);
  aimAngle = AimAtPlayer();
  if (age % 100 == 50) {
    SetAnimation(10);
    ShootHopperVolley(*this);
  }
  Animate();
}

void CEnemy::Behaviour001() {
  if (hp <= 0) {
    StandardDeath();
    return;
  }
  BasicHop(*this);
  aimAngle = AimAtPlayer();
  if (age % 200 == 50) {
    SetAnimation(2);
    ShootHopperVolley(*this);
  } else if (age % 100 == 70) {
    SetAnimation(0);
  } else if (age % 50 == 0) {
    SetAnimation(1);
  } else if (age % 50 == 10) {
    SetAnimation(0);  // the end of a blink
  }
  Animate();
}

void CEnemy::Behaviour009() {
  if (hp <= 0) {
    g_World.SpawnEffect(4, x, y, direction);
    g_World.DropItem(-1, x, y);
    g_World.SpawnEnemy(0, 20, x, y - 50.0f, direction);  // the leaper flees without a parent
    Release();
    return;
  }
  if (hit) invincible = kOrdinaryInvincibility;
  switch (state) {
    case 0:
      FacePlayer();
      if (stateTimer > kRiderStandFrames) {
        if (counter >= kRiderHopsPerVolley) {
          state = 2;
          counter = 0;
        } else {
          state = 1;
        }
        stateTimer = -1;
      }
      ++stateTimer;
      break;
    case 1:
      if (LandOnFloor() != 0) {
        if (stateTimer <= 0) {
          // Still standing on the take-off frame.
          counter2 = Roll(100);
          for (const RiderHop& hop : kRiderHops) {
            if (counter2 < hop.below) {
              vx = hop.vxPerDirection * static_cast<float>(direction);
              vy = hop.vy;
              break;
            }
          }
        } else {
          g_World.PlaySE(12);
          vx = 0.0f;
          vy = 0.0f;
          state = 0;
          stateTimer = -1;
          ++counter;
        }
      } else {
        vy += kGravity;
      }
      if (vy > kMaxFallSpeed) vy = kMaxFallSpeed;
      HitWallStop();
      HitCeilingPush();
      LandOnFloor();
      ++stateTimer;
      break;
    case 2: {
      const std::int32_t t = stateTimer;
      const std::int32_t s = t % 20 < 10 ? (t % 10) * 4 - 16 : (4 - t % 10) * 4;
      savedAngle = 90.0f - static_cast<float>(direction) * 60.0f;
      const std::int32_t cycle = t % 1000;
      if (cycle == 100) {
        state = 0;
        stateTimer = -1;
      } else if (cycle > 50 && cycle < 100) {
        const float centre = static_cast<float>(s) + savedAngle;
        // The forward muzzle fires every frame, the rear one every other.
        if (t % 2 == 0) ShootFan(0, -16.0f, -56.0f, 0.0f, centre, 3, 5.0f, 5.0f, 8, 1);
        ShootFan(0, 16.0f, -56.0f, 0.0f, centre, 3, 5.0f, 5.0f, 8, 1);
      }
      ++stateTimer;
      break;
    }
    default:
      break;
  }
  Animate();
}

void CEnemy::Behaviour020() {
  if (hp <= 0) {
    g_World.SpawnEffect(0, x, y, direction);
    g_World.DropItem(0, x, y);
    Release();
    return;
  }
  if (hit) invincible = kOrdinaryInvincibility;
  if (age == 1) {
    vy = -9.0f;
    counter = 0;
    stateTimer = 0;
  }
  HitCeilingPush();
  if (LandOnFloor() != 0) {
    bool jumped = false;
    for (const LeaperJump& jump : kLeaperJumps) {
      if (stateTimer > jump.above) {
        vy = jump.vy;
        jumped = true;
        break;
      }
    }
    if (!jumped && counter <= 2) {
      if (counter < 2) vy = kLeaperBounces[counter];
      ++counter;
    }
  } else {
    vy += kGravity;
  }
  if (vy > kMaxFallSpeed) vy = kMaxFallSpeed;
  if (counter > 2) ++stateTimer;
  if (stateTimer == 20) {
    TurnAwayFromPlayer();
    vx = 2.0f * static_cast<float>(direction);
  } else if (stateTimer == 30) {
    vx = 5.0f * static_cast<float>(direction);
  } else if (stateTimer == 35) {
    vx = 10.0f * static_cast<float>(direction);
  }
  // Smoke: the chance is drawn first, then the vertical offset, then the horizontal one.
  // A puff within `reach` pixels left, right and above, and 3 * reach below.
  const auto smoke = [this](std::int32_t kind, std::uint32_t reach) {
    if (Roll(100) >= 25) return;
    const float dy = static_cast<float>(Roll(4 * reach));
    const float dx = static_cast<float>(Roll(2 * reach));
    const float r = static_cast<float>(reach);
    g_World.SpawnEffect(kind, x - r + dx, y - r + dy, direction);
  };
  if (age % 2 == 0) {
    smoke(0, 50);
  } else {
    smoke(0, 25);
  }
  if (age % 10 == 0) smoke(1, 50);
  Animate();
}

void CEnemy::Behaviour024() {
  if (hp <= 0) {
    StandardDeath();
    return;
  }
  BasicHop(*this);
  Animate();
}

void CEnemy::Behaviour033() {
  if (hp <= 0) {
    StandardDeath();
    return;
  }
  if (hit) invincible = kOrdinaryInvincibility;
  if (age == 0) {
    phase = static_cast<std::int32_t>(y);  // its home height
    vy = -4.0f;
    vx = 0.0f;
  }
  const float home = static_cast<float>(phase);
  if (y >= home) {
    y = home;
    FacePlayer();
    const CPlayer* player = g_World.player.get();
    const bool near = player && std::abs(player->x - x) < kHomeJumperNearDistance;
    vy = near ? -20.0f : -4.0f;
  } else {
    vy += kGravity;
  }
  if (vy > kMaxFallSpeed) vy = kMaxFallSpeed;
  Animate();
}

void CEnemy::Behaviour321() {
  if (hit) invincible = kOrdinaryInvincibility;
  if (hp < 1 || !parent) {
    g_World.SpawnEffect(0, x, y, direction);
    // The boss counts its living hoppers.
    if (parent) parent->work2 -= 1;
    Release();
    return;
  }
  if (age == 0) {
    direction = 1;
    counter = 0;
    phase = 0;
    vx = 3.0f;
    vy = -10.0f;
  }
  if (HitWall()) {
    direction = static_cast<std::int8_t>(-direction);
    vx = -vx;
  }
  const auto hopTowardPlayer = [this] {
    FacePlayer();
    vy = -12.5f;
    vx = static_cast<float>(direction);
  };
  if (phase == 0) {
    vy += kGravity;
    if (LandOnFloor() != 0) {
      if (Roll(100) >= 50) {
        hopTowardPlayer();
        counter = 0;
      } else {
        FacePlayer();
        counter = 1;  // sliding
        vy = 0.0f;
        vx = 2.0f * static_cast<float>(direction);
      }
      phase = 1;
    }
  } else if (counter == 0) {
    vy += kGravity;
    if (LandOnFloor() != 0) hopTowardPlayer();
  }
  Animate();
}

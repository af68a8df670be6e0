// The stray boss 109: fights exactly like boss 101 (its script is shared,
// boss_101.h) but stands outside the stage-boss frame: no music, no input
// lock, no event-object lock, silent, free summons, a short entrance and a
// single explosion for a defeat. Types: 109.
#include <span>

#include "enemies/behaviour_services.h"
#include "enemies/boss_101.h"
#include "enemies/boss_framework.h"
#include "enemies/enemy_common.h"
#include "enemies/families.h"

namespace {

using namespace enemy_rules;

constexpr std::int32_t kDefeatEffect = 1;
constexpr std::int32_t kClearItem = 11;
// The gauge comes on the frame stateTimer has passed this: the twelfth frame
// on the ground.
constexpr std::int32_t kGroundedBeforeGauge = 10;

void Defeat(CEnemy& e) {
  world::SpawnEffect(kDefeatEffect, e.x, e.y, e.direction);
  e.DetachBossGauge();
  world::DropItem(kClearItem, e.x, e.y);
  e.Release();
}

// Falls in and lands; no animation is chosen and the input is not touched.
void Entrance(CEnemy& e) {
  e.HitWallStop();
  e.HitCeilingPush();
  const bool grounded = e.LandOnFloor() != 0;
  if (!grounded) e.vy += kGravity;
  if (e.vy > kMaxFallSpeed) e.vy = kMaxFallSpeed;
  if (!grounded) return;
  FacePlayer(e);
  if (e.stateTimer > kGroundedBeforeGauge) {
    e.AttachBossGauge();
    e.state = boss::kDecisionState;
    e.stateTimer = 0;
    e.counter = 0;
    return;
  }
  ++e.stateTimer;
}

// The stray boss that fights like the first stage boss.
void Behaviour109(CEnemy& e) {
  if (e.hp <= 0) {
    Defeat(e);
    return;
  }
  if (e.hit) e.invincible = kBossInvincibility;
  const float aim = AimAtPlayer(e);
  if (e.state == boss::kEntranceState) {
    Entrance(e);
  } else {
    RunBoss101Script(e, kBoss109Variant, aim);
  }
  e.Animate();
}

constexpr BehaviourRow kRows[] = {
    {109, Behaviour109, "the stray boss that fights like the first stage boss"},
};

}  // namespace

std::span<const BehaviourRow> Boss109Behaviours() { return kRows; }

#include "game/objects/player_shot.h"

#include <cmath>

#include "game/objects/enemy.h"
#include "game/objects/enemy_list.h"
#include "game/objects/kind_routines.h"
#include "game/stage/stage_map.h"
#include "game/world/pattern.h"
#include "game/world/sound_ids.h"
#include "game/world/world.h"

namespace {

constexpr float kBounceSpeed = 8.0f;
constexpr int kAttributes = 9;
// Farther than any point of the screen from any other (512^2 + 480^2).
constexpr float kNoTargetDistance = 492544.0f;

}  // namespace

CPlayerShot::CPlayerShot(const Pattern* p, float atX, float atY, std::int8_t facing, float spawnAngle) {
  SetPattern(const_cast<Pattern*>(p));
  SetAnimation(0);
  if (p) {
    width = p->width;
    height = p->height;
    kind = p->kind;
  }
  x = atX;
  y = atY;
  direction = facing;
  angle = spawnAngle;
}

const CPlayerShot::Routine CPlayerShot::kRoutines[kKinds] = {
    &CPlayerShot::Behaviour00, &CPlayerShot::Behaviour01, &CPlayerShot::Behaviour02, &CPlayerShot::Behaviour03,
    &CPlayerShot::Behaviour04, &CPlayerShot::Behaviour05, &CPlayerShot::Behaviour06, &CPlayerShot::Behaviour07,
    &CPlayerShot::Behaviour08, &CPlayerShot::Behaviour09, &CPlayerShot::Behaviour10, &CPlayerShot::Behaviour11,
    &CPlayerShot::Behaviour12, &CPlayerShot::Behaviour13, &CPlayerShot::Behaviour14, &CPlayerShot::Behaviour15,
    &CPlayerShot::Behaviour16, &CPlayerShot::Behaviour17, &CPlayerShot::Behaviour18, &CPlayerShot::Behaviour19,
    &CPlayerShot::Behaviour20, &CPlayerShot::Behaviour21, &CPlayerShot::Behaviour22, &CPlayerShot::Behaviour23,
    &CPlayerShot::Behaviour24, &CPlayerShot::Behaviour25, &CPlayerShot::Behaviour26, &CPlayerShot::Behaviour27,
    &CPlayerShot::Behaviour28, &CPlayerShot::Behaviour29, &CPlayerShot::Behaviour30, &CPlayerShot::Behaviour31,
    &CPlayerShot::Behaviour32, &CPlayerShot::Behaviour33, &CPlayerShot::Behaviour34, &CPlayerShot::Behaviour35,
    &CPlayerShot::Behaviour36, &CPlayerShot::Behaviour37, &CPlayerShot::Behaviour38, &CPlayerShot::Behaviour39,
    &CPlayerShot::Behaviour40, &CPlayerShot::Behaviour41, &CPlayerShot::Behaviour42, &CPlayerShot::Behaviour43,
    &CPlayerShot::Behaviour44, &CPlayerShot::Behaviour45};

void CPlayerShot::Update() {
  RunKindRoutine(*this, kRoutines, kind, &CPlayerShot::Behaviour00);
  stoodOn = 0;
}

void CPlayerShot::HitEnemies() {
  if (state == ShotState::Bounced || power == 0 || !pattern) return;
  CEnemyList* enemies = g_World.enemyList.get();
  if (!enemies) return;
  std::int32_t reach[4];
  GetHitRect(reach, pattern->attackBox);
  const std::int32_t attribute = pattern->attack;

  CLockGuard guard(enemies->lock);
  for (CEnemy* enemy : enemies->objects) {
    const Pattern* target = enemy->pattern;
    if (!target || enemy->invincible != 0 || enemy->hit != 0 || (target->flags & kPatternShotsIgnore) ||
        enemy->shootable == 0)
      continue;
    std::int32_t body[4];
    enemy->GetHitRect(body, target->bodyBox);
    if (!RectsOverlap(reach, body)) continue;
    // An attribute the table lacks counts as a percentage of 0.
    const std::int32_t percent = attribute >= 0 && attribute < kAttributes ? target->damagePercent[attribute] : 0;
    const std::int32_t damage = percent * power / 100;
    if (damage > 0) {
      state = ShotState::HasHit;
      g_World.PlaySE(se::kShotHit);
      enemy->hp = static_cast<std::int16_t>(enemy->hp - damage);
      enemy->hit = 1;
      return;
    }
    if (target->flags & kPatternShotPassesOn) continue;
    state = ShotState::Bounced;
    g_World.PlaySE(se::kShotBounce);
    vx = vx <= 0.0f ? kBounceSpeed : -kBounceSpeed;
    vy = -kBounceSpeed;
    age = 0;
    return;
  }
}

void CPlayerShot::FindTarget(float* outX, float* outY) const {
  *outX = 0.0f;
  *outY = 0.0f;
  CEnemyList* enemies = g_World.enemyList.get();
  const CStageMap* map = g_World.stageMap.get();
  if (!enemies || !map) return;
  const float centreX = map->scrollX + 256.0f;
  const float centreY = map->scrollY + 240.0f;
  float best = kNoTargetDistance;

  CLockGuard guard(enemies->lock);
  for (const CEnemy* enemy : enemies->objects) {
    if (enemy->hp <= 0 || !enemy->pattern) continue;
    const std::int32_t* box = enemy->pattern->bodyBox;
    // The box as stored, not mirrored by the enemy's facing.
    const float cx = enemy->x + static_cast<float>(box[0] + box[2]) / 2.0f;
    const float cy = enemy->y + static_cast<float>(box[1] + box[3]) / 2.0f;
    if (!(std::fabs(cx - centreX) < 256.0f && std::fabs(cy - centreY) < 240.0f)) continue;
    const float d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
    if (d < best) {
      *outX = cx;
      *outY = cy;
      best = d;
    }
  }
}

void CPlayerShot::Draw(float cameraX, float cameraY) { DrawFrame(cameraX, cameraY); }

#include "game/objects/player_shot.h"

#include <cmath>

#include "engine/graphics/dx_draw.h"
#include "game/objects/enemy.h"
#include "game/objects/enemy_list.h"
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

void CPlayerShot::Update() {
  switch (kind) {
    case 1:
      Behaviour01();
      break;
    case 2:
      Behaviour02();
      break;
    case 3:
      Behaviour03();
      break;
    case 4:
      Behaviour04();
      break;
    case 5:
      Behaviour05();
      break;
    case 6:
      Behaviour06();
      break;
    case 7:
      Behaviour07();
      break;
    case 8:
      Behaviour08();
      break;
    case 9:
      Behaviour09();
      break;
    case 10:
      Behaviour10();
      break;
    case 11:
      Behaviour11();
      break;
    case 12:
      Behaviour12();
      break;
    case 13:
      Behaviour13();
      break;
    case 14:
      Behaviour14();
      break;
    case 15:
      Behaviour15();
      break;
    case 16:
      Behaviour16();
      break;
    case 17:
      Behaviour17();
      break;
    case 18:
      Behaviour18();
      break;
    case 19:
      Behaviour19();
      break;
    case 20:
      Behaviour20();
      break;
    case 21:
      Behaviour21();
      break;
    case 22:
      Behaviour22();
      break;
    case 23:
      Behaviour23();
      break;
    case 24:
      Behaviour24();
      break;
    case 25:
      Behaviour25();
      break;
    case 26:
      Behaviour26();
      break;
    case 27:
      Behaviour27();
      break;
    case 28:
      Behaviour28();
      break;
    case 29:
      Behaviour29();
      break;
    case 30:
      Behaviour30();
      break;
    case 31:
      Behaviour31();
      break;
    case 32:
      Behaviour32();
      break;
    case 33:
      Behaviour33();
      break;
    case 34:
      Behaviour34();
      break;
    case 35:
      Behaviour35();
      break;
    case 36:
      Behaviour36();
      break;
    case 37:
      Behaviour37();
      break;
    case 38:
      Behaviour38();
      break;
    case 39:
      Behaviour39();
      break;
    case 40:
      Behaviour40();
      break;
    case 41:
      Behaviour41();
      break;
    case 42:
      Behaviour42();
      break;
    case 43:
      Behaviour43();
      break;
    case 44:
      Behaviour44();
      break;
    case 45:
      Behaviour45();
      break;
    default:
      Behaviour00();
      break;  // kind 0 and any kind out of range
  }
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

void CPlayerShot::Draw(float cameraX, float cameraY) {
  if (!frame) return;
  frame->SetScale(direction < 0 ? -scale : scale, scale);
  frame->SetAngle(angle);
  frame->SetPivot(pivotX, pivotY);
  frame->SetColor(static_cast<std::uint32_t>(alpha) << 24 | 0xFFFFFFu);
  if (frame->additive == 1) g_DXDraw.SetBlendMode(1);
  frame->Draw(x - cameraX, y - cameraY);
  if (frame->additive != 0) g_DXDraw.SetBlendMode(0);
}

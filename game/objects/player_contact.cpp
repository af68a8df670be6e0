#include <cstdlib>

#include "game/objects/drop_item_list.h"
#include "game/objects/enemy_bullet_list.h"
#include "game/objects/enemy_list.h"
#include "game/objects/event_object_list.h"
#include "game/objects/player.h"
#include "game/world/game_rules.h"
#include "game/world/pattern.h"
#include "game/world/sound_ids.h"
#include "game/world/stage_state.h"
#include "game/world/world.h"

// The player's contact with other objects: damage from enemies and enemy
// bullets, dropped items, event objects (gates, pickups, doors) and the stock
// items the pickups hand in. The world calls these every frame of play.

namespace {

constexpr std::int32_t kInvulnerableFrames = 120;
constexpr float kKnockBackRise = -2.5f;
constexpr int kFirstDoorKind = 24;

// Event kinds that have a sequence of their own: the gates and the pickups.
// A touched kind without one would hold the world in its transit state with
// nothing to end it, so those are not touched at all.
bool HasTouchSequence(std::int32_t kind) { return (kind >= 8 && kind <= 10) || (kind >= 16 && kind <= 23); }

}  // namespace

void CPlayer::CheckDamage(CEnemyList* enemies, CEnemyBulletList* bullets) {
  if (invulnerable > 0 || !pattern) return;
  std::int32_t box[4];
  GetHitRect(box, pattern->bodyBox);

  bool hit = false;
  std::int32_t damage = 0;
  float hitterX = 0.0f;
  if (enemies) {
    CLockGuard guard(enemies->lock);
    for (CEnemy* enemy : enemies->objects) {
      if (!enemy->pattern || (enemy->pattern->flags & kPatternHarmless) || !enemy->harmful) continue;
      std::int32_t reach[4];
      enemy->GetHitRect(reach, enemy->pattern->attackBox);
      if (!RectsOverlap(box, reach)) continue;
      hit = true;
      damage = enemy->pattern->attack;
      hitterX = enemy->x;
      break;
    }
  }
  if (!hit && bullets) {
    // Against bullets the player's own attack box is the target area.
    GetHitRect(box, pattern->attackBox);
    CLockGuard guard(bullets->lock);
    for (CEnemyBullet* bullet : bullets->objects) {
      if (!bullet->pattern) continue;
      std::int32_t reach[4];
      bullet->GetHitRect(reach, bullet->pattern->attackBox);
      if (!RectsOverlap(box, reach)) continue;
      hit = true;
      damage = bullet->damage;
      hitterX = bullet->x;
      break;
    }
  }
  if (!hit) return;

  std::int32_t& health = hp[character & 1];
  health -= damage;
  if (health <= 0) {
    health = 0;  // the world's death test follows
    return;
  }
  g_World.PlaySE(se::kHurt);
  direction = x <= hitterX ? 1 : -1;  // turned toward what hit it
  invulnerable = kInvulnerableFrames;
  vy = kKnockBackRise;
  SetAnimation(PlayerAnim::Hurt);
}

void CPlayer::CollectDropItems(CDropItemList* items) {
  if (!items || !pattern) return;
  std::int32_t box[4];
  GetHitRect(box, pattern->bodyBox);
  CLockGuard guard(items->lock);
  for (CDropItem* item : items->objects) {
    if (!item->pattern) continue;
    std::int32_t body[4];
    item->GetHitRect(body, item->pattern->bodyBox);
    if (!RectsOverlap(box, body)) continue;
    switch (item->kind) {
      case 0:
        pendingHp = 10;
        break;
      case 1:
        pendingHp = 2;
        break;
      case 2:
        if (weapon != 0) pendingEnergy = 10;
        break;
      case 3:
        if (weapon != 0) pendingEnergy = 2;
        break;
      case 6:
        if (lives < game_rules::kMaxLives) {
          lives += 1;
          g_World.PlaySE(se::kPickup);
        }
        break;
      case 10:
      case 11:
        g_World.SetState(StageState::Cleared);
        break;
      case 12:
        g_World.SetState(StageState::ClearedShort);
        break;
      case 13:
        g_World.SetState(StageState::ClearedNoWarp);
        break;
      default:
        break;
    }
    item->lifetime = 0;  // it removes itself on its next update
    return;
  }
}

void CPlayer::TouchEventObjects(CEventObjectList* objects) {
  if (!objects || !pattern) return;
  std::int32_t box[4];
  GetHitRect(box, pattern->bodyBox);
  CLockGuard guard(objects->lock);
  for (CEventObject* object : objects->objects) {
    bool touched = false;
    if (object->kind < kFirstDoorKind) {
      if (!HasTouchSequence(object->kind) || !object->pattern) continue;
      std::int32_t body[4];
      object->GetHitRect(body, object->pattern->bodyBox);
      touched = RectsOverlap(box, body);
    } else {
      const std::int32_t pair = (object->kind - kFirstDoorKind) / 2;
      if (pair >= CWorld::kWarpLinks || g_World.warpLinks[pair] < 0) continue;
      touched = std::abs(x - object->x) < 2.0f && std::abs(y - object->y) < 2.0f;
    }
    if (!touched) continue;
    object->triggered = 1;
    g_World.SetState(StageState::DoorTransit);
  }
}

void CPlayer::AddStockItem(std::int8_t kind) {
  if (kind < StockItem::HealOne || kind > StockItem::RefillAll) return;
  for (auto& slot : stock) {
    if (slot == StockItem::Empty) {
      slot = static_cast<std::uint8_t>(kind);
      return;
    }
  }
}

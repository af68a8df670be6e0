/*
 * Drop items pop up at -8 a frame, fall under gravity until LandOnFloor finds ground, and go
 * through Release once their lifetime reaches 0 or a timed one leaves the view. PatternOf maps a
 * kind to a player-bank pattern, and DrawActorFrame resets the shared frame sprite before drawing.
 */
#include "game/objects/drop_item.h"

#include "engine/graphics/dx_draw.h"
#include "game/world/game_rules.h"
#include "game/world/pattern.h"
#include "game/world/world.h"

namespace {
constexpr float kPopSpeed = -8.0f;
}  // namespace

std::int32_t CDropItem::PatternOf(std::int32_t kind) {
  // Kind 11 uses 61, 10, 12 and 13 use 60, the rest 50 + kind: kind 3 gives 53.
  if (kind == DropItemKind::StageEndNumbered) return 61;
  if (kind >= DropItemKind::StageEnd) return 60;
  return 50 + kind;
}

CDropItem::CDropItem(Pattern* p, float px, float py, std::int32_t life, std::int32_t itemKind) {
  pattern = p;
  // A stage number the pattern has no animation for leaves no frame, so nothing is drawn.
  SetAnimation(static_cast<std::int16_t>(itemKind == DropItemKind::StageEndNumbered ? g_World.stageNumber : 0));
  x = px;
  y = py;
  direction = 1;
  vx = 0.0f;
  vy = kPopSpeed;
  width = p ? p->width : 0;
  height = p ? p->height : 0;
  lifetime = life;
  kind = itemKind;
}

void CDropItem::Update() {
  // Timed items vanish when they leave the view; permanent ones stay.
  if (lifetime > 0 && !IsOnScreen()) {
    Release();
    return;
  }
  // 0 is set from outside when the item is taken.
  if (lifetime == 0) {
    Release();
    return;
  }
  // A permanent item keeps its count: counting a negative number down for
  // ever would overflow.
  if (lifetime > 0) --lifetime;
  HitCeilingPush();
  if (LandOnFloor() != 0) {
    vy = 0.0f;
  } else {
    vy += game_rules::kGravity;
  }
  Animate();
}

void CDropItem::Move() {
  x += vx;
  y += vy;
}

void DrawActorFrame(CActor& actor, float cameraX, float cameraY) {
  AnimFrame* shown = actor.frame;
  if (!shown) return;
  shown->SetScale(1.0f, 1.0f);
  shown->SetAngle(0.0f);
  shown->SetColor(0xFFFFFFFFu);
  if (shown->additive == 1) g_DXDraw.SetBlendMode(1);
  shown->Draw(actor.x - cameraX, actor.y - cameraY);
  // Any non-zero flag restores normal blending.
  if (shown->additive != 0) g_DXDraw.SetBlendMode(0);
}

void CDropItem::Draw(float cameraX, float cameraY) { DrawActorFrame(*this, cameraX, cameraY); }

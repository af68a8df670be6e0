#include "engine/graphics/dx_draw.h"
#include "game/objects/actor.h"
#include "game/world/pattern.h"

void CActor::DrawFrame(float cameraX, float cameraY) const {
  if (!frame) return;
  frame->SetScale(direction < 0 ? -scale : scale, scale);
  frame->SetAngle(angle);
  frame->SetPivot(pivotX, pivotY);
  frame->SetColor(static_cast<std::uint32_t>(alpha) << 24 | 0xFFFFFFu);
  // Only 1 adds; any other non-zero value sets normal blending back after.
  if (frame->additive == 1) g_DXDraw.SetBlendMode(1);
  frame->Draw(x - cameraX, y - cameraY);
  if (frame->additive != 0) g_DXDraw.SetBlendMode(0);
}

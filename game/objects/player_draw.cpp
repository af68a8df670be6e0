// Drawing the player (its blink, the shooting pose and the death burst) and
// its shots.
#include <cstddef>

#include "engine/graphics/dx_draw.h"
#include "engine/util/math_tables.h"
#include "game/objects/player.h"
#include "game/objects/player_shot_list.h"
#include "game/world/pattern.h"

void CPlayer::Draw(float cameraX, float cameraY) {
  const int blink = invulnerable % 6;
  if (blink >= 3 && blink <= 5) return;
  if (!pattern) return;
  auto frameOf = [this](std::int32_t anim) -> AnimFrame* {
    if (anim < 0 || static_cast<std::size_t>(anim) >= pattern->sequences.size()) return nullptr;
    auto& frames = pattern->sequences[static_cast<std::size_t>(anim)];
    if (frameIndex < 0 || static_cast<std::size_t>(frameIndex) >= frames.size()) return nullptr;
    return &frames[static_cast<std::size_t>(frameIndex)];
  };
  AnimFrame* shown = nullptr;
  if (shootPose > 0 && animation < PlayerAnim::ShootingOffset) shown = frameOf(animation + PlayerAnim::ShootingOffset);
  if (!shown) shown = frameOf(animation);  // a shooting form shorter than its plain form
  if (!shown) return;

  // Only 1 adds; any non-zero value sets normal blending back afterwards.
  if (shown->additive == 1) g_DXDraw.SetBlendMode(1);
  const float px = x - cameraX;
  const float py = y - cameraY;
  if (animation != PlayerAnim::Death) {
    const bool climbing = animation == PlayerAnim::Climb || animation == PlayerAnim::ClimbTop;
    const bool facesRight = direction >= 0 || (climbing && shootPose <= 0);
    shown->SetScale(facesRight ? 1.0f : -1.0f, 1.0f);
    shown->Draw(px, py);
  } else {
    // The death burst: eight copies flying apart and four at half the speed.
    const float r = static_cast<float>(stepTimer);
    shown->SetScale(1.0f, 1.0f);
    for (int i = 0; i < 8; ++i) {
      const float angle = static_cast<float>(45 * i);
      shown->Draw(px + CosDeg(angle) * 4.0f * r, py + SinDeg(angle) * 4.0f * r);
    }
    for (int i = 0; i < 4; ++i) {
      const float angle = static_cast<float>(90 * i);
      shown->Draw(px + CosDeg(angle) * 2.0f * r, py + SinDeg(angle) * 2.0f * r);
    }
  }
  if (shown->additive != 0) g_DXDraw.SetBlendMode(0);
}

void CPlayer::DrawShots(float cameraX, float cameraY) {
  if (shots) shots->DrawAll(cameraX, cameraY);
  if (boardShots) boardShots->DrawAll(cameraX, cameraY);
}

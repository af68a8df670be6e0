#include "engine/graphics/dx_draw.h"
#include "engine/graphics/graphics_device.h"
#include "engine/util/math_tables.h"
#include "game/objects/drop_item_list.h"
#include "game/objects/effect_list.h"
#include "game/objects/enemy_bullet_list.h"
#include "game/objects/enemy_list.h"
#include "game/objects/event_object_list.h"
#include "game/objects/player.h"
#include "game/stage/stage_map.h"
#include "game/world/stage_state.h"
#include "game/world/world.h"

// One frame of play drawn back to front. The overlay tint is painted at one
// of four depths: 2 under tile layer 1, 0 under the objects, 1 over the
// objects and under the display, 3 over the whole window.

void CWorld::DrawOverlay(std::uint8_t depth) {
  if (overlayAlpha == 0 || overlayDepth != depth) return;
  const std::uint32_t colour = (static_cast<std::uint32_t>(overlayAlpha) << 24) |
                               (static_cast<std::uint32_t>(overlayRed) << 16) |
                               (static_cast<std::uint32_t>(overlayGreen) << 8) | overlayBlue;
  g_DXDraw.FillRect(0.0f, 0.0f, depth == 3 ? 640.0f : 512.0f, 480.0f, colour);
}

void CWorld::Draw() {
  if (!loaded_) return;
  if (shakeAmplitude != 0.0f) {
    // The shifted layers leave a black edge rather than the usual blue.
    if (plat::render::Device* device = g_GraphicsDevice.GetDevice()) {
      device->Clear(plat::render::kClearTarget | plat::render::kClearZBuffer, 0xFF000000u, 1.0f, 0u);
    }
  }
  const float cameraX = stageMap->scrollX - shakeX;
  const float cameraY = stageMap->scrollY - shakeY;

  stageMap->DrawLayer0();
  DrawOverlay(2);
  stageMap->DrawLayer1();
  enemyList->DrawBack(cameraX, cameraY);
  DrawOverlay(0);
  eventObjectList->DrawAll(cameraX, cameraY);
  dropItemList->DrawAll(cameraX, cameraY);
  player->Draw(cameraX, cameraY);
  enemyList->DrawFront(cameraX, cameraY);
  stageMap->DrawLayer2();
  player->DrawShots(cameraX, cameraY);
  effectList->DrawAll(cameraX, cameraY);
  enemyBulletList->DrawAll(cameraX, cameraY);
  DrawOverlay(1);
  if (stageState == StageState::Menu) {
    display.DrawMenu();
  } else {
    display.Draw();
  }
  DrawOverlay(3);
}

void CWorld::UpdateShake() {
  if (shakeAmplitude > 1.0f) {
    shakeAmplitude -= 0.5f;
    shakePhase += 51.0f;
    shakeX = CosDeg(shakePhase * 1.13f) * shakeAmplitude;
    shakeY = SinDeg(shakePhase * 0.3158f) * shakeAmplitude;
  } else {
    shakeAmplitude = 0.0f;
    shakeX = 0.0f;
    shakeY = 0.0f;
  }
}

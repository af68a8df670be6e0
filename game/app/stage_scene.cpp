#include "game/app/stage_scene.h"

#include <cstdio>

#include "engine/graphics/dx_draw.h"
#include "engine/graphics/graphics_device.h"
#include "game/world/world.h"

CStageScene::CStageScene() {
  // Stage 15 is the ending's map, which brings its own music.
  if (g_World.stageNumber < 15) {
    char track[64];
    std::snprintf(track, sizeof track, "data/bgm/stage%02d.ogg", g_World.stageNumber);
    g_World.PlayBGM(track);
  }
}

void CStageScene::PollInput() {}

int CStageScene::Update() { return g_World.Update(); }

void CStageScene::Draw() {
  if (!g_DXDraw.BeginScene()) return;
  if (plat::render::Device* device = g_GraphicsDevice.GetDevice()) {
    device->Clear(plat::render::kClearTarget | plat::render::kClearZBuffer, 0xFF000080u, 1.0f, 0u);
  }
  g_World.Draw();
  g_DXDraw.EndScene();
}

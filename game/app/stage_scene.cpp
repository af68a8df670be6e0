/*
 * Runs the play screen. Construction starts the stage's music. Update and Draw pass each frame to
 * the world, whose Update returns the next scene number.
 */
#include "game/app/stage_scene.h"

#include <cstdio>

#include "engine/graphics/dx_draw.h"
#include "game/app/screen_basics.h"
#include "game/world/world.h"

CStageScene::CStageScene() {
  // Stage 15 is the ending's map, which brings its own music.
  if (g_World.stageNumber < 15) {
    char track[64];
    // For example, stage 3 plays "data/bgm/stage03.ogg".
    std::snprintf(track, sizeof track, "data/bgm/stage%02d.ogg", g_World.stageNumber);
    g_World.PlayBGM(track);
  }
}

void CStageScene::PollInput() {}

int CStageScene::Update() { return g_World.Update(); }

void CStageScene::Draw() {
  if (!g_DXDraw.BeginScene()) return;
  ClearScreenFrame();
  g_World.Draw();
  g_DXDraw.EndScene();
}

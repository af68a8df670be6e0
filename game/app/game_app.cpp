#include "game/app/game_app.h"

#include "game/app/scene_id.h"
#include "game/app/stage_select_scene.h"
#include "game/app/title_scene.h"
#include "game/world/world.h"

bool CGameApp::Init() {
  g_World.SetRenderStates();
  return g_World.Load();
}

void CGameApp::Shutdown() { g_World.Release(); }

CScene* CGameApp::CreateScene(int sceneId) {
  switch (sceneId) {
    case SceneId::Title:
      return new CTitleScene();
    case SceneId::StageSelect:
      return new CStageSelectScene();
    default:
      // SceneId::Quit, numbers outside 0..10, and screens not present: no screen.
      return nullptr;
  }
}

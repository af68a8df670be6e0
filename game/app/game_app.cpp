/*
 * The game's application object. Init sets the 2D render states, registers them for device resets,
 * loads the world and applies the start point. Shutdown releases the world, and CreateScene maps
 * each scene number to a newly built scene object.
 */
#include "game/app/game_app.h"

#include "engine/graphics/dx_draw.h"
#include "game/app/castle_map_scene.h"
#include "game/app/ending_scene.h"
#include "game/app/game_over_scene.h"
#include "game/app/item_get_scene.h"
#include "game/app/key_config_scene.h"
#include "game/app/password_scene.h"
#include "game/app/scene_id.h"
#include "game/app/stage_intro_scene.h"
#include "game/app/stage_scene.h"
#include "game/app/stage_select_scene.h"
#include "game/app/start_point.h"
#include "game/app/title_scene.h"
#include "game/world/world.h"

bool CGameApp::Init() {
  g_World.SetRenderStates();
  // Any later device reset puts the 2D states back the same way.
  g_DXDraw.SetStateRestorer([] { g_World.SetRenderStates(); });
  // The start point is applied even when loading failed; the load result is only passed back to
  // the caller.
  const bool loaded = g_World.Load();
  ApplyStartPoint();
  return loaded;
}

void CGameApp::Shutdown() { g_World.Release(); }

CScene* CGameApp::CreateScene(int sceneId) {
  switch (sceneId) {
    case SceneId::Title:
      return new CTitleScene();
    case SceneId::StageSelect:
      return new CStageSelectScene();
    case SceneId::StageIntro:
      return new CStageIntroScene();
    case SceneId::Stage:
      return new CStageScene();
    case SceneId::ItemGet:
    // Both numbers build the same screen; CItemGetScene tells the passes apart by the world's
    // stage number, which a first pass sets to -1 before asking for ItemGetAgain.
    case SceneId::ItemGetAgain:
      return new CItemGetScene();
    case SceneId::GameOver:
      return new CGameOverScene();
    case SceneId::Password:
      return new CPasswordScene();
    case SceneId::KeyConfig:
      return new CKeyConfigScene();
    case SceneId::CastleMap:
      return new CCastleMapScene();
    case SceneId::Ending:
      return new CEndingScene();
    default:
      // SceneId::Quit, numbers outside 0..10, and screens not present: no screen.
      return nullptr;
  }
}

/*
 * Shows the game-over screen. The constructor loads both images and starts the music, and the
 * destructor releases the images. Each Update counts one frame and returns the next scene: the
 * title on Esc, the password screen once kLastFrame is reached, and otherwise this screen again.
 */
#include "game/app/game_over_scene.h"

#include "engine/graphics/dx_draw.h"
#include "engine/graphics/texture_manager.h"
#include "engine/input/input_devices.h"
#include "game/app/scene_id.h"
#include "game/app/screen_basics.h"
#include "game/world/world.h"
#include "platform/input/key_codes.h"

CGameOverScene::CGameOverScene() {
  backgroundImage = g_TextureManager.Load("data/gameover/back0000.bmp");
  captionImage = g_TextureManager.Load("data/gameover/0000.bmp");
  backgroundSprite.Set(backgroundImage, 0, 0, 640, 480);
  captionSprite.Set(captionImage, 0, 320, 512, 64, 0, 32);
  frameCounter = 0;
  g_World.PlayBGM("data/bgm/gameover.ogg");
}

CGameOverScene::~CGameOverScene() {
  g_TextureManager.Release(backgroundImage);
  g_TextureManager.Release(captionImage);
}

void CGameOverScene::PollInput() { g_World.PollInput(); }

int CGameOverScene::Update() {
  PollInput();
  if (g_InputDevices.IsKeyDown(plat::dik::kEscape)) {
    g_World.StopBGM();
    return SceneId::Title;
  }
  ++frameCounter;
  // The counter starts at 0 and gains one per update, so it reaches 241 on the 241st update, which
  // is the one that hands over.
  return frameCounter >= kLastFrame ? SceneId::Password : SceneId::GameOver;
}

void CGameOverScene::Draw() {
  if (!g_DXDraw.BeginScene()) return;
  ClearScreenFrame();
  backgroundSprite.Draw(0.0f, 0.0f);
  captionSprite.Draw(72.0f, 192.0f);
  g_DXDraw.EndScene();
}

/*
 * Shows the stage intro. The constructor loads the stage's picture and three fixed pictures, and
 * builds a preview enemy from the boss bank. Each Update polls input, starts the music on the
 * first frame, steps the figure through its four animations and counts frames until the stage
 * screen follows. Draw scrolls the picture by the frame count and writes as many title letters as
 * the figure's last animation has allowed.
 */
#include "game/app/stage_intro_scene.h"

#include <cstdio>

#include "engine/graphics/dx_draw.h"
#include "engine/graphics/texture_manager.h"
#include "engine/input/input_devices.h"
#include "game/app/scene_id.h"
#include "game/app/screen_basics.h"
#include "game/objects/enemy.h"
#include "game/world/world.h"
#include "platform/input/key_codes.h"

CStageIntroScene::CStageIntroScene() {
  const std::int32_t stage = g_World.stageNumber;
  char picture[64];
  // The stage number picks the picture, so stage 3 loads "data/eye/st0003.bmp".
  std::snprintf(picture, sizeof picture, "data/eye/st%04d.bmp", stage);
  pictureImage = g_TextureManager.Load(picture);
  filmImage = g_TextureManager.Load("data/eye/film0000.bmp");
  eyeImage = g_TextureManager.Load("data/eye/eye0001.bmp");
  letterImage = g_TextureManager.Load("data/eye/eye0000.bmp");
  filmSprite.Set(filmImage, 0, 0, 640, 480);
  pictureSprite.Set(pictureImage, 0, 0, 640, 480);
  eyeSprite.Set(eyeImage, 0, 0, 64, 64, 32, 32);
  letterSheet.Set(letterImage, 0, 0, 16, 32);
  // The figure of the stage's boss: pattern stage + 1 of the boss bank.
  const std::int32_t index = stage + 1;
  // If the index falls outside the bank, the figure is built with a null pattern.
  const Pattern* pattern =
      index >= 0 && index < CSpriteBank::kPatterns ? &g_World.enemyBanks[1].patterns[index] : nullptr;
  previewFigure = std::make_unique<CEnemy>(pattern, -1, 320.0f, 160.0f, static_cast<std::int8_t>(-1), 0, nullptr);
}

CStageIntroScene::~CStageIntroScene() {
  g_TextureManager.Release(pictureImage);
  g_TextureManager.Release(filmImage);
  g_TextureManager.Release(eyeImage);
  g_TextureManager.Release(letterImage);
}

void CStageIntroScene::PollInput() { g_World.PollInput(); }

void CStageIntroScene::StepFigure() {
  CEnemy& figure = *previewFigure;
  switch (figure.animation) {
    case 0:
      // Drops from 160 to 270 without animating, then plays its landing.
      if (figure.frameIndex == 0 && figure.y < 270.0f) {
        figure.y += 10.0f;
      } else if (figure.AnimateOnce()) {
        figure.SetAnimation(1);
      }
      break;
    case 1:
      // The tick counter serves as a timer; the animation does not advance.
      if (figure.tick++ > 60) figure.SetAnimation(2);
      break;
    case 2:
      if (figure.AnimateOnce()) figure.SetAnimation(3);
      break;
    case 3:
      figure.AnimateOnce();
      // letterCount grows by one every frame from here on. Draw caps how many letters it writes at
      // kMaxLetters.
      ++letterCount;
      break;
    default:
      break;
  }
}

int CStageIntroScene::Update() {
  PollInput();
  if (g_InputDevices.IsKeyDown(plat::dik::kEscape)) {
    g_World.StopBGM();
    return SceneId::Title;
  }
  if (frameCounter == 0) g_World.PlayBGM("data/bgm/eye.ogg");
  StepFigure();
  // The post-increment compares the old count, so frameCounter is one past it when the stage
  // screen takes over.
  return frameCounter++ > kLastFrame ? SceneId::Stage : SceneId::StageIntro;
}

void CStageIntroScene::Draw() {
  if (!g_DXDraw.BeginScene()) return;
  ClearScreenFrame();
  const float scroll = static_cast<float>(frameCounter);
  pictureSprite.Draw(scroll, 0.0f);
  // The second copy fills the gap the first leaves at the left. The scroll never passes 361, which
  // is less than the picture's 640 width.
  pictureSprite.Draw(scroll - 640.0f, 0.0f);
  filmSprite.Draw(0.0f, 0.0f);
  eyeSprite.Draw(320.0f, 270.0f);
  previewFigure->Draw(0.0f, 0.0f);
  const std::int32_t row = g_World.stageNumber;
  for (std::int32_t i = 0; i < letterCount && i < kMaxLetters; ++i) {
    // Letter i is cell column i of the stage's own row, drawn 16 pixels apart from x = 192.
    letterSheet.Draw(static_cast<float>(192 + 16 * i), 275.0f, i, row);
  }
  g_DXDraw.EndScene();
}

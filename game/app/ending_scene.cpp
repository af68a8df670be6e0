/*
 * Runs the scripted ending. The constructor starts stage 15 and places two player figures and a
 * camera. Each Update polls input, advances the `step` script in RunStep, rolls the pages in
 * RollPages, then moves the camera and figures by their speeds. RunStep and RollPages share
 * `step`, `scriptTimer`, `cameraSpeed` and the logo scales, and RollPages ends steps 2-6 by
 * forcing step 7 once the last page rests. Draw picks its overlay by `step`: black cover, logo,
 * pages, or pages with caption.
 */
#include "game/app/ending_scene.h"

#include <cstdio>

#include "engine/graphics/dx_draw.h"
#include "engine/graphics/texture_manager.h"
#include "engine/input/input_devices.h"
#include "game/app/scene_id.h"
#include "game/app/screen_basics.h"
#include "game/stage/stage_map.h"
#include "game/world/world.h"
#include "platform/input/key_codes.h"

namespace {

constexpr std::int32_t kEndStage = 15;
constexpr std::int16_t kAnimStop = 21;
constexpr std::int16_t kAnimJump = 22;
// The scrolling slows to the lead figure's walking speed.
constexpr float kWalkSpeed = -8.0f / 3.0f;

}  // namespace

CEndingScene::CEndingScene() {
  for (int i = 0; i < 7; ++i) {
    char path[40];
    std::snprintf(path, sizeof path, "data/system/end%04d.bmp", i);
    endImages[i] = g_TextureManager.Load(path);
  }
  // Image 0 holds both the logo and the caption; images 1-6 are the six pages, one 512-square
  // picture each.
  logoSprite.Set(endImages[0], 0, 0, 512, 64, 256, 32);
  captionSprite.Set(endImages[0], 96, 96, 320, 32);
  for (int i = 0; i < 6; ++i) pageSprites[i].Set(endImages[i + 1], 0, 0, 512, 512);

  // The figures below read the world's player position and pattern bank, so the stage has to be
  // started before they are set up.
  g_World.StartStage(kEndStage);
  // The world's player now stands at the stage's first restart point.
  float startX = 0.0f, startY = 0.0f;
  if (CPlayer* player = g_World.player.get()) {
    startX = player->x;
    startY = player->y;
  }
  cameraX = startX + 1024.0f;
  cameraY = startY + 240.0f;
  leadFigure.Init(&g_World.mergedInput, g_World.playerBank.patterns);
  followFigure.Init(&g_World.mergedInput, g_World.playerBank.patterns);
  leadFigure.x = startX;
  leadFigure.y = 320.0f;
  leadFigure.SetAnimation(kAnimStop);
  leadFigure.direction = -1;
  leadFigure.vx = -8.0f / 3.0f;
  // The follower starts 2048 to the left and walks at 5/3 a frame against the lead's 8/3. The lead
  // gains one unit a frame and is 128 past it after 2176 frames (see step 3).
  followFigure.x = startX - 2048.0f;
  followFigure.y = 320.0f;
  followFigure.SelectWeapon(1, 0);
  followFigure.SetAnimation(PlayerAnim::Walk);
  followFigure.direction = -1;
  followFigure.vx = -5.0f / 3.0f;
  scriptTimer = 0;
  // -31/6 is about -5.17; steps 1 and 2 ease it by 0.01 a frame up to kWalkSpeed (about -2.67),
  // which takes about 250 frames.
  cameraSpeed = -31.0f / 6.0f;
  step = 0;
  fadeAlpha = 255;
  captionAlpha = 0;
  logoScaleX = logoScaleY = 3.0f;
  pageScroll = 480.0f;
}

CEndingScene::~CEndingScene() { ReleaseImages(endImages); }

void CEndingScene::PollInput() { g_World.PollInput(); }

int CEndingScene::Update() {
  PollInput();
  if (g_InputDevices.IsKeyDown(plat::dik::kEscape)) {
    g_World.StopBGM();
    return SceneId::Title;
  }
  RunStep();
  RollPages();
  cameraX += cameraSpeed;
  leadFigure.x += leadFigure.vx;
  followFigure.x += followFigure.vx;
  leadFigure.Animate();
  // The follower animates here only while it walks; once stopped, step 4 drives its animation
  // through AnimateOnce instead.
  if (followFigure.vx != 0.0f) followFigure.Animate();
  if (g_World.stageMap) g_World.stageMap->UpdateCamera(cameraX, cameraY, false);
  return SceneId::Ending;
}

void CEndingScene::RunStep() {
  switch (step) {
    case 0:
      if (scriptTimer == 0) g_World.PlayBGM("data/bgm/end.ogg");
      // After 182 frames of music the black cover thins by 2 a frame: 255 reaches 1 after 127
      // frames, and the next frame's check moves to step 1.
      if (scriptTimer > 181) {
        if (fadeAlpha <= 2) {
          step = 1;
          scriptTimer = 0;
          return;
        }
        fadeAlpha = static_cast<std::uint8_t>(fadeAlpha - 2);
      }
      ++scriptTimer;
      break;
    case 1:
      if (cameraSpeed < kWalkSpeed) cameraSpeed += 0.01f;
      // The logo shrinks from 3 to 1 in 10 frames; once the stretch below has begun, scaleX is
      // above 1 again, so this block does not shrink it any more.
      if (logoScaleX > 1.0f) {
        logoScaleX -= 0.2f;
        logoScaleY -= 0.2f;
      }
      if (scriptTimer > 400) {
        step = 2;
        scriptTimer = 0;
      }
      // From frame 280, scaleY falls by 0.02 a frame and reaches 0 after 50 frames while scaleX
      // widens; the clamp keeps float error from leaving it negative.
      if (scriptTimer >= 280) {
        // The logo stretches away.
        if (logoScaleY > 0.0f) {
          logoScaleX += 0.1f;
          logoScaleY -= 0.02f;
        }
        if (logoScaleY <= 0.0f) logoScaleY = 0.0f;
      }
      ++scriptTimer;
      break;
    case 2:
      if (cameraSpeed < kWalkSpeed) {
        cameraSpeed += 0.01f;
      } else {
        step = 3;
      }
      break;
    case 3:
      // Both figures move left, the lead faster, so this waits until the lead is 128 units past
      // the follower.
      if (leadFigure.x + 128.0f < followFigure.x) {
        followFigure.SetAnimation(kAnimStop);
        followFigure.vx = 0.0f;
        step = 4;
      }
      break;
    case 4:
      // Plays the stop animation to its end, then switches the follower to the jump.
      if (followFigure.AnimateOnce()) {
        followFigure.SetAnimation(kAnimJump);
        step = 5;
        scriptTimer = 0;
      }
      break;
    case 5:
      ++scriptTimer;
      // Step 6 is left only through RollPages, when the last page comes to rest.
      if (scriptTimer > 960) step = 6;
      break;
    case 6:
      cameraSpeed -= 0.001f;
      break;
    case 7:
      // vy starts at -10 and gains 0.5 a frame, so the rise lasts 20 frames and lifts the figure
      // 10 + 9.5 + ... + 0.5 = 105 units.
      if (leadFigure.vy < 0.0f) {
        leadFigure.y += leadFigure.vy;
        leadFigure.vy += 0.5f;
      } else {
        // The figure rests at the top of its jump.
        scriptTimer = 0;
        step = 8;
      }
      break;
    case 8:
      // From 180 frames after the rest, the caption fades in by 5 a frame and is fully shown 51
      // frames later.
      if (scriptTimer > 180) captionAlpha = captionAlpha < 250 ? static_cast<std::uint8_t>(captionAlpha + 5) : 255;
      ++scriptTimer;
      break;
    default:
      break;
  }
}

void CEndingScene::RollPages() {
  // pageScroll falls by one a frame only in steps 2-6: from 480 down to kPagesRolled that is 3008
  // frames.
  if (step < 2 || step > 6 || pageScroll <= kPagesRolled) return;
  pageScroll -= 1.0f;
  if (pageScroll > kPagesRolled) return;
  // The last page has come to rest: everything stops and the lead jumps,
  // whether or not it has overtaken the other figure yet.
  cameraSpeed = 0.0f;
  logoScaleX = logoScaleY = 3.0f;
  step = 7;
  scriptTimer = 0;
  leadFigure.vx = 0.0f;
  leadFigure.SetAnimation(kAnimJump);
  leadFigure.vy = -10.0f;
}

void CEndingScene::DrawPages() {
  for (int i = 0; i < 6; ++i) {
    // Pages are stacked 512 apart below the first, and only those overlapping the 480-high screen
    // are drawn. With pageScroll -600, page 1 sits at -88 and page 2 at 424, and both are drawn.
    const float y = 512.0f * static_cast<float>(i) + pageScroll;
    if (y <= 480.0f && y + 512.0f >= 0.0f) pageSprites[i].Draw(64.0f, y);
  }
}

void CEndingScene::Draw() {
  if (!g_DXDraw.BeginScene()) return;
  ClearScreenFrame();
  float scrollX = 0.0f;
  if (g_World.stageMap) {
    // The figures take the map's scrollX after it draws, so they stay in step with its camera;
    // without a map they are drawn at their own coordinates.
    g_World.stageMap->DrawWide();
    scrollX = g_World.stageMap->scrollX;
  }
  followFigure.Draw(scrollX, 0.0f);
  leadFigure.Draw(scrollX, 0.0f);
  if (step == 0) {
    // Alpha in the top byte over a zero colour gives a black cover that thins as fadeAlpha falls.
    g_DXDraw.FillRect(0.0f, 0.0f, 640.0f, 480.0f, static_cast<std::uint32_t>(fadeAlpha) << 24);
  } else if (step == 1) {
    logoSprite.SetScale(logoScaleX, logoScaleY);
    logoSprite.Draw(320.0f, 160.0f);
  } else if (step == 8) {
    // captionAlpha goes in the top byte, white in the rest, so only the caption's opacity changes.
    captionSprite.SetColor((static_cast<std::uint32_t>(captionAlpha) << 24) | 0x00FFFFFFu);
    captionSprite.Draw(48.0f, 412.0f);
    DrawPages();
  } else if (step >= 2 && step <= 7) {
    DrawPages();
  }
  g_DXDraw.EndScene();
}

/*
 * Runs the title screen as a per-frame state machine. Update polls input, handles Escape and the
 * confirm and menu buttons, moves the figure, then advances the phase; Draw renders what the
 * current phase shows. The phase climbs from 0 to 4 as the panoramas scroll away, and `scroll` is
 * a per-phase offset that phase 4 reuses as a backdrop frame counter. Confirm skips straight to
 * phase 4, where it starts the figure's take-off, and once the figure has flown above the screen
 * UpdateFigure returns the scene of the chosen menu row.
 */
#include "game/app/title_scene.h"

#include "engine/graphics/dx_draw.h"
#include "engine/input/input_devices.h"
#include "engine/util/math_tables.h"
#include "game/app/scene_id.h"
#include "game/app/screen_basics.h"
#include "game/objects/player.h"
#include "game/world/fade.h"
#include "game/world/sound_ids.h"
#include "game/world/world.h"
#include "platform/input/key_codes.h"

namespace {

// Where the figure stands in phase 4; in phase 3 it is drawn shifted by `scroll`.
constexpr float kFigureX = 450.0f;
constexpr float kFigureY = 380.0f;
// The starting panorama scroll in pixels per frame; phase 2 raises it after page 7, and
// RestartOpening sets it back.
constexpr float kOpeningSpeed = 0.3f;

// The same byte goes into all four channels, so a fading line also darkens: a = 128 gives
// 0x80808080.
std::uint32_t Grey(std::uint8_t a) {
  return static_cast<std::uint32_t>(a) << 24 | static_cast<std::uint32_t>(a) << 16 |
         static_cast<std::uint32_t>(a) << 8 | a;
}

}  // namespace

CTitleScene::CTitleScene() {
  // The indices below expect kImages images: 0-4 the pictures and panoramas, 5 the text sheet,
  // 6-10 the backdrops.
  LoadNumberedImages("data/title", titleImages);
  firstPicture.Set(titleImages[0], 0, 0, 640, 480);
  lowerPanorama.Set(titleImages[1], 0, 0, 640, 960);
  middlePanorama.Set(titleImages[2], 0, 0, 640, 1024);
  upperPanorama.Set(titleImages[3], 0, 0, 640, 1024);
  titlePicture.Set(titleImages[4], 0, 0, 640, 480);
  for (int i = 0; i < kBackdropPairs; ++i) {
    backdropFrames[i][0].Set(titleImages[6 + i], 0, 0, 640, 480);
    // Each backdrop image holds two frames stacked, the second starting at y 512.
    backdropFrames[i][1].Set(titleImages[6 + i], 0, 512, 640, 480);
  }
  // Both cell sprites cut from image 5: story lines are drawn by page, menu rows by row.
  storyLines.Set(titleImages[5], 0, 0, 512, 32, 0, 0);
  menuRows.Set(titleImages[5], 160, 352, 192, 32, 96, 16);

  // A new game starts here: no stage, nothing cleared. The password and
  // item-get hand-over flags go too, so a password chosen from here is always
  // entered rather than shown.
  g_World.stageNumber = -1;
  for (auto& cleared : g_World.clearedStages) cleared = 0;
  g_World.allClear = 0;
  g_World.showPassword = 0;
  g_World.cameFromItemGet = 0;

  // RestartOpening also places the figure; without a player object that step is skipped.
  RestartOpening();
}

CTitleScene::~CTitleScene() {
  // Puts the shared player back to standing so a title animation is not left on it.
  if (g_World.player) g_World.player->SetAnimation(PlayerAnim::Stand);
  ReleaseImages(titleImages);
}

void CTitleScene::PlaceFigure() {
  CPlayer* figure = g_World.player.get();
  if (!figure) return;
  figure->Reset(0);
  figure->SelectWeapon(0, 0);
  figure->SetAnimation(PlayerAnim::TitleStand);
  figure->x = kFigureX;
  figure->y = kFigureY;
  // -1 faces left.
  figure->direction = -1;
}

void CTitleScene::RestartOpening() {
  phase = 0;
  scroll = 0.0f;
  fadeAlpha = 0;
  textAlpha = 0;
  pageTimer = 0;
  page = 0;
  menuRow = 0;
  PlaceFigure();
  scrollSpeed = kOpeningSpeed;
}

void CTitleScene::PollInput() { g_World.PollInput(); }

int CTitleScene::Update() {
  PollInput();
  // The key is read as held, so while Escape stays down the opening restarts every frame, even mid
  // take-off.
  if (g_InputDevices.IsKeyDown(plat::dik::kEscape)) {
    RestartOpening();
    g_World.StopBGM();
    return SceneId::Title;
  }

  // The figure moves first, so on the frame it passes y -100 the scene ends before this frame's
  // input is read.
  const int next = UpdateFigure();
  if (next != SceneId::Title) return next;

  const MergedInput& in = g_World.mergedInput;
  // During the opening either button skips to the menu and starts the title music; in the menu it
  // quits on row 3 or starts the take-off.
  if (in.buttons[kButtonConfirm] == 1 || in.buttons[kButtonMenu] == 1) {
    if (phase < 4) {
      phase = 4;
      scroll = 0.0f;
      textAlpha = 0;
      fadeAlpha = 0;
      g_World.PlayBGM("data/bgm/title.ogg");
    } else {
      if (menuRow == 3) return SceneId::Quit;
      CPlayer* figure = g_World.player.get();
      // Only a standing figure takes off, so presses during the take-off neither restart it nor
      // stop the music again.
      if (figure && figure->animation == PlayerAnim::TitleStand) {
        figure->SetAnimation(PlayerAnim::TitleTakeOff);
        g_World.StopBGM();
      }
    }
  }
  UpdatePhase();
  return SceneId::Title;
}

int CTitleScene::UpdateFigure() {
  CPlayer* figure = g_World.player.get();
  if (!figure) return SceneId::Title;
  if (figure->animation == PlayerAnim::TitleTakeOff) {
    // The take-off plays once and hands over to the departure when its last frame has run.
    if (figure->AnimateOnce()) figure->SetAnimation(PlayerAnim::Depart);
  } else if (figure->animation == PlayerAnim::Depart) {
    // The departure reports its end once; from then on (vy already moving)
    // the figure flies off, faster every frame.
    const bool ended = figure->AnimateOnce() || figure->vy != 0.0f;
    if (ended) {
      // vy is 0 only on the first flying frame, so the sound plays once.
      if (figure->vy == 0.0f) g_World.PlaySE(se::kTakeOff);
      // From y 380 the figure passes -100 on the eighth frame: vy -16, -32 … -128 give y 364, 332,
      // 284, 220, 140, 44, -68, -196.
      figure->vy -= 16.0f;
    }
  } else {
    figure->Animate();
  }
  figure->y += figure->vy;
  // Row 3 never gets here because confirming it returns at once; row 0 goes to stage select.
  if (figure->y < -100.0f) {
    if (menuRow == 2) return SceneId::KeyConfig;
    if (menuRow == 1) return SceneId::Password;
    return SceneId::StageSelect;
  }
  return SceneId::Title;
}

void CTitleScene::UpdatePhase() {
  // A story line shows for `length` + 1 frames: it fades in over 16, and
  // after `fadeOutFrom` fades out by `fadeOutStep` a frame.
  auto storyLine = [this](std::int32_t length, std::int32_t fadeOutFrom, std::int32_t fadeOutStep) {
    // The timer runs 0 to `length` before the page turns, hence `length` + 1 frames per line.
    if (++pageTimer > length) {
      ++page;
      pageTimer = 0;
    }
    if (pageTimer < 16) {
      // The fade-in stays within a byte: timer 8 gives 128, timer 15 gives 240, then 255 from
      // timer 16.
      textAlpha = static_cast<std::uint8_t>(pageTimer * 16);
    } else if (pageTimer > fadeOutFrom) {
      // With 240, 224 and 16, timer 230 gives (240 - 230) * 16 = 160; the last line's 360, 232 and
      // 2 give 254 at timer 233 and fade over 128 frames.
      textAlpha = static_cast<std::uint8_t>((length - pageTimer) * fadeOutStep);
    } else {
      textAlpha = 255;
    }
  };
  // 241 frames, fading in and out over 16.
  auto ordinaryLine = [&storyLine] { storyLine(240, 224, 16); };

  switch (phase) {
    case 0:
      scroll += 1.0f;
      // The screen darkens from frame 101 on, before the switch at 121.
      if (scroll > 100.0f) fadeAlpha = FadeTowardBlack(fadeAlpha);
      if (scroll > 120.0f) {
        g_World.PlayBGM("data/bgm/op.ogg");
        phase = 1;
        // 480 shows the bottom half of the 960-pixel lower panorama; scrolling down to 0 climbs to
        // its top.
        scroll = 480.0f;
      }
      break;
    case 1:
      // Removes the black left by phase 0 at 15 a frame; a full 255 is gone after 17 frames.
      fadeAlpha = fadeAlpha > 15 ? static_cast<std::uint8_t>(fadeAlpha - 15) : 0;
      if (scroll > 0.0f) {
        scroll -= scrollSpeed;
      } else {
        phase = 2;
        // Adding keeps the overshoot, so at the switch the lower panorama stays at y ≈ 0 (1024 -
        // scroll in Draw) and the middle one hangs directly above it.
        scroll += 1024.0f;
      }
      ordinaryLine();
      break;
    case 2:
      if (scroll > 0.0f) {
        scroll -= scrollSpeed;
        if (page > 7) scrollSpeed += 0.005f;
      } else {
        phase = 3;
        scroll += 1024.0f;
      }
      // After page 9's 361 frames the page becomes 10 with textAlpha 0, and no line is advanced or
      // shown again.
      if (page == 9) {
        // The last line stays longer and fades out slowly.
        storyLine(360, 232, 2);
      } else if (page < 9) {
        ordinaryLine();
      }
      break;
    case 3:
      if (scroll > 0.0f) {
        // Covers 1024 pixels in 171 frames.
        scroll -= 6.0f;
      } else {
        phase = 4;
        scroll = 0.0f;
      }
      break;
    default: {
      scroll += 1.0f;
      // Cycles 0-79, which Draw turns into the ten backdrop frames.
      if (scroll >= 80.0f) scroll = 0.0f;
      // Drives the pulse of the selected row; a move restarts it.
      ++pageTimer;
      const std::int32_t vertical = g_World.mergedInput.vertical;
      const CPlayer* figure = g_World.player.get();
      const bool standing = figure && figure->animation == PlayerAnim::TitleStand;
      // The menu cannot move once the take-off has begun.
      if ((vertical == 1 || vertical == -1) && standing) {
        g_World.PlaySE(se::kMenuMove);
        pageTimer = 0;
        // Adding 4 keeps the sum non-negative before %: row 0 with vertical -1 gives (0 - 1 + 4) %
        // 4 = 3.
        menuRow = (menuRow + vertical + 4) % 4;
      }
      break;
    }
  }
}

void CTitleScene::DrawStoryLine() {
  storyLines.SetColor(Grey(textAlpha));
  storyLines.Draw(64.0f, 222.0f, 0, page);
}

void CTitleScene::Draw() {
  // Nothing is drawn, not even the fade, when the scene cannot begin.
  if (!g_DXDraw.BeginScene()) return;
  ClearScreenFrame();
  CPlayer* figure = g_World.player.get();
  switch (phase) {
    case 0:
      firstPicture.Draw(0.0f, 0.0f);
      break;
    case 1:
      lowerPanorama.Draw(0.0f, -scroll);
      DrawStoryLine();
      break;
    case 2:
      lowerPanorama.Draw(0.0f, 1024.0f - scroll);
      middlePanorama.Draw(0.0f, -scroll);
      DrawStoryLine();
      break;
    case 3:
      middlePanorama.Draw(0.0f, 1024.0f - scroll);
      upperPanorama.Draw(0.0f, -scroll);
      if (figure) figure->Draw(0.0f, scroll);  // descends with the picture
      break;
    default: {
      // Eight scroll steps per frame: scroll 27 gives frame 3, the second half of backdrop pair 1.
      int frame = static_cast<int>(scroll) / 8;
      // A scroll outside 0-79 falls back to the first frame.
      if (frame < 0 || frame >= 2 * kBackdropPairs) frame = 0;
      backdropFrames[frame / 2][frame % 2].Draw(0.0f, 0.0f);
      titlePicture.Draw(0.0f, 0.0f);
      if (figure) figure->Draw(0.0f, 0.0f);
      for (int i = 0; i < 4; ++i) {
        // The scale swings between 1.0 and 1.5 every 72 frames; a fresh timer starts it at 1.25.
        const float pulse = 1.0f + (SinDeg(static_cast<float>(pageTimer * 5)) + 1.0f) * 0.25f;
        menuRows.SetUniformScale(i == menuRow ? pulse : 1.0f);
        menuRows.Draw(150.0f, 300.0f + 32.0f * static_cast<float>(i), 0, i);
      }
      break;
    }
  }
  // Black with the fade alpha over the whole 640 by 480 screen.
  if (fadeAlpha != 0) g_DXDraw.FillRect(0.0f, 0.0f, 640.0f, 480.0f, static_cast<std::uint32_t>(fadeAlpha) << 24);
  g_DXDraw.EndScene();
}

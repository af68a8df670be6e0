/*
 * Runs stage select as a small state machine in phase. The grid slides in, the player moves the
 * cursor and chooses, and after a flash the chosen stage starts. When all eight stages are cleared
 * on arrival from an item get, an unlock slide-in and flashes come first. Otherwise the castle is
 * shown at once. Update advances the phase and the scrolling bands. Draw reads the same fields to
 * place frames, icons, plates, cursor and flashes.
 */
#include "game/app/stage_select_scene.h"

#include "engine/graphics/dx_draw.h"
#include "engine/input/input_devices.h"
#include "game/app/scene_id.h"
#include "game/app/screen_basics.h"
#include "game/objects/player.h"
#include "game/world/sound_ids.h"
#include "game/world/world.h"
#include "platform/input/key_codes.h"

namespace {

// Frames from the choice to the start of the stage.
constexpr std::int32_t kLaunchFrames = 55;
constexpr std::int32_t kUnlockFrames = 60;
// 480 divided by 20 is a whole number, so the slide reaches exactly 0.0 in 24 updates. The exact
// comparison in Update depends on that.
constexpr float kSlideStep = 20.0f;

// Where a cell's frame is drawn once the grid has slid in.
float FrameX(int column) { return static_cast<float>(112 * column + 240); }
// Each column sits 16 pixels higher than the one to its left. Cell (0, 0) is at (240, 80); cell
// (2, 2) is at (464, 272).
float FrameY(int column, int row) { return static_cast<float>(112 * row + 80 - 16 * column); }

}  // namespace

CStageSelectScene::CStageSelectScene() {
  LoadNumberedImages("data/select", selectImages);
  backgroundSprite.Set(selectImages[0], 0, 0, 640, 480);
  cursorSprite.Set(selectImages[1], 0, 0, 128, 128);
  frameSprite.Set(selectImages[1], 128, 0, 128, 128);
  topBand.Set(selectImages[3], 0, 0, 512, 32);
  bottomBand.Set(selectImages[3], 0, 32, 512, 32);
  captionFront.Set(selectImages[3], 0, 64, 192, 64);
  captionBack.Set(selectImages[3], 0, 128, 192, 64);
  clearedStamp.Set(selectImages[3], 0, 192, 256, 256);
  icons.Set(selectImages[2], 0, 0, 64, 64);
  namePlates.Set(selectImages[4], 0, 0, 256, 32);
  bigPlates.Set(selectImages[4], 0, 0, 256, 64);

  cursorColumn = 1;
  cursorRow = 1;
  phase = 0;
  phaseTimer = 0;
  chosenStage = -1;
  slideOffset = 480.0f;
  bandScroll = 0.0f;
  castleShown = 0;
  // Every visit refills the energies and health.
  if (g_World.player) g_World.player->Reset(2);
  g_World.showPassword = 0;
  clearedCount = 0;
  for (auto cleared : g_World.clearedStages) clearedCount += cleared ? 1 : 0;
  // kCastle doubles as the number of normal stages, so this means all eight are cleared.
  if (clearedCount == kCastle) {
    // Clearing the eighth stage just now reveals the castle with a show.
    if (g_World.cameFromItemGet) {
      phase = 10;
    } else {
      castleShown = 1;
    }
  }
  g_World.PlayBGM("data/bgm/select.ogg");
  // The flag is read above and then cleared, so the show plays only on this one visit.
  g_World.cameFromItemGet = 0;
}

CStageSelectScene::~CStageSelectScene() { ReleaseImages(selectImages); }

std::int32_t CStageSelectScene::StageAt(int column, int row) {
  if (column == 1 && row == 1) return kCastle;
  const int n = 3 * row + column;
  // The middle cell (n = 4) is taken by the castle, so later cells shift down by one. For example,
  // (2, 2) gives 8 - 1 = 7, and the cells map to stages 0 to 7.
  return n > 4 ? n - 1 : n;
}

bool CStageSelectScene::IsCleared(std::int32_t stage) const {
  return stage >= 0 && stage < CWorld::kStages && g_World.clearedStages[stage] != 0;
}

void CStageSelectScene::PollInput() { g_World.PollInput(); }

int CStageSelectScene::Update() {
  PollInput();
  if (g_InputDevices.IsKeyDown(plat::dik::kEscape)) {
    g_World.StopBGM();
    return SceneId::Title;
  }

  switch (phase) {
    case 0:
    case 10:
      // Phases 0 and 10 share the slide and then part: 0 goes to choosing, 10 to the unlock
      // flashes.
      if (slideOffset != 0.0f) {
        slideOffset -= kSlideStep;
      } else if (phase == 0) {
        phase = 1;
      } else {
        phase = 11;
        phaseTimer = 0;
      }
      break;
    case 1:
      ++phaseTimer;
      Choose();
      break;
    case 2:
      if (++phaseTimer > kLaunchFrames) {
        // The check uses > on a pre-incremented timer, so the stage starts on the 56th update of
        // this phase. Stages 8 to 13 go to the castle map; the rest go through the stage intro.
        g_World.StartStage(chosenStage);
        return chosenStage >= 8 && chosenStage <= 13 ? SceneId::CastleMap : SceneId::StageIntro;
      }
      break;
    case 11:
      // After 60 updates of flashing, choosing begins with the castle shown.
      if (++phaseTimer == kUnlockFrames) {
        phase = 1;
        castleShown = 1;
      }
      break;
    default:
      break;
  }

  bandScroll += 2.0f;
  // Subtracting 512 rather than resetting to 0 keeps the motion smooth, since the band picture is
  // 512 wide.
  if (bandScroll >= 512.0f) bandScroll -= 512.0f;
  return SceneId::StageSelect;
}

void CStageSelectScene::Choose() {
  const MergedInput& in = g_World.mergedInput;
  if (in.buttons[kButtonConfirm] == 1 || in.buttons[kButtonMenu] == 1) {
    const std::int32_t stage = StageAt(cursorColumn, cursorRow);
    // The castle opens only when all eight stages are cleared.
    if (stage != kCastle || clearedCount == kCastle) chosenStage = stage;
    if (chosenStage >= 0) {
      g_World.StopBGM();
      g_World.PlaySE(se::kTakeOff);
      phase = 2;
      phaseTimer = 0;
      // Returning here stops a cursor move in the same frame as the choice.
      return;
    }
  }
  if (in.horizontal == 1 || in.horizontal == -1) {
    // The cursor wraps within the 3 x 3 grid: column 0 moved left becomes (0 - 1 + 3) % 3 = 2.
    cursorColumn = (cursorColumn + in.horizontal + 3) % 3;
    g_World.PlaySE(se::kMenuMove);
  } else if (in.vertical == 1 || in.vertical == -1) {
    cursorRow = (cursorRow + in.vertical + 3) % 3;
    g_World.PlaySE(se::kMenuMove);
  }
}

void CStageSelectScene::Draw() {
  if (!g_DXDraw.BeginScene()) return;
  ClearScreenFrame();
  backgroundSprite.Draw(0.0f, 0.0f);
  captionBack.Draw(28.0f, 43.0f);
  captionFront.Draw(35.0f, 30.0f);

  for (int i = 0; i < 3; ++i) {
    const float step = 512.0f * static_cast<float>(i);
    // Three copies 512 apart cover the 640-wide screen at any scroll. The two bands move in
    // opposite directions.
    topBand.Draw(step - bandScroll, 8.0f);
    bottomBand.Draw(bandScroll + step - 512.0f, 440.0f);
  }

  for (int c = 0; c < 3; ++c) {
    // The middle column slides up from below, the others down from above.
    const float slide = (c == 1 ? 1.0f : -1.0f) * slideOffset;
    for (int r = 0; r < 3; ++r) {
      frameSprite.Draw(FrameX(c), slide + FrameY(c, r));
      const float iconX = static_cast<float>(112 * c + 272);
      const float iconY = slide + static_cast<float>(112 * r + 114 - 16 * c);
      if (c == 1 && r == 1) {
        if (CastleOpen()) {
          icons.Draw(iconX, iconY, 3, 0);
        } else {
          icons.Draw(iconX, iconY, 1, 1);
        }
      } else if (!IsCleared(StageAt(c, r))) {
        icons.Draw(iconX, iconY, c, r);
      }
    }
  }

  if (phase == 1 || phase == 2) {
    const std::int32_t k = StageAt(cursorColumn, cursorRow);
    if (k < kCastle) {
      namePlates.Draw(16.0f, 144.0f, 0, k);
      bigPlates.Draw(60.0f, 380.0f, 1, k);
      if (IsCleared(k)) clearedStamp.Draw(0.0f, 144.0f);
    } else if (CastleOpen()) {
      namePlates.Draw(16.0f, 144.0f, 0, kCastle);
      bigPlates.Draw(60.0f, 380.0f, 0, 7);
    }
    // The cursor blinks: it is drawn for 10 updates, then hidden for 10.
    if (phaseTimer % 20 < 10) cursorSprite.Draw(FrameX(cursorColumn), FrameY(cursorColumn, cursorRow));
  }

  // Launching flashes 5 updates on, 5 off, for its first 30 updates. The unlock flashes in the
  // other half of each 10-update cycle until it ends.
  const bool flash = (phase == 2 && phaseTimer < 30 && phaseTimer % 10 < 5) || (phase == 11 && phaseTimer % 10 >= 5);
  if (flash) g_DXDraw.FillRect(0.0f, 0.0f, 640.0f, 480.0f, 0xFFFFFFFFu);
  g_DXDraw.EndScene();
}

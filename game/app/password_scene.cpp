/*
 * Runs the password screen in one of three modes chosen at construction from the world's state.
 * Update polls the shared input, leaves on Escape, then hands the frame to the mode's handler,
 * which returns the next scene number. MakeGrid and ReadGrid convert both ways between the grid
 * and a password::Progress copied from the world and the player. ReadGrid writes back only when
 * the grid decodes. Draw shows the grid's marks in every mode, and shows the cursor and help panel
 * only in Entry.
 */
#include "game/app/password_scene.h"

#include "engine/graphics/dx_draw.h"
#include "engine/graphics/texture_manager.h"
#include "engine/input/input_devices.h"
#include "engine/util/math_tables.h"
#include "game/app/scene_id.h"
#include "game/app/screen_basics.h"
#include "game/edition.h"
#include "game/objects/player.h"
#include "game/world/sound_ids.h"
#include "game/world/world.h"
#include "platform/input/key_codes.h"

namespace {

// Order matters: the constructor refers to these pictures by their index in this list.
constexpr const char* kImagePaths[CPasswordScene::kImages] = {
    "data/gameover/back0000.bmp",
    "data/gameover/back0001.bmp",
    "data/gameover/0000.bmp",
    "data/gameover/0001.bmp",
};

// A button counts only when its counter is exactly 1. An axis counts only at exactly 1 or -1, so
// other values are ignored.
bool Pressed(std::uint32_t counter) { return counter == 1; }
bool Pressed(std::int32_t axis) { return axis == 1 || axis == -1; }

}  // namespace

CPasswordScene::CPasswordScene() {
  for (int n = 0; n < kImages; ++n) images[n] = g_TextureManager.Load(kImagePaths[n]);
  backgrounds[0].Set(images[1], 0, 0, 640, 480);
  backgrounds[1].Set(images[0], 0, 0, 640, 480);
  backgrounds[1].SetColor(0x40FFFFFFu);
  cursor.Set(images[3], 64, 0, 64, 64);
  panels[0].Set(images[3], 0, 64, 352, 352);
  panels[1].Set(images[3], 352, 64, 128, 384);
  mark.Set(images[3], 0, 0, 64, 64);
  choiceLines.Set(images[2], 0, 0, 512, 32, 256, 16);
  modeCaptions.Set(images[2], 0, 64, 512, 64);
  // The caption's width is the one thing the two editions draw differently.
  caption.Set(images[2], 0, 256, kPasswordCaptionWidth, 64);

  // Entry starts from an empty grid. The other two modes overwrite it with the current progress.
  passwordGrid.fill(0);
  cursorColumn = 0;
  cursorRow = 0;
  frameCounter = 0;
  CPlayer* player = g_World.player.get();
  if (g_World.showPassword) {
    mode = PasswordMode::Display;
    MakeGrid();
  } else if (player && player->lives < 0) {
    // After a game over: the stock is lost, the rest of the progress stays.
    mode = PasswordMode::Continue;
    // The stock is cleared before MakeGrid, so the password shown after a game over already has no
    // stock.
    for (auto& item : player->stock) item = StockItem::Empty;
    MakeGrid();
  } else {
    mode = PasswordMode::Entry;
  }
  // Music starts in every mode, so each way out that goes to the title stops it first.
  g_World.PlayBGM("data/bgm/password.ogg");
}

CPasswordScene::~CPasswordScene() {
  for (auto& image : images) {
    g_TextureManager.Release(image);
    image.Reset();
  }
}

void CPasswordScene::MakeGrid() {
  // Without a player, only the world's stage flags are filled in. The player fields keep whatever
  // Progress starts with.
  password::Progress progress;
  for (int s = 0; s < password::kStages; ++s) progress.cleared[s] = g_World.clearedStages[s];
  progress.allClear = g_World.allClear;
  if (const CPlayer* player = g_World.player.get()) {
    for (int w = 0; w < password::kStages; ++w) progress.weaponOwner[w] = player->weaponOwner[w];
    for (int k = 0; k < 2; ++k) progress.specialOwned[k] = player->specialOwned[k];
    for (int i = 0; i < password::kStockSlots; ++i) progress.stock[i] = player->stock[i];
  }
  passwordGrid = password::MakeGrid(progress);
}

bool CPasswordScene::ReadGrid() {
  CPlayer* player = g_World.player.get();
  if (!player) return false;
  // The progress starts as the current state, and password::ReadGrid works from that. Results are
  // copied back only after it succeeds, so a grid that does not decode leaves the world and the
  // player untouched.
  password::Progress progress;
  for (int s = 0; s < password::kStages; ++s) progress.cleared[s] = g_World.clearedStages[s];
  progress.allClear = g_World.allClear;
  for (int w = 0; w < password::kStages; ++w) progress.weaponOwner[w] = player->weaponOwner[w];
  for (int k = 0; k < 2; ++k) progress.specialOwned[k] = player->specialOwned[k];
  for (int i = 0; i < password::kStockSlots; ++i) progress.stock[i] = player->stock[i];
  if (!password::ReadGrid(passwordGrid, progress)) return false;
  for (int s = 0; s < password::kStages; ++s) g_World.clearedStages[s] = progress.cleared[s];
  g_World.allClear = progress.allClear;
  for (int w = 0; w < password::kStages; ++w) player->weaponOwner[w] = progress.weaponOwner[w];
  for (int k = 0; k < 2; ++k) player->specialOwned[k] = progress.specialOwned[k];
  for (int i = 0; i < password::kStockSlots; ++i) player->stock[i] = progress.stock[i];
  return true;
}

void CPasswordScene::PollInput() { g_World.PollInput(); }

int CPasswordScene::Update() {
  PollInput();
  // Escape is checked before frameCounter advances and before any mode runs, so it works the same
  // in all three modes.
  if (g_InputDevices.IsKeyDown(plat::dik::kEscape)) {
    g_World.StopBGM();
    return SceneId::Title;
  }
  ++frameCounter;
  switch (mode) {
    case PasswordMode::Entry:
      return UpdateEntry();
    case PasswordMode::Continue:
      return UpdateContinue();
    // Display, and any other mode value, only waits for a button.
    default:
      return UpdateDisplay();
  }
}

int CPasswordScene::UpdateEntry() {
  const MergedInput& in = g_World.mergedInput;
  // The cell is picked before this frame's cursor move, so a press and a move in the same frame
  // edit the old cell.
  auto& cell = passwordGrid[static_cast<std::size_t>(password::CellIndex(cursorColumn, cursorRow))];
  if (Pressed(in.buttons[kButtonConfirm])) {
    g_World.PlaySE(se::kConfirm);
    cell = 1;
  }
  // This is tested after confirm, so pressing both in one frame leaves the cell at 0.
  if (Pressed(in.buttons[kButtonCancel])) {
    g_World.PlaySE(se::kCancel);
    cell = 0;
  }
  if (Pressed(in.buttons[kButtonMenu])) {
    g_World.PlaySE(se::kPickup);
    // Without a player, or on an invalid grid, the game returns to the title.
    if (ReadGrid()) return SceneId::StageSelect;
    g_World.StopBGM();
    return SceneId::Title;
  }
  // Horizontal wins over vertical. Adding kColumns keeps the sum non-negative. With 5 columns,
  // column 0 and -1 give (0 - 1 + 5) % 5 = 4, so the cursor wraps to the far side.
  if (Pressed(in.horizontal)) {
    cursorColumn = (cursorColumn + in.horizontal + password::kColumns) % password::kColumns;
    g_World.PlaySE(se::kMenuMove);
  } else if (Pressed(in.vertical)) {
    cursorRow = (cursorRow + in.vertical + password::kRows) % password::kRows;
    g_World.PlaySE(se::kMenuMove);
  }
  return SceneId::Password;
}

int CPasswordScene::UpdateContinue() {
  const MergedInput& in = g_World.mergedInput;
  if (Pressed(in.buttons[kButtonConfirm]) || Pressed(in.buttons[kButtonMenu])) {
    g_World.PlaySE(se::kConfirm);
    if (g_World.player) g_World.player->Reset(1);  // two lives, no stock, full energies and health
    // Row 0 restarts the stage the player was on. Row 1 goes to stage select.
    if (cursorRow == 0) {
      g_World.StartStage(g_World.stageNumber);
      return SceneId::Stage;
    }
    return SceneId::StageSelect;
  }
  if (Pressed(in.vertical)) {
    cursorRow = (cursorRow + in.vertical + 2) % 2;
    g_World.PlaySE(se::kMenuMove);
    // Resetting the counter restarts the pulse of the newly chosen line at its midpoint.
    frameCounter = 0;
  }
  return SceneId::Password;
}

int CPasswordScene::UpdateDisplay() {
  const MergedInput& in = g_World.mergedInput;
  if (Pressed(in.buttons[kButtonConfirm]) || Pressed(in.buttons[kButtonMenu])) return SceneId::StageSelect;
  return SceneId::Password;
}

void CPasswordScene::Draw() {
  if (!g_DXDraw.BeginScene()) return;
  ClearScreenFrame();
  backgrounds[0].Draw(0.0f, 0.0f);
  if (mode == PasswordMode::Continue) backgrounds[1].Draw(0.0f, 0.0f);
  panels[0].Draw(32.0f, 64.0f);
  if (mode == PasswordMode::Entry) {
    panels[1].Draw(384.0f, 64.0f);
    // Cells are 40 pixels apart. For example, column 2, row 1 puts the cursor at (200, 166). Marks
    // use the same step but sit 2 pixels further left.
    cursor.Draw(static_cast<float>(120 + 40 * cursorColumn), static_cast<float>(126 + 40 * cursorRow));
  }
  for (int c = 0; c < password::kColumns; ++c) {
    for (int r = 0; r < password::kRows; ++r) {
      if (passwordGrid[static_cast<std::size_t>(password::CellIndex(c, r))] != 0) {
        mark.Draw(static_cast<float>(118 + 40 * c), static_cast<float>(126 + 40 * r));
      }
    }
  }
  caption.Draw(20.0f, 56.0f);
  // The mode number picks the caption's cell, so the enum's order must match the picture.
  modeCaptions.Draw(36.0f, 36.0f, 0, mode);
  if (mode == PasswordMode::Continue) {
    // The scale swings between 1.0 and 1.5 as the sine runs from -1 to 1. At frameCounter 0 it is
    // 1.25.
    const float pulse = 1.0f + (SinDeg(static_cast<float>(5 * frameCounter)) + 1.0f) * 0.25f;
    for (int line = 0; line < 2; ++line) {
      choiceLines.SetUniformScale(line == cursorRow ? pulse : 1.0f);
      choiceLines.Draw(224.0f, static_cast<float>(400 + 40 * line), 0, line);
    }
  }
  g_DXDraw.EndScene();
}

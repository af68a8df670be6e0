/*
 * Draws the status display during play and the pause menu when paused. Init loads the system
 * images and the portrait sheets and cuts every sprite from them, and Release gives the images
 * back. The boss gauge runs in three steps: AttachBossGauge shows it, FillBossGauge is called each
 * frame until it returns true, and from then on Draw shows the boss's health as a share of the
 * value captured at attach time. Draw and DrawMenu share frameCounter, which times the blinking.
 */
#include "game/objects/hud.h"

#include <algorithm>
#include <cstdio>

#include "engine/graphics/texture_manager.h"
#include "game/objects/player.h"
#include "game/world/sound_ids.h"
#include "game/world/stage_state.h"
#include "game/world/world.h"

// Screen positions of the status display and the pause menu. Bars are columns
// of 4-pixel cells filled from the bottom (status) or rows of cells filled
// from the left (menu).

namespace {

// Init takes sheet c * 3 + i / 4 for portrait i of character c, so character 0 uses sheets 0-2 and
// character 1 uses sheets 3-5.
constexpr const char* kPortraitSheetPaths[CHud::kPortraitSheets] = {
    "data/system/r-tovren00.bmp", "data/system/r-tovren01.bmp", "data/system/r-tovren02.bmp",
    "data/system/r-irsel00.bmp",  "data/system/r-irsel01.bmp",  "data/system/r-irsel02.bmp",
};

// A count of cells read from play values is kept inside the bar: more than
// a full bar would draw cells from outside the bar's sheet.
int ClampCells(int n) { return std::clamp(n, 0, CHud::kBarCells); }

// Bit `character` of the mask; the default mask of 3 allows both characters.
bool Allowed(const CPlayer& p, int character) { return (p.allowedCharacters >> character) & 1; }

}  // namespace

// A part-filled cell rounds up: energy 5 gives (5 + 3) / 4 = 2 cells, 0 gives 0, and 112 gives the
// full 28.
int CHud::EnergyCells(std::int32_t energy) { return ClampCells((energy + 3) / 4); }

void CHud::Init(CPlayer* owner) {
  // Handles from an earlier Init are given back before new ones are loaded.
  Release();
  player = owner;
  for (int n = 0; n < kSystemImages; ++n) {
    char path[48];
    // The names run from 0000.bmp to 0004.bmp.
    std::snprintf(path, sizeof path, "data/system/%04d.bmp", n);
    systemImages[n] = g_TextureManager.Load(path);
  }
  for (int n = 0; n < kPortraitSheets; ++n) portraitSheets[n] = g_TextureManager.Load(kPortraitSheetPaths[n]);

  const Handle status = systemImages[0], icons = systemImages[1], menu = systemImages[2], panels = systemImages[3];
  panelA.Set(status, 0, 0, 32, 160);
  panelB.Set(status, 32, 0, 64, 160);
  healthCells.Set(status, 128, 0, 16, 4);
  energyCells.Set(status, 144, 0, 8, 4);
  gaugeFrame.Set(status, 96, 0, 32, 160);
  gaugeCells.Set(status, 128, 128, 16, 4);
  menuPanels[0].Set(panels, 0, 0, 224, 480);
  menuPanels[1].Set(panels, 224, 0, 224, 480);
  stockStrip.Set(panels, 0, 416, 448, 64);
  menuFrame.Set(menu, 0, 128, 176, 112);
  menuIcons.Set(icons, 0, 0, 32, 32);
  menuLabels.Set(menu, 0, 0, 128, 32);
  menuBarCells.Set(menu, 128, 0, 4, 16);
  for (int c = 0; c < 2; ++c) {
    for (int i = 0; i < kPortraits; ++i) {
      // Four portraits sit side by side on each sheet, 128 pixels apart. For example, portrait 9
      // of character 1 comes from sheet 3 + 2 = 5 at x 128.
      portraits[c][i].Set(portraitSheets[c * 3 + i / 4], (i % 4) * 128, 0, 128, 480);
    }
  }
  banners[0].Set(systemImages[4], 0, 0, 256, 64, 128, 32);
  banners[1].Set(systemImages[4], 0, 64, 256, 64, 128, 32);
  frameCounter = 0;
  // Starting at -1 makes the first DrawMenu see a cursor move and restart the blink.
  lastMenuColumn_ = lastMenuRow_ = -1;
}

void CHud::Release() {
  // Every handle is reset after it is released, so a second call finds them all null and releases
  // nothing.
  for (Handle& sheet : portraitSheets) {
    if (!sheet.IsNull()) g_TextureManager.Release(sheet);
    sheet.Reset();
  }
  for (Handle& image : systemImages) {
    if (!image.IsNull()) g_TextureManager.Release(image);
    image.Reset();
  }
  bossGaugeVisible = 0;
  gaugeHealth = nullptr;
  gaugeFill = 0;
}

void CHud::AttachBossGauge(std::int16_t* health) {
  gaugeHealth = health;
  // The health at attach time becomes the full bar. A null pointer leaves gaugeMaximum as it was,
  // but Draw reads it only when gaugeHealth is set.
  if (health) gaugeMaximum = *health;
  bossGaugeVisible = 1;
  gaugeFill = 0;
}

bool CHud::FillBossGauge() {
  // The tick sounds while gaugeFill is 3, 7, … 111, before the step. Reaching 112 takes 112 calls,
  // and the call that reaches it returns true.
  if (gaugeFill % 4 == 3) g_World.PlaySE(se::kTick);
  if (gaugeFill < kGaugeFull) ++gaugeFill;
  return gaugeFill >= kGaugeFull;
}

void CHud::HideBossGauge() {
  bossGaugeVisible = 0;
  gaugeHealth = nullptr;
}

void CHud::DrawPortrait() {
  const CPlayer& p = *player;
  // Weapons 9 and 10 show portrait 9 of character 0 and character 1 respectively, whatever the
  // current character is. Any other weapon from 0 to 8 uses the current character's row. Values
  // outside 0-10 draw no portrait.
  if (p.weapon == 9) {
    portraits[0][9].Draw(512.0f, 0.0f);
  } else if (p.weapon == 10) {
    portraits[1][9].Draw(512.0f, 0.0f);
  } else if (p.weapon >= 0 && p.weapon < kPortraits) {
    portraits[p.character & 1][p.weapon].Draw(512.0f, 0.0f);
  }
}

void CHud::Draw() {
  // The counter advances even before a player is attached.
  ++frameCounter;
  if (!player) return;
  const CPlayer& p = *player;
  const int w = p.weapon;
  // Weapons 1-10 show the panel with an energy bar, filled from weapon w - 1's energy. Weapon 0
  // shows the plain panel 32 pixels to the right.
  if (w >= 1 && w <= CPlayer::kWeapons) {
    panelB.Draw(0.0f, 0.0f);
    const int cells = EnergyCells(p.energy[w - 1]);
    for (int i = 0; i < cells; ++i) {
      // The cells fill from the bottom. Cell i goes at y (27 - i) * 4 + 26, so the first cell is
      // at y 134, and its sheet row is 27 - i.
      energyCells.Draw(22.0f, static_cast<float>((27 - i) * 4 + 26), w - 1, 27 - i);
    }
  } else {
    panelA.Draw(32.0f, 0.0f);
  }
  const int health = ClampCells(p.hp[p.character & 1]);
  for (int i = 0; i < health; ++i) healthCells.Draw(37.0f, static_cast<float>((27 - i) * 4 + 29), 0, 27 - i);

  if (bossGaugeVisible) {
    gaugeFrame.Draw(64.0f, 0.0f);
    int cells = 0;
    // While filling, the gauge shows gaugeFill / 4 cells, reaching 28 at 112. After that it shows
    // health against the maximum: 50 of 100 gives 14 cells. A zero maximum shows nothing, and
    // negative health clamps to no cells.
    if (gaugeFill < kGaugeFull) {
      cells = gaugeFill / 4;
    } else if (gaugeHealth) {
      cells = gaugeMaximum != 0 ? (*gaugeHealth * kBarCells) / gaugeMaximum : 0;
    }
    cells = ClampCells(cells);
    for (int i = 0; i < cells; ++i) gaugeCells.Draw(69.0f, static_cast<float>((27 - i) * 4 + 29), 0, i);
  }

  DrawPortrait();

  const std::int32_t t = g_World.stageStateTimer;
  // The banner blinks 15 frames on and 15 off during the first 120 frames of the Entry state, so
  // it shows four times. retryBanner picks the second banner.
  if (g_World.stageState == StageState::Entry && t < 120 && t % 30 < 15) {
    banners[g_World.retryBanner ? 1 : 0].Draw(256.0f, 240.0f);
  }
}

void CHud::DrawMenuColumn(int c, float offset) {
  const CPlayer& p = *player;
  menuPanels[c].Draw(c == 0 ? 32.0f : 256.0f, 0.0f);
  menuLabels.Draw(106.0f + offset, 120.0f, 0, 0);
  // A value of 0 or more means the character owns its special.
  if (p.specialOwned[c] >= 0) {
    menuIcons.Draw(78.0f + offset, 144.0f, c, 1);
    menuLabels.Draw(116.0f + offset, 155.0f, 0, 2);
  }
  // Each weapon owned by this character sits 25 pixels below the one before, and odd weapons are
  // shifted 10 pixels right.
  for (int w = 0; w < 8; ++w) {
    if (p.weaponOwner[w] != c) continue;
    const float stagger = static_cast<float>(10 * (w % 2));
    menuIcons.Draw(68.0f + stagger + offset, static_cast<float>(180 + 25 * w), w, 0);
    menuLabels.Draw(106.0f + stagger + offset, static_cast<float>(188 + 25 * w), 0, 2);
  }
}

void CHud::DrawMenuBars(int c, float offset) {
  const CPlayer& p = *player;
  const int health = ClampCells(p.hp[c]);
  for (int i = 0; i < health; ++i) menuBarCells.Draw(112.0f + offset + 4.0f * i, 128.0f, i, 0);
  if (p.specialOwned[c] >= 0) {
    // Each character's special energy is kept after the eight weapon energies, at index 8 + c.
    const int cells = EnergyCells(p.energy[8 + c]);
    for (int i = 0; i < cells; ++i) menuBarCells.Draw(121.0f + offset + 4.0f * i, 161.0f, i, 1);
  }
  for (int w = 0; w < 8; ++w) {
    if (p.weaponOwner[w] != c) continue;
    const int cells = EnergyCells(p.energy[w]);
    const float left = 111.0f + static_cast<float>(10 * (w % 2)) + offset;
    for (int i = 0; i < cells; ++i) menuBarCells.Draw(left + 4.0f * i, static_cast<float>(194 + 25 * w), i, 2);
  }
}

void CHud::DrawMenu() {
  if (!player) return;
  const CPlayer& p = *player;
  // Moving the cursor restarts the count, so the frame counts 1 and the highlight shows at once.
  if (p.menuColumn != lastMenuColumn_ || p.menuRow != lastMenuRow_) frameCounter = 0;
  lastMenuColumn_ = p.menuColumn;
  lastMenuRow_ = p.menuRow;
  ++frameCounter;
  const bool blink = frameCounter % 30 < 15;

  // Character 1's column lies 208 pixels right of character 0's; only its
  // panel sits 224 pixels on, so the two panels meet.
  if (Allowed(p, 0)) DrawMenuColumn(0, 0.0f);
  if (Allowed(p, 1)) DrawMenuColumn(1, 208.0f);

  stockStrip.Draw(32.0f, 416.0f);
  for (int s = 0; s < CPlayer::kStockSlots; ++s) {
    menuIcons.Draw(static_cast<float>(77 + 40 * s), 421.0f, p.stock[s] + 2, 1);
  }
  // A negative count draws no icons. Above five lives the icons pack closer: 6 lives gives a
  // spacing of 28 and 8 lives gives 20.
  const int lives = std::max(0, p.lives);
  const int spacing = lives > 5 ? 52 - 4 * lives : 32;
  for (int i = 0; i < lives; ++i) menuIcons.Draw(static_cast<float>(408 - i * spacing), 424.0f, 6, 1);

  if (blink) {
    const int column = p.menuColumn;
    const int row = p.menuRow;
    const float shift = 208.0f * static_cast<float>(column);
    // Row 0 is the top frame, row 1 is the special, rows 2-9 are weapons 0-7 and row 10 is the
    // stock strip. Other rows draw no highlight.
    if (row == 0) {
      menuFrame.Draw(64.0f + shift, 32.0f);
    } else if (row == 1) {
      menuIcons.Draw(78.0f + shift, 144.0f, column, 3);
      menuLabels.Draw(116.0f + shift, 155.0f, 0, 3);
    } else if (row == 10) {
      // On the stock row the column picks the slot, clamped to slots 0-3.
      const int slot = std::clamp(column, 0, CPlayer::kStockSlots - 1);
      menuIcons.Draw(static_cast<float>(77 + 40 * slot), 421.0f, p.stock[slot] + 2, 3);
      if (p.menuState == PlayerMenuState::ChooseHealTarget) {
        menuFrame.Draw(64.0f + 208.0f * static_cast<float>(p.healTarget), 32.0f);
      }
    } else if (row >= 2 && row <= 9) {
      const int w = row - 2;
      const float stagger = static_cast<float>(10 * (w % 2));
      menuIcons.Draw(68.0f + stagger + shift, static_cast<float>(180 + 25 * w), w, 2);
      menuLabels.Draw(106.0f + stagger + shift, static_cast<float>(188 + 25 * w), 0, 3);
    }
  }

  // The bars are drawn after the highlight, so a highlighted icon never covers them.
  if (Allowed(p, 0)) DrawMenuBars(0, 0.0f);
  if (Allowed(p, 1)) DrawMenuBars(1, 208.0f);
  DrawPortrait();
}

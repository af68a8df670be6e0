#pragma once
// The heads-up display: the player's bars, the portrait strip at the right,
// the stage-start banner and the boss gauge; in the pause state, the pause
// menu instead.
#include <cstdint>

#include "engine/files/handle.h"
#include "engine/graphics/sprite.h"

class CPlayer;

class CHud {
 public:
  static constexpr int kGaugeFull = 112;
  static constexpr int kBarCells = 28;
  static constexpr int kSystemImages = 5;
  static constexpr int kPortraitSheets = 6;
  static constexpr int kPortraits = 10;

  CHud() = default;
  CHud(const CHud&) = delete;
  CHud& operator=(const CHud&) = delete;

  // Keeps the player, loads the system images and portrait sheets and cuts
  // every sprite from them.
  void Init(CPlayer* player);
  // Releases the images Init loaded; safe to call twice.
  void Release();

  // Shows the gauge over a boss's hit points (their value now is the full
  // bar) and starts its fill from empty. Null leaves an empty frame (a beaten
  // boss detaches this way).
  void AttachBossGauge(std::int16_t* health);
  // One frame of the gauge filling up (a tick every fourth frame); true once
  // it is full.
  bool FillBossGauge();
  // Hides the gauge and lets go of the boss.
  void HideBossGauge();

  // The status display, every frame of play except in the pause menu.
  void Draw();
  // The pause menu.
  void DrawMenu();

  // Cells shown for an energy of 0-112 (a part-filled cell counts).
  static int EnergyCells(std::int32_t energy);

  CPlayer* player = nullptr;
  std::uint8_t bossGaugeVisible = 0;
  std::int16_t* gaugeHealth = nullptr;
  std::int16_t gaugeMaximum = 0;
  std::int16_t gaugeFill = 0;
  Handle systemImages[kSystemImages];
  Handle portraitSheets[kPortraitSheets];
  CSprite panelA;  // status panel without energy bar (weapon 0)
  CSprite panelB;  // status panel with energy bar
  CCellSprite healthCells;
  CCellSprite energyCells;  // cell column = weapon - 1
  CSprite gaugeFrame;
  CCellSprite gaugeCells;
  CSprite menuPanels[2];  // the menu column of each character
  CSprite stockStrip;
  CSprite menuFrame;  // cursor on row 0, heal target
  CCellSprite menuIcons;
  CCellSprite menuLabels;
  CCellSprite menuBarCells;
  CSprite portraits[2][kPortraits];
  CSprite banners[2];
  std::int32_t frameCounter = 0;

 private:
  void DrawPortrait();
  // The menu's weapon column of one character, its bars, and its x offset.
  void DrawMenuColumn(int character, float offset);
  void DrawMenuBars(int character, float offset);

  // Where the menu cursor was at the last menu frame (a move restarts the
  // blink so the cursor shows at once).
  int lastMenuColumn_ = -1;
  int lastMenuRow_ = -1;
};

#pragma once
// The heads-up display: the player's bars, portrait and banners, and the boss
// gauge.
class CPlayer;

class CHud {
 public:
  CHud() = default;
  CHud(const CHud&) = delete;
  CHud& operator=(const CHud&) = delete;

  void Init(CPlayer* player);
  // Releases the display's images.
  void Release();
  void HideBossGauge();
  // The status display, every frame of play except in the pause menu.
  void Draw();
  // The pause menu.
  void DrawMenu();
  // One frame of the boss gauge filling up (a tick every fourth frame); true
  // once it is full.
  bool FillBossGauge();

  static constexpr int kGaugeFull = 112;

  CPlayer* player = nullptr;
  bool bossGaugeVisible = false;
  int gaugeFill = 0;
};

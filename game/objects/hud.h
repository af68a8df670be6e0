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

  CPlayer* player = nullptr;
  bool bossGaugeVisible = false;
};

#pragma once
// The ending, after the last castle stage: on the map of stage 15, which
// scrolls slowly left, the two characters walk left while a logo shrinks in
// and stretches away, six pages of closing pictures roll up, the first
// character overtakes the second and jumps, and a caption fades in. Only Esc
// leaves it (for the title).
#include <cstdint>

#include "engine/files/handle.h"
#include "engine/framework/application.h"
#include "engine/graphics/sprite.h"
#include "game/objects/player.h"

class CEndingScene : public CScene {
 public:
  // The first page's y once the pages have rolled (480 - 3008 frames).
  static constexpr float kPagesRolled = -2528.0f;

  CEndingScene();
  ~CEndingScene() override;
  CEndingScene(const CEndingScene&) = delete;
  CEndingScene& operator=(const CEndingScene&) = delete;

  void Draw() override;
  void PollInput() override;
  int Update() override;

  Handle endImages[7];
  CSprite logoSprite;
  CSprite captionSprite;
  CSprite pageSprites[6];
  std::uint8_t fadeAlpha = 255;
  std::uint8_t captionAlpha = 0;
  float logoScaleX = 3.0f;
  float logoScaleY = 3.0f;
  std::int32_t step = 0;
  float pageScroll = 480.0f;
  CPlayer leadFigure;
  CPlayer followFigure;
  std::int32_t scriptTimer = 0;
  float cameraX = 0.0f;
  float cameraY = 0.0f;
  float cameraSpeed = 0.0f;

 private:
  void RunStep();
  void RollPages();
  void DrawPages();
};

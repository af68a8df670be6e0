#pragma once
// The stage-select screen: the eight stages as a slanted 3 x 3 grid of
// framed icons with the castle in the middle cell, which can be chosen once
// all eight are cleared. Choosing flashes the screen and, after 55 frames,
// starts the stage.
#include <cstdint>

#include "engine/files/handle.h"
#include "engine/framework/application.h"
#include "engine/graphics/sprite.h"

class CStageSelectScene : public CScene {
 public:
  static constexpr int kImages = 5;
  static constexpr std::int32_t kCastle = 8;

  CStageSelectScene();
  ~CStageSelectScene() override;
  CStageSelectScene(const CStageSelectScene&) = delete;
  CStageSelectScene& operator=(const CStageSelectScene&) = delete;

  void Draw() override;
  void PollInput() override;
  int Update() override;

  // The stage of grid cell (column, row); the middle cell is the castle (8).
  static std::int32_t StageAt(int column, int row);

  CSprite backgroundSprite;
  CSprite cursorSprite;
  CSprite frameSprite;
  CSprite topBand;
  CSprite bottomBand;
  CSprite captionFront;
  CSprite captionBack;
  CSprite clearedStamp;
  CCellSprite icons;
  CCellSprite namePlates;
  CCellSprite bigPlates;
  Handle selectImages[kImages];
  std::int32_t cursorColumn = 1;
  std::int32_t cursorRow = 1;
  std::int32_t phase = 0;  // 0 slide-in, 1 choosing, 2 launching, 10 unlock slide-in, 11 unlock flashes
  std::int32_t phaseTimer = 0;
  std::int32_t chosenStage = -1;
  std::int32_t clearedCount = 0;
  float bandScroll = 0.0f;
  float slideOffset = 480.0f;
  std::uint8_t castleShown = 0;

 private:
  // Phase 1: a choice, or a cursor move.
  void Choose();
  bool IsCleared(std::int32_t stage) const;
  bool CastleOpen() const { return clearedCount == kCastle && castleShown != 0; }
};

#pragma once
// The stage intro: about six seconds before each of the eight normal stages.
// The stage's picture scrolls behind a film frame, a preview figure drops
// into an eye-shaped frame and animates, and the stage's title is written
// out letter by letter. The stage has been prepared by the screen before.
#include <cstdint>
#include <memory>

#include "engine/files/handle.h"
#include "engine/framework/application.h"
#include "engine/graphics/sprite.h"

class CEnemy;

class CStageIntroScene : public CScene {
 public:
  // Updates after which the stage screen follows (on the 362nd).
  static constexpr std::int32_t kLastFrame = 360;
  static constexpr std::int32_t kMaxLetters = 16;

  CStageIntroScene();
  ~CStageIntroScene() override;
  CStageIntroScene(const CStageIntroScene&) = delete;
  CStageIntroScene& operator=(const CStageIntroScene&) = delete;

  void Draw() override;
  void PollInput() override;
  int Update() override;

  CSprite filmSprite;
  CSprite pictureSprite;
  CSprite eyeSprite;
  CCellSprite letterSheet;
  Handle pictureImage;
  Handle filmImage;
  Handle eyeImage;
  Handle letterImage;
  // Drawn and animated by this screen only; never in a list.
  std::unique_ptr<CEnemy> previewFigure;
  std::int32_t frameCounter = 0;
  std::int32_t letterCount = 0;

 private:
  void StepFigure();
};

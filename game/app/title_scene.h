#pragma once
// The title screen: an opening (a first picture, then a tall panorama that
// scrolls while the story lines fade in and out) that ends on the title
// picture with the player's character in front of it, and a menu of four
// rows: start, password, key configuration and quit. Building it resets the
// game's progress, so every new game starts here.
#include <cstdint>

#include "engine/files/handle.h"
#include "engine/framework/application.h"
#include "engine/graphics/sprite.h"

class CTitleScene : public CScene {
 public:
  static constexpr int kImages = 11;
  static constexpr int kBackdropPairs = 5;

  CTitleScene();
  ~CTitleScene() override;
  CTitleScene(const CTitleScene&) = delete;
  CTitleScene& operator=(const CTitleScene&) = delete;

  void Draw() override;
  void PollInput() override;
  int Update() override;

  CSprite firstPicture;
  CSprite lowerPanorama;
  CSprite middlePanorama;
  CSprite upperPanorama;
  CSprite titlePicture;
  CSprite backdropFrames[kBackdropPairs][2];
  CCellSprite storyLines;
  CCellSprite menuRows;
  Handle titleImages[kImages];
  std::int32_t phase = 0;  // 0 first picture, 1-3 the panoramas, 4 menu
  std::int32_t pageTimer = 0;
  std::int32_t page = 0;
  std::int32_t menuRow = 0;  // 0 start, 1 password, 2 key configuration, 3 quit
  std::uint8_t textAlpha = 0;
  std::uint8_t fadeAlpha = 0;
  float scroll = 0.0f;
  float scrollSpeed = 0.3f;

 private:
  // Puts the opening back to its first frame (the music is left to the caller).
  void RestartOpening();
  // The character standing in front of the title picture.
  static void PlaceFigure();
  // Moves the figure; returns the next screen once it has flown off the top.
  int UpdateFigure();
  void UpdatePhase();
  void DrawStoryLine();
};

#pragma once
// The item-get screen, after the first clearing of one of the eight normal
// stages: it marks the stage cleared and gives its weapon to the character
// who cleared it, then plays a scripted scene (the character walks on the
// spot in an eye-shaped spotlight, flashes into the new weapon's colours,
// the weapon is named, and the character flies off while the screen fades).
// A fourth weapon also grants a special weapon with a longer script; in some
// cases a second copy of the screen follows (screen 5) that grants the first
// character's special weapon. The password screen comes next.
#include <cstdint>

#include "engine/files/handle.h"
#include "engine/framework/application.h"
#include "engine/graphics/sprite.h"

class CItemGetScene : public CScene {
 public:
  // Script A (variants 0 and 4) and script B (variants 1-3) end on the update
  // after these.
  static constexpr std::int32_t kLastFrameA = 900;
  static constexpr std::int32_t kLastFrameB = 1100;

  CItemGetScene();
  ~CItemGetScene() override;
  CItemGetScene(const CItemGetScene&) = delete;
  CItemGetScene& operator=(const CItemGetScene&) = delete;

  void Draw() override;
  // Nothing: the update polls the world's input itself.
  void PollInput() override;
  int Update() override;

  bool LongScript() const { return variant >= 1 && variant <= 3; }

  CSprite filmSprite;
  CSprite backgroundSprite;
  CSprite eyeSprite;
  CSprite faceSprites[3];  // plain, the item's, the special weapon's
  CCellSprite itemText;
  CCellSprite specialText;
  Handle backgroundImage;
  Handle filmImage;
  Handle eyeImage;
  Handle textImages[2];  // item text, special text
  Handle faceImages[3];
  // 0 plain; 1 first special weapon granted; 2 second special weapon, more
  // than four owned; 3 second special weapon, all four owned by character 1
  // (a second pass follows); 4 four owned, not all by character 1 (a second
  // pass follows).
  std::int32_t variant = 0;
  std::int32_t frameCounter = 0;
  std::int32_t item = 0;
  std::int32_t faceShown = 0;  // 0 plain, 1 item, 2 special
  std::int32_t musicVolume = 10000;
  std::uint8_t fadeAlpha = 254;

 private:
  // Shows the figure in form `form` of its character (0 plain, 1-9 weapons).
  static void ShowForm(std::int32_t form);
  int RunScriptA();
  int RunScriptB();
  void DrawText();
  int StayResult() const;
};

#pragma once
// The key-configuration screen: the player assigns seven keyboard keys (the
// four directions and buttons 0, 1, 2) and three controller buttons by
// pressing them in turn. A finished set applies at once; pressing its new
// button 2 again saves "config.dat" and goes back to the title. Esc reloads
// the stored configuration and leaves without saving.
#include <cstdint>

#include "engine/files/handle.h"
#include "engine/framework/application.h"
#include "engine/graphics/sprite.h"

class CKeyConfigScene : public CScene {
 public:
  // Steps at which each device's assignment is complete.
  static constexpr std::int8_t kKeyboardDone = 7;
  static constexpr std::int8_t kJoystickDone = 3;

  CKeyConfigScene();
  ~CKeyConfigScene() override;
  CKeyConfigScene(const CKeyConfigScene&) = delete;
  CKeyConfigScene& operator=(const CKeyConfigScene&) = delete;

  void Draw() override;
  void PollInput() override;
  int Update() override;

  CSprite background;
  CSprite cursor;
  CCellSprite glyphs;
  Handle backgroundImage;
  Handle glyphImage;
  Handle cursorImage;
  std::int8_t keyboardStep = 0;  // next keyboard field: 0 up ... 6 button 2, 7 done
  std::int8_t joystickStep = 0;  // next controller button: 0 ... 2, 3 done
  // A press is taken only after everything on that device has been let go.
  std::int8_t keyboardLatch = 1;
  std::int8_t joystickLatch = 1;

 private:
  void UpdateKeyboard();
  void UpdateJoystick();
  // True when the finished set's button 2 has been pressed afresh.
  bool SaveRequested() const;
  void DrawGlyph(std::int32_t code, bool joystickButton, float x, float y);
};

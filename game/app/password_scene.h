#pragma once
// The password screen: the player's progress as a 5 x 5 grid of marks. From
// the title's menu the player enters a grid (Entry); after a game over the
// screen shows the current password and offers to continue the stage or go
// to stage select (Continue); after an item get or a replayed stage it only
// shows the password (Display).
#include <cstdint>

#include "engine/files/handle.h"
#include "engine/framework/application.h"
#include "engine/graphics/sprite.h"
#include "game/world/password.h"

namespace PasswordMode {
enum : std::int32_t {
  Entry = 0,
  Continue = 1,
  Display = 2,
};
}  // namespace PasswordMode

class CPasswordScene : public CScene {
 public:
  static constexpr int kImages = 4;

  CPasswordScene();
  ~CPasswordScene() override;
  CPasswordScene(const CPasswordScene&) = delete;
  CPasswordScene& operator=(const CPasswordScene&) = delete;

  void Draw() override;
  void PollInput() override;
  int Update() override;

  // The grid of the world's and the player's current progress.
  void MakeGrid();
  // Takes the entered grid's progress into the world and the player; false
  // (and nothing changed) when the grid holds no valid progress.
  bool ReadGrid();

  CSprite backgrounds[2];
  CSprite cursor;
  CSprite panels[2];  // the grid, the entry help
  CSprite mark;
  password::Grid passwordGrid{};
  CCellSprite choiceLines;
  CCellSprite modeCaptions;
  CSprite caption;
  Handle images[kImages];
  // In Continue, cursorRow is the chosen line: 0 continue, 1 stage select.
  std::int32_t cursorColumn = 0;
  std::int32_t cursorRow = 0;
  std::int32_t mode = PasswordMode::Entry;
  std::int32_t frameCounter = 0;

 private:
  int UpdateEntry();
  int UpdateContinue();
  int UpdateDisplay();
};

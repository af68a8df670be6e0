#pragma once
// The game-over screen: a background and a caption for four seconds with its
// own music, then the password screen, which offers to continue.
#include <cstdint>

#include "engine/files/handle.h"
#include "engine/framework/application.h"
#include "engine/graphics/sprite.h"

class CGameOverScene : public CScene {
 public:
  // The update that hands over to the password screen.
  static constexpr std::int32_t kLastFrame = 241;

  CGameOverScene();
  ~CGameOverScene() override;
  CGameOverScene(const CGameOverScene&) = delete;
  CGameOverScene& operator=(const CGameOverScene&) = delete;

  void Draw() override;
  void PollInput() override;
  int Update() override;

  CSprite backgroundSprite;
  CSprite captionSprite;
  Handle backgroundImage;
  Handle captionImage;
  std::int32_t frameCounter = 0;
};

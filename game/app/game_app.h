#pragma once
// The game's application object: starts and stops the world and builds each
// screen by its number.
#include "engine/framework/application.h"

class CGameApp : public CApplication {
 public:
  bool Init() override;
  void Shutdown() override;
  CScene* CreateScene(int sceneId) override;
};

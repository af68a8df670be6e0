#pragma once
// The play screen: starts the stage's music and hands every frame to the
// world object.
#include "engine/framework/application.h"

class CStageScene : public CScene {
 public:
  CStageScene();
  ~CStageScene() override = default;
  CStageScene(const CStageScene&) = delete;
  CStageScene& operator=(const CStageScene&) = delete;

  void Draw() override;
  // Nothing: the world's update polls.
  void PollInput() override;
  int Update() override;
};

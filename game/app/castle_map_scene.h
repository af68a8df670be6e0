#pragma once
// The castle map, shown before each of the six castle stages. The first visit
// plays a cut-scene with two figures and scrolls the map up; later visits
// start the next castle stage themselves. Then the map blinks, and the route
// to the next castle appears dot by dot while the target castle blinks.
#include <cstdint>

#include "engine/files/handle.h"
#include "engine/framework/application.h"
#include "engine/graphics/sprite.h"

class CEnemy;

class CCastleMapScene : public CScene {
 public:
  static constexpr int kLegs = 6;
  static constexpr int kDotsPerLeg = 11;
  static constexpr int kCastles = 7;

  struct Dot {
    std::int32_t x, y, shape;  // x 0: no dot
  };
  struct Point {
    std::int32_t x, y;
  };
  static const Dot kRoutes[kLegs][kDotsPerLeg];
  static const Point kCastlePositions[kCastles];

  CCastleMapScene();
  ~CCastleMapScene() override;
  CCastleMapScene(const CCastleMapScene&) = delete;
  CCastleMapScene& operator=(const CCastleMapScene&) = delete;

  void Draw() override;
  void PollInput() override;
  int Update() override;

  // The castle stage's place in the order they are played (8, 9, 12, 13, 10,
  // 11), or 0 for any other stage.
  static std::int32_t LegOfStage(std::int32_t stage);

  CSprite mapPictures[3];
  CCellSprite castleMarks;
  CCellSprite bigCastleMarks;
  CCellSprite routeDots;
  Handle castleImages[4];
  std::int32_t phase = 0;
  std::int32_t phaseTimer = 0;
  std::int32_t pictureIndex = 0;
  std::int32_t leg = 0;
  CEnemy* firstFigure = nullptr;
  CEnemy* secondFigure = nullptr;

 private:
  void SetPhase(std::int32_t next);
  void DrawMap(float y);
  void DrawFigures(bool both);
  void DrawDot(const Dot& dot, int row);
  void DrawEarlierLegs();
  void DrawCastles();
};

#pragma once
// The current stage: its screens and restart points, the chip sheets it uses
// with their attributes, the sixteen enemy tables, and the camera state.
// Loading lives in stage_map.cpp; tile queries, the camera, spawning, warps
// and drawing are separate jobs in their own files.
#include <cstdint>

#include "engine/files/handle.h"
#include "engine/graphics/sprite.h"
#include "game/stage/chip_tables.h"
#include "game/stage/stage_data.h"

class CStageMap {
 public:
  static constexpr int kSheets = kMaxSheetNumber + 1;
  static constexpr int kEnemyTables = 16;
  static constexpr int kWarpPoints = 20;

  // No screens, no sheets; reads enemy tables 0-15 (a missing or refused one
  // stays zero). The world has already made the program's folder current.
  CStageMap();
  // Releases the loaded sheet textures; the screens go with the stage data.
  ~CStageMap();
  CStageMap(const CStageMap&) = delete;
  CStageMap& operator=(const CStageMap&) = delete;

  // Loads stage "data/stage/stage%02d.dat". A missing or refused file leaves
  // the previous stage's screens and restart points, and the rest of the load
  // works on them.
  void Load(std::int32_t stage);

  // Places the object layer: event objects and warp points.
  void PlaceObjects();
  // Puts the player above the current restart point (point 0 unless
  // keepIndex) and resets the spawns.
  void Restart(float* x, float* y, bool keepIndex);

  CStageData stageData;
  Handle sheetTexture[kSheets];
  CCellSprite sheetSprite[kSheets];
  ChipSheet chipSheet[kSheets];
  EnemyTable enemyTable[kEnemyTables];
  std::int32_t currentScreenX = 0;
  std::int32_t currentScreenY = 0;
  std::int32_t cameraTileX = 0;
  std::int32_t cameraTileY = 0;
  float warpX[kWarpPoints] = {};
  float warpY[kWarpPoints] = {};
  std::int32_t minCol = 0;
  std::int32_t minRow = 0;
  std::int32_t maxCol = 0;
  std::int32_t maxRow = 0;
  std::int32_t restartIndex = 0;
  std::int32_t transitionFrames = 0;
  float viewX = 0.0f;
  float viewY = 0.0f;
  float scrollX = 0.0f;
  float scrollY = 0.0f;

 private:
  void ReleaseSheets();
  void LoadSheets();
};

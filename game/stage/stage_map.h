#pragma once
// The current stage: its screens and restart points, the chip sheets it uses
// with their attributes, the sixteen enemy tables, and the camera state.
// Loading lives in stage_map.cpp; the object layer, tile queries, the camera,
// restarts and warps, spawning and drawing are separate jobs in their own
// files.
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

  // --- stage_objects.cpp: the object layer's event objects and warp points ---
  void PlaceObjects();

  // --- tile_query.cpp: single tiles of the collision layer (layer 1) ---
  // Passable, Outside or Solid (TileCollision); neighbouring areas read as a
  // continuation of the current screen's border tiles.
  std::int8_t TileKind(std::int32_t col, std::int32_t row) const;
  bool IsLadder(std::int32_t col, std::int32_t row) const;
  bool IsSlippery(std::int32_t col, std::int32_t row) const;
  // The fall-out test: outside the grid, or an empty screen in the screen row
  // just below the current screen.
  bool IsBelowMap(std::int32_t col, std::int32_t row) const;

  // --- stage_camera.cpp ---
  // One camera step toward a focus point: 0 settled, else the transition in
  // progress (1 left, 2 right, 3 up, 4 down).
  std::int8_t UpdateCamera(float px, float py, bool force);

  // --- stage_restart.cpp: restart points and warps ---
  // Puts the player above the current restart point (point 0 unless
  // keepIndex) and resets the spawns.
  void Restart(float* x, float* y, bool keepIndex);
  // Moves the player to warp point 0-19 (others change nothing).
  void Warp(float* x, float* y, std::int32_t point);
  // The stage-start drop-in: true (y snapped) once the player has reached the
  // restart tile.
  bool CheckLanding(float* x, float* y);
  void AdvanceRestart();
  // Restart point 0-6 becomes current; others change nothing.
  void SetRestartPoint(std::int32_t index);

  // --- stage_spawn.cpp: the map's enemies, by screen, column and row ---
  void ResetSpawns();
  void SpawnScreen(std::int32_t sx, std::int32_t sy);
  void SpawnScreenOnEntry(std::int32_t sx, std::int32_t sy);
  void SpawnColumn(std::int32_t col);
  void SpawnRow(std::int32_t row);

  // --- stage_draw.cpp: one chip layer over the play field, shaken ---
  void DrawLayer0();
  void DrawLayer1();
  void DrawLayer2();
  // Layers 0 and 1 over 672 pixels, without shake (the ending).
  void DrawWide();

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
  // The current screen's area, or -1 where the current screen is absent.
  std::int32_t CurrentArea() const;
  // The tile's collision kind read from a screen's layer 1 (tile in screen).
  std::int8_t KindOfTile(const StageScreen& screen, std::int32_t col, std::int32_t row) const;
  std::uint32_t AttributeOf(std::int32_t col, std::int32_t row) const;
  // Spawns the placed enemy of a tile: flag -1 any, 0 or 1 only that
  // enemy-table flag. Tiles outside the grid or without a screen are skipped.
  void SpawnTile(std::int32_t col, std::int32_t row, int flag);
  void DrawLayer(int layer);
};

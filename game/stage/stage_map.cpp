/*
 * Builds and loads the stage map. The constructor reads the sixteen enemy tables once. Load reads
 * a stage file, sets the current screen and restart index from restart point 0, and places
 * objects. It then releases every sheet texture before loading the sheets that the stage's tiles
 * name.
 */
#include "game/stage/stage_map.h"

#include <cstdio>
#include <string>

#include "engine/graphics/texture_manager.h"

namespace {

template <typename... Args>
std::string Format(const char* format, Args... args) {
  // Formatted text is cut to 63 characters.
  char text[64];
  std::snprintf(text, sizeof text, format, args...);
  return text;
}

}  // namespace

CStageMap::CStageMap() {
  for (int n = 0; n < kEnemyTables; ++n) enemyTable[n].Read(Format("data/mapchip/enemy%04d.dat", n).c_str());
}

CStageMap::~CStageMap() { ReleaseSheets(); }

void CStageMap::Load(std::int32_t stage) {
  stageData.Read(Format("data/stage/stage%02d.dat", stage).c_str());
  // Restart point 0 is taken from whatever stageData holds. After a refused file, that is the
  // previous stage's point.
  currentScreenX = static_cast<std::int32_t>(stageData.restartScreenX[0]);
  currentScreenY = static_cast<std::int32_t>(stageData.restartScreenY[0]);
  restartIndex = 0;
  PlaceObjects();
  // Release must run first, because LoadSheets overwrites sheetTexture entries without releasing
  // them.
  ReleaseSheets();
  LoadSheets();
}

void CStageMap::ReleaseSheets() {
  for (auto& texture : sheetTexture) {
    if (texture.IsNull()) continue;
    g_TextureManager.Release(texture);
    texture.Reset();
  }
}

void CStageMap::LoadSheets() {
  // Marking stops a sheet from loading twice. A sheet is marked even when its bitmap fails, so the
  // bitmap is tried only once.
  bool marked[kSheets] = {};
  for (int sx = 0; sx < kStageGridSize; ++sx) {
    for (int sy = 0; sy < kStageGridSize; ++sy) {
      const StageScreen* screen = stageData.grid[sx][sy].get();
      if (!screen) continue;
      for (int t = 0; t < kScreenTiles; ++t) {
        for (int layer = 0; layer < kChipLayers; ++layer) {
          const int s = screen->sheet[layer][t];  // checked 0-127 when the stage was read
          if (marked[s]) continue;
          marked[s] = true;
          sheetTexture[s] = g_TextureManager.Load(Format("data/mapchip/map%04d.bmp", s).c_str());
          // A sheet whose bitmap fails to load gets neither a sprite nor an attribute table from
          // this load.
          if (sheetTexture[s].IsNull()) continue;
          sheetSprite[s].Set(sheetTexture[s], 0, 0, 32, 32, 0, 0);
          chipSheet[s].Read(Format("data/mapchip/map%04d.dat", s).c_str());
        }
      }
    }
  }
}

#include "game/stage/tile_query.h"

#include "game/stage/stage_map.h"

// Tile queries of the collision layer. Outside the current area the map is
// not read as it is: a neighbouring area continues the current screen's
// border tiles and farther screens are walls or open space, so objects keep
// to the area the player is in.

std::int32_t CStageMap::CurrentArea() const {
  const StageScreen* current = stageData.ScreenAt(currentScreenX, currentScreenY);
  return current ? current->area : -1;
}

std::int8_t CStageMap::KindOfTile(const StageScreen& screen, std::int32_t col, std::int32_t row) const {
  const int index = TileIndex(col, row);
  const std::uint32_t attribute = chipSheet[screen.sheet[1][index]].attribute[screen.chip[1][index]];
  return (attribute & kChipPassable) ? TileCollision::Passable : TileCollision::Solid;
}

std::int8_t CStageMap::TileKind(std::int32_t col, std::int32_t row) const {
  if (col < 0 || row < 0) return TileCollision::Outside;
  const int sx = col / kScreenTileColumns, sy = row / kScreenTileRows;
  if (sx >= kStageGridSize || sy >= kStageGridSize) return TileCollision::Outside;
  const int cx = currentScreenX, cy = currentScreenY;
  const StageScreen* current = stageData.ScreenAt(cx, cy);
  const int tileCol = col % kScreenTileColumns, tileRow = row % kScreenTileRows;

  if (const StageScreen* screen = stageData.ScreenAt(sx, sy)) {
    if (screen->area == CurrentArea()) return KindOfTile(*screen, tileCol, tileRow);
    if (sx == cx) {
      // Directly above or below in another area: the current screen's edge
      // row goes on; farther away it is open.
      if (sy != cy - 1 && sy != cy + 1) return TileCollision::Passable;
      if (!current) return TileCollision::Outside;
      return KindOfTile(*current, tileCol, sy == cy - 1 ? 0 : kScreenTileRows - 1);
    }
    if (sy != cy || !current) return TileCollision::Outside;
    return KindOfTile(*current, sx == cx + 1 ? kScreenTileColumns - 1 : 0, tileRow);
  }

  if (sy == cy) return TileCollision::Outside;
  const StageScreen* besideCurrentRow = stageData.ScreenAt(sx, cy);
  if (!besideCurrentRow) return TileCollision::Outside;
  if (sy == cy - 1) return KindOfTile(*besideCurrentRow, tileCol, 0);
  if (sy == cy + 1) return KindOfTile(*besideCurrentRow, tileCol, kScreenTileRows - 1);
  // Two or more screen rows away from the current one: treated like the
  // grid's edge.
  return TileCollision::Outside;
}

std::uint32_t CStageMap::AttributeOf(std::int32_t col, std::int32_t row) const {
  if (col < 0 || row < 0) return 0;
  const StageScreen* screen = stageData.ScreenAt(col / kScreenTileColumns, row / kScreenTileRows);
  if (!screen) return 0;
  const int index = TileIndex(col, row);
  return chipSheet[screen->sheet[1][index]].attribute[screen->chip[1][index]];
}

bool CStageMap::IsLadder(std::int32_t col, std::int32_t row) const {
  return (AttributeOf(col, row) & kChipLadder) != 0;
}

bool CStageMap::IsSlippery(std::int32_t col, std::int32_t row) const {
  return (AttributeOf(col, row) & kChipSlippery) != 0;
}

bool CStageMap::IsBelowMap(std::int32_t col, std::int32_t row) const {
  if (col < 0 || row < 0) return true;
  const int sx = col / kScreenTileColumns, sy = row / kScreenTileRows;
  if (sx >= kStageGridSize || sy >= kStageGridSize) return true;
  return !stageData.ScreenAt(sx, sy) && sy == currentScreenY + 1;
}

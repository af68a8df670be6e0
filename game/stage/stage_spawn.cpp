// Spawning the map's enemies: a whole screen on arrival, and the columns and
// rows the view scrolls over. A map-placed enemy carries its tile as its
// identity, so one still alive is not spawned twice.
#include "game/objects/enemy_list.h"
#include "game/stage/stage_map.h"
#include "game/world/world.h"

namespace {

// The tile extent of the whole grid. SpawnTile ignores any tile outside it.
constexpr int kGridTileColumns = kStageGridSize * kScreenTileColumns;  // 512
constexpr int kGridTileRows = kStageGridSize * kScreenTileRows;        // 480

}  // namespace

void CStageMap::ResetSpawns() {
  // The spawned range collapses to the view's top-left tile, for example viewX 100 gives column 3.
  // Later column and row spawns extend from there.
  minCol = maxCol = static_cast<std::int32_t>(viewX) / 32;
  minRow = maxRow = static_cast<std::int32_t>(viewY) / 32;
  g_World.ClearObjects();
}

// With a flag of -1 every entry spawns. A flag of 1 spawns only entries whose spawnFlags bit 0 is
// set, and a flag of 0 only those without it.
void CStageMap::SpawnTile(std::int32_t col, std::int32_t row, int flag) {
  if (col < 0 || row < 0 || col >= kGridTileColumns || row >= kGridTileRows) return;
  const StageScreen* screen = stageData.ScreenAt(col / kScreenTileColumns, row / kScreenTileRows);
  if (!screen) return;
  const int index = TileIndex(col, row);
  const int entry = screen->enemyEntry[index];
  // Entry 0 means the tile holds no enemy.
  if (entry == 0) return;
  const int set = screen->enemySet[index];  // 0-15, checked when the stage was read
  const int onScreenEntry = static_cast<int>(enemyTable[set].spawnFlags[entry] & 1u);
  if (flag >= 0 && onScreenEntry != flag) return;
  if (!g_World.enemyList) return;
  // For column 3 and row 5, the identity is 0x00030005. The enemy stands at x 112, the tile's
  // centre, and y 191, its bottom pixel row.
  g_World.enemyList->Spawn(
      set, entry, static_cast<std::int32_t>((static_cast<std::uint32_t>(col) << 16) | static_cast<std::uint32_t>(row)),
      (static_cast<float>(col) + 0.5f) * 32.0f, static_cast<float>(row * 32 + 31), -1, nullptr);
}

void CStageMap::SpawnScreen(std::int32_t sx, std::int32_t sy) {
  const StageScreen* screen = stageData.ScreenAt(sx, sy);
  // Screens of another area spawn nothing.
  if (!screen || screen->area != CurrentArea()) return;
  for (int c = 0; c < kScreenTileColumns; ++c) {
    for (int r = 0; r < kScreenTileRows; ++r) SpawnTile(sx * kScreenTileColumns + c, sy * kScreenTileRows + r, -1);
  }
}

// Only entries flagged 1 spawn here, and only in the current area.
void CStageMap::SpawnScreenOnEntry(std::int32_t sx, std::int32_t sy) {
  const StageScreen* screen = stageData.ScreenAt(sx, sy);
  if (!screen || screen->area != CurrentArea()) return;
  for (int c = 0; c < kScreenTileColumns; ++c) {
    for (int r = 0; r < kScreenTileRows; ++r) SpawnTile(sx * kScreenTileColumns + c, sy * kScreenTileRows + r, 1);
  }
}

void CStageMap::SpawnColumn(std::int32_t col) {
  // This covers rows minRow to maxRow + 14 and spawns only entries flagged 0.
  for (std::int32_t r = minRow; r <= maxRow + 14; ++r) SpawnTile(col, r, 0);
}

void CStageMap::SpawnRow(std::int32_t row) {
  // This covers columns minCol to maxCol + 15 and spawns only entries flagged 0.
  for (std::int32_t c = minCol; c <= maxCol + 15; ++c) SpawnTile(c, row, 0);
}

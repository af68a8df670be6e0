#include "game/stage/stage_map.h"
#include "game/world/world.h"

// Drawing the chip layers at the scroll position. The world's shake moves the
// tiles by the same offsets as the objects, so both shake together.

namespace {

// The chip and sheet of a layer at a world pixel; false where no screen is.
bool ChipAt(const CStageData& data, int layer, int px, int py, int* chip, int* sheet) {
  if (px < 0 || py < 0) return false;
  const int col = px / 32, row = py / 32;
  const StageScreen* screen = data.ScreenAt(col / kScreenTileColumns, row / kScreenTileRows);
  if (!screen) return false;
  const int index = TileIndex(col, row);
  *chip = screen->chip[layer][index];
  *sheet = screen->sheet[layer][index];
  return true;
}

}  // namespace

void CStageMap::DrawLayer(int layer) {
  const int ox = static_cast<int>(scrollX) % 32;
  const int oy = static_cast<int>(scrollY) % 32;
  for (int dx = -ox; dx < 512; dx += 32) {
    for (int dy = -oy; dy < 480; dy += 32) {
      int chip = 0, sheet = 0;
      if (!ChipAt(stageData, layer, static_cast<int>(scrollX + static_cast<float>(dx)),
                  static_cast<int>(scrollY + static_cast<float>(dy)), &chip, &sheet)) {
        continue;
      }
      sheetSprite[sheet].Draw(static_cast<float>(dx) + g_World.shakeX, static_cast<float>(dy) + g_World.shakeY,
                              chip & 7, chip >> 3);
    }
  }
}

void CStageMap::DrawLayer0() { DrawLayer(0); }
void CStageMap::DrawLayer1() { DrawLayer(1); }
void CStageMap::DrawLayer2() { DrawLayer(2); }

void CStageMap::DrawWide() {
  const int ox = static_cast<int>(scrollX) % 32;
  const int oy = static_cast<int>(scrollY) % 32;
  for (int dx = -ox; dx < 672; dx += 32) {
    for (int dy = -oy; dy < 480; dy += 32) {
      const int px = static_cast<int>(scrollX + static_cast<float>(dx));
      const int py = static_cast<int>(scrollY + static_cast<float>(dy));
      for (int layer = 0; layer < 2; ++layer) {
        int chip = 0, sheet = 0;
        if (ChipAt(stageData, layer, px, py, &chip, &sheet)) {
          sheetSprite[sheet].Draw(static_cast<float>(dx), static_cast<float>(dy), chip & 7, chip >> 3);
        }
      }
    }
  }
}

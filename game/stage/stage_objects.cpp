// The map's object layer at stage start: gates, doors and other event
// objects go to the world, warp points are remembered for Warp.
#include "game/stage/stage_map.h"
#include "game/world/world.h"

void CStageMap::PlaceObjects() {
  for (int sx = 0; sx < kStageGridSize; ++sx) {
    for (int sy = 0; sy < kStageGridSize; ++sy) {
      const StageScreen* screen = stageData.ScreenAt(sx, sy);
      if (!screen) continue;
      for (int tc = 0; tc < kScreenTileColumns; ++tc) {
        for (int tr = 0; tr < kScreenTileRows; ++tr) {
          const int v = screen->object[TileIndex(tc, tr)];  // checked 0-63 when the stage was read
          if (v == 0) continue;
          const int c = sx * kScreenTileColumns + tc, r = sy * kScreenTileRows + tr;
          const float bottom = static_cast<float>((r + 1) * 32 - 1);
          if ((v >= 1 && v <= 7) || (v >= 16 && v <= 23)) {
            g_World.AddEventObject(v, (static_cast<float>(c) + 0.5f) * 32.0f, bottom);
          } else if (v >= 8 && v <= 15) {
            g_World.AddEventObject(v, static_cast<float>(c * 32), bottom);
          } else if (v >= 24 && v % 2 == 0) {
            g_World.AddEventObject(v, static_cast<float>((c + 1) * 32), bottom);  // warp door
          } else if (v >= 25) {
            const int point = (v - 25) / 2;
            if (point < kWarpPoints) {
              warpX[point] = static_cast<float>(c * 32);
              warpY[point] = bottom;
            }
          }
        }
      }
    }
  }
}

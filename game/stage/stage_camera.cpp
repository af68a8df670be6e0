#include <algorithm>

#include "game/objects/enemy_list.h"
#include "game/stage/stage_map.h"
#include "game/world/world.h"

// The camera's jobs: placing the object layer, restarts, scrolling, spawning
// and warps. They run on the map loaded by stage_map.cpp. The view is where
// the camera should be (every gameplay test uses it); the scroll is where the
// picture is drawn, and lags behind the view by up to 8 pixels a frame when
// the player has entered another area.

namespace {

constexpr float kScreenWidth = 512.0f;
constexpr float kScreenHeight = 480.0f;
constexpr int kGridTileColumns = kStageGridSize * kScreenTileColumns;  // 512
constexpr int kGridTileRows = kStageGridSize * kScreenTileRows;        // 480

// One axis of the scroll eased toward the view.
void Ease(float& scroll, float view) {
  if (scroll < view - 8.0f) {
    scroll += 8.0f;
  } else if (scroll > view + 8.0f) {
    scroll -= 8.0f;
  } else {
    scroll = view;
  }
}

}  // namespace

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

void CStageMap::Restart(float* x, float* y, bool keepIndex) {
  if (!keepIndex) restartIndex = 0;
  const int p = restartIndex;
  const int sx = static_cast<int>(stageData.restartScreenX[p]);
  const int sy = static_cast<int>(stageData.restartScreenY[p]);
  currentScreenX = sx;
  currentScreenY = sy;
  *x = static_cast<float>((sx * kScreenTileColumns + static_cast<int>(stageData.restartCol[p])) * 32 + 16);
  *y = static_cast<float>((sy * kScreenTileRows + 1) * 32);
  UpdateCamera(*x, *y, true);
  scrollX = viewX;
  scrollY = viewY;
  transitionFrames = 0;
  *y = static_cast<float>(sy * kScreenTileRows * 32 - 1);  // one pixel above the screen: the player drops in
  ResetSpawns();
  SpawnScreen(currentScreenX, currentScreenY);
}

bool CStageMap::CheckLanding(float* x, float* y) {
  const int p = restartIndex;
  const float tx = static_cast<float>(
      (static_cast<int>(stageData.restartScreenX[p]) * kScreenTileColumns + static_cast<int>(stageData.restartCol[p])) *
          32 +
      16);
  const float ty = static_cast<float>(
      (static_cast<int>(stageData.restartScreenY[p]) * kScreenTileRows + static_cast<int>(stageData.restartRow[p])) *
          32 +
      31);
  const float dx = tx - *x;
  if ((dx < 0.0f ? -dx : dx) < 32.0f && *y >= ty) {
    *y = ty;
    return true;
  }
  return false;
}

void CStageMap::Warp(float* x, float* y, std::int32_t point) {
  if (point < 0 || point >= kWarpPoints) return;
  currentScreenX = static_cast<std::int32_t>(warpX[point] / kScreenWidth);
  currentScreenY = static_cast<std::int32_t>(warpY[point] / kScreenHeight);
  *x = warpX[point];
  *y = warpY[point];
  UpdateCamera(*x, *y, true);
  scrollX = viewX;
  scrollY = viewY;
  transitionFrames = 0;
  ResetSpawns();
  AdvanceRestart();
  SpawnScreen(currentScreenX, currentScreenY);
}

void CStageMap::AdvanceRestart() {
  if (restartIndex >= kRestartPoints - 1) return;
  const int next = restartIndex + 1;
  if (currentScreenX == static_cast<std::int32_t>(stageData.restartScreenX[next]) &&
      currentScreenY == static_cast<std::int32_t>(stageData.restartScreenY[next])) {
    restartIndex = next;
  }
}

void CStageMap::SetRestartPoint(std::int32_t index) {
  if (index >= 0 && index < kRestartPoints) restartIndex = index;
}

void CStageMap::ResetSpawns() {
  minCol = maxCol = static_cast<std::int32_t>(viewX) / 32;
  minRow = maxRow = static_cast<std::int32_t>(viewY) / 32;
  g_World.ClearObjects();
}

void CStageMap::SpawnTile(std::int32_t col, std::int32_t row, int flag) {
  if (col < 0 || row < 0 || col >= kGridTileColumns || row >= kGridTileRows) return;
  const StageScreen* screen = stageData.ScreenAt(col / kScreenTileColumns, row / kScreenTileRows);
  if (!screen) return;
  const int index = TileIndex(col, row);
  const int entry = screen->enemyEntry[index];
  if (entry == 0) return;
  const int set = screen->enemySet[index];  // 0-15, checked when the stage was read
  const int onScreenEntry = static_cast<int>(enemyTable[set].spawnFlags[entry] & 1u);
  if (flag >= 0 && onScreenEntry != flag) return;
  if (!g_World.enemyList) return;
  g_World.enemyList->Spawn(
      set, entry, static_cast<std::int32_t>((static_cast<std::uint32_t>(col) << 16) | static_cast<std::uint32_t>(row)),
      (static_cast<float>(col) + 0.5f) * 32.0f, static_cast<float>(row * 32 + 31), -1, nullptr);
}

void CStageMap::SpawnScreen(std::int32_t sx, std::int32_t sy) {
  const StageScreen* screen = stageData.ScreenAt(sx, sy);
  if (!screen || screen->area != CurrentArea()) return;
  for (int c = 0; c < kScreenTileColumns; ++c) {
    for (int r = 0; r < kScreenTileRows; ++r) SpawnTile(sx * kScreenTileColumns + c, sy * kScreenTileRows + r, -1);
  }
}

void CStageMap::SpawnScreenOnEntry(std::int32_t sx, std::int32_t sy) {
  const StageScreen* screen = stageData.ScreenAt(sx, sy);
  if (!screen || screen->area != CurrentArea()) return;
  for (int c = 0; c < kScreenTileColumns; ++c) {
    for (int r = 0; r < kScreenTileRows; ++r) SpawnTile(sx * kScreenTileColumns + c, sy * kScreenTileRows + r, 1);
  }
}

void CStageMap::SpawnColumn(std::int32_t col) {
  for (std::int32_t r = minRow; r <= maxRow + 14; ++r) SpawnTile(col, r, 0);
}

void CStageMap::SpawnRow(std::int32_t row) {
  for (std::int32_t c = minCol; c <= maxCol + 15; ++c) SpawnTile(c, row, 0);
}

std::int8_t CStageMap::UpdateCamera(float px, float py, bool force) {
  // 1-2: the scroll catches up with the view; a difference left is a transition.
  Ease(scrollX, viewX);
  Ease(scrollY, viewY);
  float d = scrollY - viewY;
  if (d < 0.0f) {
    scrollX = viewX;
    transitionFrames = static_cast<std::int32_t>(-d / 8.0f);
    return 4;
  }
  if (d > 0.0f) {
    scrollX = viewX;
    transitionFrames = static_cast<std::int32_t>(d / 8.0f);
    return 3;
  }
  d = scrollX - viewX;
  if (d != 0.0f) {
    scrollY = viewY;
    transitionFrames = static_cast<std::int32_t>((d < 0.0f ? -d : d) / 8.0f);
    return d < 0.0f ? 2 : 1;
  }

  // 3-5: the screen of the focus point becomes current. Entering another
  // area upward (or sideways at the same height) needs force: a ladder, a
  // scroll step or a restart.
  transitionFrames = 0;
  int sx = (static_cast<int>(px) / 32) / kScreenTileColumns;
  int sy = (static_cast<int>(py) / 32) / kScreenTileRows;
  const std::int32_t oldArea = CurrentArea();
  const StageScreen* focus = stageData.ScreenAt(sx, sy);
  if (focus && focus->area != oldArea && !force && sy <= currentScreenY) {
    sy = currentScreenY;
    focus = stageData.ScreenAt(sx, sy);
  }
  if (focus && (sx != currentScreenX || sy != currentScreenY)) {
    currentScreenX = sx;
    currentScreenY = sy;
    AdvanceRestart();
  }

  // 6-7: the view stays inside the area, at most one screen beyond the
  // current one on each side.
  const int cx = currentScreenX, cy = currentScreenY;
  const std::int32_t area = CurrentArea();
  auto sameArea = [&](int x, int y) {
    const StageScreen* screen = stageData.ScreenAt(x, y);
    return area >= 0 && screen && screen->area == area;
  };
  const float left = static_cast<float>((cx > 0 && sameArea(cx - 1, cy) ? cx - 1 : cx) * 512);
  const float right = static_cast<float>((cx < kStageGridSize - 1 && sameArea(cx + 1, cy) ? cx + 1 : cx) * 512);
  const float top = static_cast<float>((cy > 0 && sameArea(cx, cy - 1) ? cy - 1 : cy) * 480);
  const float bottom = static_cast<float>((cy < kStageGridSize - 1 && sameArea(cx, cy + 1) ? cy + 1 : cy) * 480);
  viewX = std::max(left, std::min(px - 256.0f, right));
  viewY = std::max(top, std::min(py - 320.0f, bottom));

  // 8-10: spawning.
  const std::int32_t tx = static_cast<std::int32_t>(viewX) / 32;
  const std::int32_t ty = static_cast<std::int32_t>(viewY) / 32;
  if (area == oldArea) {
    if (tx == maxCol + 1) {
      SpawnColumn(tx + 16);
      if ((tx + 16) / 16 != (maxCol + 16) / 16) SpawnScreenOnEntry((tx + 16) / 16, currentScreenY);
    } else if (tx == minCol - 1) {
      SpawnColumn(tx);
      if (tx / 16 != minCol / 16) SpawnScreenOnEntry(tx / 16, currentScreenY);
    }
    if (ty == maxRow + 1) {
      SpawnRow(ty + 15);
      if ((ty + 15) / 15 != (maxRow + 15) / 15) SpawnScreenOnEntry(currentScreenX, (ty + 15) / 15);
    } else if (ty == minRow - 1) {
      SpawnRow(ty);
      if (ty / 15 != minRow / 15) SpawnScreenOnEntry(currentScreenX, ty / 15);
    }
    scrollX = viewX;
    scrollY = viewY;
  } else {
    // Another area: its first screen and the edges next to it come alive; the
    // scroll stays behind, and the next calls run the transition.
    ResetSpawns();
    SpawnScreen(cx, cy);
    if (cx > 0 && sameArea(cx - 1, cy)) SpawnColumn(tx - 1);
    if (cx < kStageGridSize - 1 && sameArea(cx + 1, cy)) SpawnColumn(tx + 16);
    if (cy > 0 && sameArea(cx, cy - 1)) SpawnRow(ty - 1);
    if (cy < kStageGridSize - 1 && sameArea(cx, cy + 1)) SpawnRow(ty + 15);
  }

  // 11: the spawn window is dragged along behind the camera tile.
  cameraTileX = tx;
  cameraTileY = ty;
  if (minCol < tx - 8)
    minCol = tx - 8;
  else if (minCol > tx)
    minCol = tx;
  if (maxCol > tx + 8)
    maxCol = tx + 8;
  else if (maxCol < tx)
    maxCol = tx;
  if (minRow < ty - 7)
    minRow = ty - 7;
  else if (minRow > ty)
    minRow = ty;
  if (maxRow > ty + 7)
    maxRow = ty + 7;
  else if (maxRow < ty)
    maxRow = ty;
  return 0;
}

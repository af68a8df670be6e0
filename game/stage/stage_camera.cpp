// The camera: it runs on the map loaded by stage_map.cpp. The view is where
// the camera should be (every gameplay test uses it); the scroll is where the
// picture is drawn, and lags behind the view by up to 8 pixels a frame when
// the player has entered another area.
#include <algorithm>

#include "game/stage/stage_map.h"

namespace {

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

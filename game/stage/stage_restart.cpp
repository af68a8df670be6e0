// Restart points and warps: where the player comes back after a death or
// arrives through a warp door, and the restart point the camera's progress
// has reached. Each puts the view there at once and spawns that screen anew.
#include "game/stage/stage_map.h"

namespace {

constexpr float kScreenWidth = 512.0f;
constexpr float kScreenHeight = 480.0f;

}  // namespace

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

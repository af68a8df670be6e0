#include "game/stage/stage_data.h"

#include <cstdio>
#include <vector>

#include "engine/files/file_system.h"
#include "game/world/byte_reader.h"

namespace {

bool ReadScreen(ByteReader& in, StageScreen& s) {
  s.area = in.U8();
  for (auto& layer : s.chip) in.Bytes(layer, sizeof layer);
  for (auto& layer : s.sheet) in.Bytes(layer, sizeof layer);
  in.Bytes(s.enemyEntry, sizeof s.enemyEntry);
  in.Bytes(s.enemySet, sizeof s.enemySet);
  s.reserved = in.U8();
  for (auto& v : s.object) v = in.U16();
  return in.ok();
}

bool ScreenIsValid(const StageScreen& s) {
  for (int layer = 0; layer < kChipLayers; ++layer) {
    for (int t = 0; t < kScreenTiles; ++t) {
      if (s.sheet[layer][t] > kMaxSheetNumber || s.chip[layer][t] > kMaxChipNumber) return false;
    }
  }
  for (int t = 0; t < kScreenTiles; ++t) {
    if (s.enemyEntry[t] > kMaxEnemyEntry) return false;
    if (s.enemyEntry[t] != 0 && s.enemySet[t] > kMaxEnemySet) return false;
    if (s.object[t] > kMaxObjectValue) return false;
  }
  return true;
}

bool RestartPointIsValid(std::uint32_t sx, std::uint32_t sy, std::uint32_t col, std::uint32_t row) {
  return sx < kStageGridSize && sy < kStageGridSize && col < kScreenTileColumns && row < kScreenTileRows;
}

}  // namespace

void CStageData::FreeScreens() {
  for (auto& column : grid)
    for (auto& screen : column) screen.reset();
}

bool CStageData::Parse(std::span<const std::uint8_t> bytes) {
  ByteReader in(bytes);
  std::int32_t version = 2;
  if (bytes.size() >= 4) version = in.I32();
  const bool empty = bytes.size() < 4;

  CStageData next;
  for (int i = 0; i < kRestartPoints; ++i) {
    next.restartScreenX[i] = restartScreenX[i];
    next.restartScreenY[i] = restartScreenY[i];
    next.restartCol[i] = restartCol[i];
    next.restartRow[i] = restartRow[i];
  }
  if (!empty) {
    if (version == 1) {
      next.restartScreenX[0] = in.U32();
      next.restartScreenY[0] = in.U32();
      next.restartCol[0] = in.U32();
      next.restartRow[0] = in.U32();
    }
    for (int sx = 0; sx < kStageGridSize; ++sx) {
      for (int sy = 0; sy < kStageGridSize; ++sy) {
        if (in.U8() == 0) continue;
        auto screen = std::make_unique<StageScreen>();
        if (!ReadScreen(in, *screen) || !ScreenIsValid(*screen)) return false;
        next.grid[sx][sy] = std::move(screen);
      }
    }
    if (version >= 2) {
      for (auto* array : {next.restartScreenX, next.restartScreenY, next.restartCol, next.restartRow})
        for (int i = 0; i < kRestartPoints; ++i) array[i] = in.U32();
    }
    if (!in.ok()) return false;
    for (int i = 0; i < kRestartPoints; ++i) {
      if (!RestartPointIsValid(next.restartScreenX[i], next.restartScreenY[i], next.restartCol[i], next.restartRow[i]))
        return false;
    }
  }

  for (int sx = 0; sx < kStageGridSize; ++sx)
    for (int sy = 0; sy < kStageGridSize; ++sy) grid[sx][sy] = std::move(next.grid[sx][sy]);
  for (int i = 0; i < kRestartPoints; ++i) {
    restartScreenX[i] = next.restartScreenX[i];
    restartScreenY[i] = next.restartScreenY[i];
    restartCol[i] = next.restartCol[i];
    restartRow[i] = next.restartRow[i];
  }
  return true;
}

bool CStageData::Read(const char* path) {
  std::vector<std::uint8_t> bytes;
  if (!g_FileSystem.ReadAll(path, bytes)) return false;
  if (!Parse(bytes)) {
    std::fprintf(stderr, "stage file refused: %s\n", path);
    return false;
  }
  return true;
}

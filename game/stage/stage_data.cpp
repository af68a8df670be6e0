/*
 * Turns a stage file's bytes into the screen grid and the restart points. Parse decodes everything
 * into a scratch CStageData, reading each screen with ReadScreen and clearing out-of-range values
 * with DropBadValues. It copies into this object only once the whole file has been read without
 * running short, so a refused file changes nothing here. Read fetches the file through the file
 * system and reports a refused parse. FreeScreens empties the grid.
 */
#include "game/stage/stage_data.h"

#include <cstdio>
#include <vector>

#include "engine/files/file_system.h"
#include "engine/util/byte_io.h"
#include "engine/util/data_refusal.h"

namespace {

// Fields are read in StageScreen's declared order. Success is judged once, at the end, by in.ok().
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

// Values past what the game can index with are dropped one by one, each with
// a line on stderr: a bad chip becomes an empty one (sheet 0, chip 0), a bad
// placement places nothing, a bad object value places no object. The rest of
// the screen, and of the stage, still loads.
void DropBadValues(StageScreen& s, int sx, int sy) {
  for (int layer = 0; layer < kChipLayers; ++layer) {
    for (int t = 0; t < kScreenTiles; ++t) {
      // Sheet and chip are checked together. If either is too large, both are cleared, so the tile
      // reads as sheet 0, chip 0.
      if (s.sheet[layer][t] <= kMaxSheetNumber && s.chip[layer][t] <= kMaxChipNumber) continue;
      std::fprintf(stderr, "stage file: screen (%d, %d) tile %d layer %d: sheet %d chip %d dropped\n", sx, sy, t, layer,
                   s.sheet[layer][t], s.chip[layer][t]);
      s.sheet[layer][t] = 0;
      s.chip[layer][t] = 0;
    }
  }
  for (int t = 0; t < kScreenTiles; ++t) {
    // An entry of 0 already places nothing, so its set is not checked. Only the entry is cleared;
    // the set byte stays as read.
    if (s.enemyEntry[t] != 0 && (s.enemyEntry[t] > kMaxEnemyEntry || s.enemySet[t] > kMaxEnemySet)) {
      std::fprintf(stderr, "stage file: screen (%d, %d) tile %d: enemy %d of set %d dropped\n", sx, sy, t,
                   s.enemyEntry[t], s.enemySet[t]);
      s.enemyEntry[t] = 0;
    }
    if (s.object[t] > kMaxObjectValue) {
      std::fprintf(stderr, "stage file: screen (%d, %d) tile %d: object %d dropped\n", sx, sy, t, s.object[t]);
      s.object[t] = 0;
    }
  }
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
  // A file shorter than four bytes keeps version 2 and reads no screens, so the grid is emptied
  // and the restart points stay as they were.
  std::int32_t version = 2;
  if (bytes.size() >= 4) version = in.I32();
  const bool empty = bytes.size() < 4;

  // Restart points start as copies of the current ones, so points the file does not give keep
  // their values.
  CStageData next;
  for (int i = 0; i < kRestartPoints; ++i) {
    next.restartScreenX[i] = restartScreenX[i];
    next.restartScreenY[i] = restartScreenY[i];
    next.restartCol[i] = restartCol[i];
    next.restartRow[i] = restartRow[i];
  }
  if (!empty) {
    // Version 1 holds only restart point 0, placed before the screens. Version 2 and above hold
    // all seven, after the screens. Any other version reads screens but no restart points.
    if (version == 1) {
      next.restartScreenX[0] = in.U32();
      next.restartScreenY[0] = in.U32();
      next.restartCol[0] = in.U32();
      next.restartRow[0] = in.U32();
    }
    for (int sx = 0; sx < kStageGridSize; ++sx) {
      for (int sy = 0; sy < kStageGridSize; ++sy) {
        // Each grid slot starts with a presence byte. Zero means no screen bytes follow. Slots run
        // with sx outer and sy inner.
        if (in.U8() == 0) continue;
        auto screen = std::make_unique<StageScreen>();
        // A screen cut short refuses the whole file. Screens built so far are freed along with
        // next.
        if (!ReadScreen(in, *screen)) return false;
        DropBadValues(*screen, sx, sy);
        next.grid[sx][sy] = std::move(screen);
      }
    }
    if (version >= 2) {
      // Each array is read whole in turn: seven screen X values, then seven screen Y values, then
      // the columns, then the rows.
      for (auto* array : {next.restartScreenX, next.restartScreenY, next.restartCol, next.restartRow})
        for (int i = 0; i < kRestartPoints; ++i) array[i] = in.U32();
    }
    // This one check also covers the presence bytes and the restart values read after the last
    // screen.
    if (!in.ok()) return false;
    // A restart point outside the grid is not taken: it keeps the value it
    // had, as the points a version-1 file does not hold do.
    for (int i = 0; i < kRestartPoints; ++i) {
      // For example, a restartCol of 16 (columns run 0-15) reverts the whole point, not just that
      // field.
      if (RestartPointIsValid(next.restartScreenX[i], next.restartScreenY[i], next.restartCol[i], next.restartRow[i]))
        continue;
      std::fprintf(stderr, "stage file: restart point %d (screen %u, %u tile %u, %u) dropped\n", i,
                   next.restartScreenX[i], next.restartScreenY[i], next.restartCol[i], next.restartRow[i]);
      next.restartScreenX[i] = restartScreenX[i];
      next.restartScreenY[i] = restartScreenY[i];
      next.restartCol[i] = restartCol[i];
      next.restartRow[i] = restartRow[i];
    }
  }

  // Assigning over each slot frees the screen it held before.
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
  // A missing file returns false without this report.
  if (!Parse(bytes)) {
    ReportRefusedData(path, "ends before its last screen or restart point");
    return false;
  }
  return true;
}

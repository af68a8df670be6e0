#pragma once
// A stage file ("data/stage/stage%02d.dat"): a grid of up to 32 x 32 screens of
// 16 x 15 tiles with three chip layers, placed enemies and an object layer,
// and seven restart points.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

inline constexpr int kStageGridSize = 32;  // screens per side
inline constexpr int kScreenTileColumns = 16;
inline constexpr int kScreenTileRows = 15;
inline constexpr int kScreenTiles = 240;
inline constexpr int kChipLayers = 3;
inline constexpr int kRestartPoints = 7;
inline constexpr std::size_t kStageScreenBytes = 2402;

// Highest values the rest of the game can index with.
inline constexpr int kMaxSheetNumber = 127;
inline constexpr int kMaxChipNumber = 63;
inline constexpr int kMaxEnemyEntry = 63;
inline constexpr int kMaxEnemySet = 15;  // the sixteen enemy tables
inline constexpr int kMaxObjectValue = 63;

// Tiles are stored column by column inside their screen.
constexpr int TileIndex(int column, int row) {
  return (column % kScreenTileColumns) * kScreenTileRows + (row % kScreenTileRows);
}

// One screen, laid out in the file exactly as these fields in this order.
struct StageScreen {
  std::uint8_t area = 0;
  std::uint8_t chip[kChipLayers][kScreenTiles]{};
  std::uint8_t sheet[kChipLayers][kScreenTiles]{};
  std::uint8_t enemyEntry[kScreenTiles]{};  // 0 = none
  std::uint8_t enemySet[kScreenTiles]{};
  std::uint8_t reserved = 0;
  std::uint16_t object[kScreenTiles]{};
};

class CStageData {
 public:
  CStageData() = default;
  CStageData(const CStageData&) = delete;
  CStageData& operator=(const CStageData&) = delete;

  // Reads a stage file through the file system. False when it is missing or
  // fails its checks; the grid and restart points are then left as they were.
  bool Read(const char* path);
  // Parses a whole file. A file shorter than its version field loads as a
  // version-2 stage without screens; a file cut anywhere later is refused
  // (false, nothing changed). A single value outside the limits above is
  // dropped (see stage_data.cpp) and a restart point outside the grid keeps
  // its previous value, as the points a version-1 file does not hold do.
  bool Parse(std::span<const std::uint8_t> bytes);
  void FreeScreens();

  // Null where the stage has no screen; indexed [screen column][screen row].
  std::unique_ptr<StageScreen> grid[kStageGridSize][kStageGridSize];
  std::uint32_t restartScreenX[kRestartPoints]{};
  std::uint32_t restartScreenY[kRestartPoints]{};
  std::uint32_t restartCol[kRestartPoints]{};
  std::uint32_t restartRow[kRestartPoints]{};

  // The screen at grid position (sx, sy); null outside the grid or where absent.
  StageScreen* ScreenAt(int sx, int sy) const {
    if (sx < 0 || sy < 0 || sx >= kStageGridSize || sy >= kStageGridSize) return nullptr;
    return grid[sx][sy].get();
  }
};

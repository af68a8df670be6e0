#pragma once
// The password grid: 5 x 5 marks that hold the player's progress (which of
// the eight stages are cleared and by which character, the stock items and
// the all-clear state). Building a grid and reading one back are pure
// functions on a small copy of that progress; the password screen copies the
// world's progress in and, only when a grid reads back as valid, out again.
#include <array>
#include <cstdint>

namespace password {

inline constexpr int kColumns = 5;
inline constexpr int kRows = 5;
inline constexpr int kCells = kColumns * kRows;
inline constexpr int kStages = 8;
inline constexpr int kStockSlots = 4;
// Rows 1-4 hold this many positions: two per stage and four count bits.
inline constexpr int kPositions = 20;

// A mark is any non-zero cell; cell (column, row) is at column * 5 + row.
using Grid = std::array<std::uint8_t, kCells>;
constexpr int CellIndex(int column, int row) { return column * kRows + row; }

// The weapon the item-get screen gives for clearing a stage: 1-8 for the
// stages 0-7, the first character's special weapon (9) for anything else.
constexpr std::int32_t StageWeapon(std::int32_t stage) {
  constexpr std::int32_t kWeapons[kStages] = {1, 5, 6, 2, 3, 7, 4, 8};
  return stage >= 0 && stage < kStages ? kWeapons[stage] : 9;
}

// The part of the world's and the player's state a password carries.
struct Progress {
  std::uint8_t cleared[kStages] = {};
  // Owner character (0 or 1) of weapons 1-8; -1 not obtained.
  std::int8_t weaponOwner[kStages] = {-1, -1, -1, -1, -1, -1, -1, -1};
  // The two special weapons: obtained when 0 or more.
  std::int8_t specialOwned[2] = {-1, -1};
  std::uint8_t stock[kStockSlots] = {};  // StockItem values
  std::uint8_t allClear = 0;
};

// Positions 0-19 of rows 1-4 for n stock items (0-4): the two of a stage,
// and the four count bits (0, 1: RefillWeapons low and high bit; 2, 3:
// RefillAll low and high bit). For every n they are 20 distinct positions.
int StagePositionA(int stage, int n);
int StagePositionB(int stage, int n);
int CountPosition(int bit, int n);
// The grid cell of position p: (p mod 5, p / 5 + 1).
int PositionCell(int position);

// The grid for `progress`: all 25 marks once everything is cleared.
Grid MakeGrid(const Progress& progress);

// Reads an entered grid over `progress` (cleared flags, owners of the stages
// it names, special weapons earned, stock). A grid that does not hold valid
// progress is refused: false, and `progress` is left exactly as it was.
bool ReadGrid(const Grid& grid, Progress& progress);

}  // namespace password

#include "game/world/password.h"

#include "game/objects/player.h"

namespace password {
namespace {

// Where each stage's two marks and the four count bits sit for n = 1. The
// sixteen stage entries and the four offsets fill the 20 positions exactly
// once; every n turns them all by the same amount, so they stay distinct.
constexpr int kTableA[kStages] = {4, 17, 9, 12, 1, 20, 7, 14};
constexpr int kTableB[kStages] = {11, 2, 16, 6, 19, 8, 13, 3};
constexpr int kCountOffsets[4] = {4, 9, 14, 17};

int Wrap(int position) { return ((position % kPositions) + kPositions) % kPositions; }

bool Marked(const Grid& grid, int position) { return grid[static_cast<std::size_t>(PositionCell(position))] != 0; }

void SetMark(Grid& grid, int position, bool marked) {
  grid[static_cast<std::size_t>(PositionCell(position))] = marked ? 1 : 0;
}

std::int8_t& OwnerOf(Progress& progress, int stage) { return progress.weaponOwner[StageWeapon(stage) - 1]; }

// Four weapons owned in all earn the first character's special weapon, four
// owned by the second character its own.
void GrantSpecialWeapons(Progress& progress) {
  int owned = 0, second = 0;
  for (std::int8_t owner : progress.weaponOwner) {
    owned += owner >= 0 ? 1 : 0;
    second += owner == 1 ? 1 : 0;
  }
  if (owned >= 4) progress.specialOwned[0] = 0;
  if (second >= 4) progress.specialOwned[1] = 1;
}

}  // namespace

int StagePositionA(int stage, int n) { return Wrap(kTableA[stage] + n - 1); }
int StagePositionB(int stage, int n) { return Wrap(kTableB[stage] + n - 1); }
int CountPosition(int bit, int n) { return Wrap(n + kCountOffsets[bit]); }
int PositionCell(int position) { return CellIndex(position % kColumns, position / kColumns + 1); }

Grid MakeGrid(const Progress& progress) {
  Grid grid{};
  if (progress.allClear) {
    grid.fill(1);
    return grid;
  }
  int n = 0, refillWeapons = 0, refillAll = 0;
  for (std::uint8_t item : progress.stock) {
    n += item != StockItem::Empty ? 1 : 0;
    refillWeapons += item == StockItem::RefillWeapons ? 1 : 0;
    refillAll += item == StockItem::RefillAll ? 1 : 0;
  }
  grid[static_cast<std::size_t>(CellIndex(n, 0))] = 1;

  for (int s = 0; s < kStages; ++s) {
    if (progress.cleared[s]) {
      if (progress.weaponOwner[StageWeapon(s) - 1] == 0) {
        SetMark(grid, StagePositionA(s, n), true);
      } else if (s % 2 == 0) {
        SetMark(grid, StagePositionA(s, n), true);
        SetMark(grid, StagePositionB(s, n), true);
      }
    } else {
      SetMark(grid, StagePositionB(s, n), true);
    }
  }

  // Four of one kind do not fit in two bits: they take the two combinations
  // that four items can never make.
  int c2 = refillWeapons, c3 = refillAll;
  if (c3 == 4) {
    c2 = 3;
    c3 = 2;
  } else if (c2 == 4) {
    c2 = 3;
    c3 = 3;
  }
  SetMark(grid, CountPosition(0, n), (c2 & 1) != 0);
  SetMark(grid, CountPosition(1, n), (c2 & 2) != 0);
  SetMark(grid, CountPosition(2, n), (c3 & 1) != 0);
  SetMark(grid, CountPosition(3, n), (c3 & 2) != 0);
  return grid;
}

bool ReadGrid(const Grid& grid, Progress& progress) {
  // Decoded into a copy: a refused grid changes nothing.
  Progress read = progress;
  int marks = 0;
  for (std::uint8_t cell : grid) marks += cell != 0 ? 1 : 0;

  if (marks == kCells) {
    for (auto& cleared : read.cleared) cleared = 1;
    read.specialOwned[0] = 0;
    read.allClear = 1;
    progress = read;
    return true;
  }

  int rowZeroMarks = 0, n = 4;
  for (int c = 0; c < kColumns; ++c) {
    if (grid[static_cast<std::size_t>(CellIndex(c, 0))] != 0) {
      ++rowZeroMarks;
      n = c;
    }
  }
  if (rowZeroMarks > 1) return false;

  if (rowZeroMarks == 1) {
    for (int s = 0; s < kStages; ++s) {
      const bool a = Marked(grid, StagePositionA(s, n));
      const bool b = Marked(grid, StagePositionB(s, n));
      const bool even = s % 2 == 0;
      if (a && !b) {
        read.cleared[s] = 1;
        OwnerOf(read, s) = 0;
      } else if (!a && b) {
        read.cleared[s] = 0;
      } else if (a && b) {
        if (!even) return false;
        read.cleared[s] = 1;
        OwnerOf(read, s) = 1;
      } else {
        if (even) return false;
        read.cleared[s] = 1;
        OwnerOf(read, s) = 1;
      }
    }
    GrantSpecialWeapons(read);
    int c2 = (Marked(grid, CountPosition(0, n)) ? 1 : 0) | (Marked(grid, CountPosition(1, n)) ? 2 : 0);
    int c3 = (Marked(grid, CountPosition(2, n)) ? 1 : 0) | (Marked(grid, CountPosition(3, n)) ? 2 : 0);
    if (n == 4 && c2 == 3 && c3 == 2) {
      c2 = 0;
      c3 = 4;
    } else if (n == 4 && c2 == 3 && c3 == 3) {
      c2 = 4;
      c3 = 0;
    }
    if (c2 + c3 > n) return false;
    int slot = 0;
    for (int i = 0; i < c3; ++i) read.stock[slot++] = StockItem::RefillAll;
    for (int i = 0; i < c2; ++i) read.stock[slot++] = StockItem::RefillWeapons;
    while (slot < n) read.stock[slot++] = StockItem::HealOne;
    progress = read;
    return true;
  }

  // No mark in row 0: the hand-entered form, always four stock items.
  for (int s = 0; s < kStages; ++s) {
    if (Marked(grid, StagePositionA(s, n))) {
      read.cleared[s] = 1;
      OwnerOf(read, s) = 1;
    } else if (Marked(grid, StagePositionB(s, n))) {
      read.cleared[s] = 0;
    } else {
      return false;
    }
  }
  if (marks != 9) return false;
  GrantSpecialWeapons(read);
  for (auto& item : read.stock) item = StockItem::HealOne;
  progress = read;
  return true;
}

}  // namespace password

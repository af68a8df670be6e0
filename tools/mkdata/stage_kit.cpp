#include "tools/mkdata/stage_kit.h"

#include <cstdio>
#include <cstdlib>

namespace mkdata {

ScreenSpec& StageKit::Screen(int sx, int sy, int area, BackChip backdrop) {
  ScreenSpec& s = stage_.screens[{sx, sy}];
  s = ScreenSpec{};
  s.area = static_cast<std::uint8_t>(area);
  for (int t = 0; t < 240; ++t) {
    s.sheet[0][t] = 1;
    s.chip[0][t] = backdrop;
  }
  return s;
}

// A stage description that names a tile outside its screens is a mistake in
// this generator, not in any data: stop at once rather than write a stage
// with a hole in it.
ScreenSpec& StageKit::At(int col, int row) {
  const auto it = stage_.screens.find({col / 16, row / 15});
  if (col < 0 || row < 0 || it == stage_.screens.end()) {
    std::fprintf(stderr, "mkdata: stage tile (%d, %d) lies in no screen\n", col, row);
    std::abort();
  }
  return it->second;
}

void StageKit::Fill(int col0, int col1, int row0, int row1, Chip chip) {
  for (int c = col0; c <= col1; ++c)
    for (int r = row0; r <= row1; ++r) At(c, r).chip[1][ScreenSpec::Tile(c % 16, r % 15)] = chip;
}

void StageKit::Ground(int col0, int col1, int top, Chip chip) {
  const int bottom = (top / 15) * 15 + 14;
  Fill(col0, col1, top, bottom, chip);
}

void StageKit::Bushes(int col0, int col1, int row) {
  for (int c = col0; c <= col1; ++c) At(c, row).chip[2][ScreenSpec::Tile(c % 16, row % 15)] = kBush;
}

void StageKit::Backdrop(int col0, int col1, int row0, int row1, BackChip chip) {
  for (int c = col0; c <= col1; ++c)
    for (int r = row0; r <= row1; ++r) At(c, r).chip[0][ScreenSpec::Tile(c % 16, r % 15)] = chip;
}

void StageKit::Enemy(int col, int row, int type) {
  ScreenSpec& s = At(col, row);
  const int t = ScreenSpec::Tile(col % 16, row % 15);
  s.enemyEntry[t] = static_cast<std::uint8_t>(type % 100);
  s.enemySet[t] = static_cast<std::uint8_t>(type / 100);
}

void StageKit::Object(int col, int row, std::uint16_t value) {
  At(col, row).object[ScreenSpec::Tile(col % 16, row % 15)] = value;
}

void StageKit::Restart(int index, int sx, int sy, int localCol, int localRow) {
  stage_.restart[static_cast<std::size_t>(index)] =
      RestartSpec{static_cast<std::uint32_t>(sx), static_cast<std::uint32_t>(sy), static_cast<std::uint32_t>(localCol),
                  static_cast<std::uint32_t>(localRow)};
}

int EntryFloorRow(Arena arena) {
  switch (arena) {
    case Arena::Flat:
      return 14;
    case Arena::Perches:
      return 9;
    case Arena::Levels:
    case Arena::Castle:
      break;
  }
  return 11;
}

void StageKit::BossRoom(int sx, int sy, int area, Arena arena, int bossType) {
  const bool castle = arena == Arena::Castle;
  Screen(sx, sy, area, castle ? kCastleWall : kBackBricks);
  const int c = Col(sx), r = Row(sy);
  const Chip wall = castle ? kStone : kBrick;
  switch (arena) {
    case Arena::Flat:
      Ground(c, c + 15, r + 14, wall);
      Wall(c, r, r + 13, wall);
      Wall(c + 15, r, r + 13, wall);
      Enemy(c + 12, r + 5, bossType);
      break;
    case Arena::Levels:
      // The boss walks the lower floor and fades between it and the two
      // platform levels (feet at view y + 351, + 255 and + 159).
      Ground(c, c + 15, r + 11, wall);
      Wall(c, r, r + 10, wall);
      Wall(c + 15, r, r + 10, wall);
      Blocks(c + 3, c + 12, r + 8);
      Blocks(c + 4, c + 11, r + 5);
      Enemy(c + 13, r + 3, bossType);
      break;
    case Arena::Perches:
      // Ledges whose tops fall in the boss's three height bands on each side
      // and a bottom perch in the middle.
      Ground(c, c + 15, r + 12, wall);
      Ground(c + 1, c + 2, r + 9, wall);
      Ground(c + 3, c + 3, r + 10, wall);
      Ground(c + 4, c + 4, r + 11, wall);
      Ground(c + 11, c + 11, r + 11, wall);
      Ground(c + 12, c + 12, r + 10, wall);
      Ground(c + 13, c + 14, r + 9, wall);
      Wall(c, r, r + 11, wall);
      Wall(c + 15, r, r + 11, wall);
      Enemy(c + 12, r + 3, bossType);
      break;
    case Arena::Castle:
      Ground(c, c + 15, r + 11, wall);
      Wall(c, r + 5, r + 10, wall);
      Wall(c + 15, r + 5, r + 10, wall);
      // Boss 119 walks in from the right. Boss 123 rises out of the ground
      // to stand 52 pixels below where it was placed, so it is placed two
      // tiles up to end on the floor, in reach of the player's shots; its
      // wreck drifts right, so it stands left of the middle for its item to
      // fall on the floor rather than on the wall.
      const bool rises = bossType == 123;
      Enemy(c + (bossType == 119 || rises ? 8 : 11), r + (rises ? 8 : 10), bossType);
      break;
  }
}

}  // namespace mkdata

#pragma once
// A small kit for building demo stages by description rather than tile loops:
// screens with their area and backdrop, ground runs, walls, pits, floating
// blocks, ladders, ice and bushes, enemies, event objects, doors and warp
// points, restart points and boss rooms. Coordinates are stage tiles (column
// 0-511, row 0-479) unless a call says "local" (a tile inside one screen).
#include <cstdint>

#include "tools/mkdata/stages.h"

namespace mkdata {

// Chips of sheet 0, the collision layer's sheet.
enum Chip : std::uint8_t {
  kEmpty = 0,   // passable, transparent
  kGround = 1,  // solid, grass on top
  kLadder = 2,  // passable ladder
  kIce = 3,     // solid and slippery
  kBrick = 4,   // solid wall
  kBush = 5,    // passable, drawn in front of the actors
  kBlock = 6,   // solid floating block
  kStone = 7,   // solid castle stone
};
// Chips of sheet 1, the background's sheet (all passable).
enum BackChip : std::uint8_t { kSky = 0, kBackBricks = 1, kNight = 2, kCastleWall = 3, kCave = 4 };

// The object layer's values used by the demo stages.
inline constexpr std::uint16_t kHealthLarge = 16;
inline constexpr std::uint16_t kHealthSmall = 17;
inline constexpr std::uint16_t kEnergyLarge = 18;
inline constexpr std::uint16_t kExtraLife = 20;
inline constexpr std::uint16_t kGateWithSound = 8;
inline constexpr std::uint16_t kFirstDoor = 24;       // door of pair p: 24 + 2p
inline constexpr std::uint16_t kFirstWarpPoint = 25;  // warp point p: 25 + 2p

// The boss arenas the bosses' attacks are built for.
enum class Arena {
  Flat,     // floor row 14, walls in columns 0 and 15 (view x + 32 to x + 480)
  Levels,   // a lower floor at row 11 and two platform levels at rows 8 and 5
  Perches,  // stepped ledges at rows 9, 10, 11 each side, a bottom perch at row 12
  Castle,   // floor row 11, walls in columns 0 and 15 below row 4
};

class StageKit {
 public:
  explicit StageKit(StageSpec& stage) : stage_(stage) {}

  // A screen of `area` at (sx, sy), empty but for its backdrop.
  ScreenSpec& Screen(int sx, int sy, int area, BackChip backdrop = kSky);

  // Solid ground from row `top` down to the bottom of its screen row.
  void Ground(int col0, int col1, int top, Chip chip = kGround);
  // Any chip over a rectangle of the collision layer (walls, ceilings, gaps).
  void Fill(int col0, int col1, int row0, int row1, Chip chip);
  void Wall(int col, int row0, int row1, Chip chip = kBrick) { Fill(col, col, row0, row1, chip); }
  // Clears the collision layer from row `top` to the bottom of its screen row.
  void Pit(int col0, int col1, int top) { Ground(col0, col1, top, kEmpty); }
  void Blocks(int col0, int col1, int row) { Fill(col0, col1, row, row, kBlock); }
  void Ladder(int col, int row0, int row1) { Fill(col, col, row0, row1, kLadder); }
  void Bushes(int col0, int col1, int row);
  void Backdrop(int col0, int col1, int row0, int row1, BackChip chip);

  // An enemy of type 100 * bank + index whose feet rest on the bottom of the tile.
  void Enemy(int col, int row, int type);
  void Object(int col, int row, std::uint16_t value);
  // A gate at the left edge of `col`, feet on the bottom of `row`.
  void Gate(int col, int row) { Object(col, row, kGateWithSound); }
  void Door(int col, int row, int pair) { Object(col, row, static_cast<std::uint16_t>(kFirstDoor + 2 * pair)); }
  void WarpPoint(int col, int row, int point) {
    Object(col, row, static_cast<std::uint16_t>(kFirstWarpPoint + 2 * point));
  }
  // Restart point `index` on a tile of screen (sx, sy) given in local tiles.
  void Restart(int index, int sx, int sy, int localCol, int localRow);

  // A boss room filling screen (sx, sy): the arena with the boss placed
  // above it, falling in when the room is entered.
  void BossRoom(int sx, int sy, int area, Arena arena, int bossType);

  // The first tile column and row of screen (sx, sy).
  static int Col(int sx, int localCol = 0) { return sx * 16 + localCol; }
  static int Row(int sy, int localRow = 0) { return sy * 15 + localRow; }

  class Pen;
  // The kit working in the local tiles of screen (sx, sy).
  Pen On(int sx, int sy);

 private:
  ScreenSpec& At(int col, int row);
  StageSpec& stage_;
};

// The kit's calls in the local tiles of one screen (column 0-15, row 0-14);
// a call may reach into a neighbouring screen that exists.
class StageKit::Pen {
 public:
  Pen(StageKit& kit, int sx, int sy) : kit_(kit), c_(sx * 16), r_(sy * 15) {}
  Pen& Ground(int col0, int col1, int top, Chip chip = kGround) {
    kit_.Ground(c_ + col0, c_ + col1, r_ + top, chip);
    return *this;
  }
  Pen& Fill(int col0, int col1, int row0, int row1, Chip chip) {
    kit_.Fill(c_ + col0, c_ + col1, r_ + row0, r_ + row1, chip);
    return *this;
  }
  Pen& Wall(int col, int row0, int row1, Chip chip = kBrick) { return Fill(col, col, row0, row1, chip); }
  Pen& Pit(int col0, int col1, int top) { return Ground(col0, col1, top, kEmpty); }
  Pen& Blocks(int col0, int col1, int row) { return Fill(col0, col1, row, row, kBlock); }
  Pen& Ladder(int col, int row0, int row1) { return Fill(col, col, row0, row1, kLadder); }
  Pen& Bushes(int col0, int col1, int row) {
    kit_.Bushes(c_ + col0, c_ + col1, r_ + row);
    return *this;
  }
  Pen& Backdrop(int col0, int col1, int row0, int row1, BackChip chip) {
    kit_.Backdrop(c_ + col0, c_ + col1, r_ + row0, r_ + row1, chip);
    return *this;
  }
  Pen& Enemy(int col, int row, int type) {
    kit_.Enemy(c_ + col, r_ + row, type);
    return *this;
  }
  Pen& Object(int col, int row, std::uint16_t value) {
    kit_.Object(c_ + col, r_ + row, value);
    return *this;
  }
  Pen& Gate(int col, int row) { return Object(col, row, kGateWithSound); }
  Pen& Door(int col, int row, int pair) { return Object(col, row, static_cast<std::uint16_t>(kFirstDoor + 2 * pair)); }
  Pen& WarpPoint(int col, int row, int point) {
    return Object(col, row, static_cast<std::uint16_t>(kFirstWarpPoint + 2 * point));
  }

 private:
  StageKit& kit_;
  int c_, r_;
};

inline StageKit::Pen StageKit::On(int sx, int sy) { return Pen(*this, sx, sy); }

// The floor row (its top tile row) on which the player enters an arena
// through its gate: the corridor before the gate must have its floor there.
int EntryFloorRow(Arena arena);

}  // namespace mkdata

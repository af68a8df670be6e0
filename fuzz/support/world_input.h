#pragma once
// The play-world target's input: a small stage, the enemies placed in it,
// the player and the buttons of every frame, read from the fuzzer's bytes.
// Every byte string is a valid input; missing bytes read as 0.
//
//   header (16 bytes)
//     0  stage number: {0 ... 13, 15}[b % 15]
//     1  base: b % 16 below 14 is demo stage b, 14 demo stage 15, 15 three
//        empty screens with a floor
//     2  window: the base's screen (b modulo their number, in column then row
//        order) at the top left of the 3 x 2 screens taken from it
//     3  restart screen: slot b % 6 of the window (column slot % 3, row
//        slot / 3); 255 keeps the base's restart point 0 when it lies in the
//        window
//     4  restart column (b % 16)    5  restart row (b % 15)
//     6  flags: bit 0 starts with the drop-in instead of standing in play,
//        bit 1 draws every frame
//     7  character (bit 0) and weapon ((b >> 1) % 11)
//     8  health 1 + b % 28          9  every weapon's energy b % 113
//    10  lives b % 10              11  stock slots, two bits each
//    12  weapons owned (bit i: weapon i + 1 belongs to the character)
//    13  random seed               14  tile edits (b % 9)   15  placements (b % 9)
//   tile edits, 4 bytes each: kind (bits 0-2) and window slot ((b >> 3) % 6),
//     column, row, extent
//   placements, 6 bytes each: type (t = u16 little-endian % 256 is type
//     100 * (t / 64) + t % 64, pattern t % 64 of bank t / 64), window slot
//     ((b >> 4) % 6) and column (b % 16), row, hit points (0: the pattern's,
//     else b - 64), flags (bit 0 faces right, bit 1 placed in the stage's
//     enemy layer where the type allows it, bits 2-7 frames / 8 before a
//     direct placement appears)
//   then pairs of (buttons, frames): the buttons (bit 0 left, 1 right, 2 up,
//     3 down, 4 jump, 5 fire, 6 menu) held for 1 + b % 64 frames, up to 600
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace fuzz {

inline constexpr int kWorldHeaderBytes = 16;
inline constexpr int kWorldEditBytes = 4;
inline constexpr int kWorldPlacementBytes = 6;
inline constexpr int kWorldMaxEdits = 8;
inline constexpr int kWorldMaxPlacements = 8;
inline constexpr int kWorldMaxFrames = 600;
inline constexpr int kWindowColumns = 3;  // screens
inline constexpr int kWindowRows = 2;
inline constexpr int kWindowSlots = kWindowColumns * kWindowRows;

enum WorldButton : std::uint8_t {
  kButtonLeft = 1,
  kButtonRight = 2,
  kButtonUp = 4,
  kButtonDown = 8,
  kButtonJump = 16,
  kButtonFire = 32,
  kButtonMenu = 64,
};

enum class EditKind : std::uint8_t { Ground, Pit, Wall, Blocks, Ladder, Chip, Object, Screen };

struct TileEdit {
  EditKind kind = EditKind::Ground;
  int slot = 0;
  int col = 0;
  int row = 0;
  int extent = 0;
};

struct Placement {
  int type = 0;
  int slot = 0;
  int col = 0;
  int row = 0;
  bool setsHp = false;  // false: the pattern's hit points
  int hp = 0;
  bool facesRight = false;
  bool inStage = false;
  int delay = 0;  // frames
};

struct WorldInput {
  int stage = 0;
  int base = 15;  // 0-13, 15 a demo stage; -1 empty screens
  int window = 0;
  int restartSlot = 0;  // -1 keeps the base's
  int restartCol = 2;
  int restartRow = 11;
  bool dropIn = false;
  bool draw = false;
  int character = 0;
  int weapon = 0;
  int health = 28;
  int energy = 112;
  int lives = 2;
  std::uint8_t stock[4] = {};
  std::uint8_t owned = 0;
  std::uint32_t seed = 1;
  std::vector<TileEdit> edits;
  std::vector<Placement> placements;
  std::vector<std::uint8_t> frames;  // the buttons of each frame
};

inline constexpr int kWorldStageNumbers[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15};

inline WorldInput DecodeWorldInput(std::span<const std::uint8_t> bytes) {
  std::size_t at = 0;
  auto next = [&]() -> int { return at < bytes.size() ? bytes[at++] : 0; };
  WorldInput in;
  in.stage = kWorldStageNumbers[next() % 15];
  const int base = next() % 16;
  in.base = base < 14 ? base : base == 14 ? 15 : -1;
  in.window = next();
  const int restart = next();
  in.restartSlot = restart == 255 ? -1 : restart % kWindowSlots;
  in.restartCol = next() % 16;
  in.restartRow = next() % 15;
  const int flags = next();
  in.dropIn = (flags & 1) != 0;
  in.draw = (flags & 2) != 0;
  const int hero = next();
  in.character = hero & 1;
  in.weapon = (hero >> 1) % 11;
  in.health = 1 + next() % 28;
  in.energy = next() % 113;
  in.lives = next() % 10;
  const int stock = next();
  for (int i = 0; i < 4; ++i) in.stock[i] = static_cast<std::uint8_t>((stock >> (2 * i)) & 3);
  in.owned = static_cast<std::uint8_t>(next());
  in.seed = static_cast<std::uint32_t>(next());
  const int edits = next() % (kWorldMaxEdits + 1);
  const int placements = next() % (kWorldMaxPlacements + 1);
  for (int i = 0; i < edits; ++i) {
    TileEdit e;
    const int kind = next();
    e.kind = static_cast<EditKind>(kind & 7);
    e.slot = (kind >> 3) % kWindowSlots;
    e.col = next() % 16;
    e.row = next() % 15;
    e.extent = next();
    in.edits.push_back(e);
  }
  for (int i = 0; i < placements; ++i) {
    Placement p;
    const int low = next();
    const int t = (low | next() << 8) % 256;
    p.type = 100 * (t / 64) + t % 64;
    const int where = next();
    p.col = where % 16;
    p.slot = (where >> 4) % kWindowSlots;
    p.row = next() % 15;
    const int hp = next();
    p.setsHp = hp != 0;
    p.hp = hp - 64;
    const int flags = next();
    p.facesRight = (flags & 1) != 0;
    p.inStage = (flags & 2) != 0;
    p.delay = (flags >> 2) * 8;
    in.placements.push_back(p);
  }
  while (at < bytes.size() && static_cast<int>(in.frames.size()) < kWorldMaxFrames) {
    const int buttons = next() & 0x7F;
    const int count = 1 + next() % 64;
    const int room = kWorldMaxFrames - static_cast<int>(in.frames.size());
    in.frames.insert(in.frames.end(), static_cast<std::size_t>(std::min(count, room)),
                     static_cast<std::uint8_t>(buttons));
  }
  return in;
}

}  // namespace fuzz

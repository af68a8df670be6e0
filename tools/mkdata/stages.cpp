/*
 * Turns stage descriptions into stage files and builds the chip sheets, their attribute tables and
 * the per-bank enemy tables, all added to a ContentSet by AddStages. EncodeStage writes the
 * version, then a fixed 32 by 32 grid of screens. Each screen is a presence byte followed, when
 * present, by PutScreen's fields. The version decides whether the restart points come first
 * (version 1, point 0 only) or last (version 2 and up, all seven). SheetImage draws each chip 32
 * pixels wide at x = 32 times its chip number, so the images line up with the Chip and BackChip
 * values StageKit writes.
 */
#include "tools/mkdata/stages.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/util/byte_io.h"
#include "tools/mkdata/canvas.h"
#include "tools/mkdata/content.h"
#include "tools/mkdata/stage_kit.h"

namespace mkdata {
namespace {

// Field order here is the file format: area, three chip layers, three sheet layers, the enemy
// entries and sets, the reserved byte, then the 240 objects.
void PutScreen(ByteWriter& out, const ScreenSpec& s) {
  out.Put(s.area);
  for (const auto& layer : s.chip) out.Bytes(layer);
  for (const auto& layer : s.sheet) out.Bytes(layer);
  out.Bytes(s.enemyEntry);
  out.Bytes(s.enemySet);
  out.Put(s.reserved);
  for (auto v : s.object) out.Put(v);
}

}  // namespace

std::vector<std::uint8_t> EncodeStage(const StageSpec& stage) {
  ByteWriter out;
  out.Put(stage.version);
  if (stage.version == 1) {
    const auto& p = stage.restart[0];
    out.Put(p.screenX);
    out.Put(p.screenY);
    out.Put(p.column);
    out.Put(p.row);
  }
  // Screen column is the outer loop, so screens are written column by column; screens the map
  // holds outside 0-31 are never written.
  for (int sx = 0; sx < 32; ++sx) {
    for (int sy = 0; sy < 32; ++sy) {
      const auto it = stage.screens.find({sx, sy});
      out.Put(static_cast<std::uint8_t>(it != stage.screens.end() ? 1 : 0));
      if (it != stage.screens.end()) PutScreen(out, it->second);
    }
  }
  if (stage.version >= 2) {
    // Version 2 stores the restart points field by field: seven screenX values, then seven
    // screenY, and so on, not one point after another.
    for (const auto& p : stage.restart) out.Put(p.screenX);
    for (const auto& p : stage.restart) out.Put(p.screenY);
    for (const auto& p : stage.restart) out.Put(p.column);
    for (const auto& p : stage.restart) out.Put(p.row);
  }
  return out.Take();
}

std::vector<std::uint8_t> EncodeU32Table(const std::array<std::uint32_t, 64>& values) {
  ByteWriter out;
  for (auto v : values) out.U32(v);
  return out.Take();
}

namespace {

constexpr std::uint32_t kPassable = 1;
constexpr std::uint32_t kLadderBit = 2;
constexpr std::uint32_t kSlippery = 4;

std::vector<std::uint8_t> SheetImage(bool background) {
  Canvas c(256, 64);
  const std::uint32_t ink = Rgb(16, 16, 24);
  if (background) {
    c.FillRect(0, 0, 32, 32, Rgb(40, 60, 120));
    c.FillRect(32, 0, 32, 32, Rgb(70, 60, 80));
    // Bricks in alternate rows start 8 pixels in, and the min trims the last brick so its outline
    // stays inside this 32-pixel chip. For example, row y 8 starts at x 40, and its second brick
    // at 56 is 8 wide.
    for (int y = 0; y < 32; y += 8)
      for (int x = 32 + (y / 8 % 2) * 8; x < 64; x += 16) c.Outline(x, y, std::min(16, 64 - x), 8, Rgb(50, 44, 60));
    // Night sky with two stars, castle masonry, cave rock.
    c.FillRect(64, 0, 32, 32, Rgb(14, 16, 48));
    c.FillRect(64 + 7, 9, 2, 2, Rgb(230, 230, 200));
    c.FillRect(64 + 22, 21, 2, 2, Rgb(200, 200, 240));
    c.FillRect(96, 0, 32, 32, Rgb(84, 84, 96));
    for (int y = 0; y < 32; y += 16)
      for (int x = 96 + (y / 16 % 2) * 8; x < 128; x += 16) c.Outline(x, y, std::min(16, 128 - x), 16, Rgb(64, 64, 76));
    c.FillRect(128, 0, 32, 32, Rgb(60, 44, 36));
    c.FillCircle(128 + 10, 12, 5, Rgb(72, 54, 44));
    c.FillCircle(128 + 23, 24, 4, Rgb(50, 36, 30));
    return c.ToBmp();
  }
  // Ground with grass on top.
  c.FillRect(32, 0, 32, 32, Rgb(130, 90, 50));
  c.FillRect(32, 0, 32, 6, Rgb(80, 170, 70));
  c.Outline(32, 0, 32, 32, ink);
  // Ladder: two rails and rungs over a transparent ground.
  c.FillRect(64 + 6, 0, 4, 32, Rgb(200, 160, 90));
  c.FillRect(64 + 22, 0, 4, 32, Rgb(200, 160, 90));
  for (int y = 3; y < 32; y += 8) c.FillRect(64 + 6, y, 20, 3, Rgb(200, 160, 90));
  // Ice.
  c.FillRect(96, 0, 32, 32, Rgb(170, 220, 250));
  c.FillRect(96 + 4, 4, 10, 3, Rgb(250, 250, 255));
  c.Outline(96, 0, 32, 32, Rgb(60, 110, 160));
  // Brick wall.
  c.FillRect(128, 0, 32, 32, Rgb(150, 60, 50));
  for (int y = 0; y < 32; y += 8)
    for (int x = 128 + (y / 8 % 2) * 8; x < 160; x += 16) c.Outline(x, y, std::min(16, 160 - x), 8, Rgb(90, 30, 30));
  // Bush in front.
  c.FillCircle(160 + 10, 22, 10, Rgb(40, 130, 50));
  c.FillCircle(160 + 22, 20, 11, Rgb(50, 150, 60));
  // Platform block.
  c.FillRect(192, 0, 32, 32, Rgb(110, 110, 130));
  c.Outline(192, 0, 32, 32, ink, 2);
  // Castle stone.
  c.FillRect(224, 0, 32, 32, Rgb(150, 150, 160));
  c.Outline(224, 0, 32, 16, Rgb(90, 90, 100));
  c.Outline(224 + 8, 16, 16, 16, Rgb(90, 90, 100));
  c.Outline(224, 0, 32, 32, ink);
  return c.ToBmp();
}

std::string Numbered(const char* format, int n) {
  char name[48];
  std::snprintf(name, sizeof name, format, n);
  return name;
}

}  // namespace

void AddStages(ContentSet& set) {
  for (int n = 0; n <= 15; ++n) {
    if (n == 14) continue;
    set.Add(Numbered("data/stage/stage%02d.dat", n), EncodeStage(GameStage(n)));
  }

  // Sheet 0: the collision layer; sheet 1: the background. Every sheet a stage
  // names needs its attribute file: a missing one leaves every chip solid.
  std::array<std::uint32_t, 64> front{};
  // Every chip is passable unless cleared here. Ice keeps only the slippery bit, so it stays
  // solid, while bushes and unused chip numbers stay passable.
  front.fill(kPassable);
  front[kGround] = 0;
  front[kLadder] = kPassable | kLadderBit;
  front[kIce] = kSlippery;
  front[kBrick] = 0;
  front[kBlock] = 0;
  front[kStone] = 0;
  std::array<std::uint32_t, 64> back{};
  back.fill(kPassable);
  set.Add("data/mapchip/map0000.bmp", SheetImage(false));
  set.Add("data/mapchip/map0000.dat", EncodeU32Table(front));
  set.Add("data/mapchip/map0001.bmp", SheetImage(true));
  set.Add("data/mapchip/map0001.dat", EncodeU32Table(back));

  // Enemy tables, one per bank: pattern 7 of bank 0, the bosses and the
  // stage events (the blackout and the music markers) come with their
  // screen, the others with their tile column or row.
  for (int n = 0; n < 16; ++n) {
    // An enemy of type 100 * bank + index uses entry index of its bank's table, so boss 119 is
    // entry 19 of bank 1, where every entry is set.
    std::array<std::uint32_t, 64> flags{};
    if (n == 0) flags[7] = 1;
    if (n == 1) flags.fill(1);
    if (n == 3) flags[22] = flags[27] = flags[28] = flags[29] = 1;
    set.Add(Numbered("data/mapchip/enemy%04d.dat", n), EncodeU32Table(flags));
  }
}

}  // namespace mkdata

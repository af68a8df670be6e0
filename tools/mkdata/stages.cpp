#include "tools/mkdata/stages.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>
#include <type_traits>

#include "tools/mkdata/canvas.h"
#include "tools/mkdata/content.h"

namespace mkdata {
namespace {

template <typename T>
void Put(std::vector<std::uint8_t>& out, T value) {
  const auto raw = static_cast<std::uint64_t>(static_cast<std::make_unsigned_t<T>>(value));
  for (std::size_t i = 0; i < sizeof(T); ++i) out.push_back(static_cast<std::uint8_t>(raw >> (8 * i)));
}

void PutScreen(std::vector<std::uint8_t>& out, const ScreenSpec& s) {
  Put(out, s.area);
  for (const auto& layer : s.chip) out.insert(out.end(), std::begin(layer), std::end(layer));
  for (const auto& layer : s.sheet) out.insert(out.end(), std::begin(layer), std::end(layer));
  out.insert(out.end(), std::begin(s.enemyEntry), std::end(s.enemyEntry));
  out.insert(out.end(), std::begin(s.enemySet), std::end(s.enemySet));
  Put(out, s.reserved);
  for (auto v : s.object) Put(out, v);
}

}  // namespace

std::vector<std::uint8_t> EncodeStage(const StageSpec& stage) {
  std::vector<std::uint8_t> out;
  Put(out, stage.version);
  if (stage.version == 1) {
    const auto& p = stage.restart[0];
    Put(out, p.screenX);
    Put(out, p.screenY);
    Put(out, p.column);
    Put(out, p.row);
  }
  for (int sx = 0; sx < 32; ++sx) {
    for (int sy = 0; sy < 32; ++sy) {
      const auto it = stage.screens.find({sx, sy});
      Put(out, static_cast<std::uint8_t>(it != stage.screens.end() ? 1 : 0));
      if (it != stage.screens.end()) PutScreen(out, it->second);
    }
  }
  if (stage.version >= 2) {
    for (const auto& p : stage.restart) Put(out, p.screenX);
    for (const auto& p : stage.restart) Put(out, p.screenY);
    for (const auto& p : stage.restart) Put(out, p.column);
    for (const auto& p : stage.restart) Put(out, p.row);
  }
  return out;
}

std::vector<std::uint8_t> EncodeU32Table(const std::array<std::uint32_t, 64>& values) {
  std::vector<std::uint8_t> out;
  for (auto v : values) Put(out, v);
  return out;
}

namespace {

// Chips of sheet 0, the collision layer's sheet.
enum Chip : std::uint8_t {
  kEmpty = 0,   // passable, transparent
  kGround = 1,  // solid
  kLadder = 2,  // passable ladder
  kIce = 3,     // solid and slippery
  kBrick = 4,   // solid wall
  kBush = 5,    // passable, drawn in front of the actors
  kBlock = 6,   // solid platform
};
// Chips of sheet 1, the background's sheet (all passable).
enum BackChip : std::uint8_t { kSky = 0, kBackBricks = 1 };

// The object layer's values (event kinds, doors and warp points).
constexpr std::uint16_t kHealthPickup = 16;
constexpr std::uint16_t kDoorOfPair0 = 24;
constexpr std::uint16_t kWarpPoint0 = 25;

constexpr std::uint32_t kPassable = 1;
constexpr std::uint32_t kLadderBit = 2;
constexpr std::uint32_t kSlippery = 4;

ScreenSpec EmptyScreen(std::uint8_t area) {
  ScreenSpec s;
  s.area = area;
  for (int t = 0; t < 240; ++t) {
    s.sheet[0][t] = 1;
    s.chip[0][t] = kSky;
  }
  return s;
}

void Fill(ScreenSpec& s, int layer, int col0, int col1, int row0, int row1, std::uint8_t chip) {
  for (int c = col0; c <= col1; ++c)
    for (int r = row0; r <= row1; ++r) s.chip[layer][ScreenSpec::Tile(c, r)] = chip;
}

void PlaceEnemy(ScreenSpec& s, int col, int row, std::uint8_t pattern) {
  s.enemyEntry[ScreenSpec::Tile(col, row)] = pattern;
  s.enemySet[ScreenSpec::Tile(col, row)] = 0;
}

std::vector<std::uint8_t> SheetImage(bool background) {
  Canvas c(256, 64);
  const std::uint32_t ink = Rgb(16, 16, 24);
  if (background) {
    c.FillRect(0, 0, 32, 32, Rgb(40, 60, 120));
    c.FillRect(32, 0, 32, 32, Rgb(70, 60, 80));
    for (int y = 0; y < 32; y += 8)
      for (int x = 32 + (y / 8 % 2) * 8; x < 64; x += 16) c.Outline(x, y, std::min(16, 64 - x), 8, Rgb(50, 44, 60));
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
  return c.ToBmp();
}

std::string Numbered(const char* format, int n) {
  char name[48];
  std::snprintf(name, sizeof name, format, n);
  return name;
}

}  // namespace

StageSpec DemoStage(std::int32_t version) {
  StageSpec stage;
  stage.version = version;

  // Area 0, screen (0, 1): the start, with the left wall, a pillar and bushes.
  ScreenSpec start = EmptyScreen(0);
  Fill(start, 1, 0, 15, 14, 14, kGround);
  Fill(start, 1, 0, 0, 0, 13, kBrick);
  Fill(start, 1, 9, 9, 12, 13, kBrick);
  Fill(start, 0, 2, 7, 9, 13, kBackBricks);
  Fill(start, 2, 3, 4, 13, 13, kBush);
  stage.screens[{0, 1}] = start;

  // Area 0, screen (1, 1): ice on the left, a platform with a pickup above it.
  ScreenSpec ice = EmptyScreen(0);
  Fill(ice, 1, 0, 7, 14, 14, kIce);
  Fill(ice, 1, 8, 15, 14, 14, kGround);
  Fill(ice, 1, 6, 10, 10, 10, kBlock);
  ice.object[ScreenSpec::Tile(8, 9)] = kHealthPickup;
  PlaceEnemy(ice, 13, 13, 7);
  stage.screens[{1, 1}] = ice;

  // Area 0, screen (2, 1): a pit to jump over (falling in costs a life, and
  // the player restarts on the ice screen) and a ladder up into area 1.
  ScreenSpec ladder = EmptyScreen(0);
  Fill(ladder, 1, 0, 15, 14, 14, kGround);
  Fill(ladder, 1, 7, 8, 14, 14, kEmpty);
  Fill(ladder, 1, 12, 12, 0, 13, kLadder);
  Fill(ladder, 0, 10, 14, 4, 13, kBackBricks);
  PlaceEnemy(ladder, 5, 13, 6);
  stage.screens[{2, 1}] = ladder;

  // Area 1, screen (2, 0): the ladder's top, a floor and a door.
  ScreenSpec top = EmptyScreen(1);
  Fill(top, 1, 0, 15, 9, 9, kGround);
  Fill(top, 1, 0, 11, 10, 14, kBrick);  // the ladder climbs a shaft
  Fill(top, 1, 13, 15, 10, 14, kBrick);
  Fill(top, 1, 12, 12, 9, 14, kLadder);
  Fill(top, 1, 0, 0, 0, 8, kBrick);
  Fill(top, 1, 15, 15, 0, 8, kBrick);
  top.object[ScreenSpec::Tile(3, 8)] = kDoorOfPair0;
  stage.screens[{2, 0}] = top;

  // Area 2, screen (3, 1): past the screen border, a warp point and the end wall.
  ScreenSpec end = EmptyScreen(2);
  Fill(end, 1, 0, 15, 14, 14, kGround);
  Fill(end, 1, 15, 15, 0, 13, kBrick);
  Fill(end, 1, 6, 8, 11, 11, kBlock);
  end.object[ScreenSpec::Tile(4, 13)] = kWarpPoint0;
  PlaceEnemy(end, 10, 13, 8);
  stage.screens[{3, 1}] = end;

  stage.restart = {RestartSpec{0, 1, 3, 13}, RestartSpec{1, 1, 3, 13}, RestartSpec{3, 1, 3, 13},
                   RestartSpec{2, 0, 6, 8},  RestartSpec{2, 0, 6, 8},  RestartSpec{2, 0, 6, 8},
                   RestartSpec{2, 0, 6, 8}};
  return stage;
}

void AddStages(ContentSet& set) {
  for (int n = 0; n <= 15; ++n) {
    if (n == 14) continue;
    set.Add(Numbered("data/stage/stage%02d.dat", n), EncodeStage(DemoStage(n == 1 ? 1 : 2)));
  }

  // Sheet 0: the collision layer; sheet 1: the background. Every sheet a stage
  // names needs its attribute file: a missing one leaves every chip solid.
  std::array<std::uint32_t, 64> front{};
  front.fill(kPassable);
  front[kGround] = 0;
  front[kLadder] = kPassable | kLadderBit;
  front[kIce] = kSlippery;
  front[kBrick] = 0;
  front[kBlock] = 0;
  std::array<std::uint32_t, 64> back{};
  back.fill(kPassable);
  set.Add("data/mapchip/map0000.bmp", SheetImage(false));
  set.Add("data/mapchip/map0000.dat", EncodeU32Table(front));
  set.Add("data/mapchip/map0001.bmp", SheetImage(true));
  set.Add("data/mapchip/map0001.dat", EncodeU32Table(back));

  // Enemy table 0: pattern 7 comes with its screen, the others with their
  // tile column or row.
  for (int n = 0; n < 16; ++n) {
    std::array<std::uint32_t, 64> flags{};
    if (n == 0) flags[7] = 1;
    set.Add(Numbered("data/mapchip/enemy%04d.dat", n), EncodeU32Table(flags));
  }
}

}  // namespace mkdata

#pragma once
// Writers of stage files (both versions), chip attribute files and enemy
// tables, independent of the game's readers, and the demo stages built with
// them.
#include <array>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace mkdata {

struct ScreenSpec {
  std::uint8_t area = 0;
  std::uint8_t chip[3][240]{};
  std::uint8_t sheet[3][240]{};
  std::uint8_t enemyEntry[240]{};
  std::uint8_t enemySet[240]{};
  std::uint8_t reserved = 0;
  std::uint16_t object[240]{};

  // Tiles are stored column by column.
  static int Tile(int column, int row) { return column * 15 + row; }
};

struct RestartSpec {
  std::uint32_t screenX = 0;
  std::uint32_t screenY = 0;
  std::uint32_t column = 0;
  std::uint32_t row = 0;
};

struct StageSpec {
  std::int32_t version = 2;
  // Keyed by (screen column, screen row).
  std::map<std::pair<int, int>, ScreenSpec> screens;
  // Version 1 stores only point 0.
  std::array<RestartSpec, 7> restart{};
};

std::vector<std::uint8_t> EncodeStage(const StageSpec& stage);
// A 256-byte table of 64 little-endian u32 values (chip attributes or enemy
// spawn flags).
std::vector<std::uint8_t> EncodeU32Table(const std::array<std::uint32_t, 64>& values);

// The demo game's stage `number` (0-13 and 15; no stage 14), described in
// demo_stages.cpp. Every stage but the boss rush (10) opens with the same
// screens: three of one area with a wall, a pillar, ice, a platform, a pit and
// a ladder up into a second area with a door, and a third area behind a
// screen border with the door's warp point.
StageSpec GameStage(int number, std::int32_t version = 2);
// Stage 0 in either version.
StageSpec DemoStage(std::int32_t version);

class ContentSet;
// Stage files 0-13 and 15, chip sheets 0 and 1 with their attribute files
// and the sixteen enemy tables.
void AddStages(ContentSet& set);

}  // namespace mkdata

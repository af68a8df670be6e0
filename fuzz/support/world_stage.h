#pragma once
// The stage of a play-world input: a window of 3 x 2 screens cut from a demo
// stage (or three empty screens with a floor), edited tile by tile with the
// stage kit, its restart point and the enemies placed in its enemy layer.
#include <array>
#include <cstdio>
#include <map>
#include <utility>
#include <vector>

#include "fuzz/support/world_input.h"
#include "tools/mkdata/stage_kit.h"
#include "tools/mkdata/stages.h"

namespace fuzz {

struct WorldStage {
  mkdata::StageSpec spec;
  int windowX = 0;  // the window's top-left screen
  int windowY = 0;
  // The play field the window's screens cover, in world pixels.
  float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
};

// The demo stages, built once per process.
inline const mkdata::StageSpec& DemoStage(int number) {
  static const std::array<mkdata::StageSpec, 16> stages = [] {
    std::array<mkdata::StageSpec, 16> all;
    for (int n = 0; n < 16; ++n) {
      if (n != 14) all[static_cast<std::size_t>(n)] = mkdata::GameStage(n);
    }
    return all;
  }();
  return stages[static_cast<std::size_t>(number)];
}

namespace detail {

inline bool InWindow(const WorldStage& s, int sx, int sy) {
  return sx >= s.windowX && sx < s.windowX + kWindowColumns && sy >= s.windowY && sy < s.windowY + kWindowRows;
}

inline std::pair<int, int> SlotScreen(const WorldStage& s, int slot) {
  return {s.windowX + slot % kWindowColumns, s.windowY + slot / kWindowColumns};
}

inline bool HasScreen(const WorldStage& s, std::pair<int, int> screen) { return s.spec.screens.count(screen) != 0; }

inline void Edit(WorldStage& s, mkdata::StageKit& kit, const TileEdit& e) {
  const auto screen = SlotScreen(s, e.slot);
  if (e.kind == EditKind::Screen) {
    if (HasScreen(s, screen)) {
      s.spec.screens[screen].area = static_cast<std::uint8_t>(e.extent % 4);
    } else {
      kit.Screen(screen.first, screen.second, e.extent % 4);
      kit.On(screen.first, screen.second).Ground(0, 15, 12 + e.row % 3);
    }
    return;
  }
  if (!HasScreen(s, screen)) return;
  auto pen = kit.On(screen.first, screen.second);
  const int c = e.col, r = e.row;
  switch (e.kind) {
    case EditKind::Ground:
      pen.Ground(c, std::min(15, c + e.extent % 16), r);
      break;
    case EditKind::Pit:
      pen.Pit(c, std::min(15, c + e.extent % 4), r);
      break;
    case EditKind::Wall:
      pen.Wall(c, r, std::min(14, r + e.extent % 15));
      break;
    case EditKind::Blocks:
      pen.Blocks(c, std::min(15, c + e.extent % 8), r);
      break;
    case EditKind::Ladder:
      pen.Ladder(c, r, std::min(14, r + e.extent % 15));
      break;
    case EditKind::Chip:
      pen.Fill(c, c, r, r, static_cast<mkdata::Chip>(e.extent % 8));
      break;
    case EditKind::Object:
      pen.Object(c, r, static_cast<std::uint16_t>(e.extent % 64));
      break;
    case EditKind::Screen:
      break;
  }
}

}  // namespace detail

inline WorldStage BuildWorldStage(const WorldInput& in) {
  WorldStage s;
  mkdata::StageKit kit(s.spec);
  if (in.base < 0) {
    for (int sx = 0; sx < kWindowColumns; ++sx) kit.Screen(sx, 0, 0);
    kit.Ground(0, 16 * kWindowColumns - 1, 12);
  } else {
    const mkdata::StageSpec& base = DemoStage(in.base);
    std::vector<std::pair<int, int>> screens;
    for (const auto& [at, screen] : base.screens) screens.push_back(at);
    const auto origin = screens[static_cast<std::size_t>(in.window) % screens.size()];
    s.windowX = origin.first;
    s.windowY = origin.second;
    for (const auto& [at, screen] : base.screens) {
      if (detail::InWindow(s, at.first, at.second)) s.spec.screens[at] = screen;
    }
    s.spec.restart = base.restart;
  }
  for (const TileEdit& e : in.edits) detail::Edit(s, kit, e);

  // Restart point 0: the base's when asked for and inside the window, else
  // the input's tile (in the first screen of the window where its slot has
  // none). The other points fall back on it when they lie outside.
  const mkdata::RestartSpec& baseRestart = s.spec.restart[0];
  if (in.restartSlot >= 0 || in.base < 0 ||
      !detail::InWindow(s, static_cast<int>(baseRestart.screenX), static_cast<int>(baseRestart.screenY)) ||
      !detail::HasScreen(s, {static_cast<int>(baseRestart.screenX), static_cast<int>(baseRestart.screenY)})) {
    auto screen = detail::SlotScreen(s, in.restartSlot < 0 ? 0 : in.restartSlot);
    if (!detail::HasScreen(s, screen)) screen = s.spec.screens.begin()->first;
    s.spec.restart[0] =
        mkdata::RestartSpec{static_cast<std::uint32_t>(screen.first), static_cast<std::uint32_t>(screen.second),
                            static_cast<std::uint32_t>(in.restartCol), static_cast<std::uint32_t>(in.restartRow)};
  }
  for (auto& point : s.spec.restart) {
    const std::pair<int, int> screen{static_cast<int>(point.screenX), static_cast<int>(point.screenY)};
    if (!detail::InWindow(s, screen.first, screen.second) || !detail::HasScreen(s, screen)) point = s.spec.restart[0];
  }

  for (const Placement& p : in.placements) {
    const auto screen = detail::SlotScreen(s, p.slot);
    if (p.inStage && p.type % 100 != 0 && detail::HasScreen(s, screen)) {
      kit.Enemy(screen.first * 16 + p.col, screen.second * 15 + p.row, p.type);
    }
  }

  bool first = true;
  for (const auto& [at, screen] : s.spec.screens) {
    const float l = static_cast<float>(at.first * 512), t = static_cast<float>(at.second * 480);
    s.left = first ? l : std::min(s.left, l);
    s.top = first ? t : std::min(s.top, t);
    s.right = first ? l + 512.0f : std::max(s.right, l + 512.0f);
    s.bottom = first ? t + 480.0f : std::max(s.bottom, t + 480.0f);
    first = false;
  }
  return s;
}

}  // namespace fuzz

#pragma once
// The display's images ("data/system"): the status panels and bar cells, the
// menu's icons, captions, frame and panels, the stage-start banners and the
// characters' portrait sheets. The flat colours below are what the tests look
// for on the screen.
#include <cstdint>

#include "tools/mkdata/canvas.h"

namespace mkdata::hud {

inline constexpr std::uint32_t kPanel = Rgb(60, 64, 84);
inline constexpr std::uint32_t kBarWell = Rgb(12, 12, 20);
inline constexpr std::uint32_t kHealthCell = Rgb(250, 220, 90);
inline constexpr std::uint32_t kGaugeCell = Rgb(230, 70, 50);
inline constexpr std::uint32_t kGaugeFrame = Rgb(110, 40, 40);
// Energy cells, one colour per weapon 1-10 (cell column weapon - 1).
inline constexpr std::uint32_t kEnergyCell[10] = {
    Rgb(80, 200, 250),  Rgb(90, 230, 120), Rgb(250, 150, 60), Rgb(200, 110, 240), Rgb(240, 240, 240),
    Rgb(250, 110, 160), Rgb(150, 190, 60), Rgb(60, 140, 250), Rgb(250, 90, 90),   Rgb(120, 250, 220),
};
inline constexpr std::uint32_t kMenuPanel = Rgb(28, 36, 70);
inline constexpr std::uint32_t kStockStrip = Rgb(50, 40, 30);
inline constexpr std::uint32_t kLifeIcon = Rgb(250, 200, 60);
inline constexpr std::uint32_t kMenuFrame = Rgb(250, 250, 120);
// Menu bar cells: health, special energy, weapon energy.
inline constexpr std::uint32_t kMenuBar[3] = {Rgb(250, 220, 90), Rgb(120, 250, 220), Rgb(80, 200, 250)};
inline constexpr std::uint32_t kBanner[2] = {Rgb(40, 120, 220), Rgb(200, 60, 60)};
// The body of each character's figure in its portraits (at 24-103, 200-319
// of a portrait). A portrait is opaque over its whole 128 x 480: it covers
// the strip right of the play field, where the world draws on past its edge.
inline constexpr std::uint32_t kPortraitBody[2] = {Rgb(50, 110, 220), Rgb(200, 50, 60)};
inline constexpr std::uint32_t kPortraitGround = Rgb(34, 38, 56);
// The pause menu's captions: the characters' names heading their columns
// and the health bar's caption.
inline constexpr std::uint32_t kMenuCaption = Rgb(240, 240, 200);

// The stripe at (8-119, 440-471) of portrait i of a character: grey for
// weapon 0, else the energy colour of the weapon it shows (9: the
// character's own special).
inline constexpr std::uint32_t PortraitStripe(int character, int i) {
  return i == 0 ? Rgb(160, 160, 160) : i == 9 ? kEnergyCell[8 + character] : kEnergyCell[i - 1];
}

}  // namespace mkdata::hud

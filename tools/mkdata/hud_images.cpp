// The display's images: five system images and six portrait sheets, cut by
// the game at fixed places (status panels and bar cells in image 0, menu
// icons in image 1, menu captions, frame and bar cells in image 2, the menu
// panels in image 3, the banners in image 4).
#include <cstdio>
#include <string>

#include "tools/mkdata/content.h"
#include "tools/mkdata/hud_images.h"

namespace mkdata {
namespace {

using namespace hud;

constexpr std::uint32_t kInk = Rgb(16, 16, 24);
constexpr std::uint32_t kWhite = Rgb(250, 250, 250);

std::uint32_t Darker(std::uint32_t c) {
  const auto r = static_cast<std::uint8_t>(((c >> 16) & 0xFF) / 2);
  const auto g = static_cast<std::uint8_t>(((c >> 8) & 0xFF) / 2);
  const auto b = static_cast<std::uint8_t>((c & 0xFF) / 2);
  return Rgb(r, g, b);
}

// A bar cell: the colour over all but its last row (line), which is darker
// so stacked cells read as separate units.
void Cell(Canvas& c, int x, int y, int w, int h, std::uint32_t colour, bool vertical) {
  c.FillRect(x, y, w, h, colour);
  if (vertical) {
    c.FillRect(x, y + h - 1, w, 1, Darker(colour));
  } else {
    c.FillRect(x + w - 1, y, 1, h, Darker(colour));
  }
}

// Image 0: panel A (0, 0) 32 x 160, panel B (32, 0) 64 x 160, the gauge
// frame (96, 0) 32 x 160, health cells 16 x 4 from (128, 0), energy cells
// 8 x 4 from (144, 0), gauge cells 16 x 4 from (128, 128).
std::vector<std::uint8_t> StatusImage() {
  Canvas c(256, 256);
  // Panel A: the health well at local x 5-20, y 29-140.
  c.FillRect(0, 0, 32, 160, kPanel);
  c.Outline(0, 0, 32, 160, kInk);
  c.FillRect(5, 29, 16, 112, kBarWell);
  // Panel B: the energy well at local x 22-29, y 26-137, the health well at 37-52.
  c.FillRect(32, 0, 64, 160, kPanel);
  c.Outline(32, 0, 64, 160, kInk);
  c.FillRect(32 + 22, 26, 8, 112, kBarWell);
  c.FillRect(32 + 37, 29, 16, 112, kBarWell);
  // The gauge frame: its well at local x 5-20.
  c.FillRect(96, 0, 32, 160, kGaugeFrame);
  c.Outline(96, 0, 32, 160, kInk);
  c.FillRect(96 + 5, 29, 16, 112, kBarWell);
  for (int row = 0; row < 28; ++row) {
    Cell(c, 128, row * 4, 16, 4, kHealthCell, true);
    for (int w = 0; w < 10; ++w) Cell(c, 144 + 8 * w, row * 4, 8, 4, kEnergyCell[w], true);
    Cell(c, 128, 128 + row * 4, 16, 4, kGaugeCell, true);
  }
  return c.ToBmp();
}

// Image 1: icons of 32 x 32. Row 0 weapons 1-8; row 1 the two specials, the
// empty slot and stock items 1-3, the life; rows 2 and 3 the same lit up.
std::vector<std::uint8_t> IconImage() {
  Canvas c(256, 128);
  for (int lit = 0; lit < 2; ++lit) {
    for (int w = 0; w < 8; ++w) {
      const int x = w * 32, y = (lit * 2) * 32;
      c.FillCircle(x + 16, y + 16, 12, kEnergyCell[w]);
      c.Outline(x + 2, y + 2, 28, 28, lit ? kWhite : kInk, lit ? 2 : 1);
      c.Text(x + 14, y + 12, std::to_string(w + 1), kInk);
    }
    const int y = (lit * 2 + 1) * 32;
    for (int s = 0; s < 2; ++s) {
      c.FillTriangle(s * 32 + 4, y + 28, s * 32 + 16, y + 4, s * 32 + 28, y + 28, kEnergyCell[8 + s]);
      c.Outline(s * 32 + 2, y + 2, 28, 28, lit ? kWhite : kInk, lit ? 2 : 1);
    }
    // The empty slot is an open box; items 1-3 are lettered boxes.
    c.Outline(2 * 32 + 6, y + 6, 20, 20, lit ? kWhite : Rgb(120, 120, 130), lit ? 2 : 1);
    const char* letters[3] = {"H", "W", "A"};
    for (int item = 0; item < 3; ++item) {
      const int x = (3 + item) * 32;
      c.FillRect(x + 4, y + 4, 24, 24, Rgb(90, 200, 110));
      c.Outline(x + 4, y + 4, 24, 24, lit ? kWhite : kInk, lit ? 2 : 1);
      c.Text(x + 14, y + 12, letters[item], kInk);
    }
    c.FillCircle(6 * 32 + 16, y + 16, 10, kLifeIcon);
    if (lit) c.Outline(6 * 32 + 2, y + 2, 28, 28, kWhite, 2);
  }
  return c.ToBmp();
}

// Image 2: captions of 128 x 32 in column 0 (row 0 the caption, row 2 the
// energy frame, row 3 lit), the cursor frame (0, 128) 176 x 112, and bar
// cells of 4 x 16 from (128, 0), rows health, special energy, weapon energy.
// The health bar covers the caption cell from (6, 8) to (118, 24), so its
// caption sits in the free rows above.
std::vector<std::uint8_t> MenuImage() {
  Canvas c(256, 256);
  c.Text(6, 0, "HEALTH", kMenuCaption);
  c.Outline(0, 64, 120, 24, Rgb(140, 150, 190));
  c.Outline(0, 96, 120, 24, kMenuFrame, 2);
  c.Outline(0, 128, 176, 112, kMenuFrame, 3);
  for (int row = 0; row < 3; ++row) {
    for (int i = 0; i < 28; ++i) Cell(c, 128 + 4 * i, row * 16, 4, 16, kMenuBar[row], false);
  }
  return c.ToBmp();
}

// Image 3: the two menu panels (224 x 480 each) side by side; their bottom
// 64 rows are the stock and lives strip. Each column is headed by its
// character's name, inside the frame the cursor shows on row 0 and clear of
// the captions, icons and bars drawn over the panel.
std::vector<std::uint8_t> MenuPanelImage() {
  Canvas c(448, 480);
  c.FillRect(0, 0, 448, 416, kMenuPanel);
  c.Outline(0, 0, 224, 416, kInk, 2);
  c.Outline(224, 0, 224, 416, kInk, 2);
  c.TextCentred(120, 64, "TOVREN", kMenuCaption, 3, kInk);  // centred in the row-0 frame
  c.TextCentred(224 + 104, 64, "IRSEL", kMenuCaption, 3, kInk);
  c.FillRect(0, 416, 448, 64, kStockStrip);
  c.Outline(0, 416, 448, 64, kInk, 2);
  c.Text(12, 440, "STOCK", kWhite);
  c.Text(300, 400, "LIFE", kWhite);
  return c.ToBmp();
}

// Image 4: the stage-start banners, fresh start (0, 0) and after a death
// (0, 64), 256 x 64 each.
std::vector<std::uint8_t> BannerImage() {
  Canvas c(256, 128);
  const char* words[2] = {"READY", "TRY AGAIN"};
  for (int n = 0; n < 2; ++n) {
    c.FillRect(8, n * 64 + 8, 240, 48, kBanner[n]);
    c.Outline(8, n * 64 + 8, 240, 48, kWhite, 2);
    c.TextCentred(128, n * 64 + 18, words[n], kWhite, 4, kInk);
  }
  return c.ToBmp();
}

// Portrait sheet k of character c holds portraits 4k ... 4k + 3, 128 x 480
// each, opaque all over: the figure, the weapon's number and a stripe near
// the bottom in the weapon's colour (grey for 0), on a framed ground.
std::vector<std::uint8_t> PortraitSheet(int character, int sheet) {
  const int first = sheet * 4, count = sheet == 2 ? 2 : 4;
  Canvas c(128 * count, 480, kPortraitGround);
  for (int n = 0; n < count; ++n) {
    const int i = first + n, x = n * 128;
    c.Bands(x + 4, 4, 120, 420, Rgb(24, 28, 44), Rgb(52, 58, 84), 6);
    c.Outline(x, 0, 128, 480, kInk, 4);
    // A head and shoulders.
    c.FillCircle(x + 64, 150, 36, Rgb(250, 210, 170));
    c.FillRect(x + 24, 200, 80, 120, kPortraitBody[character]);
    c.Outline(x + 24, 200, 80, 120, kInk);
    c.TextCentred(x + 64, 360, "W" + std::to_string(i), kWhite, 3, kInk);
    c.FillRect(x + 8, 440, 112, 32, PortraitStripe(character, i));
  }
  return c.ToBmp();
}

}  // namespace

void AddHudImages(ContentSet& set) {
  set.Add("data/system/0000.bmp", StatusImage());
  set.Add("data/system/0001.bmp", IconImage());
  set.Add("data/system/0002.bmp", MenuImage());
  set.Add("data/system/0003.bmp", MenuPanelImage());
  set.Add("data/system/0004.bmp", BannerImage());
  const char* names[2] = {"r-tovren", "r-irsel"};
  for (int character = 0; character < 2; ++character) {
    for (int sheet = 0; sheet < 3; ++sheet) {
      char path[48];
      std::snprintf(path, sizeof path, "data/system/%s%02d.bmp", names[character], sheet);
      set.Add(path, PortraitSheet(character, sheet));
    }
  }
}

}  // namespace mkdata

// Images of the castle map (three versions of the map, 640 x 1024, and the
// sheet of castle marks and route dots) and of the ending (the logo and the
// closing caption, and six pages of closing pictures).
#include <cstdio>
#include <string>

#include "tools/mkdata/canvas.h"
#include "tools/mkdata/content.h"

namespace mkdata {
namespace {

constexpr std::uint32_t kInk = Rgb(16, 16, 24);
constexpr std::uint32_t kWhite = Rgb(250, 250, 250);
constexpr std::uint32_t kGold = Rgb(250, 200, 60);

// The top half is the sky the first visit starts in; the bottom half (from
// y 544 on) is the land with the castles. Versions 1 and 2 differ in the
// land's colour so the blinking shows.
Canvas CastleMap(int version) {
  Canvas c(640, 1024);
  c.Bands(0, 0, 640, 544, Rgb(10, 10, 40), Rgb(60, 80, 150), 16);
  for (int i = 0; i < 40; ++i) c.FillRect((i * 97) % 640, (i * 53) % 500, 3, 3, kWhite);
  const std::uint32_t land = version == 2 ? Rgb(90, 150, 80) : version == 1 ? Rgb(60, 120, 60) : Rgb(50, 90, 50);
  c.Bands(0, 544, 640, 480, land, Rgb(30, 60, 40), 8);
  for (int x = 0; x < 640; x += 128) c.FillTriangle(x, 1024, x + 64, 900, x + 128, 1024, Rgb(80, 70, 60));
  return c;
}

// Castle marks 32 x 32 at (0, 0) (column 1 lit), big marks 64 x 64 from
// (64, 0), route dots 32 x 32 from (0, 64): column = shape, rows 0-3 the dot
// growing in, row 3 settled.
Canvas CastleMarks() {
  Canvas c(256, 256);
  auto castle = [&c](int x, int size, std::uint32_t wall) {
    const int q = size / 4;
    c.FillRect(x + q / 2, q, size - q, size - q, wall);
    for (int t = 0; t < 3; ++t) c.FillRect(x + q / 2 + t * (size - q) / 2 - q / 4, 0, q / 2 + 1, q, wall);
    c.FillRect(x + size / 2 - q / 2, size - q - q / 2, q, q + q / 2, kInk);
  };
  castle(0, 32, Rgb(150, 150, 160));
  castle(32, 32, kGold);
  castle(64, 64, Rgb(120, 110, 140));
  castle(128, 64, kGold);
  const std::uint32_t dotColours[7] = {Rgb(240, 80, 60),  Rgb(240, 140, 60),  Rgb(240, 200, 60), Rgb(120, 220, 90),
                                       Rgb(80, 180, 240), Rgb(160, 110, 240), Rgb(240, 240, 240)};
  for (int shape = 0; shape < 7; ++shape) {
    for (int row = 0; row < 4; ++row) {
      c.FillCircle(shape * 32 + 16, 64 + row * 32 + 16, 3 + row * 3, dotColours[shape]);
    }
  }
  return c;
}

// The logo 512 x 64 at (0, 0) and the closing caption 320 x 32 at (96, 96).
Canvas EndingTitles() {
  Canvas c(512, 128);
  c.FillRect(0, 8, 512, 48, Rgb(30, 30, 80));
  c.TextCentred(256, 18, "THE CASTLE HAS FALLEN", kGold, 4, kInk);
  c.TextCentred(256, 104, "THANK YOU FOR PLAYING", kWhite, 2, kInk);
  return c;
}

// A closing picture: a framed scene (sky, hills, a sun or moon, the two
// characters on the road) with its caption below the frame.
Canvas EndingPage(int page) {
  Canvas c(512, 512);
  static const char* kLines[6] = {"THE ROAD HOME",   "OLD FRIENDS", "NEW MORNING",
                                  "THE QUIET HILLS", "FAREWELLS",   "THE END"};
  const int left = 64, top = 96, width = 384, height = 200;
  c.Bands(left, top, width, height, Rgb(30 + page * 30, 50, 110), Rgb(200, 140 + page * 10, 110), 8);
  const bool night = page == 4 || page == 5;
  c.FillCircle(left + 80 + page * 45, top + 60, 22, night ? Rgb(230, 230, 250) : Rgb(255, 220, 120));
  for (int h = 0; h < 4; ++h) {
    const int foot = left + h * width / 4;
    c.FillTriangle(foot, top + height, foot + width / 8, top + 110 + (h % 2) * 25, foot + width / 4, top + height,
                   Rgb(40, 90 + h * 10, 50));
  }
  c.FillRect(left, top + height - 24, width, 24, Rgb(120, 100, 70));
  // The two characters, nearer each other page by page until they part.
  const int gap = page < 4 ? 120 - page * 30 : 60 + (page - 4) * 120;
  const int middle = left + width / 2;
  for (int who = 0; who < 2; ++who) {
    const int x = who == 0 ? middle - gap / 2 - 8 : middle + gap / 2 - 8;
    c.FillRect(x, top + height - 54, 16, 30, who == 0 ? Rgb(50, 110, 220) : Rgb(200, 50, 60));
    c.FillRect(x + 3, top + height - 62, 10, 9, Rgb(250, 210, 170));
  }
  c.Outline(left, top, width, height, kWhite, 2);
  c.TextCentred(256, 340, kLines[page], kWhite, 3, kInk);
  return c;
}

void AddImage(ContentSet& set, const std::string& path, const Canvas& canvas) {
  set.Add(path, canvas.ToBmp(), Pack::Main);
}

std::string Numbered(const char* format, int n) {
  char path[48];
  std::snprintf(path, sizeof path, format, n);
  return path;
}

}  // namespace

void AddCastleEndingImages(ContentSet& set) {
  for (int version = 0; version < 3; ++version)
    AddImage(set, Numbered("data/castle/%04d.bmp", version), CastleMap(version));
  AddImage(set, "data/castle/0003.bmp", CastleMarks());
  AddImage(set, "data/system/end0000.bmp", EndingTitles());
  for (int page = 0; page < 6; ++page) AddImage(set, Numbered("data/system/end%04d.bmp", page + 1), EndingPage(page));
}

}  // namespace mkdata

// Images of the title screen (the opening pictures and panoramas, the title
// picture, the sheet of story lines and menu rows, and the backdrop frames)
// and of the stage-select screen (background, frames, icons, bands and plates).
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/util/angles.h"
#include "tools/mkdata/canvas.h"
#include "tools/mkdata/content.h"

namespace mkdata {
namespace {

constexpr std::uint32_t kNight = Rgb(12, 16, 48);
constexpr std::uint32_t kDusk = Rgb(70, 60, 120);
constexpr std::uint32_t kHorizon = Rgb(200, 120, 90);
constexpr std::uint32_t kHill = Rgb(30, 70, 40);
constexpr std::uint32_t kHillEdge = Rgb(120, 180, 110);
constexpr std::uint32_t kStone = Rgb(90, 90, 110);
constexpr std::uint32_t kInk = Rgb(16, 16, 24);
constexpr std::uint32_t kWhite = Rgb(255, 255, 255);
constexpr std::uint32_t kGold = Rgb(250, 200, 60);

std::string TitlePath(int n) {
  char name[32];
  std::snprintf(name, sizeof name, "data/title/%04d.bmp", n);
  return name;
}

// Deterministic scattered stars: the same picture on every run.
void Stars(Canvas& c, int top, int bottom, int count, unsigned seed) {
  unsigned state = seed;
  for (int i = 0; i < count; ++i) {
    state = state * 1103515245u + 12345u;
    const int x = static_cast<int>((state >> 8) % static_cast<unsigned>(c.Width()));
    state = state * 1103515245u + 12345u;
    const int y = top + static_cast<int>((state >> 8) % static_cast<unsigned>(bottom - top));
    c.FillRect(x, y, 2, 2, i % 5 == 0 ? kGold : kWhite);
  }
}

void Hills(Canvas& c, int baseY, int height, int count, std::uint32_t fill, std::uint32_t edge) {
  const int step = c.Width() / count;
  for (int i = -1; i <= count; ++i) {
    const int left = i * step;
    const int peak = baseY - height + (i % 2) * height / 3;
    c.FillTriangle(left - step / 2, baseY, left + step / 2, peak - 2, left + step * 3 / 2, baseY, edge);
    c.FillTriangle(left - step / 2 + 4, baseY, left + step / 2, peak + 2, left + step * 3 / 2 - 4, baseY, fill);
  }
  c.FillRect(0, baseY, c.Width(), c.Height() - baseY, fill);
}

void Castle(Canvas& c, int x, int baseY) {
  c.FillRect(x, baseY - 120, 160, 120, kStone);
  c.Outline(x, baseY - 120, 160, 120, kInk, 3);
  for (int t = 0; t < 3; ++t) {
    const int towerX = x - 20 + t * 80;
    c.FillRect(towerX, baseY - 190, 40, 190, kStone);
    c.Outline(towerX, baseY - 190, 40, 190, kInk, 3);
    c.FillTriangle(towerX - 6, baseY - 190, towerX + 20, baseY - 240, towerX + 46, baseY - 190, Rgb(150, 40, 50));
    c.FillRect(towerX + 14, baseY - 160, 12, 20, kGold);
  }
  c.FillRect(x + 62, baseY - 50, 36, 50, kInk);
}

Canvas FirstPicture() {
  Canvas c(640, 480, kNight);
  Stars(c, 0, 480, 90, 7);
  c.Outline(120, 170, 400, 140, kGold, 4);
  c.TextCentred(320, 200, "TALVENIK", kGold, 6);
  c.TextCentred(320, 262, "A STORY OF THE VALLEY", kWhite, 2);
  return c;
}

// Seen from its bottom first: ground and hills at the bottom, evening sky above.
// The story's lines pass over rows 222-253 of the screen while this picture
// scrolls from y 480 to 0, so over rows 222-733 of it: the castle's towers
// stay below them (its foot below the picture's edge).
Canvas LowerPanorama() {
  Canvas c(640, 960);
  c.Bands(0, 0, 640, 960, kDusk, kHorizon, 12);
  c.FillCircle(480, 620, 60, Rgb(255, 230, 150));
  Hills(c, 860, 160, 5, kHill, kHillEdge);
  Castle(c, 90, 1000);
  return c;
}

// Above the lower panorama: its bottom colour meets the lower one's top.
Canvas MiddlePanorama() {
  Canvas c(640, 1024);
  c.Bands(0, 0, 640, 1024, kNight, kDusk, 10);
  Stars(c, 0, 600, 60, 11);
  for (int i = 0; i < 6; ++i) {
    const int x = 60 + i * 100;
    const int y = 420 + (i % 3) * 150;
    c.FillCircle(x, y, 34, Rgb(210, 210, 230));
    c.FillCircle(x + 36, y + 6, 26, Rgb(210, 210, 230));
    c.FillCircle(x - 34, y + 8, 22, Rgb(210, 210, 230));
  }
  return c;
}

// The top of the climb: night sky and the floating castle.
Canvas UpperPanorama() {
  Canvas c(640, 1024, kNight);
  Stars(c, 0, 1024, 160, 23);
  c.FillTriangle(220, 700, 420, 700, 320, 860, Rgb(80, 60, 50));
  c.FillTriangle(228, 704, 412, 704, 320, 848, Rgb(120, 90, 70));
  Castle(c, 240, 700);
  return c;
}

// Drawn over the backdrop: transparent but for the name and the edition mark.
Canvas TitlePicture(const char* editionMark) {
  Canvas c(640, 480);
  c.TextCentred(320, 70, "TALVENIK", kGold, 10, kInk);
  c.TextCentred(320, 160, "THE VALLEY OF TWO MOONS", kWhite, 2, kInk);
  c.Text(560, 456, editionMark, kWhite, 2, kInk);
  return c;
}

// Story lines: cells of 512 x 32 from (0, 0), line n in cell row n. Menu rows:
// cells of 192 x 32 from (160, 352), row r in cell row r.
Canvas TitleSheet() {
  static const char* const kStory[10] = {
      "LONG AGO THE VALLEY OF TALVENIK", "LAY QUIET UNDER TWO MOONS.",
      "THEN THE IRON TOWERS ROSE",       "AND MACHINES CAME DOWN THE HILLS.",
      "EIGHT WARDENS HELD THE PASSES.",  "TWO YOUNG SCOUTS SET OUT",
      "TO BRING THE VALLEY BACK.",       "BEYOND THE PASSES WAITS A CASTLE",
      "FLOATING HIGH ABOVE THE CLOUDS.", "THE CLIMB BEGINS NOW.",
  };
  static const char* const kMenu[4] = {"START", "PASSWORD", "KEY CONFIG", "QUIT"};
  Canvas c(512, 512);
  for (int n = 0; n < 10; ++n) c.TextCentred(256, n * 32 + 9, kStory[n], kWhite, 2, kInk);
  for (int r = 0; r < 4; ++r) {
    const int top = 352 + r * 32;
    c.FillRect(162, top + 2, 188, 28, Rgb(30, 40, 90));
    c.Outline(162, top + 2, 188, 28, kWhite, 2);
    c.TextCentred(256, top + 9, kMenu[r], kWhite, 2);
  }
  return c;
}

// Image 6 + i holds backdrop frames 2i (from y 0) and 2i + 1 (from y 512):
// a slowly turning ring of lights over the evening sky.
Canvas BackdropPair(int pair) {
  Canvas c(640, 992);
  for (int half = 0; half < 2; ++half) {
    const int top = half * 512;
    const int frame = pair * 2 + half;
    c.Bands(0, top, 640, 480, kNight, kDusk, 8);
    Hills(c, top + 430, 90, 4, kHill, kHillEdge);
    c.FillRect(0, top + 480, 640, 32, kInk);  // gap between the frames, never shown
    for (int k = 0; k < 8; ++k) {
      const double angle = angles::RadiansFromDegrees(k * 45.0 + frame * 4.5);
      const int x = 320 + static_cast<int>(std::lround(std::cos(angle) * 220.0));
      const int y = top + 200 + static_cast<int>(std::lround(std::sin(angle) * 110.0));
      c.FillCircle(x, y, 10, k % 2 ? kGold : kWhite);
    }
  }
  return c;
}

// --- The stage-select screen ---

std::string SelectPath(int n) {
  char name[32];
  std::snprintf(name, sizeof name, "data/select/%04d.bmp", n);
  return name;
}

// The same names as the stage intro's titles.
constexpr const char* kStageNames[9] = {"EMBER FORGE", "TIDE CAVERN", "GALE TOWER",  "FROST HALL", "IRON MINE",
                                        "SAND TEMPLE", "VOLT PLANT",  "SHADE WOODS", "CASTLE"};

// Image 0: the background behind the grid.
Canvas SelectBackground() {
  Canvas c(640, 480);
  c.Bands(0, 0, 640, 480, Rgb(20, 30, 70), Rgb(60, 40, 90), 12);
  Stars(c, 40, 440, 70, 31);
  for (int i = 0; i < 6; ++i) c.FillRect(240 + i * 60, 60, 2, 380, Rgb(40, 50, 100));
  return c;
}

// Image 1: the cursor (0, 0) and a cell's frame (128, 0), 128 x 128 each. The
// icon sits at (32, 34) inside the frame.
Canvas SelectFrames() {
  Canvas c(256, 128);
  c.Outline(24, 26, 80, 80, kGold, 6);
  c.Outline(20, 22, 88, 88, kInk, 2);
  c.FillRect(128 + 28, 30, 72, 72, Rgb(30, 30, 50));
  c.Outline(128 + 28, 30, 72, 72, kStone, 4);
  c.Outline(128 + 26, 28, 76, 76, kInk, 2);
  return c;
}

// Image 2: icons of 64 x 64, stage icon in cell (column, row) of its grid cell;
// the locked castle in (1, 1) and the open castle in (3, 0).
Canvas SelectIcons() {
  Canvas c(256, 256);
  // One colour per stage, after its name.
  const std::uint32_t colours[8] = {Rgb(220, 110, 50),  Rgb(60, 120, 200),  Rgb(150, 200, 240), Rgb(210, 235, 250),
                                    Rgb(130, 130, 140), Rgb(220, 190, 110), Rgb(150, 110, 220), Rgb(60, 120, 70)};
  for (int r = 0; r < 3; ++r) {
    for (int col = 0; col < 3; ++col) {
      const int x = col * 64, y = r * 64;
      if (col == 1 && r == 1) {  // locked: a padlock
        c.FillRect(x + 4, y + 4, 56, 56, Rgb(40, 40, 60));
        c.Outline(x + 22, y + 12, 20, 22, kStone, 4);
        c.FillRect(x + 16, y + 30, 32, 24, kStone);
        c.FillRect(x + 30, y + 38, 4, 10, kInk);
        continue;
      }
      int stage = 3 * r + col;
      if (stage > 4) --stage;
      c.FillRect(x + 4, y + 4, 56, 56, colours[stage]);
      c.Outline(x + 4, y + 4, 56, 56, kInk, 2);
      char text[4];
      std::snprintf(text, sizeof text, "%d", stage + 1);
      c.TextCentred(x + 32, y + 18, text, kWhite, 4, kInk);
    }
  }
  c.FillRect(192 + 4, 4, 56, 56, Rgb(30, 20, 60));
  c.FillRect(192 + 14, 26, 36, 30, kStone);
  for (int t = 0; t < 3; ++t) c.FillRect(192 + 10 + t * 16, 14, 12, 42, kStone);
  c.FillRect(192 + 27, 40, 10, 16, kInk);
  c.Outline(192 + 4, 4, 56, 56, kGold, 2);
  return c;
}

// Image 3: the top and bottom bands (512 x 32 at y 0 and 32), the caption and
// its shadow (192 x 64 at y 64 and 128) and the cleared stamp (256 x 256 at
// y 192).
Canvas SelectParts() {
  Canvas c(512, 512);
  for (int band = 0; band < 2; ++band) {
    const int top = band * 32;
    c.FillRect(0, top, 512, 32, band == 0 ? Rgb(30, 40, 110) : Rgb(110, 30, 50));
    for (int x = 0; x < 512; x += 64) c.FillTriangle(x, top + 31, x + 32, top + 2, x + 64, top + 31, kGold);
    // The words on a plate of their own, off the zigzag.
    const char* words = band == 0 ? "SELECT A STAGE" : "TALVENIK";
    c.FillRect(4, top + 7, Canvas::TextWidth(words) + 10, 17, kInk);
    c.Text(9, top + 12, words, kWhite, 1);
  }
  c.FillRect(0, 64, 192, 64, Rgb(250, 250, 250));
  c.Outline(0, 64, 192, 64, kInk, 2);
  c.TextCentred(96, 64 + 14, "STAGE", kInk, 3);
  c.TextCentred(96, 64 + 40, "SELECT", kInk, 2);
  c.FillRect(0, 128, 192, 64, Rgb(10, 10, 20));
  c.FillCircle(128, 320, 100, Rgb(200, 40, 40));
  c.FillCircle(128, 320, 88, kClear);
  c.TextCentred(128, 306, "CLEAR", Rgb(200, 40, 40), 5);
  return c;
}

// Image 4: name plates of 256 x 32 in column 0 (cell row = stage, 8 the
// castle) and big plates of 256 x 64 in column 1 (cell row = stage), the
// castle's big plate in cell (0, 7). Drawn at (16, 144) and (60, 380), the
// plates end left of the grid's frames (the first column's start at x 268):
// a name plate is 240 wide, a big plate 200.
Canvas SelectPlates() {
  Canvas c(512, 512);
  for (int k = 0; k <= 8; ++k) {
    const int top = k * 32;
    c.FillRect(0, top + 2, 240, 28, Rgb(20, 20, 40));
    c.Outline(0, top + 2, 240, 28, kGold, 2);
    c.TextCentred(120, top + 9, kStageNames[k], kWhite, 2);
  }
  auto bigPlate = [&c](int left, int top, const char* first, const char* second) {
    c.FillRect(left, top + 2, 200, 60, Rgb(240, 240, 230));
    c.Outline(left, top + 2, 200, 60, kInk, 3);
    c.TextCentred(left + 100, top + 12, first, kInk, 2);
    c.TextCentred(left + 100, top + 36, second, Rgb(120, 30, 30), 2);
  };
  for (int k = 0; k < 8; ++k) {
    char label[16];
    std::snprintf(label, sizeof label, "STAGE %d", k + 1);
    bigPlate(256, k * 64, label, kStageNames[k]);
  }
  bigPlate(0, 448, "FINAL", kStageNames[8]);
  return c;
}

void AddImage(ContentSet& set, const std::string& path, const Canvas& canvas, Edition edition = Edition::Both) {
  set.Add(path, canvas.ToBmp(), Pack::Main, edition);
}

}  // namespace

void AddImages(ContentSet& set) {
  AddImage(set, TitlePath(0), FirstPicture());
  AddImage(set, TitlePath(1), LowerPanorama());
  AddImage(set, TitlePath(2), MiddlePanorama());
  AddImage(set, TitlePath(3), UpperPanorama());
  // The one picture that differs between the editions, at the same size in both.
  AddImage(set, TitlePath(4), TitlePicture("EN"), Edition::English);
  AddImage(set, TitlePath(4), TitlePicture("JP"), Edition::Japanese);
  AddImage(set, TitlePath(5), TitleSheet());
  for (int pair = 0; pair < 5; ++pair) AddImage(set, TitlePath(6 + pair), BackdropPair(pair));
  AddImage(set, SelectPath(0), SelectBackground());
  AddImage(set, SelectPath(1), SelectFrames());
  AddImage(set, SelectPath(2), SelectIcons());
  AddImage(set, SelectPath(3), SelectParts());
  AddImage(set, SelectPath(4), SelectPlates());
}

}  // namespace mkdata

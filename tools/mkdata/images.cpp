// Images of the title screen: the opening pictures and panoramas, the title
// picture, the sheet of story lines and menu rows, and the backdrop frames.
#include <cmath>
#include <cstdio>
#include <string>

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
Canvas LowerPanorama() {
  Canvas c(640, 960);
  c.Bands(0, 0, 640, 960, kDusk, kHorizon, 12);
  c.FillCircle(480, 620, 60, Rgb(255, 230, 150));
  Hills(c, 860, 160, 5, kHill, kHillEdge);
  Castle(c, 90, 860);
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
  for (int n = 0; n < 10; ++n) c.TextCentred(256, n * 32 + 9, kStory[n], kWhite, 2);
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
      const double angle = (k * 45.0 + frame * 4.5) * 3.14159265358979 / 180.0;
      const int x = 320 + static_cast<int>(std::lround(std::cos(angle) * 220.0));
      const int y = top + 200 + static_cast<int>(std::lround(std::sin(angle) * 110.0));
      c.FillCircle(x, y, 10, k % 2 ? kGold : kWhite);
    }
  }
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
}

}  // namespace mkdata

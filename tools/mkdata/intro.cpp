// Images of the stage intro: the stage pictures behind the film frame, the
// film frame, the eye-shaped frame and the sheet of stage-title letters.
#include <cstdio>
#include <string>

#include "tools/mkdata/canvas.h"
#include "tools/mkdata/content.h"

namespace mkdata {
namespace {

// One title per stage (row of the letter sheet), at most 16 letters.
constexpr const char* kStageTitles[8] = {
    "EMBER FORGE", "TIDE CAVERN", "GALE TOWER", "FROST HALL", "IRON MINE", "SAND TEMPLE", "VOLT PLANT", "SHADE WOODS",
};

std::vector<std::uint8_t> StagePicture(int stage) {
  static constexpr std::uint32_t kSkies[8][2] = {
      {Rgb(120, 40, 20), Rgb(240, 150, 60)},   {Rgb(10, 40, 90), Rgb(60, 150, 200)},
      {Rgb(70, 110, 170), Rgb(200, 220, 240)}, {Rgb(150, 190, 230), Rgb(240, 250, 255)},
      {Rgb(40, 40, 50), Rgb(120, 110, 100)},   {Rgb(200, 140, 60), Rgb(250, 220, 140)},
      {Rgb(30, 20, 60), Rgb(140, 120, 220)},   {Rgb(10, 40, 20), Rgb(70, 130, 70)},
  };
  Canvas c(640, 480);
  c.Bands(0, 0, 640, 480, kSkies[stage][0], kSkies[stage][1], 12);
  // A skyline of hills that shows the scrolling.
  for (int x = 0; x < 640; x += 80)
    c.FillTriangle(x, 400, x + 40, 300 + (x / 80 % 3) * 30, x + 80, 400, Rgb(40, 50, 60));
  c.FillRect(0, 400, 640, 80, Rgb(30, 35, 40));
  char label[24];  // room for any int, so the checked build sees no truncation
  std::snprintf(label, sizeof label, "STAGE %d", stage + 1);
  c.TextCentred(320, 340, label, Rgb(250, 250, 250), 4, Rgb(0, 0, 0));
  return c.ToBmp();
}

// Black strips with sprocket holes above and below; the middle is open. The
// strips are narrow: the item-get screen, which shows this frame too, writes
// its text down to y 452.
std::vector<std::uint8_t> FilmFrame() {
  Canvas c(640, 480);
  c.FillRect(0, 0, 640, 26, Rgb(10, 10, 10));
  c.FillRect(0, 454, 640, 26, Rgb(10, 10, 10));
  for (int x = 12; x < 640; x += 40) {
    c.FillRect(x, 7, 16, 12, Rgb(220, 220, 210));
    c.FillRect(x, 461, 16, 12, Rgb(220, 220, 210));
  }
  return c.ToBmp();
}

// An eye-shaped frame: a ring of gold around an open centre.
std::vector<std::uint8_t> EyeFrame() {
  Canvas c(64, 64);
  c.FillCircle(32, 32, 31, Rgb(210, 170, 60));
  c.FillCircle(32, 32, 26, Rgb(90, 60, 20));
  c.FillCircle(32, 32, 22, kClear);
  return c.ToBmp();
}

// Cells of 16 x 32: row = stage, column = letter of its title.
std::vector<std::uint8_t> TitleLetters() {
  Canvas c(256, 256);
  for (int stage = 0; stage < 8; ++stage) {
    const std::string title = kStageTitles[stage];
    for (std::size_t i = 0; i < title.size() && i < 16; ++i) {
      const int x = static_cast<int>(i) * 16, y = stage * 32;
      c.Text(x + 3, y + 9, std::string(1, title[i]), Rgb(250, 240, 200), 2, Rgb(20, 20, 20));
    }
  }
  return c.ToBmp();
}

}  // namespace

void AddIntroImages(ContentSet& set) {
  for (int stage = 0; stage < 8; ++stage) {
    char path[48];
    std::snprintf(path, sizeof path, "data/eye/st%04d.bmp", stage);
    set.Add(path, StagePicture(stage));
  }
  set.Add("data/eye/film0000.bmp", FilmFrame());
  set.Add("data/eye/eye0001.bmp", EyeFrame());
  set.Add("data/eye/eye0000.bmp", TitleLetters());
}

}  // namespace mkdata

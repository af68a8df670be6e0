// Images of the screens around a stage's end: the item-get screen (scrolling
// background, weapon and special-weapon text sheets, the two characters'
// faces), the game-over screen and the password screen (backgrounds, the
// sheet of choice lines, mode captions and captions, and the sheet of mark,
// cursor, grid panel and help panel).
#include <cstdio>
#include <string>

#include "tools/mkdata/canvas.h"
#include "tools/mkdata/content.h"
#include "tools/mkdata/progress_screens.h"

namespace mkdata {
namespace {

constexpr std::uint32_t kInk = Rgb(16, 16, 24);
constexpr std::uint32_t kWhite = Rgb(250, 250, 250);
constexpr std::uint32_t kGold = Rgb(250, 200, 60);

// Weapons 1-8, named after the stage that gives them.
constexpr const char* kWeaponNames[8] = {
    "EMBER SHOT", "FROST LANCE", "IRON SAW", "VOLT ORB", "TIDE RING", "GALE BLADE", "SAND WAVE", "SHADE STAR",
};
constexpr std::uint32_t kWeaponColours[10] = {
    Rgb(120, 120, 140), Rgb(240, 110, 40),  Rgb(150, 210, 250), Rgb(160, 160, 170), Rgb(250, 240, 90),
    Rgb(60, 130, 240),  Rgb(120, 220, 140), Rgb(230, 190, 110), Rgb(150, 90, 200),  kGold,
};

// Sky bands with pillars every 80 pixels, so the one-pixel scroll shows.
Canvas ItemGetBackground() {
  Canvas c(640, 480);
  c.Bands(0, 0, 640, 480, Rgb(20, 30, 80), Rgb(90, 120, 200), 10);
  for (int x = 0; x < 640; x += 80) {
    c.FillRect(x + 30, 0, 20, 480, Rgb(40, 50, 110));
    c.FillCircle(x + 40, 240, 6, Rgb(200, 210, 250));
  }
  return c;
}

// One line of the item-get screen's text in the 512 x 32 cell at row `top`,
// on a dark plate of its own: it is read over the scrolling sky, the film's
// edge and the portrait alike.
void PlatedLine(Canvas& c, int top, const std::string& text, std::uint32_t colour) {
  const int width = Canvas::TextWidth(text, 2) + 16;
  c.FillRect(256 - width / 2, top + 4, width, 24, kInk);
  c.Outline(256 - width / 2, top + 4, width, 24, Rgb(90, 90, 110));
  c.TextCentred(256, top + 9, text, colour, 2);
}

// Cells of 512 x 32: item n's two lines in rows 2n - 2 and 2n - 1.
Canvas ItemText(const char* who, std::uint32_t colour) {
  Canvas c(512, 512);
  for (int item = 1; item <= 8; ++item) {
    const int y = (2 * item - 2) * 32;
    PlatedLine(c, y, std::string("WEAPON GET: ") + kWeaponNames[item - 1], colour);
    PlatedLine(c, y + 32, std::string(who) + " CAN NOW USE IT", kWhite);
  }
  return c;
}

// Rows 0 and 1: the first character's special weapon; 2 and 3: the second's.
Canvas SpecialText() {
  Canvas c(512, 128);
  PlatedLine(c, 0, "SPECIAL WEAPON: STAR BURST", kGold);
  PlatedLine(c, 32, "ONLY TOVREN CAN WIELD IT", kWhite);
  PlatedLine(c, 64, "SPECIAL WEAPON: MOON EDGE", kGold);
  PlatedLine(c, 96, "ONLY IRSEL CAN WIELD IT", kWhite);
  return c;
}

// A portrait in the left part of the 512 x 512 sprite (the rest of the
// texture stays transparent): the character's colours with the form's trim.
Canvas Face(int character, int form) {
  const std::uint32_t hair = character == 0 ? Rgb(60, 80, 160) : Rgb(170, 50, 60);
  const std::uint32_t trim = kWeaponColours[form];
  Canvas c(320, 480);
  c.FillCircle(190, 420, 110, trim);
  c.FillCircle(190, 420, 100, hair);
  c.FillCircle(190, 230, 80, hair);
  c.FillCircle(190, 250, 66, Rgb(240, 200, 170));
  c.FillRect(150, 235, 14, 10, kInk);
  c.FillRect(216, 235, 14, 10, kInk);
  c.FillRect(170, 285, 40, 5, Rgb(150, 70, 70));
  c.FillRect(120, 170, 140, 14, trim);
  return c;
}

Canvas GameOverBackground() {
  Canvas c(640, 480);
  c.Bands(0, 0, 640, 480, Rgb(40, 0, 0), Rgb(120, 20, 30), 12);
  for (int x = 0; x < 640; x += 64) c.FillTriangle(x, 480, x + 32, 380, x + 64, 480, Rgb(30, 10, 10));
  return c;
}

Canvas PasswordBackground() {
  Canvas c(640, 480);
  c.Bands(0, 0, 640, 480, Rgb(10, 20, 50), Rgb(30, 70, 110), 12);
  return c;
}

// Rows 0-31 and 32-63: the two choice lines of Continue; 64, 128 and 192:
// the captions of the three modes; 256: the password caption; 320: the
// game-over caption. The password caption is cut 512 pixels wide in the
// English edition and 192 in the Japanese one: its word fits the narrow cut,
// a hint beside it shows only in the wide one.
//
// Where the screen draws them, the mode caption's text lies at y 40-61 and
// the password caption's at y 68-81, above the panels (from y 92); a choice
// line, centred at (224, 400) or (224, 440) and pulsing up to 1.5 times its
// size, stays between x 53 and 395, below the grid panel (to y 344).
Canvas CaptionSheet() {
  Canvas c(512, 384);
  c.TextCentred(256, 9, "CONTINUE THIS STAGE", kWhite, 2, kInk);
  c.TextCentred(256, 41, "GO TO STAGE SELECT", kWhite, 2, kInk);
  c.Text(4, 64 + 4, "ENTER A PASSWORD", kGold, 3, kInk);
  c.Text(4, 128 + 4, "CONTINUE?", kGold, 3, kInk);
  c.Text(4, 192 + 4, "YOUR PASSWORD", kGold, 3, kInk);
  c.Text(16, 256 + 12, "PASSWORD", progress::kPasswordCaption, 2, kInk);
  c.Text(200, 256 + 12, "FIVE BY FIVE MARKS", progress::kPasswordHint, 2, kInk);
  c.TextCentred(256, 320 + 18, "GAME OVER", Rgb(250, 60, 60), 4, kInk);
  return c;
}

// The password screen's parts: mark (0, 0) and cursor (64, 0), both 64 x 64
// with the 40-pixel cell at their top left; the grid panel (0, 64) 352 x 352;
// the entry help panel (352, 64) 128 x 384. Both panels are drawn from
// y 64 of the screen; their visible part starts 28 rows lower, under the
// captions, and the grid panel's ends above the choice lines.
Canvas PasswordParts() {
  Canvas c(480, 448);
  c.FillCircle(20, 20, 13, Rgb(250, 80, 60));
  c.FillCircle(18, 17, 4, Rgb(255, 200, 190));
  c.Outline(64, 2, 36, 36, kGold, 3);
  // The grid panel: cell (column, row) is centred at (106 + 40c, 82 + 40r)
  // on the panel; row 0 (the stock count) is set apart.
  c.FillRect(0, 64 + 28, 352, 252, Rgb(30, 40, 70));
  c.Outline(0, 64 + 28, 352, 252, Rgb(160, 170, 210), 4);
  for (int col = 0; col < 5; ++col) {
    for (int row = 0; row < 5; ++row) {
      const int x = 106 + 40 * col - 18, y = 64 + 82 + 40 * row - 18;
      c.FillRect(x, y, 36, 36, row == 0 ? Rgb(70, 60, 40) : Rgb(50, 60, 100));
      c.Outline(x, y, 36, 36, Rgb(120, 130, 170));
    }
  }
  c.FillRect(352, 64 + 28, 128, 356, Rgb(40, 40, 60));
  c.Outline(352, 64 + 28, 128, 356, Rgb(160, 170, 210), 2);
  const char* lines[] = {"Z MARK", "X CLEAR", "A ENTER", "ARROWS", "MOVE"};
  for (int i = 0; i < 5; ++i) c.Text(362, 90 + 30 * i + 20, lines[i], kWhite, 2);
  return c;
}

void AddImage(ContentSet& set, const std::string& path, const Canvas& canvas, Edition edition = Edition::Both) {
  set.Add(path, canvas.ToBmp(), Pack::Main, edition);
}

std::string FacePath(const char* name, int form) {
  char path[48];
  std::snprintf(path, sizeof path, "data/face/%s%04d.bmp", name, form);
  return path;
}

}  // namespace

void AddProgressScreenImages(ContentSet& set) {
  AddImage(set, "data/get/back0000.bmp", ItemGetBackground());
  AddImage(set, "data/get/0000.bmp", ItemText("TOVREN", Rgb(150, 200, 255)));
  AddImage(set, "data/get/0001.bmp", ItemText("IRSEL", Rgb(255, 160, 160)));
  AddImage(set, "data/get/0002.bmp", SpecialText());
  for (int form = 0; form <= 9; ++form) {
    AddImage(set, FacePath("tovren", form), Face(0, form));
    AddImage(set, FacePath("irsel", form), Face(1, form));
  }
  AddImage(set, "data/gameover/back0000.bmp", GameOverBackground());
  AddImage(set, "data/gameover/back0001.bmp", PasswordBackground());
  AddImage(set, "data/gameover/0000.bmp", CaptionSheet());
  AddImage(set, "data/gameover/0001.bmp", PasswordParts());
}

}  // namespace mkdata

// Images of the key-configuration screen: its background with the rows'
// labels and the sheet of key and controller-button glyphs. Its cursor comes
// from the password screen's parts image.
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/input/key_codes.h"
#include "tools/mkdata/canvas.h"
#include "tools/mkdata/content.h"

namespace mkdata {
namespace {

constexpr int kCell = 32;
constexpr int kColumns = 16;
constexpr int kJoystickRow = 14;

// Rows of the background line up with the glyphs drawn at y = 128 + 32 i.
std::vector<std::uint8_t> Background() {
  static constexpr const char* kRows[7] = {"UP", "DOWN", "LEFT", "RIGHT", "JUMP", "FIRE", "MENU"};
  Canvas c(640, 480);
  c.Bands(0, 0, 640, 480, Rgb(20, 30, 70), Rgb(40, 60, 120), 8);
  c.TextCentred(320, 40, "KEY CONFIG", Rgb(250, 240, 200), 4, Rgb(0, 0, 0));
  c.Text(290, 100, "KEY", Rgb(220, 220, 240), 2);
  c.Text(376, 100, "PAD", Rgb(220, 220, 240), 2);
  for (int i = 0; i < 7; ++i) {
    const int y = 128 + 32 * i;
    c.FillRect(300, y - 2, 40, 36, Rgb(10, 15, 40));
    if (i >= 4) c.FillRect(380, y - 2, 40, 36, Rgb(10, 15, 40));
    c.Text(120, y + 9, kRows[i], Rgb(250, 250, 250), 2, Rgb(0, 0, 0));
  }
  c.Text(200, 404, "SAVE", Rgb(250, 250, 250), 2, Rgb(0, 0, 0));
  c.Text(328, 404, "SAVE", Rgb(250, 250, 250), 2, Rgb(0, 0, 0));
  c.Text(120, 450, "ESC CANCEL", Rgb(200, 200, 220), 2);
  return c.ToBmp();
}

// The label of one key: the platform's key name, digits and keypad keys
// shortened.
std::string KeyLabel(int code) {
  const char* name = plat::dik::KeyName(static_cast<std::uint8_t>(code));
  if (!name) return "";
  std::string label = name;
  if (label.rfind("Digit", 0) == 0) label = label.substr(5);
  if (label.rfind("Numpad", 0) == 0) label = "N" + label.substr(6);
  return label;
}

// A label's lines: its words (split where a capital follows a small letter),
// each cut to the four letters that fit inside a cell's border, at most three.
std::vector<std::string> LabelLines(const std::string& label) {
  std::vector<std::string> words;
  for (std::size_t i = 0; i < label.size(); ++i) {
    const bool wordStart = i == 0 || (std::isupper(static_cast<unsigned char>(label[i])) &&
                                      std::islower(static_cast<unsigned char>(label[i - 1])));
    if (wordStart) words.emplace_back();
    words.back() += label[i];
  }
  std::vector<std::string> lines;
  for (const std::string& word : words) {
    if (lines.size() == 3) break;
    lines.push_back(word.substr(0, 4));
  }
  return lines;
}

// An arrow pointing `dx`, `dy` for the cursor keys.
void Arrow(Canvas& c, int x, int y, int dx, int dy, std::uint32_t colour) {
  const int cx = x + kCell / 2, cy = y + kCell / 2;
  if (dx != 0) {
    c.FillRect(dx > 0 ? cx - 9 : cx, cy - 2, 9, 5, colour);
    c.FillTriangle(cx + 10 * dx, cy, cx, cy - 8, cx, cy + 8, colour);
  } else {
    c.FillRect(cx - 2, dy > 0 ? cy - 9 : cy, 5, 9, colour);
    c.FillTriangle(cx, cy + 10 * dy, cx - 8, cy, cx + 8, cy, colour);
  }
}

void DrawLabel(Canvas& c, int column, int row, const std::string& label, std::uint32_t colour) {
  const int x = column * kCell, y = row * kCell;
  c.FillRect(x + 1, y + 1, kCell - 2, kCell - 2, Rgb(30, 30, 40));
  c.Outline(x + 1, y + 1, kCell - 2, kCell - 2, colour);
  static constexpr struct {
    const char* name;
    int dx, dy;
  } kArrows[] = {{"Up", 0, -1}, {"Down", 0, 1}, {"Left", -1, 0}, {"Right", 1, 0}};
  for (const auto& arrow : kArrows) {
    if (label != arrow.name) continue;
    Arrow(c, x, y, arrow.dx, arrow.dy, colour);
    return;
  }
  const std::vector<std::string> lines = LabelLines(label);
  const int lineHeight = Canvas::kGlyphHeight + 2;
  int top = y + (kCell - static_cast<int>(lines.size()) * lineHeight + 2) / 2;
  for (const std::string& line : lines) {
    c.TextCentred(x + kCell / 2, top, line, colour);
    top += lineHeight;
  }
}

// Key code k in cell (k mod 16, k div 16); controller button b in cell
// (b mod 16, 14 + b div 16), over the rows of codes no key uses.
std::vector<std::uint8_t> GlyphSheet() {
  Canvas c(kColumns * kCell, 16 * kCell);
  for (int code = 1; code < kJoystickRow * kColumns; ++code) {
    const std::string label = KeyLabel(code);
    if (!label.empty()) DrawLabel(c, code % kColumns, code / kColumns, label, Rgb(240, 240, 240));
  }
  for (int button = 0; button < 32; ++button) {
    char label[8];
    std::snprintf(label, sizeof label, "B%d", button);
    DrawLabel(c, button % kColumns, kJoystickRow + button / kColumns, label, Rgb(250, 210, 90));
  }
  return c.ToBmp();
}

}  // namespace

void AddKeyConfigImages(ContentSet& set) {
  set.Add("data/config/0000.bmp", Background());
  set.Add("data/config/0001.bmp", GlyphSheet());
}

}  // namespace mkdata

#include "tools/mkdata/patterns.h"

#include <cstdio>
#include <string>

#include "engine/util/byte_io.h"
#include "tools/mkdata/canvas.h"
#include "tools/mkdata/content.h"

namespace mkdata {

std::vector<std::uint8_t> EncodePattern(const PatternSpec& p) {
  ByteWriter out;
  out.Put(p.attack);
  out.Put(p.hitPoints);
  for (auto v : p.damagePercent) out.Put(v);
  out.Put(p.width);
  out.Put(p.height);
  out.Put(p.kind);
  for (auto v : p.bodyBox) out.Put(v);
  for (auto v : p.attackBox) out.Put(v);
  out.Put(p.animationCount);
  out.Put(static_cast<std::uint32_t>(p.records.size()));
  for (const auto& record : p.records) {
    out.Put(record.animation);
    out.Put(static_cast<std::uint32_t>(record.frames.size()));
    for (const auto& f : record.frames) {
      out.Put(f.image);
      out.Put(f.anchorX);
      out.Put(f.anchorY);
      out.Put(f.duration);
      out.Put(f.additive);
      out.Put(f.left);
      out.Put(f.top);
      out.Put(f.right);
      out.Put(f.bottom);
    }
  }
  out.Put(p.flags);
  return out.Take();
}

PatternFrameEntry CellFrame(int cell, std::int16_t duration, std::int16_t additive) {
  PatternFrameEntry f;
  const int left = (cell % 8) * 32;
  const int top = (cell / 8) * 32;
  f.left = left;
  f.top = top;
  f.right = left + 31;
  f.bottom = top + 31;
  f.anchorX = static_cast<std::int16_t>(left + 16);
  f.anchorY = static_cast<std::int16_t>(top + 31);
  f.duration = duration;
  f.additive = additive;
  return f;
}

namespace {

constexpr std::uint32_t kInk = Rgb(16, 16, 24);
constexpr std::uint32_t kWhite = Rgb(255, 255, 255);

// A bank image: 64 labelled cells of 32 x 32. Each cell holds a figure drawn
// by `figure` over a transparent ground, outlined so it reads on any stage.
template <typename Figure>
std::vector<std::uint8_t> BankImage(Figure figure) {
  Canvas c(256, 256);
  for (int cell = 0; cell < 64; ++cell) figure(c, (cell % 8) * 32, (cell / 8) * 32, cell);
  return c.ToBmp();
}

// A small mark telling a cell's frames apart: `number`'s five low bits as
// dots down the cell's middle two columns, which read the same mirrored (a
// figure facing left is drawn mirrored about its centre).
void FrameMark(Canvas& c, int x, int y, int number) {
  for (int bit = 0; bit < 5; ++bit) {
    c.FillRect(x + 15, y + 2 * bit, 2, 1, (number >> bit) & 1 ? kWhite : kInk);
  }
}

std::string BankFile(const std::string& folder, int n, const char* extension) {
  char name[32];
  std::snprintf(name, sizeof name, "/%04d.%s", n, extension);
  return folder + name;
}

void AddPattern(ContentSet& set, const std::string& folder, int n, const PatternSpec& p) {
  set.Add(BankFile(folder, n, "pat"), EncodePattern(p));
}

// A pattern whose animations 0 .. count-1 each show one cell.
PatternSpec SimplePattern(std::int16_t kind, std::int16_t width, std::int16_t height, int count, int firstCell,
                          std::int16_t duration) {
  PatternSpec p;
  p.kind = kind;
  p.width = width;
  p.height = height;
  p.hitPoints = 1;
  p.damagePercent.fill(100);
  p.bodyBox = {-width / 2, -height, width / 2, 0};
  p.attackBox = p.bodyBox;
  p.animationCount = static_cast<std::uint32_t>(count);
  for (int a = 0; a < count; ++a)
    p.records.push_back({static_cast<std::uint32_t>(a), {CellFrame((firstCell + a) % 64, duration)}});
  return p;
}

// --- The player bank: both characters' forms, items and pickups ---

// Animations of a form: 0 stand, 1 walk start, 2 walk, 3 air, 4 land, 5 climb,
// 6 climb top, 7-13 the same while shooting, 14 hurt, 15 travel, 16 arrive,
// 17 death, 18-20 title, 21-22 ending.
constexpr int kPlayerAnimations = 23;

void PlayerFigure(Canvas& c, int x, int y, int cell) {
  if (cell >= 48) {  // items and pickups
    const std::uint32_t colours[] = {Rgb(230, 60, 60),  Rgb(240, 120, 120), Rgb(60, 120, 230),  Rgb(120, 170, 240),
                                     Rgb(250, 200, 60), Rgb(160, 240, 120), Rgb(200, 120, 240), Rgb(240, 240, 240)};
    c.FillCircle(x + 16, y + 22, 9, colours[cell % 8]);
    c.Outline(x + 7, y + 13, 18, 18, kInk);
    FrameMark(c, x, y + 2, cell - 48);
    return;
  }
  const bool second = cell >= 24;
  const std::uint32_t body = second ? Rgb(200, 50, 60) : Rgb(50, 110, 220);
  const int pose = cell % 24;
  c.FillRect(x + 8, y + 6, 16, 18, body);  // trunk and head
  c.FillRect(x + 11, y + 1, 10, 7, Rgb(250, 210, 170));
  c.Outline(x + 8, y + 1, 16, 23, kInk);
  const int stride = (pose % 3) * 2;
  c.FillRect(x + 9 + stride / 2, y + 24, 5, 8, kInk);  // legs
  c.FillRect(x + 18 - stride / 2, y + 24, 5, 8, kInk);
  if (pose >= 7 && pose <= 13) c.FillRect(x + 24, y + 12, 8, 4, Rgb(250, 200, 60));  // arm cannon
  FrameMark(c, x, y + 10, pose);
}

void AddPlayerBank(ContentSet& set) {
  const std::string folder = "data/player";
  set.Add(BankFile(folder, 0, "bmp"), BankImage(PlayerFigure));
  for (int character = 0; character < 2; ++character) {
    for (int form = 0; form < 10; ++form) {
      PatternSpec p;
      p.kind = static_cast<std::int16_t>(form);
      p.width = 20;
      p.height = 30;
      p.hitPoints = 28;
      p.damagePercent.fill(100);
      p.bodyBox = {-8, -28, 8, 0};
      p.attackBox = {-6, -26, 6, -2};
      p.animationCount = kPlayerAnimations;
      for (int a = 0; a < kPlayerAnimations; ++a) {
        const int cell = character * 24 + a;
        PatternAnimationRecord record{static_cast<std::uint32_t>(a), {}};
        if (a == 3 || a == 10) {
          // In the air long enough for a ladder grab, which waits 6 frames.
          record.frames = {CellFrame(cell, 8), CellFrame(cell, 8)};
        } else if (a == 2 || a == 9 || a == 5) {
          record.frames = {CellFrame(cell, 5), CellFrame((cell + 1) % 64, 5)};
        } else {
          record.frames = {CellFrame(cell, a == 17 ? 2 : 4)};
        }
        p.records.push_back(std::move(record));
      }
      AddPattern(set, folder, character * 10 + form, p);
    }
  }
  // Drop items 50-53 and 56, pickups 57-59, clear items 60 and 61 (one
  // animation per stage number that can drop it).
  for (int n = 50; n <= 61; ++n) {
    PatternSpec p = SimplePattern(static_cast<std::int16_t>(n), 16, 16, n == 61 ? 16 : 2, 48 + (n - 50), 6);
    AddPattern(set, folder, n, p);
  }
}

// --- Shots, enemies, bullets, effects and event objects ---

void ShapeFigure(Canvas& c, int x, int y, int cell, std::uint32_t colour, bool round) {
  if (round) {
    c.FillCircle(x + 16, y + 20, 10, colour);
  } else {
    c.FillRect(x + 4, y + 6, 24, 26, colour);
  }
  c.Outline(x + 4, y + 6, 24, 26, kInk);
  FrameMark(c, x, y + 10, cell);
}

void AddShapeBank(ContentSet& set, const std::string& folder, std::uint32_t colour, bool round, int patterns,
                  int kindBase, std::int16_t size, int animations) {
  set.Add(BankFile(folder, 0, "bmp"),
          BankImage([&](Canvas& c, int x, int y, int cell) { ShapeFigure(c, x, y, cell, colour, round); }));
  for (int n = 0; n < patterns; ++n) {
    PatternSpec p = SimplePattern(static_cast<std::int16_t>(kindBase + n), size, size, animations, n, 4);
    p.attack = static_cast<std::int16_t>(n % 9);
    AddPattern(set, folder, n, p);
  }
}

void AddEventBank(ContentSet& set) {
  const std::string folder = "data/enemy/event0000";
  set.Add(BankFile(folder, 0, "bmp"), BankImage([](Canvas& c, int x, int y, int cell) {
            c.FillRect(x + 2, y, 28, 32, Rgb(120, 120, 140));
            c.Outline(x + 2, y, 28, 32, kInk, 2);
            c.FillRect(x + 2, y + 4 * (cell % 8), 28, 3, Rgb(250, 200, 60));
          }));
  // Gates 0-2: 0 closed, 1 opening, 2 open, 3 closing; the moving ones have
  // several frames.
  for (int gate = 0; gate < 3; ++gate) {
    PatternSpec p = SimplePattern(static_cast<std::int16_t>(8 + gate), 32, 96, 4, 0, 4);
    p.records[1].frames = {CellFrame(1, 3), CellFrame(2, 3), CellFrame(3, 3), CellFrame(4, 3)};
    p.records[2].frames = {CellFrame(7, 4)};
    p.records[3].frames = {CellFrame(4, 3), CellFrame(3, 3), CellFrame(2, 3), CellFrame(1, 3)};
    AddPattern(set, folder, gate, p);
  }
  // The warp door: 0 idle, 1 player leaving, 2 fading out, 3 fading in, 4 arriving.
  AddPattern(set, folder, 10, SimplePattern(24, 32, 64, 5, 8, 4));
}

}  // namespace

void AddSpriteBanks(ContentSet& set) {
  AddPlayerBank(set);
  AddShapeBank(set, "data/bullet", Rgb(250, 220, 80), true, 45, 0, 12, 4);
  AddEnemyBanks(set);
  AddShapeBank(set, "data/enemy/bullet0000", Rgb(250, 110, 90), true, 60, 0, 10, 4);
  AddEventBank(set);
}

}  // namespace mkdata

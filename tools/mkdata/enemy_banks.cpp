// The four enemy banks of the demo data: pattern i of bank s drives the
// behaviour type 100 s + i. Each type gets a role that decides its picture
// and its pattern flags, so that a player tells at a glance what hurts, what
// carries him and what is only scenery: creatures are round with eyes (green
// in bank 0, teal in bank 3), guns are boxes with a barrel, platforms grey
// slabs with a striped top, props brown crates, bosses big red figures with
// horns, boss objects purple orbs; markers and hidden blocks are not drawn.
#include <cstdio>
#include <initializer_list>
#include <string>

#include "game/world/pattern.h"
#include "tools/mkdata/canvas.h"
#include "tools/mkdata/content.h"
#include "tools/mkdata/patterns.h"

namespace mkdata {
namespace {

constexpr std::uint32_t kInk = Rgb(16, 16, 24);
constexpr std::uint32_t kWhite = Rgb(255, 255, 255);

enum class Role { Creature, Gun, Platform, Block, Prop, Unseen, Boss, BossObject, Tall, Plain };

struct Look {
  Role role = Role::Creature;
  std::uint32_t flags = 0;
};

constexpr std::uint32_t kCarries = kPatternStandOn | kPatternHarmless;
constexpr std::uint32_t kScenery = kPatternHarmless | kPatternShotsIgnore;

bool In(int type, std::initializer_list<int> types) {
  for (int t : types)
    if (t == type) return true;
  return false;
}

Look LookOf(int type) {
  if (type >= 100 && type < 200) {
    // Types 100 and 113-118 have no routine and no room: plain, like any enemy.
    if (type == 100 || (type >= 113 && type <= 118)) return {Role::Boss, 0};
    return {Role::Boss, kPatternNeverCulled};
  }
  if (type >= 200 && type < 300) {
    // The flying craft, the companions that hover beside their boss and the
    // first form of boss 124 must outlive a trip out of the view.
    const bool kept = In(type, {228, 229, 237, 245});
    return {Role::BossObject, kept ? kPatternNeverCulled : 0u};
  }
  if (In(type, {13, 45, 53, 57, 58, 315, 316, 325, 338, 345})) return {Role::Platform, kCarries};
  if (type == 6) return {Role::Block, kPatternSolid};
  if (type == 7) return {Role::Platform, kPatternStandOn};
  if (type == 8) return {Role::Prop, kPatternNeverCulled | kScenery};
  if (type == 301) return {Role::Block, kPatternSolid | kPatternHarmless};
  if (In(type, {326, 330})) return {Role::Block, kPatternSolid | kPatternHarmless};
  if (In(type, {331, 332})) return {Role::Prop, kPatternHarmless};
  if (In(type, {317, 318, 319, 320, 323, 324, 333, 56})) return {Role::Prop, kScenery};
  if (In(type, {60, 61, 62, 63, 300, 322, 327, 328, 329})) return {Role::Unseen, kScenery};
  if (In(type, {14,  15,  16,  17,  25,  27,  30,  31,  43,  44,  54, 314, 334, 335,
                339, 340, 341, 342, 343, 347, 348, 349, 350, 351, 10, 12,  48}))
    return {Role::Gun, 0};
  if (type == 336) return {Role::Tall, 0};
  if (type == 344) return {Role::Plain, 0};  // no routine: a still figure for the play world's tests
  return {Role::Creature, 0};
}

// How many frames animation 0 of a type runs: the routines that step by
// frame index need them (the wind blower's two looks of two frames each and
// the frame that sends it back, the spark launcher's and child spawner's
// second frame, the drop's fall of 28 frames).
int FramesOf(int type) {
  if (type == 47) return 5;
  if (type == 55) return 4;
  return 2;
}

// The body colour of a bank's ordinary enemies.
std::uint32_t BankColour(int bank) {
  const std::uint32_t colours[] = {Rgb(90, 180, 90), Rgb(200, 90, 40), Rgb(170, 80, 200), Rgb(60, 170, 180)};
  return colours[bank];
}

// Spikes along the edges of a slab of 24 x 26 at (x + 4, y + 6): what hurts
// on contact.
void Spikes(Canvas& c, int x, int y) {
  const std::uint32_t spike = Rgb(240, 240, 240);
  for (int sx = 0; sx < 24; sx += 6) c.FillTriangle(x + 4 + sx, y + 6, x + 7 + sx, y + 1, x + 10 + sx, y + 6, spike);
  for (int sy = 0; sy < 24; sy += 6) {
    c.FillTriangle(x + 4, y + 8 + sy, x, y + 11 + sy, x + 4, y + 14 + sy, spike);
    c.FillTriangle(x + 28, y + 8 + sy, x + 31, y + 11 + sy, x + 28, y + 14 + sy, spike);
  }
}

// One figure in the 32 x 32 cell at (x, y); `pose` 1 is the second frame of
// a two-frame wiggle (eyes and feet shift).
void SmallFigure(Canvas& c, int x, int y, int bank, int type, int pose) {
  const Look look = LookOf(type);
  const std::uint32_t body = BankColour(bank);
  const int shift = pose;
  switch (look.role) {
    case Role::Creature:
    case Role::Tall:
      c.FillCircle(x + 16, y + 19, 11, body);
      c.FillRect(x + 8 + shift, y + 28, 5, 4, kInk);  // feet
      c.FillRect(x + 19 - shift, y + 28, 5, 4, kInk);
      c.FillCircle(x + 12, y + 15, 3, kWhite);  // eyes
      c.FillCircle(x + 20, y + 15, 3, kWhite);
      c.FillRect(x + 12 + shift, y + 15, 2, 2, kInk);
      c.FillRect(x + 20 + shift, y + 15, 2, 2, kInk);
      break;
    case Role::Gun:
      c.FillRect(x + 5, y + 12, 22, 20, Rgb(90, 96, 70));
      c.Outline(x + 5, y + 12, 22, 20, kInk);
      c.FillRect(x + 1 - shift, y + 16, 10, 5, kInk);  // barrel
      c.FillCircle(x + 21, y + 17, 3, Rgb(250, 70, 60));
      break;
    case Role::Platform:
    case Role::Block:
      if (!(look.flags & kPatternHarmless)) {
        // Stood on or not, it hurts: dark red, black-striped, spiked.
        c.FillRect(x + 4, y + 6, 24, 26, Rgb(130, 30, 30));
        for (int sx = 0; sx < 24; sx += 8) c.FillRect(x + 4 + sx + shift, y + 12, 4, 20, kInk);
        c.Outline(x + 4, y + 6, 24, 26, kInk, 2);
        Spikes(c, x, y);
      } else if (look.role == Role::Platform) {
        // The standing surface is the top of the pattern's 26-pixel box.
        c.FillRect(x + 4, y + 6, 24, 26, Rgb(120, 124, 140));
        for (int sx = 0; sx < 24; sx += 6) c.FillRect(x + 4 + sx + shift, y + 6, 3, 5, Rgb(250, 210, 40));
        c.Outline(x + 4, y + 6, 24, 26, kInk, 2);
      } else {
        c.FillRect(x + 4, y + 6, 24, 26, Rgb(170, 120, 70));
        c.Outline(x + 4, y + 6, 24, 26, kInk, 2);
        c.FillRect(x + 8, y + 14, 16, 2, kInk);
      }
      break;
    case Role::Prop:
      c.FillRect(x + 7, y + 14, 18, 18, Rgb(150, 110, 70));
      c.Outline(x + 7, y + 14, 18, 18, Rgb(90, 60, 40));
      c.FillRect(x + 7, y + 22, 18, 2, Rgb(90, 60, 40));
      break;
    case Role::Plain:
      c.FillRect(x + 4, y + 6, 24, 26, body);
      c.Outline(x + 4, y + 6, 24, 26, kInk);
      break;
    case Role::Unseen:
      break;
    case Role::Boss:
    case Role::BossObject:
      c.FillCircle(x + 16, y + 18, 12 - shift, body);
      c.Outline(x + 6, y + 8, 20, 20, kInk);
      break;
  }
}

// The big picture of boss 100 + i in a 64 x 64 cell, far larger than
// anything else on screen: one of four shapes (by i / 8) in one of eight
// colours (by i mod 8), so no two bosses look alike, the eight stage bosses
// of the boss rush least of all.
void BossFigure(Canvas& c, int x, int y, int type, int pose) {
  static constexpr std::uint32_t kBodies[8] = {Rgb(210, 50, 40),  Rgb(220, 120, 30), Rgb(200, 190, 40),
                                               Rgb(70, 170, 60),  Rgb(40, 150, 170), Rgb(60, 80, 210),
                                               Rgb(150, 60, 200), Rgb(210, 70, 150)};
  const int i = type - 100;
  const std::uint32_t body = kBodies[i % 8];
  const std::uint32_t eye = Rgb(255, 240, 80);
  switch (i / 8 % 4) {
    case 0:  // horned block
      c.FillTriangle(x + 14, y + 4 + pose, x + 22, y + 18, x + 12, y + 18, Rgb(250, 230, 120));
      c.FillTriangle(x + 50, y + 4 + pose, x + 52, y + 18, x + 42, y + 18, Rgb(250, 230, 120));
      c.FillRect(x + 8, y + 14, 48, 42, body);
      c.Outline(x + 8, y + 14, 48, 42, kInk, 2);
      c.FillRect(x + 12, y + 56, 12, 8, kInk);
      c.FillRect(x + 40, y + 56, 12, 8, kInk);
      c.FillRect(x + 18, y + 22, 10, 6, eye);
      c.FillRect(x + 36, y + 22, 10, 6, eye);
      c.FillRect(x + 24 - pose, y + 38, 16, 4, kInk);
      break;
    case 1:  // round, one great eye
      c.FillCircle(x + 32, y + 34, 27, kInk);
      c.FillCircle(x + 32, y + 34, 25, body);
      c.FillCircle(x + 32, y + 28, 10, Rgb(250, 250, 250));
      c.FillCircle(x + 32 + pose * 2, y + 28, 5, kInk);
      c.FillRect(x + 14, y + 58, 10, 6, kInk);
      c.FillRect(x + 40, y + 58, 10, 6, kInk);
      break;
    case 2:  // hooded and tall
      c.FillTriangle(x + 32, y + 1, x + 6, y + 60, x + 58, y + 60, kInk);
      c.FillTriangle(x + 32, y + 5, x + 10, y + 58, x + 54, y + 58, body);
      c.FillRect(x + 24, y + 30, 6, 6, eye);
      c.FillRect(x + 34, y + 30, 6, 6, eye);
      c.FillRect(x + 16 + pose, y + 58, 32, 6, kInk);
      break;
    default:  // wide, with claws
      c.FillRect(x + 4, y + 24, 56, 32, body);
      c.Outline(x + 4, y + 24, 56, 32, kInk, 2);
      c.FillCircle(x + 6, y + 16 + pose, 7, body);
      c.FillCircle(x + 58, y + 16 + pose, 7, body);
      c.FillRect(x + 18, y + 30, 8, 8, eye);
      c.FillRect(x + 38, y + 30, 8, 8, eye);
      c.FillRect(x + 10, y + 56, 8, 8, kInk);
      c.FillRect(x + 28, y + 56, 8, 8, kInk);
      c.FillRect(x + 46, y + 56, 8, 8, kInk);
      break;
  }
}

// The tall walker, 112 pixels, in a 32 x 128 strip.
void TallFigure(Canvas& c, int x, int y, int pose) {
  const std::uint32_t body = BankColour(3);
  c.FillRect(x + 6, y + 16, 20, 100, body);
  c.Outline(x + 6, y + 16, 20, 100, kInk);
  c.FillCircle(x + 16, y + 26, 8, body);
  c.FillCircle(x + 13 + pose, y + 24, 2, kWhite);
  c.FillCircle(x + 19 + pose, y + 24, 2, kWhite);
  c.FillRect(x + 6 + pose, y + 116, 7, 12, kInk);
  c.FillRect(x + 19 - pose, y + 116, 7, 12, kInk);
}

PatternFrameEntry Frame(int image, int left, int top, int width, int height, std::int16_t duration) {
  PatternFrameEntry f;
  f.image = static_cast<std::int16_t>(image);
  f.left = left;
  f.top = top;
  f.right = left + width - 1;
  f.bottom = top + height - 1;
  f.anchorX = static_cast<std::int16_t>(left + width / 2);
  f.anchorY = static_cast<std::int16_t>(top + height - 1);
  f.duration = duration;
  return f;
}

// Every enemy and boss pattern carries animations 0-18: 18 is the highest
// number any behaviour routine selects, so no routine switches to an
// animation its pattern lacks (which would draw nothing).
constexpr int kEnemyAnimations = 19;
constexpr std::int16_t kFrameDuration = 6;
// Image 0 of a bank: 64 cells of 32 x 32 in pose 0 on the left half and pose 1
// on the right; image 1: the large figures.
constexpr int kSecondPose = 256;

std::string BankPath(int bank, int n, const char* extension) {
  char name[48];
  std::snprintf(name, sizeof name, "data/enemy/enemy%04d/%04d.%s", bank, n, extension);
  return name;
}

std::vector<std::uint8_t> SmallImage(int bank) {
  Canvas c(512, 256);
  for (int cell = 0; cell < 64; ++cell) {
    const int x = (cell % 8) * 32, y = (cell / 8) * 32;
    SmallFigure(c, x, y, bank, 100 * bank + cell, 0);
    SmallFigure(c, kSecondPose + x, y, bank, 100 * bank + cell, 1);
  }
  return c.ToBmp();
}

// Bank 1: bosses in 64 x 64 cells, two poses side by side (512 x 512).
// Bank 3: the tall walker's two poses.
std::vector<std::uint8_t> LargeImage(int bank) {
  if (bank == 1) {
    Canvas c(512, 512);
    for (int cell = 0; cell < 32; ++cell) {
      const int x = (cell % 4) * 64, y = (cell / 4) * 64;
      BossFigure(c, x, y, 100 + cell, 0);
      BossFigure(c, kSecondPose + x, y, 100 + cell, 1);
    }
    return c.ToBmp();
  }
  Canvas c(64, 128);
  TallFigure(c, 0, 0, 0);
  TallFigure(c, 32, 0, 1);
  return c.ToBmp();
}

// A boss has the hit points of a real fight (28 for the few that are only
// figures); boss 124's first form fights until 140 and then hands over to the
// boss, so it needs more than that. Everything else falls to a few shots.
std::int16_t HitPointsOf(int type, const Look& look) {
  if (type / 100 == 1) return look.flags & kPatternNeverCulled ? 280 : 28;
  if (type == 245) return 280;
  return 3;
}

PatternSpec EnemyPattern(int bank, int index) {
  const int type = 100 * bank + index;
  const Look look = LookOf(type);
  PatternSpec p;
  p.kind = static_cast<std::int16_t>(type);
  p.width = 24;
  p.height = look.role == Role::Tall ? 112 : 26;
  p.hitPoints = HitPointsOf(type, look);
  p.attack = 2;
  p.damagePercent.fill(100);
  p.bodyBox = {-p.width / 2, -p.height, p.width / 2, 0};
  p.attackBox = p.bodyBox;
  p.flags = look.flags;
  p.animationCount = kEnemyAnimations;
  // Types whose timing the tests of the play world pin keep one frame.
  const bool still = bank == 1 || bank == 2 || type == 344 || type == 5 || type == 6 || type == 7;
  const int frames = still ? 1 : FramesOf(type);
  for (int a = 0; a < kEnemyAnimations; ++a) {
    PatternAnimationRecord record{static_cast<std::uint32_t>(a), {}};
    for (int f = 0; f < frames; ++f) {
      const int pose = f % 2 == 0 ? 0 : kSecondPose;
      PatternFrameEntry frame;
      if (bank == 1 && index < 32) {
        frame = Frame(1, pose + (index % 4) * 64, (index / 4) * 64, 64, 64, kFrameDuration);
      } else if (look.role == Role::Tall) {
        frame = Frame(1, f % 2 == 0 ? 0 : 32, 0, 32, 128, kFrameDuration);
      } else {
        frame = Frame(0, pose + (index % 8) * 32, (index / 8) * 32, 32, 32, kFrameDuration);
      }
      if (type == 55) {
        // The drop falls through its cell in four steps of seven frames.
        frame.anchorY = static_cast<std::int16_t>(frame.anchorY - 6 * f);
      }
      record.frames.push_back(frame);
    }
    p.records.push_back(std::move(record));
  }
  return p;
}

}  // namespace

void AddEnemyBanks(ContentSet& set) {
  const int counts[] = {64, 25, 63, 53};
  for (int bank = 0; bank < 4; ++bank) {
    set.Add(BankPath(bank, 0, "bmp"), SmallImage(bank));
    if (bank == 1 || bank == 3) set.Add(BankPath(bank, 1, "bmp"), LargeImage(bank));
    for (int n = 0; n < counts[bank]; ++n) set.Add(BankPath(bank, n, "pat"), EncodePattern(EnemyPattern(bank, n)));
  }
}

}  // namespace mkdata

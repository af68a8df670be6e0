// The effect bank "data/effect": pattern n drives effect kind n (0-25). Its
// image holds eight rows of eight cells; row r is one colour, and its cells
// run from a large bright burst down to a small spark, so an animation that
// walks a row reads as a burst dying away.
#include <cstdio>
#include <string>

#include "tools/mkdata/canvas.h"
#include "tools/mkdata/content.h"
#include "tools/mkdata/patterns.h"

namespace mkdata {
namespace {

constexpr int kEffectKinds = 26;

struct EffectLook {
  int row;       // colour row of the image
  int frames;    // frames of animation 0
  int duration;  // of the first frame, which every frame of an effect keeps
  bool additive;
};

// Frame counts and durations that let each kind show what it does: the
// spinner (3) needs more than ten frames, the aura and the ring (12, 21) fade
// only in frames longer than 15 updates, the time stop (13) lasts 60 updates
// and the ring debris (24) loops.
constexpr EffectLook kLooks[kEffectKinds] = {
    {0, 4, 2, false}, {1, 4, 6, true},  {2, 4, 5, false}, {3, 12, 2, false}, {4, 4, 2, true},  {5, 4, 3, true},
    {1, 4, 2, true},  {6, 4, 2, false}, {7, 4, 2, false}, {2, 4, 3, false},  {3, 4, 5, false}, {4, 4, 1, true},
    {5, 2, 30, true}, {6, 1, 59, true}, {0, 4, 2, false}, {7, 4, 2, true},   {0, 4, 3, false}, {1, 4, 4, true},
    {2, 4, 4, true},  {3, 4, 1, true},  {4, 2, 20, true}, {5, 2, 30, true},  {6, 2, 20, true}, {7, 2, 16, false},
    {0, 4, 3, true},  {1, 4, 4, true},
};

void EffectCell(Canvas& c, int x, int y, int cell) {
  const std::uint32_t colours[8] = {Rgb(255, 240, 180), Rgb(255, 170, 60),  Rgb(170, 150, 130), Rgb(140, 220, 255),
                                    Rgb(255, 110, 90),  Rgb(190, 140, 255), Rgb(120, 255, 170), Rgb(250, 250, 250)};
  const int row = cell / 8, step = cell % 8;
  const int radius = 14 - step * 3 / 2;  // 14 down to 4
  c.FillCircle(x + 16, y + 31 - radius, radius, colours[row]);
  if (radius > 6) c.FillCircle(x + 16, y + 31 - radius, radius / 2, Rgb(255, 255, 255));
}

}  // namespace

void AddEffectBank(ContentSet& set) {
  Canvas image(256, 256);
  for (int cell = 0; cell < 64; ++cell) EffectCell(image, (cell % 8) * 32, (cell / 8) * 32, cell);
  set.Add("data/effect/0000.bmp", image.ToBmp());
  for (int n = 0; n < kEffectKinds; ++n) {
    const EffectLook& look = kLooks[n];
    PatternSpec p;
    p.kind = static_cast<std::int16_t>(n);
    p.width = 32;
    p.height = 32;
    p.bodyBox = {-16, -32, 16, 0};
    p.attackBox = p.bodyBox;
    p.animationCount = 1;
    PatternAnimationRecord record{0, {}};
    for (int f = 0; f < look.frames; ++f) {
      record.frames.push_back(CellFrame(look.row * 8 + f % 8, static_cast<std::int16_t>(look.duration),
                                        static_cast<std::int16_t>(look.additive ? 1 : 0)));
    }
    p.records.push_back(std::move(record));
    char path[40];
    std::snprintf(path, sizeof path, "data/effect/%04d.pat", n);
    set.Add(path, EncodePattern(p));
  }
}

}  // namespace mkdata

// Extra enemy-bullet patterns beside the bullet bank's shapes: flat squares
// from a second image, drawn with each of the frame blend settings, so the
// blends can be told apart on screen.
#include <cstdio>
#include <string>

#include "tools/mkdata/canvas.h"
#include "tools/mkdata/content.h"
#include "tools/mkdata/patterns.h"

namespace mkdata {
namespace {

constexpr const char* kFolder = "data/enemy/bullet0000";
constexpr std::uint32_t kSquare = Rgb(200, 100, 40);

// Patterns 60-62: one 32 x 32 square of image 1, additive setting 1, 0 and 2.
constexpr struct {
  int pattern;
  std::int16_t additive;
} kSquares[] = {{60, 1}, {61, 0}, {62, 2}};

}  // namespace

void AddEnemyBulletSquares(ContentSet& set) {
  Canvas image(32, 32, kSquare);
  set.Add(std::string(kFolder) + "/0001.bmp", image.ToBmp());
  for (const auto& square : kSquares) {
    PatternSpec p;
    p.kind = static_cast<std::int16_t>(square.pattern);
    p.width = 32;
    p.height = 32;
    p.bodyBox = {-16, -32, 16, 0};
    p.attackBox = p.bodyBox;
    p.animationCount = 1;
    PatternFrameEntry frame = CellFrame(0, 4, square.additive);
    frame.image = 1;
    p.records.push_back({0, {frame}});
    char name[16];
    std::snprintf(name, sizeof name, "/%04d.pat", square.pattern);
    set.Add(std::string(kFolder) + name, EncodePattern(p));
  }
}

}  // namespace mkdata

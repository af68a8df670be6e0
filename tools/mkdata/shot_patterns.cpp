// The shot bank's pattern for the option's dive shot (pattern 45), which
// the shared shape bank of data/bullet stops short of.
#include <string>

#include "tools/mkdata/content.h"
#include "tools/mkdata/patterns.h"

namespace mkdata {

void AddShotPatterns(ContentSet& set) {
  constexpr std::int16_t kDive = 45;
  constexpr std::int16_t kSize = 12;
  PatternSpec p;
  p.kind = kDive;
  p.attack = 0;
  p.width = kSize;
  p.height = kSize;
  p.hitPoints = 1;
  p.damagePercent.fill(100);
  p.bodyBox = {-kSize / 2, -kSize, kSize / 2, 0};
  p.attackBox = p.bodyBox;
  p.animationCount = 2;
  for (std::uint32_t a = 0; a < p.animationCount; ++a) p.records.push_back({a, {CellFrame(kDive, 4)}});
  set.Add("data/bullet/0045.pat", EncodePattern(p));
}

}  // namespace mkdata

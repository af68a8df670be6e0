/*
 * Checks how CActor steps its animations, what it does with animations its pattern lacks, and how
 * it builds and compares hit rectangles. Each test builds a Pattern whose frames carry only
 * durations, points the actor's pattern at it and calls SetAnimation before Animate or
 * AnimateOnce.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/objects/actor.h"
#include "game/world/pattern.h"

namespace {

// Each inner list becomes one sequence, and each number becomes the duration of one frame; the
// frames' other fields keep their defaults.
Pattern WithAnimations(const std::vector<std::vector<std::int16_t>>& durations) {
  Pattern p;
  for (const auto& animation : durations) {
    auto& frames = p.sequences.emplace_back();
    for (auto d : animation) frames.emplace_back().duration = d;
  }
  return p;
}

TEST(Actor, AOneFrameAnimationHoldsItsFrameForDurationPlusOneCalls) {
  Pattern p = WithAnimations({{3}});
  CActor a;
  a.pattern = &p;
  a.SetAnimation(0);
  for (int call = 1; call <= 8; ++call) {
    a.Animate();
    EXPECT_EQ(a.frameIndex, 0);
    // With duration 3 the tick runs 1, 2, 3, then 0 on the fourth call, so the frame lasts
    // duration plus one calls.
    EXPECT_EQ(a.tick, call % 4) << call;
  }
  CActor once;
  once.pattern = &p;
  once.SetAnimation(0);
  std::vector<bool> ended;
  for (int call = 0; call < 8; ++call) ended.push_back(once.AnimateOnce());
  // AnimateOnce reports the end on the call where the tick wraps, then goes on from the start
  // again.
  EXPECT_EQ(ended, (std::vector<bool>{false, false, false, true, false, false, false, true}));
  EXPECT_EQ(once.frame, &p.sequences[0][0]);
}

TEST(Actor, AnimateLoopsAndAnimateOnceEndsOnlyAfterTheLastFramesDuration) {
  Pattern p = WithAnimations({{0, 2, 1}});
  CActor a;
  a.pattern = &p;
  a.SetAnimation(0);
  std::vector<int> frames;
  for (int call = 0; call < 7; ++call) {
    a.Animate();
    frames.push_back(a.frameIndex);
  }
  // Frame 0 for 1 call, frame 1 for 3, frame 2 for 2, then back to 0.
  EXPECT_EQ(frames, (std::vector<int>{1, 1, 1, 2, 2, 0, 1}));

  CActor once;
  once.pattern = &p;
  once.SetAnimation(0);
  int calls = 0;
  while (!once.AnimateOnce()) ++calls;
  EXPECT_EQ(calls, 5);  // 1 + 3 calls to reach the last frame, then its 2 - 1 quiet calls
  EXPECT_EQ(once.frameIndex, 2);
  EXPECT_EQ(once.frame, &p.sequences[0][2]);
}

TEST(Actor, AnimationsAPatternLacksDrawNothingAndNeverAdvance) {
  Pattern p = WithAnimations({{1}, {}});
  CActor a;
  a.pattern = &p;
  // Covers an empty sequence (1), an index past the last sequence (2) and a negative index (-1).
  for (std::int16_t n : {1, 2, -1}) {
    a.SetAnimation(n);
    EXPECT_EQ(a.frame, nullptr) << n;
    EXPECT_EQ(a.frameCount, 0) << n;
    a.Animate();
    EXPECT_TRUE(a.AnimateOnce()) << n;
    EXPECT_EQ(a.frameIndex, 0) << n;
  }
  a.SetAnimation(0);
  a.SetFrame(5);
  EXPECT_EQ(a.frame, nullptr);
  CActor noPattern;
  noPattern.SetAnimation(0);
  EXPECT_EQ(noPattern.frame, nullptr);
}

TEST(Actor, HitRectsTruncateThePositionAndMirrorWhenFacingLeft) {
  CActor a;
  a.x = 100.7f;
  a.y = 200.9f;
  const std::int32_t box[4] = {-8, -32, 16, 0};
  std::int32_t r[4];
  a.direction = -1;
  a.GetHitRect(r, box);
  // Facing left mirrors the box around the truncated x of 100: the left edge is 100 - 16 = 84 and
  // the right edge is 100 + 8 = 108.
  EXPECT_EQ(r[0], 84);
  EXPECT_EQ(r[2], 108);
  EXPECT_EQ(r[1], 168);
  EXPECT_EQ(r[3], 200);
  a.direction = 1;
  a.GetHitRect(r, box);
  EXPECT_EQ(r[0], 92);
  EXPECT_EQ(r[2], 116);

  const std::int32_t left[4] = {0, 0, 10, 10};
  const std::int32_t touching[4] = {10, 5, 20, 15};
  const std::int32_t apart[4] = {11, 0, 20, 10};
  // Edges that meet at x 10 count as overlapping, but a gap at 11 does not.
  EXPECT_TRUE(CActor::RectsOverlap(left, touching));
  EXPECT_FALSE(CActor::RectsOverlap(left, apart));
  EXPECT_FALSE(CActor::RectsOverlap(apart, left));
}

}  // namespace

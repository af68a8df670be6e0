/*
 * Keeps an actor's animation state in step with its pattern. SetAnimation and SetFrame look frames
 * up through FrameAt, which yields null for an animation or index out of range, and Animate and
 * AnimateOnce advance tick, frameIndex, frame and duration together. The rest maps pattern boxes
 * onto position and facing, and sets the sprite angle from velocity.
 */
#include "game/objects/actor.h"

#include <cmath>

#include "engine/util/angles.h"
#include "game/world/pattern.h"

AnimFrame* CActor::FrameAt(std::int32_t i) const {
  // A negative or too-large animation number, or a missing pattern, gives no frame.
  if (!pattern || animation < 0 || static_cast<std::size_t>(animation) >= pattern->sequences.size()) return nullptr;
  auto& frames = pattern->sequences[static_cast<std::size_t>(animation)];
  if (i < 0 || static_cast<std::size_t>(i) >= frames.size()) return nullptr;
  return &frames[static_cast<std::size_t>(i)];
}

void CActor::SetAnimation(std::int16_t n) {
  animation = n;
  frameIndex = 0;
  tick = 0;
  const bool known = pattern && n >= 0 && static_cast<std::size_t>(n) < pattern->sequences.size();
  frameCount = known ? static_cast<std::int32_t>(pattern->sequences[static_cast<std::size_t>(n)].size()) : 0;
  frame = FrameAt(0);
  duration = frame ? frame->duration : 0;
}

void CActor::SetFrame(std::int16_t i) {
  frameIndex = i;
  tick = 0;
  frame = FrameAt(i);
  duration = frame ? frame->duration : 0;
}

void CActor::Animate() {
  if (!frame) return;
  // A frame is shown for duration + 1 calls: with duration 2, calls 1 and 2 return here and call 3
  // advances.
  if (++tick <= duration) return;
  tick = 0;
  if (++frameIndex >= frameCount) frameIndex = 0;
  frame = FrameAt(frameIndex);
  duration = frame ? frame->duration : 0;
}

bool CActor::AnimateOnce() {
  if (!frame) return true;
  if (++tick <= duration) return false;
  tick = 0;
  // With frameCount 3 at index 2 it reports the end and keeps the last frame; the clamp also pulls
  // back an index that SetFrame set past the end.
  if (frameIndex + 1 >= frameCount) {
    frameIndex = frameCount - 1;
    return true;
  }
  ++frameIndex;
  frame = FrameAt(frameIndex);
  duration = frame ? frame->duration : 0;
  return false;
}

void CActor::GetHitRect(std::int32_t out[4], const std::int32_t box[4]) const {
  const auto px = static_cast<std::int32_t>(x);
  const auto py = static_cast<std::int32_t>(y);
  if (direction > 0) {
    out[0] = px + box[0];
    out[2] = px + box[2];
  } else {
    // Facing left mirrors the box: box left -4 and right 10 at x 100 give 90 to 104.
    out[0] = px - box[2];
    out[2] = px - box[0];
  }
  out[1] = py + box[1];
  out[3] = py + box[3];
}

bool CActor::RectsOverlap(const std::int32_t a[4], const std::int32_t b[4]) {
  // The comparisons are strict, so rectangles that share an edge count as overlapping.
  return !(a[0] > b[2] || b[0] > a[2] || a[1] > b[3] || b[1] > a[3]);
}

void CActor::FaceVelocity() {
  // With the float nearest pi a velocity straight left gives exactly 180.
  angle = angles::DegreesFromRadians(static_cast<float>(std::atan2(static_cast<double>(vy), static_cast<double>(vx))));
}

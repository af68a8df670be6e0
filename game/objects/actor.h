#pragma once
// The animated, positioned sprite instance inside every play object: pattern,
// current frame, bottom-centre position, velocity and drawing state.
#include <cstdint>

struct AnimFrame;
struct Pattern;

class CActor {
 public:
  // Starts animation n at its first frame. An animation the pattern lacks (or
  // one without frames) leaves no current frame: nothing is drawn and the
  // animation does not advance.
  void SetAnimation(std::int16_t n);
  // Jumps to frame i of the current animation; frameCount is kept.
  void SetFrame(std::int16_t i);
  // Advances one call; a frame is shown for duration + 1 calls and the
  // animation loops.
  void Animate();
  // Like Animate, but holds the last frame and reports true once its duration
  // has passed (and on every call after that). Without frames it reports true.
  bool AnimateOnce();
  CActor* SetPattern(Pattern* p) {
    pattern = p;
    return this;
  }
  // Turns the sprite to the velocity: angle := atan2(vy, vx) in degrees
  // (-180 to 180, 90 pointing down the screen).
  void FaceVelocity();
  // Draws the current frame at its place on screen with the actor's facing,
  // scale, angle, pivot and alpha, honouring the frame's additive flag. The
  // frame's sprite is shared with every object showing it, so each setting
  // is made afresh (game/objects/actor_draw.cpp).
  void DrawFrame(float cameraX, float cameraY) const;
  // Places a pattern box (left, top, right, bottom relative to the bottom
  // centre, facing right) at the actor, mirrored when it faces left.
  void GetHitRect(std::int32_t out[4], const std::int32_t box[4]) const;
  // Touching edges overlap.
  static bool RectsOverlap(const std::int32_t a[4], const std::int32_t b[4]);

  // Tile tests on the box x - width/2 ... x + width/2, y - height ... y
  // against the world's stage map (game/stage/tile_query_actor.cpp).
  // 1 floor, 2 ladder top, 0 none; on a landing y is snapped and vy := 0.
  std::int8_t LandOnFloor();
  std::int8_t ProbeFloor() const;
  // Every column of the box has a floor or a ladder top below (false rising).
  bool IsFullySupported() const;
  // Walls in the direction of motion; HitWallStop also stops vx.
  bool HitWallStop();
  bool HitWall() const;
  // Head bumps with 4-pixel corner insets; the push form nudges past corners.
  bool HitCeilingPush();
  bool HitCeiling() const;
  // 0 none, 1-4 ladder tiles along the body, 255 a ladder top just below.
  std::uint8_t ProbeLadder() const;
  bool IsOnScreen() const;
  bool IsNearScreen(float margin) const;

  Pattern* pattern = nullptr;
  AnimFrame* frame = nullptr;
  float x = 0.0f;
  float y = 0.0f;
  float vx = 0.0f;
  float vy = 0.0f;
  float pivotX = 0.0f;
  float pivotY = 0.0f;
  float scale = 1.0f;
  float angle = 0.0f;
  std::int32_t animation = 0;
  std::int32_t frameIndex = 0;
  std::int32_t tick = 0;
  std::int32_t duration = 0;
  std::int32_t frameCount = 0;
  std::int8_t direction = 1;
  std::uint8_t alpha = 255;
  std::int32_t height = 0;
  std::int32_t width = 0;

 private:
  // The frame at index i of the current animation, or null when it has none.
  AnimFrame* FrameAt(std::int32_t i) const;
};

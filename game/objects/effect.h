#pragma once
// A short-lived visual effect: explosions, sparks, debris, puffs, trails,
// rings, auras and fades. It steps its own animation once and moves itself;
// its kind (the pattern's kind) picks the behaviour routine.
#include <cstdint>

#include "game/objects/actor.h"
#include "game/objects/kind_routines.h"
#include "game/objects/ref_counted.h"

struct Pattern;

class CEffect : public CRefCounted, public CActor {
 public:
  static constexpr int kKinds = 26;

  CEffect(Pattern* pattern, float x, float y, std::int8_t direction, float angle);
  ~CEffect() = default;
  CEffect(const CEffect&) = delete;
  CEffect& operator=(const CEffect&) = delete;

  // Runs the routine of `kind`; kind 14 and kinds outside 0-25 run kind 0.
  void Update();
  void Draw(float cameraX, float cameraY);

  std::int16_t kind = 0;
  std::int32_t word1 = 0;  // a heading in whole degrees (kinds 2 and 5)
  std::int32_t word2 = 0;  // speed in tenths of a pixel (2 and 5), ring radius (1)

 private:
  // The routine of each kind (effect.cpp).
  static const KindRow<CEffect> kRows[kKinds];

  // --- effect_kinds.cpp ---
  void Behaviour00();
  void Behaviour01();
  void Behaviour02();
  void Behaviour03();
  void Behaviour04();
  void Behaviour05();
  void Behaviour06();
  void Behaviour07();
  void Behaviour08();
  void Behaviour09();
  void Behaviour10();
  void Behaviour11();
  void Behaviour12();
  void Behaviour13();
  void Behaviour15();
  void Behaviour16();
  void Behaviour17();
  void Behaviour18();
  void Behaviour19();
  void Behaviour20();
  void Behaviour21();
  void Behaviour22();
  void Behaviour23();
  void Behaviour24();
  void Behaviour25();

  // The one-pass step: tick, then (step 2 alone) the frame change or the end
  // after the last frame. Every frame lasts the first frame's duration + 1.
  void Step();
  void StepFrame();
  // Advances to the next frame without touching `duration`.
  void ShowFrame(std::int32_t index);
  // True before the first tick of the current frame.
  bool FirstTick() const { return tick == 0; }
  bool AtBirth() const { return frameIndex == 0 && tick == 0; }
  // Ends the effect; a second end in the same update releases nothing more.
  void End();
  // alpha -= n, never below 0.
  void FadeBy(int n);
  // x += direction * speed along the sprite angle; y the same, optionally
  // mirrored too (kind 10).
  void MoveAlongAngle(float speed, bool mirrorY);

  bool ended_ = false;
};

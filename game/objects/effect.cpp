#include "game/objects/effect.h"

#include "game/objects/kind_routines.h"
#include "game/world/pattern.h"

CEffect::CEffect(Pattern* p, float px, float py, std::int8_t dir, float spriteAngle) {
  pattern = p;
  SetAnimation(0);
  x = px;
  y = py;
  direction = dir;
  vx = vy = 0.0f;
  scale = 1.0f;
  angle = spriteAngle;
  alpha = 255;
  kind = p ? p->kind : 0;
  width = p ? p->width : 0;
  height = p ? p->height : 0;
}

// Kind 14 has no routine of its own and runs kind 0's.
const CEffect::Routine CEffect::kRoutines[kKinds] = {
    &CEffect::Behaviour00, &CEffect::Behaviour01, &CEffect::Behaviour02, &CEffect::Behaviour03, &CEffect::Behaviour04,
    &CEffect::Behaviour05, &CEffect::Behaviour06, &CEffect::Behaviour07, &CEffect::Behaviour08, &CEffect::Behaviour09,
    &CEffect::Behaviour10, &CEffect::Behaviour11, &CEffect::Behaviour12, &CEffect::Behaviour13, &CEffect::Behaviour00,
    &CEffect::Behaviour15, &CEffect::Behaviour16, &CEffect::Behaviour17, &CEffect::Behaviour18, &CEffect::Behaviour19,
    &CEffect::Behaviour20, &CEffect::Behaviour21, &CEffect::Behaviour22, &CEffect::Behaviour23, &CEffect::Behaviour24,
    &CEffect::Behaviour25};

void CEffect::Update() {
  if (!frame) {  // an animation without frames has nothing to show
    End();
    return;
  }
  RunKindRoutine(*this, kRoutines, kind, &CEffect::Behaviour00);
}

void CEffect::Draw(float cameraX, float cameraY) { DrawFrame(cameraX, cameraY); }

void CEffect::Step() {
  ++tick;
  StepFrame();
}

void CEffect::StepFrame() {
  if (tick <= duration) return;
  tick = 0;
  if (frameIndex >= frameCount - 1) {
    End();
    return;
  }
  ShowFrame(frameIndex + 1);
}

void CEffect::ShowFrame(std::int32_t index) {
  frameIndex = index;
  auto& frames = pattern->sequences[static_cast<std::size_t>(animation)];
  frame = index >= 0 && static_cast<std::size_t>(index) < frames.size() ? &frames[static_cast<std::size_t>(index)]
                                                                        : nullptr;
}

void CEffect::End() {
  if (ended_) return;
  ended_ = true;
  Release();
}

void CEffect::FadeBy(int n) { alpha = alpha > n ? static_cast<std::uint8_t>(alpha - n) : 0; }

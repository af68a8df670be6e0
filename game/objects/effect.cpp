/*
 * Builds effects and sends each update to the routine of the effect's kind through kRows, which is
 * checked at compile time to be in kind order. Step and StepFrame give the one-pass animation:
 * each frame lasts duration + 1 ticks, with duration taken once from the first frame because
 * ShowFrame leaves it alone, and the effect ends after its last frame. End releases at most once,
 * so a routine may call it twice in one update.
 */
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
  // Without a pattern the kind is 0 and there is no frame, so the first update ends it.
  kind = p ? p->kind : 0;
  width = p ? p->width : 0;
  height = p ? p->height : 0;
}

// Kind 14 has no routine of its own and runs kind 0's.
constexpr KindRow<CEffect> CEffect::kRows[kKinds] = {
    {0, &CEffect::Behaviour00, "the shrinking puff"},
    {1, &CEffect::Behaviour01, "the burst"},
    {2, &CEffect::Behaviour02, "the debris"},
    {3, &CEffect::Behaviour03, "the spinner"},
    {4, &CEffect::Behaviour04, "the growing fade"},
    {5, &CEffect::Behaviour05, "the spark"},
    {6, &CEffect::Behaviour06, "the fast growing fade"},
    {7, &CEffect::Behaviour07, "the plain animation"},
    {8, &CEffect::Behaviour08, "the quick fade"},
    {9, &CEffect::Behaviour09, "the drift along its angle"},
    {10, &CEffect::Behaviour10, "the slow drift"},
    {11, &CEffect::Behaviour11, "the fast drift"},
    {12, &CEffect::Behaviour12, "the aura on the player"},
    {13, &CEffect::Behaviour13, "the time stop's ring of shots"},
    {14, &CEffect::Behaviour00, "the shrinking puff (no routine of its own)"},
    {15, &CEffect::Behaviour15, "the growing quick fade"},
    {16, &CEffect::Behaviour16, "the fade"},
    {17, &CEffect::Behaviour17, "the slow fade"},
    {18, &CEffect::Behaviour18, "the slow fade"},
    {19, &CEffect::Behaviour19, "the fastest drift"},
    {20, &CEffect::Behaviour20, "the growing fade that ends itself"},
    {21, &CEffect::Behaviour21, "the turning ring"},
    {22, &CEffect::Behaviour22, "the growing slow fade"},
    {23, &CEffect::Behaviour23, "the fade-in"},
    {24, &CEffect::Behaviour24, "the ring debris"},
    {25, &CEffect::Behaviour25, "the large fade"},
};

void CEffect::Update() {
  if (!frame) {  // an animation without frames has nothing to show
    End();
    return;
  }
  static_assert(RowsInKindOrder(kRows));
  // A kind with no row runs Behaviour00.
  RunKindRoutine(*this, kRows, kind, &CEffect::Behaviour00);
}

void CEffect::Draw(float cameraX, float cameraY) { DrawFrame(cameraX, cameraY); }

void CEffect::Step() {
  ++tick;
  StepFrame();
}

void CEffect::StepFrame() {
  if (tick <= duration) return;
  tick = 0;
  // With 4 frames and duration 3 each frame takes 4 steps, and the effect ends on the 16th.
  if (frameIndex >= frameCount - 1) {
    End();
    return;
  }
  ShowFrame(frameIndex + 1);
}

void CEffect::ShowFrame(std::int32_t index) {
  frameIndex = index;
  // Only reached with a frame shown, so pattern and animation were valid when SetAnimation ran.
  auto& frames = pattern->sequences[static_cast<std::size_t>(animation)];
  frame = index >= 0 && static_cast<std::size_t>(index) < frames.size() ? &frames[static_cast<std::size_t>(index)]
                                                                        : nullptr;
}

void CEffect::End() {
  if (ended_) return;
  ended_ = true;
  Release();
}

// alpha 30 with n 50 gives 0.
void CEffect::FadeBy(int n) { alpha = alpha > n ? static_cast<std::uint8_t>(alpha - n) : 0; }

#include "engine/util/math_tables.h"
#include "game/objects/effect.h"
#include "game/objects/player.h"
#include "game/world/world.h"

// The behaviour routines of the effect kinds. Each runs once per update and
// ends with the one-pass step unless it steps its own tick.

namespace {

// A fresh draw of Random() % n as a signed number.
std::int32_t Roll(std::uint32_t n) { return static_cast<std::int32_t>(Random() % n); }

constexpr std::int32_t kTimeStopShot = 39;  // the player-shot pattern of the time-stop ring

}  // namespace

void CEffect::MoveAlongAngle(float speed, bool mirrorY) {
  vx = CosDeg(angle) * speed;
  vy = SinDeg(angle) * speed;
  x += static_cast<float>(direction) * vx;
  y += mirrorY ? static_cast<float>(direction) * vy : vy;
}

// The plain puff: it shrinks through every frame from full size.
void CEffect::Behaviour00() {
  if (FirstTick()) scale = 1.0f;
  scale *= 0.85f;
  Step();
}

// The burst: sparks and a ring of puffs that widens to 50 pixels.
void CEffect::Behaviour01() {
  if (FirstTick()) {
    scale = 2.0f;
    for (int i = 0; i < 6; ++i) g_World.SpawnEffect(5, x, y, direction);
    g_World.SpawnEffect(6, x, y, direction);
    word2 = 10;
  }
  if (tick % 4 == 0) {
    const float a = static_cast<float>(10 * tick);
    const float r = static_cast<float>(word2);
    g_World.SpawnEffect(0, x + CosDeg(a) * r, y + SinDeg(a) * r, direction);
    g_World.SpawnEffect(0, x + CosDeg(a + 180.0f) * r, y + SinDeg(a + 180.0f) * r, direction);
    if (word2 < 50) word2 += 10;
  }
  scale *= 0.85f;
  Step();
}

// Debris thrown at a random heading, mostly upward.
void CEffect::Behaviour02() {
  scale = scale >= 0.005f ? scale - 0.005f : 0.0f;
  if (AtBirth()) {
    scale = 0.2f;
    word1 = Roll(360);
    word2 = 10 + Roll(70);
    vx = CosDeg(static_cast<float>(word1)) * static_cast<float>(word2) * 0.1f;
    vy = -SinDeg(static_cast<float>(word1)) * static_cast<float>(word2) * 0.1f;
  }
  x += vx;
  y += vy;
  Step();
}

// The spinner: it grows while it turns and is gone at its eleventh frame.
void CEffect::Behaviour03() {
  scale += 0.01f;
  angle += 25.0f;
  if (AtBirth()) angle = static_cast<float>(Roll(360));
  Step();
  if (frameIndex == 10) End();
}

void CEffect::Behaviour04() {
  scale += 0.15f;
  FadeBy(20);
  Step();
}

// The spark: a random heading and speed that slows by 0.2 pixels per update.
void CEffect::Behaviour05() {
  scale = scale >= 0.001f ? scale - 0.001f : 0.0f;
  if (AtBirth()) {
    angle = static_cast<float>(Roll(360));
    word1 = Roll(360);
    word2 = 40 + Roll(40);
    scale = 0.5f + static_cast<float>(Roll(100)) * 0.01f;
  }
  vx = CosDeg(static_cast<float>(word1)) * static_cast<float>(word2) * 0.1f;
  vy = -SinDeg(static_cast<float>(word1)) * static_cast<float>(word2) * 0.1f;
  x += vx;
  y += vy;
  if (word2 > 1) word2 -= 2;
  Step();
}

void CEffect::Behaviour06() {
  scale += 0.2f;
  FadeBy(20);
  Step();
}

void CEffect::Behaviour07() { Step(); }

void CEffect::Behaviour08() {
  FadeBy(50);
  Step();
}

void CEffect::Behaviour09() {
  MoveAlongAngle(3.0f, false);
  Step();
}

void CEffect::Behaviour10() {
  scale = 0.75f;
  MoveAlongAngle(0.8f, true);
  Step();
}

void CEffect::Behaviour11() {
  MoveAlongAngle(10.0f, false);
  Step();
}

// The aura: it stays on the player, spins and fades late in long frames.
void CEffect::Behaviour12() {
  ++tick;
  if (alpha > 25 && tick > 15) alpha = static_cast<std::uint8_t>(alpha - 25);
  angle += static_cast<float>(direction) * 30.0f;
  scale = 2.0f;
  if (g_World.player) {
    x = g_World.player->x;
    y = g_World.player->y - 24.0f;
  }
  StepFrame();
}

// The ring of the time stop: shots at radius 100 flying outward on even
// ticks, and shots at radius 300 aimed inward on every tick, each with a puff.
void CEffect::Behaviour13() {
  ++tick;
  if (tick > 59) End();
  const float a = static_cast<float>(3 * tick);
  if (tick % 2 == 0) {
    for (const float b : {a, a + 180.0f}) {
      const float px = x + CosDeg(b) * 100.0f, py = y + SinDeg(b) * 100.0f;
      g_World.SpawnPlayerShotWithParam(kTimeStopShot, px, py, 1, b);
      g_World.SpawnEffectWithParam(0, px, py, 1, 0.0f);
    }
  }
  for (const float b : {a, a + 180.0f}) {
    const float px = x + CosDeg(b) * 300.0f, py = y + SinDeg(b) * 300.0f;
    g_World.SpawnPlayerShotWithParam(kTimeStopShot, px, py, 1, b + 180.0f);
    g_World.SpawnEffectWithParam(0, px, py, 1, 0.0f);
  }
  StepFrame();
}

void CEffect::Behaviour15() {
  scale += 0.02f;
  FadeBy(50);
  Step();
}

void CEffect::Behaviour16() {
  FadeBy(25);
  Step();
}

void CEffect::Behaviour17() {
  FadeBy(13);
  Step();
}

void CEffect::Behaviour18() {
  FadeBy(13);
  Step();
}

void CEffect::Behaviour19() {
  MoveAlongAngle(12.0f, false);
  Step();
}

// Grows and fades out; gone once the fade is through, whatever its frame.
void CEffect::Behaviour20() {
  ++tick;
  scale += 0.05f;
  if (alpha < 14) {
    alpha = 0;
    End();
    return;
  }
  alpha = static_cast<std::uint8_t>(alpha - 13);
  StepFrame();
}

// The ring: it spins, grows and fades late in long frames.
void CEffect::Behaviour21() {
  ++tick;
  if (alpha > 25 && tick > 15) alpha = static_cast<std::uint8_t>(alpha - 25);
  angle += static_cast<float>(direction) * 30.0f;
  scale += 0.05f;
  StepFrame();
}

void CEffect::Behaviour22() {
  scale += 0.1f;
  ++tick;
  if (alpha < 11) {
    alpha = 0;
    End();
  } else {
    alpha = static_cast<std::uint8_t>(alpha - 10);
  }
  StepFrame();
}

// The fade-in: every frame starts transparent and large and closes in.
void CEffect::Behaviour23() {
  if (FirstTick()) {
    alpha = 0;
    scale = 2.0f;
  }
  scale *= 0.95f;
  if (alpha < 240) {
    alpha = static_cast<std::uint8_t>(alpha + 15);
  } else {
    End();
  }
  Step();
}

// Ring debris: it flies on, pulsing, looping its frames until it leaves the view.
void CEffect::Behaviour24() {
  if (AtBirth()) {
    scale = 1.5f;
    const float speed = angle >= 360.0f ? 2.0f : 4.0f;
    vx = CosDeg(angle) * speed;
    vy = SinDeg(angle) * speed;
  }
  x += vx;
  y += vy;
  scale -= 0.25f;
  if (scale < 1.0f) scale = 1.5f;
  if (!IsOnScreen()) {
    End();
    return;
  }
  ++tick;
  if (tick > duration) {
    tick = 0;
    ShowFrame(frameIndex + 1 < frameCount ? frameIndex + 1 : 0);
  }
}

void CEffect::Behaviour25() {
  scale = 3.0f;
  FadeBy(13);
  Step();
}

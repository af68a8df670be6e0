// The castle-boss skeleton: defeat start, hit and aim, entrance end, attack
// end and the standard defeat sequence (see castle_boss.h).
#include "enemies/castle_boss.h"

#include "enemies/behaviour_services.h"
#include "enemies/enemy_common.h"

namespace castle {
namespace {

using namespace enemy_rules;

// stateTimer counts from 0, so stateTimer 0 to 90 pass still and frames starts counting on the
// frame stateTimer is 91.
constexpr std::int32_t kStillFrames = 91;  // the boss stands in its defeat pose first
constexpr std::int32_t kExplosionEvery = 10;
constexpr std::int32_t kWhiteStartsAfter = 60;  // timer2 beyond which the white rises
// From frames 61 on, the white is painted first and raised after. Level 254 is painted on frames
// 315, then it becomes 255 and the falling step begins.
constexpr std::int32_t kWhiteTop = 254;         // the highest level painted while rising
constexpr std::int32_t kWhiteFall = 2;
constexpr std::int32_t kItemAfter = 60;  // frames from the white's end to the item
constexpr std::int32_t kExplosionHalfWidth = 80;
constexpr std::int32_t kExplosionHeight = 96;

enum DefeatStep : std::int32_t { kExploding = 0, kWhiteFalling = 1, kAfterWhite = 2 };

}  // namespace

void PaintWhite(std::int32_t level, std::int32_t depth) {
  world::SetFlash(static_cast<std::uint8_t>(level), 255, 255, 255, static_cast<std::uint8_t>(depth));
}

bool StartDefeatIfDown(CEnemy& e, const DefeatStart& d) {
  // With a non-zero flagValue the defeat starts once, because after that the flag makes this test
  // fail on later frames.
  if (e.hp >= 1 || e.*d.flag != 0) return false;
  if (d.stopsMusic) world::StopBGM();
  e.stateTimer = e.timer2 = e.counter = e.counter2 = e.phase = 0;
  if (d.alsoCleared) e.*d.alsoCleared = 0;
  e.state = kDefeatState;
  e.DetachBossGauge();
  e.*d.flag = d.flagValue;
  if (d.animation != kKeepAnimation) e.SetAnimation(d.animation);
  return true;
}

void HitAndAim(CEnemy& e) {
  if (e.hit) e.invincible = kBossInvincibility;
  e.aimAngle = AimAtPlayer(e);
}

void EndEntrance(CEnemy& e, bool inputOn) {
  e.AttachBossGauge();
  if (inputOn) e.GiveInputBack();
  e.state = kDecisionState;
  // Only stateTimer and timer2 are cleared; counter, counter2 and phase keep whatever the entrance
  // left in them.
  e.stateTimer = e.timer2 = 0;
}

void EndAttack(CEnemy& e, bool clearsTimer2) {
  e.state = kDecisionState;
  e.stateTimer = e.counter = e.counter2 = e.phase = 0;
  if (clearsTimer2) e.timer2 = 0;
}

void Explode(CEnemy& e, std::int32_t halfWidth, std::int32_t height) {
  world::PlaySE(se::kExplosion);
  // For halfWidth 80, Roll gives 0 to 159, so the blast lands from x + 80 to x - 79 (homeX 30 puts
  // it at x + 50) and 0 to 95 pixels above y.
  e.homeX = static_cast<float>(Roll(static_cast<std::uint32_t>(2 * halfWidth)));
  e.homeY = static_cast<float>(Roll(static_cast<std::uint32_t>(height)));
  world::SpawnEffect(kExplosionEffect, e.x + static_cast<float>(halfWidth) - e.homeX, e.y - e.homeY, e.direction);
}

// Any vx other than exactly the amplitude becomes the amplitude, so starting from 0 it runs 5, -5,
// 5.
void Shudder(CEnemy& e, float amplitude) { e.vx = e.vx == amplitude ? -amplitude : amplitude; }

bool LowerWhite(std::int32_t& white) {
  // From 255 the level runs 253, 251 and on down to 1, and 1 drops to 0, so the fall takes 128
  // frames; an even level reaches 0 exactly.
  white = white > 1 ? white - kWhiteFall : 0;
  PaintWhite(white);
  return white == 0;
}

void StandardDefeat(CEnemy& e, std::int32_t item) {
  auto& step = e.phase;
  auto& frames = e.timer2;
  auto& white = e.counter2;
  if (e.stateTimer == 0) {
    world::StopBGM();
    e.TakeInput();
    e.harmful = e.shootable = 0;
    step = white = frames = 0;
    e.vx = e.vy = 0.0f;
  }
  switch (step) {
    case kExploding:
      // The break still reaches ++stateTimer, which keeps counting through the still frames.
      if (e.stateTimer < kStillFrames) break;
      ++frames;
      // The first explosion comes at frames 10, which is stateTimer 100.
      if (frames % kExplosionEvery == 0) Explode(e, kExplosionHalfWidth, kExplosionHeight);
      if (frames > kWhiteStartsAfter) {
        e.vx = e.vy = 0.0f;
        PaintWhite(white);
        if (white >= kWhiteTop) {
          world::PlaySE(se::kBossFlash);
          white = 255;
          e.alpha = 0;  // the boss vanishes under the white
          step = kWhiteFalling;
          frames = 0;
          return;  // this frame is not counted
        }
        ++white;
      }
      break;
    case kWhiteFalling:
      if (!LowerWhite(white)) break;
      step = kAfterWhite;
      frames = 0;
      // On the frame the white reaches 0, frames becomes 1 here, so the item drops 59 frames after
      // that frame.
      [[fallthrough]];
    case kAfterWhite:
      if (++frames == kItemAfter) {
        e.GiveInputBack();
        world::DropItem(item, e.x, e.y);
        e.Release();
        return;
      }
      break;
    default:
      break;
  }
  ++e.stateTimer;
}

}  // namespace castle

#pragma once
// The skeleton the castle bosses (types 111, 112, 119-124) are written on. It
// is close to the stage bosses' (boss_framework.h) but not the same: these
// bosses leave the event objects alone, know nothing of the boss rush, and
// end in a long explosion sequence under a white flash instead of vanishing
// in the frame of their defeat. A castle boss routine reads:
//
//   void Behaviour11N(CEnemy& e) {
//     if (e.age == 0) FirstFrame(e);                        // the boss's own set-up
//     if (castle::StartDefeatIfDown(e, kDefeat)) return;    // 120/121 go on instead
//     ...per-boss additions while hp >= 1...
//     castle::HitAndAim(e);
//     switch (e.state) {
//       case castle::kEntranceState: Entrance(e); break;    // ends in castle::EndEntrance
//       case castle::kDecisionState: Decide(e); break;
//       case 11: ...                                        // ends in castle::EndAttack
//       case castle::kDefeatState: castle::StandardDefeat(e, castle::kItemCleared); break;
//     }
//     e.Animate();
//   }
//
// Fields (the roles every castle boss keeps): state 0 entrance, 10 decision,
// 11-16 attacks, 20 defeat; stateTimer frames in the state; timer2 sub-steps,
// and the defeat's frame counter; phase the attack's step, and the defeat's
// (0, 1, 2; -1 first for 122 and 123); counter2 the white level of the
// defeat; homeX/homeY the offsets of the latest explosion; aimAngle the aim,
// stored every frame. The defeat flag is work4 (111, 112, 119, 123, 124) or
// work3 (120, 121, 122).
#include <cstdint>

class CEnemy;

namespace castle {

inline constexpr std::int32_t kEntranceState = 0;
inline constexpr std::int32_t kDecisionState = 10;
inline constexpr std::int32_t kDefeatState = 20;

inline constexpr const char* kCastleBossMusic = "data/BGM/boss02.ogg";  // 111, 112, 119, 120, 124's first form
inline constexpr const char* kTitleMusic = "data/BGM/title.ogg";        // 122 and 123

// Clear items dropped at the end of a defeat.
inline constexpr std::int32_t kItemCleared = 10;        // 111, 112, 119, 124
inline constexpr std::int32_t kItemClearedShort = 12;   // 121
inline constexpr std::int32_t kItemClearedNoWarp = 13;  // 123

// Explosions of the defeats: sound and effect kind.
inline constexpr std::int32_t kExplosionEffect = 4;
inline constexpr std::int32_t kFlashDepthUnderDisplay = 1;  // over every object, under the display
inline constexpr std::int32_t kFlashDepthOverDisplay = 3;

// The white overlay at a level (0-255): SetFlash(level, 255, 255, 255, depth).
void PaintWhite(std::int32_t level, std::int32_t depth = kFlashDepthUnderDisplay);

// How a boss starts its defeat.
struct DefeatStart {
  std::int32_t CEnemy::*flag;                   // &CEnemy::work4 or &CEnemy::work3
  std::int32_t flagValue;                       // 1; 2 for bosses 120 and 121
  std::int16_t animation;                       // the defeat animation; kKeepAnimation keeps it (123)
  bool stopsMusic = true;                       // boss 120 hands its music to 121
  std::int32_t CEnemy::*alsoCleared = nullptr;  // work1 (120, 121), work3 (123)
};
inline constexpr std::int16_t kKeepAnimation = -1;

// Step 2 of a frame: when hp < 1 and the defeat flag is still clear, stops the
// music, clears the timers (stateTimer, timer2, counter, counter2, phase),
// enters state 20, detaches the gauge (attached or not), sets the flag and
// the animation. True on that frame: most bosses end the frame at once,
// without animating; 120 and 121 run state 20 in the same update.
bool StartDefeatIfDown(CEnemy& e, const DefeatStart& d);

// Steps 4-5: a hit makes the boss invincible for 30 frames; aimAngle is
// recomputed from 16 pixels above its feet to the player's middle.
void HitAndAim(CEnemy& e);

// The entrance's last frame: gauge attached (the world fills it), input back
// on unless told otherwise, state 10 with stateTimer and timer2 cleared.
void EndEntrance(CEnemy& e, bool inputOn = true);

// An attack's end: state 10, stateTimer 0, counter, counter2 and phase 0, and
// timer2 0 unless the boss keeps it.
void EndAttack(CEnemy& e, bool clearsTimer2 = true);

// One frame of the white falling two steps (never below 0), painted; true on
// the frame it is gone.
bool LowerWhite(std::int32_t& white);

// One frame of state 20 as bosses 111, 112, 119 and 124 run it; counts
// stateTimer itself (the caller only animates). 91 frames of stillness, an
// explosion every 10 frames from then on, the white rising one step a frame
// from timer2 61 to 254, sound 47 and the boss hidden at the top, the white
// falling two steps a frame to 0, and 60 frames later input back, the clear
// item where the boss stood, and the boss released.
void StandardDefeat(CEnemy& e, std::int32_t item);

// The defeats' explosion: sound 35 and effect 4 at (x + halfWidth - Random %
// (2 halfWidth), y - Random % height), the offsets kept in homeX and homeY.
void Explode(CEnemy& e, std::int32_t halfWidth, std::int32_t height);

// The defeats' shudder: vx := -5 when it is 5, else 5 (boss 123's first
// rumble shakes by 2).
void Shudder(CEnemy& e, float amplitude = 5.0f);

}  // namespace castle

#pragma once
// The skeleton the stage bosses (types 101-108) are written on, and the moves
// several bosses share. A boss routine reads, frame by frame:
//
//   void Behaviour10N(CEnemy& e) {
//     if (!boss::StageBossPrologue(e, kBoss)) return;  // first frame, defeat, hit
//     ...per-boss frame additions...
//     const float aim = AimAtPlayer(e);                // or e.aimAngle = ... where kept
//     switch (e.state) {
//       case boss::kEntranceState: boss::Entrance(e); break;
//       case boss::kDecisionState: Decide(e); break;    // boss::DecisionWaiting first
//       case 11: ...
//     }
//     e.Animate();
//   }
//
// Fields the framework uses (the roles every stage boss keeps):
//   state       0 entrance, 10 decision, 11-20 and 30 attacks
//   stateTimer  frames in the state; each state counts it itself. An attack
//               ends by setting it (EndAttack): -1 or 0 give the decision's
//               full wait, 10 or 30 shorten it.
//   timer2      the entrance's step frames; grounded frames of a jump cycle
//   phase       the entrance's step (0-4); the shot mode of the jump in the air
//   work1       frames left to hang at the top of a jump (JumpAttack::hangs)
//   work5       jumps still to come in a jump cycle
//   counter     zeroed when the decision is first entered
// Nothing here touches work2-work4, counter2, savedAngle or aimAngle: they
// are each boss's own.
#include <cstdint>
#include <span>

class CEnemy;

namespace boss {

inline constexpr std::int32_t kEntranceState = 0;
inline constexpr std::int32_t kDecisionState = 10;
// stateTimer after a short pause: the boss waits only the rest of its wait.
inline constexpr std::int32_t kShortPauseTimer = 10;
inline constexpr const char* kBossMusic = "data/BGM/boss01.ogg";

// Animation numbers the framework selects (the boss patterns carry 0-18).
inline constexpr std::int16_t kAnimStand = 1;
inline constexpr std::int16_t kAnimSummon = 2;  // the entrance's long pose
inline constexpr std::int16_t kAnimEntranceEnd = 3;
inline constexpr std::int16_t kAnimJump = 6;    // falling in, taking off
inline constexpr std::int16_t kAnimCrouch = 7;  // landing, apex shots

// Entrance steps in frames: crouch, pose, last pose (state 0, phase 1-3).
inline constexpr std::int32_t kEntranceCrouchFrames = 10;
inline constexpr std::int32_t kEntrancePoseFrames = 91;
inline constexpr std::int32_t kEntranceEndFrames = 11;

// What identifies a stage boss to the shared code.
struct StageBoss {
  std::int32_t door;          // warp door n = type - 100, closed by its defeat in the boss rush
  std::int32_t decisionWait;  // frames state 10 waits before choosing
  // Run on the first frame after the music and locks (boss 105's companion);
  // null for none.
  void (*firstFrame)(CEnemy&) = nullptr;
};

// Steps 1-3 of a stage boss's frame: on the first frame the boss music, input
// off and event objects off; when hp <= 0 the defeat (the boss is released);
// a hit makes it invincible for 30 frames. False when the boss was defeated:
// the routine returns at once, without animating.
bool StageBossPrologue(CEnemy& e, const StageBoss& b);

// The defeat: event objects and input back on, sound 7, music stopped, gauge
// detached, a ring of twelve debris effects, the clear item (or, in the boss
// rush of stage 10, item 0 and the rush bookkeeping), released.
void StageBossDefeat(CEnemy& e, const StageBoss& b);

// State 0: falls in, lands, crouches 10 frames, poses 91, holds 11, then gives
// the input back and attaches the gauge (the world fills it); on the next
// update it stands in state 10 with its timers cleared.
void Entrance(CEnemy& e);

// State 10's wait: faces the player and stands still. True while the wait is
// still running (the frame is counted); false on the frame the boss chooses.
bool DecisionWaiting(CEnemy& e, std::int32_t wait);
// A decision link: the attack's first animation, the state, stateTimer 0.
void StartAttack(CEnemy& e, std::int32_t state, std::int16_t animation);
// No link fired: stay in state 10 and wait only the rest of the wait.
void ShortPause(CEnemy& e);

// A decision link taken on a fresh roll: Random() % 100 < below.
struct RollLink {
  std::int32_t below;
  std::int32_t state;
  std::int16_t animation;
};
// Tries the links in order, one fresh roll each; true when one fired.
bool TakeRolledLink(CEnemy& e, std::span<const RollLink> links);

// Back to the decision: state 10, stateTimer := startTimer, timer2 := 0. The
// animation is the caller's.
void EndAttack(CEnemy& e, std::int32_t startTimer);

// The usual end of an attack: standing (animation 1), then EndAttack.
void StandAndEndAttack(CEnemy& e, std::int32_t startTimer);

// Gravity 0.5 with the fall capped at 24, then the floor test; true on ground.
bool FallAndLand(CEnemy& e);
// On a grounded frame of a jump cycle: crouch (animation 7) for the first 6
// grounded frames, then stand (animation 1); stopped; timer2 counts.
void LandingRule(CEnemy& e);
// The same with a boss's own crouch: `crouch` for the first `crouchFrames`
// grounded frames, then stand.
void LandingRule(CEnemy& e, std::int16_t crouch, std::int32_t crouchFrames);

// One take-off of a jump cycle.
struct Jump {
  float vx;
  float vy;
  std::int32_t mode;  // the shot fired at the apex; 0 none
};

// An attack built on the jump cycle. The boss stands 11 frames (crouching
// the first 6), takes off, fires at the apex of each jump, and after the
// last landing and 11 grounded frames stands again in state 10.
struct JumpAttack {
  // First frame: how many jumps (drawn from Random where the boss rolls it).
  std::int32_t (*jumps)(CEnemy&);
  // Each take-off, after facing the player: velocity and shot mode.
  Jump (*takeOff)(CEnemy&);
  // stateTimer the decision starts from afterwards.
  std::int32_t endTimer = -1;
  // Hanging jumps: while work1 > 0 the boss holds still in the air (vy 0)
  // instead of falling, and walls do not turn it back.
  bool hangs = false;
};

// JumpCycle's answer on the frame the attack ended.
inline constexpr std::int32_t kJumpsOver = -1;

// One frame of a jump-cycle state; counts stateTimer. Returns the shot mode
// to fire now (at the apex: vy exactly 0 with a mode pending, which is then
// cleared), 0 on other frames, or kJumpsOver on the frame the boss went back
// to state 10. The caller fires with this frame's aim.
std::int32_t JumpCycle(CEnemy& e, const JumpAttack& attack);

// A jump's vx on fresh rolls, shared by the ground bosses: r < 25 two back,
// r < 50 three back, r < 75 three forward, else two forward (d = facing).
float RolledJumpVx(CEnemy& e);

// The hop back: on its first frame (stateTimer 0) faces the player and leaps
// back (vx -4 d, vy -9); walls turn it, the landing rule applies. True once
// it has stood 11 frames after landing. The caller counts stateTimer.
bool HopBack(CEnemy& e);

// One frame of the run across the arena (bosses 101 and 103), after the
// run's own end test: a wall turns the boss back; on every 20th frame of age
// a fresh 20% roll may turn it left beyond 300 pixels from the view's left
// edge, another right before 200, so it keeps to the middle; then it runs at
// 2.5 pixels a frame.
void RunAcrossArena(CEnemy& e);

}  // namespace boss

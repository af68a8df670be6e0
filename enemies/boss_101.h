#pragma once
// Boss 101's attack script (decision and states 11-16, 30), written once and
// run by boss 101 and by the stray boss 109 (boss_109.cpp), which fights the
// same way with the few differences a variant names.
#include <cstdint>

class CEnemy;

struct Boss101Variant {
  bool sounds;          // 101 plays its shot, apex and summon sounds; 109 is silent
  bool summonsAsChild;  // 101's objects 205 are its children; 109's are free
  // 109's timer quirks: a decision counts its own frame (so the short pause
  // is one frame shorter), and the end of the run sets stateTimer -1 and
  // still runs that frame's run step.
  bool strayTiming;
};

inline constexpr Boss101Variant kBoss101Variant{true, true, false};
inline constexpr Boss101Variant kBoss109Variant{false, false, true};

// State 10 and the attack states of the script; any other state does nothing.
// `aim` is this frame's aim angle (not kept in the enemy).
void RunBoss101Script(CEnemy& e, const Boss101Variant& variant, float aim);

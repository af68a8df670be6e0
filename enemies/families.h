#pragma once
// One function per family file: the rows of the types that file runs. Adding
// a family means adding its file and one line here and in behaviour_table.cpp.
#include <span>

#include "enemies/behaviour_table.h"

// Ordinary enemies.
std::span<const BehaviourRow> HopperBehaviours();    // hoppers.cpp
std::span<const BehaviourRow> FlierBehaviours();     // fliers.cpp
std::span<const BehaviourRow> MissileBehaviours();   // missiles.cpp
std::span<const BehaviourRow> WalkerBehaviours();    // walkers.cpp
std::span<const BehaviourRow> GunBehaviours();       // guns.cpp
std::span<const BehaviourRow> PlatformBehaviours();  // platforms.cpp
std::span<const BehaviourRow> SpawnerBehaviours();   // spawners.cpp

// Stage bosses and the stray boss.
std::span<const BehaviourRow> Boss101Behaviours();  // boss_101.cpp
std::span<const BehaviourRow> Boss102Behaviours();  // boss_102.cpp
std::span<const BehaviourRow> Boss103Behaviours();  // boss_103.cpp
std::span<const BehaviourRow> Boss104Behaviours();  // boss_104.cpp
std::span<const BehaviourRow> Boss105Behaviours();  // boss_105.cpp
std::span<const BehaviourRow> Boss106Behaviours();  // boss_106.cpp
std::span<const BehaviourRow> Boss107Behaviours();  // boss_107.cpp
std::span<const BehaviourRow> Boss108Behaviours();  // boss_108.cpp
std::span<const BehaviourRow> Boss109Behaviours();  // boss_109.cpp

// Castle bosses.
std::span<const BehaviourRow> Boss110Behaviours();  // boss_110.cpp
std::span<const BehaviourRow> Boss111Behaviours();  // boss_111.cpp
std::span<const BehaviourRow> Boss112Behaviours();  // boss_112.cpp
std::span<const BehaviourRow> Boss119Behaviours();  // boss_119.cpp
std::span<const BehaviourRow> Boss120Behaviours();  // boss_120.cpp (120 and its second form 121)
std::span<const BehaviourRow> Boss122Behaviours();  // boss_122.cpp
std::span<const BehaviourRow> Boss123Behaviours();  // boss_123.cpp
std::span<const BehaviourRow> Boss124Behaviours();  // boss_124.cpp

// Objects the bosses spawn.
std::span<const BehaviourRow> RainAndBallBehaviours();     // rain_and_ball.cpp (200-202)
std::span<const BehaviourRow> LoopingShotBehaviours();     // looping_shots.cpp (203-211)
std::span<const BehaviourRow> ThrownObjectBehaviours();    // thrown_objects.cpp (212-216, 220, 223, 244)
std::span<const BehaviourRow> CompanionBehaviours();       // companions.cpp (217-219, 221, 222, 228, 229)
std::span<const BehaviourRow> BossPlatformBehaviours();    // boss_platforms.cpp (224-227, 230-234, 237)
std::span<const BehaviourRow> BouncerBehaviours();         // bouncers.cpp (235, 236, 238, 239, 242, 246, 247)
std::span<const BehaviourRow> JointedArmBehaviours();      // jointed_arm.cpp (240, 241, 243)
std::span<const BehaviourRow> FirstFormBehaviours();       // first_form.cpp (245)
std::span<const BehaviourRow> LateBossObjectBehaviours();  // boss_objects_248.cpp (248-262)

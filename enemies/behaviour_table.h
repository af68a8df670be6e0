#pragma once
// The table from an enemy's behaviour type to its routine. Each family file
// of enemies/ lists its rows; behaviour_table.cpp gathers every family once.
#include <cstdint>

class CEnemy;

using BehaviourRoutine = void (*)(CEnemy&);

// One type's routine; types that share a routine have a row each.
struct BehaviourRow {
  std::int16_t type;
  BehaviourRoutine routine;
  const char* what;  // what the creature is, for readers and test messages
};

// Behaviour types run from 0 to 352; every other number runs nothing.
inline constexpr std::int32_t kBehaviourTypes = 353;

// The routine of a type, or null for a type that runs nothing (6, 7, 113-118,
// 344 and every number outside the table).
BehaviourRoutine FindBehaviour(std::int32_t type);
// The row of a type, or null.
const BehaviourRow* FindBehaviourRow(std::int32_t type);

// Hands the game the routine of every type (SetEnemyBehaviours). Every
// program that runs enemies calls it once at start, before the first enemy
// runs; calling it again changes nothing.
void InstallEnemyBehaviours();

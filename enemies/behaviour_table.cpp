/*
 * Gathers each family's rows into one table indexed by behaviour type, built on first use through
 * a function-local static. A second static array of bare routines is derived from that table, and
 * InstallEnemyBehaviours hands it to the game. FindBehaviourRow and FindBehaviour check the type's
 * range before reading, so they return null for any number outside the table or any type no family
 * claims. A row that is out of range, has no routine or repeats a type stops the program while the
 * table is built.
 */
#include "enemies/behaviour_table.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "enemies/behaviour_services.h"
#include "enemies/families.h"

namespace {

using FamilyRows = std::span<const BehaviourRow> (*)();

constexpr FamilyRows kFamilies[] = {
    HopperBehaviours,      FlierBehaviours,        MissileBehaviours,
    WalkerBehaviours,      GunBehaviours,          PlatformBehaviours,
    SpawnerBehaviours,     Boss101Behaviours,      Boss102Behaviours,
    Boss103Behaviours,     Boss104Behaviours,      Boss105Behaviours,
    Boss106Behaviours,     Boss107Behaviours,      Boss108Behaviours,
    Boss109Behaviours,     Boss110Behaviours,      Boss111Behaviours,
    Boss112Behaviours,     Boss119Behaviours,      Boss120Behaviours,
    Boss122Behaviours,     Boss123Behaviours,      Boss124Behaviours,
    RainAndBallBehaviours, LoopingShotBehaviours,  ThrownObjectBehaviours,
    CompanionBehaviours,   BossPlatformBehaviours, BouncerBehaviours,
    JointedArmBehaviours,  FirstFormBehaviours,    LateBossObjectBehaviours,
};

using Table = std::array<const BehaviourRow*, kBehaviourTypes>;

// Built once from the families. Two families claiming one type is a
// programming error that would make one of them dead code: stop at once.
Table BuildTable() {
  // Value-initialised, so every type no family lists stays null.
  Table table{};
  for (const FamilyRows family : kFamilies) {
    for (const BehaviourRow& row : family()) {
      // For example, two families both listing type 101 pass on the first row and abort on the
      // second.
      if (row.type < 0 || row.type >= kBehaviourTypes || row.routine == nullptr || table[row.type] != nullptr) {
        std::fprintf(stderr, "behaviour table: bad or repeated row for type %d\n", row.type);
        std::abort();
      }
      table[row.type] = &row;
    }
  }
  return table;
}

const Table& TheTable() {
  // Initialised once, on the first call, by whichever caller comes first.
  static const Table table = BuildTable();
  return table;
}

// The routines alone, the form the game reads: one entry per type.
using Routines = std::array<EnemyBehaviour, kBehaviourTypes>;

const Routines& TheRoutines() {
  static const Routines routines = [] {
    Routines all{};
    for (std::int32_t type = 0; type < kBehaviourTypes; ++type) {
      // Types with no row keep the value-initialised entry.
      if (const BehaviourRow* row = TheTable()[type]) all[type] = row->routine;
    }
    return all;
  }();
  return routines;
}

}  // namespace

const BehaviourRow* FindBehaviourRow(std::int32_t type) {
  // Out-of-range types return null here rather than index past the array.
  if (type < 0 || type >= kBehaviourTypes) return nullptr;
  return TheTable()[type];
}

BehaviourRoutine FindBehaviour(std::int32_t type) {
  const BehaviourRow* row = FindBehaviourRow(type);
  return row ? row->routine : nullptr;
}

// Every call passes the same array, built on the first call.
void InstallEnemyBehaviours() { SetEnemyBehaviours(TheRoutines()); }

#include "enemies/behaviour_table.h"
#include "game/objects/enemy.h"

// One behaviour routine per type, from the table; a type without one (6, 7,
// 113-118, 344, anything outside 0-352) runs nothing: it stays put, ages and
// is culled.
void CEnemy::RunBehaviour() {
  if (const BehaviourRoutine routine = FindBehaviour(type)) routine(*this);
}

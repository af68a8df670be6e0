#include "game/objects/enemy.h"

// One behaviour routine per type. Each family of routines adds its cases
// here as it is written; types 317-320 share Behaviour317 and 338/345 share
// Behaviour338. A type without a routine (6, 7, 113-118, 344, anything
// outside 0-352) runs nothing: it stays put, ages and is culled.
void CEnemy::RunBehaviour() {
  switch (type) {
    default:
      break;
  }
}

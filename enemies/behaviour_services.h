#pragma once
// Everything of the game a behaviour routine may use, and nothing more:
//   - the enemy itself (CEnemy and its CActor base): its fields, animation,
//     tile tests, spawning its children, shooting and the boss gauge;
//   - the spread of a fan of shots (ForEachFanShot, a template: no sources);
//   - the world's services (namespace world): spawning, sound and music,
//     the flash and shake, the stage's switches and queries, the boss rush's
//     bookkeeping and where the player stands;
//   - the sound names and the shared rules of play.
// This is the only file of enemies/ that includes a header of game/, and the
// build checks that the enemies library takes from the game library only
// symbols defined behind these headers (cmake/check_enemies_boundary.cmake).
// A routine that needs more of the game adds it here and to the list of
// sources in enemies/CMakeLists.txt, as a deliberate widening of the boundary.
#include "game/objects/enemy.h"
#include "game/objects/shot_fan.h"
#include "game/world/game_rules.h"
#include "game/world/play_services.h"
#include "game/world/sound_ids.h"

// The game's long-lived world. It comes first in the program's order of
// managers; the engine's own (engine/globals.cpp) follow it. Its constructor
// and destructor call no manager, so it does not matter that C++ fixes no
// order between the two files.
#include "game/world/world.h"

CWorld g_World;

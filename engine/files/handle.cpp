/*
 * Defines the shared magic counter; starting at zero makes the first magic 1.
 */
#include "engine/files/handle.h"

std::uint32_t g_HandleMagic = 0;

#pragma once
// A fan of shots from an actor: `count` headings spread `step` degrees apart
// around `centreAngle`, each shot starting `radius` pixels out along its own
// heading from (x + direction * dx, y + dy). Enemies and bullets both fire
// their fans through this.
#include <cstdint>

#include "engine/util/math_tables.h"
#include "game/objects/actor.h"

// Calls fire(x, y, heading) once per shot, from the first heading to the last.
template <typename Fire>
void ForEachFanShot(const CActor& from, float dx, float dy, float radius, float centreAngle, std::int32_t count,
                    float step, Fire&& fire) {
  float a = centreAngle - static_cast<float>(count - 1) * step / 2.0f;
  for (std::int32_t i = 0; i < count; ++i) {
    // Only the horizontal offset follows the firer's facing.
    fire(from.x + static_cast<float>(from.direction) * dx + CosDeg(a) * radius, from.y + dy + SinDeg(a) * radius, a);
    a += step;
  }
}

/*
 * Tile collision tests for actors, where x is the box's horizontal centre and y its bottom pixel
 * row, so the box spans x ± width/2 and y - height to y. Floor, wall, ceiling and ladder tests
 * turn the box and this frame's velocity into tile columns and rows, then ask the stage map
 * through helpers that report open tiles while no map exists. The mutating forms (LandOnFloor,
 * HitWallStop, HitCeilingPush) snap the position to a tile edge and zero the velocity. Their const
 * partners only report.
 */
#include <cmath>

#include "game/objects/actor.h"
#include "game/stage/stage_map.h"
#include "game/stage/tile_query.h"
#include "game/world/world.h"

// The actor's tile tests. Every one works on the actor's box and asks the
// world's stage map; before a map exists every tile is open.

namespace {

const CStageMap* Map() { return g_World.stageMap.get(); }

bool IsSolid(std::int32_t col, std::int32_t row) {
  const CStageMap* map = Map();
  return map && map->TileKind(col, row) == TileCollision::Solid;
}

bool IsLadderTile(std::int32_t col, std::int32_t row) {
  const CStageMap* map = Map();
  return map && map->IsLadder(col, row);
}

// Unlike IsSolid, this also counts Outside tiles. Walls use it; floors and ceilings use IsSolid.
bool IsBlocked(std::int32_t col, std::int32_t row) {
  const CStageMap* map = Map();
  return map && map->TileKind(col, row) != TileCollision::Passable;
}

// The landing rule shared by the three floor tests: 1 floor, 2 ladder top.
std::int8_t FindFloor(const CActor& a) {
  // A rising actor never lands.
  if (a.vy < 0.0f) return 0;
  const std::int32_t half = a.width / 2;
  // A floor counts only where the bottom enters a solid row from a non-solid one. For example, y
  // 95 and vy 2 give now 2 and next PixelToTile(98) = 3.
  const std::int32_t now = PixelToTile(a.y), next = PixelToTile(a.y + a.vy + 1.0f);
  const std::int32_t first = PixelToTile(a.x - half), last = PixelToTile(a.x + half);
  for (std::int32_t c = first; c <= last; ++c) {
    if (IsSolid(c, next) && !IsSolid(c, now)) return 1;
  }
  // Ladder tops are checked only after every column failed the solid test, so a floor wins and
  // gives 1.
  for (std::int32_t c = first; c <= last; ++c) {
    if (IsLadderTile(c, next) && !IsLadderTile(c, now)) return 2;
  }
  return 0;
}

bool FindWall(const CActor& a) {
  if (a.vx == 0.0f) return false;
  const std::int32_t side = a.vx > 0.0f ? 1 : -1;
  // The leading edge after the move. For example, x 100, width 20 and vx 3 give PixelToTile(113) =
  // column 3.
  const std::int32_t col = PixelToTile(a.x + a.vx + static_cast<float>(side * (a.width / 2)));
  const std::int32_t top = PixelToTile(a.y - static_cast<float>(a.height)), bottom = PixelToTile(a.y);
  for (std::int32_t r = top; r <= bottom; ++r) {
    if (IsBlocked(col, r)) return true;
  }
  return false;
}

}  // namespace

std::int8_t CActor::LandOnFloor() {
  const std::int8_t found = FindFloor(*this);
  if (found != 0) {
    // For example, y 90 gives 90 + 32 - 26 - 1 = 95.
    y = y + 32.0f - std::fmod(y, 32.0f) - 1.0f;  // the bottom pixel row of tile row "now"
    vy = 0.0f;
  }
  return found;
}

std::int8_t CActor::ProbeFloor() const { return FindFloor(*this); }

// Every column under the box needs a floor or a ladder top, while FindFloor is satisfied by one.
bool CActor::IsFullySupported() const {
  if (vy < 0.0f) return false;
  const std::int32_t half = width / 2;
  const std::int32_t now = PixelToTile(y), next = PixelToTile(y + vy + 1.0f);
  for (std::int32_t c = PixelToTile(x - half); c <= PixelToTile(x + half); ++c) {
    const bool floor = IsSolid(c, next) && !IsSolid(c, now);
    const bool ladderTop = IsLadderTile(c, next) && !IsLadderTile(c, now);
    if (!floor && !ladderTop) return false;
  }
  return true;
}

bool CActor::HitWallStop() {
  if (!FindWall(*this)) return false;
  vx = 0.0f;
  return true;
}

bool CActor::HitWall() const { return FindWall(*this); }

// l4 and r4 are the box's sides moved 4 pixels inward. A solid tile under only the outer 4 pixels
// of one side slides the actor past that tile's corner and returns false. A solid tile under the
// inner span stops the rise.
bool CActor::HitCeilingPush() {
  if (vy >= 0.0f) return false;
  const float half = static_cast<float>(width / 2);
  const float ahead = x + vx;
  const std::int32_t head = PixelToTile(y - static_cast<float>(height) + vy);
  const std::int32_t l4 = PixelToTile(ahead - half + 4.0f), r4 = PixelToTile(ahead + half - 4.0f);
  const std::int32_t l = PixelToTile(ahead - half), r = PixelToTile(ahead + half);
  if (!IsSolid(l4, head) && IsSolid(l, head)) {
    // For example, a left edge ahead of 70 with vx 0 gives x + 26, so the edge lands on 96, the
    // first pixel of the next tile.
    x = x + 32.0f - std::fmod(ahead - half, 32.0f);
    if (vx < 0.0f) vx = 0.0f;
    return false;
  }
  if (!IsSolid(r4, head) && IsSolid(r, head)) {
    // For example, a right edge of 130 gives x - 3, so the edge lands on 127, the last pixel of
    // its tile.
    x = x - (std::fmod(ahead + half, 32.0f) + 1.0f);
    if (vx > 0.0f) vx = 0.0f;
    return false;
  }
  for (std::int32_t c = l4; c <= r4; ++c) {
    if (IsSolid(c, head)) {
      // This moves the top edge to the first pixel of its tile row, for example from 70 to 64.
      y = y - std::fmod(y - static_cast<float>(height), 32.0f);
      vy = 0.0f;
      return true;
    }
  }
  return false;
}

// The same head test as HitCeilingPush, without moving the actor.
bool CActor::HitCeiling() const {
  if (vy >= 0.0f) return false;
  const float half = static_cast<float>(width / 2);
  const float ahead = x + vx;
  const std::int32_t head = PixelToTile(y - static_cast<float>(height) + vy);
  const std::int32_t l4 = PixelToTile(ahead - half + 4.0f), r4 = PixelToTile(ahead + half - 4.0f);
  const std::int32_t l = PixelToTile(ahead - half);
  if (!IsSolid(l4, head) && IsSolid(l, head)) return false;
  for (std::int32_t c = l4; c <= r4; ++c) {
    if (IsSolid(c, head)) return true;
  }
  return false;
}

// With the feet on a ladder the result is 1 to 4: 1, plus one for each of head, two-thirds and
// half height that is also on a ladder. 255 means a ladder starts just below the feet. 4 means the
// feet are off but a higher point is on one, and 0 means no ladder.
std::uint8_t CActor::ProbeLadder() const {
  const std::int32_t c = PixelToTile(x);
  const std::int32_t feet = PixelToTile(y);
  const std::int32_t half = PixelToTile(y - static_cast<float>(height / 2));
  const std::int32_t twoThirds = PixelToTile(y - static_cast<float>(height) / 1.5f);
  const std::int32_t head = PixelToTile(y - static_cast<float>(height));
  if (IsLadderTile(c, feet)) {
    std::uint8_t result = IsLadderTile(c, head) ? 2 : 1;
    if (IsLadderTile(c, twoThirds)) ++result;
    if (IsLadderTile(c, half)) ++result;
    return result;
  }
  if (IsLadderTile(c, feet + 1)) return 255;
  if (IsLadderTile(c, head) || IsLadderTile(c, twoThirds) || IsLadderTile(c, half)) return 4;
  return 0;
}

bool CActor::IsNearScreen(float margin) const {
  const CStageMap* map = Map();
  const float viewX = map ? map->viewX : 0.0f, viewY = map ? map->viewY : 0.0f;
  const float half = static_cast<float>(width / 2);
  // This is a 512 x 480 view grown by margin on every side. Without a map the view sits at 0, 0.
  return x + half >= viewX - margin && x - half <= viewX + 512.0f + margin &&
         y - static_cast<float>(height) >= viewY - margin && y <= viewY + 480.0f + margin;
}

bool CActor::IsOnScreen() const { return IsNearScreen(0.0f); }

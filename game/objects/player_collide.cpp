// The player's collision tests of each update: walls and solid enemies
// across, ceilings and enemies above, and floors, board shots and platforms
// below. Each stops the player's velocity (and push) where it meets something.
#include <algorithm>
#include <cmath>

#include "game/objects/enemy_list.h"
#include "game/objects/player.h"
#include "game/objects/player_shot_list.h"
#include "game/stage/stage_map.h"
#include "game/stage/tile_query.h"
#include "game/world/pattern.h"
#include "game/world/world.h"

namespace {

// Offers `hit` each enemy whose pattern has one of `flags`, under the enemy
// list's lock, until it answers true; true when one did.
template <typename Hit>
bool AnyEnemyWith(std::uint32_t flags, Hit hit) {
  // Without an enemy list, no enemy ever matches.
  CEnemyList* enemies = g_World.enemyList.get();
  if (!enemies) return false;
  // The lock is held for the whole scan, including the callback, which may move the player or mark
  // the enemy.
  CLockGuard guard(enemies->lock);
  for (CEnemy* enemy : enemies->objects) {
    if (enemy->pattern && (enemy->pattern->flags & flags) && hit(*enemy)) return true;
  }
  return false;
}

}  // namespace

bool CPlayer::BlockHorizontal() {
  const float m = vx + pushX;
  if (m == 0.0f) return false;
  const float halfWidth = static_cast<float>(width / 2);
  std::int32_t strip[4];
  if (m < 0.0f) {
    // The strip covers the gap between the current edge and the edge after the move. For example,
    // x 100, width 20 and m -3 give x 87 to 90.
    strip[0] = static_cast<std::int32_t>(x - halfWidth + m);
    strip[2] = static_cast<std::int32_t>(x - halfWidth);
  } else {
    strip[0] = static_cast<std::int32_t>(x + halfWidth);
    strip[2] = static_cast<std::int32_t>(x + halfWidth + m);
  }
  strip[1] = static_cast<std::int32_t>(y - static_cast<float>(height));
  strip[3] = static_cast<std::int32_t>(y);

  const bool enemyInTheWay = AnyEnemyWith(kPatternSolid, [&](const CEnemy& enemy) {
    const float eh = static_cast<float>(enemy.width / 2);
    const std::int32_t box[4] = {static_cast<std::int32_t>(enemy.x - eh),
                                 static_cast<std::int32_t>(enemy.y - static_cast<float>(enemy.height) + 1.0f),
                                 static_cast<std::int32_t>(enemy.x + eh), static_cast<std::int32_t>(enemy.y)};
    return RectsOverlap(strip, box);
  });
  if (enemyInTheWay) {
    // Push is cleared along with velocity, so it cannot carry the player into the obstacle.
    vx = pushX = 0.0f;
    return true;
  }

  if (!g_World.stageMap) return false;
  const float s = m > 0.0f ? 1.0f : -1.0f;
  // The test uses the single tile column at the leading edge after the move, checked from the head
  // row to the feet row. Any tile that is not Passable stops the player.
  const int column = PixelToTile(x + m + s * halfWidth);
  const int top = PixelToTile(y - static_cast<float>(height));
  const int bottom = PixelToTile(y);
  for (int row = top; row <= bottom; ++row) {
    if (g_World.stageMap->TileKind(column, row) != TileCollision::Passable) {
      vx = pushX = 0.0f;
      return true;
    }
  }
  return false;
}

bool CPlayer::BlockCeiling() {
  // The ceiling is tested only while the player is rising.
  if (vy >= 0.0f) return false;
  const float halfWidth = static_cast<float>(width / 2);
  const float h = static_cast<float>(height);
  // The head strip runs from where the top will be after the move down to where it is now.
  const std::int32_t head[4] = {static_cast<std::int32_t>(x - halfWidth), static_cast<std::int32_t>(y - h + vy),
                                static_cast<std::int32_t>(x + halfWidth), static_cast<std::int32_t>(y - h)};
  const bool bumpedEnemy = AnyEnemyWith(kPatternSolid, [&](CEnemy& enemy) {
    // Where the enemy was before this frame's move.
    const float eh = static_cast<float>(enemy.width / 2);
    const std::int32_t box[4] = {static_cast<std::int32_t>(enemy.x - eh),
                                 static_cast<std::int32_t>(enemy.y - static_cast<float>(enemy.height) - enemy.vy),
                                 static_cast<std::int32_t>(enemy.x + eh),
                                 static_cast<std::int32_t>(enemy.y - enemy.vy)};
    if (!RectsOverlap(head, box)) return false;
    // The player is placed with its top one pixel below the enemy's feet, and the enemy is flagged
    // as touched, as Land does.
    y = enemy.y + h + 1.0f;
    vy = pushY = 0.0f;
    enemy.stoodOn = 1;
    return true;
  });
  if (bumpedEnemy) return true;

  if (!g_World.stageMap) return false;
  CStageMap& map = *g_World.stageMap;
  const float m = vx + pushX;
  const float a = x + vx + pushX;
  const int headRow = PixelToTile(y - h + vy + pushY);
  // l4 and r4 are taken 4 pixels inside each edge of the post-move body; l and r are the edges
  // themselves.
  const int l4 = PixelToTile(a - halfWidth + 4.0f);
  const int r4 = PixelToTile(a + halfWidth - 4.0f);
  const int l = PixelToTile(a - halfWidth);
  const int r = PixelToTile(a + halfWidth);
  // A head that only grazes a corner slides past it.
  if (map.TileKind(l4, headRow) != TileCollision::Solid && map.TileKind(l, headRow) == TileCollision::Solid) {
    // The player is pushed right to the next 32-pixel boundary: a left edge at 70 gives fmod 6, so
    // x grows by 26. The method returns false so the rise goes on, and only motion into the corner
    // is stopped.
    x = x + 32.0f - std::fmod(a - halfWidth, 32.0f);
    if (m < 0.0f) vx = pushX = 0.0f;
    return false;
  }
  if (map.TileKind(r4, headRow) != TileCollision::Solid && map.TileKind(r, headRow) == TileCollision::Solid) {
    // The right edge ends one pixel before its boundary: a right edge at 70 moves x back by 7,
    // putting the edge at 63.
    x = x - (std::fmod(a + halfWidth, 32.0f) + 1.0f);
    if (m > 0.0f) vx = pushX = 0.0f;
    return false;
  }
  for (int column = l4; column <= r4; ++column) {
    if (map.TileKind(column, headRow) == TileCollision::Solid) {
      // The head is aligned to the 32-pixel boundary at or above it: a head at 70 moves to 64.
      y = y - std::fmod(y - h, 32.0f);
      vy = pushY = 0.0f;
      return true;
    }
  }
  return false;
}

std::int8_t CPlayer::Land() {
  // A vy of zero still counts as landing, so a standing player keeps its footing.
  if (vy < 0.0f) return 0;
  const float halfWidth = static_cast<float>(width / 2);
  // The feet strip runs from the current feet to one pixel past the feet after the move.
  const std::int32_t feet[4] = {static_cast<std::int32_t>(x - halfWidth), static_cast<std::int32_t>(y),
                                static_cast<std::int32_t>(x + halfWidth), static_cast<std::int32_t>(y + vy + 1.0f)};
  if (boardShots) {
    // Board shots are tested first, so they take precedence over enemies and the floor.
    CLockGuard guard(boardShots->lock);
    for (CPlayerShot* shot : boardShots->objects) {
      if (!shot->pattern) continue;
      std::int32_t box[4];
      shot->GetHitRect(box, shot->pattern->bodyBox);
      if (RectsOverlap(feet, box)) {
        y = static_cast<float>(box[1]);
        vy = 0.0f;
        shot->stoodOn = 1;
        return 1;
      }
    }
  }
  const bool onEnemy = AnyEnemyWith(kPatternStandOn | kPatternSolid, [&](CEnemy& enemy) {
    const float eh = static_cast<float>(enemy.width / 2);
    const float top = enemy.y - static_cast<float>(enemy.height) + 1.0f;
    // A rising enemy's strip reaches down, a falling one's up.
    const auto t0 = static_cast<std::int32_t>(top);
    // A rising enemy's strip reaches down by its speed: a top of 100 with vy -4 covers 100 to 104.
    const auto t1 = static_cast<std::int32_t>(top - enemy.vy);
    const std::int32_t box[4] = {static_cast<std::int32_t>(enemy.x - eh), std::min(t0, t1),
                                 static_cast<std::int32_t>(enemy.x + eh), std::max(t0, t1)};
    if (!RectsOverlap(feet, box)) return false;
    y = enemy.y - static_cast<float>(enemy.height);
    vy = pushY = 0.0f;
    enemy.stoodOn = 1;
    return true;
  });
  if (onEnemy) return 1;
  if (!g_World.stageMap) return 0;
  // Only when no shot or enemy held the player does the tile floor decide.
  return LandOnFloor();
}

bool CPlayer::IsOnSlippery() {
  if (!g_World.stageMap) return false;
  CStageMap& map = *g_World.stageMap;
  const float halfWidth = static_cast<float>(width / 2);
  const int below = PixelToTile(y + vy + 1.0f);
  const int here = PixelToTile(y);
  for (int column = PixelToTile(x - halfWidth); column <= PixelToTile(x + halfWidth); ++column) {
    // A column counts as slippery when the tile below the feet after the move is slippery and the
    // tile at the feet is not solid.
    if (map.IsSlippery(column, below) && map.TileKind(column, here) != TileCollision::Solid) return true;
  }
  return false;
}

/*
 * Thin forwarders from the behaviour routines to g_World: spawns, sounds, screen effects and
 * switches pass straight through, while the stage and player queries read the world's fields and
 * return a fallback when the stage map or the player is missing. Spawns made here pass no parent,
 * so the new enemy or bullet is linked to none.
 */
#include "game/world/play_services.h"

#include "game/objects/player.h"
#include "game/stage/stage_map.h"
#include "game/world/world.h"

namespace world {

void SpawnEffect(std::int32_t kind, float x, float y, std::int8_t direction) {
  g_World.SpawnEffect(kind, x, y, direction);
}

void SpawnEffectWithParam(std::int32_t kind, float x, float y, std::int8_t direction, float angle) {
  g_World.SpawnEffectWithParam(kind, x, y, direction, angle);
}

void SpawnEnemy(std::int32_t set, std::int32_t index, float x, float y, std::int8_t direction) {
  g_World.SpawnEnemy(set, index, x, y, direction);
}

void SpawnEnemyBullet(std::int32_t pattern, float x, float y, float speed, float angle, std::uint16_t damage,
                      std::uint16_t kind) {
  g_World.SpawnEnemyBullet(pattern, x, y, speed, angle, damage, kind);
}

void DropItem(std::int32_t kind, float x, float y) { g_World.DropItem(kind, x, y); }

void PlaySE(std::int32_t n) { g_World.PlaySE(n); }
void PlayBGM(const char* path) { g_World.PlayBGM(path); }
void StopBGM() { g_World.StopBGM(); }

void SetEventObjectsEnabled(std::uint8_t enabled) { g_World.SetEventObjectsEnabled(enabled); }
void SetWarpLink(std::int32_t index, std::int8_t value) { g_World.SetWarpLink(index, value); }
void SetRestartPoint(std::int32_t n) { g_World.SetRestartPoint(n); }

void SetFlash(std::uint8_t alpha, std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t depth) {
  g_World.SetFlash(alpha, red, green, blue, depth);
}

void SetShake(float amplitude) { g_World.SetShake(amplitude); }
// Reads the world's overlay field directly; no world method is involved.
std::uint8_t FlashAlpha() { return g_World.overlayAlpha; }

// With no stage map both view edges read 0.
float ViewX() { return g_World.stageMap ? g_World.stageMap->viewX : 0.0f; }
float ViewY() { return g_World.stageMap ? g_World.stageMap->viewY : 0.0f; }
std::int32_t StageNumber() { return g_World.stageNumber; }
std::int32_t PlayTimer() { return g_World.playTimer; }

// The behaviours use the first word of each 64-byte block.
std::uint32_t& BossRushCount() { return g_World.bossRushCount[0]; }
// Both return references into the world's arrays, so a routine can count up or clear the word in
// place.
std::uint32_t& BossBeaten() { return g_World.bossBeaten[0]; }

std::optional<PlayerPlace> Player() {
  const CPlayer* player = g_World.player.get();
  if (!player) return std::nullopt;
  // A copy: changing it does not move the player.
  return PlayerPlace{player->x, player->y, player->height};
}

void SetPlayerPush(float pushX, float pushY) {
  if (CPlayer* player = g_World.player.get()) {
    player->pushX = pushX;
    player->pushY = pushY;
  }
}

void SetPlayerPushX(float pushX) {
  // Leaves pushY as it was.
  if (CPlayer* player = g_World.player.get()) player->pushX = pushX;
}

}  // namespace world

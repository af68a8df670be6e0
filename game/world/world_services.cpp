/*
 * Spawns go to lists that Load creates, and each call checks its list for null, so these calls are
 * harmless before Load or after Release. PlaySE, PlayBGM and StopBGM also append an entry to
 * g_SpawnTrace, stamped with its current frame, whenever a trace is present. The setters write
 * fields that Draw and Update read on the next frame: the overlay colour and depth, the shake
 * amplitude, the input flags and the warp links.
 */
#include "engine/sound/bgm_player.h"
#include "engine/sound/sound_manager.h"
#include "engine/util/math_tables.h"
#include "game/objects/drop_item_list.h"
#include "game/objects/effect_list.h"
#include "game/objects/enemy_bullet_list.h"
#include "game/objects/enemy_list.h"
#include "game/objects/event_object_list.h"
#include "game/objects/player.h"
#include "game/stage/stage_map.h"
#include "game/world/spawn_trace.h"
#include "game/world/world.h"

// The operations through which play objects, the display and the behaviours
// act on the world. Each forwards to a list, the stage map, the sound-effect
// manager or the music player, or sets a field; before the world has loaded
// the ones that need its objects do nothing.

void CWorld::SpawnEffect(std::int32_t kind, float x, float y, std::int8_t direction) {
  // The plain spawn forwards with an angle of 0.
  SpawnEffectWithParam(kind, x, y, direction, 0.0f);
}

void CWorld::SpawnEffectWithParam(std::int32_t kind, float x, float y, std::int8_t direction, float angle) {
  if (effectList) effectList->Spawn(kind, x, y, direction, angle);
}

void CWorld::SpawnPlayerShot(std::int32_t kind, float x, float y, std::int8_t direction) {
  SpawnPlayerShotWithParam(kind, x, y, direction, 0.0f);
}

void CWorld::SpawnPlayerShotWithParam(std::int32_t kind, float x, float y, std::int8_t direction, float angle) {
  // Both the player and its shot list must exist.
  if (player && player->shots) player->shots->Spawn(kind, x, y, direction, angle);
}

void CWorld::SpawnEnemy(std::int32_t set, std::int32_t index, float x, float y, std::int8_t direction, CEnemy* parent) {
  if (enemyList) enemyList->Spawn(set, index, -1, x, y, direction, parent);
}

void CWorld::SpawnEnemyBehind(std::int32_t set, std::int32_t index, float x, float y, std::int8_t direction,
                              CEnemy* parent) {
  if (enemyList) enemyList->SpawnBehind(set, index, -1, x, y, direction, parent);
}

void CWorld::SpawnEnemyBullet(std::int32_t pattern, float x, float y, float speed, float angle, std::uint16_t damage,
                              std::uint16_t kind, CEnemy* parent) {
  if (enemyBulletList) enemyBulletList->Spawn(pattern, x, y, speed, angle, damage, kind, parent);
}

// A negative kind asks for a random drop, and 73.8 % of rolls drop nothing.
void CWorld::DropItem(std::int32_t kind, float x, float y) {
  std::int32_t lifetime = -1;
  if (kind < 0) {
    // r runs from 0 to 999. For example, r = 45 gives kind 2, r = 200 gives kind 3, and r = 500
    // drops nothing.
    const std::uint32_t r = Random() % 1000u;
    if (r < 30)
      kind = 0;  // large health, 3 %
    else if (r < 60)
      kind = 2;  // large energy, 3 %
    else if (r < 160)
      kind = 1;  // small health, 10 %
    else if (r < 260)
      kind = 3;  // small energy, 10 %
    else if (r < 262)
      kind = 6;  // extra life, 0.2 %
    else
      return;
    // Only random drops get a lifetime of 600; an explicit kind keeps -1.
    lifetime = 600;
  }
  if (dropItemList) dropItemList->Spawn(kind, x, y, lifetime);
}

void CWorld::AddEventObject(std::int32_t kind, float x, float y) {
  if (eventObjectList) eventObjectList->Spawn(kind, x, y, 1);
}

void CWorld::SetRestartPoint(std::int32_t n) {
  // Callers count restart points from 1 and the map counts from 0, so n = 1 selects point 0.
  if (stageMap) stageMap->SetRestartPoint(n - 1);
}

// The merged input is cleared at once, so code that runs later in the same frame sees no input.
// Update keeps clearing it each frame while input is disabled.
void CWorld::SetInputEnabled(std::uint8_t enabled) {
  inputEnabled = enabled;
  mergedInput.horizontal = 0;
  mergedInput.vertical = 0;
  for (int b = 0; b < kMergedButtons; ++b) mergedInput.buttons[b] = 0;
}

void CWorld::SetEventObjectsEnabled(std::uint8_t enabled) { eventObjectsEnabled = enabled; }

void CWorld::SetWarpLink(std::int32_t index, std::int8_t value) {
  // An index outside 0 to kWarpLinks − 1 is ignored.
  if (index >= 0 && index < kWarpLinks) warpLinks[index] = value;
}

void CWorld::PlaySE(std::int32_t n) {
  // The trace records n before the range check, so an out-of-range number is still logged but not
  // played.
  if (g_SpawnTrace) g_SpawnTrace->sounds.push_back({g_SpawnTrace->frame, n});
  if (n >= 0 && n < kSoundEffects) g_SoundManager.Play(soundEffects[n]);
}

void CWorld::PlayBGM(const char* path) {
  // A null path is logged as "", the same entry StopBGM writes.
  if (g_SpawnTrace) g_SpawnTrace->music.push_back({g_SpawnTrace->frame, path ? path : ""});
  (void)g_BgmPlayer.Play(path);
}

void CWorld::StopBGM() {
  if (g_SpawnTrace) g_SpawnTrace->music.push_back({g_SpawnTrace->frame, ""});
  g_BgmPlayer.Stop();
}

// Depth picks where DrawOverlay paints the tint (0 to 3), and an alpha of 0 hides it. Entry fades
// alpha by 15 per frame and Play by 5.
void CWorld::SetFlash(std::uint8_t alpha, std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t depth) {
  overlayAlpha = alpha;
  overlayRed = red;
  overlayGreen = green;
  overlayBlue = blue;
  overlayDepth = depth;
}

// UpdateShake takes 0.5 off each frame while the amplitude is above 1, then zeroes it.
void CWorld::SetShake(float amplitude) { shakeAmplitude = amplitude; }

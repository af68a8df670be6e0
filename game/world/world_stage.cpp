/*
 * Both functions do nothing before Load. StartStage puts the world into Entry for the given stage,
 * clears the timers, loads the map and places the player at its restart point. ClearObjects
 * empties every object list, hides the boss gauge and zeroes the player's live-shot counters.
 */
#include "game/objects/drop_item_list.h"
#include "game/objects/effect_list.h"
#include "game/objects/enemy_bullet_list.h"
#include "game/objects/enemy_list.h"
#include "game/objects/event_object_list.h"
#include "game/objects/player.h"
#include "game/stage/stage_map.h"
#include "game/world/world.h"

void CWorld::StartStage(std::int32_t stage) {
  if (!loaded_) return;
  SetState(0);  // Entry
  stageNumber = stage;
  stageStateTimer = 0;
  playTimer = 0;
  freezeTimer = 0;
  overlayAlpha = 0;
  eventObjectList->Clear();
  stageMap->Load(stage);
  stageMap->Restart(&player->x, &player->y, false);
  player->direction = 1;
  // Link n starts out pointing to n.
  for (int n = 0; n < kWarpLinks; ++n) warpLinks[n] = static_cast<std::int8_t>(n);
  for (auto& word : bossBeaten) word = 0;
  for (auto& word : bossRushCount) word = 0;
  retryBanner = 0;
}

void CWorld::ClearObjects() {
  if (!loaded_) return;
  display.HideBossGauge();
  dropItemList->Clear();
  enemyList->Clear();
  enemyBulletList->Clear();
  effectList->Clear();
  player->shots->Clear();
  player->boardShots->Clear();
  for (auto& counter : player->liveShots) counter = 0;
}

#include "game/world/world.h"

#include "game/objects/drop_item_list.h"
#include "game/objects/effect_list.h"
#include "game/objects/enemy_bullet_list.h"
#include "game/objects/enemy_list.h"
#include "game/objects/event_object_list.h"
#include "game/objects/player.h"
#include "game/stage/stage_map.h"

CWorld::CWorld() = default;

CWorld::~CWorld() {
  // Anything Release left behind would call managers destroyed before the
  // world; at program exit it is simply left to the system.
  (void)player.release();
  (void)stageMap.release();
  (void)enemyList.release();
  (void)enemyBulletList.release();
  (void)dropItemList.release();
  (void)effectList.release();
  (void)eventObjectList.release();
}

void CWorld::SetState(std::int32_t state) {
  stageState = state;
  stageStateTimer = 0;
}

#include "game/objects/player.h"

// The player's contact with other objects and the pause menu. The world calls
// these every frame of play; the tests of each kind of contact come with the
// objects they touch.

void CPlayer::CheckDamage(CEnemyList* /*enemies*/, CEnemyBulletList* /*bullets*/) {}

void CPlayer::CollectDropItems(CDropItemList* /*items*/) {}

void CPlayer::TouchEventObjects(CEventObjectList* /*objects*/) {}

void CPlayer::AddStockItem(std::int8_t /*kind*/) {}

void CPlayer::UpdateMenu() {}

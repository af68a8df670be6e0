#include "game/objects/drop_item.h"

void CDropItem::Update() {}

void CDropItem::Move() {}

void CDropItem::Draw(float cameraX, float cameraY) {}

#include "game/objects/event_object.h"

void CEventObject::Update() {}

void CEventObject::Draw(float cameraX, float cameraY) {}

#include "game/objects/hud.h"

void CHud::Init(CPlayer* owner) { player = owner; }

void CHud::Release() {}

void CHud::HideBossGauge() { bossGaugeVisible = false; }

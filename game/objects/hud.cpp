#include "game/objects/hud.h"

#include "game/world/world.h"

void CHud::Init(CPlayer* owner) { player = owner; }

void CHud::Release() {}

void CHud::HideBossGauge() { bossGaugeVisible = false; }

void CHud::AttachBossGauge(std::int16_t* health) { gaugeHealth = health; }

void CHud::Draw() {}

void CHud::DrawMenu() {}

bool CHud::FillBossGauge() {
  if (gaugeFill % 4 == 3) g_World.PlaySE(3);
  ++gaugeFill;
  return gaugeFill >= kGaugeFull;
}

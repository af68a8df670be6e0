#pragma once
// A stage in play on the demo data with the player standing on the start
// screen's floor and no enemies about, plus helpers to arm a weapon, press
// the fire button, and read the shots and sounds.
//
// The start screen (0, 1) spans x 0-511, y 480-959: the floor's top is at
// y 928, a wall fills column 0 (x 0-31) and a pillar x 288-319 at y 864-927.
#include <algorithm>
#include <string>
#include <vector>

#include "game/objects/effect_list.h"
#include "game/objects/enemy_list.h"
#include "game/objects/player_shot_list.h"
#include "game/world/pattern.h"
#include "tests/game/world/play_fixture.h"

namespace shot_test {

inline constexpr int kFireKey = 45;  // X, button 1
inline constexpr float kFloorY = 927.0f;
inline constexpr float kStandX = 112.0f;

class ShotFixture : public play_test::PlayFixture {
 protected:
  // Shot tests read positions, not pixels; the drawing tests say so.
  ShotFixture() { draw_ = false; }

  void SetUp() override {
    StartInStage();
    ReachPlay();
    g_World.ClearObjects();
    Stand(kStandX);
  }

  // The player standing still on the start floor at x, facing right, with
  // nothing in play.
  void Stand(float x, std::int8_t direction = 1) {
    CPlayer& p = Player();
    p.x = x;
    p.y = kFloorY;
    p.vx = p.vy = 0.0f;
    p.direction = direction;
    p.SetAnimation(PlayerAnim::Stand);
    g_World.enemyList->Clear();
  }

  // Character and weapon, with full energy, no live shots, no cooldown.
  void Arm(int character, int weapon) {
    CPlayer& p = Player();
    p.SelectWeapon(static_cast<std::int8_t>(character), weapon);
    for (auto& e : p.energy) e = game_rules::kFullEnergy;
    for (auto& n : p.liveShots) n = 0;
    p.cooldown = 0;
    p.shootPose = 0;
  }

  void PressFire() {
    h_.PressKey(kFireKey);
    h_.Step();
  }
  void Frames(int n = 1) { h_.Step(n); }

  // Times sound effect n was played so far.
  int Sounds(int n) const { return log_.Count("se " + std::to_string(n)); }

  static std::vector<CPlayerShot*> ShotsIn(CPlayerShotList& list) { return {list.objects.begin(), list.objects.end()}; }
  std::vector<CPlayerShot*> Shots() { return ShotsIn(*Player().shots); }
  std::vector<int> Kinds(CPlayerShotList& list) {
    std::vector<int> kinds;
    for (const CPlayerShot* s : list.objects) kinds.push_back(s->kind);
    return kinds;
  }
  int CountKind(int kind) {
    const auto kinds = Kinds(*Player().shots);
    return static_cast<int>(std::count(kinds.begin(), kinds.end(), kind));
  }
  int Effects(int kind) {
    int n = 0;
    for (const CEffect* e : g_World.effectList->objects) n += e->kind == kind ? 1 : 0;
    return n;
  }

  // A shot of `pattern` in the first list, the last one added.
  CPlayerShot* SpawnShot(int pattern, float x, float y, std::int8_t direction = 1, float angle = 0.0f) {
    Player().shots->Spawn(pattern, x, y, direction, angle);
    return Player().shots->objects.empty() ? nullptr : Player().shots->objects.back();
  }
  // Runs the shot passes of one frame of play without the rest of the world.
  void UpdateShots() { Player().shots->UpdateAll(); }
  bool Alive(const CPlayerShot* shot) {
    const auto& all = Player().shots->objects;
    return std::find(all.begin(), all.end(), shot) != all.end();
  }
};

}  // namespace shot_test

#pragma once
// One play-world input from a fresh world to its last frame: the stage file
// written and started, the player set up, the placements made, then a frame
// per input step with its buttons held, the checks after each. A boss defeat
// still running when the buttons run out is played to its end without
// buttons. Returns a hash of what every frame left, for the replay check.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/util/math_tables.h"
#include "fuzz/support/world_checks.h"
#include "fuzz/support/world_host.h"
#include "fuzz/support/world_input.h"
#include "fuzz/support/world_stage.h"
#include "game/app/scene_id.h"
#include "platform/input/headless_input.h"
#include "tools/mkdata/stages.h"

namespace fuzz {

// Frames a defeat may add after the buttons: the longest sequence and more.
inline constexpr int kDefeatTail = 1600;

namespace detail {

// A placement the enemy layer cannot hold (pattern 0 of a bank) is made
// directly too.
inline bool IsDirect(const Placement& p) { return !p.inStage || p.type % 100 == 0; }

// DirectInput codes of the default keyboard binding, in WorldButton order.
inline constexpr int kButtonKeys[] = {203, 205, 200, 208, 44, 45, 30};

class TraceHash {
 public:
  void Add(std::uint64_t v) {
    for (int i = 0; i < 8; ++i) {
      hash_ ^= (v >> (8 * i)) & 0xFF;
      hash_ *= 1099511628211ull;
    }
  }
  void Add(float v) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    Add(static_cast<std::uint64_t>(bits));
  }
  std::uint64_t Value() const { return hash_; }

 private:
  std::uint64_t hash_ = 14695981039346656037ull;
};

inline void HashFrame(TraceHash& h) {
  const CPlayer& p = *g_World.player;
  h.Add(static_cast<std::uint64_t>(g_World.stageState) << 32 | static_cast<std::uint32_t>(g_World.stageStateTimer));
  h.Add(static_cast<std::uint64_t>(g_World.inputEnabled) << 8 | g_World.eventObjectsEnabled);
  h.Add(p.x);
  h.Add(p.y);
  h.Add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(p.hp[0])) << 32 | static_cast<std::uint32_t>(p.hp[1]));
  h.Add(static_cast<std::uint64_t>(p.animation));
  for (const CEnemy* e : g_World.enemyList->objects) {
    h.Add(static_cast<std::uint64_t>(static_cast<std::uint16_t>(e->type)) << 32 | static_cast<std::uint32_t>(e->state));
    h.Add(e->x);
    h.Add(e->y);
    h.Add(static_cast<std::uint64_t>(static_cast<std::uint16_t>(e->hp)));
  }
  for (const CEnemyBullet* b : g_World.enemyBulletList->objects) {
    h.Add(b->x);
    h.Add(b->y);
  }
  h.Add(static_cast<std::uint64_t>(g_World.player->shots->Count()) << 32 | g_World.effectList->Count());
  h.Add(static_cast<std::uint64_t>(g_World.dropItemList->Count()) << 32 | g_World.eventObjectList->Count());
}

// With TALVENIK_FUZZ_WORLD_TRACE set, one line per frame on standard output:
// what the replay check hashes, readable, then a line for each enemy.
inline bool Tracing() {
  static const bool on = std::getenv("TALVENIK_FUZZ_WORLD_TRACE") != nullptr;
  return on;
}

inline void PrintStage(const WorldInput& in, const WorldStage& stage) {
  if (!Tracing()) return;
  const mkdata::RestartSpec& r = stage.spec.restart[0];
  std::printf("stage %d base %d window (%d, %d) screens %zu restart (%u, %u) tile (%u, %u) placements %zu frames %zu\n",
              in.stage, in.base, stage.windowX, stage.windowY, stage.spec.screens.size(), r.screenX, r.screenY,
              r.column, r.row, in.placements.size(), in.frames.size());
}

inline void PrintFrame(int frame) {
  if (!Tracing()) return;
  const CPlayer& p = *g_World.player;
  std::printf(
      "%4d state %d/%d input %d player (%.2f, %.2f) hp %d/%d anim %d enemies %zu bullets %zu shots %zu "
      "effects %zu items %zu events %zu\n",
      frame, g_World.stageState, g_World.stageStateTimer, g_World.inputEnabled, static_cast<double>(p.x),
      static_cast<double>(p.y), p.hp[0], p.hp[1], p.animation, g_World.enemyList->Count(),
      g_World.enemyBulletList->Count(), p.shots->Count(), g_World.effectList->Count(), g_World.dropItemList->Count(),
      g_World.eventObjectList->Count());
  // Each enemy's type, state, step, hit points and place: where a boss went.
  for (const CEnemy* e : g_World.enemyList->objects) {
    std::printf("       enemy %d state %d/%d phase %d hp %d at (%.2f, %.2f)%s\n", e->type, e->state, e->stateTimer,
                e->phase, e->hp, static_cast<double>(e->x), static_cast<double>(e->y),
                e->holdsInput ? " holds input" : "");
  }
}

inline void HoldButtons(std::uint8_t buttons) {
  for (int b = 0; b < 7; ++b) plat::SetHeadlessKey(kButtonKeys[b], (buttons >> b & 1) != 0);
}

inline void SetUpPlayer(const WorldInput& in, const WorldStage& stage) {
  CPlayer& p = *g_World.player;
  p.Reset(0);
  const int character = (p.allowedCharacters >> in.character & 1) ? in.character : p.character;
  p.SelectWeapon(static_cast<std::int8_t>(character), in.weapon);
  for (int w = 0; w < 8; ++w) p.weaponOwner[w] = static_cast<std::int8_t>((in.owned >> w & 1) ? character : -1);
  p.hp[character] = in.health;
  for (auto& e : p.energy) e = in.energy;
  p.lives = in.lives;
  for (int i = 0; i < CPlayer::kStockSlots; ++i) p.stock[i] = in.stock[i];
  if (in.dropIn) return;  // the stage's own drop-in from above the screen
  // Standing on the restart tile, in play.
  const mkdata::RestartSpec& r = stage.spec.restart[0];
  p.y = static_cast<float>((static_cast<int>(r.screenY) * 15 + static_cast<int>(r.row)) * 32 + 31);
  p.SetAnimation(PlayerAnim::Stand);
  g_World.SetState(StageState::Play);
  g_World.inputEnabled = 1;
  g_World.eventObjectsEnabled = 1;
}

inline void PlaceDirect(const WorldStage& stage, const Placement& p) {
  const int sx = stage.windowX + p.slot % kWindowColumns, sy = stage.windowY + p.slot / kWindowColumns;
  const float x = (static_cast<float>(sx * 16 + p.col) + 0.5f) * 32.0f;
  const float y = static_cast<float>((sy * 15 + p.row) * 32 + 31);
  CEnemyList& enemies = *g_World.enemyList;
  const std::size_t before = enemies.Count();
  enemies.Spawn(p.type / 100, p.type % 100, -1, x, y, p.facesRight ? 1 : -1, nullptr);
  if (p.setsHp && enemies.Count() > before) enemies.objects.back()->hp = static_cast<std::int16_t>(p.hp);
}

// The hit points an input gives a placement in the enemy layer, set when the
// stage spawns it.
inline void SetPlacedHitPoints(const WorldInput& in, const WorldStage& stage) {
  for (CEnemy* e : g_World.enemyList->objects) {
    if (e->age != 0 || e->spawnId < 0) continue;
    for (const Placement& p : in.placements) {
      if (IsDirect(p) || !p.setsHp) continue;
      const int sx = stage.windowX + p.slot % kWindowColumns, sy = stage.windowY + p.slot / kWindowColumns;
      const int id = (sx * 16 + p.col) << 16 | (sy * 15 + p.row);
      if (e->spawnId == id) e->hp = static_cast<std::int16_t>(p.hp);
    }
  }
}

}  // namespace detail

inline std::uint64_t PlayWorld(WorldHost& host, const WorldInput& in, bool reload) {
  host.ResetWorld(reload);
  const WorldStage stage = BuildWorldStage(in);
  const std::vector<std::uint8_t> file = mkdata::EncodeStage(stage.spec);
  char name[64];
  std::snprintf(name, sizeof name, "/data/stage/stage%02d.dat", in.stage);
  if (!WorldHost::WriteFile(host.Folder() + name, file.data(), file.size())) Fail(-1, "the stage file was not written");

  detail::PrintStage(in, stage);
  SeedRandom(in.seed);
  g_World.StartStage(in.stage);
  detail::SetUpPlayer(in, stage);
  host.SetDrawing(in.draw);

  WorldChecks checks(stage.left, stage.top, stage.right, stage.bottom);
  detail::TraceHash hash;
  const int frames = static_cast<int>(in.frames.size());
  int frame = 0;
  // The tail runs while the enemies move (the menu would wait for buttons).
  auto tail = [&] {
    return checks.DefeatRunning() && frame < frames + kDefeatTail && g_World.stageState != StageState::Menu;
  };
  for (; frame < frames || tail(); ++frame) {
    for (const Placement& p : in.placements) {
      if (detail::IsDirect(p) && p.delay == frame) detail::PlaceDirect(stage, p);
    }
    detail::HoldButtons(frame < frames ? in.frames[static_cast<std::size_t>(frame)] : 0);
    const FrameStart start = FrameStart::Now();
    const int next = host.Step();
    checks.AfterFrame(frame, ListsRun(start));
    detail::SetPlacedHitPoints(in, stage);
    detail::HashFrame(hash);
    detail::PrintFrame(frame);
    if (next != SceneId::Stage) return hash.Value();
  }
  checks.AtEnd(frame);
  return hash.Value();
}

}  // namespace fuzz

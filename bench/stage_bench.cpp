// One full frame of play (world update and drawing) on the demo stage with
// many objects in every list.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "enemies/behaviour_table.h"
#include "engine/files/file_system.h"
#include "engine/framework/frame_timer.h"
#include "engine/framework/framework.h"
#include "engine/util/app_directory.h"
#include "game/app/entry.h"
#include "game/app/start_point.h"
#include "game/objects/drop_item_list.h"
#include "game/objects/effect_list.h"
#include "game/objects/enemy_bullet_list.h"
#include "game/objects/enemy_list.h"
#include "game/objects/player.h"
#include "game/stage/stage_map.h"
#include "game/world/stage_state.h"
#include "game/world/world.h"
#include "platform/backend.h"
#include "platform/system.h"
#include "platform/window.h"
#include "tools/mkdata/content.h"
#include "tools/mkdata/data_set.h"

namespace {

// The number of objects TopUp keeps in each list; it spawns only the shortfall below each count,
// so objects lost in one frame are replaced before the next.
constexpr std::size_t kEnemies = 48;
constexpr std::size_t kBullets = 96;
constexpr std::size_t kEffects = 48;
constexpr std::size_t kItems = 16;

// Keeps every list filled, spread over the visible play field.
void TopUp() {
  const float left = g_World.stageMap->viewX, top = g_World.stageMap->viewY;
  for (std::size_t i = g_World.enemyList->Count(); i < kEnemies; ++i) {
    // Enemies fill a grid of 12 columns 40 pixels apart and rows 80 apart; for example, i = 13
    // lands in column 1, row 1, at left + 72 and top + 180, and takes 14 as its second argument.
    g_World.SpawnEnemy(0, static_cast<int>(1 + i % 20), left + 32.0f + static_cast<float>(i % 12) * 40.0f,
                       top + 100.0f + static_cast<float>(i / 12) * 80.0f, -1);
  }
  for (std::size_t i = g_World.enemyBulletList->Count(); i < kBullets; ++i) {
    // The positions scatter by modulo; for example, i = 100 gives x = left + 0 and y = top + 240
    // (700 % 460).
    g_World.SpawnEnemyBullet(static_cast<int>(i % 10), left + static_cast<float>(i * 5 % 500),
                             top + static_cast<float>(i * 7 % 460), 0.0f, 0.0f, 2, 0);
  }
  for (std::size_t i = g_World.effectList->Count(); i < kEffects; ++i) {
    g_World.SpawnEffect(static_cast<int>(i % 10), left + static_cast<float>(i * 11 % 500),
                        top + static_cast<float>(i * 13 % 460), 1);
  }
  for (std::size_t i = g_World.dropItemList->Count(); i < kItems; ++i) {
    g_World.DropItem(static_cast<int>(i % 4), left + 40.0f + static_cast<float>(i) * 28.0f, top + 300.0f);
  }
}

void BM_StagePlayFrame(benchmark::State& state) {
  // mkdtemp rewrites the XXXXXX in place, so the pattern must be a writable array, and folder
  // points into it.
  char pattern[] = "/tmp/talvenik-stage-bench-XXXXXX";
  const char* folder = mkdtemp(pattern);
  std::string error;
  if (!folder || !mkdata::WriteDataSet(mkdata::BuildContent(), folder, error)) {
    state.SkipWithError("the demo data could not be written");
    return;
  }
  // Saved so the working directory can be put back in the teardown below, which also undoes each
  // setting changed here.
  const std::string previous = plat::CurrentDirectory();
  plat::Init(plat::Backend::Headless);
  plat::SetCurrentDirectory(folder);
  CAppDirectory::SetFolderOverride(std::string(folder) + "/");
  g_FrameTimer.SetNoWait(true);
  SetStartStage(8);
  InstallEnemyBehaviours();
  if (!StartGame(nullptr)) {
    state.SkipWithError("the game did not start");
  } else {
    // Steps at most 400 frames waiting for the Play state; if it never comes, timing starts
    // anyway.
    for (int i = 0; i < 400 && g_World.stageState != StageState::Play; ++i) g_Framework.Step();
    for (auto _ : state) {
      // Topping up is kept out of the timing, so each measurement covers only the one Step.
      state.PauseTiming();
      TopUp();
      state.ResumeTiming();
      g_Framework.Step();
    }
    // Reports how many enemies remain after the last timed frame.
    state.counters["enemies"] = static_cast<double>(g_World.enemyList->Count());
    g_Framework.Shutdown();
    plat::DestroyMainWindow();
  }
  // This teardown runs whether or not the game started; Shutdown and the window's release above
  // run only when it did.
  plat::Shutdown();
  g_FileSystem.Release();
  g_FrameTimer.SetNoWait(false);
  CAppDirectory::SetFolderOverride("");
  SetStartStage(kNoStartStage);
  plat::SetCurrentDirectory(previous);
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_StagePlayFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

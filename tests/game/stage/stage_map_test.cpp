/*
 * Checks how a stage is loaded into the global world's stage map. Each test makes two fresh temp
 * folders, one empty and one holding a copy of the demo data. It may overwrite stage or chip files
 * in the copy with bytes from the data generator, then starts the harness on those folders. A test
 * that calls StartStage after writing a stage file shows that the file is read at StartStage time,
 * not at harness start. The tests then check the loaded grid, restart points, sheet textures and
 * chip attributes.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

#include "game/objects/player.h"
#include "game/objects/player_shot_list.h"
#include "game/stage/stage_map.h"
#include "game/world/world.h"
#include "tests/support/demo_data.h"
#include "tests/support/harness.h"
#include "tools/mkdata/stages.h"

namespace {

// The stage spec goes through the generator's encoder, so the file has the layout the loader
// reads; an ASSERT failing here returns only from this helper, so the calling test carries on.
void WriteStage(const std::string& path, const mkdata::StageSpec& stage) {
  const auto bytes = mkdata::EncodeStage(stage);
  ASSERT_TRUE(demo_data::WriteFile(path, bytes.data(), bytes.size()));
}

class StageMapTest : public ::testing::Test {
 protected:
  // The copy of the data folder goes into program_, which the tests overwrite through program_ +
  // "/data/..."; start_ stays empty and becomes the harness's data directory.
  void SetUp() override {
    start_ = demo_data::MakeTempFolder();
    program_ = demo_data::MakeTempFolder();
    ASSERT_TRUE(demo_data::CopyInto(program_, {"data"}));
  }
  // This is kept out of SetUp so a test can write its files before the harness starts.
  void Start() {
    harness::StartOptions options;
    options.dataDir = start_;
    options.programDir = program_;
    ASSERT_TRUE(h_.Start(options));
  }
  std::string start_;
  std::string program_;
  harness::Harness h_;
};

TEST_F(StageMapTest, StartingAStageLoadsItsScreensSheetsAndResetsTheStageState) {
  Start();
  // World state is dirtied first so that the checks below prove StartStage resets it, not that it
  // was never set.
  g_World.bossBeaten[0] = 1;
  g_World.bossRushCount[15] = 3;
  g_World.retryBanner = 1;
  g_World.overlayAlpha = 200;
  g_World.playTimer = 55;
  // warpLinks[4] is broken on purpose; after the start every one of the 20 links must point to
  // itself again.
  g_World.warpLinks[4] = -1;
  g_World.StartStage(0);

  EXPECT_EQ(g_World.stageNumber, 0);
  EXPECT_EQ(g_World.stageState, 0);
  EXPECT_EQ(g_World.stageStateTimer, 0);
  EXPECT_EQ(g_World.playTimer, 0);
  EXPECT_EQ(g_World.overlayAlpha, 0);
  EXPECT_EQ(g_World.retryBanner, 0);
  EXPECT_EQ(g_World.bossBeaten[0], 0u);
  EXPECT_EQ(g_World.bossRushCount[15], 0u);
  for (int n = 0; n < 20; ++n) EXPECT_EQ(g_World.warpLinks[n], n);
  EXPECT_EQ(g_World.player->direction, 1);

  const CStageMap& map = *g_World.stageMap;
  // Stage 0's loaded screens are compared, screen by screen over the 32x32 grid, with the screen
  // set of the generator's DemoStage(2).
  const auto demo = mkdata::DemoStage(2);
  for (int sx = 0; sx < 32; ++sx)
    for (int sy = 0; sy < 32; ++sy)
      EXPECT_EQ(map.stageData.grid[sx][sy] != nullptr, demo.screens.count({sx, sy}) == 1) << sx << "," << sy;
  EXPECT_EQ(map.currentScreenX, 0);
  EXPECT_EQ(map.currentScreenY, 1);
  EXPECT_EQ(map.restartIndex, 0);
  EXPECT_EQ(map.stageData.restartScreenX[2], 3u);
  // Sheet 0 (the collision layer) and sheet 1 (the background), nothing else.
  EXPECT_FALSE(map.sheetTexture[0].IsNull());
  EXPECT_FALSE(map.sheetTexture[1].IsNull());
  // Slots 2 to 127 stay empty because only two sheets are in use, so there are 128 sheet slots.
  for (int s = 2; s < 128; ++s) EXPECT_TRUE(map.sheetTexture[s].IsNull()) << s;
  EXPECT_EQ(map.chipSheet[0].attribute[0], 1u);  // empty: passable
  EXPECT_EQ(map.chipSheet[0].attribute[1], 0u);  // ground: solid
  EXPECT_EQ(map.chipSheet[0].attribute[2], 3u);  // ladder
  EXPECT_EQ(map.chipSheet[0].attribute[3], 4u);  // ice
  // The sprite of sheet 0 draws from the same texture, in 32-pixel cells.
  EXPECT_EQ(map.sheetSprite[0].texture, map.sheetTexture[0]);
  EXPECT_EQ(map.sheetSprite[0].cellWidth, 32.0f);
}

TEST_F(StageMapTest, AVersionOneStageKeepsThePreviousStagesOtherRestartPoints) {
  Start();
  g_World.StartStage(0);
  mkdata::StageSpec v1 = mkdata::DemoStage(1);
  // Only restart point 0 is set in this spec; points 2 and 3 are checked below to keep stage 0's
  // values.
  v1.restart[0] = {1, 1, 5, 13};
  WriteStage(program_ + "/data/stage/stage01.dat", v1);
  g_World.StartStage(1);
  const CStageMap& map = *g_World.stageMap;
  EXPECT_EQ(map.stageData.restartScreenX[0], 1u);
  EXPECT_EQ(map.stageData.restartCol[0], 5u);
  // The current screen follows restart point 0 (screen X 1), since restartIndex starts at 0.
  EXPECT_EQ(map.currentScreenX, 1);
  EXPECT_EQ(map.stageData.restartScreenX[2], 3u);  // from stage 0
  EXPECT_EQ(map.stageData.restartScreenY[3], 0u);
}

// Stage 14 has no file, stage 2 names sheet 200 (past the 128 slots) and stage 3 is cut 50 bytes
// short; none of them may replace stage 0's map.
TEST_F(StageMapTest, AMissingOrRefusedStageFileLeavesThePreviousStage) {
  mkdata::StageSpec bad = mkdata::DemoStage(2);
  bad.screens.at({1, 1}).sheet[1][0] = 200;
  WriteStage(program_ + "/data/stage/stage02.dat", bad);
  mkdata::StageSpec cut = mkdata::DemoStage(2);
  auto bytes = mkdata::EncodeStage(cut);
  bytes.resize(bytes.size() - 50);
  ASSERT_TRUE(demo_data::WriteFile(program_ + "/data/stage/stage03.dat", bytes.data(), bytes.size()));
  Start();
  g_World.StartStage(0);
  // The number still changes to each requested stage, but grid[1][1] keeps stage 0's sheet value 0
  // rather than the refused file's 200.
  for (int stage : {14, 2, 3}) {
    g_World.StartStage(stage);
    const CStageMap& map = *g_World.stageMap;
    EXPECT_EQ(g_World.stageNumber, stage);
    ASSERT_NE(map.stageData.grid[1][1], nullptr) << stage;
    EXPECT_EQ(map.stageData.grid[1][1]->sheet[1][0], 0) << stage;
    EXPECT_FALSE(map.sheetTexture[0].IsNull()) << stage;
  }
}

// Stage 4 uses sheets 5 and 7, and both get attribute tables filled with 1; only sheet 7 gets an
// image, a copy of map0000.bmp.
TEST_F(StageMapTest, ASheetWhoseImageIsMissingKeepsItsAttributesUnread) {
  mkdata::StageSpec stage = mkdata::DemoStage(2);
  stage.screens.at({0, 1}).sheet[2][7] = 5;
  stage.screens.at({2, 0}).sheet[0][0] = 7;
  stage.screens.at({2, 0}).sheet[2][9] = 7;
  WriteStage(program_ + "/data/stage/stage04.dat", stage);
  // There are 64 attribute entries, all set to 1, so an attribute of 0 after loading shows the
  // table was never read.
  std::array<std::uint32_t, 64> attributes{};
  attributes.fill(1);
  for (const char* name : {"/data/mapchip/map0005.dat", "/data/mapchip/map0007.dat"}) {
    const auto table = mkdata::EncodeU32Table(attributes);
    ASSERT_TRUE(demo_data::WriteFile(program_ + name, table.data(), table.size()));
  }
  std::filesystem::copy_file(program_ + "/data/mapchip/map0000.bmp", program_ + "/data/mapchip/map0007.bmp");
  Start();
  g_World.StartStage(4);
  const CStageMap& map = *g_World.stageMap;
  EXPECT_TRUE(map.sheetTexture[5].IsNull());
  EXPECT_EQ(map.chipSheet[5].attribute[0], 0u);
  EXPECT_FALSE(map.sheetTexture[7].IsNull());
  EXPECT_EQ(map.chipSheet[7].attribute[0], 1u);
}

// After ClearObjects the shot counters and the shot list are empty, while the grid and sheet
// textures loaded by StartStage stay.
TEST_F(StageMapTest, ClearingObjectsEmptiesThePlayersShotsAndCountersButKeepsTheMap) {
  Start();
  g_World.StartStage(0);
  for (auto& counter : g_World.player->liveShots) counter = 3;
  g_World.ClearObjects();
  for (auto counter : g_World.player->liveShots) EXPECT_EQ(counter, 0);
  EXPECT_EQ(g_World.player->shots->Count(), 0u);
  EXPECT_NE(g_World.stageMap->stageData.grid[0][1], nullptr);
  EXPECT_FALSE(g_World.stageMap->sheetTexture[0].IsNull());
}

}  // namespace

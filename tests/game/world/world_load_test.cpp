/*
 * Checks how the world starts and stops. Config and the music pack are read from the start folder,
 * while the data tree is read from the program folder, which becomes the current directory. Stop
 * releases every bank, sound and object list, and a second start carries nothing over from the
 * first run. Also covers how config.dat is saved, read back and handled when short, long or a
 * folder, and the 2D render states set at start. Each test starts and stops the whole engine in
 * this one process through the harness.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/graphics/graphics_device.h"
#include "engine/graphics/texture_manager.h"
#include "engine/sound/bgm_player.h"
#include "engine/sound/sound_manager.h"
#include "game/objects/player.h"
#include "game/stage/stage_map.h"
#include "game/world/key_config_file.h"
#include "game/world/world.h"
#include "platform/system.h"
#include "tests/support/demo_data.h"
#include "tests/support/harness.h"
#include "tools/mkdata/sounds.h"

namespace {

namespace fs = std::filesystem;

// Returns the whole file as bytes; a file that cannot be opened gives an empty vector, which then
// fails any comparison.
std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// 441 mono samples at 22050 Hz, a 20 ms constant tone; the sound only has to load.
void WriteWav(const std::string& path) {
  const std::vector<std::int16_t> samples(441, 1000);
  const auto wav = mkdata::EncodeWav(samples, 1, 22050);
  ASSERT_TRUE(demo_data::WriteFile(path, wav.data(), wav.size()));
}

// Writes the default maps with only the keyboard's up key changed, so keyboardConfig.up shows
// which file was read.
void WriteConfig(const std::string& path, std::int32_t keyboardUp) {
  InputConfig keyboard, joystick;
  SetDefaultInputConfigs(keyboard, joystick);
  keyboard.up = keyboardUp;
  const auto bytes = EncodeConfigFile(keyboard, joystick);
  ASSERT_TRUE(demo_data::WriteFile(path, bytes.data(), bytes.size()));
}

// A start folder and a program folder that differ, as when the game is
// started from elsewhere. The start folder holds no main pack, so loose files
// are read; the program folder holds the generated data tree.
struct TwoFolders {
  // Two separate temporary folders, so a file found in one cannot have come from the other.
  std::string start = demo_data::MakeTempFolder();
  std::string program = demo_data::MakeTempFolder();

  // Only the program folder gets the data tree; the start folder begins empty.
  TwoFolders() { EXPECT_TRUE(demo_data::CopyInto(program, {"data"})); }

  harness::StartOptions Options() const {
    harness::StartOptions options;
    options.dataDir = start;
    options.programDir = program;
    return options;
  }
};

TEST(WorldLoad, SharedResourcesComeFromTheStartFolderAndTheRestFromTheProgramFolder) {
  TwoFolders folders;
  // The music pack is placed in the start folder only, and the archive check below shows it was
  // found there.
  ASSERT_TRUE(demo_data::CopyInto(folders.start, {"talvenikbgm.dat"}));
  WriteConfig(folders.start + "/config.dat", 17);
  WriteConfig(folders.program + "/config.dat", 99);  // never read
  WriteWav(folders.start + "/data/se/0005.wav");
  WriteWav(folders.program + "/data/se/0006.wav");  // too late: sounds load before the switch

  harness::Harness h;
  ASSERT_TRUE(h.Start(folders.Options()));
  EXPECT_FALSE(g_BgmPlayer.Archive().IsNull());
  EXPECT_EQ(g_World.keyboardConfig.up, 17);
  EXPECT_EQ(g_World.keyboardBinding.Config().up, 17);
  // The save path is taken from the start folder, so a later SaveConfig writes there too.
  EXPECT_EQ(g_World.ConfigPath(), folders.start + "/config.dat");
  EXPECT_FALSE(g_World.soundEffects[5].IsNull());
  EXPECT_TRUE(g_World.soundEffects[6].IsNull());
  // Start switches the process into the program folder. Canonical paths are compared so that links
  // or trailing separators cannot cause a mismatch.
  EXPECT_EQ(fs::canonical(plat::CurrentDirectory()), fs::canonical(folders.program));

  // The banks, the player, the map with its enemy tables and the lists.
  EXPECT_EQ(g_World.playerBank.images.size(), 1u);
  // These sequence counts come from the generated demo data.
  EXPECT_EQ(g_World.playerBank.patterns[0].sequences.size(), 23u);
  EXPECT_EQ(g_World.playerBank.patterns[61].sequences.size(), 16u);
  EXPECT_TRUE(g_World.playerBank.patterns[20].IsEmpty());
  EXPECT_EQ(g_World.shotBank.patterns[44].kind, 44);
  // Pattern 3 of bank b has kind 100*b+3 (bank 2 gives 203), which shows each bank read its own
  // files rather than a shared copy.
  for (int bank = 0; bank < 4; ++bank) EXPECT_EQ(g_World.enemyBanks[bank].patterns[3].kind, 100 * bank + 3);
  EXPECT_FALSE(g_World.enemyBulletBank.patterns[0].IsEmpty());
  EXPECT_FALSE(g_World.effectBank.patterns[25].IsEmpty());
  EXPECT_EQ(g_World.eventBank.patterns[10].sequences.size(), 5u);
  ASSERT_NE(g_World.player, nullptr);
  EXPECT_EQ(g_World.player->width, 20);
  // The player reads the merged keyboard and joystick input, not either device alone.
  EXPECT_EQ(g_World.player->input, &g_World.mergedInput);
  ASSERT_NE(g_World.stageMap, nullptr);
  EXPECT_EQ(g_World.stageMap->enemyTable[0].spawnFlags[7], 1u);
  EXPECT_NE(g_World.enemyList, nullptr);
  EXPECT_NE(g_World.eventObjectList, nullptr);
  EXPECT_EQ(g_World.stageState, 1);
  EXPECT_EQ(g_World.inputEnabled, 1);
  EXPECT_EQ(g_World.eventObjectsEnabled, 1);

  // The handles are copied before Stop, because Stop clears the fields that hold them.
  const Handle effect = g_World.soundEffects[5];
  const Handle image = g_World.playerBank.images[0];
  h.Stop();
  // A second release returns false, which shows Stop already released the handle.
  EXPECT_FALSE(g_SoundManager.Release(effect));  // already released
  EXPECT_FALSE(g_TextureManager.Release(image));
  EXPECT_TRUE(g_World.playerBank.images.empty());
  for (const auto& bank : g_World.enemyBanks) EXPECT_TRUE(bank.images.empty());
  for (const auto& effect : g_World.soundEffects) EXPECT_TRUE(effect.IsNull());
  EXPECT_EQ(g_World.player, nullptr);
  EXPECT_EQ(g_World.stageMap, nullptr);
  EXPECT_EQ(g_World.enemyList, nullptr);
  EXPECT_EQ(g_World.eventObjectList, nullptr);
  g_World.Release();  // a second release does nothing
}

// Every test restarts the engine in one process: the world loaded again
// keeps nothing of the last run's stage. A castle stage played by one
// character alone left its number behind, and the next start's player came
// up as that stage's character, with one of the three allowed.
TEST(WorldLoad, ARestartKeepsNothingOfTheLastRunsStage) {
  harness::Harness h;
  harness::StartOptions options;
  options.dataDir = options.programDir = demo_data::Folder();
  options.stage = 13;
  ASSERT_TRUE(h.Start(options));
  ASSERT_EQ(g_World.stageNumber, 13);
  // Leaves stage 13's end-of-run state (the all-clear flag, a tint and a shake offset) for the
  // restart below to reset.
  g_World.allClear = 1;
  g_World.SetFlash(200, 10, 20, 30, 2);
  g_World.shakeX = g_World.shakeY = 3.0f;
  h.Stop();

  options.stage = 0;
  ASSERT_TRUE(h.Start(options));
  EXPECT_EQ(g_World.stageNumber, 0);
  // Character 0 with 3 allowed is what a start in stage 0 gives when nothing is inherited from the
  // last run.
  EXPECT_EQ(g_World.player->character, 0);
  EXPECT_EQ(g_World.player->allowedCharacters, 3);
  EXPECT_EQ(g_World.allClear, 0);
  EXPECT_EQ(g_World.overlayDepth, 0);
  EXPECT_EQ(g_World.overlayRed + g_World.overlayGreen + g_World.overlayBlue, 0);
  EXPECT_EQ(g_World.shakeX, 0.0f);
  EXPECT_EQ(g_World.shakeY, 0.0f);
}

// No config.dat in the start folder and no music pack, so the defaults apply and no archive opens.
TEST(WorldLoad, WithoutConfigDatTheBuiltInMapsApply) {
  TwoFolders folders;
  WriteConfig(folders.program + "/config.dat", 99);  // only in the program folder: not read
  harness::Harness h;
  ASSERT_TRUE(h.Start(folders.Options()));
  InputConfig keyboard, joystick;
  SetDefaultInputConfigs(keyboard, joystick);
  // Comparing the encoded bytes checks every field of both maps, not just the two spot checks
  // below.
  EXPECT_EQ(EncodeConfigFile(g_World.keyboardConfig, g_World.joystickConfig), EncodeConfigFile(keyboard, joystick));
  EXPECT_EQ(g_World.keyboardBinding.Config().up, 200);
  EXPECT_EQ(g_World.keyboardBinding.Config().button[2], 30);
  EXPECT_TRUE(g_BgmPlayer.Archive().IsNull());
}

// The four-iterator std::equal also requires both lengths to match, so the demo file must equal
// the default encoding byte for byte.
TEST(WorldLoad, TheGeneratedConfigDatHoldsTheBuiltInMaps) {
  InputConfig keyboard, joystick;
  SetDefaultInputConfigs(keyboard, joystick);
  const auto golden = EncodeConfigFile(keyboard, joystick);
  const auto bytes = ReadBytes(demo_data::Folder() + "/config.dat");
  EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), golden.begin(), golden.end()));
}

TEST(WorldConfig, ASavedConfigurationIsReadBackFromTheSamePlaceOnTheNextStart) {
  TwoFolders folders;
  harness::Harness h;
  ASSERT_TRUE(h.Start(folders.Options()));
  g_World.keyboardConfig.up = 57;
  g_World.joystickConfig.button[2] = 7;
  ASSERT_TRUE(g_World.SaveConfig());
  h.Stop();
  // A saved file is 96 bytes, the full size that the odd-file cases below are measured against.
  EXPECT_EQ(ReadBytes(folders.start + "/config.dat").size(), 96u);
  EXPECT_FALSE(fs::exists(folders.program + "/config.dat"));
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folders.start)) ++files;
  EXPECT_EQ(files, 1u);  // no temporary file left beside it

  ASSERT_TRUE(h.Start(folders.Options()));
  EXPECT_EQ(g_World.keyboardConfig.up, 57);
  EXPECT_EQ(g_World.joystickConfig.button[2], 7);
  // The key-configuration screen's revert reads the same file again.
  g_World.keyboardConfig.up = 1;
  // LoadConfig reads the saved file again, so the in-memory change to up is overwritten with 57.
  g_World.LoadConfig();
  EXPECT_EQ(g_World.keyboardConfig.up, 57);
}

TEST(WorldConfig, AFailedSaveIsReportedAndLeavesNothingBehind) {
  TwoFolders folders;
  harness::Harness h;
  ASSERT_TRUE(h.Start(folders.Options()));
  // A folder in the file's place cannot be replaced.
  fs::create_directories(folders.start + "/config.dat");
  // SaveConfig reports failure when the target cannot be replaced.
  EXPECT_FALSE(g_World.SaveConfig());
  EXPECT_TRUE(fs::is_directory(folders.start + "/config.dat"));
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folders.start)) ++entries;
  // The directory is the only entry left, so no temporary file survives the failed save.
  EXPECT_EQ(entries, 1u);
}

TEST(WorldConfig, OddConfigFilesAreClampedOrIgnored) {
  struct Case {
    const char* what;
    std::size_t size;  // of a file of the saved bytes, padded with 0x7F
    bool directory;
    std::int32_t keyboardUp;
    std::int32_t joystickButton2;
  };
  // A folder or an empty file leaves the defaults (up 200, button 2 = 2). A 40-byte file takes the
  // keyboard's up from the file but leaves the joystick at its default. A 200-byte file uses only
  // its first 96 bytes, so the 0x7F padding is ignored.
  const Case cases[] = {
      {"a folder named config.dat", 0, true, 200, 2},
      {"an empty file", 0, false, 200, 2},
      {"40 bytes: only the keyboard's first fields", 40, false, 5, 2},
      {"200 bytes: only the first 96", 200, false, 5, 9},
  };
  // Saved values that differ from the defaults, so each case shows whether the file or the
  // defaults were used.
  InputConfig keyboard, joystick;
  SetDefaultInputConfigs(keyboard, joystick);
  keyboard.up = 5;
  joystick.button[2] = 9;
  const auto saved = EncodeConfigFile(keyboard, joystick);
  for (const auto& c : cases) {
    // Fresh folders and a fresh harness for each case keep one case's file out of the next.
    TwoFolders folders;
    const std::string path = folders.start + "/config.dat";
    if (c.directory) {
      fs::create_directories(path);
    } else {
      std::vector<std::uint8_t> bytes(saved.begin(), saved.end());
      // resize cuts the 96 bytes down to 0 or 40, or pads them up to 200 with 0x7F.
      bytes.resize(c.size, 0x7F);
      ASSERT_TRUE(demo_data::WriteFile(path, bytes.data(), bytes.size()));
    }
    harness::Harness h;
    ASSERT_TRUE(h.Start(folders.Options())) << c.what;
    EXPECT_EQ(g_World.keyboardConfig.up, c.keyboardUp) << c.what;
    EXPECT_EQ(g_World.joystickConfig.button[2], c.joystickButton2) << c.what;
  }
}

}  // namespace

namespace {

// Only the program folder is given, and it is empty: the render states must be set even with no
// game data.
TEST(WorldRenderStates, TwoDimensionalDrawingStatesAreSetAtStart) {
  harness::Harness h;
  harness::StartOptions options;
  options.programDir = demo_data::MakeTempFolder();
  ASSERT_TRUE(h.Start(options));
  const plat::render::Device* device = g_GraphicsDevice.GetDevice();
  ASSERT_NE(device, nullptr);
  using plat::render::RenderState;
  using plat::render::SamplerState;
  using plat::render::StageState;
  // Turns each enum into the uint32 that the device getters return.
  auto value = [](auto e) { return static_cast<std::uint32_t>(e); };
  for (auto state : {SamplerState::MagFilter, SamplerState::MinFilter, SamplerState::MipFilter})
    EXPECT_EQ(device->GetSamplerState(0, state), value(plat::render::Filter::Point));
  EXPECT_EQ(device->GetRenderState(RenderState::ZWriteEnable), 0u);
  EXPECT_EQ(device->GetRenderState(RenderState::SrcBlend), value(plat::render::BlendFactor::SrcAlpha));
  EXPECT_EQ(device->GetRenderState(RenderState::DestBlend), value(plat::render::BlendFactor::InvSrcAlpha));
  EXPECT_EQ(device->GetRenderState(RenderState::CullMode), value(plat::render::Cull::None));
  EXPECT_EQ(device->GetRenderState(RenderState::AlphaBlendEnable), 1u);
  EXPECT_EQ(device->GetRenderState(RenderState::AlphaTestEnable), 1u);
  // An alpha reference of 1 with greater-or-equal drops only pixels whose alpha is 0.
  EXPECT_EQ(device->GetRenderState(RenderState::AlphaRef), 1u);
  EXPECT_EQ(device->GetRenderState(RenderState::AlphaFunc), value(plat::render::Compare::GreaterEqual));
  EXPECT_EQ(device->GetTextureStageState(0, StageState::AlphaOp), value(plat::render::TextureOp::Modulate));
  EXPECT_EQ(device->GetTextureStageState(0, StageState::ColorArg1), value(plat::render::TextureArg::Texture));
  EXPECT_EQ(device->GetTextureStageState(0, StageState::ColorArg2), value(plat::render::TextureArg::Diffuse));
  EXPECT_EQ(device->GetTextureStageState(0, StageState::AlphaArg1), value(plat::render::TextureArg::Texture));
  EXPECT_EQ(device->GetTextureStageState(0, StageState::AlphaArg2), value(plat::render::TextureArg::Current));
}

}  // namespace

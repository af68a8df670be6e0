/*
 * Runs the built game as a separate process, with its settings given as TALVENIK_ environment
 * variables, and checks its exit code, its output, its run log and its frame dumps. Tests that
 * need files give the game a fresh temporary folder, as working directory or dump folder, and
 * remove it at the end.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/build_paths.h"
#include "tests/support/process.h"

namespace {

// The binary is looked for in the build's binary folder, so these tests need it built there.
const std::string kGame = build_paths::BinaryDir() + "/talvenik_e";

TEST(ScriptedRun, RunsTheFrameLimitAndQuitsCleanlyWithLogAndDumps) {
  const std::string dir = harness::MakeTempDir("talvenik-run-");
  ASSERT_FALSE(dir.empty());
  // Three headless frames with a fixed seed, dumps on and written into the same temporary folder
  // as the log.
  const auto result = harness::RunProcess(kGame, {},
                                          {{"TALVENIK_HEADLESS", "1"},
                                           {"TALVENIK_SEED", "7"},
                                           {"TALVENIK_FRAMES", "3"},
                                           {"TALVENIK_LOG", dir + "/run.log"},
                                           {"TALVENIK_DUMP", "1"},
                                           {"TALVENIK_DUMP_DIR", dir}},
                                          dir);
  EXPECT_EQ(result.exitCode, 0) << result.output;
  const std::string log = harness::ReadTextFile(dir + "/run.log");
  EXPECT_NE(log.find("scene 0"), std::string::npos) << log;
  EXPECT_TRUE(std::filesystem::exists(dir + "/frame1.bmp")) << log;
  // 54 header bytes plus 640 × 480 pixels at 3 bytes each, with no row padding because 1920 is a
  // multiple of 4: 921654 bytes in all.
  EXPECT_EQ(std::filesystem::file_size(dir + "/frame1.bmp"), 54u + 640u * 480u * 3u);
  std::filesystem::remove_all(dir);
}

// Started where there is neither its main pack nor a data folder (and with
// none in its own folder), the game still runs, and says on stderr where it
// looked; a data folder there is enough to keep it quiet.
TEST(ScriptedRun, WithoutItsDataTheGameSaysWhereItLooked) {
  const std::string dir = harness::MakeTempDir("talvenik-run-");
  ASSERT_FALSE(dir.empty());
  const std::vector<std::pair<std::string, std::string>> run = {{"TALVENIK_HEADLESS", "1"}, {"TALVENIK_FRAMES", "2"}};
  // The empty temporary folder is the working directory, so neither the pack nor a data folder is
  // found there.
  const auto bare = harness::RunProcess(kGame, {}, run, dir);
  EXPECT_EQ(bare.exitCode, 0) << bare.output;
  EXPECT_NE(bare.output.find("found neither talvenik_e.dat nor a data folder in " + dir + " "), std::string::npos)
      << bare.output;
  EXPECT_NE(bare.output.find(build_paths::BinaryDir() + "/ (its own folder)"), std::string::npos) << bare.output;

  // A folder named Data in the working directory is enough to stop the message.
  std::filesystem::create_directory(dir + "/Data");
  const auto withFolder = harness::RunProcess(kGame, {}, run, dir);
  EXPECT_EQ(withFolder.exitCode, 0) << withFolder.output;
  EXPECT_EQ(withFolder.output.find("found neither"), std::string::npos) << withFolder.output;
  std::filesystem::remove_all(dir);
}

TEST(ScriptedRun, MalformedSettingsAreRefusedWithAMessage) {
  const std::string writable = harness::MakeTempDir("talvenik-run-");
  const std::string notAFolder = writable + "/file";
  {
    // A plain file, so the last case gives a dump path that is not a folder.
    std::FILE* f = std::fopen(notAFolder.c_str(), "w");
    if (f) std::fclose(f);
  }
  const struct {
    const char* name;
    std::string value;
  } cases[] = {{"TALVENIK_FRAMES", "ten"},
               {"TALVENIK_SEED", "-1"},
               {"TALVENIK_DUMP", "3,,4"},
               {"TALVENIK_DUMP_DIR", writable + "/missing"},
               {"TALVENIK_DUMP_DIR", notAFolder}};
  for (const auto& c : cases) {
    // The other settings form a valid headless dump run, so the case's setting is the only bad
    // one, and the output must name it.
    const auto result = harness::RunProcess(
        kGame, {}, {{"TALVENIK_HEADLESS", "1"}, {"TALVENIK_FRAMES", "2"}, {"TALVENIK_DUMP", "1"}, {c.name, c.value}});
    EXPECT_NE(result.exitCode, 0) << c.name << "=" << c.value;
    EXPECT_NE(result.output.find(c.name), std::string::npos) << result.output;
  }
  // A refused dump folder is not created.
  EXPECT_FALSE(std::filesystem::exists(writable + "/missing"));
  std::filesystem::remove_all(writable);
}

TEST(ScriptedRun, NoDisplayIsAClearStartupError) {
  // Whether SDL is sent to a display server that is not there, or left to
  // fall back on its own to a driver that shows no window.
  for (const char* driver : {"x11", ""}) {
    // With no display variables and no TALVENIK_HEADLESS the game must exit with 1 and point to
    // the headless setting.
    const auto result =
        harness::RunProcess(kGame, {}, {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", driver}});
    EXPECT_EQ(result.exitCode, 1) << driver << ": " << result.output;
    EXPECT_NE(result.output.find("TALVENIK_HEADLESS"), std::string::npos) << result.output;
  }
}

}  // namespace

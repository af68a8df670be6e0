#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "tests/support/build_paths.h"
#include "tests/support/process.h"

namespace {

const std::string kGame = build_paths::BinaryDir() + "/talvenik_e";

TEST(ScriptedRun, RunsTheFrameLimitAndQuitsCleanlyWithLogAndDumps) {
  const std::string dir = harness::MakeTempDir("talvenik-run-");
  ASSERT_FALSE(dir.empty());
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
  EXPECT_EQ(std::filesystem::file_size(dir + "/frame1.bmp"), 54u + 640u * 480u * 3u);
  std::filesystem::remove_all(dir);
}

TEST(ScriptedRun, MalformedSettingsAreRefusedWithAMessage) {
  const std::string writable = harness::MakeTempDir("talvenik-run-");
  const std::string notAFolder = writable + "/file";
  {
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
    const auto result = harness::RunProcess(
        kGame, {}, {{"TALVENIK_HEADLESS", "1"}, {"TALVENIK_FRAMES", "2"}, {"TALVENIK_DUMP", "1"}, {c.name, c.value}});
    EXPECT_NE(result.exitCode, 0) << c.name << "=" << c.value;
    EXPECT_NE(result.output.find(c.name), std::string::npos) << result.output;
  }
  EXPECT_FALSE(std::filesystem::exists(writable + "/missing"));
  std::filesystem::remove_all(writable);
}

TEST(ScriptedRun, NoDisplayIsAClearStartupError) {
  // Whether SDL is sent to a display server that is not there, or left to
  // fall back on its own to a driver that shows no window.
  for (const char* driver : {"x11", ""}) {
    const auto result =
        harness::RunProcess(kGame, {}, {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", driver}});
    EXPECT_EQ(result.exitCode, 1) << driver << ": " << result.output;
    EXPECT_NE(result.output.find("TALVENIK_HEADLESS"), std::string::npos) << result.output;
  }
}

}  // namespace

/*
 * Runs mkpack on small temporary folders. The first test checks that entries are named by their
 * path relative to the packed folder, sorted by bytes, and can be found regardless of letter case.
 * The second checks that bad arguments or unusable input end with a nonzero exit, a message, and
 * no pack file.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/files/archive.h"
#include "tests/engine/files/file_test_support.h"
#include "tests/support/build_paths.h"
#include "tests/support/process.h"

namespace {

using filetest::Bytes;
using filetest::ReadBytes;
using filetest::TempDir;
using filetest::WriteBytes;

const std::string kMkpack = build_paths::BinaryDir() + "/tools/mkpack/mkpack";

TEST(MkpackTest, PacksAFolderUnderRelativePathsInByteOrder) {
  TempDir dir;
  ASSERT_TRUE(WriteBytes(dir / "in/data/title/0000.bmp", Bytes("title")));
  ASSERT_TRUE(WriteBytes(dir / "in/data/se/0001.wav", Bytes("se")));
  ASSERT_TRUE(WriteBytes(dir / "in/data/BGM/op.sfl", Bytes("side")));
  ASSERT_TRUE(WriteBytes(dir / "in/top.txt", {}));
  // Written inside the folder it packs: the pack is not one of its own entries.
  const auto result = harness::RunProcess(kMkpack, {dir / "in", dir / "in/pack.dat"}, {});
  ASSERT_EQ(result.exitCode, 0) << result.output;
  // The second run finds the first run's pack.dat inside the folder; the list of names below shows
  // it was not packed.
  const auto again = harness::RunProcess(kMkpack, {dir / "in", dir / "in/pack.dat"}, {});
  ASSERT_EQ(again.exitCode, 0) << again.output;

  CArchive pack;
  ASSERT_TRUE(pack.Open((dir / "in/pack.dat").c_str()));
  std::vector<std::string> names;
  for (const ArchiveEntry& entry : pack.Entries()) names.push_back(entry.name);
  // In byte order, upper-case 'B' (0x42) sorts before 's' and 't', so "data/BGM/..." comes first.
  EXPECT_EQ(names, (std::vector<std::string>{"data/BGM/op.sfl", "data/se/0001.wav", "data/title/0000.bmp", "top.txt"}));
  // The lookup ignores letter case. Read returns only the 4 stored bytes, even though the buffer
  // holds 8.
  ASSERT_TRUE(pack.Find("data/bgm/OP.SFL"));
  std::uint8_t buffer[8];
  std::uint32_t got = 0;
  ASSERT_TRUE(pack.Read(buffer, sizeof buffer, &got));
  EXPECT_EQ(std::string(buffer, buffer + got), "side");
}

TEST(MkpackTest, FailsLoudlyAndLeavesNoPack) {
  TempDir dir;
  // A relative path longer than the 259 characters an entry name can hold.
  const std::string deep = std::string(150, 'd') + "/" + std::string(150, 'f');
  ASSERT_TRUE(WriteBytes(dir / ("long/" + deep), Bytes("x")));

  struct Case {
    const char* what;
    std::vector<std::string> args;
  };
  const std::vector<Case> cases = {
      {"no arguments", {}},
      {"missing folder", {dir / "nothing", dir / "out.dat"}},
      {"name too long", {dir / "long", dir / "out.dat"}},
      {"folder for the pack missing", {dir / "long", dir / "no/such/out.dat"}},
  };
  for (const Case& c : cases) {
    const auto result = harness::RunProcess(kMkpack, c.args, {});
    EXPECT_NE(result.exitCode, 0) << c.what;
    EXPECT_FALSE(result.output.empty()) << c.what;
    // Whichever way the run fails, dir/out.dat must not exist afterwards.
    EXPECT_FALSE(std::filesystem::exists(dir / "out.dat")) << c.what;
  }
}

}  // namespace

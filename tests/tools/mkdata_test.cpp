/*
 * Checks the mkdata tool end to end: one run of the program (or a folder already written by an
 * earlier run) is compared with what BuildContent produces, pack by pack and as loose files. Both
 * tools are also checked for their help and unknown-option handling, and ContentSet for repeatable
 * output, title image sizes and the paths it accepts. Pictures are checked for sprites that must
 * look different. Pack and loose reads go through the engine's own CArchive and CFileSystem, so
 * the game reads the files the same way the test does.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include "engine/files/archive.h"
#include "engine/files/file_system.h"
#include "engine/graphics/bmp_decoder.h"
#include "platform/system.h"
#include "tests/engine/files/file_test_support.h"
#include "tests/support/build_paths.h"
#include "tests/support/process.h"
#include "tests/support/screen_picture.h"
#include "tools/mkdata/content.h"
#include "tools/mkdata/data_set.h"

namespace {

using filetest::Bytes;
using filetest::ReadBytes;
using filetest::TempDir;

// Path of the built mkdata binary under the build tree; the ToolOptions test builds the mkpack
// path the same way.
const std::string kMkdata = build_paths::BinaryDir() + "/tools/mkdata/mkdata";

// Reads every entry of a pack by looking it up by name and reading its full size. It returns a map
// keyed by entry name, so comparing it with Expected ignores the order of entries. Failures are
// EXPECTs, not ASSERTs, so a pack that does not open yields an empty map and the later comparison
// fails as well.
std::map<std::string, std::vector<std::uint8_t>> PackContents(const std::string& path) {
  std::map<std::string, std::vector<std::uint8_t>> contents;
  CArchive pack;
  EXPECT_TRUE(pack.Open(path.c_str())) << path;
  for (const ArchiveEntry& entry : pack.Entries()) {
    EXPECT_TRUE(pack.Find(entry.name.c_str()));
    std::vector<std::uint8_t> bytes(entry.size);
    std::uint32_t got = 0;
    // Zero-size entries skip Read; got stays 0, which still equals entry.size.
    EXPECT_TRUE(entry.size == 0 || pack.Read(bytes.data(), entry.size, &got));
    EXPECT_EQ(got, entry.size) << entry.name;
    contents[entry.name] = std::move(bytes);
  }
  return contents;
}

// Picks the files of one pack for one edition: a file marked Both goes into every edition, an
// English or Japanese file only into its own. Called with Edition::Both it keeps only the files
// marked Both.
std::map<std::string, std::vector<std::uint8_t>> Expected(const mkdata::ContentSet& set, mkdata::Pack pack,
                                                          mkdata::Edition edition) {
  std::map<std::string, std::vector<std::uint8_t>> files;
  for (const mkdata::ContentFile& file : set.Files()) {
    if (file.pack == pack && (file.edition == mkdata::Edition::Both || file.edition == edition))
      files[file.path] = file.bytes;
  }
  return files;
}

// The folder a run of the program wrote into. A ctest run has one already:
// the DemoData fixture runs the program before any test (generating the set
// takes seconds, the music is encoded); a test process run on its own runs it.
std::string ProgramOutput(const TempDir& dir) {
  // An unset or empty variable falls back to running the tool here, into dir/out.
  if (const char* shared = std::getenv("TALVENIK_DEMO_DATA"); shared && *shared) return shared;
  const auto result = harness::RunProcess(kMkdata, {dir / "out"}, {});
  EXPECT_EQ(result.exitCode, 0) << result.output;
  return dir / "out";
}

// One run of the program checks everything it writes: three packs holding the
// content where it belongs, and the same files as a loose tree.
TEST(MkdataTest, WritesBothMainPacksTheMusicPackAndTheLooseTree) {
  TempDir dir;
  const std::string out = ProgramOutput(dir);
  // Stops here if the run above failed, before comparing against output that may not exist.
  ASSERT_FALSE(HasFailure());
  const mkdata::ContentSet set = mkdata::BuildContent();
  // An expected set with errors would not match anything the program wrote.
  ASSERT_TRUE(set.Errors().empty());

  using mkdata::Edition;
  using mkdata::Pack;
  EXPECT_EQ(PackContents(out + "/talvenik_e.dat"), Expected(set, Pack::Main, Edition::English));
  EXPECT_EQ(PackContents(out + "/talvenik.dat"), Expected(set, Pack::Main, Edition::Japanese));
  // The music pack is compared with Edition::Both, so only music files marked Both are expected in
  // it.
  EXPECT_EQ(PackContents(out + "/talvenikbgm.dat"), Expected(set, Pack::Music, Edition::Both));

  // The loose tree holds the English edition: every file except the Japanese-only ones, music
  // included.
  for (const mkdata::ContentFile& file : set.Files()) {
    if (file.edition == Edition::Japanese) continue;
    EXPECT_EQ(ReadBytes(out + "/" + file.path), file.bytes) << file.path;
  }

  // The two editions' packs line up entry for entry (same names, sizes and
  // offsets), so only the bytes of the files that differ tell them apart.
  CArchive english;
  CArchive japanese;
  ASSERT_TRUE(english.Open((out + "/talvenik_e.dat").c_str()));
  ASSERT_TRUE(japanese.Open((out + "/talvenik.dat").c_str()));
  ASSERT_EQ(english.Entries().size(), japanese.Entries().size());
  for (std::size_t i = 0; i < english.Entries().size(); ++i) {
    EXPECT_EQ(english.Entries()[i].name, japanese.Entries()[i].name);
    EXPECT_EQ(english.Entries()[i].offset, japanese.Entries()[i].offset);
  }
  // Whole-file bytes must still differ, so the edition-specific files really hold different
  // contents.
  EXPECT_NE(ReadBytes(out + "/talvenik_e.dat"), ReadBytes(out + "/talvenik.dat"));

  // Without the main pack the same paths read the same bytes as loose files.
  ASSERT_TRUE(plat::SetCurrentDirectory(out));
  CFileSystem packed;
  ASSERT_TRUE(packed.SelectArchive(packed.OpenArchive("talvenik_e.dat")));
  // With no archive selected, this file system reads the same relative paths from disk.
  CFileSystem loose;
  for (const mkdata::ContentFile& file : set.Files()) {
    if (file.pack != Pack::Main || file.edition == Edition::Japanese) continue;
    std::vector<std::uint8_t> fromPack;
    std::vector<std::uint8_t> fromDisk;
    ASSERT_TRUE(packed.ReadAll(file.path.c_str(), fromPack)) << file.path;
    ASSERT_TRUE(loose.ReadAll(file.path.c_str(), fromDisk)) << file.path;
    EXPECT_EQ(fromPack, fromDisk) << file.path;
  }

  // With no output folder given, the program must fail.
  EXPECT_NE(harness::RunProcess(kMkdata, {}, {}).exitCode, 0);
}

// Each tool runs with dir as its working directory. The directory must still be empty at the end,
// so neither a help run nor the refused "--out dir/x" run has written anything. "--out" counts as
// unknown because it starts with '-'; the refusal exits with code 2 and names the option.
TEST(ToolOptions, HelpPrintsTheUsageAndUnknownOptionsAreRefusedBeforeAnythingIsWritten) {
  const std::string kMkpack = build_paths::BinaryDir() + "/tools/mkpack/mkpack";
  const std::string dir = harness::MakeTempDir("talvenik-tool-");
  for (const std::string& tool : {kMkdata, kMkpack}) {
    for (const std::string help : {"--help", "-h"}) {
      const auto result = harness::RunProcess(tool, {help}, {}, dir);
      EXPECT_EQ(result.exitCode, 0) << tool << " " << help;
      EXPECT_NE(result.output.find("usage: "), std::string::npos) << result.output;
    }
    const auto unknown = harness::RunProcess(tool, {"--out", dir + "/x"}, {}, dir);
    EXPECT_EQ(unknown.exitCode, 2) << tool;
    EXPECT_NE(unknown.output.find("unknown option --out"), std::string::npos) << unknown.output;
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir));
  std::filesystem::remove_all(dir);
}

// Two builds must give the same files in the same order with the same bytes, so repeated runs of
// the tool write identical packs.
TEST(MkdataTest, ContentIsTheSameOnEveryRun) {
  const mkdata::ContentSet first = mkdata::BuildContent();
  const mkdata::ContentSet second = mkdata::BuildContent();
  ASSERT_EQ(first.Files().size(), second.Files().size());
  for (std::size_t i = 0; i < first.Files().size(); ++i) {
    EXPECT_EQ(first.Files()[i].path, second.Files()[i].path);
    EXPECT_TRUE(first.Files()[i].bytes == second.Files()[i].bytes) << first.Files()[i].path;
  }
}

// The title screen's pictures decode at the sizes it cuts its sprites from.
TEST(MkdataTest, TitleImagesDecodeAtTheSizesTheTitleScreenUses) {
  mkdata::ContentSet set;
  mkdata::AddImages(set);
  // Minimum sizes only (the checks are >=), for example image 1 must be at least 640 x 960. Each
  // image must exist in both editions.
  const struct {
    int image;
    std::uint32_t minWidth, minHeight;
  } sizes[] = {{0, 640, 480}, {1, 640, 960}, {2, 640, 1024}, {3, 640, 1024}, {4, 640, 480}, {5, 512, 480},
               {6, 640, 992}, {7, 640, 992}, {8, 640, 992},  {9, 640, 992},  {10, 640, 992}};
  for (const auto& s : sizes) {
    char path[32];
    std::snprintf(path, sizeof path, "data/title/%04d.bmp", s.image);
    for (auto edition : {mkdata::Edition::English, mkdata::Edition::Japanese}) {
      const mkdata::ContentFile* file = set.Find(path, edition);
      ASSERT_NE(file, nullptr) << path;
      CBmpImage image(32);
      ASSERT_TRUE(image.Decode(file->bytes)) << path;
      EXPECT_GE(image.Width(), s.minWidth) << path;
      EXPECT_GE(image.Height(), s.minHeight) << path;
    }
  }
}

// Pictures tell things apart: no two bosses that fight look alike (the
// boss rush puts the eight stage bosses side by side), and the slab that
// hurts (type 7) does not look like the platforms that carry the player.
TEST(MkdataTest, EveryBossHasItsOwnPictureAndWhatHurtsLooksApart) {
  using screen_picture::Image;
  const Image bosses = screen_picture::LoadDemoImage("data/enemy/enemy0001/0001.bmp");
  const Image small = screen_picture::LoadDemoImage("data/enemy/enemy0000/0000.bmp");
  ASSERT_FALSE(bosses.Empty());
  ASSERT_FALSE(small.Empty());
  // Counts the pixels that differ between two size x size squares of the same image.
  auto differing = [](const Image& image, int ax, int ay, int bx, int by, int size) {
    int n = 0;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) n += image.At(ax + x, ay + y) != image.At(bx + x, by + y);
    return n;
  };
  std::vector<int> fighting;
  // 18 sprites (1-12 and 19-24) give 153 pairs to compare.
  for (int i = 1; i <= 12; ++i) fighting.push_back(i);
  for (int i = 19; i <= 24; ++i) fighting.push_back(i);
  for (std::size_t a = 0; a < fighting.size(); ++a) {
    for (std::size_t b = a + 1; b < fighting.size(); ++b) {
      const int i = fighting[a], j = fighting[b];
      // The bosses sheet is a grid of 64-pixel cells, four to a row. Sprite i sits at (i % 4 * 64,
      // i / 4 * 64); for example i = 5 is at (64, 64). Each pair must differ in more than 400 of
      // 4096 pixels.
      EXPECT_GT(differing(bosses, i % 4 * 64, i / 4 * 64, j % 4 * 64, j / 4 * 64, 64), 400)
          << "bosses " << 100 + i << " and " << 100 + j;
    }
  }
  for (int platform : {13, 45, 53, 57, 58}) {
    // The small sheet has 32-pixel cells, eight to a row. Sprite 7 is at (224, 0) and platform 13
    // at (160, 32); each platform must differ from sprite 7 in more than 200 of 1024 pixels.
    EXPECT_GT(differing(small, 7 % 8 * 32, 0, platform % 8 * 32, platform / 8 * 32, 32), 200) << platform;
  }
}

TEST(MkdataTest, ContentSetRefusesUnsafeOrRepeatedPaths) {
  using mkdata::Edition;
  using mkdata::Pack;
  mkdata::ContentSet set;
  EXPECT_TRUE(set.Add("data/a.bin", Bytes("a")));
  EXPECT_TRUE(set.Add("data/b.bin", Bytes("en"), Pack::Main, Edition::English));
  // The same path may be added twice when one copy is English and the other Japanese.
  EXPECT_TRUE(set.Add("data/b.bin", Bytes("jp"), Pack::Main, Edition::Japanese));
  EXPECT_TRUE(set.Add("data/bgm/title.ogg", Bytes("ogg"), Pack::Music));
  const std::vector<std::string> badPaths = {"",         "/etc/passwd", "../x",  "data/../x",          "data//x",
                                             "data/./x", "data\\x",     "data/", std::string(260, 'n')};
  for (const std::string& bad : badPaths) {
    EXPECT_FALSE(set.Add(bad, Bytes("x"))) << bad;
  }
  // Duplicates are caught regardless of letter case.
  EXPECT_FALSE(set.Add("DATA/A.BIN", Bytes("again")));
  // A Both copy clashes with the edition-specific copies already there.
  EXPECT_FALSE(set.Add("data/b.bin", Bytes("both"), Pack::Main, Edition::Both));
  // Music files must be Both.
  EXPECT_FALSE(set.Add("data/bgm/op.ogg", Bytes("ogg"), Pack::Music, Edition::English));
  EXPECT_EQ(set.Files().size(), 4u);
  // 12 errors: the nine bad paths plus the three refused adds above, none of which is stored.
  EXPECT_EQ(set.Errors().size(), 12u);
  // Find matches paths regardless of letter case.
  EXPECT_EQ(set.Find("DATA/B.BIN", Edition::Japanese)->bytes, Bytes("jp"));

  // A set with errors is not written at all.
  TempDir dir;
  std::string error;
  // WriteDataSet refuses the set, reports a bad path in its error, and creates no output folder.
  EXPECT_FALSE(mkdata::WriteDataSet(set, dir / "out", error));
  EXPECT_NE(error.find("../x"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir / "out"));
}

}  // namespace

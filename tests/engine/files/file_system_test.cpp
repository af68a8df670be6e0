#include "engine/files/file_system.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "engine/files/archive_format.h"
#include "platform/system.h"
#include "tests/engine/files/file_test_support.h"
#include "tests/support/harness.h"

namespace {

using filetest::Bytes;
using filetest::Pattern;
using filetest::TempDir;
using filetest::WriteBytes;

// Every case ends back in the folder it started in (tests/support/test_isolation.cpp),
// so changing the current folder is local to the test.
class FileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir_.Path().empty());
    ASSERT_TRUE(plat::SetCurrentDirectory(dir_.Path()));
  }

  // A pack in the current folder holding `entries`.
  static void MakePack(const std::string& name,
                       const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& entries) {
    CArchive writer;
    for (const auto& [entryName, bytes] : entries) writer.AddBytes(entryName, bytes);
    ASSERT_TRUE(writer.Build(name.c_str()));
  }

  static std::vector<std::uint8_t> ReadCurrent(CFileSystem& fs) {
    std::vector<std::uint8_t> bytes(fs.GetSize() + 8);
    std::uint32_t got = 0;
    EXPECT_TRUE(fs.Read(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &got));
    bytes.resize(got);
    return bytes;
  }

  TempDir dir_;
};

TEST_F(FileSystemTest, WithoutAMainPackTheSamePathsAreReadAsLooseFiles) {
  ASSERT_TRUE(WriteBytes("data/title/0000.bmp", Bytes("loose title")));
  ASSERT_TRUE(WriteBytes("data/title/0001.bmp", Bytes("second")));
  CFileSystem fs;
  Handle main = fs.OpenArchive("talvenik_e.dat");
  EXPECT_TRUE(main.IsNull());
  EXPECT_FALSE(fs.SelectArchive(main));

  ASSERT_TRUE(fs.Open("data/title/0000.bmp"));
  EXPECT_EQ(fs.GetSize(), 11u);
  EXPECT_EQ(ReadCurrent(fs), Bytes("loose title"));
  EXPECT_EQ(fs.GetLastReadCount(), 11u);

  // A second Open without Close replaces the first file.
  ASSERT_TRUE(fs.Open("data/title/0001.bmp"));
  EXPECT_EQ(ReadCurrent(fs), Bytes("second"));
  EXPECT_EQ(fs.Seek(2, 0), 2u);
  EXPECT_EQ(ReadCurrent(fs), Bytes("cond"));
  EXPECT_EQ(fs.Seek(-1, 0), CFileSystem::kSeekFailed);
  EXPECT_TRUE(fs.Close());

  EXPECT_FALSE(fs.Open("data/title/0002.bmp"));
  EXPECT_EQ(fs.GetSize(), 0u);
  std::uint8_t byte;
  EXPECT_FALSE(fs.Read(&byte, 1));
}

TEST_F(FileSystemTest, LooseNamesIgnoreCaseAndAcceptBackslashes) {
  ASSERT_TRUE(WriteBytes("data/bgm/title.sfl", Bytes("side")));
  ASSERT_TRUE(WriteBytes("data/Case/X.bin", Bytes("upper")));
  ASSERT_TRUE(WriteBytes("data/Case/x.bin", Bytes("lower")));
  CFileSystem fs;
  for (const char* name :
       {"data/bgm/title.sfl", "data/BGM/title.sfl", "DATA\\BGM\\TITLE.SFL", "./data//bgm/Title.sfl"}) {
    ASSERT_TRUE(fs.Open(name)) << name;
    EXPECT_EQ(ReadCurrent(fs), Bytes("side")) << name;
  }
  // An exact spelling wins; otherwise the first name in byte order.
  ASSERT_TRUE(fs.Open("data/case/x.bin"));
  EXPECT_EQ(ReadCurrent(fs), Bytes("lower"));
  ASSERT_TRUE(fs.Open("data/case/X.BIN"));
  EXPECT_EQ(ReadCurrent(fs), Bytes("upper"));
  EXPECT_FALSE(fs.Open("data/bgm"));  // a folder is not a file
  EXPECT_FALSE(fs.Open("data/bgm/title.sf"));
  EXPECT_FALSE(fs.Open(""));
}

TEST_F(FileSystemTest, ASelectedPackServesEveryCurrentFileRequest) {
  MakePack("main.dat", {{"data/title/0000.bmp", Bytes("packed title")}, {"data/empty.bin", {}}});
  ASSERT_TRUE(WriteBytes("data/title/0000.bmp", Bytes("loose title")));
  ASSERT_TRUE(WriteBytes("data/only_loose.bin", Bytes("loose")));
  CFileSystem fs;
  Handle main = fs.OpenArchive("main.dat");
  ASSERT_FALSE(main.IsNull());
  ASSERT_TRUE(fs.SelectArchive(main));

  ASSERT_TRUE(fs.Open("DATA/TITLE/0000.BMP"));
  EXPECT_EQ(fs.GetSize(), 12u);
  std::uint8_t head[6];
  std::uint32_t got = 0;
  ASSERT_TRUE(fs.Read(head, 6, &got));
  EXPECT_EQ(got, 6u);
  // Close does nothing with a pack: the entry stays current.
  EXPECT_FALSE(fs.Close());
  EXPECT_EQ(ReadCurrent(fs), Bytes(" title"));
  EXPECT_EQ(fs.GetLastReadCount(), 6u);

  // A name missing from the pack is not looked for on disk.
  EXPECT_FALSE(fs.Open("data/only_loose.bin"));
  ASSERT_TRUE(fs.Open("data/empty.bin"));
  EXPECT_EQ(fs.GetSize(), 0u);
  EXPECT_TRUE(fs.Read(head, 6, &got));
  EXPECT_EQ(got, 0u);

  // Deselecting goes back to loose files; a stale handle deselects too.
  EXPECT_FALSE(fs.SelectArchive(Handle()));
  ASSERT_TRUE(fs.Open("data/title/0000.bmp"));
  EXPECT_EQ(ReadCurrent(fs), Bytes("loose title"));
  ASSERT_TRUE(fs.SelectArchive(main));
  fs.CloseArchive(main);
  EXPECT_FALSE(fs.SelectArchive(main));
  ASSERT_TRUE(fs.Open("data/only_loose.bin"));
  EXPECT_EQ(ReadCurrent(fs), Bytes("loose"));
}

TEST_F(FileSystemTest, ReadAllLoadsWholeFilesFromEitherSource) {
  const auto big = Pattern(70000, 5);
  MakePack("main.dat", {{"big.bin", big}});
  ASSERT_TRUE(WriteBytes("loose.bin", Bytes("loose")));
  CFileSystem fs;
  std::vector<std::uint8_t> bytes{1, 2, 3};
  ASSERT_TRUE(fs.ReadAll("loose.bin", bytes));
  EXPECT_EQ(bytes, Bytes("loose"));
  EXPECT_FALSE(fs.ReadAll("big.bin", bytes));
  EXPECT_TRUE(bytes.empty());
  ASSERT_TRUE(fs.SelectArchive(fs.OpenArchive("main.dat")));
  ASSERT_TRUE(fs.ReadAll("BIG.BIN", bytes));
  EXPECT_EQ(bytes, big);
}

// A pack that fails its checks is refused like a missing one: the null
// handle, and loose files stay the source.
TEST_F(FileSystemTest, ARefusedPackLeavesLooseFilesAsTheSource) {
  MakePack("main.dat", {{"data/a.bin", Bytes("packed")}});
  auto bytes = filetest::ReadBytes("main.dat");
  bytes.resize(bytes.size() - 1);  // the last entry now runs past the end
  ASSERT_TRUE(WriteBytes("main.dat", bytes));
  ASSERT_TRUE(WriteBytes("data/a.bin", Bytes("loose")));

  CFileSystem fs;
  Handle main = fs.OpenArchive("main.dat");
  EXPECT_TRUE(main.IsNull());
  EXPECT_FALSE(fs.SelectArchive(main));
  ASSERT_TRUE(fs.Open("data/a.bin"));
  EXPECT_EQ(ReadCurrent(fs), Bytes("loose"));
}

TEST_F(FileSystemTest, StreamHandlesOfPacksReadIndependentlyOfTheCurrentFile) {
  const auto track = Pattern(3000, 77);
  MakePack("main.dat", {{"data/bgm/title.sfl", Bytes("side file")}});
  MakePack("music.dat", {{"data/bgm/title.ogg", track}, {"data/bgm/op.ogg", Bytes("op")}});
  CFileSystem fs;
  ASSERT_TRUE(fs.SelectArchive(fs.OpenArchive("main.dat")));
  Handle music;
  fs.OpenArchive(music, "music.dat");
  ASSERT_FALSE(music.IsNull());

  Handle stream = music;
  ASSERT_TRUE(fs.OpenStream(stream, "data/BGM/title.ogg"));
  EXPECT_EQ(stream, music);
  EXPECT_EQ(fs.GetStreamSize(stream), 3000u);

  // Interleave: stream reads and the main pack's current file do not disturb each other.
  std::vector<std::uint8_t> fromStream(3000);
  std::uint32_t got = 0;
  ASSERT_TRUE(fs.ReadStream(stream, fromStream.data(), 1000, &got));
  EXPECT_EQ(got, 1000u);
  ASSERT_TRUE(fs.Open("data/bgm/title.sfl"));
  std::uint8_t side[4];
  ASSERT_TRUE(fs.Read(side, 4));
  ASSERT_TRUE(fs.ReadStream(stream, fromStream.data() + 1000, 2000, &got));
  EXPECT_EQ(got, 2000u);
  EXPECT_EQ(fs.GetLastReadCount(), 2000u);
  EXPECT_EQ(fromStream, track);
  EXPECT_EQ(ReadCurrent(fs), Bytes(" file"));

  // Seeks inside the entry; the end is where the Ogg reader's "from the end" lands.
  EXPECT_EQ(fs.SeekStream(stream, 100, 0), 100u);
  EXPECT_EQ(fs.SeekStream(stream, 0, 1), 100u);
  std::uint8_t byte = 0;
  ASSERT_TRUE(fs.ReadStream(stream, &byte, 1));
  EXPECT_EQ(byte, track[100]);
  EXPECT_EQ(fs.SeekStream(stream, 3000, 0), 3000u);
  EXPECT_TRUE(fs.ReadStream(stream, &byte, 1, &got));
  EXPECT_EQ(got, 0u);

  // A missing track leaves the pack's current entry where it was.
  EXPECT_FALSE(fs.OpenStream(stream, "data/bgm/missing.ogg"));
  EXPECT_EQ(fs.GetStreamSize(stream), 3000u);
  // A pack handle is not a stream file: closing it does nothing.
  EXPECT_FALSE(fs.CloseStream(music));
  ASSERT_TRUE(fs.OpenStream(stream, "data/bgm/op.ogg"));
  EXPECT_EQ(fs.GetStreamSize(stream), 2u);
}

TEST_F(FileSystemTest, StreamFilesHaveHandlesOfTheirOwn) {
  const auto track = Pattern(500, 3);
  ASSERT_TRUE(WriteBytes("data/bgm/title.ogg", track));
  ASSERT_TRUE(WriteBytes("current.bin", Bytes("current")));
  CFileSystem fs;
  ASSERT_TRUE(fs.Open("current.bin"));

  Handle missing;
  EXPECT_FALSE(fs.OpenStream(missing, "data/bgm/none.ogg"));
  EXPECT_TRUE(missing.IsNull());
  EXPECT_FALSE(fs.CloseStream(missing));

  Handle stream;
  ASSERT_TRUE(fs.OpenStream(stream, "data/BGM/title.ogg"));
  ASSERT_FALSE(stream.IsNull());
  EXPECT_EQ(fs.GetStreamSize(stream), 500u);
  EXPECT_EQ(fs.SeekStream(stream, -10, 2), 490u);
  std::vector<std::uint8_t> tail(32);
  std::uint32_t got = 0;
  ASSERT_TRUE(fs.ReadStream(stream, tail.data(), 32, &got));
  EXPECT_EQ(got, 10u);
  EXPECT_EQ(tail[0], track[490]);
  EXPECT_EQ(fs.SeekStream(stream, -1000, 1), CFileSystem::kSeekFailed);

  // The null handle reads the current loose file.
  std::uint8_t head[3];
  ASSERT_TRUE(fs.ReadStream(Handle(), head, 3, &got));
  EXPECT_EQ(std::string(head, head + 3), "cur");
  EXPECT_EQ(fs.GetStreamSize(Handle()), 7u);

  // A stream-file handle does not name a pack entry.
  Handle notAPack = stream;
  EXPECT_FALSE(fs.OpenStream(notAPack, "data/bgm/title.ogg"));

  EXPECT_TRUE(fs.CloseStream(stream));
  EXPECT_FALSE(fs.CloseStream(stream));
  EXPECT_FALSE(fs.ReadStream(stream, head, 3, &got));
  EXPECT_EQ(got, 0u);
  EXPECT_EQ(fs.SeekStream(stream, 0, 0), CFileSystem::kSeekFailed);
  EXPECT_EQ(fs.GetStreamSize(stream), 0u);
}

// The music thread learns the count of its own read even when the main
// thread reads in between.
TEST_F(FileSystemTest, ReadCountsBelongToTheReadingThread) {
  ASSERT_TRUE(WriteBytes("data/bgm/title.ogg", Pattern(100, 1)));
  ASSERT_TRUE(WriteBytes("current.bin", Pattern(100, 2)));
  CFileSystem fs;
  ASSERT_TRUE(fs.Open("current.bin"));
  Handle stream;
  ASSERT_TRUE(fs.OpenStream(stream, "data/bgm/title.ogg"));

  std::promise<void> streamRead;
  std::promise<void> mainRead;
  std::future<std::uint32_t> seenByMusic = std::async(std::launch::async, [&] {
    std::uint8_t buffer[7];
    fs.ReadStream(stream, buffer, 7);
    streamRead.set_value();
    mainRead.get_future().wait();
    return fs.GetLastReadCount();
  });
  streamRead.get_future().wait();
  std::uint8_t buffer[3];
  ASSERT_TRUE(fs.Read(buffer, 3));
  mainRead.set_value();
  EXPECT_EQ(seenByMusic.get(), 7u);
  EXPECT_EQ(fs.GetLastReadCount(), 3u);
}

TEST_F(FileSystemTest, ReleaseClosesEverythingAndStalesTheHandles) {
  MakePack("main.dat", {{"a", Bytes("A")}});
  ASSERT_TRUE(WriteBytes("loose.bin", Bytes("L")));
  CFileSystem fs;
  Handle main = fs.OpenArchive("main.dat");
  ASSERT_TRUE(fs.SelectArchive(main));
  fs.SelectArchive(Handle());
  Handle stream;
  ASSERT_TRUE(fs.OpenStream(stream, "loose.bin"));
  ASSERT_TRUE(fs.SelectArchive(main));
  fs.Release();
  EXPECT_FALSE(fs.SelectArchive(main));
  EXPECT_FALSE(fs.CloseStream(stream));
  ASSERT_TRUE(fs.Open("loose.bin"));  // loose files again
  EXPECT_EQ(ReadCurrent(fs), Bytes("L"));
}

// At start-up the game opens its main pack by its bare name and selects it;
// a refused pack leaves the game reading loose files. (Loading then makes the
// program's folder current, so the loose file is named by its full path.)
TEST_F(FileSystemTest, TheGameReadsItsMainPackOrFallsBackToLooseFiles) {
  ASSERT_TRUE(WriteBytes("data/probe.bin", Bytes("loose")));
  MakePack("talvenik_e.dat", {{"data/probe.bin", Bytes("packed")}});
  {
    harness::Harness game;
    ASSERT_TRUE(game.Start({.dataDir = dir_.Path()}));
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(g_FileSystem.ReadAll("data/probe.bin", bytes));
    EXPECT_EQ(bytes, Bytes("packed"));
  }
  auto pack = filetest::ReadBytes("talvenik_e.dat");
  pack[0] = 9;  // more records than the file holds
  ASSERT_TRUE(WriteBytes("talvenik_e.dat", pack));
  {
    harness::Harness game;
    ASSERT_TRUE(game.Start({.dataDir = dir_.Path()}));
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(g_FileSystem.ReadAll((dir_ / "data/probe.bin").c_str(), bytes));
    EXPECT_EQ(bytes, Bytes("loose"));
  }
}

}  // namespace

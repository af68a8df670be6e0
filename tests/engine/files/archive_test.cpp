/*
 * Exercises CArchive end to end through its public calls and the helpers in archive_format.h.
 * AddFile and AddBytes queue entries, and Build writes them to a pack file. Open checks that pack
 * and loads its directory, Find makes one entry current, and Read and Seek then stay inside that
 * entry. The cases pin the layout: a 16-bit little-endian count, then 268-byte directory records,
 * then the entry data. They also check that the directory and the data are scrambled on disk, that
 * damaged packs are refused as a whole, and that a failed Build leaves the target file untouched.
 */
#include "engine/files/archive.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "engine/files/archive_format.h"
#include "tests/engine/files/file_test_support.h"
#include "tests/support/build_paths.h"

namespace {

using filetest::Bytes;
using filetest::Pattern;
using filetest::ReadBytes;
using filetest::TempDir;
using filetest::WriteBytes;

// Sizes the buffer 16 bytes past the entry and fills it with 0xEE, then asks Read for all of it.
// Trimming to the reported count means the result equals the expected bytes only if Read stops
// exactly at the entry's end.
std::vector<std::uint8_t> ReadEntry(CArchive& pack, const char* name) {
  EXPECT_TRUE(pack.Find(name)) << name;
  std::vector<std::uint8_t> bytes(pack.GetEntrySize() + 16, 0xEE);
  std::uint32_t got = 0;
  EXPECT_TRUE(pack.Read(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &got));
  bytes.resize(got);
  return bytes;
}

TEST(ArchiveTest, WriterPlacesEntriesInOrderAndReaderReadsThemBack) {
  TempDir dir;
  const auto a = Pattern(10, 1);
  const std::vector<std::uint8_t> b;
  const auto c = Pattern(5000, 9);
  ASSERT_TRUE(WriteBytes(dir / "a.bin", a));
  ASSERT_TRUE(WriteBytes(dir / "b.bin", b));
  ASSERT_TRUE(WriteBytes(dir / "c.bin", c));

  CArchive writer;
  ASSERT_TRUE(writer.AddFile("data/a.bin", dir / "a.bin"));
  ASSERT_TRUE(writer.AddFile("data/b.bin", dir / "b.bin"));
  ASSERT_TRUE(writer.AddFile("data/c.bin", dir / "c.bin"));
  // A missing source file makes AddFile fail without queuing anything, so the reader below still
  // sees exactly three entries.
  EXPECT_FALSE(writer.AddFile("data/missing.bin", dir / "missing.bin"));
  ASSERT_TRUE(writer.Build((dir / "pack.dat").c_str()));

  // A at 2 + 268 x 3 = 806, B right after A, C after B.
  CArchive reader;
  ASSERT_TRUE(reader.Open((dir / "pack.dat").c_str()));
  ASSERT_EQ(reader.Entries().size(), 3u);
  EXPECT_EQ(reader.Entries()[0].name, "data/a.bin");
  // A holds 10 bytes, so B starts at 806 + 10 = 816.
  EXPECT_EQ(reader.Entries()[0].offset, 806u);
  EXPECT_EQ(reader.Entries()[1].offset, 816u);
  EXPECT_EQ(reader.Entries()[1].size, 0u);
  // B is empty, so C shares B's offset of 816.
  EXPECT_EQ(reader.Entries()[2].offset, 816u);
  EXPECT_EQ(reader.Entries()[2].size, 5000u);

  EXPECT_EQ(ReadEntry(reader, "data/a.bin"), a);
  EXPECT_EQ(ReadEntry(reader, "data/b.bin"), b);
  EXPECT_EQ(ReadEntry(reader, "data/c.bin"), c);

  // On disk nothing is in the clear: the count is, the directory and the data are not.
  const auto raw = ReadBytes(dir / "pack.dat");
  // The file ends right after C's data: 816 + 5000 bytes.
  ASSERT_EQ(raw.size(), 816u + 5000u);
  EXPECT_EQ(raw[0], 3);
  EXPECT_EQ(raw[1], 0);
  // The directory is scrambled, so the first name does not appear as plain text at byte 2.
  EXPECT_NE(std::memcmp(raw.data() + 2, "data/a.bin", 10), 0);
  // The data key is chosen by absolute file offset: A's first byte is stored XORed with
  // DataKey(806).
  EXPECT_EQ(raw[806], a[0] ^ pack_format::DataKey(806));
}

// Both scramblers undo themselves when applied a second time with the same input, which is what
// lets the corrupt-pack test below edit a record in place.
TEST(ArchiveTest, ScramblingTwiceGivesBackTheBytes) {
  // 268 × 3 bytes is the size of a three-record directory.
  auto bytes = Pattern(268 * 3, 42);
  const auto original = bytes;
  pack_format::ScrambleDirectory(bytes);
  EXPECT_NE(bytes, original);
  pack_format::ScrambleDirectory(bytes);
  EXPECT_EQ(bytes, original);
  pack_format::ScrambleData(bytes, pack_format::DataKey(806));
  pack_format::ScrambleData(bytes, pack_format::DataKey(806));
  EXPECT_EQ(bytes, original);
}

// The committed pack was made by an independent implementation of the format
// with the constants of archive_format.h; reading it, and writing it again
// byte for byte, pins the constants and the scrambling order.
TEST(ArchiveTest, GoldenPackReadsAndIsRewrittenByteForByte) {
  const std::string golden = build_paths::TestDataDir() + "/packs/golden.dat";
  const std::vector<std::pair<std::string, std::vector<std::uint8_t>>> contents = {
      {"readme.txt", Bytes("golden pack: locks the scrambling constants\n")},
      {"data/se/0000.wav",
       [] {
         std::vector<std::uint8_t> v(48);
         for (std::size_t i = 0; i < v.size(); ++i) v[i] = static_cast<std::uint8_t>(i * 5);
         return v;
       }()},
      {"Data/Mixed/Case.bin", Bytes("UPPER")},
      {"data/mixed/case.bin", Bytes("lower")},
      {"data/empty.bin", {}},
  };

  CArchive reader;
  ASSERT_TRUE(reader.Open(golden.c_str()));
  ASSERT_EQ(reader.Entries().size(), contents.size());
  for (std::size_t i = 0; i < contents.size(); ++i) {
    EXPECT_EQ(reader.Entries()[i].name, contents[i].first);
    // Entry 3 is skipped because Find folds case. "data/mixed/case.bin" matches the earlier
    // "Data/Mixed/Case.bin" first and would return "UPPER".
    if (i != 3) {
      EXPECT_EQ(ReadEntry(reader, contents[i].first.c_str()), contents[i].second) << contents[i].first;
    }
  }

  TempDir dir;
  CArchive writer;
  // Adding the same names and bytes in the same order must reproduce the committed file exactly,
  // including the order of the directory.
  for (const auto& [name, bytes] : contents) writer.AddBytes(name, bytes);
  ASSERT_TRUE(writer.Build((dir / "again.dat").c_str()));
  EXPECT_EQ(ReadBytes(dir / "again.dat"), ReadBytes(golden));
}

TEST(ArchiveTest, FindFoldsAsciiCaseOnlyAndTheFirstEqualEntryWins) {
  TempDir dir;
  CArchive writer;
  writer.AddBytes("Data/Mixed/Case.bin", Pattern(10, 3));
  writer.AddBytes("data/mixed/case.bin", Pattern(5, 200));
  writer.AddBytes("data\\win\\path.bin", Bytes("backslash"));
  writer.AddBytes("data/\xC4\x80.bin", Bytes("upper-ish"));  // 0xC4 and 0xE4 differ only in bit 5
  ASSERT_TRUE(writer.Build((dir / "p.dat").c_str()));

  CArchive pack;
  ASSERT_TRUE(pack.Open((dir / "p.dat").c_str()));
  // All three spellings resolve to the first entry, the one of size 10, not to its exact lowercase
  // twin.
  for (const char* name : {"Data/Mixed/Case.bin", "data/mixed/case.bin", "DATA/MIXED/CASE.BIN"}) {
    ASSERT_TRUE(pack.Find(name)) << name;
    EXPECT_EQ(pack.GetEntrySize(), 10u) << name;
  }
  EXPECT_EQ(ReadEntry(pack, "data/mixed/case.bin"), Pattern(10, 3));

  EXPECT_TRUE(pack.Find("DATA\\WIN\\PATH.BIN"));
  EXPECT_FALSE(pack.Find("data/win/path.bin"));  // a slash is not a backslash
  EXPECT_TRUE(pack.Find("data/\xC4\x80.bin"));
  // Case folding covers ASCII letters only, so this non-ASCII byte is not taken as the case pair
  // of 0xC4.
  EXPECT_FALSE(pack.Find("data/\xE4\x80.bin"));
}

// A failed Find keeps both the current entry and the read position. After 3 of 8 bytes have been
// read, the next read returns the remaining 5.
TEST(ArchiveTest, AMissDoesNotMoveTheCurrentEntry) {
  TempDir dir;
  CArchive writer;
  writer.AddBytes("one", Pattern(8, 1));
  ASSERT_TRUE(writer.Build((dir / "p.dat").c_str()));
  CArchive pack;
  ASSERT_TRUE(pack.Open((dir / "p.dat").c_str()));
  ASSERT_TRUE(pack.Find("one"));
  std::uint8_t head[3];
  ASSERT_TRUE(pack.Read(head, 3));
  EXPECT_FALSE(pack.Find("two"));
  EXPECT_EQ(pack.GetEntrySize(), 8u);
  std::uint8_t rest[8];
  std::uint32_t got = 0;
  ASSERT_TRUE(pack.Read(rest, 8, &got));
  ASSERT_EQ(got, 5u);
  const auto whole = Pattern(8, 1);
  EXPECT_EQ(std::vector<std::uint8_t>(rest, rest + 5), std::vector<std::uint8_t>(whole.begin() + 3, whole.end()));
}

// The 64-byte neighbours on each side would show up in the buffer if a read or seek leaked past
// the current entry.
TEST(ArchiveTest, ReadsAndSeeksStayInsideTheCurrentEntry) {
  TempDir dir;
  const auto before = Pattern(64, 10);
  const auto entry = Pattern(20, 99);
  CArchive writer;
  writer.AddBytes("before", before);
  writer.AddBytes("entry", entry);
  writer.AddBytes("after", Pattern(64, 50));
  writer.AddBytes("empty", {});
  ASSERT_TRUE(writer.Build((dir / "p.dat").c_str()));
  CArchive pack;
  ASSERT_TRUE(pack.Open((dir / "p.dat").c_str()));

  // 10 bytes asked 4 before the end: 4 arrive, unscrambled.
  ASSERT_TRUE(pack.Find("entry"));
  EXPECT_EQ(pack.Seek(16, 0), 16u);
  std::uint8_t buffer[10] = {};
  // Starts at 99 so the test proves that Read overwrites the count.
  std::uint32_t got = 99;
  ASSERT_TRUE(pack.Read(buffer, 10, &got));
  EXPECT_EQ(got, 4u);
  EXPECT_EQ(pack.GetLastReadCount(), 4u);
  EXPECT_EQ(std::vector<std::uint8_t>(buffer, buffer + 4), std::vector<std::uint8_t>(entry.begin() + 16, entry.end()));

  // At the end: nothing moves, still a success.
  EXPECT_TRUE(pack.Read(buffer, 10, &got));
  EXPECT_EQ(got, 0u);
  EXPECT_EQ(pack.GetLastReadCount(), 0u);

  // Relative and from-the-end seeks.
  EXPECT_EQ(pack.Seek(-6, 1), 14u);
  EXPECT_EQ(pack.Seek(-2, 2), 18u);
  ASSERT_TRUE(pack.Read(buffer, 10, &got));
  EXPECT_EQ(got, 2u);
  EXPECT_EQ(buffer[0], entry[18]);

  // Positions outside the entry are allowed but read nothing of the neighbours.
  EXPECT_EQ(pack.Seek(-5, 0), static_cast<std::uint32_t>(-5));
  EXPECT_TRUE(pack.Read(buffer, 10, &got));
  EXPECT_EQ(got, 0u);
  EXPECT_EQ(pack.Seek(30, 0), 30u);
  EXPECT_TRUE(pack.Read(buffer, 10, &got));
  EXPECT_EQ(got, 0u);

  // An unknown method moves nothing.
  EXPECT_EQ(pack.Seek(3, 0), 3u);
  // An unknown origin returns 0 but leaves the position at 3, which the next read confirms by
  // returning entry[3].
  EXPECT_EQ(pack.Seek(5, 7), 0u);
  ASSERT_TRUE(pack.Read(buffer, 1, &got));
  EXPECT_EQ(buffer[0], entry[3]);

  // An empty entry is found; reading it moves nothing and succeeds.
  ASSERT_TRUE(pack.Find("empty"));
  EXPECT_EQ(pack.GetEntrySize(), 0u);
  EXPECT_TRUE(pack.Read(buffer, 10, &got));
  EXPECT_EQ(got, 0u);
}

TEST(ArchiveTest, APackWithoutEntriesOpensAndFindsNothing) {
  TempDir dir;
  CArchive writer;
  ASSERT_TRUE(writer.Build((dir / "empty.dat").c_str()));
  // A pack with no entries is only its two zero count bytes.
  EXPECT_EQ(ReadBytes(dir / "empty.dat"), (std::vector<std::uint8_t>{0, 0}));
  CArchive pack;
  ASSERT_TRUE(pack.Open((dir / "empty.dat").c_str()));
  EXPECT_TRUE(pack.Entries().empty());
  EXPECT_FALSE(pack.Find("anything"));
  EXPECT_FALSE(pack.Find(""));
}

// Valid two-entry pack, then one fault per case. Every faulty pack is refused
// whole (run under the sanitizers: nothing may be read out of bounds).
TEST(ArchiveTest, CorruptPacksAreRefusedWhole) {
  TempDir dir;
  CArchive writer;
  writer.AddBytes("first.bin", Pattern(16, 1));
  writer.AddBytes("second.bin", Pattern(16, 2));
  ASSERT_TRUE(writer.Build((dir / "good.dat").c_str()));
  const auto good = ReadBytes(dir / "good.dat");
  // 2 count bytes, two 268-byte records and 16 + 16 data bytes: 570 bytes in all.
  ASSERT_EQ(good.size(), 2u + 2 * 268 + 32);

  // Edits a record in the clear and scrambles the directory again.
  auto withRecord = [&](std::size_t index, auto&& edit) {
    auto bytes = good;
    std::span<std::uint8_t> directory(bytes.data() + 2, 2 * 268);
    pack_format::ScrambleDirectory(directory);
    edit(directory.data() + index * 268);
    pack_format::ScrambleDirectory(directory);
    return bytes;
  };
  // Writes v as four little-endian bytes, the layout of the size field at record byte 260 and the
  // offset field at 264.
  auto put32 = [](std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
  };

  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<Case> cases;
  cases.push_back({"empty file", {}});
  cases.push_back({"one byte", {1}});
  // The second record is cut off after 100 of its 268 bytes.
  cases.push_back({"directory cut short", std::vector<std::uint8_t>(good.begin(), good.begin() + 2 + 268 + 100)});
  {
    auto bytes = good;
    bytes[0] = 3;  // one record more than the file holds
    cases.push_back({"count beyond the directory", bytes});
  }
  {
    auto bytes = good;
    bytes[0] = 0xFF;
    bytes[1] = 0xFF;
    // A count of 65535 would need 65535 × 268 directory bytes.
    cases.push_back({"count 65535", bytes});
  }
  // Fills the whole 260-byte name field, so no terminating zero remains.
  cases.push_back({"name without terminator", withRecord(1, [](std::uint8_t* r) { std::memset(r, 'x', 260); })});
  cases.push_back({"offset past the end", withRecord(1, [&](std::uint8_t* r) { put32(r + 264, 5000); })});
  // Entry 0 starts at 538, so a size of 34 would end at 572, past the 570-byte file.
  cases.push_back({"size past the end", withRecord(0, [&](std::uint8_t* r) { put32(r + 260, 17 + 16 + 1); })});
  // 0xFFFFFFF0 + 0x20 wraps in 32 bits to 0x10. That small sum would pass an end check that
  // ignored the overflow.
  cases.push_back({"offset plus size wraps", withRecord(0, [&](std::uint8_t* r) {
                     put32(r + 260, 0x20);
                     put32(r + 264, 0xFFFFFFF0u);
                   })});
  // Offset 10 lies inside the directory, which spans bytes 2 to 537.
  cases.push_back({"offset inside the directory", withRecord(0, [&](std::uint8_t* r) { put32(r + 264, 10); })});
  cases.push_back({"data cut short", std::vector<std::uint8_t>(good.begin(), good.end() - 1)});

  // Each case uses a fresh reader. After the refused Open it must report not open, hold no
  // entries, and fail both Find and Read.
  for (const Case& c : cases) {
    const std::string path = dir / "bad.dat";
    ASSERT_TRUE(WriteBytes(path, c.bytes));
    CArchive pack;
    EXPECT_FALSE(pack.Open(path.c_str())) << c.what;
    EXPECT_FALSE(pack.IsOpen()) << c.what;
    EXPECT_TRUE(pack.Entries().empty()) << c.what;
    EXPECT_FALSE(pack.Find("first.bin")) << c.what;
    std::uint8_t buffer[8];
    EXPECT_FALSE(pack.Read(buffer, sizeof buffer)) << c.what;
  }

  // The same reader still opens the good pack afterwards.
  CArchive pack;
  ASSERT_TRUE(pack.Open((dir / "good.dat").c_str()));
  EXPECT_EQ(ReadEntry(pack, "second.bin"), Pattern(16, 2));
}

TEST(ArchiveTest, WriterRefusesWhatTheFormatCannotHoldAndKeepsTheOldPack) {
  TempDir dir;
  ASSERT_TRUE(WriteBytes(dir / "out.dat", Bytes("old pack")));

  {
    CArchive writer;
    // 260 characters fill the 260-byte name field with no room for the terminator. Build refuses
    // it and names the limit, 259, in its error text.
    writer.AddBytes(std::string(260, 'n'), Bytes("x"));
    std::string error;
    EXPECT_FALSE(writer.Build((dir / "out.dat").c_str(), &error));
    EXPECT_NE(error.find("259"), std::string::npos);
  }
  {
    CArchive writer;
    writer.AddBytes(std::string(259, 'n'), Bytes("x"));  // the longest name that fits
    ASSERT_TRUE(writer.Build((dir / "longest.dat").c_str()));
    CArchive pack;
    ASSERT_TRUE(pack.Open((dir / "longest.dat").c_str()));
    // Found through the case-folded spelling.
    EXPECT_TRUE(pack.Find(std::string(259, 'N').c_str()));
  }
  {
    CArchive writer;
    // An empty name is refused at Build.
    writer.AddBytes("", Bytes("x"));
    EXPECT_FALSE(writer.Build((dir / "out.dat").c_str()));
  }
  {
    // A listed file that vanished before the pack was written.
    ASSERT_TRUE(WriteBytes(dir / "gone.bin", Bytes("soon gone")));
    CArchive writer;
    ASSERT_TRUE(writer.AddFile("gone.bin", dir / "gone.bin"));
    // Build reads the listed file itself, so removing the file after AddFile makes Build fail.
    std::filesystem::remove(dir / "gone.bin");
    EXPECT_FALSE(writer.Build((dir / "out.dat").c_str()));
  }
  {
    CArchive writer;
    // 65536 entries cannot be counted in the 16-bit count field.
    for (std::size_t i = 0; i < 65536; ++i) writer.AddBytes("e", {});
    EXPECT_FALSE(writer.Build((dir / "out.dat").c_str()));
  }
  // None of the failed Builds above replaced or damaged the existing out.dat.
  EXPECT_EQ(ReadBytes(dir / "out.dat"), Bytes("old pack"));
  // No temporary file is left behind.
  std::size_t files = 0;
  // Counts only regular files in the folder, so a leftover temporary file from a failed Build
  // would raise the total.
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) files += entry.is_regular_file();
  EXPECT_EQ(files, 2u);  // out.dat and longest.dat
}

}  // namespace

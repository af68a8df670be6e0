/*
 * Tests the bit reader and writer over memory streams, and the Stream calls over memory, file,
 * null and empty-ops streams. StreamPtr and BitsPtr tie stream_close and bit_io_free to scope. The
 * same bit_io object type serves for reading and for writing, and it works on the stream's shared
 * position, so the round trip seeks back to 0 before it opens a reader. Memory streams either
 * borrow caller bytes, as read-only or copied on first write, or grow their own buffer. contents
 * reads that buffer directly to check the results.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "patcher/bit_io.h"
#include "patcher/stream.h"
#include "tests/patcher/test_util.h"

namespace {

using StreamPtr = std::unique_ptr<Stream, decltype(&stream_close)>;
using BitsPtr = std::unique_ptr<BitReader, decltype(&bit_io_free)>;

// Wraps caller-owned bytes, which must outlive the returned stream.
StreamPtr open_memory(const void* data, uint32_t size, uint32_t flags) {
  return StreamPtr(memory_stream_open(data, size, flags), &stream_close);
}

// An empty buffer returns an empty string without touching the data pointer.
std::string contents(Stream* stream) {
  uint32_t size = 0;
  const uint8_t* data = memory_stream_buffer(stream, &size);
  return size == 0 ? std::string() : std::string(reinterpret_cast<const char*>(data), size);
}

// 0xA5 is 1010 0101: the first bit is 1, and the next seven, 010 0101, are 0x25. The stream ends
// after 0x0F, so both the reader and stream_getc then return -1.
TEST(BitReader, ReadsMostSignificantBitFirstAndEndsWithMinusOne) {
  const uint8_t bytes[] = {0xA5, 0x0F};
  StreamPtr stream = open_memory(bytes, sizeof bytes, kStreamReadable);
  BitsPtr bits(bit_io_new(stream.get()), &bit_io_free);
  EXPECT_EQ(bit_reader_get_bit(bits.get()), 1);
  EXPECT_EQ(bit_reader_get_bits(bits.get(), 7), 0x25);
  EXPECT_EQ(bit_reader_get_bits(bits.get(), 8), 0x0F);
  EXPECT_EQ(bit_reader_get_bit(bits.get()), -1);
  EXPECT_EQ(stream_getc(stream.get()), -1);
}

// 4 bits take 0xF from 0xF1. The next 24 bits take 1, 23, 45 and the high 6 of 0x67, giving
// 0x123456 and leaving the low 4 bits, 7.
TEST(BitReader, TwentyFourBitsAcrossFourBytesAndShortData) {
  const uint8_t bytes[] = {0xF1, 0x23, 0x45, 0x67};
  StreamPtr stream = open_memory(bytes, sizeof bytes, kStreamReadable);
  BitsPtr bits(bit_io_new(stream.get()), &bit_io_free);
  EXPECT_EQ(bit_reader_get_bits(bits.get(), 4), 0xF);
  EXPECT_EQ(bit_reader_get_bits(bits.get(), 24), 0x123456);
  // Four bits are left: asking for more runs out of data.
  EXPECT_EQ(bit_reader_get_bits(bits.get(), 8), -1);
  // Out-of-range widths are refused rather than overflowing.
  EXPECT_EQ(bit_reader_get_bits(bits.get(), 25), -1);
  // Together with 25 above, this shows widths outside 1 to 24 return -1.
  EXPECT_EQ(bit_reader_get_bits(bits.get(), 0), -1);
}

TEST(BitWriter, RoundTripsThroughTheReaderWithZeroPadding) {
  std::mt19937 random(7);
  std::vector<std::pair<int, uint32_t>> fields;
  StreamPtr stream(memory_stream_new(kStreamReadable | kStreamWritable), &stream_close);
  BitsPtr writer(bit_io_new(stream.get()), &bit_io_free);
  int total = 0;
  for (int i = 0; i < 500; ++i) {
    const int n = 1 + static_cast<int>(random() % 24);
    // The mask keeps each value within its n bits, so it reads back unchanged.
    const uint32_t v = random() & ((1u << n) - 1);
    fields.emplace_back(n, v);
    ASSERT_EQ(bit_writer_put_bits(writer.get(), n, v), 0);
    total += n;
  }
  // Pads the total to a whole byte with zero bits. For example, 1237 bits leave 1237 % 8 = 5, so 3
  // bits are added, and a total that is already whole adds 0.
  ASSERT_EQ(bit_writer_put_bits(writer.get(), (8 - total % 8) % 8, 0), 0);
  ASSERT_EQ(stream_seek(stream.get(), 0, SEEK_SET), 0);
  BitsPtr reader(bit_io_new(stream.get()), &bit_io_free);
  for (const auto& [n, v] : fields) ASSERT_EQ(bit_reader_get_bits(reader.get(), n), static_cast<int32_t>(v));
}

// Three pending bits, 101, flush into the low end of a byte, giving 0x05 rather than 0xA0.
TEST(BitWriter, FlushPutsThePendingBitsInTheLowEndOfTheByte) {
  StreamPtr stream(memory_stream_new(kStreamWritable), &stream_close);
  BitsPtr writer(bit_io_new(stream.get()), &bit_io_free);
  bit_writer_put_bits(writer.get(), 3, 0b101);
  ASSERT_EQ(bit_writer_flush(writer.get()), 0);
  EXPECT_EQ(contents(stream.get()), std::string("\x05", 1));
}

TEST(MemoryStream, ReadsWholeElementsOnly) {
  const char ten[] = "0123456789";
  StreamPtr stream = open_memory(ten, 10, kStreamReadable);
  char buffer[16] = {};
  // Four 3-byte elements are asked for, but only three fit in 10 bytes, so 9 bytes are copied and
  // 3 is returned.
  EXPECT_EQ(stream_read(stream.get(), buffer, 3, 4), 3u);
  EXPECT_EQ(std::string(buffer, 9), "012345678");
  // The one byte left is less than an element, so nothing is read and the byte stays for
  // stream_getc.
  EXPECT_EQ(stream_read(stream.get(), buffer, 3, 1), 0u);
  EXPECT_EQ(stream_getc(stream.get()), '9');
  EXPECT_EQ(stream_getc(stream.get()), -1);
  // Element size or count 0 is nothing to do, not a division by zero.
  EXPECT_EQ(stream_read(stream.get(), buffer, 0, 5), 0u);
  EXPECT_EQ(stream_write(stream.get(), buffer, 1, 1), 0u);  // read-only
}

TEST(MemoryStream, SeeksFromEachOrigin) {
  const char ten[] = "0123456789";
  struct Case {
    long start;
    long offset;
    int whence;
    int result;
    long position;
  };
  // Start at 2 each time. An in-range target returns 0. A target before the start or past the end
  // returns -1, and the position lands at 0 or 10 as the table gives. An unknown whence of 7
  // leaves it at 2. 10 itself, the end, is allowed.
  const Case cases[] = {
      {2, 3, SEEK_CUR, 0, 5},
      {2, -3, SEEK_CUR, -1, 0},
      {2, -1, SEEK_SET, -1, 0},
      {2, -4, SEEK_END, 0, 6},
      {2, 4, SEEK_END, -1, 10},
      {2, 11, SEEK_SET, -1, 10},
      {2, 10, SEEK_SET, 0, 10},
      {2, 1, 7, -1, 2},
      {2, 0x100000000L, SEEK_SET, -1, 10},  // no wrap of a 32-bit position
  };
  for (const Case& c : cases) {
    StreamPtr stream = open_memory(ten, 10, kStreamReadable);
    ASSERT_EQ(stream_seek(stream.get(), c.start, SEEK_SET), 0);
    EXPECT_EQ(stream_seek(stream.get(), c.offset, c.whence), c.result) << c.offset << " " << c.whence;
    EXPECT_EQ(stream_tell(stream.get()), c.position) << c.offset << " " << c.whence;
  }
}

TEST(MemoryStream, WritableStreamGrowsZeroFillsAndNeverTouchesBorrowedBytes) {
  char borrowed[] = "abcd";
  // A writable stream over borrowed bytes writes into its own copy, so borrowed still reads "abcd"
  // below.
  StreamPtr stream = open_memory(borrowed, 4, kStreamReadable | kStreamWritable);
  ASSERT_EQ(stream_seek(stream.get(), 2, SEEK_SET), 0);
  ASSERT_EQ(stream_write(stream.get(), "XY", 2, 1), 1u);
  EXPECT_STREQ(borrowed, "abcd");
  EXPECT_EQ(contents(stream.get()), "abXY");
  // Seeking 3 past the end of a writable stream grows it with three zero bytes, unlike the
  // read-only case above.
  ASSERT_EQ(stream_seek(stream.get(), 3, SEEK_END), 0);
  EXPECT_EQ(contents(stream.get()), std::string("abXY\0\0\0", 7));
  std::string expected = contents(stream.get());
  // 5000 appends force the buffer to grow many times, and every earlier byte must survive each
  // growth.
  for (int i = 0; i < 5000; ++i) {
    const std::string piece = std::to_string(i) + ",";
    ASSERT_EQ(stream_puts(stream.get(), piece.c_str()), 0);
    expected += piece;
  }
  EXPECT_EQ(contents(stream.get()), expected);
  EXPECT_EQ(memory_stream_buffer(nullptr, nullptr), nullptr);
}

TEST(StreamText, PrintfWritesOnceAndExactlyAndGetsAndPutsBehave) {
  StreamPtr stream(memory_stream_new(kStreamReadable | kStreamWritable), &stream_close);
  EXPECT_EQ(stream_printf(stream.get(), "%s", ""), 0);
  EXPECT_EQ(stream_puts(stream.get(), ""), 0);
  EXPECT_EQ(contents(stream.get()), "");
  // A long result with mixed arguments: the arguments must survive measuring.
  const std::string long_text(1500, 'q');
  // The result is 1500 + 11 = 1511 characters, and stream_printf returns that count.
  const int n = stream_printf(stream.get(), "%s|%d|%s|%u\n", long_text.c_str(), -42, "end", 7u);
  const std::string expected = long_text + "|-42|end|7\n";
  EXPECT_EQ(n, static_cast<int>(expected.size()));
  EXPECT_EQ(contents(stream.get()), expected);

  ASSERT_EQ(stream_seek(stream.get(), 0, SEEK_SET), 0);
  char line[8];
  // A buffer size of 0 returns null without reading.
  EXPECT_EQ(stream_gets(stream.get(), line, 0), nullptr);
  // An 8-byte buffer takes 7 characters and the terminator.
  ASSERT_NE(stream_gets(stream.get(), line, sizeof line), nullptr);
  EXPECT_STREQ(line, "qqqqqqq");

  const char data[] = "x";
  StreamPtr read_only = open_memory(data, 1, kStreamReadable);
  // Each write call on a read-only stream returns -1.
  EXPECT_EQ(stream_printf(read_only.get(), "%d", 5), -1);
  EXPECT_EQ(stream_puts(read_only.get(), "x"), -1);
  EXPECT_EQ(stream_putc(read_only.get(), 'x'), -1);
}

TEST(StreamText, NullStreamSwallowsEverything) {
  // A null stream returns -1 from every call except stream_close, which returns 0.
  EXPECT_EQ(stream_puts(nullptr, "text"), -1);
  EXPECT_EQ(stream_printf(nullptr, "%d", 1), -1);
  EXPECT_EQ(stream_getc(nullptr), -1);
  EXPECT_EQ(stream_seek(nullptr, 0, SEEK_SET), -1);
  EXPECT_EQ(stream_tell(nullptr), -1);
  EXPECT_EQ(stream_close(nullptr), 0);
  const StreamOps none = {};
  // A stream built on an all-empty ops table writes nothing and still closes with 0.
  Stream* empty = stream_new(&none, nullptr);
  EXPECT_EQ(stream_write(empty, "x", 1, 1), 0u);
  EXPECT_EQ(stream_close(empty), 0);
}

TEST(FileStream, RoundTripThroughAFile) {
  patcher_test::TempDir dir;
  const std::string path = dir / "file.bin";
  Stream* out = file_stream_open(path.c_str(), "wb");
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(stream_printf(out, "%s %d\n", "line", 1), 7);
  EXPECT_EQ(stream_putc(out, 0xFF), 0xFF);
  EXPECT_EQ(stream_close(out), 0);

  Stream* in = file_stream_open(path.c_str(), "rb");
  ASSERT_NE(in, nullptr);
  EXPECT_EQ(stream_seek(in, 0, SEEK_END), 0);
  EXPECT_EQ(stream_tell(in), 8);
  EXPECT_EQ(stream_seek(in, 0, SEEK_SET), 0);
  char line[16];
  ASSERT_NE(stream_gets(in, line, sizeof line), nullptr);
  EXPECT_STREQ(line, "line 1\n");
  EXPECT_EQ(stream_getc(in), 0xFF);
  EXPECT_EQ(stream_getc(in), -1);
  EXPECT_EQ(stream_close(in), 0);
  // Opening a file that does not exist returns null rather than a stream.
  EXPECT_EQ(file_stream_open((dir / "missing").c_str(), "rb"), nullptr);
}

}  // namespace

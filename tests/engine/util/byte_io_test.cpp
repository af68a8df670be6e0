/*
 * Checks that ByteWriter and ByteReader agree on little-endian layouts, and how the reader behaves
 * at and past the end of its buffer. The reader keeps a position and an ok flag, and a failed read
 * clears that flag for good.
 */
#include "engine/util/byte_io.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

TEST(ByteIo, WriterAndReaderAgreeOnLittleEndianValues) {
  ByteWriter w;
  w.U8(0xFE);
  w.U16(0x1234);
  w.I16(-2);
  w.U32(0x89ABCDEFu);
  w.I32(-100000);
  // Put writes as many bytes as its argument's type: one for int8_t, two for uint16_t.
  w.Put(std::int8_t{-1});
  w.Put(std::uint16_t{0xBEEF});
  // Text writes the characters without a terminator.
  w.Text("RIFF");
  w.Zeros(2);
  const std::vector<std::uint8_t> bytes = w.Take();
  // -100000 is 0xFFFE7960 in two's complement, laid out low byte first as 60 79 FE FF.
  const std::vector<std::uint8_t> expected = {0xFE, 0x34, 0x12, 0xFE, 0xFF, 0xEF, 0xCD, 0xAB, 0x89, 0x60, 0x79,
                                              0xFE, 0xFF, 0xFF, 0xEF, 0xBE, 'R',  'I',  'F',  'F',  0,    0};
  EXPECT_EQ(bytes, expected);

  ByteReader r(bytes);
  EXPECT_EQ(r.U8(), 0xFE);
  EXPECT_EQ(r.U16(), 0x1234);
  EXPECT_EQ(r.I16(), -2);
  EXPECT_EQ(r.U32(), 0x89ABCDEFu);
  EXPECT_EQ(r.I32(), -100000);
  EXPECT_EQ(r.U8(), 0xFF);
  EXPECT_EQ(r.U16(), 0xBEEF);
  // A matching tag is consumed, leaving only the two zero bytes.
  EXPECT_TRUE(r.Expect("RIFF"));
  EXPECT_EQ(r.remaining(), 2u);
  EXPECT_TRUE(r.ok());
}

// Every read reaches the last byte exactly and fails one byte past it; a
// failed read yields 0 and leaves the reader failed for good, so a later read
// that would fit yields 0 too.
TEST(ByteIo, ReadsUpToTheEndAndFailsOnePast) {
  const std::vector<std::uint8_t> six = {1, 2, 3, 4, 5, 6};
  struct Case {
    const char* what;
    std::size_t skip;  // bytes stepped over first
    int width;         // then one read of this many bytes
    bool fits;
  };
  // With six bytes, skip plus width may reach six; each pair of cases sits at that limit and then
  // one byte over it.
  const Case cases[] = {
      {"u8 at the end", 5, 1, true},   {"u8 one past", 6, 1, false},   {"u16 at the end", 4, 2, true},
      {"u16 one past", 5, 2, false},   {"u32 at the end", 2, 4, true}, {"u32 one past", 3, 4, false},
      {"skip to the end", 6, 0, true}, {"skip one past", 7, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ByteReader r(six);
    r.Skip(c.skip);
    std::uint32_t value = 0;
    if (c.width == 1) value = r.U8();
    if (c.width == 2) value = r.U16();
    if (c.width == 4) value = r.U32();
    EXPECT_EQ(r.ok(), c.fits);
    if (!c.fits) {
      EXPECT_EQ(value, 0u);
      EXPECT_EQ(r.remaining(), 0u);
    }
  }

  ByteReader r(six);
  // 0x0201 and 0x06050403 take all six bytes low byte first, so the next U8 is past the end.
  EXPECT_EQ(r.U16(), 0x0201);
  EXPECT_EQ(r.U32(), 0x06050403u);
  EXPECT_EQ(r.U8(), 0);
  ByteReader sticky(six);
  sticky.Skip(3);
  EXPECT_EQ(sticky.U32(), 0u);
  EXPECT_EQ(sticky.U8(), 0) << "three bytes were left, but the reader has failed";
}

TEST(ByteIo, ShortCopiesAndTagsFailWithoutTakingBytes) {
  const std::vector<std::uint8_t> bytes = {'W', 'A', 'V', 'E'};
  std::uint8_t out[5] = {9, 9, 9, 9, 9};
  ByteReader whole(bytes);
  EXPECT_TRUE(whole.Bytes(out, 4));
  EXPECT_EQ(out[3], 'E');
  ByteReader shortCopy(bytes);
  std::uint8_t untouched[5] = {9, 9, 9, 9, 9};
  // Five bytes are asked of four, so nothing is copied.
  EXPECT_FALSE(shortCopy.Bytes(untouched, 5));
  EXPECT_EQ(untouched[0], 9);

  ByteReader other(bytes);
  EXPECT_FALSE(other.Expect("RIFF"));
  EXPECT_TRUE(other.ok()) << "a different tag is an answer, not a failure";
  ByteReader tooLong(bytes);
  // A tag longer than what is left fails the reader, unlike a mismatch of fitting length.
  EXPECT_FALSE(tooLong.Expect("WAVES"));
  EXPECT_FALSE(tooLong.ok());
}

}  // namespace

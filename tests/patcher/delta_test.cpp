/*
 * Checks the delta format piece by piece: the 24-bit checksum, the varint reader, output file
 * naming, and decode on hand-built, malformed and encoder-made streams. Streams come either as
 * literal bytes or from a DeltaWriter, whose finish() gives the bytes. Those bytes go to decode
 * through run_decode, or to a memory stream read by a BitReader. Round trips pair encode_delta
 * with decode, so a change to either side shows up there.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "patcher/patch_engine.h"
#include "tests/patcher/test_util.h"
#include "tools/mkpatch/delta_encoder.h"

namespace {

using patcher_test::bytes_of;
using patcher_test::random_bytes;
using Bytes = std::vector<uint8_t>;

// Decodes into a buffer of `target_size`; the result only when it succeeded.
std::optional<Bytes> run_decode(const Bytes& source, const Bytes& delta, size_t target_size) {
  // Fills with 0xEE rather than zeros, so a byte decode never writes is unlikely to equal the
  // expected zero or text byte.
  Bytes target(target_size, 0xEE);
  if (!decode(source, delta, target, nullptr)) return std::nullopt;
  return target;
}

TEST(Checksum, KnownValues) {
  // An empty input leaves both running sums at zero.
  EXPECT_EQ(checksum({}), 0u);
  // For "abc": a goes 97, 195, 294 and b goes 97, 292, 586, all below 2^24.
  EXPECT_EQ(checksum(bytes_of("abc")), 586u);
  // Wraps in 32 bits and keeps 24: not a textbook Fletcher sum.
  EXPECT_EQ(checksum(Bytes(1 << 20, 0xFF)), 0xF80000u);
}

// The sum is taken sixteen bytes at a time: every length and starting
// alignment around those blocks must agree with the plain byte-by-byte sum.
TEST(Checksum, AgreesWithTheByteByByteSumAtAnyLengthAndAlignment) {
  // Reference sum: a adds each byte, b adds each a, both wrapping modulo 2^32, and the low 24 bits
  // of b are kept.
  auto plain = [](std::span<const uint8_t> bytes) {
    uint32_t a = 0, b = 0;
    for (const uint8_t byte : bytes) {
      a += byte;
      b += a;
    }
    return b & 0xFFFFFFu;
  };
  const Bytes noise = random_bytes(70000, 5);
  // Starts 0 to 15 cover every offset within a 16-byte block. The lengths sit on either side of
  // block edges (15/16/17, 31/33). The largest, 69000 from start 15, still ends inside the 70000
  // bytes.
  for (size_t start = 0; start < 16; ++start) {
    for (const size_t length : {size_t{0}, size_t{1}, size_t{15}, size_t{16}, size_t{17}, size_t{31}, size_t{33},
                                size_t{255}, size_t{4097}, size_t{69000}}) {
      const std::span<const uint8_t> bytes(noise.data() + start, length);
      EXPECT_EQ(checksum(bytes), plain(bytes)) << "start " << start << ", length " << length;
    }
  }
  // Sums that wrap many times over.
  const Bytes ones((1 << 20) + 7, 0xFF);
  // A little over 2^20 bytes of 0xFF makes b pass 2^32 many times, so the masking must match after
  // wrapping.
  EXPECT_EQ(checksum(ones), plain(ones));
}

TEST(Varint, GroupsMostSignificantFirstWithTrailingContinuationBits) {
  struct Case {
    Bytes bits_then_padding;
    std::optional<uint32_t> value;
  };
  // Writer output is fed back to the reader; 127/128 and 16383/16384 are where one more group is
  // needed.
  auto encoded = [](uint32_t v) {
    DeltaWriter writer;
    writer.varint(v);
    return writer.finish();
  };
  // 0000011 then 0000001 gives 3 * 128 + 1 = 385.
  const Case cases[] = {
      {{0x07, 0x02}, 385},  // 0000011 1 0000001 0
      {encoded(0), 0},
      {encoded(127), 127},
      {encoded(128), 128},
      {encoded(16383), 16383},
      {encoded(16384), 16384},
      {encoded(0xFFFFFFFFu), 0xFFFFFFFFu},
      {{0x01, 0x02}, 1},                               // 0000000 1 0000001 0: a leading zero group
      {{0xFF, 0xFF, 0xFF, 0xFF, 0xFE}, std::nullopt},  // five full groups: more than 32 bits
      {{0x03}, std::nullopt},                          // ends inside the number
  };
  for (const Case& c : cases) {
    // The reader reads from this stream, so the reader is freed first and the stream closed after.
    Stream* stream = memory_stream_open(c.bits_then_padding.data(), static_cast<uint32_t>(c.bits_then_padding.size()),
                                        kStreamReadable);
    BitReader* bits = bit_io_new(stream);
    EXPECT_EQ(read_varint(bits), c.value) << testing::PrintToString(c.bits_then_padding);
    bit_io_free(bits);
    stream_close(stream);
  }
}

// Names get "_e" before the first dot, or at the end if there is none. Empty names, dot-only names
// and any '/' or '\\' are refused, even after a dot as in "dir.d/f".
TEST(OutputName, InsertsBeforeTheFirstDotAndRefusesPaths) {
  EXPECT_EQ(output_name("talvenik.dat"), "talvenik_e.dat");
  EXPECT_EQ(output_name("talvenik.exe"), "talvenik_e.exe");
  EXPECT_EQ(output_name("talvenik"), "talvenik_e");
  EXPECT_EQ(output_name("a.b.c"), "a_e.b.c");
  for (const char* bad : {"", ".", "..", "../x.dat", "/etc/passwd", "dir.d/f", "a\\b.dat"}) {
    EXPECT_EQ(output_name(bad), std::nullopt) << bad;
  }
  EXPECT_EQ(output_name(nullptr), std::nullopt);
}

// The overlapping copy turns "xyz" into "xyzzzzz" by copying bytes it is still producing. A stream
// may stop without an end command once the target is full, and an empty delta suffices only for an
// empty target.
TEST(Decode, HandBuiltStreams) {
  struct Case {
    const char* what;
    std::string source;
    Bytes delta;
    std::string target;
  };
  const Case cases[] = {
      {"literal run then end", "", {0x82, 0x20, 0xA1, 0x00, 0x00}, "AB"},
      {"copy from the source, then an overlapping copy from the output",
       "xyz",
       {0x03, 0x00, 0x02, 0x02, 0x80, 0x00},
       "xyzzzzz"},
      {"copy from the output just produced", "S", {0x82, 0x3C, 0x3C, 0x81, 0x80, 0x80, 0x00}, "xyxyx"},
      {"no end command, only padding after the last byte", "", {0x82, 0x20, 0xA1, 0x00}, "AB"},
      {"empty stream, empty target", "abc", {}, ""},
      {"an empty literal is nothing", "", {0x80, 0x00, 0x00}, ""},
  };
  for (const Case& c : cases) {
    // The buffer is exactly the expected size, so decode must fill it and no more.
    const auto result = run_decode(bytes_of(c.source), c.delta, c.target.size());
    ASSERT_TRUE(result.has_value()) << c.what;
    EXPECT_EQ(std::string(result->begin(), result->end()), c.target) << c.what;
  }
}

TEST(Decode, MalformedStreamsFailWithoutTouchingMemoryOutsideTheBuffers) {
  auto stream = [](auto build) {
    DeltaWriter writer;
    build(writer);
    return writer.finish();
  };
  const Bytes ab = {0x82, 0x20, 0xA1, 0x00, 0x00};
  struct Case {
    const char* what;
    std::string source;
    Bytes delta;
    size_t target_size;
  };
  // Each case fails on a bound: a literal or copy longer than the target, a copy reaching past the
  // source or into output not yet written, or a stream that ends early. A copy at 0xFFFFFFF0 also
  // checks that a huge position plus a length cannot wrap past the checks.
  const Case cases[] = {
      {"literal past the target", "", ab, 1},
      {"copy from output not yet written", "xyz", {0x01, 0x03, 0x00, 0x00}, 4},
      {"copy straddling the end of the source", "xyz", stream([](DeltaWriter& w) {
         w.copy(2, 2);
         w.end();
       }),
       2},
      {"copy past the target", "xyz", stream([](DeltaWriter& w) {
         w.copy(0, 3);
         w.end();
       }),
       2},
      {"copy far past everything", "xyz", stream([](DeltaWriter& w) {
         w.literal(bytes_of("a"));
         w.copy(0xFFFFFFF0u, 1);
         w.end();
       }),
       2},
      {"truncated literal", "", {0x81, 0x20}, 2},
      {"six-group length", "", stream([](DeltaWriter& w) {
         // One command bit, then six 8-bit groups, the first five with their continuation bit set.
         w.raw_bits(1, 1);
         for (int i = 0; i < 5; ++i) w.raw_bits(8, 0xFF);
         w.raw_bits(8, 0x02);
       }),
       2},
      {"empty stream but a target is expected", "abc", {}, 3},
      {"end command before the target is complete", "", stream([](DeltaWriter& w) {
         // The "B" after end must not be read: end stops decoding, and the two-byte target is left
         // one short.
         w.literal(bytes_of("A"));
         w.end();
         w.literal(bytes_of("B"));
       }),
       2},
      {"copy position cut off", "xyz", stream([](DeltaWriter& w) {
         w.raw_bits(1, 0);
         w.varint(2);
       }),
       2},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(run_decode(bytes_of(c.source), c.delta, c.target_size).has_value()) << c.what;
  }
}

TEST(Decode, RoundTripsThroughTheEncoder) {
  const Bytes base = random_bytes(20000, 1);
  Bytes text;
  for (int i = 0; i < 800; ++i) {
    // Only 37 distinct lines repeat, giving the encoder many equal candidate matches.
    const std::string line = "line " + std::to_string(i % 37) + " of the script\n";
    text.insert(text.end(), line.begin(), line.end());
  }
  auto edited = [&](const Bytes& from) {
    // Result: 5000 kept, 700 new, 6000 from 9000 on, 2000 moved from 100, 3000 zeros: 16700 bytes.
    Bytes to(from.begin(), from.begin() + 5000);
    const Bytes fresh = random_bytes(700, 2);
    to.insert(to.end(), fresh.begin(), fresh.end());                 // inserted
    to.insert(to.end(), from.begin() + 9000, from.begin() + 15000);  // 4000 deleted
    to.insert(to.end(), from.begin() + 100, from.begin() + 2100);    // moved back
    to.insert(to.end(), 3000, 0x00);                                 // a long run
    return to;
  };
  struct Pair {
    const char* what;
    Bytes source;
    Bytes target;
  };
  // Empty sources, empty targets and a target that is mostly one repeated byte reach the encoder's
  // edge cases.
  const Pair pairs[] = {
      {"identical", base, base},
      {"empty source", {}, base},
      {"empty target", base, {}},
      {"both empty", {}, {}},
      {"all new", base, random_bytes(5000, 3)},
      {"edited", base, edited(base)},
      {"repetitive text", text, edited(text)},
      {"tiny", bytes_of("xyz"), bytes_of("xyzzzzzzzzzzzzzzzzzzzy")},
  };
  for (const Pair& p : pairs) {
    const Bytes delta = encode_delta(p.source, p.target);
    const auto result = run_decode(p.source, delta, p.target.size());
    ASSERT_TRUE(result.has_value()) << p.what;
    EXPECT_EQ(*result, p.target) << p.what;
  }
  // An edit in place keeps most of a large source as copies.
  EXPECT_LT(encode_delta(base, edited(base)).size(), 1000u);
}

}  // namespace

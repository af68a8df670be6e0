/*
 * Tests CBmpImage, which decodes 8-, 24- and 32-bit BMP files into top-down rows padded to a
 * multiple of four pixels. It decodes at the depth it was constructed with: 32, 16, or 0 to keep
 * the file's own. Files come from EncodeBmp, fed by the helpers below, or from ImageMagick's
 * convert when it is installed. Decoding keys out pure green in 24-bit files and palette index 0
 * in 8-bit ones, and keeps the stored alpha of 32-bit files. The decoded pixels then feed Blit
 * into pitched buffers, Pack into runs, CopyFrom, and 8-bit blits through a colour table.
 * Malformed files are refused and leave the image empty.
 */
#include "engine/graphics/bmp_decoder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "engine/files/archive.h"
#include "engine/files/file_system.h"
#include "engine/graphics/bmp_writer.h"
#include "platform/system.h"
#include "tests/engine/files/file_test_support.h"
#include "tests/support/process.h"

namespace {

using filetest::TempDir;
using filetest::WriteBytes;

// Describes a true-colour image for EncodeBmp. argb lists the pixels row by row from the top, the
// same order in which Pixel32(x, y) reads them back.
BmpImage TrueColour(int width, int height, int bits, std::vector<std::uint32_t> argb) {
  BmpImage image;
  image.width = width;
  image.height = height;
  image.bitsPerPixel = bits;
  image.argb = std::move(argb);
  return image;
}

// Colours fill the palette from index 0 upward. The resize pads it to 256 entries, so EncodeBmp
// writes a full 1024-byte table, which the file-size checks below count on.
BmpImage Indexed(int width, int height, std::vector<std::uint8_t> indices, std::vector<std::uint32_t> colours) {
  BmpImage image;
  image.width = width;
  image.height = height;
  image.bitsPerPixel = 8;
  image.indices = std::move(indices);
  image.palette = std::move(colours);
  image.palette.resize(256, 0);
  return image;
}

// requestedDepth is 32 or 16 to convert, or 0 to keep the file's pixels as stored. A failed decode
// is recorded, but the empty image is still returned.
CBmpImage Decoded(const std::vector<std::uint8_t>& file, std::uint8_t requestedDepth) {
  CBmpImage image(requestedDepth);
  EXPECT_TRUE(image.Decode(file));
  return image;
}

// 24-bit files: pure green (0, 255, 0) alone turns transparent.
TEST(BmpDecoderTest, TwentyFourBitPureGreenIsTheOnlyTransparentColour) {
  // The near-greens one step off in a single channel must stay opaque, which shows the key is an
  // exact match.
  const auto file = EncodeBmp(TrueColour(4, 2, 24,
                                         {0x00FF00, 0x00FE00, 0x000000, 0xFFFFFF,  //
                                          0x01FF00, 0x00FF01, 0x0A141E, 0x00FF00}));
  const CBmpImage image = Decoded(file, 32);
  // Depth() reports the file's 24 bits, while the stored pixels take four bytes each, as the byte
  // check below shows.
  EXPECT_EQ(image.Depth(), 24);  // 32 asked of a 24-bit file
  EXPECT_EQ(image.Width(), 4u);
  EXPECT_EQ(image.Height(), 2u);
  const std::uint32_t expected[2][4] = {{0x0000FF00, 0xFF00FE00, 0xFF000000, 0xFFFFFFFF},
                                        {0xFF01FF00, 0xFF00FF01, 0xFF0A141E, 0x0000FF00}};
  for (std::uint32_t y = 0; y < 2; ++y) {
    for (std::uint32_t x = 0; x < 4; ++x) EXPECT_EQ(image.Pixel32(x, y), expected[y][x]) << x << "," << y;
  }
  // In memory: blue, green, red, alpha.
  const auto pixels = image.Pixels();
  // Bytes 4 to 7 are pixel 1, 0x00FE00: blue 0, green 0xFE, red 0, then opaque alpha.
  EXPECT_EQ(std::vector<std::uint8_t>(pixels.begin() + 4, pixels.begin() + 8),
            (std::vector<std::uint8_t>{0x00, 0xFE, 0x00, 0xFF}));
}

// 8-bit files: palette index 0 is transparent whatever colour it holds; a
// green palette colour is opaque. Width 3 pads rows to 4 in the file and out.
TEST(BmpDecoderTest, EightBitIndexZeroIsTransparentAndRowsComeOutTopDown) {
  // The indices are listed top row first: {0, 1, 2} above {2, 1, 0}.
  const auto file = EncodeBmp(Indexed(3, 2, {0, 1, 2, 2, 1, 0}, {0xC80A0A, 0x00FF00, 0x0A141E}));
  // That is 54 bytes of headers, 1024 of palette, and two rows of 3 index bytes each padded to 4.
  ASSERT_EQ(file.size(), 54u + 1024u + 2 * 4);

  const CBmpImage asked32 = Decoded(file, 32);
  EXPECT_EQ(asked32.Depth(), 24);
  EXPECT_EQ(asked32.RowLength(), 4u);
  // Index 0 keeps its palette colour and only loses its alpha.
  EXPECT_EQ(asked32.Pixel32(0, 0), 0x00C80A0Au);
  EXPECT_EQ(asked32.Pixel32(1, 0), 0xFF00FF00u);
  EXPECT_EQ(asked32.Pixel32(2, 0), 0xFF0A141Eu);
  EXPECT_EQ(asked32.Pixel32(0, 1), 0xFF0A141Eu);
  EXPECT_EQ(asked32.Pixel32(2, 1), 0x00C80A0Au);

  // The file stores the bottom row first; decoded row 0 is the top row.
  const std::vector<std::uint8_t> storedFirst(file.begin() + 1078, file.begin() + 1078 + 3);
  EXPECT_EQ(storedFirst, (std::vector<std::uint8_t>{2, 1, 0}));
  const CBmpImage own = Decoded(file, 0);
  EXPECT_EQ(own.Depth(), 8);
  const auto indices = own.Pixels();
  ASSERT_EQ(indices.size(), 8u);
  // Decoded rows are 4 indices long, with index 0 filling the padding after each 3-pixel row.
  EXPECT_EQ(std::vector<std::uint8_t>(indices.begin(), indices.end()),
            (std::vector<std::uint8_t>{0, 1, 2, 0, 2, 1, 0, 0}));

  // At 16 bits: X1R5G5B5, index 0 without the opaque bit.
  const CBmpImage asked16 = Decoded(file, 16);
  EXPECT_EQ(asked16.Depth(), 16);
  std::uint16_t first[3];
  std::memcpy(first, asked16.Pixels().data(), sizeof first);
  // Each channel keeps its top five bits. 0xC80A0A gives red 0xC8 >> 3 = 25, green 0x0A >> 3 = 1
  // and blue 1, and bit 15 is clear because index 0 is transparent.
  EXPECT_EQ(first[0], (25 << 10) | (1 << 5) | 1);
  EXPECT_EQ(first[1], 0x8000 | (31 << 5));
  EXPECT_EQ(first[2], 0x8000 | (1 << 10) | (2 << 5) | 3);
}

TEST(BmpDecoderTest, ThirtyTwoBitKeepsItsStoredAlpha) {
  const std::vector<std::uint32_t> argb = {0x0000FF00, 0x7F102030, 0x80405060, 0xFF708090};
  const CBmpImage image = Decoded(EncodeBmp(TrueColour(2, 2, 32, argb)), 32);
  EXPECT_EQ(image.Depth(), 32);
  // The partial alphas 0x7F and 0x80 come back exactly as stored.
  EXPECT_EQ(image.Pixel32(0, 0), argb[0]);
  EXPECT_EQ(image.Pixel32(1, 0), argb[1]);
  EXPECT_EQ(image.Pixel32(0, 1), argb[2]);
  EXPECT_EQ(image.Pixel32(1, 1), argb[3]);
}

TEST(BmpDecoderTest, SixteenBitsFromTrueColourMarkAllButBlackOpaque) {
  const CBmpImage image = Decoded(EncodeBmp(TrueColour(3, 1, 24, {0x000000, 0xFFFFFF, 0x081018})), 16);
  std::uint16_t values[3];
  std::memcpy(values, image.Pixels().data(), sizeof values);
  // Black comes out as 0x0000 with no opaque bit. White and 0x081018 carry 0x8000, and 0x081018
  // reduces to 1, 2, 3 in its three fields.
  EXPECT_EQ(values[0], 0x0000);
  EXPECT_EQ(values[1], 0xFFFF);
  EXPECT_EQ(values[2], 0x8000 | (1 << 10) | (2 << 5) | 3);
}

TEST(BmpDecoderTest, BlitCopiesRowsAtThePitchAndRefusesMismatches) {
  const CBmpImage image = Decoded(EncodeBmp(TrueColour(3, 2, 24, {1, 2, 3, 4, 5, 6})), 32);
  std::vector<std::uint32_t> level(5 * 2, 0xDEADBEEF);
  // The pitch is counted in pixels: the 3-pixel rows land 5 apart, and columns 3 and 4 keep the
  // fill value.
  image.Blit(level.data(), 32, 5);
  EXPECT_EQ(level, (std::vector<std::uint32_t>{0xFF000001, 0xFF000002, 0xFF000003, 0xDEADBEEF, 0xDEADBEEF,  //
                                               0xFF000004, 0xFF000005, 0xFF000006, 0xDEADBEEF, 0xDEADBEEF}));

  // A destination too small for the copy is left alone.
  std::vector<std::uint32_t> small(5 + 2, 0xDEADBEEF);
  // The last destination row only needs the image width, so the copy takes (2 - 1) × 5 + 3 = 8
  // pixels; 7 is refused, and 8 just fits.
  EXPECT_FALSE(image.Blit(small.data(), 32, 5, small.size() * 4));
  EXPECT_EQ(small, std::vector<std::uint32_t>(7, 0xDEADBEEF));
  std::vector<std::uint32_t> exact(5 + 3, 0);
  EXPECT_TRUE(image.Blit(exact.data(), 32, 5, exact.size() * 4));
  EXPECT_EQ(exact[7], 0xFF000006u);

  // Depth 8 destinations, and 4-byte copies out of a 1-byte image, do nothing.
  std::vector<std::uint32_t> untouched(8, 7);
  // A depth 8 destination without a colour table is refused.
  EXPECT_FALSE(image.Blit(untouched.data(), 8, 4, untouched.size() * 4));
  const CBmpImage indices = Decoded(EncodeBmp(Indexed(3, 2, {0, 1, 2, 2, 1, 0}, {0, 1, 2})), 0);
  // An image decoded at depth 0 holds one byte per pixel and cannot fill a 32-bit destination; it
  // is refused with or without a size.
  EXPECT_FALSE(indices.Blit(untouched.data(), 32, 4, untouched.size() * 4));
  indices.Blit(untouched.data(), 32, 4);
  EXPECT_EQ(untouched, std::vector<std::uint32_t>(8, 7));
}

TEST(BmpDecoderTest, LoadReadsThroughTheFileSystemFromLooseFilesOrThePack) {
  TempDir dir;
  ASSERT_TRUE(plat::SetCurrentDirectory(dir.Path()));
  // The loose file and the packed one share a name but hold different pixels, so the test can tell
  // which one a load read.
  ASSERT_TRUE(WriteBytes("data/title/0000.bmp", EncodeBmp(TrueColour(1, 1, 24, {0x112233}))));
  CArchive writer;
  writer.AddBytes("data/title/0000.bmp", EncodeBmp(TrueColour(2, 1, 24, {0x445566, 0x00FF00})));
  ASSERT_TRUE(writer.Build("main.dat"));

  CBmpImage loose(32);
  // The loose file is found through backslashes and a differently cased folder name.
  ASSERT_TRUE(loose.Load("data\\TITLE\\0000.bmp"));
  EXPECT_EQ(loose.Pixel32(0, 0), 0xFF112233u);

  // Once the archive is selected, the same name reads the packed two-pixel image; its pure green
  // pixel comes out transparent.
  ASSERT_TRUE(g_FileSystem.SelectArchive(g_FileSystem.OpenArchive("main.dat")));
  CBmpImage packed(32);
  ASSERT_TRUE(packed.Load("data/title/0000.bmp"));
  EXPECT_EQ(packed.Width(), 2u);
  EXPECT_EQ(packed.Pixel32(0, 0), 0xFF445566u);
  EXPECT_EQ(packed.Pixel32(1, 0), 0x0000FF00u);

  CBmpImage missing(32);
  EXPECT_FALSE(missing.Load("data/title/0001.bmp"));
  // A failed load leaves the image with no pixels.
  EXPECT_TRUE(missing.Pixels().empty());
  g_FileSystem.Release();
}

// Every header value is checked against the file; these must all be refused
// without reading or writing out of bounds (the tests run under the sanitizers).
TEST(BmpDecoderTest, MalformedFilesAreRefusedCleanly) {
  const auto good8 = EncodeBmp(Indexed(4, 4, std::vector<std::uint8_t>(16, 1), {0, 0xFFFFFF}));
  const auto good24 = EncodeBmp(TrueColour(4, 4, 24, std::vector<std::uint32_t>(16, 0x123456)));
  const auto good32 = EncodeBmp(TrueColour(4, 4, 32, std::vector<std::uint32_t>(16, 0x80123456)));
  // put16 and put32 return a copy with a little-endian value written at a header offset. The
  // offsets are the standard BMP fields: 10 pixel offset, 14 info header size, 18 width, 22
  // height, 28 bit depth, 30 compression, 46 colours used.
  auto put16 = [](std::vector<std::uint8_t> b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
    return b;
  };
  auto put32 = [](std::vector<std::uint8_t> b, std::size_t at, std::uint32_t v) {
    // at(): with [] GCC 12 at -O3 believes the inserted bytes' region is empty.
    for (int i = 0; i < 4; ++i) b.at(at + static_cast<std::size_t>(i)) = static_cast<std::uint8_t>(v >> (8 * i));
    return b;
  };
  auto cut = [](const std::vector<std::uint8_t>& b, std::size_t size) {
    return std::vector<std::uint8_t>(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(size));
  };
  // Sets compression 3 on the 32-bit file and inserts 12 bytes after the 54-byte headers for the
  // red, green and blue masks. It then moves the pixel offset past them to 66.
  auto bitfields = [&](std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
    auto b = put32(good32, 30, 3);
    b.insert(b.begin() + 54, 12, 0);
    b = put32(b, 10, 54 + 12);
    b = put32(b, 54, red);
    b = put32(b, 58, green);
    return put32(b, 62, blue);
  };

  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  // Each case changes one field, or cuts the file, in an otherwise good file, so a refusal can
  // only come from that change.
  const std::vector<Case> cases = {
      {"empty", {}},
      {"not BM", put16(good24, 0, 0x4E42)},
      {"shorter than the headers", cut(good24, 53)},
      {"headers only", put32(cut(good24, 54), 18, 64)},
      {"pixel data past the end", put32(good24, 10, static_cast<std::uint32_t>(good24.size()))},
      {"pixel offset inside the headers", put32(good24, 10, 20)},
      {"pixel offset near 4 GiB", put32(good24, 10, 0xFFFFFFF0u)},
      {"pixel data one byte short", cut(good24, good24.size() - 1)},
      {"width 0", put32(good24, 18, 0)},
      {"width 100000", put32(good24, 18, 100000)},
      {"negative height", put32(good24, 22, static_cast<std::uint32_t>(-4))},
      {"height 0x80000000", put32(good24, 22, 0x80000000u)},
      {"huge image in a small file", put32(put32(good24, 18, 8192), 22, 8192)},
      {"16 bits", put16(good24, 28, 16)},
      {"4 bits", put16(good8, 28, 4)},
      {"1 bit", put16(good8, 28, 1)},
      {"0 bits", put16(good24, 28, 0)},
      {"bit depth 0x118 (low byte 24)", put16(good24, 28, 0x118)},
      {"run-length compressed", put32(good8, 30, 1)},
      {"bit fields on 24 bits", put32(good24, 30, 3)},
      {"bit fields in another order", bitfields(0x000000FF, 0x0000FF00, 0x00FF0000)},
      {"info header too small", put32(good24, 14, 12)},
      {"info header past the end", put32(good24, 14, 0xFFFFFFF0u)},
      {"palette cut short", put32(cut(good8, 54 + 512), 10, 54)},
      {"palette over the pixels", put32(good8, 10, 54 + 512)},
      {"more than 256 colours", put32(good8, 46, 300)},
  };
  // A refusal leaves no pixels and a width of 0, whichever check failed.
  for (const Case& c : cases) {
    CBmpImage image(32);
    EXPECT_FALSE(image.Decode(c.bytes)) << c.what;
    EXPECT_TRUE(image.Pixels().empty()) << c.what;
    EXPECT_EQ(image.Width(), 0u) << c.what;
  }
  // The good files, and 32-bit files with the plain channel masks, decode.
  for (const auto* good : {&good8, &good24, &good32}) {
    CBmpImage image(32);
    EXPECT_TRUE(image.Decode(*good));
  }
  CBmpImage masked(32);
  // The red, green, blue mask order matches the plain 32-bit layout, so the pixels decode as usual
  // and alpha 0x80 is kept.
  ASSERT_TRUE(masked.Decode(bitfields(0x00FF0000, 0x0000FF00, 0x000000FF)));
  EXPECT_EQ(masked.Pixel32(3, 3), 0x80123456u);
}

// --- Files saved by ImageMagick ---

std::string FindProgram(const std::string& name) {
  // Searches each PATH folder, split on ':', for an executable file of that name. Empty entries
  // are skipped, and an empty string means the program was not found.
  std::stringstream path(plat::GetEnv("PATH"));
  std::string folder;
  while (std::getline(path, folder, ':')) {
    const std::string candidate = folder + "/" + name;
    if (!folder.empty() && access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

struct Rgba {
  std::uint8_t r, g, b, a;
};

// Distinct colours (more than 16, so ImageMagick keeps 8 bits per pixel),
// pure green among them.
std::vector<Rgba> TestColours(int count) {
  // For 40 colours, red runs from 0 to 234, green from 250 down to 55 and blue from 1 to 118. Red
  // is 0 only at i = 0, where blue is 1, so entry 5 is the only pure green.
  std::vector<Rgba> colours;
  for (int i = 0; i < count; ++i) {
    colours.push_back({static_cast<std::uint8_t>(i * 6), static_cast<std::uint8_t>(250 - i * 5),
                       static_cast<std::uint8_t>(i * 3 + 1), 255});
  }
  colours[5] = {0, 255, 0, 255};
  return colours;
}

// Builds a PAM image with four 8-bit channels, RGB then alpha, pixels in row order, which convert
// takes as input.
std::vector<std::uint8_t> Pam(int width, int height, const std::vector<Rgba>& pixels) {
  std::string header = "P7\nWIDTH " + std::to_string(width) + "\nHEIGHT " + std::to_string(height) +
                       "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
  std::vector<std::uint8_t> bytes(header.begin(), header.end());
  for (const Rgba& p : pixels) bytes.insert(bytes.end(), {p.r, p.g, p.b, p.a});
  return bytes;
}

class ImageMagickBmpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    convert_ = FindProgram("convert");
    // The ImageMagick tests are skipped, not failed, on machines without convert.
    if (convert_.empty()) GTEST_SKIP() << "ImageMagick's convert is not installed";
  }

  // Converts `input` (a PAM file written to the temp folder) with `args` into `output`.
  std::vector<std::uint8_t> Convert(const std::vector<std::uint8_t>& input, const std::vector<std::string>& args,
                                    const std::string& output) {
    EXPECT_TRUE(WriteBytes(dir_ / "in.pam", input));
    std::vector<std::string> all = {dir_ / "in.pam"};
    all.insert(all.end(), args.begin(), args.end());
    // An output such as "BMP3:plain8.bmp" keeps its format prefix on the command line, with the
    // temp folder placed after the colon. Without a colon, find gives npos, npos + 1 wraps to 0,
    // and the whole name is the path, so the read below works for both forms.
    all.push_back(output.find(':') == std::string::npos
                      ? dir_ / output
                      : output.substr(0, output.find(':') + 1) + (dir_ / output.substr(output.find(':') + 1)));
    const harness::ProcessResult result = harness::RunProcess(convert_, all, {});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    return filetest::ReadBytes(dir_ / output.substr(output.find(':') + 1));
  }

  std::string convert_;
  TempDir dir_;
};

TEST_F(ImageMagickBmpTest, TrueColourFilesDecodeWithTheGreenKey) {
  const auto colours = TestColours(40);
  for (const char* output : {"BMP3:plain24.bmp", "modern24.bmp"}) {
    // "-alpha off" with "-type TrueColor" asks for a 24-bit file, once with the older BMP3 header
    // and once with convert's default header.
    const auto file = Convert(Pam(20, 2, colours), {"-alpha", "off", "-type", "TrueColor"}, output);
    CBmpImage image(32);
    ASSERT_TRUE(image.Decode(file)) << output;
    ASSERT_EQ(image.Depth(), 24) << output;
    for (std::uint32_t i = 0; i < 40; ++i) {
      const Rgba& c = colours[i];
      const std::uint32_t rgb = static_cast<std::uint32_t>(c.r) << 16 | static_cast<std::uint32_t>(c.g) << 8 | c.b;
      // Only the pure green entry is expected to lose its alpha.
      const std::uint32_t alpha = rgb == 0x00FF00 ? 0u : 0xFF000000u;
      EXPECT_EQ(image.Pixel32(i % 20, i / 20), rgb | alpha) << output << " pixel " << i;
    }
  }
}

TEST_F(ImageMagickBmpTest, PaletteFilesDecodeWithIndexZeroTransparent) {
  const auto colours = TestColours(40);
  for (const char* output : {"BMP3:plain8.bmp", "modern8.bmp"}) {
    // "-compress none" is needed here, as the end of this test shows.
    const auto file = Convert(Pam(20, 2, colours), {"-alpha", "off", "-type", "Palette", "-compress", "none"}, output);
    CBmpImage indices(0);
    ASSERT_TRUE(indices.Decode(file)) << output;
    ASSERT_EQ(indices.Depth(), 8) << output;
    CBmpImage image(32);
    ASSERT_TRUE(image.Decode(file)) << output;
    int transparent = 0;
    for (std::uint32_t i = 0; i < 40; ++i) {
      const std::uint32_t x = i % 20;
      const std::uint32_t y = i / 20;
      const Rgba& c = colours[i];
      const std::uint32_t rgb = static_cast<std::uint32_t>(c.r) << 16 | static_cast<std::uint32_t>(c.g) << 8 | c.b;
      // convert chooses the palette order, so the depth 0 decode looks up which pixel landed on
      // index 0.
      const bool indexZero = indices.Pixels()[y * indices.RowLength() + x] == 0;
      transparent += indexZero;
      EXPECT_EQ(image.Pixel32(x, y), rgb | (indexZero ? 0u : 0xFF000000u)) << output << " pixel " << i;
    }
    EXPECT_EQ(transparent, 1) << output;  // every colour is used once, index 0 among them
  }
  // ImageMagick's default for palette images is run-length compression, which
  // this decoder does not read: refused, not misread.
  const auto compressed = Convert(Pam(20, 2, colours), {"-alpha", "off", "-type", "Palette"}, "BMP3:rle8.bmp");
  CBmpImage image(32);
  EXPECT_FALSE(image.Decode(compressed));
}

TEST_F(ImageMagickBmpTest, AlphaFilesKeepTheirStoredAlpha) {
  const std::vector<Rgba> pixels = {{255, 0, 0, 0},    {0, 255, 0, 1},    {0, 0, 255, 127},
                                    {10, 20, 30, 128}, {40, 50, 60, 254}, {70, 80, 90, 255}};
  // An RGBA input with no options gives a 32-bit file that keeps the alpha, so values from 0 to
  // 255 must all survive.
  const auto file = Convert(Pam(3, 2, pixels), {}, "alpha32.bmp");
  CBmpImage image(32);
  ASSERT_TRUE(image.Decode(file));
  ASSERT_EQ(image.Depth(), 32);
  for (std::uint32_t i = 0; i < pixels.size(); ++i) {
    const Rgba& p = pixels[i];
    const std::uint32_t argb = static_cast<std::uint32_t>(p.a) << 24 | static_cast<std::uint32_t>(p.r) << 16 |
                               static_cast<std::uint32_t>(p.g) << 8 | p.b;
    EXPECT_EQ(image.Pixel32(i % 3, i / 3), argb) << "pixel " << i;
  }
}

}  // namespace

namespace {

template <typename T>
std::vector<T> BlitInto(const CBmpImage& image, std::uint8_t depth, std::uint32_t pitch, std::size_t elements) {
  // The fill 0x7777 marks every element the blit leaves untouched. The size passed is the whole
  // buffer in bytes.
  std::vector<T> out(elements, static_cast<T>(0x7777));
  EXPECT_TRUE(image.Blit(out.data(), depth, pitch, out.size() * sizeof(T)));
  return out;
}

}  // namespace

TEST(BmpDecoderTest, PackedRunsHoldAtMost255PixelsAndBlitLikeTheDecodedImage) {
  // 300 × 2 of one index, then a row of alternating indices: rows are 300
  // pixels long, so the uniform part is 600 pixels = runs 255, 255, 90.
  std::vector<std::uint8_t> indices(300 * 3, 5);
  for (std::size_t x = 0; x < 300; ++x) indices[600 + x] = static_cast<std::uint8_t>(x % 2);
  // The palette maps index 1 and index 5 to the colours listed there; index 0 is the transparent
  // one.
  const auto file = EncodeBmp(Indexed(300, 3, indices, {0, 0x112233, 0, 0, 0, 0x445566}));
  CBmpImage packed = Decoded(file, 0);
  const CBmpImage decoded = Decoded(file, 0);
  ASSERT_TRUE(packed.Pack());
  EXPECT_TRUE(packed.IsPacked());
  EXPECT_FALSE(decoded.IsPacked());
  const auto runs = packed.Pixels();
  ASSERT_GE(runs.size(), 6u);
  // Runs are count, value byte pairs: 255 of index 5, 255 more, then 90, which adds up to 600. The
  // runs cross the row boundary.
  EXPECT_EQ(runs[0], 255);
  EXPECT_EQ(runs[1], 5);
  EXPECT_EQ(runs[2], 255);
  EXPECT_EQ(runs[4], 90);
  // Three uniform pairs plus 300 one-pixel pairs of 2 bytes each make 6 + 600 bytes.
  EXPECT_EQ(packed.PackedSize(), 6u + 300u * 2u);  // and one run per alternating pixel
  EXPECT_FALSE(packed.Pack());                     // already packed

  // 8-bit pixels come out through the colour table, the same from runs as
  // from the decoded pixels.
  std::array<std::uint16_t, 256> table{};
  // Entry i is 0x8000 | 3i, so index 5 reads as 0x8000 | 15 and index 1 as 0x8000 | 3.
  for (int i = 0; i < 256; ++i) table[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(0x8000 | i * 3);
  packed.SetColourTable(table);
  CBmpImage plain = Decoded(file, 0);
  plain.SetColourTable(table);
  // The pitch is 304 pixels for 300-pixel rows, so columns 300 to 303 of every row must keep the
  // fill.
  const auto fromRuns = BlitInto<std::uint16_t>(packed, 8, 304, 304 * 3);
  EXPECT_EQ(fromRuns, BlitInto<std::uint16_t>(plain, 8, 304, 304 * 3));
  EXPECT_EQ(fromRuns[0], 0x8000 | 15);
  EXPECT_EQ(fromRuns[300], 0x7777);  // beyond the width: untouched
  // Row 2, column 1 holds index 1 from the alternating row.
  EXPECT_EQ(fromRuns[2 * 304 + 1], 0x8000 | 3);
}

TEST(BmpDecoderTest, PackedImagesOfEveryDepthBlitTheirPixelsBack) {
  std::vector<std::uint32_t> colours;
  // The first 7 pixels are pure green and turn transparent, and the rest come in groups of three
  // equal colours, so runs shorten the data.
  for (int i = 0; i < 5 * 3; ++i) colours.push_back(i < 7 ? 0x00FF00 : 0x102030 + static_cast<std::uint32_t>(i / 3));
  const auto file24 = EncodeBmp(TrueColour(5, 3, 24, colours));
  for (std::uint8_t depth : {std::uint8_t{32}, std::uint8_t{16}}) {
    const CBmpImage decoded = Decoded(file24, depth);
    CBmpImage packed = Decoded(file24, depth);
    ASSERT_TRUE(packed.Pack());
    EXPECT_LT(packed.PackedSize(), decoded.Pixels().size()) << int{depth};
    // BytesPerPixel is 4 for the 32-bit request and 2 for the 16-bit one, which chooses the
    // element type to compare.
    if (decoded.BytesPerPixel() == 4) {
      EXPECT_EQ(BlitInto<std::uint32_t>(packed, 32, 6, 18), BlitInto<std::uint32_t>(decoded, 32, 6, 18));
      // After packing there is no per-pixel data to index, and Pixel32 reads 0.
      EXPECT_EQ(packed.Pixel32(0, 0), 0u);  // packed pixels are not addressable
    } else {
      EXPECT_EQ(BlitInto<std::uint16_t>(packed, 16, 6, 18), BlitInto<std::uint16_t>(decoded, 16, 6, 18));
    }
  }
  // Nothing decoded: nothing to pack.
  CBmpImage empty;
  // A default-constructed image has decoded nothing and refuses to pack.
  EXPECT_FALSE(empty.Pack());
}

// A 16-bit blit of an odd-width image sets its last column too (copying
// width / 2 pixel pairs would leave it as it was), whatever the pitch, and
// leaves what lies past the width alone.
TEST(BmpDecoderTest, SixteenBitBlitOfAnOddWidthCopiesTheLastColumn) {
  std::vector<std::uint32_t> colours;
  for (std::uint32_t i = 0; i < 5 * 3; ++i) colours.push_back(0x102030 + i * 0x080808);
  const CBmpImage image = Decoded(EncodeBmp(TrueColour(5, 3, 24, colours)), 16);
  ASSERT_EQ(image.BytesPerPixel(), 2u);
  const auto pixels = image.Pixels();
  for (const std::uint32_t pitch : {5u, 7u}) {
    const auto out = BlitInto<std::uint16_t>(image, 16, pitch, pitch * 3);
    for (std::uint32_t y = 0; y < 3; ++y) {
      for (std::uint32_t x = 0; x < pitch; ++x) {
        const std::size_t at = (y * image.RowLength() + x) * 2;
        // The expected value is the decoded pixel, read little-endian from a row of RowLength
        // pixels. Columns 5 and 6 of the pitch-7 buffer must keep 0x7777.
        const auto want = x < 5 ? static_cast<std::uint16_t>(pixels[at] | pixels[at + 1] << 8) : std::uint16_t{0x7777};
        EXPECT_EQ(out[y * pitch + x], want) << "pitch " << pitch << " row " << y << " column " << x;
      }
    }
  }
}

// Decoded rows are padded to a multiple of four pixels and the padding reads
// as zero, at every depth, also when the image's buffer last held a larger
// image of other pixels.
TEST(BmpDecoderTest, RowPaddingReadsAsZeroAfterALargerImageInTheSameObject) {
  const auto large = EncodeBmp(TrueColour(16, 16, 24, std::vector<std::uint32_t>(256, 0x123456)));
  const auto narrow24 = EncodeBmp(TrueColour(5, 3, 24, std::vector<std::uint32_t>(15, 0x654321)));
  const auto narrow8 =
      EncodeBmp(Indexed(5, 3, std::vector<std::uint8_t>(15, 7), {0, 0x112233, 0, 0, 0, 0, 0, 0x445566}));
  struct Case {
    const std::vector<std::uint8_t>* file;
    std::uint8_t depth;
  };
  const Case cases[] = {{&narrow24, 32}, {&narrow24, 16}, {&narrow8, 8}, {&narrow8, 16}, {&narrow8, 32}};
  for (const Case& c : cases) {
    CBmpImage image(c.depth);
    ASSERT_TRUE(image.Decode(large));
    ASSERT_TRUE(image.Decode(*c.file));
    // A width of 5 rounds up to rows of 8 pixels, half the 16-pixel rows of the large image
    // decoded before.
    ASSERT_EQ(image.RowLength(), 8u);
    const std::size_t pixelBytes = image.BytesPerPixel();
    const auto pixels = image.Pixels();
    ASSERT_EQ(pixels.size(), 8u * 3 * pixelBytes);
    for (std::size_t y = 0; y < 3; ++y) {
      // The padding bytes of each row, pixels 5 to 7, must read 0 and not the large image's
      // 0x123456.
      for (std::size_t i = 5 * pixelBytes; i < 8 * pixelBytes; ++i) {
        EXPECT_EQ(pixels[y * 8 * pixelBytes + i], 0) << "depth " << int{c.depth} << " row " << y << " byte " << i;
      }
      // Every first pixel is non-zero: 0x654321 when converted, or index 7 at depth 8. A zeroed
      // row would therefore not pass.
      EXPECT_NE(pixels[y * 8 * pixelBytes], 0) << "depth " << int{c.depth} << " row " << y;
    }
  }
}

TEST(BmpDecoderTest, CopyFromTakesPixelsPackedStateAndColourTable) {
  const auto file = EncodeBmp(TrueColour(3, 2, 24, {1, 2, 3, 4, 5, 6}));
  const CBmpImage source = Decoded(file, 32);
  CBmpImage copy;
  // The target of the copy has never decoded anything.
  copy.CopyFrom(source);
  EXPECT_EQ(copy.Depth(), 24);
  EXPECT_EQ(copy.Width(), 3u);
  EXPECT_EQ(copy.Height(), 2u);
  EXPECT_EQ(copy.RowLength(), 4u);
  EXPECT_EQ(BlitInto<std::uint32_t>(copy, 32, 3, 6), BlitInto<std::uint32_t>(source, 32, 3, 6));

  CBmpImage packed = Decoded(file, 32);
  ASSERT_TRUE(packed.Pack());
  // This copy target already holds another decoded image, which CopyFrom must replace with the
  // packed one.
  CBmpImage packedCopy = Decoded(EncodeBmp(TrueColour(1, 1, 24, {9})), 32);
  packedCopy.CopyFrom(packed);
  EXPECT_TRUE(packedCopy.IsPacked());
  EXPECT_EQ(packedCopy.PackedSize(), packed.PackedSize());
  EXPECT_EQ(BlitInto<std::uint32_t>(packedCopy, 32, 3, 6), BlitInto<std::uint32_t>(source, 32, 3, 6));
  packedCopy.CopyFrom(packedCopy);  // a copy of itself changes nothing
  EXPECT_EQ(packedCopy.PackedSize(), packed.PackedSize());

  // The colour table comes along; without one an 8-bit destination is refused.
  const auto indexed = EncodeBmp(Indexed(2, 1, {1, 2}, {0, 0xFFFFFF, 0xFF0000}));
  CBmpImage withTable = Decoded(indexed, 0);
  std::vector<std::uint16_t> out(2, 0);
  // Without a colour table, an 8-bit destination is refused.
  EXPECT_FALSE(withTable.Blit(out.data(), 8, 2, 4));
  std::array<std::uint16_t, 256> table{};
  table[1] = 0xFFFF;
  table[2] = 0xFC00;
  withTable.SetColourTable(table);
  CBmpImage tableCopy;
  tableCopy.CopyFrom(withTable);
  ASSERT_TRUE(tableCopy.HasColourTable());
  // The copy blits through the copied table: index 1 gives 0xFFFF and index 2 gives 0xFC00,
  // instead of the palette colours.
  EXPECT_EQ(BlitInto<std::uint16_t>(tableCopy, 8, 2, 2), (std::vector<std::uint16_t>{0xFFFF, 0xFC00}));
  // The table serves 8-bit images only.
  CBmpImage wide = Decoded(file, 32);
  wide.SetColourTable(table);
  std::vector<std::uint16_t> untouched(8, 7);
  // A table set on an image decoded at 32 bits does not enable 8-bit blits, and the buffer keeps
  // its fill.
  EXPECT_FALSE(wide.Blit(untouched.data(), 8, 4, untouched.size() * 2));
}

// A data file the game finds but cannot use is named on stderr with the
// reason, once however often it is loaded; a missing file is not reported.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/graphics/bmp_decoder.h"
#include "engine/sound/ogg_stream.h"
#include "engine/sound/wave_data.h"
#include "game/stage/chip_tables.h"
#include "game/stage/stage_data.h"
#include "tests/engine/sound/sound_fixtures.h"

namespace {

using soundtest::SoundEnvironment;

// An 8-bit bitmap compressed with run lengths, as common image tools write
// them by default: the header is sound, the compression is not read.
std::vector<std::uint8_t> RleBitmap() {
  std::vector<std::uint8_t> b = {'B', 'M'};
  soundtest::PutU32(b, 54 + 1024 + 4);  // file size
  soundtest::PutU32(b, 0);
  soundtest::PutU32(b, 54 + 1024);  // pixels
  soundtest::PutU32(b, 40);
  soundtest::PutU32(b, 2);  // width
  soundtest::PutU32(b, 2);  // height
  soundtest::PutU16(b, 1);
  soundtest::PutU16(b, 8);
  soundtest::PutU32(b, 1);  // BI_RLE8
  for (int i = 0; i < 5; ++i) soundtest::PutU32(b, 0);
  b.resize(54 + 1024, 0);
  for (std::uint8_t v : {2, 1, 0, 1}) b.push_back(v);
  return b;
}

std::vector<std::uint8_t> Text(const char* s) {
  return std::vector<std::uint8_t>(s, s + std::char_traits<char>::length(s));
}

struct Case {
  const char* path;
  std::vector<std::uint8_t> bytes;
  const char* reason;
  std::function<bool(const char*)> load;  // true when the load succeeded
};

TEST(RefusedData, OneLineNamingTheFileAndTheReasonOncePerFile) {
  SoundEnvironment env;
  ASSERT_TRUE(env.ok());
  std::vector<std::uint8_t> wav = soundtest::MakeWav({}, std::vector<std::uint8_t>(16, 0x80));
  wav.resize(wav.size() - 8);  // the samples claim more than the file holds
  std::uint32_t table[kChipTableEntries];
  const Case cases[] = {
      {"data/a/0000.bmp", RleBitmap(), "(compressed)", [](const char* p) { return CBmpImage(32).Load(p); }},
      {"data/se/0001.wav", wav, "(samples beyond the end of the file)",
       [](const char* p) { return CWaveData().Load(p); }},
      {"data/BGM/song.ogg", Text("OggS but not really a stream"), "(not an Ogg Vorbis stream)",
       [](const char* p) { return COggStream().Open(p); }},
      {"data/stage/stage00.dat",
       {2, 0, 0, 0, 1, 0},
       "(ends before its last screen or restart point)",
       [](const char* p) { return CStageData().Read(p); }},
      {"data/mapchip/map0000.dat", std::vector<std::uint8_t>(255, 0), "(not 256 bytes)",
       [&table](const char* p) { return ReadChipTable(p, table); }},
  };
  for (const Case& c : cases) env.Put(c.path, c.bytes);

  for (const Case& c : cases) {
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(c.load(c.path)) << c.path;
    EXPECT_FALSE(c.load(c.path)) << c.path;
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, std::string("talvenik: data file refused: ") + c.path + " " + c.reason + "\n");
  }

  // Missing files are the game's business (many are optional): no line.
  ::testing::internal::CaptureStderr();
  for (const Case& c : cases) {
    const std::string missing = std::string(c.path) + ".missing";
    EXPECT_FALSE(c.load(missing.c_str())) << missing;
  }
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

}  // namespace

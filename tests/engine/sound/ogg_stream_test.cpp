/*
 * Tests COggStream against a straight-through reference decode of the same Ogg data. The cases
 * cover opening tracks from loose files or from a music archive, and fixed-size reads that are
 * zero-filled once the data ends. They also cover looping at the points from a comment or a side
 * file, refusing data that does not decode, surviving damaged pages, and LoadWhole's one-buffer
 * decode and its size rule. Tracks are sine sweeps encoded in memory. FollowJumps checks looped
 * output by placing every output frame in the reference decode and recording each place the stream
 * jumped.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/files/file_system.h"
#include "engine/sound/ogg_stream.h"
#include "tests/engine/sound/sound_fixtures.h"
#include "tools/mkdata/music.h"
#include "tools/mkdata/sounds.h"

using namespace soundtest;

namespace {

constexpr int kRate = 22050;

// A track's encoded bytes together with the reference that stream output is compared against;
// `channels` is the count the reference decoder reports.
struct Track {
  std::vector<std::uint8_t> ogg;
  std::vector<std::int16_t> decoded;  // the whole track, decoded straight through
  int channels = 0;
};

Track MakeTrack(double seconds, int channels, const std::vector<std::string>& comments = {}) {
  Track t;
  // The frame count is truncated, so 1.2 s at 22050 Hz gives 26460 frames.
  const auto frames = static_cast<std::uint32_t>(seconds * kRate);
  t.ogg = EncodeOgg(Sweep(frames, channels, kRate), channels, kRate, comments);
  t.decoded = DecodeOgg(t.ogg, &t.channels);
  return t;
}

// Reads `chunks` reads of `n` bytes; the counts go to `counts`.
std::vector<std::int16_t> ReadChunks(COggStream& stream, int chunks, std::uint32_t n = 32768,
                                     std::vector<std::uint32_t>* counts = nullptr) {
  std::vector<std::int16_t> out;
  std::vector<std::uint8_t> buffer(n);
  for (int i = 0; i < chunks; ++i) {
    // Each read starts over a 0xCD fill so that bytes Read leaves untouched stand out from the
    // zeros it must write.
    std::memset(buffer.data(), 0xCD, n);
    const std::uint32_t got = stream.Read(buffer.data(), n);
    if (counts) counts->push_back(got);
    const auto* s = reinterpret_cast<const std::int16_t*>(buffer.data());
    // All n bytes are appended whatever Read returned, so the zero-filled tail of a short read
    // shows up in the output too.
    out.insert(out.end(), s, s + n / 2);
  }
  return out;
}

// Frames match when each sample differs by at most 1. A frame index past the end of either buffer
// never matches, so searches stop at the ends.
bool FrameEquals(const std::vector<std::int16_t>& a, std::size_t fa, const std::vector<std::int16_t>& b, std::size_t fb,
                 int channels) {
  if ((fa + 1) * channels > a.size() || (fb + 1) * channels > b.size()) return false;
  for (int c = 0; c < channels; ++c) {
    if (std::abs(a[fa * channels + c] - b[fb * channels + c]) > 1) return false;
  }
  return true;
}

struct Jump {
  std::size_t outputFrame;  // where the output left the straight decode
  std::size_t from;         // track frame that would have come next
  std::size_t to;           // track frame that came instead
};

// Follows `out` through `track`, frame by frame; each place where it leaves
// the straight decode is a jump, found by searching the track for the next
// 64 output frames. Stops at the first frame it cannot place.
std::vector<Jump> FollowJumps(const std::vector<std::int16_t>& out, const std::vector<std::int16_t>& track,
                              int channels, std::size_t* followed) {
  // `s` is the track frame the output should hold next if no jump has happened. On a mismatch
  // every track frame is tried as a candidate, accepting 64 matching frames in a row, or a shorter
  // run that reaches the end of the output. For example, if output frame j should be track frame
  // 33100 but matches frame 11050 onwards, the jump {j, 33100, 11050} is recorded and `s` becomes
  // 11051 for frame j + 1.
  std::vector<Jump> jumps;
  const std::size_t outFrames = out.size() / channels;
  const std::size_t trackFrames = track.size() / channels;
  std::size_t s = 0;
  std::size_t j = 0;
  for (; j < outFrames; ++j) {
    if (FrameEquals(out, j, track, s, channels)) {
      ++s;
      continue;
    }
    bool found = false;
    for (std::size_t candidate = 0; candidate < trackFrames && !found; ++candidate) {
      std::size_t k = 0;
      while (k < 64 && j + k < outFrames && FrameEquals(out, j + k, track, candidate + k, channels)) ++k;
      if (k == 64 || (k > 0 && j + k == outFrames)) {
        jumps.push_back({j, s, candidate});
        s = candidate + 1;
        found = true;
      }
    }
    if (!found) break;
  }
  // `followed` equal to the output's frame count means every frame was placed; anything less marks
  // the first frame found nowhere in the track.
  if (followed) *followed = j;
  return jumps;
}

class OggStreamTest : public ::testing::Test {
 protected:
  SoundEnvironment env_;
};

TEST_F(OggStreamTest, DecodesATrackAndEndsWithAShortZeroFilledRead) {
  ASSERT_TRUE(env_.ok());
  // 32 768 + 10 000 bytes of mono audio.
  const auto pcm = Sweep(21384, 1, kRate);
  const auto ogg = EncodeOgg(pcm, 1, kRate);
  env_.Put("data/bgm/plain.ogg", ogg);
  COggStream stream;
  ASSERT_TRUE(stream.Open("data/bgm/plain.ogg"));
  const plat::WaveFormat& f = stream.Format();
  EXPECT_EQ(f.formatTag, 1);
  EXPECT_EQ(f.channels, 1);
  EXPECT_EQ(f.samplesPerSec, 22050u);
  EXPECT_EQ(f.bitsPerSample, 16);
  EXPECT_EQ(f.blockAlign, 2);
  // 22050 frames per second times 2 bytes per mono frame.
  EXPECT_EQ(f.avgBytesPerSec, 44100u);
  EXPECT_EQ(stream.LoopEnd(), 0.0);
  std::vector<std::uint32_t> counts;
  const auto out = ReadChunks(stream, 3, 32768, &counts);
  // The second read is short and the third gets nothing: past the end Read returns only the bytes
  // it actually decoded.
  EXPECT_EQ(counts, (std::vector<std::uint32_t>{32768, 10000, 0}));
  const auto decoded = DecodeOgg(ogg);
  ASSERT_EQ(decoded.size(), 21384u);
  EXPECT_TRUE(std::equal(decoded.begin(), decoded.end(), out.begin()));
  // Everything after the decoded data is 0, not the 0xCD fill, so a short read zero-fills the rest
  // of the buffer.
  for (std::size_t i = decoded.size(); i < out.size(); ++i) ASSERT_EQ(out[i], 0) << i;
}

TEST_F(OggStreamTest, LoopsAtTheCommentsLoopPointsToTheSample) {
  ASSERT_TRUE(env_.ok());
  // The TITLE entry comes first, so the region comment is found even when it is not the first
  // comment.
  const Track t = MakeTrack(2.0, 2, {"TITLE=x", "COMMENT=Region 00:00:00.500 00:00:01.500"});
  env_.Put("data/bgm/loop.ogg", t.ogg);
  COggStream stream;
  ASSERT_TRUE(stream.Open("data/bgm/loop.ogg"));
  EXPECT_DOUBLE_EQ(stream.LoopStart(), 0.5);
  EXPECT_DOUBLE_EQ(stream.LoopEnd(), 1.5);
  std::vector<std::uint32_t> counts;
  // Twelve 32768-byte reads of 4-byte stereo frames make 98304 frames, about 4.46 s: enough for
  // the 1 s loop to come round at least three times.
  const auto out = ReadChunks(stream, 12, 32768, &counts);  // about 4.5 s
  // A looping track never runs out, so no read may come back short.
  for (std::uint32_t c : counts) EXPECT_EQ(c, 32768u);
  std::size_t followed = 0;
  const auto jumps = FollowJumps(out, t.decoded, 2, &followed);
  EXPECT_EQ(followed, out.size() / 2);
  ASSERT_GE(jumps.size(), 3u);
  for (const Jump& j : jumps) {
    // Decoding passes the loop end by less than one packet, then goes on from
    // the same distance after the loop start.
    EXPECT_GT(j.from, 33075u);
    EXPECT_LE(j.from, 33075u + 2048u);
    EXPECT_NEAR(static_cast<double>(j.from - j.to), 22050.0, 1.0);
  }
}

TEST_F(OggStreamTest, SideFileInTheMainPackGivesTheLoopAndOutranksTheComment) {
  ASSERT_TRUE(env_.ok());
  // At 22050 Hz mono, the side file's cue of 4410 is 0.2 s and its end of 4410 + 8820 is 0.6 s, so
  // "side.ogg" must report 0.2 to 0.6 rather than its comment's 0.1 to 0.2.
  const Track t = MakeTrack(1.0, 1, {"COMMENT=Region 00:00:00.100 00:00:00.200"});
  CArchive music, main;
  music.AddBytes("data/bgm/side.ogg", t.ogg);
  music.AddBytes("data/bgm/cueonly.ogg", t.ogg);
  music.AddBytes("data/bgm/short.ogg", t.ogg);
  music.AddBytes("data/bgm/none.ogg", MakeTrack(1.0, 1).ogg);
  main.AddBytes("data/bgm/side.sfl", mkdata::EncodeLoopSideFile(4410, 8820));
  // A side file with a zero length, or one whose length value is cut off, gives way to the
  // comment. "none.ogg" has neither a side file nor a comment, so it reports 0 for both points.
  main.AddBytes("data/bgm/cueonly.sfl", mkdata::EncodeLoopSideFile(4410, 0));
  auto cut = MakeSideFile(4410, 8820);
  cut.resize(78);  // the length's value is cut off
  main.AddBytes("data/bgm/short.sfl", cut);
  ASSERT_TRUE(music.Build((env_.Dir() / "music.dat").c_str()));
  ASSERT_TRUE(main.Build((env_.Dir() / "main.dat").c_str()));
  // The side files are found through the selected main pack, while the stream reads audio only
  // from the music pack it is given.
  ASSERT_TRUE(g_FileSystem.SelectArchive(g_FileSystem.OpenArchive(env_.Dir() / "main.dat")));
  COggStream stream;
  stream.SetArchive(g_FileSystem.OpenArchive(env_.Dir() / "music.dat"));
  struct Case {
    const char* path;
    double start, end;
  };
  const Case cases[] = {
      {"data/bgm/side.ogg", 0.2, 0.6},
      {"data/bgm/cueonly.ogg", 0.1, 0.2},
      {"data/bgm/short.ogg", 0.1, 0.2},
      {"data/bgm/none.ogg", 0.0, 0.0},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(stream.Open(c.path)) << c.path;
    EXPECT_NEAR(stream.LoopStart(), c.start, 1e-6) << c.path;
    EXPECT_NEAR(stream.LoopEnd(), c.end, 1e-6) << c.path;
  }
}

TEST_F(OggStreamTest, ALoopEndPastTheDataRestartsFromTheVeryBeginning) {
  ASSERT_TRUE(env_.ok());
  // The loop end of 9 s lies beyond the 1 s of audio. The stream must still jump at the real end,
  // frame 22050, and go back to frame 0, not to the loop start at 0.5 s.
  const Track t = MakeTrack(1.0, 1, {"COMMENT=Region 00:00:00.500 00:00:09.000"});
  env_.Put("data/bgm/long.ogg", t.ogg);
  COggStream stream;
  ASSERT_TRUE(stream.Open("data/bgm/long.ogg"));
  const auto out = ReadChunks(stream, 3);
  std::size_t followed = 0;
  const auto jumps = FollowJumps(out, t.decoded, 1, &followed);
  EXPECT_EQ(followed, out.size());
  ASSERT_GE(jumps.size(), 1u);
  EXPECT_EQ(jumps[0].from, 22050u);
  EXPECT_EQ(jumps[0].to, 0u);
}

TEST_F(OggStreamTest, AMissingTrackLeavesThePreviousOneDecoding) {
  ASSERT_TRUE(env_.ok());
  const Track t = MakeTrack(1.0, 1);
  env_.Put("data/bgm/a.ogg", t.ogg);
  CArchive music;
  music.AddBytes("data/bgm/a.ogg", t.ogg);
  ASSERT_TRUE(music.Build((env_.Dir() / "music.dat").c_str()));
  // Checks both sources: loose files, then the music pack.
  for (bool fromPack : {false, true}) {
    COggStream stream;
    if (fromPack) stream.SetArchive(g_FileSystem.OpenArchive(env_.Dir() / "music.dat"));
    ASSERT_TRUE(stream.Open("data/bgm/a.ogg"));
    auto first = ReadChunks(stream, 1, 8192);
    // A track that is not there fails before the current track is touched. The second 8192-byte
    // read must carry straight on from the first, so the two together equal the start of the
    // reference decode.
    EXPECT_FALSE(stream.Open("data/bgm/missing.ogg"));
    EXPECT_TRUE(stream.IsOpen());
    auto rest = ReadChunks(stream, 1, 8192);
    first.insert(first.end(), rest.begin(), rest.end());
    EXPECT_TRUE(std::equal(first.begin(), first.end(), t.decoded.begin())) << fromPack;
  }
}

// Opening a second loose track has to close the first track's stream and keep the new one. The
// lookup also ignores case: "data/BGM/b.ogg" finds "data/bgm/B.ogg".
TEST_F(OggStreamTest, LooseFileStreamsBelongToTheirTrack) {
  ASSERT_TRUE(env_.ok());
  const Track a = MakeTrack(0.5, 1);
  const Track b = MakeTrack(0.7, 2);
  env_.Put("data/bgm/a.ogg", a.ogg);
  env_.Put("data/bgm/B.ogg", b.ogg);
  COggStream stream;
  ASSERT_TRUE(stream.Open("data/bgm/a.ogg"));
  const Handle first = stream.StreamHandle();
  // Releasing the first track's decoder must not close the stream just
  // opened for the second.
  ASSERT_TRUE(stream.Open("data/BGM/b.ogg"));
  const Handle second = stream.StreamHandle();
  ASSERT_FALSE(second.IsNull());
  EXPECT_NE(first, second);
  // CloseStream returning false shows that the first handle was already closed, and closed only
  // once.
  EXPECT_FALSE(g_FileSystem.CloseStream(first)) << "the first track's stream is closed already";
  EXPECT_EQ(g_FileSystem.GetStreamSize(second), b.ogg.size());
  const auto out = ReadChunks(stream, 4);
  EXPECT_TRUE(std::equal(b.decoded.begin(), b.decoded.end(), out.begin()));
  stream.Close();
  EXPECT_TRUE(stream.StreamHandle().IsNull());
  // Close both nulls the handle and closes the stream behind it, so closing it again fails.
  EXPECT_FALSE(g_FileSystem.CloseStream(second));
}

TEST_F(OggStreamTest, ATrackThatDoesNotDecodeIsRefusedAndClosed) {
  ASSERT_TRUE(env_.ok());
  // The inputs are patterned bytes, a good track cut to 40 bytes, an empty file, and a WAV file
  // under an .ogg name.
  std::vector<std::uint8_t> garbage(5000);
  for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<std::uint8_t>(i * 31 + 7);
  auto headerOnly = MakeTrack(0.5, 1).ogg;
  headerOnly.resize(40);
  env_.Put("data/bgm/garbage.ogg", garbage);
  env_.Put("data/bgm/cut.ogg", headerOnly);
  env_.Put("data/bgm/empty.ogg", {});
  env_.Put("data/bgm/se.ogg", mkdata::EncodeWav(mkdata::RenderSoundEffect(1), 1, 22050));
  env_.Put("data/bgm/good.ogg", MakeTrack(0.5, 1).ogg);
  for (const char* path : {"data/bgm/garbage.ogg", "data/bgm/cut.ogg", "data/bgm/empty.ogg", "data/bgm/se.ogg"}) {
    COggStream stream;
    ASSERT_TRUE(stream.Open("data/bgm/good.ogg"));
    // Unlike a missing file, a file that exists but does not decode closes the stream that was
    // playing, so no track is left open.
    EXPECT_FALSE(stream.Open(path)) << path;
    EXPECT_FALSE(stream.IsOpen()) << path;
    EXPECT_TRUE(stream.StreamHandle().IsNull()) << path;
    std::vector<std::uint8_t> buffer(1000, 0xCD);
    EXPECT_EQ(stream.Read(buffer.data(), 1000), 0u) << path;
    // Read with no open track returns 0 and still zero-fills the whole buffer.
    EXPECT_EQ(buffer, std::vector<std::uint8_t>(1000, 0)) << path;
  }
}

// Damages the body of one Ogg page past the headers, so its checksum fails
// and the decoder meets a gap in the data.
void DamagePages(std::vector<std::uint8_t>& ogg, int skipPages, int pagesToDamage) {
  // Walks the pages by their headers. Each page has 27 fixed bytes, byte 26 holds its segment
  // count, and the segment table after it sums to the body length. The walk stops at the first
  // place that does not start with "OggS".
  std::size_t at = 0;
  int page = 0;
  while (at + 27 <= ogg.size() && pagesToDamage > 0) {
    if (std::memcmp(ogg.data() + at, "OggS", 4) != 0) return;
    const int segments = ogg[at + 26];
    std::size_t body = 0;
    for (int i = 0; i < segments; ++i) body += ogg[at + 27 + i];
    const std::size_t bodyAt = at + 27 + segments;
    // The first `skipPages` pages are left alone, as are bodies of 10 bytes or fewer. Only pages
    // further on have one byte in the middle of their body changed.
    if (page >= skipPages && body > 10) {
      ogg[bodyAt + body / 2] ^= 0x5A;
      --pagesToDamage;
    }
    at = bodyAt + body;
    ++page;
  }
}

TEST_F(OggStreamTest, GapsAndBrokenDataEndTheReadWithoutHangingOrOverrunning) {
  ASSERT_TRUE(env_.ok());
  // "holed" has one damaged page after the first four, and "ruined" has every page damaged from
  // the fourth on. "empty" has no audio at all, only a loop comment.
  auto holed = MakeTrack(2.0, 1, {"COMMENT=Region 00:00:00.200 00:00:01.800"}).ogg;
  DamagePages(holed, 4, 1);
  auto ruined = MakeTrack(2.0, 1, {"COMMENT=Region 00:00:00.200 00:00:01.800"}).ogg;
  DamagePages(ruined, 3, 1000);
  auto empty = EncodeOgg({}, 1, kRate, {"COMMENT=Region 00:00:00.000 00:00:00.500"});
  env_.Put("data/bgm/holed.ogg", holed);
  env_.Put("data/bgm/ruined.ogg", ruined);
  env_.Put("data/bgm/empty.ogg", empty);
  int opened = 0;
  for (const char* path : {"data/bgm/holed.ogg", "data/bgm/ruined.ogg", "data/bgm/empty.ogg"}) {
    COggStream stream;
    if (!stream.Open(path)) {
      // Refusing is a clean outcome too; the gap alone must still decode.
      EXPECT_NE(std::string(path), "data/bgm/holed.ogg");
      continue;
    }
    ++opened;
    // The 64 bytes past the requested 32768 are guards set to 0xEE; any change to them means Read
    // wrote beyond the size it was asked for.
    std::vector<std::uint8_t> buffer(32768 + 64, 0xEE);
    std::uint32_t total = 0;
    for (int i = 0; i < 20; ++i) {
      const std::uint32_t got = stream.Read(buffer.data(), 32768);
      ASSERT_LE(got, 32768u) << path;
      for (std::size_t k = 32768; k < buffer.size(); ++k) ASSERT_EQ(buffer[k], 0xEE) << path;
      total += got;
      // A short read must zero-fill everything from `got` up to the requested size.
      if (got < 32768) {
        for (std::size_t k = got; k < 32768; ++k) ASSERT_EQ(buffer[k], 0) << path;
      }
    }
    SCOPED_TRACE(path);
    if (std::string(path) == "data/bgm/holed.ogg") {
      // With only one gap the 0.2 to 1.8 s loop keeps going, so all twenty reads come back full.
      EXPECT_EQ(total, 20u * 32768u) << "one gap: the loop goes on";
    }
    if (std::string(path) == "data/bgm/empty.ogg") {
      // A loop with no audio behind it must deliver nothing, rather than spin trying to fill the
      // buffer.
      EXPECT_EQ(total, 0u);
    }
  }
  // "holed" must open, as the branch above shows, and at least one of the other two must open as
  // well, so the reading loop is tested on more than one file.
  EXPECT_GE(opened, 2);
}

TEST_F(OggStreamTest, ReadsAndLoopsWhatOggencWrites) {
  // Checks files from a real encoder, not just the in-memory one, and is skipped where the program
  // is not installed.
  if (!HaveProgram("oggenc")) GTEST_SKIP() << "oggenc is not installed";
  ASSERT_TRUE(env_.ok());
  const auto pcm = Sweep(kRate * 2, 2, kRate);
  env_.Put("in.wav", mkdata::EncodeWav(pcm, 2, kRate));
  ASSERT_TRUE(RunCommand("oggenc -Q -q 0 -c 'COMMENT=Region 00:00:00.250 00:00:01.250' -o " +
                         (env_.Dir() / "data/bgm/enc.ogg") + " " + (env_.Dir() / "in.wav")));
  const auto decoded = DecodeOgg(ReadFile(env_.Dir() / "data/bgm/enc.ogg"));
  COggStream stream;
  ASSERT_TRUE(stream.Open("data/bgm/enc.ogg"));
  EXPECT_EQ(stream.Format().channels, 2);
  EXPECT_DOUBLE_EQ(stream.LoopStart(), 0.25);
  EXPECT_DOUBLE_EQ(stream.LoopEnd(), 1.25);
  const auto out = ReadChunks(stream, 8);
  std::size_t followed = 0;
  const auto jumps = FollowJumps(out, decoded, 2, &followed);
  EXPECT_EQ(followed, out.size() / 2);
  ASSERT_GE(jumps.size(), 2u);
  // The loop runs from 0.25 s to 1.25 s, so each jump moves back 22050 frames.
  for (const Jump& j : jumps) EXPECT_NEAR(static_cast<double>(j.from - j.to), 22050.0, 1.0);
}

}  // namespace

// LoadWhole decodes the entire track into WholeTrack in one go, keeps its format and loop points,
// and leaves no decoder open afterwards.
TEST_F(OggStreamTest, LoadWholeDecodesTheTrackIntoOneBufferOfTheDurationsSize) {
  ASSERT_TRUE(env_.ok());
  const Track t = MakeTrack(1.2, 2, {"COMMENT=Region 00:00:00.250 00:00:01.000"});
  env_.Put("data/bgm/whole.ogg", t.ogg);
  COggStream stream;
  ASSERT_TRUE(stream.LoadWhole("data/bgm/whole.ogg"));
  EXPECT_FALSE(stream.IsOpen());  // the decoder is released at once
  const plat::WaveFormat& f = stream.Format();
  EXPECT_EQ(f.formatTag, 1);
  EXPECT_EQ(f.channels, 2);
  EXPECT_EQ(f.samplesPerSec, 22050u);
  EXPECT_EQ(f.blockAlign, 4);
  EXPECT_EQ(f.avgBytesPerSec, 88200u);
  EXPECT_DOUBLE_EQ(stream.LoopStart(), 0.25);
  EXPECT_DOUBLE_EQ(stream.LoopEnd(), 1.0);

  // ceil(duration x channels x rate x 2) in single precision, the duration
  // being frames / rate.
  const std::size_t frames = t.decoded.size() / 2;
  const double seconds = static_cast<double>(frames) / kRate;
  // The size is worked out in float: seconds times 2 channels times 22050 times 2 bytes per
  // sample, rounded up.
  const auto expected = static_cast<std::size_t>(std::ceil(static_cast<float>(seconds) * 2.0f * kRate * 2.0f));
  const auto& whole = stream.WholeTrack();
  ASSERT_EQ(whole.size(), expected);
  // The buffer must hold at least every decoded byte; anything past the track is silence, not a
  // repeat of the loop.
  ASSERT_GE(whole.size(), t.decoded.size() * 2);
  // The track straight through, without looping, then silence.
  EXPECT_EQ(std::memcmp(whole.data(), t.decoded.data(), t.decoded.size() * 2), 0);
  for (std::size_t i = t.decoded.size() * 2; i < whole.size(); ++i) EXPECT_EQ(whole[i], 0) << i;
  // Reading afterwards finds no open track.
  std::vector<std::uint8_t> buffer(100, 0xCD);
  // The stream reads only from an open decoder, so the whole-track buffer gives Read nothing.
  // Close then empties that buffer.
  EXPECT_EQ(stream.Read(buffer.data(), 100), 0u);
  stream.Close();
  EXPECT_TRUE(stream.WholeTrack().empty());
}

// The whole track's size rounds up, in single precision: a duration a
// billionth of a second over one second is one second there.
TEST(OggStreamSize, WholeTrackBytesRoundUpInSinglePrecision) {
  // 0.25 s × 1 channel × 3 Hz × 2 bytes = 1.5, which rounds up to 2; 1.25 × 1 × 1 × 2 = 2.5 rounds
  // up to 3.
  EXPECT_EQ(COggStream::WholeTrackBytes(0.25, 1, 3), 2.0);  // 1.5 bytes
  EXPECT_EQ(COggStream::WholeTrackBytes(1.25, 1, 1), 3.0);  // 2.5 bytes
  EXPECT_EQ(COggStream::WholeTrackBytes(1.5, 2, 22050), 132300.0);
  // 1.000000001 becomes exactly 1.0 as a float, so the result is 1 × 1 × 1000 × 2 = 2000 and not
  // 2001.
  EXPECT_EQ(COggStream::WholeTrackBytes(1.000000001, 1, 1000), 2000.0);
  EXPECT_EQ(COggStream::WholeTrackBytes(0.0, 2, 44100), 0.0);
  // A duration too large for a float, NaN, or a negative duration must each give a non-finite
  // result rather than a usable size.
  EXPECT_FALSE(std::isfinite(COggStream::WholeTrackBytes(1e300, 2, 44100)));
  EXPECT_FALSE(std::isfinite(COggStream::WholeTrackBytes(std::nan(""), 2, 44100)));
  EXPECT_FALSE(std::isfinite(COggStream::WholeTrackBytes(-131.0, 2, 44100)));
}

TEST_F(OggStreamTest, LoadWholeRefusesWhatOpenRefusesAndTracksWithoutLength) {
  ASSERT_TRUE(env_.ok());
  std::vector<std::uint8_t> garbage(5000);
  for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<std::uint8_t>(i * 31 + 7);
  env_.Put("data/bgm/garbage.ogg", garbage);
  // A track with no audio has no length, so LoadWhole refuses it even though Open-style checks
  // alone might accept it.
  env_.Put("data/bgm/silent.ogg", EncodeOgg({}, 1, kRate));
  env_.Put("data/bgm/good.ogg", MakeTrack(0.3, 1).ogg);
  COggStream stream;
  ASSERT_TRUE(stream.LoadWhole("data/bgm/good.ogg"));
  EXPECT_FALSE(stream.WholeTrack().empty());
  for (const char* path : {"data/bgm/missing.ogg", "data/bgm/garbage.ogg", "data/bgm/silent.ogg"}) {
    // Each failed load also empties the buffer left by the earlier good load and leaves no decoder
    // open.
    EXPECT_FALSE(stream.LoadWhole(path)) << path;
    EXPECT_TRUE(stream.WholeTrack().empty()) << path;
    EXPECT_FALSE(stream.IsOpen()) << path;
  }
}

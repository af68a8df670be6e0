#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/files/file_system.h"
#include "engine/framework/run_control.h"
#include "engine/sound/bgm_player.h"
#include "engine/sound/sound_manager.h"
#include "platform/message_box.h"
#include "tests/engine/sound/sound_fixtures.h"
#include "tools/mkdata/music.h"
#include "tools/mkdata/sounds.h"

using namespace soundtest;

namespace {

constexpr std::uint32_t kRate = 22050;  // the mixer runs at the tracks' rate: samples pass unchanged
constexpr std::uint32_t kPeriod = 256;
constexpr std::uint32_t kChunkFrames = CBgmPlayer::kChunkBytes / 4;  // stereo 16-bit
constexpr std::uint32_t kRingFrames = CBgmPlayer::kRingBytes / 4;

std::uint32_t Distance(std::uint32_t from, std::uint32_t to) {
  return (to + CBgmPlayer::kRingBytes - from) % CBgmPlayer::kRingBytes;
}

// What the player should send to the mixer: the track decoded by a stream of
// its own, chunk by chunk, as the music thread decodes it.
std::vector<std::int16_t> Expected(const char* path, std::uint32_t frames, Handle pack = Handle()) {
  COggStream stream;
  stream.SetArchive(pack);
  std::vector<std::int16_t> out;
  if (!stream.Open(path)) return out;
  std::vector<std::int16_t> chunk(CBgmPlayer::kChunkBytes / 2);
  while (out.size() < static_cast<std::size_t>(frames) * 2) {
    stream.Read(chunk.data(), CBgmPlayer::kChunkBytes);
    out.insert(out.end(), chunk.begin(), chunk.end());
  }
  out.resize(static_cast<std::size_t>(frames) * 2);
  return out;
}

class BgmPlayerTest : public ::testing::Test {
 protected:
  BgmPlayerTest() : env_(kRate, kPeriod) {}

  // Mixes `frames` in device periods and lets the player look at its buffer
  // after each, as the music thread would between mixes.
  std::vector<std::int16_t> Run(CBgmPlayer& player, std::uint32_t frames, bool checkLead = true) {
    std::vector<std::int16_t> out;
    for (std::uint32_t done = 0; done < frames; done += kPeriod) {
      const auto part = env_.Mix(kPeriod);
      out.insert(out.end(), part.begin(), part.end());
      player.Stream();
      if (checkLead && player.IsPlaying()) {
        // Never more than about two chunks written ahead of the write cursor.
        const auto cursors = player.Ring().Buffer()->GetCurrentPosition();
        EXPECT_LE(Distance(cursors.write, player.NextOffset()), 2 * CBgmPlayer::kChunkBytes);
        EXPECT_GT(Distance(cursors.write, player.NextOffset()), 0u);
      }
    }
    return out;
  }

  void PutTrack(const std::string& path, double seconds, const std::vector<std::string>& comments = {}) {
    env_.Put(path, EncodeOgg(Sweep(static_cast<std::uint32_t>(seconds * kRate), 2, kRate), 2, kRate, comments));
  }

  SoundEnvironment env_;
};

TEST_F(BgmPlayerTest, ALoopingTrackStreamsThroughTheRingAndLoopsAtItsLoopPoints) {
  ASSERT_TRUE(env_.ok());
  // 3 s with a loop from 0.5 s to 2.5 s: the ring (about 11.9 s) wraps too.
  PutTrack("data/bgm/stage01.ogg", 3.0, {"COMMENT=Region 00:00:00.500 00:00:02.500"});
  CBgmPlayer player;
  ASSERT_TRUE(player.Play("data/bgm/stage01.ogg"));
  EXPECT_EQ(player.LastOffset(), 0u);
  EXPECT_EQ(player.NextOffset(), CBgmPlayer::kChunkBytes);
  const std::uint32_t frames = kRingFrames + 3 * kChunkFrames;
  const auto out = Run(player, frames);
  EXPECT_TRUE(player.IsPlaying());
  EXPECT_EQ(player.EndMark(), CBgmPlayer::kNoEnd);
  const auto expected = Expected("data/bgm/stage01.ogg", frames);
  ASSERT_EQ(out.size(), expected.size());
  for (std::size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], expected[i]) << "frame " << i / 2;
  // The track itself looped several times on the way (its loop is 2 s).
  const auto straight = DecodeOgg(ReadFile(env_.Dir() / "data/bgm/stage01.ogg"));
  EXPECT_FALSE(std::equal(straight.begin(), straight.end(), out.begin() + 2 * 44100));
}

TEST(BgmPlayerFill, FillsWhenTheWriteCursorHasEnteredTheChunkWrittenLast) {
  using A = CBgmPlayer::FillAction;
  constexpr std::uint32_t C = CBgmPlayer::kChunkBytes;
  constexpr std::uint32_t R = CBgmPlayer::kRingBytes;
  struct Case {
    std::uint32_t last, next, write;
    A action;
  };
  const Case cases[] = {
      {0, 0, 0, A::Fill},     // a new track's first chunk
      {0, C, 1028, A::Fill},  // the first chunk playing: write the second
      {C, 2 * C, 1028, A::Wait},
      {C, 2 * C, C - 1, A::Wait},
      {C, 2 * C, C, A::Fill},  // entered the chunk written last
      {C, 2 * C, 2 * C - 1, A::Fill},
      {C, 2 * C, 2 * C, A::Overtaken},  // past everything written
      {C, 2 * C, R / 2, A::Overtaken},
      {31 * C, 0, 30 * C + 5, A::Wait},  // round the end of the ring
      {31 * C, 0, R - 1, A::Fill},
      {0, C, R - 4, A::Wait},
      {0, C, 0, A::Fill},
      {0, C, C, A::Overtaken},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CBgmPlayer::ClassifyWriteCursor(c.last, c.next, c.write), c.action)
        << c.last << " " << c.next << " " << c.write;
  }
}

TEST_F(BgmPlayerTest, AHeldUpThreadWritesOnFromThePlayPositionInsteadOfReplaying) {
  ASSERT_TRUE(env_.ok());
  PutTrack("data/bgm/stage03.ogg", 3.0, {"COMMENT=Region 00:00:00.500 00:00:02.500"});
  CBgmPlayer player;
  ASSERT_TRUE(player.Play("data/bgm/stage03.ogg"));
  Run(player, kRingFrames + kChunkFrames);  // the whole ring holds the track now
  // The thread misses three chunks' worth of playing.
  env_.Mix(3 * kChunkFrames);
  player.Stream();
  const auto cursors = player.Ring().Buffer()->GetCurrentPosition();
  EXPECT_EQ(player.LastOffset(), cursors.write / CBgmPlayer::kChunkBytes * CBgmPlayer::kChunkBytes);
  // From here on the buffer keeps ahead again.
  Run(player, 4 * kChunkFrames);
  EXPECT_TRUE(player.IsPlaying());
}

TEST_F(BgmPlayerTest, AnEndedTrackStopsWithinOnePollAndNeverReplaysOldAudio) {
  ASSERT_TRUE(env_.ok());
  // 14 s: longer than the ring, so the ring beyond the end holds audio from
  // one pass earlier.
  PutTrack("data/bgm/op.ogg", 14.0);
  const std::uint32_t trackFrames = 14 * kRate;
  CBgmPlayer player;
  ASSERT_TRUE(player.Play("data/bgm/op.ogg"));
  const auto out = Run(player, trackFrames + 4 * kChunkFrames, false);
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_FALSE(player.Ring().Buffer()->IsPlaying());
  EXPECT_NE(player.EndMark(), CBgmPlayer::kNoEnd);
  const auto expected = Expected("data/bgm/op.ogg", trackFrames);
  for (std::size_t i = 0; i < expected.size(); ++i) ASSERT_EQ(out[i], expected[i]) << "frame " << i / 2;
  for (std::size_t i = expected.size(); i < out.size(); ++i) ASSERT_EQ(out[i], 0) << "frame " << i / 2;
  // Stopped within one pass after the last sample: the play cursor stands
  // less than one period past the end.
  const std::uint32_t stoppedAt = player.Ring().Buffer()->GetCurrentPosition().play;
  EXPECT_LE(Distance(player.EndMark(), stoppedAt), kPeriod * 4);
}

TEST_F(BgmPlayerTest, VolumeIsTheProductOfTheTwoFactorsInHundredthsOfADecibel) {
  ASSERT_TRUE(env_.ok());
  PutTrack("data/bgm/title.ogg", 0.5);
  CBgmPlayer player;
  player.SetVolume(5000);  // no buffer yet: only stored
  ASSERT_TRUE(player.Play("data/bgm/title.ogg"));
  EXPECT_EQ(player.Ring().Buffer()->GetVolume(), 0) << "a new track starts at full volume";
  struct Case {
    std::int32_t volume, master, buffer;
  };
  const Case cases[] = {{5000, 10000, -5000}, {0, 10000, -10000},  {12000, 10000, 0},
                        {-5, 10000, -10000},  {5000, 5000, -7500}, {10000, 0, -10000}};
  for (const Case& c : cases) {
    player.SetMasterVolume(c.master);
    player.SetVolume(c.volume);
    EXPECT_EQ(player.Ring().Buffer()->GetVolume(), c.buffer) << c.volume << " " << c.master;
  }
  player.SetMasterVolume(10000);
  player.SetVolume(2000);
  ASSERT_TRUE(player.Play("data/bgm/title.ogg"));
  EXPECT_EQ(player.Ring().Buffer()->GetVolume(), 0);
  EXPECT_EQ(player.Volume(), 2000);
}

TEST_F(BgmPlayerTest, AMissingTrackKeepsTheMusicAndAnUndecodableOneStopsIt) {
  ASSERT_TRUE(env_.ok());
  PutTrack("data/bgm/a.ogg", 2.0, {"COMMENT=Region 00:00:00.000 00:00:01.500"});
  env_.Put("data/bgm/broken.ogg", std::vector<std::uint8_t>(3000, 0x42));
  CBgmPlayer player;
  ASSERT_TRUE(player.Play("data/bgm/a.ogg"));
  const auto before = Run(player, 4 * kChunkFrames);
  EXPECT_FALSE(player.Play("data/bgm/missing.ogg"));
  EXPECT_TRUE(player.IsPlaying());
  const auto after = Run(player, 4 * kChunkFrames);
  auto all = before;
  all.insert(all.end(), after.begin(), after.end());
  EXPECT_EQ(all, Expected("data/bgm/a.ogg", 8 * kChunkFrames)) << "the old track plays on undisturbed";

  EXPECT_FALSE(player.Play("data/bgm/broken.ogg"));
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_FALSE(player.Ring().Buffer()->IsPlaying());
  player.Stream();  // nothing left to do, and nothing breaks
  EXPECT_TRUE(player.Play("data/bgm/a.ogg"));
  EXPECT_TRUE(player.IsPlaying());
}

TEST_F(BgmPlayerTest, TheRunLogRecordsMusicAndSoundEffects) {
  ASSERT_TRUE(env_.ok());
  PutTrack("data/bgm/title.ogg", 0.5);
  env_.Put("data/se/0012.wav", mkdata::EncodeWav(mkdata::RenderSoundEffect(12), 1, 22050));
  const std::string logPath = env_.Dir() / "run.log";
  ASSERT_TRUE(g_RunControl.OpenLog(logPath));
  {
    CBgmPlayer player;
    CSoundManager effects;
    Handle se;
    effects.Load(se, "data/se/0012.wav");
    effects.Play(se);
    player.Play("data/bgm/title.ogg");
    player.Play("data/bgm/missing.ogg");
    player.Stop();
    effects.Release(se);
  }
  g_RunControl.Reset();
  std::ifstream in(logPath);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "se 12\nbgm play data/bgm/title.ogg\nbgm stop\n");
}

// Waits until the music thread has made two more passes, so one whole pass
// has run after everything the caller did.
void WaitForThread(CBgmPlayer& player) {
  const std::uint64_t start = player.ThreadPasses();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (player.ThreadPasses() < start + 2 && std::chrono::steady_clock::now() < deadline) {
    player.Wake();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_GE(player.ThreadPasses(), start + 2) << "the music thread stopped turning";
}

TEST_F(BgmPlayerTest, TheMusicThreadStreamsFromTheMusicPackWithoutTouchingTheCurrentFile) {
  ASSERT_TRUE(env_.ok());
  const auto track = EncodeOgg(Sweep(3 * kRate, 2, kRate), 2, kRate, {"COMMENT=Region 00:00:00.500 00:00:02.500"});
  CArchive music, main;
  music.AddBytes("data/bgm/stage02.ogg", track);
  std::vector<std::uint8_t> big(200000);
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<std::uint8_t>(i * 13 + i / 256);
  main.AddBytes("data/big.bin", big);
  ASSERT_TRUE(music.Build((env_.Dir() / "talvenikbgm.dat").c_str()));
  ASSERT_TRUE(main.Build((env_.Dir() / "main.dat").c_str()));
  ASSERT_TRUE(g_FileSystem.SelectArchive(g_FileSystem.OpenArchive("main.dat")));

  CBgmPlayer player;
  player.StartThread();
  ASSERT_TRUE(player.SetArchive("talvenikbgm.dat"));
  ASSERT_FALSE(player.Archive().IsNull());
  ASSERT_TRUE(player.Play("data/bgm/stage02.ogg"));

  // The main thread reads its own file in small pieces while the music
  // thread decodes chunk after chunk.
  ASSERT_TRUE(g_FileSystem.Open("data/big.bin"));
  std::vector<std::uint8_t> readBack;
  std::vector<std::int16_t> out;
  const std::uint32_t frames = 2 * kRingFrames / 3;
  for (std::uint32_t done = 0; done < frames; done += 4 * kPeriod) {
    const auto part = env_.Mix(4 * kPeriod);
    out.insert(out.end(), part.begin(), part.end());
    std::uint8_t piece[97];
    std::uint32_t got = 0;
    ASSERT_TRUE(g_FileSystem.Read(piece, sizeof piece, &got));
    readBack.insert(readBack.end(), piece, piece + got);
    WaitForThread(player);
  }
  ASSERT_GT(readBack.size(), 10000u);
  EXPECT_TRUE(std::equal(readBack.begin(), readBack.end(), big.begin())) << "the current file was disturbed";
  const auto expected = Expected("data/bgm/stage02.ogg", static_cast<std::uint32_t>(out.size() / 2),
                                 g_FileSystem.OpenArchive("talvenikbgm.dat"));
  ASSERT_EQ(out.size(), expected.size());
  for (std::size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], expected[i]) << "frame " << i / 2;

  // Stop and start from the main thread while the thread runs; Close ends it.
  for (int i = 0; i < 20; ++i) {
    player.Stop();
    EXPECT_FALSE(player.Ring().Buffer()->IsPlaying());
    ASSERT_TRUE(player.Play("data/bgm/stage02.ogg"));
    env_.Mix(kChunkFrames / 2);
  }
  const auto start = std::chrono::steady_clock::now();
  player.Close();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  EXPECT_FALSE(player.ThreadRunning());
  EXPECT_FALSE(player.Ring().Buffer());
}

TEST_F(BgmPlayerTest, LooseTracksPlayWhenTheMusicPackIsMissing) {
  ASSERT_TRUE(env_.ok());
  PutTrack("data/bgm/title.ogg", 1.0, {"COMMENT=Region 00:00:00.100 00:00:00.900"});
  PutTrack("data/bgm/select.ogg", 1.0);
  CBgmPlayer player;
  player.StartThread();
  EXPECT_TRUE(player.SetArchive("talvenikbgm.dat"));
  EXPECT_TRUE(player.Archive().IsNull());
  // Switching tracks in loose-file mode keeps the new track's stream open.
  ASSERT_TRUE(player.Play("data/BGM/title.ogg"));
  ASSERT_TRUE(player.Play("data/bgm/select.ogg"));
  std::vector<std::int16_t> out;
  for (std::uint32_t done = 0; done < 2 * kChunkFrames; done += 4 * kPeriod) {
    const auto part = env_.Mix(4 * kPeriod);
    out.insert(out.end(), part.begin(), part.end());
    WaitForThread(player);
  }
  EXPECT_EQ(out, Expected("data/bgm/select.ogg", 2 * kChunkFrames));
  player.Close();
}

}  // namespace

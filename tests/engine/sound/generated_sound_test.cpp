/*
 * Builds the whole generated data set into a temporary directory, then reads it back the way the
 * game does, in two passes: first through the main and music packs, then from the loose tree with
 * no archive selected. Each pass loads and releases sound effects 0 to 63 and opens every music
 * track listed by mkdata::MusicTracks. It checks that each track is 22050 Hz stereo and that its
 * loop points match the track's loop source. At the end no message box may have been recorded by
 * either pass.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/files/file_system.h"
#include "engine/sound/ogg_stream.h"
#include "engine/sound/sound_manager.h"
#include "platform/message_box.h"
#include "tests/engine/sound/sound_fixtures.h"
#include "tools/mkdata/content.h"
#include "tools/mkdata/data_set.h"
#include "tools/mkdata/music.h"

using namespace soundtest;

namespace {

// The generated effects and tracks, read the way the game reads them: from
// the packs, and from the loose tree when no pack is there.
TEST(GeneratedSound, EveryEffectAndTrackLoadsWithItsLoopPoints) {
  SoundEnvironment env;
  ASSERT_TRUE(env.ok());
  mkdata::ContentSet set;
  mkdata::AddSounds(set);
  mkdata::AddMusic(set);
  ASSERT_TRUE(set.Errors().empty());
  std::string error;
  ASSERT_TRUE(mkdata::WriteDataSet(set, env.Dir().Path().string(), error)) << error;

  // The pack pass must come first: selecting a null archive afterwards leaves only the loose tree,
  // and `music` stays a null handle, so the stream also reads loose files in the second pass.
  for (bool packs : {true, false}) {
    SCOPED_TRACE(packs ? "packs" : "loose files");
    Handle music;
    if (packs) {
      ASSERT_TRUE(g_FileSystem.SelectArchive(g_FileSystem.OpenArchive(mkdata::kEnglishMainPack)));
      music = g_FileSystem.OpenArchive(mkdata::kMusicPack);
      ASSERT_FALSE(music.IsNull());
    } else {
      g_FileSystem.SelectArchive(Handle());
    }
    CSoundManager effects;
    for (int n = 0; n < 64; ++n) {
      char path[32];
      std::snprintf(path, sizeof path, "data/se/%04d.wav", n);
      Handle effect;
      effects.Load(effect, path);
      ASSERT_FALSE(effect.IsNull()) << path;
      EXPECT_TRUE(effects.Release(effect));
    }
    COggStream stream;
    stream.SetArchive(music);
    for (const mkdata::MusicTrackSpec& track : mkdata::MusicTracks()) {
      const std::string path = "data/bgm/" + track.name + ".ogg";
      ASSERT_TRUE(stream.Open(path.c_str())) << path;
      EXPECT_EQ(stream.Format().channels, 2) << path;
      EXPECT_EQ(stream.Format().samplesPerSec, 22050u) << path;
      const bool loops = track.loop != mkdata::LoopSource::None;
      // A track whose loop source is anything but None must report a loop from exactly 1 s to 4 s;
      // a track with no loop reports 0 for both.
      EXPECT_DOUBLE_EQ(stream.LoopStart(), loops ? 1.0 : 0.0) << path;
      EXPECT_DOUBLE_EQ(stream.LoopEnd(), loops ? 4.0 : 0.0) << path;
    }
    // Spelled as some screens spell it.
    EXPECT_TRUE(stream.Open("data/BGM/UFO.ogg"));
    EXPECT_TRUE(stream.Open("data/BGM/stage10.ogg"));
  }
  EXPECT_TRUE(plat::RecordedMessageBoxes().empty());
}

}  // namespace

#pragma once
// The generated music: short Ogg Vorbis tracks with loop points, given both
// ways the game reads them: a region side file "<track>.sfl" in the main pack,
// or a "COMMENT=Region" comment in the track.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace mkdata {

enum class LoopSource { None, SideFile, Comment };

struct MusicTrackSpec {
  std::string name;  // "title" gives data/bgm/title.ogg
  LoopSource loop = LoopSource::None;
};

inline constexpr int kMusicRate = 22050;
inline constexpr int kMusicChannels = 2;
// Every track: a 1 s opening, a 3 s loop from 1.0 s to 4.0 s, and 0.5 s after
// the loop end that repeats the loop's start, so decoding past the loop end
// and jumping back sounds seamless.
inline constexpr std::uint32_t kLoopStartFrame = 22050;
inline constexpr std::uint32_t kLoopEndFrame = 88200;
inline constexpr std::uint32_t kTrackFrames = 99225;

// Every track a screen or stage asks for.
const std::vector<MusicTrackSpec>& MusicTracks();

// Interleaved 16-bit samples of a track (kTrackFrames frames, stereo).
std::vector<std::int16_t> RenderTrack(const std::string& name);

// Encodes interleaved 16-bit PCM as Ogg Vorbis (libvorbisenc, VBR) with the
// given comments. Empty on an encoder refusal.
std::vector<std::uint8_t> EncodeVorbis(std::span<const std::int16_t> pcm, int channels, int rate,
                                       const std::vector<std::string>& comments, float quality = 0.1f);

// 128 bytes of RIFF region data: a cue chunk whose first point is `cueSample`
// and an associated-data list whose first labelled text is `lengthSamples` long.
std::vector<std::uint8_t> EncodeLoopSideFile(std::uint32_t cueSample, std::uint32_t lengthSamples);

// "COMMENT=Region HH:MM:SS.mmm HH:MM:SS.mmm" for two times in milliseconds.
std::string LoopComment(std::uint32_t startMs, std::uint32_t endMs);

}  // namespace mkdata

#pragma once
// Decodes one Ogg Vorbis track into 16-bit PCM for the music player, reading
// it through the file system's stream calls, and performs the track's loop
// while decoding so the player's buffer never needs to know about loops.
#include <cstdint>
#include <vector>

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include "engine/files/handle.h"
#include "platform/audio/audio.h"

class COggStream {
 public:
  // ov_read asks for at most this many bytes at a time.
  static constexpr std::uint32_t kReadStep = 4096;
  // Consecutive gaps in the data tolerated before the track counts as ended.
  static constexpr int kMaxHolesInRow = 8;

  COggStream() = default;
  ~COggStream() { Close(); }
  COggStream(const COggStream&) = delete;
  COggStream& operator=(const COggStream&) = delete;

  // The pack tracks come from; the null handle reads loose files.
  void SetArchive(Handle pack) { pack_ = pack; }
  // Opens a track. A track that is not found changes nothing; a track that is
  // found but does not decode leaves no track open.
  bool Open(const char* path);
  // Fills `n` bytes. Returns n while the track goes on (loops included); at
  // the end of a track without a loop returns the bytes decoded and zeros the
  // rest. With no track open: zeros and 0.
  std::uint32_t Read(void* buffer, std::uint32_t n);
  void Close();
  // Loop points from the side file (path ending "sfl") or the comments.
  void ReadLoopPoints(const char* path);
  // Opens a track like Open and decodes all of it at once into an owned
  // buffer of ceil(duration x channels x rate x 2) bytes (zeros where the
  // decoder gives less), with the format and loop points set; the decoder is
  // released afterwards. A track whose duration is unknown, or whose buffer
  // would pass kMaxWholeTrackBytes, is refused.
  bool LoadWhole(const char* path);
  static constexpr std::uint32_t kMaxWholeTrackBytes = 256u * 1024u * 1024u;
  // LoadWhole's buffer size, ceil(seconds x channels x rate x 2), worked out
  // in single precision like the loop points; not finite when out of range.
  static double WholeTrackBytes(double seconds, std::uint16_t channels, std::uint32_t samplesPerSecond);
  // The track LoadWhole decoded; empty otherwise.
  const std::vector<std::uint8_t>& WholeTrack() const { return whole_; }

  bool IsOpen() const { return decoderOpen_; }
  const plat::WaveFormat& Format() const { return format_; }
  double LoopStart() const { return loopStart_; }
  double LoopEnd() const { return loopEnd_; }
  Handle StreamHandle() const { return stream_; }

  // What the decoder calls; the data source is the stream object itself.
  static std::size_t ReadCallback(void* destination, std::size_t size, std::size_t count, void* source);
  static int SeekCallback(void* source, ogg_int64_t offset, int whence);
  static int CloseCallback(void* source);
  static long TellCallback(void* source);

 private:
  bool UsesPack() const { return !pack_.IsNull(); }
  void CloseLooseStream();

  Handle stream_;
  Handle pack_;
  std::uint32_t streamSize_ = 0;
  OggVorbis_File file_{};
  bool decoderOpen_ = false;
  vorbis_info* info_ = nullptr;
  double loopStart_ = 0.0;
  double loopEnd_ = 0.0;
  plat::WaveFormat format_{};
  std::vector<std::uint8_t> whole_;
};

extern const ov_callbacks g_OggCallbacks;

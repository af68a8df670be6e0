#pragma once
// The music player: streams one track at a time on its own thread. The thread
// decodes the track in 32 KB chunks into a 1 MB looping buffer, keeping a
// little ahead of the play position; the decoder does the track's own loop.
#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "engine/files/handle.h"
#include "engine/sound/ogg_stream.h"
#include "engine/sound/sound_buffer.h"
#include "engine/util/critical_section.h"
#include "platform/sync.h"

class CBgmPlayer {
 public:
  static constexpr std::uint32_t kChunkBytes = 32768;
  static constexpr std::uint32_t kRingBytes = 1048576;
  static constexpr std::uint32_t kNoEnd = 0xFFFFFFFFu;
  static constexpr std::uint32_t kPollMs = 20;
  static constexpr std::int32_t kVolumeMax = 10000;

  CBgmPlayer() = default;
  ~CBgmPlayer() { Close(); }
  CBgmPlayer(const CBgmPlayer&) = delete;
  CBgmPlayer& operator=(const CBgmPlayer&) = delete;

  void StartThread();
  // Opens the music pack (a missing one leaves loose files). Always true.
  bool SetArchive(const char* packName);
  // False when the track cannot be opened; the music then goes on as it was,
  // unless the track was found but would not decode (the music stops).
  bool Play(const char* path);
  void Stop();
  void Resume();
  void SetVolume(std::int32_t volume);
  void SetMasterVolume(std::int32_t volume);
  // Ends the thread and frees the buffer and the track.
  void Close();

  // One pass of the music thread: fill the next chunk when the write cursor
  // has entered the chunk written last, or stop a track that has ended.
  void Stream();

  // What a pass does for a write cursor, given the chunk written last and
  // the offset of the next: wait, fill the next chunk, or (the cursor has
  // run past the written audio) write on from the chunk it is in.
  enum class FillAction { Wait, Fill, Overtaken };
  static FillAction ClassifyWriteCursor(std::uint32_t last, std::uint32_t next, std::uint32_t write);

  // For tests and the run log.
  bool IsPlaying() const { return playing_.load() != 0; }
  bool ThreadRunning() const { return thread_.joinable(); }
  CSoundBuffer& Ring() { return ring_; }
  COggStream& OggStream() { return stream_; }
  CCriticalSection& Lock() { return lock_; }
  Handle Archive() const { return archive_; }
  std::uint32_t NextOffset() const { return next_; }
  std::uint32_t LastOffset() const { return last_; }
  std::uint32_t EndMark() const { return endMark_; }
  std::int32_t Volume() const { return volume_; }
  // Passes of the thread's loop so far; a test waits for it to move.
  std::uint64_t ThreadPasses() const { return passes_.load(); }
  // Cuts the thread's current 20 ms pause short.
  void Wake() { wake_.Set(); }

 private:
  static void ThreadProc(CBgmPlayer* player);
  void ThreadLoop();
  void WriteChunk(const std::uint8_t* bytes);
  void ApplyVolume();

  plat::AutoResetEvent wake_;
  std::thread thread_;
  CSoundBuffer ring_;
  Handle archive_;
  COggStream stream_;
  CCriticalSection lock_;
  std::atomic<std::uint8_t> running_{0};
  std::atomic<std::uint8_t> playing_{0};
  std::uint32_t next_ = 0;
  std::uint32_t last_ = 0;
  std::uint32_t endMark_ = kNoEnd;
  // After the end has been decoded: bytes the play cursor still has to cover
  // to reach the end mark, and where it was at the last pass.
  std::uint32_t endRemaining_ = 0;
  std::uint32_t lastPlayCursor_ = 0;
  std::int32_t volume_ = kVolumeMax;
  std::int32_t masterVolume_ = kVolumeMax;
  std::vector<std::uint8_t> scratch_;
  std::atomic<std::uint64_t> passes_{0};
};

extern CBgmPlayer g_BgmPlayer;

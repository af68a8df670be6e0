#include "engine/sound/bgm_player.h"

#include <algorithm>
#include <string>

#include "engine/files/file_system.h"
#include "engine/framework/run_control.h"

namespace {

std::uint32_t RingDistance(std::uint32_t from, std::uint32_t to) {
  return (to + CBgmPlayer::kRingBytes - from) % CBgmPlayer::kRingBytes;
}

}  // namespace

void CBgmPlayer::StartThread() {
  if (thread_.joinable()) return;
  running_ = 1;
  playing_ = 0;
  thread_ = std::thread(ThreadProc, this);
}

void CBgmPlayer::ThreadProc(CBgmPlayer* player) {
  plat::SetCurrentThreadName("music");
  plat::SetCurrentThreadPriority(plat::ThreadPriority::TimeCritical);
  player->ThreadLoop();
}

void CBgmPlayer::ThreadLoop() {
  while (running_.load()) {
    if (playing_.load()) Stream();
    passes_.fetch_add(1);
    wake_.WaitFor(kPollMs);
  }
}

bool CBgmPlayer::SetArchive(const char* packName) {
  CLockGuard guard(lock_);
  archive_ = g_FileSystem.OpenArchive(packName ? packName : "");
  stream_.SetArchive(archive_);
  return true;
}

bool CBgmPlayer::Play(const char* path) {
  CLockGuard guard(lock_);
  if (!stream_.Open(path)) {
    // Found but not decodable: the old decoder is gone, so rather than play
    // on into silence the music stops.
    if (!stream_.IsOpen() && playing_.load()) {
      ring_.Stop();
      playing_ = 0;
    }
    return false;
  }
  ring_.Stop();
  if (!ring_.CreateFromData(nullptr, kRingBytes, stream_.Format())) {
    playing_ = 0;
    return false;
  }
  next_ = 0;
  last_ = 0;
  endMark_ = kNoEnd;
  playing_ = 1;
  Stream();
  ring_.Play(CSoundBuffer::kPlayLooping);
  g_RunControl.Log(std::string("bgm play ") + path);
  return true;
}

void CBgmPlayer::Stop() {
  CLockGuard guard(lock_);
  ring_.Stop();
  playing_ = 0;
  g_RunControl.Log("bgm stop");
}

void CBgmPlayer::Resume() {
  CLockGuard guard(lock_);
  if (!ring_.Buffer()) return;
  ring_.Buffer()->Play(true);
  playing_ = 1;
}

void CBgmPlayer::ApplyVolume() {
  if (plat::SoundBuffer* ring = ring_.Buffer()) ring->SetVolume(volume_ * masterVolume_ / 10000 - 10000);
}

void CBgmPlayer::SetVolume(std::int32_t volume) {
  CLockGuard guard(lock_);
  volume_ = std::clamp(volume, 0, kVolumeMax);
  ApplyVolume();
}

void CBgmPlayer::SetMasterVolume(std::int32_t volume) {
  CLockGuard guard(lock_);
  masterVolume_ = std::clamp(volume, 0, kVolumeMax);
  ApplyVolume();
}

void CBgmPlayer::WriteChunk(const std::uint8_t* bytes) {
  plat::BufferLock lock;
  if (ring_.Buffer()->Lock(next_, kChunkBytes, lock) == plat::kAudioOk) {
    lock.Write(std::span<const std::uint8_t>(bytes, kChunkBytes));
  }
  last_ = next_;
  next_ = (next_ + kChunkBytes) % kRingBytes;
}

CBgmPlayer::FillAction CBgmPlayer::ClassifyWriteCursor(std::uint32_t last, std::uint32_t next, std::uint32_t write) {
  // The first fill of a track (next = last = 0, cursors at 0).
  if (next == last) return FillAction::Fill;
  // In normal running the write cursor stays within the chunk written last
  // and the one before it; one chunk on from that one it has entered the
  // chunk written last.
  const std::uint32_t intoWindow = RingDistance((last + kRingBytes - kChunkBytes) % kRingBytes, write);
  if (intoWindow < kChunkBytes) return FillAction::Wait;
  if (intoWindow < 2 * kChunkBytes) return FillAction::Fill;
  return FillAction::Overtaken;
}

void CBgmPlayer::Stream() {
  CLockGuard guard(lock_);
  if (!playing_.load()) return;
  plat::SoundBuffer* ring = ring_.Buffer();
  if (!ring) {
    playing_ = 0;
    return;
  }
  const plat::BufferCursors cursors = ring->GetCurrentPosition();
  scratch_.resize(kChunkBytes);

  FillAction action = ClassifyWriteCursor(last_, next_, cursors.write);
  if (action == FillAction::Overtaken) {
    // Playback has run past the written audio (the thread was held up):
    // go on writing into the chunk now playing rather than leave the stale
    // audio of one ring earlier ahead of the play position.
    next_ = cursors.write / kChunkBytes * kChunkBytes;
    last_ = (next_ + kRingBytes - kChunkBytes) % kRingBytes;
    action = FillAction::Fill;
  }
  const bool enteredLast = action == FillAction::Fill;

  if (endMark_ != kNoEnd) {
    // The end has been decoded. Stop once the play cursor has passed the
    // mark; until then keep silence ahead of it.
    const std::uint32_t advance = RingDistance(lastPlayCursor_, cursors.play);
    lastPlayCursor_ = cursors.play;
    if (advance >= endRemaining_) {
      ring_.Stop();
      playing_ = 0;
      return;
    }
    endRemaining_ -= advance;
    if (enteredLast) {
      std::fill(scratch_.begin(), scratch_.end(), std::uint8_t{0});
      WriteChunk(scratch_.data());
    }
    return;
  }

  if (!enteredLast) return;
  const std::uint32_t got = stream_.Read(scratch_.data(), kChunkBytes);
  WriteChunk(scratch_.data());
  if (got < kChunkBytes) {
    endMark_ = (last_ + got) % kRingBytes;
    endRemaining_ = RingDistance(cursors.play, endMark_);
    lastPlayCursor_ = cursors.play;
  }
}

void CBgmPlayer::Close() {
  if (thread_.joinable()) {
    {
      CLockGuard guard(lock_);
      running_ = 0;
      playing_ = 0;
      ring_.Stop();
    }
    wake_.Set();
    thread_.join();
  }
  CLockGuard guard(lock_);
  running_ = 0;
  playing_ = 0;
  ring_.Release();
  stream_.Close();
}

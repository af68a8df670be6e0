#include "engine/sound/ogg_stream.h"
#include "engine/util/data_refusal.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/files/file_system.h"
#include "engine/sound/loop_points.h"

const ov_callbacks g_OggCallbacks = {COggStream::ReadCallback, COggStream::SeekCallback, COggStream::CloseCallback,
                                     COggStream::TellCallback};

std::size_t COggStream::ReadCallback(void* destination, std::size_t size, std::size_t count, void* source) {
  auto* self = static_cast<COggStream*>(source);
  // The null handle would read the main thread's current file: never here.
  if (self->stream_.IsNull() || size == 0 || count == 0) return 0;
  std::size_t bytes = size * count;
  if (bytes / size != count || bytes > std::numeric_limits<std::uint32_t>::max()) {
    bytes = std::numeric_limits<std::uint32_t>::max() / size * size;
  }
  std::uint32_t got = 0;
  if (!g_FileSystem.ReadStream(self->stream_, destination, static_cast<std::uint32_t>(bytes), &got)) return 0;
  return got / size;
}

int COggStream::SeekCallback(void* source, ogg_int64_t offset, int whence) {
  auto* self = static_cast<COggStream*>(source);
  if (self->stream_.IsNull()) return -1;
  std::int64_t target = offset;
  int method = 0;
  switch (whence) {
    case SEEK_SET:
      break;
    case SEEK_CUR:
      method = 1;
      break;
    case SEEK_END:
      target = static_cast<std::int64_t>(self->streamSize_) + offset;
      break;
    default:
      return -1;
  }
  // Offsets are 32-bit in the file system; anything wider is refused.
  if (target < std::numeric_limits<std::int32_t>::min() || target > std::numeric_limits<std::int32_t>::max()) {
    return -1;
  }
  if (method == 0 && target < 0) return -1;
  const std::uint32_t result = g_FileSystem.SeekStream(self->stream_, static_cast<std::int32_t>(target), method);
  return result == CFileSystem::kSeekFailed ? -1 : 0;
}

int COggStream::CloseCallback(void*) {
  // The stream object closes its own loose-file stream (on a new track, at
  // Close and when a track fails to open). Closing here, when the decoder of
  // the previous track is released, would close the stream just opened for
  // the next one.
  return 0;
}

long COggStream::TellCallback(void* source) {
  auto* self = static_cast<COggStream*>(source);
  if (self->stream_.IsNull()) return -1;
  const std::uint32_t position = g_FileSystem.SeekStream(self->stream_, 0, 1);
  return position == CFileSystem::kSeekFailed ? -1 : static_cast<long>(position);
}

void COggStream::CloseLooseStream() {
  if (!UsesPack() && !stream_.IsNull()) g_FileSystem.CloseStream(stream_);
  stream_.Reset();
}

bool COggStream::Open(const char* path) {
  if (!path) return false;
  // Open the new track first, so a track that is not found leaves the
  // previous one decoding, from a pack and from loose files alike.
  Handle opened = UsesPack() ? pack_ : Handle();
  if (!g_FileSystem.OpenStream(opened, path)) return false;

  if (decoderOpen_) {
    ov_clear(&file_);
    decoderOpen_ = false;
    info_ = nullptr;
  }
  if (!UsesPack() && !stream_.IsNull() && stream_ != opened) g_FileSystem.CloseStream(stream_);
  stream_ = opened;
  loopStart_ = loopEnd_ = 0.0;
  format_ = plat::WaveFormat{};

  streamSize_ = g_FileSystem.GetStreamSize(stream_);
  std::memset(&file_, 0, sizeof file_);
  if (ov_open_callbacks(this, &file_, nullptr, 0, g_OggCallbacks) != 0) {
    CloseLooseStream();
    ReportRefusedData(path, "not an Ogg Vorbis stream");
    return false;
  }
  decoderOpen_ = true;
  info_ = ov_info(&file_, -1);
  if (!info_ || info_->channels <= 0 || info_->rate <= 0 || info_->channels > 0xFFFF) {
    Close();
    ReportRefusedData(path, "no usable channel count or rate");
    return false;
  }
  format_.formatTag = plat::kWaveFormatPcm;
  format_.channels = static_cast<std::uint16_t>(info_->channels);
  format_.samplesPerSec = static_cast<std::uint32_t>(info_->rate);
  format_.bitsPerSample = 16;
  format_.blockAlign = static_cast<std::uint16_t>(format_.channels * 2);
  format_.avgBytesPerSec = format_.blockAlign * format_.samplesPerSec;
  format_.cbSize = 0;
  ReadLoopPoints(path);
  return true;
}

std::uint32_t COggStream::Read(void* buffer, std::uint32_t n) {
  auto* out = static_cast<char*>(buffer);
  if (!decoderOpen_) {
    std::memset(out, 0, n);
    return 0;
  }
  std::uint32_t delivered = 0;
  int holesInRow = 0;
  bool rewoundWithoutData = false;
  while (delivered < n) {
    const std::uint32_t want = n - delivered < kReadStep ? n - delivered : kReadStep;
    int bitstream = 0;
    long got = ov_read(&file_, out + delivered, static_cast<int>(want), 0, 2, 1, &bitstream);
    if (got == OV_HOLE && ++holesInRow <= kMaxHolesInRow) continue;  // a gap in the data: decoding goes on
    const double t = ov_time_tell(&file_);
    if (got > 0) {
      holesInRow = 0;
      rewoundWithoutData = false;
      if (got > static_cast<long>(want)) got = static_cast<long>(want);
      if (loopEnd_ > 0.0 && t > loopEnd_) {
        // The bytes past the loop end stay: the overshoot continues from the
        // same distance after the loop start.
        ov_time_seek(&file_, loopStart_ + (t - loopEnd_));
      }
      delivered += static_cast<std::uint32_t>(got);
      continue;
    }
    // The end of the data, or an error that ends the track. A looping track
    // restarts from the very beginning once; a restart that yields nothing
    // (or cannot seek) ends it too, so a broken track never spins here.
    if (got == 0 && loopEnd_ > 0.0 && !rewoundWithoutData && ov_time_seek(&file_, 0.0) == 0) {
      rewoundWithoutData = true;
      continue;
    }
    std::memset(out + delivered, 0, n - delivered);
    return delivered;
  }
  return n;
}

void COggStream::Close() {
  if (decoderOpen_) ov_clear(&file_);
  decoderOpen_ = false;
  info_ = nullptr;
  CloseLooseStream();
  loopStart_ = loopEnd_ = 0.0;
  whole_.clear();
  whole_.shrink_to_fit();
}

double COggStream::WholeTrackBytes(double seconds, std::uint16_t channels, std::uint32_t samplesPerSecond) {
  // A length that single precision cannot hold sizes nothing.
  if (!(seconds >= 0.0) || seconds > std::numeric_limits<float>::max()) return std::numeric_limits<double>::infinity();
  const float bytes =
      static_cast<float>(seconds) * static_cast<float>(channels) * static_cast<float>(samplesPerSecond) * 2.0f;
  return std::ceil(static_cast<double>(bytes));
}

bool COggStream::LoadWhole(const char* path) {
  whole_.clear();
  if (!Open(path)) return false;
  // The stream's own length stands in a header of the file: checked before
  // it sizes anything.
  const double seconds = ov_time_total(&file_, -1);
  const double bytes = WholeTrackBytes(seconds, format_.channels, format_.samplesPerSec);
  const bool usable = std::isfinite(bytes) && seconds > 0.0 && bytes <= kMaxWholeTrackBytes;
  if (usable) {
    whole_.assign(static_cast<std::size_t>(bytes), 0);
    std::size_t filled = 0;
    int holesInRow = 0;
    while (filled < whole_.size()) {
      const std::size_t left = whole_.size() - filled;
      const int want = static_cast<int>(left < kReadStep ? left : kReadStep);
      int bitstream = 0;
      const long got = ov_read(&file_, reinterpret_cast<char*>(whole_.data() + filled), want, 0, 2, 1, &bitstream);
      if (got == OV_HOLE && ++holesInRow <= kMaxHolesInRow) continue;
      // The end, or an error that ends the track: the rest stays silent.
      if (got <= 0) break;
      holesInRow = 0;
      filled += static_cast<std::size_t>(got < want ? got : want);
    }
  }
  // Format and loop points were set by Open; the decoder is not needed now.
  ov_clear(&file_);
  decoderOpen_ = false;
  info_ = nullptr;
  return usable;
}

void COggStream::ReadLoopPoints(const char* path) {
  loopStart_ = loopEnd_ = 0.0;
  const std::string track = path ? path : "";
  if (track.size() >= 3 && format_.samplesPerSec > 0) {
    const std::string side = track.substr(0, track.size() - 3) + "sfl";
    if (g_FileSystem.Open(side.c_str()) && g_FileSystem.GetSize() > 0) {
      std::uint8_t bytes[kLoopSideFileScanBytes] = {};
      std::uint32_t got = 0;
      if (!g_FileSystem.Read(bytes, kLoopSideFileScanBytes, &got) || got > kLoopSideFileScanBytes) got = 0;
      const SideFileLoop loop = ScanLoopSideFile(std::span<const std::uint8_t>(bytes, got));
      if (loop.cue > 0 && loop.length > 0) {
        SideFileLoopSeconds(loop, format_.samplesPerSec, loopStart_, loopEnd_);
        return;
      }
    }
  }
  if (!decoderOpen_) return;
  vorbis_comment* comments = ov_comment(&file_, -1);
  if (!comments || !comments->user_comments) return;
  for (int i = 0; i < comments->comments; ++i) {
    const char* text = comments->user_comments[i];
    if (!text) continue;
    const std::size_t limit = comments->comment_lengths ? static_cast<std::size_t>(comments->comment_lengths[i]) : 0;
    const std::string_view comment(text, strnlen(text, limit));
    double start = 0.0, end = 0.0;
    const LoopCommentResult result = ParseLoopComment(comment, start, end);
    if (result == LoopCommentResult::NotRegion) continue;
    loopStart_ = start;
    loopEnd_ = end;
    if (result == LoopCommentResult::TooShort) return;
  }
}

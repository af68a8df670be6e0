#include "patcher/patch_engine.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

uint32_t checksum(std::span<const uint8_t> bytes) {
  uint32_t a = 0;
  uint32_t b = 0;
  for (const uint8_t byte : bytes) {
    a += byte;
    b += a;
  }
  return b & 0xFFFFFFu;
}

namespace {

// As read_varint; `ended` tells a number cut off by the end of the data from
// one too large for 32 bits.
std::optional<uint32_t> read_number(BitReader* bits, bool* ended) {
  *ended = false;
  uint32_t value = 0;
  for (;;) {
    const int32_t group = bit_reader_get_bits(bits, 7);
    if (group < 0) {
      *ended = true;
      return std::nullopt;
    }
    if (value > (UINT32_MAX >> 7)) return std::nullopt;
    value = (value << 7) | static_cast<uint32_t>(group);
    const int more = bit_reader_get_bit(bits);
    if (more < 0) {
      *ended = true;
      return std::nullopt;
    }
    if (more == 0) return value;
  }
}

}  // namespace

std::optional<uint32_t> read_varint(BitReader* bits) {
  bool ended = false;
  return read_number(bits, &ended);
}

bool is_plain_file_name(const char* name) {
  if (name == nullptr || name[0] == '\0') return false;
  if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return false;
  return std::strpbrk(name, "/\\") == nullptr;
}

std::optional<std::string> output_name(const char* name) {
  if (!is_plain_file_name(name)) return std::nullopt;
  std::string out(name);
  const size_t dot = out.find('.');
  out.insert(dot == std::string::npos ? out.size() : dot, "_e");
  return out;
}

namespace {

using StreamPtr = std::unique_ptr<Stream, decltype(&stream_close)>;
using BitsPtr = std::unique_ptr<BitReader, decltype(&bit_io_free)>;

}  // namespace

bool decode(std::span<const uint8_t> source, std::span<const uint8_t> delta, std::span<uint8_t> target,
            ProgressSink* sink) {
  if (delta.size() > UINT32_MAX || target.size() > UINT32_MAX || source.size() > UINT32_MAX) return false;
  StreamPtr stream(memory_stream_open(delta.data(), static_cast<uint32_t>(delta.size()), kStreamReadable),
                   &stream_close);
  if (!stream) return false;
  BitsPtr bits(bit_io_new(stream.get()), &bit_io_free);
  if (!bits) return false;

  const uint64_t source_size = source.size();
  const uint64_t target_size = target.size();
  uint64_t produced = 0;
  uint64_t next_mark = 0;
  const uint64_t step = target_size / 100;
  for (;;) {
    const int flag = bit_reader_get_bit(bits.get());
    if (flag < 0) break;  // no bit where a command starts: the stream ends
    bool ended = false;
    const std::optional<uint32_t> length = read_number(bits.get(), &ended);
    // Padding bits after the last command may look like the start of one:
    // the end of the data there ends the stream. The output must still be
    // complete to count as a success.
    if (!length && ended) break;
    if (!length) return false;
    const uint64_t l = *length;
    if (flag == 0 && l == 0) break;  // end command
    if (l > target_size - produced) return false;
    if (flag == 1) {
      for (uint64_t i = 0; i < l; ++i) {
        const int32_t byte = bit_reader_get_bits(bits.get(), 8);
        if (byte < 0) return false;
        target[produced + i] = static_cast<uint8_t>(byte);
      }
    } else {
      const std::optional<uint32_t> position = read_varint(bits.get());
      if (!position) return false;
      const uint64_t p = *position;
      if (p < source_size) {
        if (p + l > source_size) return false;
        std::memcpy(target.data() + produced, source.data() + p, l);
      } else {
        const uint64_t from = p - source_size;
        if (from >= produced) return false;
        // Byte by byte in increasing order: an overlapping copy repeats
        // the bytes it has just written.
        uint8_t* out = target.data();
        for (uint64_t i = 0; i < l; ++i) out[produced + i] = out[from + i];
      }
    }
    produced += l;
    if (sink != nullptr && produced > next_mark) {
      sink->set_position(static_cast<uint32_t>(produced));
      next_mark = produced + step;
    }
  }
  return produced == target_size;
}

// ---- writing outputs -------------------------------------------------------

namespace {

// The temporary file being written, so that a process ended mid-write can
// remove it. Written by the worker, read by the dialog thread.
std::mutex g_pending_mutex;
std::string g_pending_path;

void set_pending(const std::string& path) {
  std::lock_guard<std::mutex> lock(g_pending_mutex);
  g_pending_path = path;
}

std::atomic<unsigned> g_temp_counter{0};

// A file descriptor that closes itself.
struct Fd {
  int fd = -1;
  explicit Fd(int f = -1) : fd(f) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
  int release() {
    const int f = fd;
    fd = -1;
    return f;
  }
};

// A new file in the folder that replaces the output only once it is complete.
// The output's name is never opened for writing: renaming over it replaces a
// link planted there instead of writing through it, and a failed write leaves
// an earlier output as it was.
class PendingOutput {
 public:
  PendingOutput(int dir_fd, std::string folder, std::string final_name, mode_t mode)
      : dir_fd_(dir_fd), folder_(std::move(folder)), final_name_(std::move(final_name)) {
    for (int attempt = 0; attempt < 100 && !stream_; ++attempt) {
      temp_name_ =
          "." + final_name_ + ".part-" + std::to_string(::getpid()) + "-" + std::to_string(g_temp_counter.fetch_add(1));
      const int fd = ::openat(dir_fd_, temp_name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
      if (fd < 0) {
        if (errno == EEXIST) continue;
        return;
      }
      set_pending(folder_ + "/" + temp_name_);
      // The English file gets the source's permissions (an executable stays
      // executable), without any set-id bits.
      (void)::fchmod(fd, mode & 0777);
      FILE* file = ::fdopen(fd, "wb");
      if (file == nullptr) {
        ::close(fd);
        discard();
        return;
      }
      stream_ = stream_from_file(file);
      if (stream_ == nullptr) {
        std::fclose(file);
        discard();
        return;
      }
    }
  }
  ~PendingOutput() {
    if (stream_ != nullptr) {
      stream_close(stream_);
      stream_ = nullptr;
      discard();
    }
  }
  PendingOutput(const PendingOutput&) = delete;
  PendingOutput& operator=(const PendingOutput&) = delete;

  bool ok() const { return stream_ != nullptr && !failed_; }

  void write(std::span<const uint8_t> bytes) {
    if (!ok() || bytes.empty()) return;
    if (stream_write(stream_, bytes.data(), bytes.size(), 1) != 1) failed_ = true;
  }

  // Flushes, syncs and renames into place. False on any failure, and then
  // nothing under the output's name was touched.
  bool commit() {
    if (stream_ == nullptr) return false;
    FILE* file = static_cast<FILE*>(stream_->handle);
    bool good = !failed_ && std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
    good = stream_close(stream_) == 0 && good;
    stream_ = nullptr;
    if (good && ::renameat(dir_fd_, temp_name_.c_str(), dir_fd_, final_name_.c_str()) == 0) {
      set_pending(std::string());
      return true;
    }
    discard();
    return false;
  }

 private:
  void discard() {
    ::unlinkat(dir_fd_, temp_name_.c_str(), 0);
    set_pending(std::string());
  }

  int dir_fd_;
  std::string folder_;
  std::string final_name_;
  std::string temp_name_;
  Stream* stream_ = nullptr;
  bool failed_ = false;
};

enum class Failure { None, Missing, NoName, Failed };

// Copies `size` bytes of an open source to the output in pieces, so a source
// of any size can be written unchanged without holding it in memory.
bool copy_source(Stream* source, uint64_t size, PendingOutput& out) {
  if (stream_seek(source, 0, SEEK_SET) != 0) return false;
  std::vector<uint8_t> piece(1 << 16);
  uint64_t left = size;
  while (left > 0) {
    const size_t want = left < piece.size() ? static_cast<size_t>(left) : piece.size();
    if (stream_read(source, piece.data(), 1, want) != want) return false;
    out.write(std::span<const uint8_t>(piece.data(), want));
    if (!out.ok()) return false;
    left -= want;
  }
  return true;
}

Failure patch_entry(int dir_fd, const std::string& folder, const PatchEntry& entry, ProgressSink& sink) {
  const std::optional<std::string> out_name = output_name(entry.name);
  if (!out_name) return Failure::NoName;

  const int source_fd = ::openat(dir_fd, entry.name, O_RDONLY | O_CLOEXEC);
  if (source_fd < 0) return Failure::Missing;
  Fd source_guard(source_fd);
  struct stat source_stat {};
  // Only a regular file is a source; a folder of that name counts as missing.
  if (::fstat(source_fd, &source_stat) != 0 || !S_ISREG(source_stat.st_mode)) return Failure::Missing;
  FILE* source_file = ::fdopen(source_fd, "rb");
  if (source_file == nullptr) return Failure::Missing;
  source_guard.release();
  StreamPtr source(stream_from_file(source_file), &stream_close);
  if (!source) {
    std::fclose(source_file);
    return Failure::Failed;
  }

  PendingOutput out(dir_fd, folder, *out_name, source_stat.st_mode);
  if (!out.ok()) return Failure::Failed;
  sink.set_range(entry.target_size);

  // Sizes compare in 64 bits: a 4 GiB source must not pass as a small one.
  const uint64_t measured = static_cast<uint64_t>(source_stat.st_size);
  auto write_source_unchanged = [&]() {
    // A file that fails the check is written unchanged under its new name.
    if (copy_source(source.get(), measured, out)) {
      sink.set_position(entry.target_size);
      out.commit();
    }
    return Failure::Failed;
  };
  if (measured != entry.source_size) return write_source_unchanged();

  std::vector<uint8_t> source_bytes;
  std::vector<uint8_t> target_bytes;
  try {
    source_bytes.resize(static_cast<size_t>(measured));
  } catch (const std::bad_alloc&) {
    return Failure::Failed;  // nothing written, an earlier output stays
  }
  if (!source_bytes.empty() &&
      stream_read(source.get(), source_bytes.data(), 1, source_bytes.size()) != source_bytes.size()) {
    return Failure::Failed;
  }
  if (checksum(source_bytes) != (entry.source_checksum & 0xFFFFFFu)) return write_source_unchanged();
  try {
    target_bytes.resize(entry.target_size);
  } catch (const std::bad_alloc&) {
    return write_source_unchanged();
  }
  const std::span<const uint8_t> delta(entry.stream, entry.stream == nullptr ? 0 : entry.stream_len);
  if (!decode(source_bytes, delta, target_bytes, &sink) ||
      checksum(target_bytes) != (entry.target_checksum & 0xFFFFFFu)) {
    // A broken stream never produces a file that looks patched.
    return write_source_unchanged();
  }
  out.write(target_bytes);
  return out.commit() ? Failure::None : Failure::Failed;
}

// Writes the banner with its one "%s" replaced by `text`. The banner is only
// ever copied as text, so no '%' in the drawing can be taken for a conversion.
void write_banner(Stream* log, const char* banner, const char* text) {
  if (banner == nullptr) banner = "Error: %s\n";
  const char* mark = std::strstr(banner, "%s");
  if (mark == nullptr) {
    stream_puts(log, banner);
    return;
  }
  const std::string before(banner, mark);
  stream_puts(log, before.c_str());
  stream_puts(log, text);
  stream_puts(log, mark + 2);
}

}  // namespace

int apply_patches(Stream* log, const char* banner, ProgressSink& sink, std::span<const PatchEntry> table,
                  const char* folder) {
  stream_puts(log, "Patching files...\n");
  const std::string folder_path = folder == nullptr ? "." : folder;
  Fd dir(::open(folder_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  int failures = 0;
  for (const PatchEntry& entry : table) {
    const char* name = entry.name == nullptr ? "" : entry.name;
    char status[256];
    std::snprintf(status, sizeof status, "Patching %s...", name);
    sink.set_status(status);

    const Failure failure = dir.fd < 0 ? Failure::Missing : patch_entry(dir.fd, folder_path, entry, sink);
    if (failure == Failure::None) continue;
    if (failures == 0) {
      stream_puts(log,
                  failure == Failure::Failed ? "Error patching file(s):\n" : "Error patching the following file(s):\n");
    }
    if (failure == Failure::Missing) {
      stream_printf(log, "%s (missing)\n", name);
    } else {
      stream_printf(log, "%s\n", name);
    }
    ++failures;
  }
  sink.set_status("Done");
  if (failures == 0) {
    stream_puts(log, "Patch successful!\n");
    return 0;
  }
  write_banner(log, banner, "Error patching file(s).");
  stream_printf(log, "%d file(s) affected.\n", failures);
  return 1;
}

void discard_pending_output() {
  // The dialog thread calls this while the worker may be anywhere; a lock
  // held by the worker is only ever held for a string copy.
  std::unique_lock<std::mutex> lock(g_pending_mutex, std::try_to_lock);
  for (int i = 0; i < 100 && !lock.owns_lock(); ++i) {
    ::usleep(1000);
    lock.try_lock();
  }
  if (lock.owns_lock() && !g_pending_path.empty()) ::unlink(g_pending_path.c_str());
}

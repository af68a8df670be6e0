#include "patcher/patch_engine.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <dirent.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "patcher/byte_buffer.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Both sums wrap in 32 bits, so a run of bytes can be summed as a whole:
// after n bytes x[0..n) from (a, b), a grows by the sum of x and b by n * a
// plus the sum of (n - j) * x[j]. That lets sixteen bytes at a time be taken
// without the one-add-per-byte chain of the plain loop.
void checksum_bytes(const uint8_t* p, size_t n, uint32_t& a, uint32_t& b) {
  for (size_t i = 0; i < n; ++i) {
    a += p[i];
    b += a;
  }
}

#if defined(__SSE2__)
void checksum_blocks(const uint8_t* p, size_t blocks, uint32_t& a, uint32_t& b) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i weights_low = _mm_setr_epi16(16, 15, 14, 13, 12, 11, 10, 9);
  const __m128i weights_high = _mm_setr_epi16(8, 7, 6, 5, 4, 3, 2, 1);
  __m128i sum = zero;       // bytes of the blocks so far
  __m128i prefixes = zero;  // for each block, the sum of the blocks before it
  __m128i weighted = zero;  // each block's bytes times 16 down to 1
  for (size_t k = 0; k < blocks; ++k) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
    prefixes = _mm_add_epi32(prefixes, sum);
    sum = _mm_add_epi32(sum, _mm_sad_epu8(v, zero));
    weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpacklo_epi8(v, zero), weights_low));
    weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpackhi_epi8(v, zero), weights_high));
  }
  auto total = [](__m128i x) {
    alignas(16) uint32_t lanes[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), x);
    return lanes[0] + lanes[1] + lanes[2] + lanes[3];
  };
  b += static_cast<uint32_t>(blocks * 16) * a + 16u * total(prefixes) + total(weighted);
  a += total(sum);
}
#endif

}  // namespace

uint32_t checksum(std::span<const uint8_t> bytes) {
  uint32_t a = 0;
  uint32_t b = 0;
  size_t done = 0;
#if defined(__SSE2__)
  done = bytes.size() / 16 * 16;
  checksum_blocks(bytes.data(), bytes.size() / 16, a, b);
#endif
  checksum_bytes(bytes.data() + done, bytes.size() - done, a, b);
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

// The same path for a signal handler, which may take no lock: two buffers,
// and an atomic index of the one that holds the current path (-1: none).
// A writer fills the buffer not in use before publishing its index.
constexpr size_t kSignalPathBytes = 4096;
char g_signal_paths[2][kSignalPathBytes];
std::atomic<int> g_signal_path_index{-1};
static_assert(std::atomic<int>::is_always_lock_free);

void set_pending(const std::string& path) {
  std::lock_guard<std::mutex> lock(g_pending_mutex);
  g_pending_path = path;
  if (path.empty() || path.size() >= kSignalPathBytes) {
    g_signal_path_index.store(-1);
    return;
  }
  const int next = g_signal_path_index.load() == 0 ? 1 : 0;
  std::memcpy(g_signal_paths[next], path.c_str(), path.size() + 1);
  g_signal_path_index.store(next);
}

void remove_pending_on_signal(int signal_number) {
  const int index = g_signal_path_index.load();
  if (index >= 0) ::unlink(g_signal_paths[index]);
  // Then end as the signal would have ended the process.
  ::signal(signal_number, SIG_DFL);
  ::raise(signal_number);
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
        error_ = errno;
        return;
      }
      set_pending(folder_ + "/" + temp_name_);
      // The English file gets the source's permissions (an executable stays
      // executable), without any set-id bits.
      (void)::fchmod(fd, mode & 0777);
      FILE* file = ::fdopen(fd, "wb");
      if (file == nullptr) {
        error_ = errno;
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
    errno = 0;
    if (stream_write(stream_, bytes.data(), bytes.size(), 1) != 1) fail();
  }

  // Flushes, syncs and renames into place, then syncs the folder so that the
  // rename itself survives a power loss. False on any failure, and then
  // nothing under the output's name was touched.
  bool commit() {
    if (stream_ == nullptr) return false;
    FILE* file = static_cast<FILE*>(stream_->handle);
    errno = 0;
    bool good = !failed_ && std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
    if (!good) fail();
    errno = 0;
    if (stream_close(stream_) != 0 && good) {
      good = false;
      fail();
    }
    stream_ = nullptr;
    if (good && ::renameat(dir_fd_, temp_name_.c_str(), dir_fd_, final_name_.c_str()) == 0) {
      set_pending(std::string());
      (void)::fsync(dir_fd_);
      return true;
    }
    if (good) error_ = errno;
    discard();
    return false;
  }

  // Why writing failed, as errno; 0 when unknown.
  int error() const { return error_; }

 private:
  void discard() {
    ::unlinkat(dir_fd_, temp_name_.c_str(), 0);
    set_pending(std::string());
  }
  void fail() {
    failed_ = true;
    if (error_ == 0) error_ = errno;
  }

  int dir_fd_;
  std::string folder_;
  std::string final_name_;
  std::string temp_name_;
  Stream* stream_ = nullptr;
  bool failed_ = false;
  int error_ = 0;
};

enum class Failure { None, Missing, NoName, Failed };

// What became of one entry; a failure says why in a few words.
struct Outcome {
  Failure failure = Failure::None;
  std::string reason;
};

Outcome failed(std::string reason) { return {Failure::Failed, std::move(reason)}; }

std::string write_failure(int error) {
  return error == 0 ? std::string("cannot write") : "cannot write: " + std::string(std::strerror(error));
}

// True when `name` in the folder is a regular file that already is the
// entry's target: size and checksum both match.
bool output_already_patched(int dir_fd, const std::string& name, const PatchEntry& entry) {
  const int fd = ::openat(dir_fd, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  Fd guard(fd);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  if (static_cast<uint64_t>(st.st_size) != entry.target_size) return false;
  uint32_t a = 0;
  uint32_t b = 0;
  const std::optional<ByteBuffer> piece = ByteBuffer::allocate(1 << 16);
  if (!piece) return false;
  uint64_t left = entry.target_size;
  while (left > 0) {
    const ssize_t got = ::read(fd, piece->data(), left < piece->size() ? static_cast<size_t>(left) : piece->size());
    if (got <= 0) return false;
    for (ssize_t i = 0; i < got; ++i) {
      a += piece->data()[i];
      b += a;
    }
    left -= static_cast<uint64_t>(got);
  }
  return (b & 0xFFFFFFu) == (entry.target_checksum & 0xFFFFFFu);
}

// Our own temporary files left by a run that was killed: ".<output>.part-<pid>-<n>".
bool is_leftover_of(const char* file, const std::string& output) {
  const std::string prefix = "." + output + ".part-";
  if (std::strncmp(file, prefix.c_str(), prefix.size()) != 0) return false;
  const char* rest = file + prefix.size();
  const char* dash = std::strchr(rest, '-');
  if (dash == nullptr || dash == rest || dash[1] == '\0') return false;
  for (const char* c = rest; *c != '\0'; ++c) {
    if (c != dash && (*c < '0' || *c > '9')) return false;
  }
  return true;
}

void remove_leftovers(int dir_fd, std::span<const PatchEntry> table) {
  const int fd = ::dup(dir_fd);
  if (fd < 0) return;
  DIR* dir = ::fdopendir(fd);
  if (dir == nullptr) {
    ::close(fd);
    return;
  }
  std::vector<std::string> doomed;
  while (const dirent* item = ::readdir(dir)) {
    for (const PatchEntry& entry : table) {
      const std::optional<std::string> out = output_name(entry.name);
      if (out && is_leftover_of(item->d_name, *out)) doomed.emplace_back(item->d_name);
    }
  }
  ::closedir(dir);
  for (const std::string& name : doomed) {
    struct stat st {};
    // Only plain files: a folder or anything else of that name is not ours.
    if (::fstatat(dir_fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)) {
      ::unlinkat(dir_fd, name.c_str(), 0);
    }
  }
}

// Copies `size` bytes of an open source to the output in pieces, so a source
// of any size can be written unchanged without holding it in memory.
bool copy_source(Stream* source, uint64_t size, PendingOutput& out) {
  if (stream_seek(source, 0, SEEK_SET) != 0) return false;
  const std::optional<ByteBuffer> piece = ByteBuffer::allocate(1 << 16);
  if (!piece) return false;
  uint64_t left = size;
  while (left > 0) {
    const size_t want = left < piece->size() ? static_cast<size_t>(left) : piece->size();
    if (stream_read(source, piece->data(), 1, want) != want) return false;
    out.write(std::span<const uint8_t>(piece->data(), want));
    if (!out.ok()) return false;
    left -= want;
  }
  return true;
}

Outcome patch_entry(int dir_fd, const std::string& folder, const PatchEntry& entry, ProgressSink& sink) {
  const std::optional<std::string> out_name = output_name(entry.name);
  if (!out_name) return {Failure::NoName, {}};

  // Opened without blocking, so that a named pipe under the source's name
  // cannot hang the worker before the regular-file check turns it away.
  const int source_fd = ::openat(dir_fd, entry.name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (source_fd < 0) return {Failure::Missing, {}};
  Fd source_guard(source_fd);
  struct stat source_stat {};
  // Only a regular file is a source; a folder of that name counts as missing.
  if (::fstat(source_fd, &source_stat) != 0 || !S_ISREG(source_stat.st_mode)) return {Failure::Missing, {}};
  const int flags = ::fcntl(source_fd, F_GETFL);
  if (flags < 0 || ::fcntl(source_fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return failed("cannot read");
  FILE* source_file = ::fdopen(source_fd, "rb");
  if (source_file == nullptr) return {Failure::Missing, {}};
  source_guard.release();
  StreamPtr source(stream_from_file(source_file), &stream_close);
  if (!source) {
    std::fclose(source_file);
    return failed("out of memory");
  }

  // Sizes compare in 64 bits: a 4 GiB source must not pass as a small one.
  const uint64_t measured = static_cast<uint64_t>(source_stat.st_size);
  // A source that fails its check is written unchanged under the new name,
  // unless the new name already holds the patched file from an earlier run:
  // a user's good output is never replaced by a copy of a bad source.
  std::optional<PendingOutput> out;
  auto write_source_unchanged = [&](const char* why) -> Outcome {
    if (output_already_patched(dir_fd, *out_name, entry)) {
      sink.set_range(entry.target_size);
      sink.set_position(entry.target_size);
      return {};
    }
    if (!out) out.emplace(dir_fd, folder, *out_name, source_stat.st_mode);
    if (!out->ok()) return failed(write_failure(out->error()));
    sink.set_range(entry.target_size);
    if (!copy_source(source.get(), measured, *out)) {
      return failed(out->ok() ? std::string("cannot read") : write_failure(out->error()));
    }
    sink.set_position(entry.target_size);
    if (!out->commit()) return failed(write_failure(out->error()));
    return failed(why);
  };
  if (measured != entry.source_size) return write_source_unchanged("wrong size");

  // Neither buffer is zero-filled: the read fills the source completely or
  // fails, and the target is read only after a decode that wrote every byte.
  const std::optional<ByteBuffer> source_bytes = ByteBuffer::allocate(static_cast<size_t>(measured));
  if (!source_bytes) return failed("out of memory");  // nothing written, an earlier output stays
  if (!source_bytes->empty() &&
      stream_read(source.get(), source_bytes->data(), 1, source_bytes->size()) != source_bytes->size()) {
    return failed("cannot read");
  }
  if (checksum(source_bytes->bytes()) != (entry.source_checksum & 0xFFFFFFu)) {
    return write_source_unchanged("wrong checksum");
  }
  const std::optional<ByteBuffer> target_bytes = ByteBuffer::allocate(entry.target_size);
  if (!target_bytes) return write_source_unchanged("out of memory");
  const std::span<const uint8_t> delta(entry.stream, entry.stream == nullptr ? 0 : entry.stream_len);
  out.emplace(dir_fd, folder, *out_name, source_stat.st_mode);
  if (!out->ok()) return failed(write_failure(out->error()));
  sink.set_range(entry.target_size);
  if (!decode(source_bytes->bytes(), delta, target_bytes->bytes(), &sink) ||
      checksum(target_bytes->bytes()) != (entry.target_checksum & 0xFFFFFFu)) {
    // A broken stream never produces a file that looks patched.
    return write_source_unchanged("bad patch data");
  }
  out->write(target_bytes->bytes());
  if (!out->commit()) return failed(write_failure(out->error()));
  return {};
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
  if (dir.fd >= 0) remove_leftovers(dir.fd, table);
  int failures = 0;
  for (const PatchEntry& entry : table) {
    const char* name = entry.name == nullptr ? "" : entry.name;
    char status[256];
    std::snprintf(status, sizeof status, "Patching %s...", name);
    sink.set_status(status);

    const Outcome outcome = dir.fd < 0 ? Outcome{Failure::Missing, {}} : patch_entry(dir.fd, folder_path, entry, sink);
    if (outcome.failure == Failure::None) continue;
    if (failures == 0) {
      stream_puts(log, outcome.failure == Failure::Failed ? "Error patching file(s):\n"
                                                          : "Error patching the following file(s):\n");
    }
    // The name, and why in parentheses where that is known.
    if (outcome.failure == Failure::Missing) {
      stream_printf(log, "%s (missing)\n", name);
    } else if (!outcome.reason.empty()) {
      stream_puts(log, name);
      stream_puts(log, " (");
      stream_puts(log, outcome.reason.c_str());
      stream_puts(log, ")\n");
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

void remove_pending_output_on_interrupt() {
  struct sigaction action {};
  action.sa_handler = remove_pending_on_signal;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGTERM, &action, nullptr);
  ::sigaction(SIGINT, &action, nullptr);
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

/*
 * Thin wrappers over Linux clocks, sleeping, process paths, the environment and a write probe for
 * folders; no call shares state with another.
 */
#include "platform/system.h"

#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace plat {

std::uint32_t TimeMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  const std::uint64_t ms =
      static_cast<std::uint64_t>(ts.tv_sec) * 1000u + static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u;
  // Truncating to 32 bits wraps every 2^32 ms, about 49.7 days; unsigned subtraction of two
  // readings still gives the gap across a wrap.
  return static_cast<std::uint32_t>(ms);
}

void RequestTimerResolution1ms() {}

void SleepMs(std::uint32_t ms) {
  timespec ts{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
  // nanosleep writes the time left back into ts, so after a signal it resumes with only the
  // remainder; 1500 ms starts as 1 s plus 500000000 ns.
  while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {}
}

std::string ExecutablePath() {
  std::vector<char> buffer(256);
  for (;;) {
    const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) return {};
    // readlink neither terminates nor reports truncation, so a result that fills the buffer may be
    // cut; the buffer doubles from 256 up to 65536 bytes.
    if (static_cast<std::size_t>(n) < buffer.size()) return std::string(buffer.data(), static_cast<std::size_t>(n));
    if (buffer.size() >= 65536) return {};
    buffer.resize(buffer.size() * 2);
  }
}

std::string CurrentDirectory() {
  std::vector<char> buffer(256);
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE || buffer.size() >= 65536) return {};
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

bool SetCurrentDirectory(const std::string& path) { return !path.empty() && chdir(path.c_str()) == 0; }

std::string GetEnv(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

bool IsWritableDirectory(const std::string& path) {
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  // access() answers yes to root even on a folder marked read-only, so try.
  std::string probe = path + "/.talvenik-probe-XXXXXX";
  // mkstemp fills in the XXXXXX and creates the file, so success proves new files can be made
  // here; the probe is removed at once.
  const int fd = ::mkstemp(probe.data());
  if (fd < 0) return false;
  ::close(fd);
  ::unlink(probe.c_str());
  return true;
}

}  // namespace plat

/*
 * Wraps a POSIX file descriptor with its own file pointer: reads use pread at that pointer, so the
 * descriptor's offset never moves, and Seek only computes a new pointer value.
 */
#include "engine/files/disk_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>

bool CDiskFile::OpenRead(const std::string& path) {
  Close();
  if (path.empty()) return false;
  // O_CLOEXEC keeps the descriptor out of child processes, and the fstat check refuses anything
  // that is not a regular file, such as a directory.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  position_ = 0;
  return true;
}

void CDiskFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  position_ = 0;
}

bool CDiskFile::ReadAt(std::uint64_t position, void* buffer, std::size_t count, std::size_t& bytesRead) const {
  bytesRead = 0;
  if (fd_ < 0) return false;
  // A position that off_t cannot express reads nothing and succeeds, the same as reading at end of
  // file.
  if (position > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) return true;
  auto* out = static_cast<unsigned char*>(buffer);
  while (bytesRead < count) {
    // pread may return fewer bytes than asked, so the loop runs until count is reached, end of
    // file (0) or an error, retrying after a signal interruption.
    const ssize_t n = ::pread(fd_, out + bytesRead, count - bytesRead, static_cast<off_t>(position + bytesRead));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) break;
    bytesRead += static_cast<std::size_t>(n);
  }
  return true;
}

bool CDiskFile::Read(void* buffer, std::size_t count, std::size_t& bytesRead) {
  const bool ok = ReadAt(position_, buffer, count, bytesRead);
  position_ += bytesRead;
  return ok;
}

std::optional<std::uint64_t> CDiskFile::Seek(std::int64_t distance, int method) {
  if (fd_ < 0) return std::nullopt;
  std::int64_t base = 0;
  switch (method) {
    case 0:
      base = 0;
      break;
    case 1:
      base = static_cast<std::int64_t>(position_);
      break;
    case 2:
      base = static_cast<std::int64_t>(Size());
      break;
    default:
      return std::nullopt;
  }
  // Positions past the end are allowed. For example, with Size 100, Seek(-10, 2) gives 90, while
  // Seek(-200, 2) fails and keeps the pointer.
  const std::int64_t target = base + distance;
  if (target < 0) return std::nullopt;
  position_ = static_cast<std::uint64_t>(target);
  return position_;
}

std::uint64_t CDiskFile::Size() const {
  if (fd_ < 0) return 0;
  struct stat info {};
  if (::fstat(fd_, &info) != 0 || info.st_size < 0) return 0;
  return static_cast<std::uint64_t>(info.st_size);
}

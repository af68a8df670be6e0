#pragma once
// A plain file opened for reading: the engine's stand-in for an operating-system
// file handle (read, move the file pointer, size, close).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

class CDiskFile {
 public:
  CDiskFile() = default;
  ~CDiskFile() { Close(); }
  CDiskFile(const CDiskFile&) = delete;
  CDiskFile& operator=(const CDiskFile&) = delete;

  // Opens an existing regular file for reading, the path used exactly as given.
  bool OpenRead(const std::string& path);
  bool IsOpen() const { return fd_ >= 0; }
  void Close();

  // Reads up to `count` bytes at the file pointer and advances it. Reaching
  // the end moves fewer bytes and is still a success; false on an I/O error.
  bool Read(void* buffer, std::size_t count, std::size_t& bytesRead);
  // The same at an absolute position, leaving the file pointer alone.
  bool ReadAt(std::uint64_t position, void* buffer, std::size_t count, std::size_t& bytesRead) const;

  // Moves the file pointer: method 0 from the start, 1 from the current
  // position, 2 from the end. A position before the start, or any other method,
  // fails and moves nothing.
  std::optional<std::uint64_t> Seek(std::int64_t distance, int method);
  std::uint64_t Position() const { return position_; }
  std::uint64_t Size() const;

 private:
  int fd_ = -1;
  std::uint64_t position_ = 0;
};

/*
 * Writes the bytes to a uniquely named temporary file next to the target, flushes and syncs it,
 * then renames it over the target.
 */
#include "engine/util/atomic_file.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

bool WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes) {
  // A fresh, exclusively created name: a planted file or link is never followed.
  std::vector<char> temp(path.begin(), path.end());
  for (char c : std::string(".XXXXXX")) temp.push_back(c);
  temp.push_back('\0');
  const int fd = mkstemp(temp.data());
  if (fd < 0) return false;
  // Gives the new file permissions 0644.
  fchmod(fd, 0644);
  std::FILE* file = fdopen(fd, "wb");
  if (!file) {
    close(fd);
    unlink(temp.data());
    return false;
  }
  bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  ok = (std::fflush(file) == 0) && ok;
  ok = (fsync(fileno(file)) == 0) && ok;
  ok = (std::fclose(file) == 0) && ok;
  // The rename comes only after writing, flushing, syncing and closing have all succeeded.
  if (ok) ok = std::rename(temp.data(), path.c_str()) == 0;
  // On any failure the temporary file is removed.
  if (!ok) unlink(temp.data());
  return ok;
}

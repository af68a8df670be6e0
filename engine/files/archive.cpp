/*
 * Reads and writes packs: a count, a block of fixed-size name/size/offset records scrambled
 * together, then each entry's bytes scrambled with a key taken from its offset. Open checks every
 * record before keeping the directory and indexes the names; Find then selects one entry, and Read
 * and Seek work only inside that entry's window. To write a pack, AddFile and AddBytes list
 * entries with placeholder offsets. Build measures each entry again, lays them out after the
 * directory, writes through PendingPack, and stores the new sizes and offsets only once the pack
 * is committed.
 */
#include "engine/files/archive.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/files/archive_format.h"
#include "engine/util/byte_io.h"
#include "platform/ascii_case.h"
#include "platform/file_lookup.h"

namespace {

using pack_format::kCountBytes;
using pack_format::kNameBytes;
using pack_format::kRecordBytes;

// A null error pointer means the caller wants no message.
void SetError(std::string* error, const std::string& text) {
  if (error) *error = text;
}

// A pack being written: a fresh temporary file beside the target, renamed
// into place only when complete, so a failed build leaves the old pack as it was.
class PendingPack {
 public:
  // mkstemp fills in the X's and creates the file beside the target, so rename stays within one
  // filesystem. On failure file_ stays null and tempPath_ empty, so IsOpen is false and the
  // destructor removes nothing.
  explicit PendingPack(const std::string& target) : target_(target) {
    std::vector<char> name(target.begin(), target.end());
    for (char c : std::string(".XXXXXX")) name.push_back(c);
    name.push_back('\0');
    const int fd = mkstemp(name.data());
    if (fd < 0) return;
    // mkstemp creates the file readable only by its owner; the finished pack gets ordinary read
    // permissions.
    fchmod(fd, 0644);
    file_ = fdopen(fd, "wb");
    if (!file_) {
      close(fd);
      unlink(name.data());
      return;
    }
    tempPath_ = name.data();
  }
  // Removes the temporary file unless Commit renamed it, so a build that returns early leaves no
  // stray file.
  ~PendingPack() {
    if (file_) std::fclose(file_);
    if (!tempPath_.empty()) unlink(tempPath_.c_str());
  }
  PendingPack(const PendingPack&) = delete;
  PendingPack& operator=(const PendingPack&) = delete;

  bool IsOpen() const { return file_ != nullptr; }
  // A zero count succeeds without touching the stream; a nonzero count needs IsOpen.
  bool Write(const std::uint8_t* bytes, std::size_t count) {
    return count == 0 || std::fwrite(bytes, 1, count, file_) == count;
  }
  // Flush, fsync and close all run even after a failure so the handle is always released. The
  // rename happens only when all three succeeded. Clearing tempPath_ only on success lets the
  // destructor delete a failed pack.
  bool Commit() {
    bool ok = std::fflush(file_) == 0;
    ok = (fsync(fileno(file_)) == 0) && ok;
    ok = (std::fclose(file_) == 0) && ok;
    file_ = nullptr;
    if (ok) ok = std::rename(tempPath_.c_str(), target_.c_str()) == 0;
    if (ok) tempPath_.clear();
    return ok;
  }

 private:
  std::string target_;
  std::string tempPath_;
  std::FILE* file_ = nullptr;
};

}  // namespace

CArchive::~CArchive() { Close(); }

// After this a Find is needed before Read or Seek mean anything.
void CArchive::Close() {
  file_.Close();
  directory_.clear();
  firstByName_.clear();
  currentOffset_ = 0;
  currentSize_ = 0;
  position_ = 0;
  lastReadCount_ = 0;
}

bool CArchive::Open(const char* packPath) {
  Close();
  // Close runs first, so a failed Open leaves the archive empty rather than still holding the
  // previous pack.
  if (!packPath || !file_.OpenRead(plat::FindFile(packPath))) return false;

  // Every record is checked before anything is used: a pack that lies about
  // its directory or its entries is refused whole, like a missing one.
  const std::uint64_t fileSize = file_.Size();
  std::uint8_t countBytes[kCountBytes] = {};
  std::size_t got = 0;
  if (!file_.ReadAt(0, countBytes, kCountBytes, got) || got != kCountBytes) {
    Close();
    return false;
  }
  const std::size_t count = ByteReader(countBytes).U16();
  // Computed in 64 bits, so a count of up to 65535 records cannot wrap before it is compared with
  // the file size.
  const std::uint64_t directoryEnd = kCountBytes + static_cast<std::uint64_t>(count) * kRecordBytes;
  if (directoryEnd > fileSize) {
    Close();
    return false;
  }
  std::vector<std::uint8_t> records(count * kRecordBytes);
  if (!file_.ReadAt(kCountBytes, records.data(), records.size(), got) || got != records.size()) {
    Close();
    return false;
  }
  pack_format::ScrambleDirectory(records);

  std::vector<ArchiveEntry> entries;
  entries.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* record = records.data() + i * kRecordBytes;
    // The name ends at its first zero byte; a name field with no zero is refused.
    const void* terminator = std::memchr(record, 0, kNameBytes);
    if (!terminator) {
      Close();
      return false;
    }
    ArchiveEntry entry;
    entry.name.assign(reinterpret_cast<const char*>(record),
                      static_cast<std::size_t>(static_cast<const std::uint8_t*>(terminator) - record));
    ByteReader fields({record + kNameBytes, kRecordBytes - kNameBytes});
    entry.size = fields.U32();
    entry.offset = fields.U32();
    const std::uint64_t end = static_cast<std::uint64_t>(entry.offset) + entry.size;
    // The 64-bit end keeps offset plus size from wrapping. Each entry must start after the
    // directory and end inside the file; a zero-size entry at the file's end passes.
    if (entry.offset < directoryEnd || end > fileSize) {
      Close();
      return false;
    }
    entries.push_back(std::move(entry));
  }
  directory_ = std::move(entries);
  IndexNames();
  return true;
}

void CArchive::IndexNames() {
  firstByName_.clear();
  firstByName_.reserve(directory_.size());
  // Entry names compare case-insensitively for ASCII letters only; every other
  // byte (a '/' against a '\', Shift-JIS lead bytes) must match exactly.
  for (std::size_t i = 0; i < directory_.size(); ++i) {
    // try_emplace keeps the first index for names that fold alike, so later duplicates stay in the
    // directory but Find never reaches them.
    firstByName_.try_emplace(plat::FoldAsciiCase(directory_[i].name), i);
  }
}

// A miss leaves the previous selection and position unchanged; a hit rewinds to the entry's first
// byte.
bool CArchive::Find(const char* name) {
  if (!name || !file_.IsOpen()) return false;
  const auto found = firstByName_.find(plat::FoldAsciiCase(name));
  if (found == firstByName_.end()) return false;
  const ArchiveEntry& entry = directory_[found->second];
  currentOffset_ = entry.offset;
  currentSize_ = entry.size;
  position_ = entry.offset;
  return true;
}

bool CArchive::Read(void* buffer, std::uint32_t count, std::uint32_t* bytesRead) {
  lastReadCount_ = 0;
  if (bytesRead) *bytesRead = 0;
  if (!file_.IsOpen()) return false;
  // Reads stay inside the current entry wherever a seek has put the position,
  // so no bytes of another entry or of the directory come out.
  const std::int64_t begin = currentOffset_;
  const std::int64_t end = begin + static_cast<std::int64_t>(currentSize_);
  // A position outside the window or a zero count is a success that yields no bytes, which is how
  // the end of an entry shows.
  if (position_ < begin || position_ >= end || count == 0) return true;
  // Clamps to the bytes left: an entry of 100 bytes, read from 90 bytes in with count 50, gives
  // 10.
  const std::size_t wanted = static_cast<std::size_t>(std::min<std::int64_t>(count, end - position_));
  std::size_t got = 0;
  const bool ok = file_.ReadAt(static_cast<std::uint64_t>(position_), buffer, wanted, got);
  // The key comes from the entry's start offset, the same key Build used for that entry.
  pack_format::ScrambleData({static_cast<std::uint8_t*>(buffer), got}, pack_format::DataKey(currentOffset_));
  position_ += static_cast<std::int64_t>(got);
  lastReadCount_ = static_cast<std::uint32_t>(got);
  if (bytesRead) *bytesRead = lastReadCount_;
  return ok;
}

// Method 0 counts from the entry's start, 1 from the current position and 2 from its end. Any
// other method changes nothing and returns 0. The position is not clamped; a Read from outside the
// entry returns no bytes.
std::uint32_t CArchive::Seek(std::int32_t distance, int method) {
  const std::int64_t begin = currentOffset_;
  switch (method) {
    case 0:
      position_ = begin + distance;
      break;
    case 1:
      position_ += distance;
      break;
    case 2:
      position_ = begin + static_cast<std::int64_t>(currentSize_) + distance;
      break;
    default:
      return 0;
  }
  return static_cast<std::uint32_t>(position_ - begin);
}

// The entry is named by its own path.
bool CArchive::AddFile(const char* path) { return path && AddFile(path, path); }

bool CArchive::AddFile(const std::string& name, const std::string& sourcePath) {
  CDiskFile file;
  if (!file.OpenRead(sourcePath)) return false;
  ArchiveEntry entry;
  entry.name = name;
  // Size and offset here are placeholders; Build measures the file again and assigns the real
  // offset.
  entry.size = static_cast<std::uint32_t>(std::min<std::uint64_t>(file.Size(), 0xFFFFFFFFu));
  entry.offset = 0;
  entry.sourcePath = sourcePath;
  directory_.push_back(std::move(entry));
  return true;
}

void CArchive::AddBytes(const std::string& name, std::vector<std::uint8_t> bytes) {
  ArchiveEntry entry;
  entry.name = name;
  entry.size = static_cast<std::uint32_t>(std::min<std::size_t>(bytes.size(), 0xFFFFFFFFu));
  entry.sourceBytes = std::move(bytes);
  entry.fromMemory = true;
  directory_.push_back(std::move(entry));
}

bool CArchive::Build(const char* packPath, std::string* error) {
  if (!packPath || !*packPath) {
    SetError(error, "no pack name");
    return false;
  }
  // The count is stored in 16 bits.
  if (directory_.size() > pack_format::kMaxEntries) {
    SetError(error, "more than 65535 entries");
    return false;
  }
  // Sizes are taken again now, so a file that changed since it was listed
  // cannot shift the entries after it.
  const std::size_t count = directory_.size();
  std::vector<std::uint32_t> sizes(count);
  std::vector<std::uint32_t> offsets(count);
  // Offsets follow list order from the end of the directory: with entries of 10 and 20 bytes they
  // are D and D+10, D being this starting value.
  std::uint64_t next = kCountBytes + static_cast<std::uint64_t>(count) * kRecordBytes;
  for (std::size_t i = 0; i < count; ++i) {
    const ArchiveEntry& entry = directory_[i];
    // The name must leave room for its terminator in the record and contain no zero byte, since
    // Open cuts a name at its first zero.
    if (entry.name.empty() || entry.name.size() >= kNameBytes || entry.name.find('\0') != std::string::npos) {
      SetError(error, "entry name empty or longer than 259 characters: " + entry.name);
      return false;
    }
    std::uint64_t size = entry.sourceBytes.size();
    if (!entry.fromMemory) {
      CDiskFile file;
      if (!file.OpenRead(entry.sourcePath)) {
        SetError(error, "cannot open " + entry.sourcePath);
        return false;
      }
      size = file.Size();
    }
    // Offsets and sizes are stored in 32 bits, so no entry may end beyond 0xFFFFFFFF.
    if (next + size > 0xFFFFFFFFull) {
      SetError(error, "pack would reach 4 GiB");
      return false;
    }
    sizes[i] = static_cast<std::uint32_t>(size);
    offsets[i] = static_cast<std::uint32_t>(next);
    next += size;
  }

  ByteWriter directory(kCountBytes + count * kRecordBytes);
  directory.U16(static_cast<std::uint16_t>(count));
  for (std::size_t i = 0; i < count; ++i) {
    const std::string& name = directory_[i].name;
    directory.Text(name);
    directory.Zeros(kNameBytes - name.size());  // the terminator and the unused rest
    directory.U32(sizes[i]);
    directory.U32(offsets[i]);
  }
  std::vector<std::uint8_t> header = directory.Take();
  // Only the records are scrambled, the same region Open passes after reading the count.
  pack_format::ScrambleDirectory({header.data() + kCountBytes, header.size() - kCountBytes});

  PendingPack pack(packPath);
  const std::string writeError = std::string("cannot write ") + packPath;
  if (!pack.IsOpen() || !pack.Write(header.data(), header.size())) {
    SetError(error, writeError);
    return false;
  }
  std::vector<std::uint8_t> chunk(1u << 16);
  for (std::size_t i = 0; i < count; ++i) {
    const ArchiveEntry& entry = directory_[i];
    const std::uint8_t key = pack_format::DataKey(offsets[i]);
    if (entry.fromMemory) {
      // Bytes are copied into chunk first, so scrambling leaves sourceBytes untouched.
      for (std::size_t done = 0; done < entry.sourceBytes.size(); done += chunk.size()) {
        const std::size_t n = std::min(chunk.size(), entry.sourceBytes.size() - done);
        std::memcpy(chunk.data(), entry.sourceBytes.data() + done, n);
        pack_format::ScrambleData({chunk.data(), n}, key);
        if (!pack.Write(chunk.data(), n)) {
          SetError(error, writeError);
          return false;
        }
      }
      continue;
    }
    CDiskFile file;
    if (!file.OpenRead(entry.sourcePath)) {
      SetError(error, "cannot open " + entry.sourcePath);
      return false;
    }
    std::uint64_t copied = 0;
    for (;;) {
      std::size_t got = 0;
      if (!file.Read(chunk.data(), chunk.size(), got)) {
        SetError(error, "cannot read " + entry.sourcePath);
        return false;
      }
      if (got == 0) break;
      copied += got;
      // A file that grew since it was measured stops here; a shrunken one ends early. Either way
      // the check below refuses the pack.
      if (copied > sizes[i]) break;
      pack_format::ScrambleData({chunk.data(), got}, key);
      if (!pack.Write(chunk.data(), got)) {
        SetError(error, writeError);
        return false;
      }
    }
    if (copied != sizes[i]) {
      SetError(error, "file changed while packing: " + entry.sourcePath);
      return false;
    }
  }
  // The directory keeps its old sizes and offsets unless the rename succeeded.
  if (!pack.Commit()) {
    SetError(error, writeError);
    return false;
  }
  for (std::size_t i = 0; i < count; ++i) {
    directory_[i].size = sizes[i];
    directory_[i].offset = offsets[i];
  }
  return true;
}

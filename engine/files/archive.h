#pragma once
// One pack file: an entry count, a scrambled directory of fixed-size records
// and the entries' scrambled bytes (engine/files/archive_format.h). The reader
// exposes exactly one current entry at a time; the writer builds a pack from
// listed loose files.
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/files/disk_file.h"

struct ArchiveEntry {
  std::string name;          // the path as the game asks for it; at most 259 characters
  std::uint32_t size = 0;    // bytes
  std::uint32_t offset = 0;  // of the first byte, from the start of the pack file
  // Writer only: where the bytes come from, a loose file or bytes in memory.
  std::string sourcePath;
  std::vector<std::uint8_t> sourceBytes;
  bool fromMemory = false;
};

class CArchive {
 public:
  CArchive() = default;
  ~CArchive();
  CArchive(const CArchive&) = delete;
  CArchive& operator=(const CArchive&) = delete;

  // Opens and indexes a pack. A pack that fails any check (a directory longer
  // than the file, a name without its terminator, an entry outside the file)
  // is refused whole: false, and nothing stays open.
  bool Open(const char* packPath);
  bool IsOpen() const { return file_.IsOpen(); }
  void Close();

  // Makes the named entry current and positions at its first byte. Names
  // compare case-insensitively for ASCII letters and byte for byte otherwise;
  // the first equal entry in directory order wins. A miss changes nothing.
  bool Find(const char* name);

  // Reads from the current entry, clamped to its end, and unscrambles. Reading
  // at or past the end moves 0 bytes and still succeeds. `bytesRead` (optional)
  // receives the count moved, which is also kept as the last read count.
  bool Read(void* buffer, std::uint32_t count, std::uint32_t* bytesRead = nullptr);

  // Moves inside the current entry: method 0 from its start, 1 from the
  // current position, 2 from its end. Returns the new position relative to the
  // entry's start. Positions are not clamped (reads are); any other method
  // moves nothing and returns 0.
  std::uint32_t Seek(std::int32_t distance, int method);

  std::uint32_t GetEntrySize() const { return currentSize_; }
  std::uint32_t GetLastReadCount() const { return lastReadCount_; }
  const std::vector<ArchiveEntry>& Entries() const { return directory_; }

  // Writer. Lists a loose file under `name` (by default its own path) when it
  // opens for reading; false (not listed) otherwise.
  bool AddFile(const char* path);
  bool AddFile(const std::string& name, const std::string& sourcePath);
  // Lists bytes held in memory under `name` (for generated data).
  void AddBytes(const std::string& name, std::vector<std::uint8_t> bytes);
  // Writes the listed files into a new pack, replacing any file of that name
  // only once the new pack is complete. Refuses (false, nothing written) more
  // than 65535 entries, an empty or over-long name, a pack of 4 GiB or more,
  // and a listed file that no longer opens or changed its size.
  bool Build(const char* packPath, std::string* error = nullptr);

 private:
  void IndexNames();

  CDiskFile file_;
  std::uint32_t currentOffset_ = 0;
  std::uint32_t currentSize_ = 0;
  std::int64_t position_ = 0;  // absolute in the pack file; a seek may leave the entry
  std::uint32_t lastReadCount_ = 0;
  std::vector<ArchiveEntry> directory_;
  // ASCII-lower-cased name -> index of its first entry; the same answer as
  // walking the directory, without the walk.
  std::unordered_map<std::string, std::size_t> firstByName_;
};

#pragma once
// The one gateway for reading game data. Current-file calls read one file at a
// time from the selected pack, or from loose files when no pack is selected.
// Stream calls, addressed by a Handle, serve the music reader: a pack handle
// reads that pack's current entry, a stream handle a loose file of its own.
// "config.dat" never goes through here.
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "engine/files/archive.h"
#include "engine/files/disk_file.h"
#include "engine/files/handle.h"

class CFileSystem {
 public:
  // Largest file ReadAll loads, so a corrupt size cannot ask for any amount.
  static constexpr std::uint32_t kMaxReadAllBytes = 256u * 1024u * 1024u;
  static constexpr std::uint32_t kSeekFailed = 0xFFFFFFFFu;

  CFileSystem() = default;
  ~CFileSystem();
  CFileSystem(const CFileSystem&) = delete;
  CFileSystem& operator=(const CFileSystem&) = delete;

  // --- Packs ---
  // Opens a pack into a new slot of the pack table; `archive` and the result
  // are its handle, or the null handle when the pack is missing or refused.
  Handle OpenArchive(Handle& archive, const char* path);
  Handle OpenArchive(const std::string& path) {
    Handle archive;
    return OpenArchive(archive, path.c_str());
  }
  // A live pack handle becomes the source of current-file reads (true); the
  // null handle, or one that is not live, selects loose files (false).
  bool SelectArchive(Handle archive);
  // Deletes the pack, deselecting it if selected; the null handle does nothing.
  void CloseArchive(Handle archive);

  // --- Current file ---
  // With a selected pack: find the entry there (a missing entry is not looked
  // for on disk). Without one: close the current loose file and open the named
  // one (case-insensitive, '\' accepted as separator).
  bool Open(const char* name);
  // Reads from the current entry or file. `bytesRead` (optional) receives the
  // count moved; it is also the calling thread's last read count.
  bool Read(void* buffer, std::uint32_t count, std::uint32_t* bytesRead = nullptr);
  std::uint32_t GetSize();
  // With a selected pack: nothing, false. Otherwise closes the loose file, true.
  bool Close();
  // Method 0 from the start, 1 from the current position (2 from the end).
  std::uint32_t Seek(std::int32_t distance, int method);
  // Open, then read the whole file into `out` (cleared first). False when the
  // file is missing, larger than kMaxReadAllBytes, or not read completely.
  bool ReadAll(const char* name, std::vector<std::uint8_t>& out);

  // --- Streams ---
  // A null `stream` opens the named loose file into a new stream slot and
  // receives its handle (left null on failure). A non-null one must be a pack
  // handle: the entry is found in that pack (its current entry moves) and the
  // handle is unchanged.
  bool OpenStream(Handle& stream, const char* name);
  // A pack handle reads that pack's current entry; a stream handle its file;
  // the null handle the current loose file. Any other handle reads nothing and
  // fails. The count moved goes to `bytesRead` and the calling thread's last
  // read count, so readers on other threads never see each other's counts.
  bool ReadStream(Handle stream, void* buffer, std::uint32_t count, std::uint32_t* bytesRead = nullptr);
  // Method 0 or 1 (2 from the end); kSeekFailed when a file seek fails.
  std::uint32_t SeekStream(Handle stream, std::int32_t distance, int method);
  std::uint32_t GetStreamSize(Handle stream);
  // Closes a stream file and frees its slot (true); anything else: false.
  bool CloseStream(Handle stream);
  // Bytes moved by the calling thread's last read through any file system call.
  std::uint32_t GetLastReadCount() const;

  // Closes every pack and file and deselects, so one process can start the
  // game again; earlier handles go stale.
  void Release();

 private:
  CArchive* PackOf(Handle handle);
  CDiskFile* StreamFileOf(Handle handle);

  // Guards the two tables only: the music thread dereferences while the main
  // thread may open a pack. Pack readers and files are not shared between
  // threads (one reader per pack at a time).
  mutable std::mutex tablesLock_;
  CHandleMgr<CArchive*> packs_;
  CHandleMgr<CDiskFile*> streamFiles_;
  CArchive* selected_ = nullptr;
  CDiskFile currentFile_;
};

extern CFileSystem g_FileSystem;

/*
 * Routes the engine's file calls either to the selected pack or to one loose file, and routes
 * stream calls by handle to packs or stream files held in two handle tables. Table access goes
 * through tablesLock_, but objects are opened and deleted outside it: a slot is first reserved
 * holding null, then filled or released. Read counts are stored per thread in t_lastReadCount.
 */
#include "engine/files/file_system.h"

#include <algorithm>
#include <memory>

#include "platform/file_lookup.h"

namespace {

// The count of the last read, kept per thread: the music thread's stream reads
// and the main thread's file reads never see each other's counts.
thread_local std::uint32_t t_lastReadCount = 0;

// Sizes above 32 bits saturate, so a 5 GiB file reports 0xFFFFFFFF.
std::uint32_t Clamp32(std::uint64_t value) {
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(value, 0xFFFFFFFFu));
}

bool ReadFile(CDiskFile& file, void* buffer, std::uint32_t count, std::uint32_t* bytesRead) {
  std::size_t got = 0;
  // A closed file fails and leaves the last read count at 0.
  const bool ok = file.IsOpen() && file.Read(buffer, count, got);
  t_lastReadCount = static_cast<std::uint32_t>(got);
  if (bytesRead) *bytesRead = t_lastReadCount;
  return ok;
}

bool ReadPack(CArchive& pack, void* buffer, std::uint32_t count, std::uint32_t* bytesRead) {
  std::uint32_t got = 0;
  const bool ok = pack.Read(buffer, count, &got);
  t_lastReadCount = got;
  if (bytesRead) *bytesRead = got;
  return ok;
}

std::uint32_t SeekFile(CDiskFile& file, std::int32_t distance, int method) {
  const std::optional<std::uint64_t> position = file.Seek(distance, method);
  // Positions of 0xFFFFFFFF or more cannot be told apart from kSeekFailed in 32 bits, so they fail
  // too.
  if (!position || *position >= CFileSystem::kSeekFailed) return CFileSystem::kSeekFailed;
  return static_cast<std::uint32_t>(*position);
}

}  // namespace

CFileSystem::~CFileSystem() { Release(); }

CArchive* CFileSystem::PackOf(Handle handle) {
  std::lock_guard<std::mutex> guard(tablesLock_);
  CArchive** slot = packs_.Dereference(handle);
  return slot ? *slot : nullptr;
}

CDiskFile* CFileSystem::StreamFileOf(Handle handle) {
  std::lock_guard<std::mutex> guard(tablesLock_);
  CDiskFile** slot = streamFiles_.Dereference(handle);
  return slot ? *slot : nullptr;
}

Handle CFileSystem::OpenArchive(Handle& archive, const char* path) {
  auto pack = std::make_unique<CArchive>();
  {
    // Reserving the slot with null lets the pack be opened without holding the lock; meanwhile a
    // concurrent PackOf on this handle gets null.
    std::lock_guard<std::mutex> guard(tablesLock_);
    CArchive** slot = packs_.Acquire(archive);
    // Acquire has already reset the handle when the table is full.
    if (!slot) return archive;
    *slot = nullptr;
  }
  if (!pack->Open(path)) {
    std::lock_guard<std::mutex> guard(tablesLock_);
    packs_.Release(archive);
    archive.Reset();
    return archive;
  }
  std::lock_guard<std::mutex> guard(tablesLock_);
  *packs_.Dereference(archive) = pack.release();
  return archive;
}

bool CFileSystem::SelectArchive(Handle archive) {
  // A stale or null handle leaves selected_ null, so current-file calls fall back to loose files.
  selected_ = PackOf(archive);
  return selected_ != nullptr;
}

void CFileSystem::CloseArchive(Handle archive) {
  CArchive* pack = PackOf(archive);
  if (!pack) return;
  // Cleared before the delete so that current-file calls never reach the freed pack.
  if (selected_ == pack) selected_ = nullptr;
  {
    std::lock_guard<std::mutex> guard(tablesLock_);
    packs_.Release(archive);
  }
  delete pack;
}

bool CFileSystem::Open(const char* name) {
  if (!name) return false;
  // A miss in the selected pack returns false without trying the disk, and the loose file stays as
  // it was.
  if (selected_) return selected_->Find(name);
  currentFile_.Close();
  return currentFile_.OpenRead(plat::FindFile(name));
}

bool CFileSystem::Read(void* buffer, std::uint32_t count, std::uint32_t* bytesRead) {
  if (selected_) return ReadPack(*selected_, buffer, count, bytesRead);
  return ReadFile(currentFile_, buffer, count, bytesRead);
}

std::uint32_t CFileSystem::GetSize() {
  if (selected_) return selected_->GetEntrySize();
  return Clamp32(currentFile_.Size());
}

bool CFileSystem::Close() {
  if (selected_) return false;
  currentFile_.Close();
  return true;
}

std::uint32_t CFileSystem::Seek(std::int32_t distance, int method) {
  if (selected_) return selected_->Seek(distance, method);
  return SeekFile(currentFile_, distance, method);
}

bool CFileSystem::ReadAll(const char* name, std::vector<std::uint8_t>& out) {
  out.clear();
  if (!Open(name)) return false;
  const std::uint32_t size = GetSize();
  // Checked before the resize so that a corrupt size cannot trigger a huge allocation. An empty
  // file returns true with out empty and no read.
  if (size > kMaxReadAllBytes) return false;
  out.resize(size);
  std::uint32_t got = 0;
  // got != size catches a file that shrank after GetSize, for example 100 bytes reported but 60
  // read.
  if (size > 0 && (!Read(out.data(), size, &got) || got != size)) {
    out.clear();
    return false;
  }
  return true;
}

bool CFileSystem::OpenStream(Handle& stream, const char* name) {
  if (!name) return false;
  if (!stream.IsNull()) {
    // Only a live pack handle can name an entry; a stream-file or stale handle
    // finds nothing rather than reaching a pack that is not there.
    CArchive* pack = PackOf(stream);
    return pack && pack->Find(name);
  }
  auto file = std::make_unique<CDiskFile>();
  {
    std::lock_guard<std::mutex> guard(tablesLock_);
    // Same reservation as in OpenArchive: the file is opened with the lock released.
    CDiskFile** slot = streamFiles_.Acquire(stream);
    if (!slot) return false;
    *slot = nullptr;
  }
  if (!file->OpenRead(plat::FindFile(name))) {
    std::lock_guard<std::mutex> guard(tablesLock_);
    streamFiles_.Release(stream);
    stream.Reset();
    return false;
  }
  std::lock_guard<std::mutex> guard(tablesLock_);
  *streamFiles_.Dereference(stream) = file.release();
  return true;
}

bool CFileSystem::ReadStream(Handle stream, void* buffer, std::uint32_t count, std::uint32_t* bytesRead) {
  if (stream.IsNull()) return ReadFile(currentFile_, buffer, count, bytesRead);
  // The pack table is tried before the stream table. A handle live in neither resets the count to
  // 0 and fails.
  if (CArchive* pack = PackOf(stream)) return ReadPack(*pack, buffer, count, bytesRead);
  if (CDiskFile* file = StreamFileOf(stream)) return ReadFile(*file, buffer, count, bytesRead);
  t_lastReadCount = 0;
  if (bytesRead) *bytesRead = 0;
  return false;
}

std::uint32_t CFileSystem::SeekStream(Handle stream, std::int32_t distance, int method) {
  if (stream.IsNull()) return SeekFile(currentFile_, distance, method);
  if (CArchive* pack = PackOf(stream)) return pack->Seek(distance, method);
  if (CDiskFile* file = StreamFileOf(stream)) return SeekFile(*file, distance, method);
  return kSeekFailed;
}

std::uint32_t CFileSystem::GetStreamSize(Handle stream) {
  if (stream.IsNull()) return Clamp32(currentFile_.Size());
  if (CArchive* pack = PackOf(stream)) return pack->GetEntrySize();
  if (CDiskFile* file = StreamFileOf(stream)) return Clamp32(file->Size());
  return 0;
}

bool CFileSystem::CloseStream(Handle stream) {
  CDiskFile* file = nullptr;
  {
    std::lock_guard<std::mutex> guard(tablesLock_);
    CDiskFile** slot = streamFiles_.Dereference(stream);
    // A pack handle is not live in this table, and a slot still reserved by an unfinished
    // OpenStream holds null; both are refused.
    if (!slot || !*slot) return false;
    file = *slot;
    streamFiles_.Release(stream);
  }
  delete file;
  return true;
}

std::uint32_t CFileSystem::GetLastReadCount() const { return t_lastReadCount; }

void CFileSystem::Release() {
  std::vector<CArchive*> packs;
  std::vector<CDiskFile*> files;
  {
    std::lock_guard<std::mutex> guard(tablesLock_);
    std::vector<Handle> live;
    // Handles are collected during the walk and released after it, and the objects are deleted
    // only after the lock is dropped.
    packs_.ForEachLive([&](Handle h, CArchive*& pack) {
      live.push_back(h);
      packs.push_back(pack);
    });
    for (Handle h : live) packs_.Release(h);
    live.clear();
    streamFiles_.ForEachLive([&](Handle h, CDiskFile*& file) {
      live.push_back(h);
      files.push_back(file);
    });
    for (Handle h : live) streamFiles_.Release(h);
  }
  // Reserved slots contribute null pointers, which delete ignores.
  for (CArchive* pack : packs) delete pack;
  for (CDiskFile* file : files) delete file;
  // selected_ may point at a pack deleted above, so it is cleared.
  selected_ = nullptr;
  currentFile_.Close();
}

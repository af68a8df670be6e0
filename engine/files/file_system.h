#pragma once
// The one gateway for reading game data: from the selected main pack, or from
// loose files when no pack is selected.
#include <string>

#include "engine/files/handle.h"

class CFileSystem {
 public:
  CFileSystem() = default;

  // Opens a pack by path; the null handle when it is missing or unreadable.
  Handle OpenArchive(const std::string& path);
  // Makes the pack the source of later reads; a null or stale handle selects loose files.
  void SelectArchive(Handle archive);
};

extern CFileSystem g_FileSystem;

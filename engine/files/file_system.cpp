#include "engine/files/file_system.h"

Handle CFileSystem::OpenArchive(const std::string&) { return Handle(); }

void CFileSystem::SelectArchive(Handle) {}

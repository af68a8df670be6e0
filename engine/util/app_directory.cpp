/*
 * Works out the executable's folder once, at Init, from the executable path or from a test
 * override, and keeps it as path_. Each directory change starts by making that folder current, so
 * relative folders and file paths resolve against it and not against wherever the process last
 * moved.
 */
#include "engine/util/app_directory.h"

#include <string_view>

#include "platform/message_box.h"
#include "platform/system.h"

// A path with any '/' never looks at '\': "C:\game\run.exe" gives "C:\game\", while "a\b/c" gives
// "a\b/".
std::string CAppDirectory::FolderOf(const std::string& modulePath) {
  std::size_t cut = modulePath.rfind('/');
  if (cut == std::string::npos) cut = modulePath.rfind('\\');
  if (cut == std::string::npos) return "./";
  return modulePath.substr(0, cut + 1);
}

void CAppDirectory::Init(plat::WindowToken window, plat::InstanceToken instance) {
  window_ = window;
  instance_ = instance;
  path_ = folderOverride_.empty() ? FolderOf(plat::ExecutablePath()) : folderOverride_;
}

void CAppDirectory::SetCurrent() const {
  if (!path_.empty()) plat::SetCurrentDirectory(path_);
}

bool CAppDirectory::CopyPath(char* buffer, std::size_t size) const {
  // The terminator needs one more byte: a 3-character folder needs a size of at least 4.
  if (!buffer || path_.size() >= size) return false;
  path_.copy(buffer, path_.size());
  buffer[path_.size()] = '\0';
  return true;
}

namespace {

// Folder names may use the other separator: both lead to the same folder.
std::string WithSlashes(std::string path) {
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

}  // namespace

bool CAppDirectory::SetCurrentRelative(const char* folder) const {
  SetCurrent();
  // SetCurrent has already run, so a null or empty folder still leaves the executable's folder
  // current.
  if (!folder || !*folder) return false;
  return plat::SetCurrentDirectory(WithSlashes(folder));
}

bool CAppDirectory::SetCurrentToFolderOf(const char* filePath) const {
  SetCurrent();
  if (!filePath) return false;
  const std::string path(filePath);
  std::size_t cut = path.rfind('/');
  if (cut == std::string::npos) cut = path.rfind('\\');
  if (cut == std::string::npos) return true;  // the file lies in this folder
  return plat::SetCurrentDirectory(WithSlashes(path.substr(0, cut + 1)));
}

void CAppDirectory::ShowError(const char* text) const { plat::ShowMessageBox(text ? text : "", "Error"); }

void CAppDirectory::SplitPath(const char* path, std::string& directory, std::string& name) {
  directory.clear();
  name.clear();
  if (!path) return;
  std::string_view rest(path);
  // Only a second character ':' counts as a drive: "C:\a\b.txt" gives "\a\" and "b.txt".
  if (rest.size() >= 2 && rest[1] == ':') rest.remove_prefix(2);
  const std::size_t cut = rest.find_last_of("/\\");
  if (cut != std::string_view::npos) {
    directory.assign(rest.substr(0, cut + 1));
    rest.remove_prefix(cut + 1);
  }
  name.assign(rest);
}

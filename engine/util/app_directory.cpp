#include "engine/util/app_directory.h"

#include "platform/system.h"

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

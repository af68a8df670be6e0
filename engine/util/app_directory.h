#pragma once
// The folder that holds the executable, made the current directory on request.
#include <string>

#include "platform/window_token.h"

class CAppDirectory {
 public:
  CAppDirectory() = default;

  void Init(plat::WindowToken window, plat::InstanceToken instance);
  // Makes the executable's folder current; does nothing before Init.
  void SetCurrent() const;

  // The folder, ending with its separator ("" before Init).
  const std::string& Path() const { return path_; }

  // The folder part of a module path: everything up to and including its last
  // '/', or its last '\' when it has no '/'; "./" when it has neither.
  static std::string FolderOf(const std::string& modulePath);

  // Tests run the game on a generated folder: a non-empty folder (ending with
  // its separator) takes the executable's place from the next Init on.
  static void SetFolderOverride(const std::string& folder) { folderOverride_ = folder; }

 private:
  std::string path_;
  static inline std::string folderOverride_;
  plat::WindowToken window_{};
  plat::InstanceToken instance_{};
};

extern CAppDirectory g_AppDirectory;

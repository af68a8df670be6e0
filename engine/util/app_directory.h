#pragma once
// The folder that holds the executable, made the current directory on request.
#include <cstddef>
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
  // Copies the folder into `buffer` of `size` bytes with its terminator.
  // Nothing is copied for a null buffer, nor (false) when it does not fit.
  bool CopyPath(char* buffer, std::size_t size) const;

  // Makes the executable's folder current, then changes to `folder` given
  // relative to it. False when the folder cannot be entered.
  bool SetCurrentRelative(const char* folder) const;
  // Makes the executable's folder current, then changes to the folder part
  // of `filePath` (cut after its last '/', or its last '\' when it has no
  // '/'); a path without a folder part stays in the executable's folder.
  bool SetCurrentToFolderOf(const char* filePath) const;

  // Message box with the caption "Error" (owned by the main window).
  void ShowError(const char* text) const;

  // Splits a path into its folder (with the final separator) and its file
  // name with extension; a leading drive ("C:") is dropped. Either '/' or
  // '\' separates.
  static void SplitPath(const char* path, std::string& directory, std::string& name);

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

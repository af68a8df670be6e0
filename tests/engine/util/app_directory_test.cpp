/*
 * Tests CAppDirectory, which stores the executable's folder at Init and moves the current
 * directory relative to it, along with its static path helpers. Tests that move the current
 * directory restore the saved one at the end, and those that set the static folder override clear
 * it right after Init.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "engine/util/app_directory.h"
#include "platform/message_box.h"
#include "platform/system.h"
#include "tests/engine/files/file_test_support.h"

TEST(AppDirectory, FolderIsCutAfterTheLastSlashElseBackslash) {
  EXPECT_EQ(CAppDirectory::FolderOf("C:\\Games\\Run\\game.exe"), "C:\\Games\\Run\\");
  EXPECT_EQ(CAppDirectory::FolderOf("/opt/game/bin/talvenik"), "/opt/game/bin/");
  // A forward slash wins even when backslashes come after it, so only "C:/" is kept; a bare name
  // with neither separator gets "./".
  EXPECT_EQ(CAppDirectory::FolderOf("C:/a\\b\\game.exe"), "C:/");
  EXPECT_EQ(CAppDirectory::FolderOf("game.exe"), "./");
}

TEST(AppDirectory, SetCurrentBeforeInitChangesNothingAndAfterInitGoesToTheExecutable) {
  CAppDirectory dir;
  const std::string before = plat::CurrentDirectory();
  dir.SetCurrent();
  EXPECT_EQ(plat::CurrentDirectory(), before);
  dir.Init({}, {});
  ASSERT_FALSE(dir.Path().empty());
  EXPECT_EQ(dir.Path().back(), '/');
  dir.SetCurrent();
  EXPECT_EQ(plat::CurrentDirectory() + "/", dir.Path());
  plat::SetCurrentDirectory(before);
}

TEST(AppDirectory, SplitPathGivesFolderAndFileNameWithoutTheDrive) {
  struct Case {
    const char* path;
    const char* directory;
    const char* name;
  };
  const Case cases[] = {
      {"C:\\Games\\Run\\model.x", "\\Games\\Run\\", "model.x"},
      {"data/model/hero.x", "data/model/", "hero.x"},
      {"data/model\\hero.x", "data/model\\", "hero.x"},
      {"hero.x", "", "hero.x"},
      {"data/model/", "data/model/", ""},
      {"D:x.x", "", "x.x"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    // Starting both outputs at "stale" shows that every case overwrites them, the empty and null
    // paths included, and that a drive prefix like "D:" is dropped from the folder.
    std::string directory = "stale", name = "stale";
    CAppDirectory::SplitPath(c.path, directory, name);
    EXPECT_EQ(directory, c.directory) << c.path;
    EXPECT_EQ(name, c.name) << c.path;
  }
  std::string directory = "stale", name = "stale";
  CAppDirectory::SplitPath(nullptr, directory, name);
  EXPECT_EQ(directory, "");
  EXPECT_EQ(name, "");
}

TEST(AppDirectory, CopyPathNeedsRoomForTheWholeFolder) {
  CAppDirectory dir;
  CAppDirectory::SetFolderOverride("/opt/game/");
  dir.Init({}, {});
  CAppDirectory::SetFolderOverride("");
  EXPECT_FALSE(dir.CopyPath(nullptr, 64));
  char small[10];
  std::memset(small, 'x', sizeof small);
  EXPECT_FALSE(dir.CopyPath(small, sizeof small));  // "/opt/game/" needs 11 bytes
  // A failed copy leaves the buffer unwritten.
  EXPECT_EQ(small[0], 'x');
  char fits[11];
  ASSERT_TRUE(dir.CopyPath(fits, sizeof fits));
  EXPECT_STREQ(fits, "/opt/game/");
}

TEST(AppDirectory, ChangesToFoldersBelowTheExecutablesFolder) {
  filetest::TempDir temp("talvenik-appdir-");
  // canonical resolves any links in the temporary path, so it compares equal to what
  // CurrentDirectory reports.
  const std::string root = std::filesystem::canonical(temp.Path()).string();
  std::filesystem::create_directories(root + "/data/model");
  const std::string before = plat::CurrentDirectory();
  CAppDirectory dir;
  CAppDirectory::SetFolderOverride(root + "/");
  dir.Init({}, {});
  CAppDirectory::SetFolderOverride("");

  // Backslashes in the relative folder are accepted, and the resulting directory is reported with
  // forward slashes.
  EXPECT_TRUE(dir.SetCurrentRelative("data\\model"));
  EXPECT_EQ(plat::CurrentDirectory(), root + "/data/model");
  // Relative to the executable's folder, not to the current one.
  EXPECT_TRUE(dir.SetCurrentRelative("data"));
  EXPECT_EQ(plat::CurrentDirectory(), root + "/data");
  EXPECT_FALSE(dir.SetCurrentRelative("missing"));
  // A failed change does not stay in the previous folder: the current directory ends at the
  // executable's folder, root.
  EXPECT_EQ(plat::CurrentDirectory(), root);

  // The file part is dropped and the folder is taken relative to the executable's folder, so a
  // bare file name leads to that folder itself.
  EXPECT_TRUE(dir.SetCurrentToFolderOf("data/model/hero.x"));
  EXPECT_EQ(plat::CurrentDirectory(), root + "/data/model");
  EXPECT_TRUE(dir.SetCurrentToFolderOf("data\\hero.x"));
  EXPECT_EQ(plat::CurrentDirectory(), root + "/data");
  EXPECT_TRUE(dir.SetCurrentToFolderOf("hero.x"));
  EXPECT_EQ(plat::CurrentDirectory(), root);
  EXPECT_FALSE(dir.SetCurrentToFolderOf("nowhere/hero.x"));
  EXPECT_EQ(plat::CurrentDirectory(), root);
  plat::SetCurrentDirectory(before);
}

TEST(AppDirectory, ErrorBoxHasTheCaptionError) {
  plat::ClearRecordedMessageBoxes();
  CAppDirectory dir;
  dir.ShowError("something failed");
  // The platform layer records each message box, so the test clears that record before and after
  // and checks the single entry.
  ASSERT_EQ(plat::RecordedMessageBoxes().size(), 1u);
  EXPECT_EQ(plat::RecordedMessageBoxes()[0].text, "something failed");
  EXPECT_EQ(plat::RecordedMessageBoxes()[0].caption, "Error");
  plat::ClearRecordedMessageBoxes();
}

#include <gtest/gtest.h>

#include "engine/util/app_directory.h"
#include "platform/system.h"

TEST(AppDirectory, FolderIsCutAfterTheLastSlashElseBackslash) {
  EXPECT_EQ(CAppDirectory::FolderOf("C:\\Games\\Run\\game.exe"), "C:\\Games\\Run\\");
  EXPECT_EQ(CAppDirectory::FolderOf("/opt/game/bin/talvenik"), "/opt/game/bin/");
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

// The table generator as the build runs it: it refuses what the installer
// could not safely write, and its table rebuilds every target.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/patcher/build_paths.h"
#include "tests/patcher/test_util.h"

namespace {

using patcher_test::TempDir;
using patcher_test::write_bytes;

int run(const std::string& arguments) {
  const std::string command = patcher_test::MkpatchPath() + " " + arguments + " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Mkpatch, AnswersHelpAndRefusesUnknownOptions) {
  TempDir dir;
  EXPECT_EQ(run("--help"), 0);
  EXPECT_EQ(run("-h"), 0);
  EXPECT_EQ(run("table --force " + (dir / "t.cpp") + " " + dir.path().string()), 2);
  EXPECT_FALSE(std::filesystem::exists(dir / "t.cpp"));
}

TEST(Mkpatch, WritesATableOfCheckedEntriesAndRefusesBadInput) {
  TempDir dir;
  write_bytes(dir / "a", patcher_test::random_bytes(5000, 1));
  write_bytes(dir / "b", patcher_test::bytes_of("abc"));
  const std::string files = " " + (dir / "a") + " " + (dir / "b");
  const std::string out = " " + (dir / "table.cpp") + " " + dir.path().string();

  ASSERT_EQ(run("table" + out + " talvenik.dat" + files + " talvenik.exe" + files), 0);
  std::ifstream in(dir / "table.cpp");
  std::stringstream table;
  table << in.rdbuf();
  // name, stream, stream length, source size, target size, source and target checksums
  EXPECT_NE(table.str().find("{\"talvenik.dat\", talvenik_patch_blob_0, "), std::string::npos);
  EXPECT_NE(table.str().find("u, 5000u, 3u, "), std::string::npos);
  EXPECT_NE(table.str().find(", 586u},"), std::string::npos);  // checksum of "abc"

  EXPECT_EQ(run("table" + out + " ../talvenik.dat" + files), 1);
  EXPECT_EQ(run("table" + out + " sub/talvenik.dat" + files), 1);
  EXPECT_EQ(run("table" + out + " .." + files), 1);
  EXPECT_EQ(run("table" + out + " x" + files + " x" + files), 1);  // the same name twice
  EXPECT_EQ(run("table" + out + " x " + (dir / "missing") + " " + (dir / "b")), 1);
  EXPECT_EQ(run("table" + out + " x"), 2);
}

}  // namespace

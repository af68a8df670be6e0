#include "tests/support/demo_data.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "tools/mkdata/content.h"
#include "tools/mkdata/data_set.h"

namespace demo_data {
namespace {

namespace fs = std::filesystem;

// Removes every folder made here when the test process ends.
struct TempFolders {
  std::vector<std::string> paths;
  ~TempFolders() {
    std::error_code error;
    for (const auto& path : paths) fs::remove_all(path, error);
  }
};

TempFolders& Folders() {
  static TempFolders folders;
  return folders;
}

// Generating the set takes seconds (the music is encoded), and every test
// runs in a process of its own: ctest generates it once per run (the
// DemoData fixture of tests/CMakeLists.txt) and names its folder in
// TALVENIK_DEMO_DATA. A test run some other way generates its own copy into
// a temporary folder, removed when the process ends.
std::string GeneratedFolder() {
  std::error_code error;
  if (const char* shared = std::getenv("TALVENIK_DEMO_DATA"); shared && *shared) {
    if (fs::is_directory(fs::path(shared) / "data", error)) return shared;
    std::fprintf(stderr, "demo data: %s holds no data set\n", shared);
    return {};
  }
  const std::string fresh = MakeTempFolder();
  if (fresh.empty()) return {};
  std::string message;
  if (!mkdata::WriteDataSet(mkdata::BuildContent(), fresh, message)) {
    std::fprintf(stderr, "demo data: %s\n", message.c_str());
    return {};
  }
  return fresh;
}

}  // namespace

std::string MakeTempFolder(const std::string& prefix) {
  std::error_code error;
  const fs::path base = fs::temp_directory_path(error);
  if (error) return {};
  std::string pattern = (base / (prefix + "XXXXXX")).string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (!mkdtemp(name.data())) return {};
  Folders().paths.emplace_back(name.data());
  return name.data();
}

const std::string& Folder() {
  static const std::string folder = GeneratedFolder();
  return folder;
}

bool CopyInto(const std::string& to, std::initializer_list<const char*> relativePaths) {
  if (Folder().empty()) return false;
  for (const char* relative : relativePaths) {
    const fs::path from = fs::path(Folder()) / relative;
    const fs::path target = fs::path(to) / relative;
    std::error_code error;
    if (!fs::exists(from, error)) return false;
    fs::create_directories(target.parent_path(), error);
    fs::copy(from, target, fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
    if (error) return false;
  }
  return true;
}

bool WriteFile(const std::string& path, const void* bytes, std::size_t size) {
  std::error_code error;
  fs::create_directories(fs::path(path).parent_path(), error);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
  return static_cast<bool>(out);
}

}  // namespace demo_data

#include "tests/support/demo_data.h"

#include <stdlib.h>
#include <unistd.h>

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
// runs in a process of its own: the set is kept beside the test executable,
// named after that executable's size and time, so a rebuilt generator (linked
// into it) makes a fresh one. Parallel tests race harmlessly: each writes a
// folder of its own and renames it into place; the loser discards its copy.
std::string CachedFolder() {
  std::error_code error;
  const fs::path exe = fs::read_symlink("/proc/self/exe", error);
  if (error) return {};
  const auto size = fs::file_size(exe, error);
  if (error) return {};
  const auto time = fs::last_write_time(exe, error).time_since_epoch().count();
  if (error) return {};
  const fs::path cache = exe.parent_path() / ("demo-data-" + std::to_string(size) + "-" + std::to_string(time));
  if (fs::is_directory(cache / "data", error)) return cache.string();

  const std::string fresh = MakeTempFolder();
  if (fresh.empty()) return {};
  std::string message;
  if (!mkdata::WriteDataSet(mkdata::BuildContent(), fresh, message)) {
    std::fprintf(stderr, "demo data: %s\n", message.c_str());
    return {};
  }
  const fs::path staged = cache.string() + ".part-" + std::to_string(getpid());
  fs::copy(fresh, staged, fs::copy_options::recursive, error);
  if (!error) fs::rename(staged, cache, error);
  if (error) fs::remove_all(staged, error);
  return fs::is_directory(cache / "data", error) ? cache.string() : fresh;
}

}  // namespace

std::string MakeTempFolder() {
  std::string pattern = (fs::temp_directory_path() / "talvenik-test-XXXXXX").string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (!mkdtemp(name.data())) return {};
  Folders().paths.emplace_back(name.data());
  return name.data();
}

const std::string& Folder() {
  static const std::string folder = CachedFolder();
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

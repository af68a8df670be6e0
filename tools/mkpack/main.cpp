// mkpack <folder> <pack-file>: packs every file under a folder, named by its
// path relative to the folder with '/' separators, in byte order of the names.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/files/archive.h"
#include "tools/cli_options.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  constexpr const char* kUsage = "mkpack <folder> <pack-file>";
  if (const std::optional<int> done = tools::HandleOptions(argc, argv, "mkpack", kUsage)) return *done;
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s\n", kUsage);
    return 2;
  }
  const fs::path folder = argv[1];
  const fs::path packPath = argv[2];
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    std::fprintf(stderr, "mkpack: %s is not a folder\n", folder.c_str());
    return 1;
  }

  // The pack itself may be written into the folder it packs; it is not an entry.
  const fs::path packTarget = fs::weakly_canonical(packPath, ec);
  std::vector<std::pair<std::string, std::string>> files;  // name, source
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    std::error_code same;
    if (fs::equivalent(it->path(), packTarget, same)) continue;
    files.emplace_back(fs::relative(it->path(), folder, ec).generic_string(), it->path().string());
  }
  if (ec) {
    std::fprintf(stderr, "mkpack: cannot list %s: %s\n", folder.c_str(), ec.message().c_str());
    return 1;
  }
  std::sort(files.begin(), files.end());

  CArchive pack;
  for (const auto& [name, source] : files) {
    if (!pack.AddFile(name, source)) {
      std::fprintf(stderr, "mkpack: cannot read %s\n", source.c_str());
      return 1;
    }
  }
  std::string error;
  if (!pack.Build(packPath.c_str(), &error)) {
    std::fprintf(stderr, "mkpack: %s\n", error.c_str());
    return 1;
  }
  std::printf("mkpack: %zu entries written to %s\n", files.size(), packPath.c_str());
  return 0;
}

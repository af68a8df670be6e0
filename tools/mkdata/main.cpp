// mkdata <out-dir>: writes the generated data set (both editions' main packs,
// the music pack and the loose tree) into a folder.
#include <cstdio>
#include <optional>
#include <string>

#include "tools/cli_options.h"

#include "tools/mkdata/content.h"
#include "tools/mkdata/data_set.h"

int main(int argc, char** argv) {
  constexpr const char* kUsage = "mkdata <out-dir>";
  if (const std::optional<int> done = tools::HandleOptions(argc, argv, "mkdata", kUsage)) return *done;
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s\n", kUsage);
    return 2;
  }
  const mkdata::ContentSet content = mkdata::BuildContent();
  std::string error;
  if (!mkdata::WriteDataSet(content, argv[1], error)) {
    std::fprintf(stderr, "mkdata: %s\n", error.c_str());
    return 1;
  }
  std::printf("mkdata: %zu files written to %s\n", content.Files().size(), argv[1]);
  return 0;
}

#pragma once
// The command-line rules every tool shares: --help (or -h) prints the usage
// on standard output and succeeds; any other argument that starts with '-'
// is an unknown option, refused before anything is written.
#include <cstdio>
#include <cstring>
#include <optional>

namespace tools {

// An exit code when the arguments end the run here (help or an unknown
// option), nothing when the tool goes on.
inline std::optional<int> HandleOptions(int argc, char** argv, const char* name, const char* usage) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::printf("usage: %s\n", usage);
      return 0;
    }
  }
  for (int i = 1; i < argc; ++i) {
    if (argv[i][0] == '-' && argv[i][1] != '\0') {
      std::fprintf(stderr, "%s: unknown option %s\nusage: %s\n", name, argv[i], usage);
      return 2;
    }
  }
  return std::nullopt;
}

}  // namespace tools

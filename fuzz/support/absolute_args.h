#pragma once
// For a target whose start changes the working folder (the play world moves
// into its data folder). The fuzzing engine reads the inputs of the folders
// and files named on its command line one by one, after the first input has
// run, and writes a finding where the artifact flags say, by default into
// the folder it was started in: relative names would then be read, and a
// finding written, from the target's own folder, so a hand run would replay
// nothing and say nothing. Such a target's LLVMFuzzerInitialize, which runs
// before the engine reads its arguments, makes every path among them
// absolute, and names the starting folder as the artifact prefix when none
// is given.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

namespace detail {

// The path from the starting folder; a prefix keeps its trailing separator.
inline std::string Absolute(std::string_view path) {
  std::error_code error;
  const std::filesystem::path here = std::filesystem::current_path(error);
  if (error || path.starts_with('/')) return std::string(path);
  return here.string() + "/" + std::string(path);
}

// A list of paths separated by commas, each made absolute.
inline std::string AbsoluteList(std::string_view list) {
  std::string out;
  while (true) {
    const std::size_t comma = list.find(',');
    const std::string_view item = list.substr(0, comma);
    if (!item.empty()) out += Absolute(item);
    if (comma == std::string_view::npos) return out;
    out += ',';
    list.remove_prefix(comma + 1);
  }
}

// The engine's flags that name a path read or written once inputs have run.
enum class PathFlag { ArtifactPrefix, ArtifactPath, SeedList };
struct PathFlagName {
  std::string_view prefix;
  PathFlag flag;
};
inline constexpr PathFlagName kPathFlags[] = {
    {"-artifact_prefix=", PathFlag::ArtifactPrefix},
    {"-exact_artifact_path=", PathFlag::ArtifactPath},
    {"-seed_inputs=", PathFlag::SeedList},
};

}  // namespace detail

// Rewrites argc/argv in place (the strings are kept for the process's life).
// argv[0] stays as it is. Past -ignore_remaining_args=1 the arguments are the
// target's own, and are left alone.
inline void MakePathArgumentsAbsolute(int* argc, char*** argv) {
  static std::vector<std::string> strings;
  static std::vector<char*> pointers;
  if (!argc || !argv || *argc < 1) return;
  strings.assign(*argv, *argv + *argc);
  bool artifactPrefix = false;
  for (std::size_t i = 1; i < strings.size(); ++i) {
    std::string& arg = strings[i];
    if (arg == "-ignore_remaining_args=1") break;
    if (!arg.starts_with('-')) {
      arg = detail::Absolute(arg);
      continue;
    }
    for (const detail::PathFlagName& name : detail::kPathFlags) {
      if (!arg.starts_with(name.prefix)) continue;
      const std::string value = arg.substr(name.prefix.size());
      switch (name.flag) {
        case detail::PathFlag::ArtifactPrefix:
          // An empty prefix is the starting folder, as no prefix is.
          artifactPrefix = true;
          arg = std::string(name.prefix) + detail::Absolute(value);
          break;
        case detail::PathFlag::ArtifactPath:
          if (!value.empty()) arg = std::string(name.prefix) + detail::Absolute(value);
          break;
        case detail::PathFlag::SeedList:
          // A list given as @file is read at the start; the names inside it
          // are left to whoever wrote it.
          if (!value.starts_with('@')) arg = std::string(name.prefix) + detail::AbsoluteList(value);
          break;
      }
    }
  }
  if (!artifactPrefix) strings.insert(strings.begin() + 1, "-artifact_prefix=" + detail::Absolute(""));
  pointers.clear();
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  *argc = static_cast<int>(strings.size());
  *argv = pointers.data();
}

}  // namespace fuzz

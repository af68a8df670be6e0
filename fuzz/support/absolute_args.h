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

// When `arg` is `flag` followed by a value, the value.
inline bool FlagValue(std::string_view arg, std::string_view flag, std::string_view& value) {
  if (!arg.starts_with(flag)) return false;
  value = arg.substr(flag.size());
  return true;
}

}  // namespace detail

// Rewrites argc/argv in place (the strings are kept for the process's life):
// the paths the engine reads or writes once inputs have run, that is the
// folders and files to replay, the artifact prefix and path, and a seed list.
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
    std::string_view value;
    if (!arg.starts_with('-')) {
      arg = detail::Absolute(arg);
    } else if (detail::FlagValue(arg, "-artifact_prefix=", value)) {
      // An empty prefix is the starting folder, as no prefix is.
      artifactPrefix = true;
      arg = "-artifact_prefix=" + detail::Absolute(value);
    } else if (detail::FlagValue(arg, "-exact_artifact_path=", value) && !value.empty()) {
      arg = "-exact_artifact_path=" + detail::Absolute(value);
    } else if (detail::FlagValue(arg, "-seed_inputs=", value) && !value.starts_with('@')) {
      // A list given as @file is read at the start; the names inside it are
      // left to whoever wrote it.
      arg = "-seed_inputs=" + detail::AbsoluteList(value);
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

#pragma once
// Starting the real game from a bench: the demo data with a copy of the game
// beside it, as scripts/run.sh lays it out, and the game started there as a
// new process. Each bench program includes this once.
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/mkdata/content.h"
#include "tools/mkdata/data_set.h"

namespace bench {

// The folder, made once for the run and removed at exit; empty when it could
// not be made. The game is the one built with the bench, or the build the
// environment variable `chooser` names when it is set (to compare two builds
// on one machine in one run).
inline const std::string& GameFolder(const char* chooser) {
  // Never destroyed: the removal at exit runs after the destructors of the
  // statics made before it was registered, and still needs the name.
  static const std::string& folder = *new std::string([chooser]() -> std::string {
    char pattern[] = "/tmp/talvenik-bench-XXXXXX";
    const char* made = mkdtemp(pattern);
    std::string error;
    if (!made || !mkdata::WriteDataSet(mkdata::BuildContent(), made, error)) return {};
    std::error_code failed;
    const char* chosen = std::getenv(chooser);
    std::filesystem::copy_file(chosen && *chosen ? chosen : TALVENIK_GAME_EXE,
                               std::filesystem::path(made) / "talvenik_e",
                               std::filesystem::copy_options::overwrite_existing, failed);
    if (failed) return {};
    std::atexit([] { std::filesystem::remove_all(folder); });
    return made;
  }());
  return folder;
}

// Starts the game in `folder` with these entries before the environment's
// own; its messages go nowhere when `quiet`. 0 when it could not be started.
inline pid_t StartGame(const std::string& folder, const std::vector<std::string>& extraEnvironment, bool quiet) {
  std::vector<std::string> entries(extraEnvironment);
  for (char** e = environ; *e; ++e) entries.emplace_back(*e);
  std::vector<char*> env;
  for (std::string& e : entries) env.push_back(e.data());
  env.push_back(nullptr);
  std::string program = "./talvenik_e";
  char* argv[] = {program.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  if (quiet) posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv, env.data());
  posix_spawn_file_actions_destroy(&actions);
  return spawned == 0 ? pid : 0;
}

}  // namespace bench

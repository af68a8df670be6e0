#pragma once
// Runs a program in a child process with extra environment variables.
#include <string>
#include <utility>
#include <vector>

namespace harness {

struct ProcessResult {
  int exitCode = -1;   // -1: did not run or ended by a signal
  std::string output;  // standard output and standard error together
};

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::vector<std::pair<std::string, std::string>>& env,
                         const std::string& workingDir = "");

// A fresh empty folder under the system's temporary folder, removed when the
// test process ends.
std::string MakeTempDir(const std::string& prefix);

std::string ReadTextFile(const std::string& path);

}  // namespace harness

/*
 * Each RunLog names a run.log in a temporary folder of its own. Lines reads the whole file again
 * on each call, so Count and CountContaining see what the game has written up to then; a missing
 * file gives no lines.
 */
#include "tests/support/run_log.h"

#include <sstream>

#include "tests/support/demo_data.h"
#include "tests/support/process.h"

namespace harness {

RunLog::RunLog() : path_(demo_data::MakeTempFolder() + "/run.log") {}

std::vector<std::string> RunLog::Lines() const {
  std::vector<std::string> lines;
  std::istringstream in(ReadTextFile(path_));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A line only counts when it matches `line` exactly, so a longer line that contains it is not
// counted.
int RunLog::Count(std::string_view line) const {
  int n = 0;
  for (const auto& l : Lines()) n += l == line ? 1 : 0;
  return n;
}

int RunLog::CountContaining(std::string_view text) const {
  int n = 0;
  for (const auto& l : Lines()) n += l.find(text) != std::string::npos ? 1 : 0;
  return n;
}

}  // namespace harness

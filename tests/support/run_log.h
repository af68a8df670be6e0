#pragma once
// The run log of a game started through the harness (screens, sound effects,
// music: StartOptions::logPath), kept in a fresh temporary folder and read
// back line by line.
#include <string>
#include <string_view>
#include <vector>

namespace harness {

class RunLog {
 public:
  RunLog();

  // Where the game writes the log.
  const std::string& Path() const { return path_; }
  // The lines written so far.
  std::vector<std::string> Lines() const;
  // Lines equal to `line`.
  int Count(std::string_view line) const;
  // Lines that contain `text`.
  int CountContaining(std::string_view text) const;

 private:
  std::string path_;
};

}  // namespace harness

#pragma once
// Modal error boxes. With a display they are real boxes; headless they are
// recorded so tests can read them, and every box is also written to stderr.
#include <string>
#include <vector>

namespace plat {

struct MessageBoxRecord {
  std::string text;
  std::string caption;
};

void ShowMessageBox(const std::string& text, const std::string& caption);
const std::vector<MessageBoxRecord>& RecordedMessageBoxes();
void ClearRecordedMessageBoxes();

}  // namespace plat

// Test cases share their process with the other cases of their suite
// (tests/CMakeLists.txt). Most state lives in the managers, which every case
// starts and stops through the harness; the current folder is the one piece
// of process state cases (and the installer) change directly, so each case
// ends back in the folder the program started in, even when it failed
// half-way or its folder was removed. Linked into both test programs, so it
// uses no layer of the game.
#include <gtest/gtest.h>

#include <filesystem>

namespace {

class CurrentFolderRestorer : public ::testing::EmptyTestEventListener {
 public:
  CurrentFolderRestorer() { startFolder_ = std::filesystem::current_path(error_); }

  void OnTestEnd(const ::testing::TestInfo&) override {
    if (error_) return;
    std::error_code error;
    if (std::filesystem::current_path(error) != startFolder_ || error)
      std::filesystem::current_path(startFolder_, error);
  }

 private:
  std::error_code error_;
  std::filesystem::path startFolder_;
};

// Registered before main runs; the listener list owns the listener.
const bool kRegistered = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new CurrentFolderRestorer);
  return true;
}();

}  // namespace

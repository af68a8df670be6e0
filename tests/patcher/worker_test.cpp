// The installer's worker thread against a view without a toolkit: the test's
// own thread plays the window's, running what the worker posts. Under
// ThreadSanitizer (scripts/tsan.sh) this is where the worker, the log stream
// and the progress updates meet; the toolkit's own libraries are not built
// for it, so the dialog tests stay out of that run.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "patcher/installer.h"
#include "tests/patcher/test_util.h"
#include "tools/mkpatch/delta_encoder.h"

namespace {

using patcher_test::read_bytes;
using patcher_test::TempDir;
using patcher_test::write_bytes;
using Bytes = std::vector<uint8_t>;

class QueueView final : public InstallerView {
 public:
  void set_controls_enabled(bool enabled) override { controls = enabled; }
  std::string folder_text() override { return folder; }
  void set_folder_text(const std::string& text) override { folder = text; }
  std::optional<std::string> to_file_path(const std::string& text) override { return text; }
  std::string from_file_path(const std::string& path) override { return path; }
  void set_status(const std::string& text) override { statuses.push_back(text); }
  void set_progress_range(uint32_t r) override { range = r; }
  void set_progress_position(uint32_t p) override { highest = std::max(highest, p); }
  void set_log_text(const std::string& text) override { log = text; }
  BoxAnswer message_box(BoxKind, const std::string&, const std::string&) override { return BoxAnswer::Ok; }
  std::optional<std::string> browse_for_folder(const std::string&, const std::string&) override { return std::nullopt; }
  void beep(BeepKind kind) override { beeps.push_back(kind); }
  void flash() override {}
  void start_timer() override {}
  void stop_timer() override {}
  void post_to_ui(std::function<void()> fn) override {
    std::lock_guard<std::mutex> lock(mutex_);
    posted_.push_back(std::move(fn));
  }
  void destroy_window() override {}
  void quit(uint32_t code) override { quit_code = code; }
  void terminate(int) override {}

  // Runs what was posted so far, in order, on the calling thread.
  void run_posted() {
    std::deque<std::function<void()>> batch;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      batch.swap(posted_);
    }
    for (auto& fn : batch) fn();
  }

  bool controls = true;
  std::string folder;
  std::vector<std::string> statuses;
  uint32_t range = 0;
  uint32_t highest = 0;  // the bar's furthest point
  std::string log;
  std::vector<BeepKind> beeps;
  uint32_t quit_code = 99;

 private:
  std::mutex mutex_;
  std::deque<std::function<void()>> posted_;
};

TEST(PatchWorker, RunsOnItsOwnThreadAndHandsEveryUpdateToTheWindowsThread) {
  const Bytes source = patcher_test::random_bytes(200000, 3);
  Bytes target = source;
  for (size_t i = 0; i < target.size(); i += 997) target[i] ^= 0x33;
  const Bytes delta = encode_delta(source, target);
  const PatchEntry table[] = {{"talvenik.dat", delta.data(), static_cast<uint32_t>(delta.size()),
                               static_cast<uint32_t>(source.size()), static_cast<uint32_t>(target.size()),
                               checksum(source), checksum(target)}};
  TempDir dir;
  write_bytes(dir / "talvenik.dat", source);

  QueueView view;
  InstallerState state;
  state.window = &view;
  state.job = [&](Stream* log, ProgressSink& sink, const std::string& folder) {
    return apply_patches(log, "BANNER %s\n", sink, table, folder.c_str());
  };
  installer_dialog_proc(state, InstallerEvent::Init);
  view.folder = dir.path().string();
  installer_dialog_proc(state, InstallerEvent::Patch);
  ASSERT_TRUE(installer_is_running(state));
  EXPECT_FALSE(view.controls);
  // The window's loop: posted updates and the one-second timer, until the
  // worker is seen to have ended.
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (installer_is_running(state) && std::chrono::steady_clock::now() < give_up) {
    view.run_posted();
    installer_dialog_proc(state, InstallerEvent::Timer);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_FALSE(installer_is_running(state));
  installer_dialog_proc(state, InstallerEvent::Timer);
  EXPECT_TRUE(view.controls);
  EXPECT_EQ(state.exit_code, 0u);
  EXPECT_EQ(view.statuses.back(), "Done");
  EXPECT_EQ(view.highest, target.size());
  EXPECT_EQ(view.beeps, std::vector<BeepKind>{BeepKind::Ok});
  EXPECT_NE(view.log.find("Patching files...\r\nPatch successful!\r\n"), std::string::npos);
  EXPECT_EQ(read_bytes(dir / "talvenik_e.dat"), target);
  installer_dialog_proc(state, InstallerEvent::Destroy);
  EXPECT_EQ(view.quit_code, 0u);
}

}  // namespace

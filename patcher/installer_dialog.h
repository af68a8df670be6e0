#pragma once
// The installer's window on GTK 3. It builds the controls, turns their
// signals into dialog events, and shows what the worker posts, always on
// the GTK main thread. Tests drive it in-process through the seam below.
#include <gtk/gtk.h>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "patcher/installer.h"

class InstallerDialog final : public InstallerView {
 public:
  // Builds the window (not yet shown); ok() tells whether it was made.
  InstallerDialog();
  ~InstallerDialog() override;
  InstallerDialog(const InstallerDialog&) = delete;
  InstallerDialog& operator=(const InstallerDialog&) = delete;

  bool ok() const { return window_ != nullptr; }
  // Shows the window and runs the dialog's initialisation.
  void start();
  InstallerState& state() { return state_; }
  // True once the window was closed; quit_code() is then the exit code.
  bool finished() const { return finished_; }
  uint32_t quit_code() const { return quit_code_; }

  // ---- test seam ----
  void set_folder(const std::string& utf8) { set_folder_text(utf8); }
  void press_patch();
  void press_browse();
  void press_close();
  // Runs the GTK main loop until `done` holds or the time is up.
  bool pump_until(const std::function<bool()>& done, std::chrono::milliseconds limit);
  void pump_for(std::chrono::milliseconds time);
  std::string log_text();
  std::string status_text();
  double progress_fraction();
  bool controls_enabled();
  bool timer_active() const { return timer_id_ != 0; }
  GtkWidget* window_widget() { return window_; }
  GtkWidget* log_widget() { return log_view_; }
  GtkWidget* folder_widget() { return folder_; }
  GtkWidget* progress_widget() { return progress_; }
  // When set, these answer in place of the real message box, and stand in
  // for ending the process.
  std::function<BoxAnswer(BoxKind, const std::string&, const std::string&)> answer_box;
  std::function<void(int)> on_terminate;
  int beeps_ok = 0;
  int beeps_error = 0;
  int flashes = 0;

  // ---- InstallerView ----
  void set_controls_enabled(bool enabled) override;
  std::string folder_text() override;
  void set_folder_text(const std::string& text) override;
  std::optional<std::string> to_file_path(const std::string& text) override;
  std::string from_file_path(const std::string& path) override;
  void set_status(const std::string& text) override;
  void set_progress_range(uint32_t range) override;
  void set_progress_position(uint32_t position) override;
  void set_log_text(const std::string& text) override;
  BoxAnswer message_box(BoxKind kind, const std::string& text, const std::string& caption) override;
  std::optional<std::string> browse_for_folder(const std::string& title, const std::string& start_folder) override;
  void beep(BeepKind kind) override;
  void flash() override;
  void start_timer() override;
  void stop_timer() override;
  void post_to_ui(std::function<void()> fn) override;
  void destroy_window() override;
  void quit(uint32_t exit_code) override;
  void terminate(int code) override;

  // Updates posted from any thread, run in order on the GTK main thread.
  // Shared with the idle callback so a late callback finds it closed
  // instead of a destroyed dialog.
  struct PostQueue {
    std::mutex mutex;
    std::deque<std::function<void()>> items;
    bool scheduled = false;
    bool open = true;
  };

 private:
  static gboolean on_idle(gpointer data);
  static gboolean on_timer(gpointer data);
  static gboolean on_delete(GtkWidget*, GdkEvent*, gpointer data);
  static void on_destroy(GtkWidget*, gpointer data);
  static gboolean on_key(GtkWidget*, GdkEventKey* event, gpointer data);
  static gboolean on_focus(GtkWidget*, GdkEvent*, gpointer data);

  InstallerState state_;
  std::shared_ptr<PostQueue> queue_;
  GtkWidget* window_ = nullptr;
  GtkWidget* folder_ = nullptr;
  GtkWidget* browse_ = nullptr;
  GtkWidget* log_view_ = nullptr;
  GtkWidget* status_ = nullptr;
  GtkWidget* progress_ = nullptr;
  GtkWidget* close_ = nullptr;
  GtkWidget* patch_ = nullptr;
  GtkTextMark* log_end_ = nullptr;
  guint timer_id_ = 0;
  bool in_timer_ = false;
  uint32_t range_ = 0;
  uint32_t position_ = 0;
  bool finished_ = false;
  bool destroyed_ = false;
  uint32_t quit_code_ = 0;
};

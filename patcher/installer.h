#pragma once
// The installer dialog's logic, apart from any toolkit: the dialog procedure,
// the worker thread and the log stream. The toolkit side implements
// InstallerView and feeds the dialog procedure its events.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "patcher/patch_engine.h"
#include "patcher/stream.h"

enum class BoxKind { Error, WarningYesNo };
enum class BoxAnswer { Ok, Yes, No };
enum class BeepKind { Ok, Error };

// What the dialog procedure asks of the window. Every call is made on the
// window's thread, except post_to_ui, which any thread may call.
class InstallerView {
 public:
  virtual ~InstallerView() = default;
  // Patch, Browse and the folder field together.
  virtual void set_controls_enabled(bool enabled) = 0;
  // The folder field's text (UTF-8).
  virtual std::string folder_text() = 0;
  virtual void set_folder_text(const std::string& text) = 0;
  // A UTF-8 text as a path of the file system; nothing when it cannot be one.
  virtual std::optional<std::string> to_file_path(const std::string& text) = 0;
  virtual std::string from_file_path(const std::string& path) = 0;
  virtual void set_status(const std::string& text) = 0;
  virtual void set_progress_range(uint32_t range) = 0;
  virtual void set_progress_position(uint32_t position) = 0;
  virtual void set_log_text(const std::string& text) = 0;
  virtual BoxAnswer message_box(BoxKind kind, const std::string& text, const std::string& caption) = 0;
  // The folder chooser, opened on `start_folder` (a path of the file system)
  // when that is a folder; nothing when cancelled.
  virtual std::optional<std::string> browse_for_folder(const std::string& title, const std::string& start_folder) = 0;
  virtual void beep(BeepKind kind) = 0;
  virtual void flash() = 0;
  virtual void start_timer() = 0;  // ticks every 1000 ms
  virtual void stop_timer() = 0;
  // Runs `fn` on the window's thread, after everything posted before it.
  virtual void post_to_ui(std::function<void()> fn) = 0;
  virtual void destroy_window() = 0;  // leads to the Destroy event
  virtual void quit(uint32_t exit_code) = 0;
  // Ends the process at once with `code`, leaving no half-written output.
  virtual void terminate(int code) = 0;
};

// The log: write-only text that keeps at most kLogCapacity characters, with
// line feeds shown as CR LF, refreshed into the view after each write.
constexpr size_t kLogCapacity = 4096;
constexpr size_t kLogChunk = kLogCapacity / 2;

struct LogStream {
  InstallerView* view;  // may be null: the text is then only kept
  std::mutex mutex;     // the worker writes while the window reads
  std::string text;     // never longer than kLogCapacity
};

// Appends `bytes` under the capacity rule (no refresh).
void log_stream_append(LogStream* log, const char* bytes, size_t size);
size_t log_stream_write(const void* buffer, size_t size, size_t count, void* handle);
void log_stream_refresh(LogStream* log);
int log_stream_close(void* handle);
// A Stream over a new LogStream on `view`.
Stream* log_stream_open(InstallerView* view);
LogStream* log_stream_of(Stream* stream);

// What the worker runs: apply_patches over the built-in table in the folder.
using PatchJob = std::function<int(Stream* log, ProgressSink& sink, const std::string& folder)>;

struct PatchWorker {
  std::thread thread;
  std::atomic<int> result{0};
  std::atomic<bool> finished{false};  // set by the worker once `result` holds its exit code
  bool done = false;                  // set on the window's thread, after the worker's last update
};

struct InstallerState {
  Stream* log = nullptr;
  InstallerView* window = nullptr;
  std::unique_ptr<PatchWorker> worker;  // null while no worker runs
  uint32_t exit_code = 0;
  bool timer_running = false;
  PatchJob job;  // empty: the built-in table
};

enum class InstallerEvent { Init, Browse, Patch, Close, Timer, Destroy };

void installer_dialog_proc(InstallerState& state, InstallerEvent event);
// Starts the worker on the folder in the folder field; false (after telling
// the user) when the folder cannot be opened or the thread not created.
bool start_patch_thread(InstallerState& state);
void browse_for_folder(InstallerState& state);
void confirm_stop(InstallerState& state);
void show_current_directory(InstallerState& state);
bool installer_is_running(const InstallerState& state);
// Ends the process at once with `code`, whatever the worker is doing, after
// removing the output it may be half way through writing.
[[noreturn]] void end_process_now(int code);

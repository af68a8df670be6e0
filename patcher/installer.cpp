/*
 * Runs the installer's dialog logic against an InstallerView. Each event goes through
 * installer_dialog_proc, which starts at most one worker thread and watches for it to end. The
 * worker runs the patch job and reports through a PostingSink and the log stream, which both hand
 * copies to the window's thread with post_to_ui. The log stream keeps a capped CR LF text under a
 * mutex and sends the whole text to the view after each write. A worker counts as running until
 * poll_worker, at the start of an event, sees the done flag that the worker posted after its last
 * update.
 */
#include "patcher/installer.h"

#include <unistd.h>

#include <cstdlib>
#include <new>
#include <system_error>

// ---- log stream -------------------------------------------------------------

void log_stream_append(LogStream* log, const char* bytes, size_t size) {
  // Held for the whole append, so two writers never interleave within one call.
  std::lock_guard<std::mutex> lock(log->mutex);
  size_t offset = 0;
  while (offset < size) {
    // A piece is at most kLogChunk input bytes. Even if every byte is a line feed that turns into
    // CR LF, it is at most kLogCapacity characters, so a single trim is enough to make it fit.
    const size_t take = size - offset < kLogChunk ? size - offset : kLogChunk;
    std::string chunk;
    chunk.reserve(take * 2);
    for (size_t i = 0; i < take; ++i) {
      const char c = bytes[offset + i];
      if (c == '\n') chunk += '\r';
      chunk += c;
    }
    offset += take;
    if (log->text.size() + chunk.size() > kLogCapacity) {
      // Drop the oldest lines, up to and including the first line feed
      // that makes room; with no such line feed, drop the whole text.
      const size_t excess = log->text.size() + chunk.size() - kLogCapacity;
      // The search starts at excess - 1, so erasing through cut always removes at least excess
      // characters. Example: text 4000, chunk 200, capacity 4096 gives excess 104; a line feed at
      // index 120 erases 121 characters, leaving 3879 + 200 = 4079.
      const size_t cut = log->text.find('\n', excess - 1);
      if (cut == std::string::npos) {
        log->text.clear();
      } else {
        log->text.erase(0, cut + 1);
      }
    }
    log->text += chunk;
  }
}

size_t log_stream_write(const void* buffer, size_t size, size_t count, void* handle) {
  auto* log = static_cast<LogStream*>(handle);
  // Works like fwrite: returns count on success, and 0 for an empty write or when size * count
  // would overflow size_t.
  if (size == 0 || count == 0) return 0;
  if (count > SIZE_MAX / size) return 0;
  log_stream_append(log, static_cast<const char*>(buffer), size * count);
  // The refresh comes after the append has released the mutex, because the refresh takes that same
  // mutex itself.
  log_stream_refresh(log);
  return count;
}

void log_stream_refresh(LogStream* log) {
  if (log->view == nullptr) return;
  std::string copy;
  {
    std::lock_guard<std::mutex> lock(log->mutex);
    copy = log->text;
  }
  // The text travels as a copy: the window shows it on its own thread.
  InstallerView* view = log->view;
  view->post_to_ui([view, text = std::move(copy)]() { view->set_log_text(text); });
}

int log_stream_close(void* handle) {
  delete static_cast<LogStream*>(handle);
  return 0;
}

namespace {
// Only the write and close entries are filled; the others stay null.
const StreamOps kLogOps = {nullptr, log_stream_write, nullptr, nullptr, log_stream_close};
}

Stream* log_stream_open(InstallerView* view) {
  auto* log = new (std::nothrow) LogStream;
  if (log == nullptr) return nullptr;
  log->view = view;
  Stream* stream = stream_new(&kLogOps, log);
  // When stream_new fails, the LogStream is deleted here and null is returned.
  if (stream == nullptr) delete log;
  return stream;
}

LogStream* log_stream_of(Stream* stream) {
  // A stream is recognised as a log stream by its ops table, so any other stream yields null.
  if (stream == nullptr || stream->ops != &kLogOps) return nullptr;
  return static_cast<LogStream*>(stream->handle);
}

// ---- worker -------------------------------------------------------------------

namespace {

// Progress from the worker, handed to the window's thread as copies.
class PostingSink final : public ProgressSink {
 public:
  explicit PostingSink(InstallerView* view) : view_(view) {}
  void set_status(const char* text) override {
    InstallerView* view = view_;
    // The text is copied into the lambda because the caller's buffer may be gone by the time the
    // window's thread runs it; each new status also empties the bar.
    view->post_to_ui([view, copy = std::string(text)]() {
      view->set_status(copy);
      view->set_progress_position(0);
    });
  }
  void set_range(uint32_t range) override {
    InstallerView* view = view_;
    view->post_to_ui([view, range]() {
      // The position is zeroed before the range is set, so the new range starts from an empty bar.
      view->set_progress_position(0);
      view->set_progress_range(range);
    });
  }
  void set_position(uint32_t position) override {
    InstallerView* view = view_;
    view->post_to_ui([view, position]() { view->set_progress_position(position); });
  }

 private:
  InstallerView* view_;
};

void patch_thread_main(PatchWorker* worker, Stream* log, InstallerView* view, PatchJob job, std::string folder) {
  PostingSink sink(view);
  // An empty job falls back to the built-in patch table.
  const int result =
      job ? job(log, sink, folder) : apply_patches(log, kFailureBanner, sink, builtin_patch_table(), folder.c_str());
  // The result is stored before finished, so any thread that reads finished as true also reads the
  // final result.
  worker->result.store(result);
  worker->finished.store(true);
  view->post_to_ui([view, result]() {
    view->beep(result == 0 ? BeepKind::Ok : BeepKind::Error);
    view->flash();
  });
  // Posted last, so the window sees the worker end only after every update.
  view->post_to_ui([worker]() { worker->done = true; });
}

// Notices a worker that has ended: joins it and keeps its exit code.
void poll_worker(InstallerState& state) {
  // done is set only by the worker's last posted item, so by then every update has been shown and
  // join waits at most for the thread function to return.
  if (state.worker && state.worker->done) {
    if (state.worker->thread.joinable()) state.worker->thread.join();
    // A negative result wraps around: for example, -1 becomes 4294967295.
    state.exit_code = static_cast<uint32_t>(state.worker->result.load());
    state.worker.reset();
  }
}

void error_box(InstallerState& state, const char* text) { state.window->message_box(BoxKind::Error, text, "Oh no!"); }

}  // namespace

// True from a successful start until poll_worker sees done.
bool installer_is_running(const InstallerState& state) { return state.worker != nullptr; }

void end_process_now(int code) {
  discard_pending_output();
  // _exit, not exit: static destructors must not run under a live worker.
  ::_exit(code);
}

bool start_patch_thread(InstallerState& state) {
  const std::optional<std::string> path = state.window->to_file_path(state.window->folder_text());
  // chdir both checks that the folder can be entered and makes it the current directory. A failed
  // conversion or an empty field is reported the same way, and nothing is started.
  if (!path || path->empty() || ::chdir(path->c_str()) != 0) {
    error_box(state, "Error opening folder.");
    return false;
  }
  // The engine gets the folder by its full name, so nothing depends on the
  // process-wide current directory staying put.
  std::string folder = *path;
  // If getcwd fails, the field's path is passed on as given.
  if (char* cwd = ::getcwd(nullptr, 0)) {
    folder = cwd;
    std::free(cwd);
  }
  auto worker = std::make_unique<PatchWorker>();
  try {
    // worker.get() stays valid after the unique_ptr moves into state. std::thread copies the job
    // and the folder for the new thread.
    worker->thread = std::thread(patch_thread_main, worker.get(), state.log, state.window, state.job, folder);
  } catch (const std::system_error&) {
    // The thread was never created, so the worker object can be destroyed here without a join.
    error_box(state, "Error creating patch thread.");
    return false;
  }
  state.worker = std::move(worker);
  return true;
}

void browse_for_folder(InstallerState& state) {
  const std::optional<std::string> start = state.window->to_file_path(state.window->folder_text());
  const std::optional<std::string> picked =
      state.window->browse_for_folder("Select destination folder:", start.value_or(std::string()));
  if (picked) state.window->set_folder_text(*picked);
}

void confirm_stop(InstallerState& state) {
  const BoxAnswer answer =
      state.window->message_box(BoxKind::WarningYesNo, "Are you sure you want to stop the patching process?", "Close");
  // Any answer but Yes lets the worker carry on.
  if (answer != BoxAnswer::Yes) return;
  // The worker may have finished while the question was open: then its
  // outputs are complete and its own exit code stands.
  if (state.worker && state.worker->finished.load()) {
    state.window->terminate(state.worker->result.load());
    return;
  }
  // A run stopped part way through ends with exit code 1.
  state.window->terminate(1);
}

void show_current_directory(InstallerState& state) {
  char* cwd = ::getcwd(nullptr, 0);
  if (cwd == nullptr) return;
  state.window->set_folder_text(state.window->from_file_path(cwd));
  std::free(cwd);
}

void installer_dialog_proc(InstallerState& state, InstallerEvent event) {
  // Polled first, so each event sees whether the worker is still running.
  poll_worker(state);
  InstallerView* window = state.window;
  switch (event) {
    case InstallerEvent::Init:
      state.log = log_stream_open(window);
      // This shows the new, empty text. log_stream_of yields null when the open failed.
      if (LogStream* log = log_stream_of(state.log)) log_stream_refresh(log);
      state.worker.reset();
      state.exit_code = 0;
      write_credits(state.log);
      show_current_directory(state);
      break;
    case InstallerEvent::Browse:
      if (!installer_is_running(state)) browse_for_folder(state);
      break;
    case InstallerEvent::Patch:
      if (!installer_is_running(state) && start_patch_thread(state)) {
        window->set_controls_enabled(false);
        // The timer's ticks re-enable the controls once the worker has ended, up to about a second
        // later.
        window->start_timer();
        state.timer_running = true;
      }
      break;
    case InstallerEvent::Close:
      if (installer_is_running(state)) {
        confirm_stop(state);
      } else {
        // destroy_window leads to the Destroy event below.
        window->destroy_window();
      }
      break;
    case InstallerEvent::Timer:
      if (!installer_is_running(state) && state.timer_running) {
        window->set_controls_enabled(true);
        window->stop_timer();
        state.timer_running = false;
      }
      break;
    case InstallerEvent::Destroy:
      stream_close(state.log);
      // Nulled right after closing, so later events do not reach the closed stream.
      state.log = nullptr;
      if (state.timer_running) {
        window->stop_timer();
        state.timer_running = false;
      }
      // The exit code is the last worker's result, or 0 when no worker ran.
      window->quit(state.exit_code);
      break;
  }
}

/*
 * Implements InstallerView on GTK 3. The constructor builds the window and connects the button and
 * window signals, each of which feeds an event to installer_dialog_proc. Updates from the worker
 * come in through post_to_ui into a mutex-guarded PostQueue. One idle callback at a time drains
 * that queue on the main loop, in the order the updates were posted. Once the window's destroy
 * signal has run, destroyed_ makes the view methods skip their widgets, whose pointers are stale
 * by then. Counters, hooks and pump helpers let tests drive the dialog in-process.
 */
#include "patcher/installer_dialog.h"

#include <unistd.h>

#include <algorithm>
#include <thread>

namespace {

constexpr int kDialogWidth = 390;  // 260 x 240 dialog units at 8 points
constexpr int kDialogHeight = 390;
// The folder field's width in characters: at least the dialog's own, at most
// what fits a screen.
constexpr glong kFolderMinChars = 30;
constexpr glong kFolderMaxChars = 90;

// Every signal is connected with this as its data, so the callbacks cast it back here.
InstallerDialog* self(gpointer data) { return static_cast<InstallerDialog*>(data); }

void clicked_browse(GtkButton*, gpointer data) { installer_dialog_proc(self(data)->state(), InstallerEvent::Browse); }
void clicked_patch(GtkButton*, gpointer data) { installer_dialog_proc(self(data)->state(), InstallerEvent::Patch); }
void clicked_close(GtkButton*, gpointer data) { installer_dialog_proc(self(data)->state(), InstallerEvent::Close); }

// Destroy-notify for each idle source. Each scheduled idle owns one heap copy of the shared
// pointer, which keeps the queue alive until that source is gone, even if the dialog has been
// destroyed.
void free_queue_ref(gpointer data) { delete static_cast<std::shared_ptr<InstallerDialog::PostQueue>*>(data); }

}  // namespace

InstallerDialog::InstallerDialog() : queue_(std::make_shared<PostQueue>()) {
  // Set before anything else, so the dialog procedure always reaches this view.
  state_.window = this;

  window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  // If no window could be made, every other widget pointer stays null and ok() returns false.
  if (window_ == nullptr) return;
  gtk_window_set_title(GTK_WINDOW(window_), "Talvenik English Patch Installation");
  gtk_window_set_default_size(GTK_WINDOW(window_), kDialogWidth, kDialogHeight);
  gtk_window_set_position(GTK_WINDOW(window_), GTK_WIN_POS_CENTER);
  gtk_container_set_border_width(GTK_CONTAINER(window_), 12);

  GtkWidget* column = gtk_box_new(GTK_ORIENTATION_VERTICAL, 6);
  gtk_container_add(GTK_CONTAINER(window_), column);

  GtkWidget* prompt = gtk_label_new("Install patch to folder:");
  gtk_label_set_xalign(GTK_LABEL(prompt), 0.0f);
  gtk_box_pack_start(GTK_BOX(column), prompt, FALSE, FALSE, 0);

  GtkWidget* folder_row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
  folder_ = gtk_entry_new();
  // Enter in the folder field presses the default button, Patch.
  gtk_entry_set_activates_default(GTK_ENTRY(folder_), TRUE);
  gtk_box_pack_start(GTK_BOX(folder_row), folder_, TRUE, TRUE, 0);
  browse_ = gtk_button_new_with_mnemonic("_Browse...");
  gtk_box_pack_start(GTK_BOX(folder_row), browse_, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(column), folder_row, FALSE, FALSE, 0);

  GtkWidget* scroller = gtk_scrolled_window_new(nullptr, nullptr);
  // There is never a horizontal scrollbar; long lines wrap by word, or by character where a word
  // does not fit.
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scroller), GTK_POLICY_NEVER, GTK_POLICY_ALWAYS);
  gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(scroller), GTK_SHADOW_IN);
  log_view_ = gtk_text_view_new();
  gtk_text_view_set_editable(GTK_TEXT_VIEW(log_view_), FALSE);
  gtk_text_view_set_cursor_visible(GTK_TEXT_VIEW(log_view_), FALSE);
  gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(log_view_), GTK_WRAP_WORD_CHAR);
  // Fixed-width, so the banner's drawing lines up.
  gtk_text_view_set_monospace(GTK_TEXT_VIEW(log_view_), TRUE);
  GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(log_view_));
  GtkTextIter end;
  gtk_text_buffer_get_end_iter(buffer, &end);
  // Right gravity keeps the mark at the end when text is inserted there; set_log_text moves it to
  // the end in any case.
  log_end_ = gtk_text_buffer_create_mark(buffer, "log-end", &end, FALSE);
  gtk_container_add(GTK_CONTAINER(scroller), log_view_);
  gtk_box_pack_start(GTK_BOX(column), scroller, TRUE, TRUE, 0);

  status_ = gtk_label_new("Ready");
  gtk_label_set_xalign(GTK_LABEL(status_), 0.0f);
  gtk_label_set_ellipsize(GTK_LABEL(status_), PANGO_ELLIPSIZE_END);
  gtk_box_pack_start(GTK_BOX(column), status_, FALSE, FALSE, 0);

  progress_ = gtk_progress_bar_new();
  gtk_box_pack_start(GTK_BOX(column), progress_, FALSE, FALSE, 0);

  GtkWidget* button_row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
  close_ = gtk_button_new_with_mnemonic("_Close");
  gtk_box_pack_start(GTK_BOX(button_row), close_, FALSE, FALSE, 0);
  patch_ = gtk_button_new_with_mnemonic("_Patch");
  // Packed from the end, so Patch sits at the right and Close at the left.
  gtk_box_pack_end(GTK_BOX(button_row), patch_, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(column), button_row, FALSE, FALSE, 0);

  // Enter presses Patch, Esc presses Close, as in any dialog.
  gtk_widget_set_can_default(patch_, TRUE);
  gtk_window_set_default(GTK_WINDOW(window_), patch_);

  g_signal_connect(browse_, "clicked", G_CALLBACK(clicked_browse), this);
  g_signal_connect(patch_, "clicked", G_CALLBACK(clicked_patch), this);
  g_signal_connect(close_, "clicked", G_CALLBACK(clicked_close), this);
  // Closing the window from its title bar comes in here as a Close event.
  g_signal_connect(window_, "delete-event", G_CALLBACK(on_delete), this);
  g_signal_connect(window_, "destroy", G_CALLBACK(on_destroy), this);
  g_signal_connect(window_, "key-press-event", G_CALLBACK(on_key), this);
  g_signal_connect(window_, "focus-in-event", G_CALLBACK(on_focus), this);
}

InstallerDialog::~InstallerDialog() {
  // A worker still running (only ever in tests) finishes before its window goes.
  if (state_.worker && state_.worker->thread.joinable()) state_.worker->thread.join();
  state_.worker.reset();
  {
    std::lock_guard<std::mutex> lock(queue_->mutex);
    // Closed, any idle source still pending finds open false and runs nothing, and later posts are
    // dropped.
    queue_->open = false;
    queue_->items.clear();
  }
  // Destroying the window emits destroy, which runs on_destroy and so the Destroy event, and that
  // stops the timer through stop_timer.
  if (!destroyed_ && window_ != nullptr) gtk_widget_destroy(window_);
  // Removes a timer that the Destroy event did not stop.
  if (timer_id_ != 0) g_source_remove(timer_id_);
  timer_id_ = 0;
}

void InstallerDialog::start() {
  gtk_widget_show_all(window_);
  // Init runs after the window is shown and fills the log and the folder field.
  installer_dialog_proc(state_, InstallerEvent::Init);
}

// ---- signals ------------------------------------------------------------------

gboolean InstallerDialog::on_delete(GtkWidget*, GdkEvent*, gpointer data) {
  installer_dialog_proc(self(data)->state_, InstallerEvent::Close);
  return TRUE;  // the dialog procedure decides whether the window goes
}

void InstallerDialog::on_destroy(GtkWidget*, gpointer data) {
  InstallerDialog* dialog = self(data);
  // The Destroy event is handled only once. From here on the widgets are gone, which is why the
  // view methods check destroyed_.
  if (dialog->destroyed_) return;
  dialog->destroyed_ = true;
  installer_dialog_proc(dialog->state_, InstallerEvent::Destroy);
}

gboolean InstallerDialog::on_key(GtkWidget*, GdkEventKey* event, gpointer data) {
  // Any other key returns FALSE and goes on to the focused widget.
  if (event->keyval != GDK_KEY_Escape) return FALSE;
  installer_dialog_proc(self(data)->state_, InstallerEvent::Close);
  return TRUE;
}

gboolean InstallerDialog::on_focus(GtkWidget*, GdkEvent*, gpointer data) {
  InstallerDialog* dialog = self(data);
  // Clears the urgency hint that flash sets.
  if (!dialog->destroyed_) gtk_window_set_urgency_hint(GTK_WINDOW(dialog->window_), FALSE);
  return FALSE;
}

gboolean InstallerDialog::on_timer(gpointer data) {
  InstallerDialog* dialog = self(data);
  // in_timer_ tells stop_timer that it is running inside this tick, where it only zeroes
  // timer_id_, and the tick then ends the source by returning G_SOURCE_REMOVE.
  dialog->in_timer_ = true;
  installer_dialog_proc(dialog->state_, InstallerEvent::Timer);
  dialog->in_timer_ = false;
  return dialog->timer_id_ != 0 ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
}

gboolean InstallerDialog::on_idle(gpointer data) {
  const std::shared_ptr<PostQueue>& queue = *static_cast<std::shared_ptr<PostQueue>*>(data);
  std::deque<std::function<void()>> items;
  {
    std::lock_guard<std::mutex> lock(queue->mutex);
    // scheduled is cleared under the lock before the swap, so a post that comes in while these
    // items run schedules a new idle.
    queue->scheduled = false;
    if (!queue->open) return G_SOURCE_REMOVE;
    items.swap(queue->items);
  }
  // The items run outside the lock, so an item can post again without a deadlock.
  for (auto& item : items) item();
  return G_SOURCE_REMOVE;
}

// ---- InstallerView --------------------------------------------------------------

void InstallerDialog::set_controls_enabled(bool enabled) {
  // The widget pointers are stale after destroy, so each setter stops here.
  if (destroyed_) return;
  gtk_widget_set_sensitive(patch_, enabled);
  gtk_widget_set_sensitive(browse_, enabled);
  gtk_widget_set_sensitive(folder_, enabled);
}

std::string InstallerDialog::folder_text() {
  if (destroyed_) return std::string();
  return gtk_entry_get_text(GTK_ENTRY(folder_));
}

void InstallerDialog::set_folder_text(const std::string& text) {
  if (destroyed_) return;
  gtk_entry_set_text(GTK_ENTRY(folder_), text.c_str());
  // Wide enough for the whole path (the window grows with it), up to a
  // limit past which the field scrolls.
  const glong length = g_utf8_strlen(text.c_str(), -1);
  gtk_entry_set_width_chars(GTK_ENTRY(folder_),
                            static_cast<gint>(std::clamp<glong>(length + 2, kFolderMinChars, kFolderMaxChars)));
}

std::optional<std::string> InstallerDialog::to_file_path(const std::string& text) {
  // Converts to the file system's encoding; a failed conversion gives null and so nullopt.
  gchar* path = g_filename_from_utf8(text.c_str(), static_cast<gssize>(text.size()), nullptr, nullptr, nullptr);
  if (path == nullptr) return std::nullopt;
  std::string result(path);
  g_free(path);
  return result;
}

std::string InstallerDialog::from_file_path(const std::string& path) {
  // The result is UTF-8 for display, even for a path that cannot be decoded.
  gchar* text = g_filename_display_name(path.c_str());
  std::string result(text);
  g_free(text);
  return result;
}

void InstallerDialog::set_status(const std::string& text) {
  if (destroyed_) return;
  // Status text from the worker may not be valid UTF-8, and a GTK label takes only UTF-8.
  gchar* valid = g_utf8_make_valid(text.c_str(), static_cast<gssize>(text.size()));
  gtk_label_set_text(GTK_LABEL(status_), valid);
  g_free(valid);
}

void InstallerDialog::set_progress_range(uint32_t range) {
  // Both values are kept even after destroy, and the bar is redrawn with the position already
  // held.
  range_ = range;
  set_progress_position(position_);
}

void InstallerDialog::set_progress_position(uint32_t position) {
  position_ = position;
  if (destroyed_) return;
  // A zero range shows an empty bar instead of dividing by zero. Example: 30 of 120 gives 0.25;
  // 150 of 120 is capped at 1.0.
  double fraction = range_ == 0 ? 0.0 : static_cast<double>(position_) / static_cast<double>(range_);
  if (fraction > 1.0) fraction = 1.0;
  gtk_progress_bar_set_fraction(GTK_PROGRESS_BAR(progress_), fraction);
}

void InstallerDialog::set_log_text(const std::string& text) {
  if (destroyed_) return;
  GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(log_view_));
  // The log keeps bytes; the view takes only valid UTF-8.
  gchar* valid = g_utf8_make_valid(text.c_str(), static_cast<gssize>(text.size()));
  // Each call replaces the whole buffer, because every refresh carries the full capped log.
  gtk_text_buffer_set_text(buffer, valid, -1);
  g_free(valid);
  // The whole text, scrolled to its end: after a failed run the failure lines
  // are above the banner and the summary, a scroll away.
  GtkTextIter end;
  gtk_text_buffer_get_end_iter(buffer, &end);
  gtk_text_buffer_move_mark(buffer, log_end_, &end);
  // Queued until the new text is laid out, then aligned to the bottom.
  gtk_text_view_scroll_to_mark(GTK_TEXT_VIEW(log_view_), log_end_, 0.0, TRUE, 0.0, 1.0);
}

BoxAnswer InstallerDialog::message_box(BoxKind kind, const std::string& text, const std::string& caption) {
  // A test hook answers instead of a real box.
  if (answer_box) return answer_box(kind, text, caption);
  const bool question = kind == BoxKind::WarningYesNo;
  // gtk_dialog_run runs a nested main loop, so posted updates keep arriving while the box is open;
  // confirm_stop relies on this when it checks finished. With the window destroyed, the box has no
  // parent.
  GtkWidget* box =
      gtk_message_dialog_new(destroyed_ ? nullptr : GTK_WINDOW(window_),
                             static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
                             question ? GTK_MESSAGE_WARNING : GTK_MESSAGE_ERROR,
                             question ? GTK_BUTTONS_YES_NO : GTK_BUTTONS_OK, "%s", text.c_str());
  gtk_window_set_title(GTK_WINDOW(box), caption.c_str());
  const gint response = gtk_dialog_run(GTK_DIALOG(box));
  gtk_widget_destroy(box);
  if (!question) return BoxAnswer::Ok;
  // Any response but Yes, including closing the box, counts as No.
  return response == GTK_RESPONSE_YES ? BoxAnswer::Yes : BoxAnswer::No;
}

std::optional<std::string> InstallerDialog::browse_for_folder(const std::string& title,
                                                              const std::string& start_folder) {
  for (;;) {
    GtkWidget* chooser = gtk_file_chooser_dialog_new(title.c_str(), destroyed_ ? nullptr : GTK_WINDOW(window_),
                                                     GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER, "_Cancel",
                                                     GTK_RESPONSE_CANCEL, "_Select", GTK_RESPONSE_ACCEPT, nullptr);
    // Local-only, so the pick can be read back as a file name.
    gtk_file_chooser_set_local_only(GTK_FILE_CHOOSER(chooser), TRUE);
    // Opened where the field points, not on the toolkit's recent files.
    if (!start_folder.empty() && g_file_test(start_folder.c_str(), G_FILE_TEST_IS_DIR)) {
      gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(chooser), start_folder.c_str());
    }
    const gint response = gtk_dialog_run(GTK_DIALOG(chooser));
    // The file name is read before the chooser is destroyed; it is null for a pick that has no
    // local path.
    gchar* path = response == GTK_RESPONSE_ACCEPT ? gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(chooser)) : nullptr;
    gtk_widget_destroy(chooser);
    if (response != GTK_RESPONSE_ACCEPT) return std::nullopt;
    // A pick that is no local folder: ask again.
    if (path == nullptr) continue;
    // Turned into display text for the field; to_file_path turns it back when the patch starts.
    std::string text = from_file_path(path);
    g_free(path);
    return text;
  }
}

void InstallerDialog::beep(BeepKind kind) {
  (kind == BeepKind::Ok ? beeps_ok : beeps_error) += 1;
  if (GdkDisplay* display = gdk_display_get_default()) gdk_display_beep(display);
}

void InstallerDialog::flash() {
  ++flashes;
  // Cleared again when the window gets the focus.
  if (!destroyed_) gtk_window_set_urgency_hint(GTK_WINDOW(window_), TRUE);
}

void InstallerDialog::start_timer() {
  // Only one timer at a time: a second start does nothing while one runs.
  if (timer_id_ == 0) timer_id_ = g_timeout_add(1000, on_timer, this);
}

void InstallerDialog::stop_timer() {
  if (timer_id_ == 0) return;
  // Inside its own tick the timer ends by returning G_SOURCE_REMOVE.
  if (!in_timer_) g_source_remove(timer_id_);
  // Zeroed in both cases, so on_timer returns G_SOURCE_REMOVE if this ran inside the tick.
  timer_id_ = 0;
}

// Called from any thread. At most one idle source is pending; later posts join its batch, so items
// run in the order they were posted.
void InstallerDialog::post_to_ui(std::function<void()> fn) {
  std::lock_guard<std::mutex> lock(queue_->mutex);
  if (!queue_->open) return;
  queue_->items.push_back(std::move(fn));
  if (!queue_->scheduled) {
    queue_->scheduled = true;
    g_idle_add_full(G_PRIORITY_DEFAULT, on_idle, new std::shared_ptr<PostQueue>(queue_), free_queue_ref);
  }
}

void InstallerDialog::destroy_window() {
  // Emits destroy, which leads to on_destroy and the Destroy event.
  if (!destroyed_) gtk_widget_destroy(window_);
}

void InstallerDialog::quit(uint32_t exit_code) {
  quit_code_ = exit_code;
  finished_ = true;
  // gtk_main_quit is called only inside gtk_main; tests that pump events by hand run at level 0
  // and read finished() instead.
  if (gtk_main_level() > 0) gtk_main_quit();
}

void InstallerDialog::terminate(int code) {
  // A test hook takes the place of ending the process; otherwise end_process_now does not return.
  if (on_terminate) {
    on_terminate(code);
    return;
  }
  end_process_now(code);
}

// ---- test seam ------------------------------------------------------------------

void InstallerDialog::press_patch() { gtk_button_clicked(GTK_BUTTON(patch_)); }
void InstallerDialog::press_browse() { gtk_button_clicked(GTK_BUTTON(browse_)); }
void InstallerDialog::press_close() { gtk_button_clicked(GTK_BUTTON(close_)); }

bool InstallerDialog::pump_until(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    g_usleep(2000);
  }
}

void InstallerDialog::pump_for(std::chrono::milliseconds time) {
  // The condition never holds, so this pumps for the whole time.
  pump_until([] { return false; }, time);
}

std::string InstallerDialog::log_text() {
  if (destroyed_) return std::string();
  GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(log_view_));
  GtkTextIter start;
  GtkTextIter end;
  gtk_text_buffer_get_bounds(buffer, &start, &end);
  gchar* text = gtk_text_buffer_get_text(buffer, &start, &end, FALSE);
  // The view's text comes back after UTF-8 repair, with line feeds still stored as CR LF.
  std::string result(text);
  g_free(text);
  return result;
}

std::string InstallerDialog::status_text() {
  return destroyed_ ? std::string() : std::string(gtk_label_get_text(GTK_LABEL(status_)));
}

double InstallerDialog::progress_fraction() {
  return destroyed_ ? 0.0 : gtk_progress_bar_get_fraction(GTK_PROGRESS_BAR(progress_));
}

bool InstallerDialog::controls_enabled() {
  if (destroyed_) return false;
  // True only when Patch, Browse and the folder field are all enabled.
  return gtk_widget_get_sensitive(patch_) && gtk_widget_get_sensitive(browse_) && gtk_widget_get_sensitive(folder_);
}

// The installer's window under a real X server (the test command runs these
// under xvfb-run); without a display they are skipped.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <sys/wait.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "patcher/installer_dialog.h"
#include "tests/patcher/build_paths.h"
#include "tests/patcher/test_util.h"

// The toolkit's libraries keep caches for the life of the process; they are
// not leaks of ours.
extern "C" const char* __lsan_default_suppressions() {
  // Each "leak:" line makes LeakSanitizer ignore leaks whose stack passes through the named
  // library.
  return "leak:libfontconfig.so\n"
         "leak:libgtk-3.so\n"
         "leak:libgdk-3.so\n"
         "leak:libglib-2.0.so\n"
         "leak:libgobject-2.0.so\n"
         "leak:libgio-2.0.so\n"
         "leak:libpango-1.0.so\n"
         "leak:libpangoft2-1.0.so\n"
         "leak:libcairo.so\n"
         "leak:libX11.so\n";
}

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using patcher_test::read_bytes;
using patcher_test::TempDir;
using patcher_test::write_bytes;

// Each test gets a display (or is skipped), a toolkit set up once, and a temporary folder holding
// copies of the demo game files.
class InstallerDialogTest : public testing::Test {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    // Skipping in SetUp also skips the test body.
    if (display == nullptr || *display == '\0') GTEST_SKIP() << "no DISPLAY: run under xvfb-run";
    // Quiet and self-contained under Xvfb: no accessibility bus, no settings daemon.
    ::setenv("NO_AT_BRIDGE", "1", 1);
    ::setenv("GSETTINGS_BACKEND", "memory", 1);
    // gtk_init_check reports failure instead of ending the process when no display opens.
    ASSERT_TRUE(gtk_init_check(nullptr, nullptr));
    // Copies, so a test may change or delete them without touching the build's demo folder.
    for (const char* name : {"talvenik.dat", "talvenik.exe"}) {
      fs::copy_file(fs::path(patcher_test::DemoDir()) / name, folder.path() / name);
    }
  }

  // Runs `answer` on the first new toplevel of type `type` once it is shown.
  static void when_shown(GType type, std::function<void(GtkWidget*)> answer) {
    // Heap-allocated because it must outlive this call; it is deleted only once a matching window
    // has been answered.
    struct Watch {
      GType type;
      std::function<void(GtkWidget*)> answer;
    };
    auto* watch = new Watch{type, std::move(answer)};
    // Polls every 50 ms on the main loop. It therefore fires only while something pumps that loop,
    // such as the modal loop inside press_browse or press_patch.
    g_timeout_add(
        50,
        [](gpointer data) -> gboolean {
          auto* w = static_cast<Watch*>(data);
          GList* toplevels = gtk_window_list_toplevels();
          GtkWidget* found = nullptr;
          for (GList* it = toplevels; it != nullptr; it = it->next) {
            GtkWidget* widget = GTK_WIDGET(it->data);
            // Hidden windows are ignored, so a window that exists but is not yet shown is not
            // answered too early.
            if (G_TYPE_CHECK_INSTANCE_TYPE(widget, w->type) && gtk_widget_get_visible(widget)) found = widget;
          }
          g_list_free(toplevels);
          if (found == nullptr) return G_SOURCE_CONTINUE;
          w->answer(found);
          delete w;
          return G_SOURCE_REMOVE;
        },
        watch);
  }

  bool run_until_idle(InstallerDialog& dialog) {
    // Both conditions are waited on, because the worker ending and the window noticing it and
    // re-enabling its controls are separate steps.
    return dialog.pump_until([&] { return !installer_is_running(dialog.state()) && dialog.controls_enabled(); }, 20s);
  }

  // The folder each test patches; SetUp puts the demo files in it.
  TempDir folder;
};

// Without a display the installer says first that there is none, then its
// own start-up message, and fails.
TEST(InstallerWithoutDisplay, SaysWhatFailedBeforeItsOwnMessage) {
  const std::string command =
      "env -u DISPLAY -u WAYLAND_DISPLAY GDK_BACKEND=x11 " + patcher_test::InstallerPath() + " 2>&1 >/dev/null";
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char chunk[256];
  while (const size_t n = std::fread(chunk, 1, sizeof chunk, pipe)) output.append(chunk, n);
  const int status = ::pclose(pipe);
  // A normal exit is required first, so a crash by signal is not read as an exit code.
  ASSERT_TRUE(WIFEXITED(status)) << output;
  EXPECT_EQ(WEXITSTATUS(status), 1) << output;
  EXPECT_EQ(output,
            "patch_installer: cannot open a display (DISPLAY is not set)\n"
            "Error initializing controls.\n");
}

TEST_F(InstallerDialogTest, ChooseAFolderPatchAndClose) {
  InstallerDialog dialog;
  ASSERT_TRUE(dialog.ok());
  dialog.start();
  // Lets the window map and its first texts appear before they are read.
  dialog.pump_for(100ms);
  EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(dialog.window_widget())), "Talvenik English Patch Installation");
  EXPECT_EQ(dialog.status_text(), "Ready");
  // rfind from position 0 is a prefix test; log lines end in "\r\n".
  EXPECT_EQ(dialog.log_text().rfind("Talvenik English Patch 1.0\r\n", 0), 0u);
  // The folder field starts at the process's working directory.
  EXPECT_EQ(dialog.state().window->folder_text(), fs::current_path().string());
  EXPECT_TRUE(dialog.controls_enabled());

  // The field is wide enough for the whole of a long path.
  const std::string start = (folder.path() / "a folder whose name makes the path longer than most").string();
  fs::create_directory(start);
  dialog.set_folder(start);
  dialog.pump_for(100ms);
  GdkRectangle area;
  // The entry's layout width must fit its text area, so the whole path shows without scrolling.
  gtk_entry_get_text_area(GTK_ENTRY(dialog.folder_widget()), &area);
  int text_width = 0;
  pango_layout_get_pixel_size(gtk_entry_get_layout(GTK_ENTRY(dialog.folder_widget())), &text_width, nullptr);
  EXPECT_LE(text_width, area.width) << start;

  // The folder comes from the toolkit's own folder chooser, opened on the
  // folder in the field.
  const std::string chosen = folder.path().string();
  std::string chooser_title;
  std::string opened_on;
  struct Pick {
    GtkWidget* chooser;
    std::string* opened_on;
    const std::string* chosen;
  } pick{nullptr, &opened_on, &chosen};
  // Answered in two steps 300 ms apart. The chooser has loaded its first folder when it is read,
  // and the chosen folder is set before the accept.
  when_shown(GTK_TYPE_FILE_CHOOSER_DIALOG, [&](GtkWidget* chooser) {
    chooser_title = gtk_window_get_title(GTK_WINDOW(chooser));
    pick.chooser = chooser;
    // Once the chooser has loaded the folder it opened on: note it, pick
    // another, and accept.
    g_timeout_add(
        300,
        [](gpointer data) -> gboolean {
          auto* p = static_cast<Pick*>(data);
          gchar* current = gtk_file_chooser_get_current_folder(GTK_FILE_CHOOSER(p->chooser));
          *p->opened_on = current == nullptr ? "" : current;
          g_free(current);
          gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(p->chooser), p->chosen->c_str());
          g_timeout_add(
              300,
              [](gpointer chooser) -> gboolean {
                gtk_dialog_response(GTK_DIALOG(chooser), GTK_RESPONSE_ACCEPT);
                return G_SOURCE_REMOVE;
              },
              p->chooser);
          return G_SOURCE_REMOVE;
        },
        &pick);
  });
  // Blocks in the chooser's own loop, where the timeouts above run.
  dialog.press_browse();
  EXPECT_EQ(chooser_title, "Select destination folder:");
  EXPECT_EQ(opened_on, start);
  EXPECT_EQ(dialog.state().window->folder_text(), chosen);

  dialog.press_patch();
  // Pressing Patch disables the controls and starts the timer at once, before any pumping.
  EXPECT_FALSE(dialog.controls_enabled());
  EXPECT_TRUE(dialog.timer_active());
  // The progress bar moves while the worker runs.
  double most = 0.0;
  // A plain function pointer (the unary + on the lambda) records the highest fraction seen across
  // every change while the worker runs.
  g_signal_connect(dialog.progress_widget(), "notify::fraction",
                   G_CALLBACK(+[](GObject* bar, GParamSpec*, gpointer data) {
                     double& m = *static_cast<double*>(data);
                     m = std::max(m, gtk_progress_bar_get_fraction(GTK_PROGRESS_BAR(bar)));
                   }),
                   &most);
  ASSERT_TRUE(run_until_idle(dialog));
  EXPECT_DOUBLE_EQ(most, 1.0);
  // After the run the bar reads 0, so only the recorded maximum proves it reached 1.
  EXPECT_EQ(dialog.progress_fraction(), 0.0);  // "Done" puts the bar back
  EXPECT_FALSE(dialog.timer_active());
  const std::string log = dialog.log_text();
  EXPECT_NE(log.find("Patching files...\r\nPatch successful!\r\n"), std::string::npos) << log;
  EXPECT_EQ(dialog.status_text(), "Done");
  EXPECT_EQ(dialog.beeps_ok, 1);
  EXPECT_EQ(read_bytes(folder / "talvenik_e.dat"), read_bytes(patcher_test::PackTarget()));
  EXPECT_EQ(read_bytes(folder / "talvenik_e.exe"), read_bytes(patcher_test::ExeTarget()));

  dialog.press_close();
  EXPECT_TRUE(dialog.finished());
  // Closing after a successful run gives quit code 0.
  EXPECT_EQ(dialog.quit_code(), 0u);
}

TEST_F(InstallerDialogTest, MismatchedFileIsCopiedUnderItsNewNameAndTheRunFails) {
  std::vector<uint8_t> pack = read_bytes(folder / "talvenik.dat");
  ASSERT_FALSE(pack.empty());
  // Flipping one bit in the middle makes the file fail its checksum.
  pack[pack.size() / 2] ^= 0x01;
  write_bytes(folder / "talvenik.dat", pack);

  InstallerDialog dialog;
  dialog.start();
  dialog.set_folder(folder.path().string());
  dialog.press_patch();
  ASSERT_TRUE(run_until_idle(dialog));
  const std::string log = dialog.log_text();
  EXPECT_NE(log.find("Error patching file(s):\r\ntalvenik.dat (wrong checksum)\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("Error: Error patching file(s).\r\n1 file(s) affected.\r\n"), std::string::npos) << log;
  EXPECT_EQ(dialog.beeps_error, 1);
  // A file with the wrong checksum is copied unchanged under its new name, while the other file is
  // still patched.
  EXPECT_EQ(read_bytes(folder / "talvenik_e.dat"), pack);
  EXPECT_EQ(read_bytes(folder / "talvenik_e.exe"), read_bytes(patcher_test::ExeTarget()));

  // Closing by the window's close button gives the failed run's code.
  gtk_window_close(GTK_WINDOW(dialog.window_widget()));
  // The close button goes through the window's delete path, so the loop is pumped until the dialog
  // reports it has finished.
  ASSERT_TRUE(dialog.pump_until([&] { return dialog.finished(); }, 5s));
  EXPECT_EQ(dialog.quit_code(), 1u);
}

TEST_F(InstallerDialogTest, AFolderThatCannotBeOpenedIsReportedAndNothingStarts) {
  InstallerDialog dialog;
  dialog.start();
  for (const std::string& bad :
       {std::string(), (folder.path() / "no such folder").string(), (folder.path() / "talvenik.dat").string()}) {
    dialog.set_folder(bad);
    std::string title;
    std::string text;
    // The real message box, answered as a user would.
    when_shown(GTK_TYPE_MESSAGE_DIALOG, [&](GtkWidget* box) {
      title = gtk_window_get_title(GTK_WINDOW(box));
      gchar* shown = nullptr;
      g_object_get(box, "text", &shown, nullptr);
      text = shown == nullptr ? "" : shown;
      g_free(shown);
      gtk_dialog_response(GTK_DIALOG(box), GTK_RESPONSE_OK);
    });
    dialog.press_patch();
    EXPECT_EQ(title, "Oh no!") << bad;
    EXPECT_EQ(text, "Error opening folder.") << bad;
    EXPECT_FALSE(installer_is_running(dialog.state()));
    EXPECT_TRUE(dialog.controls_enabled());
    EXPECT_FALSE(dialog.timer_active());
  }
  // No refused folder led to any output file.
  EXPECT_FALSE(fs::exists(folder / "talvenik_e.dat"));
}

TEST_F(InstallerDialogTest, ClosingDuringWorkAsksFirst) {
  std::mutex mutex;
  std::condition_variable changed;
  bool release = false;
  InstallerDialog dialog;
  // Stands in for the real patching: it logs, sets a status, then blocks the worker thread until
  // release is set.
  dialog.state().job = [&](Stream* log, ProgressSink& sink, const std::string&) {
    stream_puts(log, "working\n");
    sink.set_status("Patching talvenik.dat...");
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [&] { return release; });
    return 0;
  };
  std::vector<std::string> asked;
  BoxAnswer answer = BoxAnswer::No;
  // Replaces the message box. It records "caption: text" for each question and gives the answer
  // chosen at that moment.
  dialog.answer_box = [&](BoxKind kind, const std::string& text, const std::string& caption) {
    EXPECT_EQ(kind, BoxKind::WarningYesNo);
    asked.push_back(caption + ": " + text);
    return answer;
  };
  std::vector<int> terminated;
  // Records exit codes instead of ending the test process.
  dialog.on_terminate = [&](int code) { terminated.push_back(code); };
  dialog.start();
  dialog.set_folder(folder.path().string());
  dialog.press_patch();
  // The status coming through proves the worker has started and is now blocked.
  ASSERT_TRUE(dialog.pump_until([&] { return dialog.status_text() == "Patching talvenik.dat..."; }, 5s));

  // Browse is ignored while the worker runs.
  dialog.press_browse();
  // No: the run goes on.
  dialog.press_close();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], "Close: Are you sure you want to stop the patching process?");
  EXPECT_TRUE(terminated.empty());
  EXPECT_FALSE(dialog.finished());
  EXPECT_TRUE(installer_is_running(dialog.state()));
  // Yes, through the window's close button: the process is to end with code 1.
  answer = BoxAnswer::Yes;
  // Answering Yes while the run is unfinished ends with code 1.
  gtk_window_close(GTK_WINDOW(dialog.window_widget()));
  dialog.pump_for(50ms);
  EXPECT_EQ(asked.size(), 2u);
  EXPECT_EQ(terminated, std::vector<int>{1});

  {
    // The worker is released under the mutex so the wait sees the change; it is then let finish
    // before the dialog is destroyed.
    std::lock_guard<std::mutex> lock(mutex);
    release = true;
  }
  changed.notify_all();
  ASSERT_TRUE(run_until_idle(dialog));
  // The job's "\n" is shown as "\r\n" in the log.
  EXPECT_NE(dialog.log_text().find("working\r\n"), std::string::npos);
  dialog.press_close();
  EXPECT_TRUE(dialog.finished());
  // Once the run is over, Close does not ask again, so the count stays at 2.
  EXPECT_EQ(asked.size(), 2u);
}

TEST_F(InstallerDialogTest, YesAfterTheWorkerHasFinishedKeepsItsExitCode) {
  InstallerDialog dialog;
  dialog.state().job = [&](Stream*, ProgressSink&, const std::string&) { return 0; };
  dialog.answer_box = [&](BoxKind, const std::string&, const std::string&) { return BoxAnswer::Yes; };
  std::vector<int> terminated;
  dialog.on_terminate = [&](int code) { terminated.push_back(code); };
  dialog.start();
  dialog.set_folder(folder.path().string());
  dialog.press_patch();
  // The worker ends while the window has not yet seen it end.
  ASSERT_TRUE(installer_is_running(dialog.state()));
  // Waits up to 5000 × 1 ms without pumping the main loop, so the window cannot yet see the
  // worker's end.
  for (int i = 0; i < 5000 && !dialog.state().worker->finished.load(); ++i) std::this_thread::sleep_for(1ms);
  ASSERT_TRUE(dialog.state().worker->finished.load());
  dialog.press_close();
  // Though the window still saw a run, Yes gives the worker's own result, 0, and not the
  // stopped-run code 1.
  EXPECT_EQ(terminated, std::vector<int>{0});
  // Lets the window catch up on the ended worker before the dialog is destroyed.
  ASSERT_TRUE(run_until_idle(dialog));
}

TEST_F(InstallerDialogTest, MissingFileShowsTheBannerAndFlashes) {
  InstallerDialog dialog;
  dialog.start();
  dialog.set_folder(folder.path().string());
  // Removed after the folder is set, so the folder still opens and the missing file is found
  // during the run.
  fs::remove(folder / "talvenik.exe");
  dialog.press_patch();
  ASSERT_TRUE(run_until_idle(dialog));
  EXPECT_NE(dialog.log_text().find("Error patching the following file(s):\r\ntalvenik.exe (missing)\r\n"),
            std::string::npos);
  EXPECT_EQ(dialog.beeps_error, 1);
  EXPECT_EQ(dialog.flashes, 1);
  // The whole text is kept, scrolled to its end: the summary's last line is
  // in view, the failure lines above the banner a scroll away.
  dialog.pump_for(200ms);
  GtkTextView* view = GTK_TEXT_VIEW(dialog.log_widget());
  GtkTextBuffer* buffer = gtk_text_view_get_buffer(view);
  GtkTextIter start, end, found;
  gtk_text_buffer_get_bounds(buffer, &start, &end);
  // Searching backward from the end finds the last occurrence, the summary line.
  ASSERT_TRUE(
      gtk_text_iter_backward_search(&end, "1 file(s) affected.", GTK_TEXT_SEARCH_TEXT_ONLY, &found, nullptr, nullptr));
  GdkRectangle visible, line;
  gtk_text_view_get_visible_rect(view, &visible);
  gtk_text_view_get_iter_location(view, &found, &line);
  // The summary line lies wholly inside the visible rectangle.
  EXPECT_GE(line.y, visible.y);
  EXPECT_LE(line.y + line.height, visible.y + visible.height);
  EXPECT_GT(visible.y, 0);  // the banner is taller than the view
  // For a person to look at: PATCHER_SCREENSHOT=/some/file.png.
  dialog.pump_for(300ms);
  const char* out = std::getenv("PATCHER_SCREENSHOT");
  // Without the variable the test ends here; the screenshot is optional.
  if (out == nullptr) return;
  GdkWindow* window = gtk_widget_get_window(dialog.window_widget());
  // Captures the window's whole area from its top-left corner.
  GdkPixbuf* shot =
      gdk_pixbuf_get_from_window(window, 0, 0, gdk_window_get_width(window), gdk_window_get_height(window));
  ASSERT_NE(shot, nullptr);
  EXPECT_TRUE(gdk_pixbuf_save(shot, out, "png", nullptr, nullptr));
  g_object_unref(shot);
}

}  // namespace

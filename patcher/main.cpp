// patch_installer: the dialog that turns the Japanese edition's files into
// the English edition's. The exit code is 0 when every file was patched.
#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>

#include "patcher/installer_dialog.h"
#include "patcher/patch_engine.h"

#if defined(__SANITIZE_ADDRESS__)
// Checked builds: the toolkit's libraries keep caches until the process ends;
// they are not leaks of ours and must not change the exit code.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:libgtk-3.so\nleak:libgdk-3.so\nleak:libglib-2.0.so\n"
         "leak:libgobject-2.0.so\nleak:libgio-2.0.so\nleak:libpango-1.0.so\nleak:libpangoft2-1.0.so\n"
         "leak:libcairo.so\nleak:libX11.so\n";
}
#endif

int main(int argc, char** argv) {
  // Ended from outside mid-patch, the installer leaves no half-written file.
  remove_pending_output_on_interrupt();
  if (!gtk_init_check(&argc, &argv)) {
    // Without a display no message box can be shown either: say first what
    // is missing, then the installer's own message.
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
      std::fputs("patch_installer: cannot open a display (DISPLAY is not set)\n", stderr);
    } else {
      std::fprintf(stderr, "patch_installer: cannot open the display %s\n", display);
    }
    std::fputs("Error initializing controls.\n", stderr);
    return 1;
  }
  InstallerDialog dialog;
  if (!dialog.ok()) {
    dialog.message_box(BoxKind::Error, "Error creating dialog box.", "Oh no!");
    return 1;
  }
  dialog.start();
  gtk_main();
  return static_cast<int>(dialog.quit_code());
}

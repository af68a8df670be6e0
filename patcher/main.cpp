// patch_installer: the dialog that turns the Japanese edition's files into
// the English edition's. The exit code is 0 when every file was patched.
#include <gtk/gtk.h>

#include <cstdio>

#include "patcher/installer_dialog.h"

int main(int argc, char** argv) {
    if (!gtk_init_check(&argc, &argv)) {
        // Without a display no message box can be shown either.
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

// The installer's own texts: the greeting written into the log at start and
// the banner shown when a file could not be patched.
#include "patcher/patch_engine.h"

// Fourteen lines of drawing, then the line that names the error. The drawing
// is copied as text; only the "%s" of the last line is replaced.
const char* const kFailureBanner = &R"(
   OH        .-''''-.
            /  O  O  \
   NO!     |    __    |
           |   (  )   |
            \   ''   /
        \    '-.__.-'    /
         \______||______/
                ||
               /||\
              / || \
                /\
               /  \
              /    \
            ~~~    ~~~
Error: %s
)"[1];  // skip the line feed that opens the raw string

void write_credits(Stream* log) {
  stream_puts(log,
              "Talvenik English Patch 1.0\n"
              "Translation: the Talvenik patch team\n"
              "Programming: the Talvenik patch team\n"
              "Testing: the Talvenik patch team\n"
              "\n");
}

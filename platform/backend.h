#pragma once
// Which implementation of the platform layer runs. Chosen once at start-up:
// the sdl back end opens a real window, sound device and controllers; the
// headless back end keeps everything in memory for tests and scripted runs.
#include <string>

namespace plat {

enum class Backend { Sdl, Headless };

// Starts the chosen back end. On failure returns false and fills `error` with
// a message meant for the person starting the program.
bool Init(Backend backend, std::string* error = nullptr);
void Shutdown();
bool IsInitialised();
// SDL's video drivers that show no window ("offscreen", "dummy").
bool IsInvisibleVideoDriver(const char* name);
Backend CurrentBackend();
inline bool IsHeadless() { return CurrentBackend() == Backend::Headless; }

}  // namespace plat

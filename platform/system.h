#pragma once
// Time, sleeping and process folders: the small part of the operating system
// the engine needs outside of windows, drawing, sound and input.
#include <cstdint>
#include <string>

namespace plat {

// Milliseconds of a monotonic clock that does not start at zero for each run,
// so seeding from it gives a different sequence every start.
std::uint32_t TimeMs();

// The engine asks for a 1 ms timer resolution once and never gives it back.
// Linux sleeps are already that precise, so this only keeps the call visible.
void RequestTimerResolution1ms();

void SleepMs(std::uint32_t ms);

// Full path of the running executable ("" when it cannot be read).
std::string ExecutablePath();

std::string CurrentDirectory();
bool SetCurrentDirectory(const std::string& path);

// Reads an environment variable; empty optional-like "" when unset.
std::string GetEnv(const char* name);

// True when `path` is a folder this process can create files in.
bool IsWritableDirectory(const std::string& path);

}  // namespace plat

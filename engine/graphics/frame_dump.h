#pragma once
#include <string>

// Saves the current frame as a 24-bit BMP; false when it cannot be written.
bool WriteFrameDump(const std::string& path);

#pragma once
// The two editions share every line of code; each executable links its own
// definitions of these constants.

// File name of the main pack, opened from the current directory.
extern const char* const kMainPackName;
// Width in pixels of the password screen's caption sprite.
extern const int kPasswordCaptionWidth;

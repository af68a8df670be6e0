#pragma once
// What the menu screens do the same way: the frame they start on, and the
// numbered pictures of a screen's own folder.
#include <span>

#include "engine/files/handle.h"

// Every screen starts its frame on dark blue.
void ClearScreenFrame();

// Loads "<folder>/0000.bmp", "<folder>/0001.bmp", ... into `images`, one per
// handle; a picture that cannot be loaded leaves the null handle (nothing shown).
void LoadNumberedImages(const char* folder, std::span<Handle> images);

// Hands the pictures back to the texture manager and clears the handles.
void ReleaseImages(std::span<Handle> images);

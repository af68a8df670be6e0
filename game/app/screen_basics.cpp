/*
 * Holds the steps that the menu screens share: clearing the frame before drawing, and loading or
 * releasing a folder's numbered pictures through the texture manager.
 */
#include "game/app/screen_basics.h"

#include <cstdio>
#include <string>

#include "engine/graphics/graphics_device.h"
#include "engine/graphics/texture_manager.h"

void ClearScreenFrame() {
  if (plat::render::Device* device = g_GraphicsDevice.GetDevice()) {
    device->Clear(plat::render::kClearTarget | plat::render::kClearZBuffer, 0xFF000080u, 1.0f, 0u);
  }
}

void LoadNumberedImages(const char* folder, std::span<Handle> images) {
  for (std::size_t n = 0; n < images.size(); ++n) {
    char name[32];  // room for any size_t, so the compiler can see no truncation
    // Index n becomes a four-digit name, so 0 gives "/0000.bmp" and 12 gives "/0012.bmp". Larger
    // numbers simply get more digits.
    std::snprintf(name, sizeof name, "/%04zu.bmp", n);
    images[n] = g_TextureManager.Load((std::string(folder) + name).c_str());
  }
}

void ReleaseImages(std::span<Handle> images) {
  for (Handle& image : images) {
    g_TextureManager.Release(image);
    image.Reset();
  }
}

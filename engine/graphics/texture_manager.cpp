/*
 * Handles map to shared texture pointers kept in a handle table. Load and LoadText take a slot,
 * let the global loader fill it, and give the slot back on any failure, so a failed load leaves no
 * live handle. bound_ remembers the last handle sent to stage 0 so that repeated binds skip the
 * device. The loader pads each side to a power of two and fills the lower levels from numbered mip
 * files.
 */
#include "engine/graphics/texture_manager.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "engine/graphics/bmp_decoder.h"
#include "engine/graphics/glyph_text.h"
#include "engine/graphics/graphics_device.h"

namespace {

// Each side rounded up to a power of two; 0 and 1 stay as they are.
std::uint32_t RoundUpToPowerOfTwo(std::uint32_t v) {
  // Example: 300 becomes 512, and 256 stays 256.
  if (v <= 1) return v;
  std::uint32_t p = 1;
  while (p < v) p <<= 1;
  return p;
}

}  // namespace

Handle CTextureManager::Load(const char* path) {
  Handle handle;
  std::shared_ptr<plat::render::Texture>* slot = textures_.Acquire(handle);
  if (!slot) return Handle();
  // The slot starts empty whatever it held. Success needs both an Ok result and a texture actually
  // stored in the slot.
  slot->reset();
  if (g_TextureLoader.LoadBmpTexture(path, slot) != plat::render::Result::Ok || !*slot) {
    slot->reset();
    textures_.Release(handle);
    return Handle();
  }
  return handle;
}

Handle CTextureManager::LoadText(const char* text, CGlyphFont& font) {
  Handle handle;
  std::shared_ptr<plat::render::Texture>* slot = textures_.Acquire(handle);
  if (!slot) return Handle();
  slot->reset();
  if (g_TextureLoader.CreateTextTexture(text, font, slot) != plat::render::Result::Ok || !*slot) {
    slot->reset();
    textures_.Release(handle);
    return Handle();
  }
  return handle;
}

bool CTextureManager::Release(Handle texture) {
  std::shared_ptr<plat::render::Texture>* slot = textures_.Dereference(texture);
  if (!slot) return false;
  // Only the manager's reference is dropped here; a pointer handed out by GetTexture keeps the
  // texture alive until that pointer goes too.
  slot->reset();
  textures_.Release(texture);
  // The next bind of any handle then reaches the device, so a released
  // texture is never drawn from the device's stage.
  if (bound_ == texture) bound_ = Handle();
  return true;
}

void CTextureManager::Bind(Handle texture) {
  plat::render::Device* device = g_GraphicsDevice.GetDevice();
  // Only the null handle reaches the device on every call. Any other handle is skipped when it
  // equals bound_, and GetTexture also sets bound_ without touching the device.
  if (texture.IsNull()) {
    if (device) device->SetTexture(0, nullptr);
  } else if (texture != bound_) {
    std::shared_ptr<plat::render::Texture>* slot = textures_.Dereference(texture);
    if (device) device->SetTexture(0, slot ? *slot : nullptr);
  }
  bound_ = texture;
}

bool CTextureManager::GetSize(Handle texture, int* width, int* height) {
  CLockGuard guard(g_GraphicsDevice.DeviceLock());
  std::shared_ptr<plat::render::Texture>* slot = textures_.Dereference(texture);
  const bool live = slot && *slot;
  if (width) *width = live ? (*slot)->Width(0) : 0;
  if (height) *height = live ? (*slot)->Height(0) : 0;
  return live;
}

std::shared_ptr<plat::render::Texture> CTextureManager::GetTexture(Handle texture) {
  bound_ = texture;
  std::shared_ptr<plat::render::Texture>* slot = textures_.Dereference(texture);
  return slot ? *slot : nullptr;
}

plat::render::Result CTextureLoader::LoadBmpTexture(const char* path, std::shared_ptr<plat::render::Texture>* out) {
  if (!path || !out) return plat::render::Result::InvalidCall;
  CBmpImage base(32);
  if (!base.Load(path)) return plat::render::Result::InvalidCall;
  // Example: a 300 x 200 image gets a 512 x 256 texture.
  const std::uint32_t width = RoundUpToPowerOfTwo(base.Width());
  const std::uint32_t height = RoundUpToPowerOfTwo(base.Height());

  // Mip files are named after the path without its extension (the last four
  // characters); a path too short to have one has none. They are decoded at
  // 32 bits like the top image, so every level holds the same pixel layout.
  std::vector<CBmpImage> mips;
  const std::string full(path);
  // Example: "tex/a.bmp" looks for "tex/a_1.bmp" up to "tex/a_4.bmp" and stops at the first one
  // missing, so a missing _2 hides _3 and _4.
  if (full.size() >= 4) {
    const std::string stem = full.substr(0, full.size() - 4);
    for (int i = 1; i <= kMaxMipFiles; ++i) {
      CBmpImage mip(32);
      const std::string name = stem + "_" + std::to_string(i) + ".bmp";
      if (!mip.Load(name.c_str())) break;
      mips.push_back(std::move(mip));
    }
  }
  const int levels = 1 + static_cast<int>(mips.size());

  // The lock is held until return, covering creation and every lock of a level.
  CLockGuard guard(g_GraphicsDevice.DeviceLock());
  auto texture = plat::render::Texture::Create(static_cast<int>(width), static_cast<int>(height), levels,
                                               plat::render::Usage::None, plat::render::Format::A8R8G8B8);
  if (!texture) return plat::render::Result::Failed;
  auto copyInto = [&](const CBmpImage& image, int level) {
    plat::render::LockedRect rect = texture->Lock(level);
    if (!rect.bits) return false;
    // The blit is bounded by pitch times the level's height, and the row length is passed in
    // 32-bit pixels as pitch / 4.
    const std::size_t bytes = static_cast<std::size_t>(rect.pitch) * static_cast<std::size_t>(texture->Height(level));
    const bool ok = image.Blit(rect.bits, image.Depth(), static_cast<std::uint32_t>(rect.pitch / 4), bytes);
    texture->Unlock(level);
    return ok;
  };
  // Levels whose file does not fit (another width, or taller than the level)
  // end the filling and keep the zeros they were made with.
  for (int level = 1; level < texture->LevelCount(); ++level) {
    const CBmpImage& mip = mips[static_cast<std::size_t>(level - 1)];
    if (mip.Width() != static_cast<std::uint32_t>(texture->Width(level)) ||
        mip.Height() > static_cast<std::uint32_t>(texture->Height(level))) {
      break;
    }
    copyInto(mip, level);
  }
  // The top level is filled last, and it is the only copy whose failure fails the load; the new
  // texture is then dropped and out is left as it was.
  if (!copyInto(base, 0)) return plat::render::Result::Failed;
  *out = std::move(texture);
  return plat::render::Result::Ok;
}

plat::render::Result CTextureLoader::CreateTextTexture(const char* text, CGlyphFont& font,
                                                       std::shared_ptr<plat::render::Texture>* out) {
  if (!text || !out) return plat::render::Result::InvalidCall;
  const std::optional<std::string> bytes = Utf8ToShiftJis(text);
  if (!bytes) return plat::render::Result::InvalidCall;
  int textWidth = 0, textHeight = 0;
  font.Measure(*bytes, &textWidth, &textHeight);
  if (textWidth <= 0 || textHeight <= 0) return plat::render::Result::InvalidCall;
  // A text too large for any texture is refused before anything is made.
  constexpr int kMaxSide = 4096;
  // The limit is checked before rounding, so a side of at most 4096 rounds to at most 4096.
  // Example: 300 x 20 becomes 512 x 32.
  if (textWidth > kMaxSide || textHeight > kMaxSide) return plat::render::Result::InvalidCall;
  const int width = static_cast<int>(RoundUpToPowerOfTwo(static_cast<std::uint32_t>(textWidth)));
  const int height = static_cast<int>(RoundUpToPowerOfTwo(static_cast<std::uint32_t>(textHeight)));
  auto texture =
      plat::render::Texture::Create(width, height, 1, plat::render::Usage::None, plat::render::Format::A8R8G8B8);
  if (!texture) return plat::render::Result::Failed;
  plat::render::LockedRect rect = texture->Lock(0);
  if (!rect.bits) return plat::render::Result::Failed;
  const bool drawn = font.Render(*bytes, rect.bits, width, height, 32, rect.pitch,
                                 static_cast<std::size_t>(rect.pitch) * static_cast<std::size_t>(height));
  // The level is unlocked before the result is checked, so a failed render never leaves it locked.
  texture->Unlock(0);
  if (!drawn) return plat::render::Result::Failed;
  *out = std::move(texture);
  return plat::render::Result::Ok;
}

#pragma once
// Textures addressed by handles, and the loader that makes them from BMP
// images (with optional smaller versions "name_1.bmp" to "name_4.bmp" for
// the levels below the top one).
#include <memory>

#include "engine/files/handle.h"
#include "platform/render/texture.h"
#include "platform/render/types.h"

class CGlyphFont;

class CTextureManager {
 public:
  CTextureManager() = default;
  CTextureManager(const CTextureManager&) = delete;
  CTextureManager& operator=(const CTextureManager&) = delete;

  // The null handle when the image cannot be loaded (nothing is shown).
  Handle Load(const char* path);
  // A texture with `text` (UTF-8) drawn by the glyph font; the null handle
  // when the text cannot be drawn.
  Handle LoadText(const char* text, CGlyphFont& font);
  // False for a handle that names no texture; otherwise frees it.
  bool Release(Handle texture);
  // Makes the texture current for drawing. The null handle, or a handle that
  // names no texture, empties the stage; the same handle twice in a row
  // reaches the device once.
  void Bind(Handle texture);
  // The size of the top level (the power-of-two size). A handle that names no
  // texture reports 0 x 0 and false.
  bool GetSize(Handle texture, int* width, int* height);
  // The texture of a handle (null for one that names none); also makes it
  // the bound handle.
  std::shared_ptr<plat::render::Texture> GetTexture(Handle texture);

  Handle Bound() const { return bound_; }

 private:
  CHandleMgr<std::shared_ptr<plat::render::Texture>> textures_;
  Handle bound_;
};

class CTextureLoader {
 public:
  // Up to this many smaller versions are looked for beside an image.
  static constexpr int kMaxMipFiles = 4;

  // Makes a managed A8R8G8B8 texture of power-of-two sides from the image at
  // `path`, filling the levels below the top from the mip files that fit.
  plat::render::Result LoadBmpTexture(const char* path, std::shared_ptr<plat::render::Texture>* out);
  // Makes a one-level A8R8G8B8 texture just large enough for `text` (UTF-8,
  // drawn in the code page the glyph font reads), each side rounded up to a
  // power of two, and lets the font draw into it. Fails for text the code
  // page cannot hold, an empty text, or a font that cannot be opened.
  plat::render::Result CreateTextTexture(const char* text, CGlyphFont& font,
                                         std::shared_ptr<plat::render::Texture>* out);
};

extern CTextureManager g_TextureManager;
extern CTextureLoader g_TextureLoader;

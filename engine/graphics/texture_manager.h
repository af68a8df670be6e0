#pragma once
// Textures addressed by handles, and the loader that makes them from images.
class CTextureManager {
 public:
  CTextureManager() = default;
};

class CTextureLoader {
 public:
  CTextureLoader() = default;
};

extern CTextureManager g_TextureManager;
extern CTextureLoader g_TextureLoader;

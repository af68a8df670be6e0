#pragma once
// Sprites: one textured quad cut from a texture rectangle (CSprite), or any
// one cell of a regular grid of equal cells (CCellSprite), drawn in screen
// pixels with a centre, scale, rotation and colour. Sprites own no texture:
// whoever holds the sprite loads and releases the texture.
#include <cstdint>

#include "engine/files/handle.h"
#include "engine/graphics/screen_vertex.h"

class CSprite {
 public:
  CSprite() = default;

  void Set(Handle texture, int srcX, int srcY, int width, int height, int centreX, int centreY);
  void Set(Handle texture, int srcX, int srcY, int width, int height) { Set(texture, srcX, srcY, width, height, 0, 0); }
  // Draws with the centre placed at (x, y).
  void Draw(float x, float y);
  // Draws the rectangle stretched over (x0, y0)-(x1, y1), without centre,
  // scale or rotation.
  void DrawStretched(float x0, float y0, float x1, float y1);

  void SetPivot(float x, float y) {
    pivotX = x;
    pivotY = y;
  }
  void SetScale(float sx, float sy) {
    scaleX = sx;
    scaleY = sy;
  }
  void SetUniformScale(float s) { scaleX = scaleY = s; }
  void SetAngle(float degrees) { angle = degrees; }
  void SetColor(std::uint32_t argb);

  Handle texture;
  ScreenVertex quad[4]{};
  float width = 0.0f, height = 0.0f;
  float centreX = 0.0f, centreY = 0.0f;
  float scaleX = 1.0f, scaleY = 1.0f;
  float pivotX = 0.0f, pivotY = 0.0f;
  float angle = 0.0f;  // degrees, clockwise on screen
  float uSpan = 0.0f, vSpan = 0.0f;
};

class CCellSprite {
 public:
  CCellSprite() = default;

  // (srcX, srcY) is the top-left pixel of cell (0, 0).
  void Set(Handle texture, int srcX, int srcY, int cellWidth, int cellHeight, int centreX, int centreY);
  void Set(Handle texture, int srcX, int srcY, int cellWidth, int cellHeight) {
    Set(texture, srcX, srcY, cellWidth, cellHeight, 0, 0);
  }
  void Draw(float x, float y, int column, int row);
  void SetColor(std::uint32_t argb);
  void SetUniformScale(float s) { scaleX = scaleY = s; }

  Handle texture;
  ScreenVertex quad[4]{};
  float cellWidth = 0.0f, cellHeight = 0.0f;
  float centreX = 0.0f, centreY = 0.0f;
  float scaleX = 1.0f, scaleY = 1.0f;
  float angle = 0.0f;
  float uOrigin = 0.0f, vOrigin = 0.0f;
  float uStep = 0.0f, vStep = 0.0f;
};

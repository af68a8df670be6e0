/*
 * Corners of one four-vertex strip are computed on the CPU and sent with each draw. CSprite::Set
 * fixes the UV rectangle once from the texture's size, and each Draw rewrites only the positions.
 * CCellSprite keeps a UV origin and a cell step, and writes the chosen cell's UVs on each Draw.
 * Set must come before any draw: it writes the rhw and colour that the zeroed quad lacks, and it
 * resets scale, pivot and angle.
 */
#include "engine/graphics/sprite.h"

#include "engine/graphics/dx_draw.h"
#include "engine/graphics/graphics_device.h"
#include "engine/graphics/texture_manager.h"
#include "engine/util/math_tables.h"

namespace {

// Top-left, top-right, bottom-left, bottom-right with the half-pixel shift
// that puts pixel edges on the device's pixel centres.
void PlaceCorners(ScreenVertex* quad, float x, float y, float w, float h, float cx, float cy, float sx, float sy) {
  // Example: x 100, centre 16, scale 2 and width 32 give left 67.5 and right 131.5, so the centre
  // stays at x while the width doubles.
  const float left = x - cx * sx - 0.5f;
  const float right = x + (w - cx) * sx - 0.5f;
  const float top = y - cy * sy - 0.5f;
  const float bottom = y + (h - cy) * sy - 0.5f;
  quad[0].x = left, quad[0].y = top;
  quad[1].x = right, quad[1].y = top;
  quad[2].x = left, quad[2].y = bottom;
  quad[3].x = right, quad[3].y = bottom;
}

// Turns every corner about (px, py); a positive angle is clockwise on screen.
void Rotate(ScreenVertex* quad, float angle, float px, float py) {
  // The angle is in degrees. Because y points down, angle 90 moves a corner that sits 10 pixels
  // right of the pivot to 10 pixels below it.
  const float c = CosDeg(angle), s = SinDeg(angle);
  for (int i = 0; i < 4; ++i) {
    const float dx = quad[i].x - px, dy = quad[i].y - py;
    quad[i].x = px + dx * c - dy * s;
    quad[i].y = py + dx * s + dy * c;
  }
}

void DrawQuad(Handle texture, const ScreenVertex* quad, bool clearShader) {
  // Binding comes first because the check below reads the device's stage after it; a stale or null
  // handle has just emptied that stage.
  g_TextureManager.Bind(texture);
  plat::render::Device* device = g_GraphicsDevice.GetDevice();
  // A handle that names no texture (never loaded, or released) draws nothing
  // rather than a plain rectangle of the vertex colour.
  if (!device || !device->GetTexture()) return;
  if (clearShader) device->ClearVertexShader();
  device->SetVertexFormat(kScreenVertexFormat);
  g_DXDraw.DrawPrimitiveUP(plat::render::Primitive::TriangleStrip, 2, quad, kScreenVertexStride);
}

// A handle that names no texture has no size; coordinates then stay 0 rather
// than dividing by it.
float Ratio(float value, int size) { return size > 0 ? value / static_cast<float>(size) : 0.0f; }

}  // namespace

void CSprite::Set(Handle tex, int srcX, int srcY, int w, int h, int cx, int cy) {
  texture = tex;
  width = static_cast<float>(w);
  height = static_cast<float>(h);
  centreX = static_cast<float>(cx);
  centreY = static_cast<float>(cy);
  int texW = 0, texH = 0;
  g_TextureManager.GetSize(tex, &texW, &texH);
  // Example: srcX 64 and width 32 on a 256-wide texture give u from 0.25 to 0.375. The size used
  // is the texture's padded power-of-two size, not the image's.
  const float left = Ratio(static_cast<float>(srcX), texW), right = Ratio(static_cast<float>(srcX + w), texW);
  const float top = Ratio(static_cast<float>(srcY), texH), bottom = Ratio(static_cast<float>(srcY + h), texH);
  quad[0].u = left, quad[0].v = top;
  quad[1].u = right, quad[1].v = top;
  quad[2].u = left, quad[2].v = bottom;
  quad[3].u = right, quad[3].v = bottom;
  uSpan = right - left;
  vSpan = bottom - top;
  for (ScreenVertex& v : quad) {
    v.diffuse = 0xFFFFFFFFu;
    v.z = 0.0f;
    v.rhw = 1.0f;
  }
  scaleX = scaleY = 1.0f;
  pivotX = pivotY = 0.0f;
  angle = 0.0f;
}

void CSprite::Draw(float x, float y) {
  PlaceCorners(quad, x, y, width, height, centreX, centreY, scaleX, scaleY);
  // Corner positions are rebuilt from scratch on every draw, so rotations do not add up between
  // frames. The pivot is scaled along with the sprite.
  if (angle != 0.0f) Rotate(quad, angle, x + pivotX * scaleX, y + pivotY * scaleY);
  DrawQuad(texture, quad, true);
}

void CSprite::DrawStretched(float x0, float y0, float x1, float y1) {
  // Only positions change here. UVs, colour and depth keep what Set and SetColor left, and a later
  // Draw rewrites these positions.
  quad[0].x = x0 - 0.5f, quad[0].y = y0 - 0.5f;
  quad[1].x = x1 - 0.5f, quad[1].y = y0 - 0.5f;
  quad[2].x = x0 - 0.5f, quad[2].y = y1 - 0.5f;
  quad[3].x = x1 - 0.5f, quad[3].y = y1 - 0.5f;
  DrawQuad(texture, quad, true);
}

void CSprite::SetColor(std::uint32_t argb) {
  for (ScreenVertex& v : quad) v.diffuse = argb;
}

void CCellSprite::Set(Handle tex, int srcX, int srcY, int w, int h, int cx, int cy) {
  texture = tex;
  cellWidth = static_cast<float>(w);
  cellHeight = static_cast<float>(h);
  centreX = static_cast<float>(cx);
  centreY = static_cast<float>(cy);
  int texW = 0, texH = 0;
  g_TextureManager.GetSize(tex, &texW, &texH);
  uOrigin = Ratio(static_cast<float>(srcX), texW);
  vOrigin = Ratio(static_cast<float>(srcY), texH);
  uStep = Ratio(cellWidth, texW);
  vStep = Ratio(cellHeight, texH);
  for (ScreenVertex& v : quad) {
    v.diffuse = 0xFFFFFFFFu;
    v.z = 0.5f;
    v.rhw = 1.0f;
  }
  scaleX = scaleY = 1.0f;
  angle = 0.0f;
}

void CCellSprite::Draw(float x, float y, int column, int row) {
  PlaceCorners(quad, x, y, cellWidth, cellHeight, centreX, centreY, scaleX, scaleY);
  const float c = static_cast<float>(column), r = static_cast<float>(row);
  // Example: a 32-pixel cell on a 256-wide texture gives uStep 0.125, so column 3 spans u 0.375 to
  // 0.5.
  const float u0 = uOrigin + c * uStep, u1 = uOrigin + (c + 1.0f) * uStep;
  const float v0 = vOrigin + r * vStep, v1 = vOrigin + (r + 1.0f) * vStep;
  quad[0].u = u0, quad[0].v = v0;
  quad[1].u = u1, quad[1].v = v0;
  quad[2].u = u0, quad[2].v = v1;
  quad[3].u = u1, quad[3].v = v1;
  if (angle != 0.0f) Rotate(quad, angle, x, y);
  DrawQuad(texture, quad, false);
}

void CCellSprite::SetColor(std::uint32_t argb) {
  for (ScreenVertex& v : quad) v.diffuse = argb;
}

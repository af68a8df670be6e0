#pragma once
// The triangle rasteriser: draws screen-space triangles into a colour surface
// with the fixed-function rules the engine was written for.
//
// - Pixel centres lie at integer coordinates; vertices snap to 1/256 pixel.
// - Top-left fill rule: a centre on a left or top edge is inside, on a right
//   or bottom edge outside, so two triangles sharing an edge cover each pixel
//   of it once.
// - Depth, colour and texture coordinates are interpolated affinely at pixel
//   centres; point sampling with wrap-around (bilinear when the filter states
//   ask for it), nearest level of the chain.
// - Colour = texture x diffuse by the stage-0 operations (diffuse alone when
//   no texture is bound); alpha test; blend with the chosen factors, rounded
//   once per channel.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/render/texture.h"
#include "platform/render/types.h"

namespace plat::render {

// Where a draw lands: a colour surface, an optional depth surface and the
// clip rectangle (already inside both surfaces).
struct RasterTarget {
  Surface* color = nullptr;
  Surface* depth = nullptr;
  int clipX0 = 0, clipY0 = 0, clipX1 = 0, clipY1 = 0;  // half-open
};

// The device states a draw depends on, resolved once per draw call.
struct PipelineState {
  const Texture* texture = nullptr;
  bool zEnable = false;
  bool zWrite = false;
  Compare zFunc = Compare::LessEqual;
  bool blendEnable = false;
  BlendFactor srcBlend = BlendFactor::One;
  BlendFactor destBlend = BlendFactor::Zero;
  bool alphaTest = false;
  Compare alphaFunc = Compare::Always;
  std::uint32_t alphaRef = 0;
  Cull cull = Cull::CounterClockwise;
  bool gouraud = true;
  Filter mipFilter = Filter::None;
  // Point sampling, or bilinear where the filter for the texture's scale
  // (magnified: magFilter, shrunk: minFilter) is Linear.
  Filter magFilter = Filter::Point;
  Filter minFilter = Filter::Point;
  TextureOp colorOp = TextureOp::Modulate;
  TextureArg colorArg1 = TextureArg::Texture;
  TextureArg colorArg2 = TextureArg::Current;
  TextureOp alphaOp = TextureOp::SelectArg1;
  TextureArg alphaArg1 = TextureArg::Texture;
  TextureArg alphaArg2 = TextureArg::Current;
};

// Draws one triangle. Triangles with a vertex that is not a finite number are
// dropped whole.
void DrawTriangle(const RasterTarget& target, const PipelineState& state, const Vertex& a, const Vertex& b,
                  const Vertex& c);

// Draws a two-triangle strip (top-left, top-right, bottom-left,
// bottom-right). An axis-aligned rectangle with one colour is filled row by
// row as a whole, with the same coverage as its two triangles; anything else
// is drawn as the two triangles.
void DrawQuad(const RasterTarget& target, const PipelineState& state, const Vertex* corners);

// Draws kept to be drawn later, band by band. Each triangle is set up when it
// is added, in order, so every choice that hangs on earlier draws (the depth
// surface still holding one value, culling, the span loop) is the one drawing
// at once makes; the rows are drawn later. Drawing the rows of every band once
// gives the pixels drawing each triangle at once gives, whatever the bands.
// Until then the list reads the texture levels, colour and depth surfaces of
// its draws: they must stay alive and unchanged.
class DrawList {
 public:
  DrawList();
  ~DrawList();
  DrawList(const DrawList&) = delete;
  DrawList& operator=(const DrawList&) = delete;

  void AddTriangle(const RasterTarget& target, const PipelineState& state, const Vertex& a, const Vertex& b,
                   const Vertex& c);
  void AddQuad(const RasterTarget& target, const PipelineState& state, const Vertex* corners);
  // Sets the pixels [x0, x1) x [y0, y1) of `color` to `value` (a clear).
  void AddFill(Surface* color, int x0, int y0, int x1, int y1, std::uint32_t value);

  bool Empty() const;
  // Triangles kept (a quad filled whole counts one).
  std::size_t Size() const;
  // One past the lowest row any kept triangle draws.
  int Rows() const;
  // About how many pixels the kept draws cover (each counted whole, also
  // where it is clipped).
  std::int64_t Pixels() const;
  // Draws the rows [y0, y1) of every kept triangle, in the order they were
  // added. Bands of rows that do not overlap may be drawn side by side.
  void DrawRows(int y0, int y1) const;
  void Clear();

 private:
  struct Impl;
  void NoteRows(std::size_t from);
  std::unique_ptr<Impl> impl_;
};

// Tests only: route every pixel through the general per-pixel path, so the
// specialised span loops can be checked against it.
void SetGeneralPathOnly(bool on);

}  // namespace plat::render

#pragma once
// The pre-transformed vertex of every quad. A quad's four vertices are in
// strip order: top-left, top-right, bottom-left, bottom-right.
#include <cstddef>
#include <cstdint>

#include "platform/render/types.h"

struct ScreenVertex {
  float x;                // screen x in pixels
  float y;                // screen y in pixels (down)
  float z;                // depth, 0 to 1
  float rhw;              // always 1.0
  std::uint32_t diffuse;  // ARGB colour multiplied with the texture
  float u;
  float v;
};

// The vertex layout code of ScreenVertex: position with rhw, diffuse, one
// coordinate pair.
constexpr std::uint32_t kScreenVertexFormat = 0x144;
constexpr std::uint32_t kScreenVertexStride = 28;

static_assert(sizeof(ScreenVertex) == kScreenVertexStride, "the stride of every draw call");
static_assert(kScreenVertexFormat == plat::render::kVertexFormatScreen);
static_assert(offsetof(ScreenVertex, diffuse) == offsetof(plat::render::Vertex, diffuse));
static_assert(offsetof(ScreenVertex, u) == offsetof(plat::render::Vertex, u));

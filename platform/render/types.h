#pragma once
// Plain types of the drawing layer: the screen-space vertex, device states and
// their values, presentation parameters and results.
//
// State values keep the numbering of the fixed-function pipeline the engine
// was written against, so a value read back from a state is the same number
// everywhere in the engine.
#include <cstdint>

namespace plat::render {

// One pre-transformed vertex: screen position (pixel centres at integer
// coordinates), depth 0..1, reciprocal w (always 1), ARGB colour and one pair
// of texture coordinates. 28 bytes, the stride of every draw.
struct Vertex {
  float x, y, z, rhw;
  std::uint32_t diffuse;
  float u, v;
};
static_assert(sizeof(Vertex) == 28, "the vertex stride is part of the draw calls");

// Vertex layout code of Vertex: position with rhw, diffuse, one coordinate pair.
constexpr std::uint32_t kVertexFormatScreen = 0x144;

enum class Result { Ok, DeviceLost, InvalidCall, Failed };

enum class Format : std::uint32_t { Unknown = 0, A8R8G8B8 = 21, X8R8G8B8 = 22, D16 = 80, L16 = 81 };

enum class Usage : std::uint32_t { None = 0, RenderTarget = 1 };

enum class Primitive : std::uint32_t { TriangleList = 4, TriangleStrip = 5, TriangleFan = 6 };

// Device kinds tried in order at creation: full hardware, hardware with
// software vertex work, reference. Each back end maps them to what it has.
enum class DeviceKind { Hardware, HardwareSoftwareVertices, Reference };

enum class RenderState : std::uint32_t {
  ZEnable,
  ZWriteEnable,
  ZFunc,
  AlphaBlendEnable,
  SrcBlend,
  DestBlend,
  AlphaTestEnable,
  AlphaRef,
  AlphaFunc,
  CullMode,
  Lighting,
  DitherEnable,
  Ambient,
  NormalizeNormals,
  ShadeMode,
  FogEnable,
  FogColor,
  FogTableMode,
  FogStart,  // float bits
  FogEnd,    // float bits
  RangeFogEnable,
  Count
};

enum class SamplerState : std::uint32_t { MagFilter, MinFilter, MipFilter, AddressU, AddressV, Count };

enum class StageState : std::uint32_t { ColorOp, ColorArg1, ColorArg2, AlphaOp, AlphaArg1, AlphaArg2, Count };

enum class Compare : std::uint32_t {
  Never = 1,
  Less = 2,
  Equal = 3,
  LessEqual = 4,
  Greater = 5,
  NotEqual = 6,
  GreaterEqual = 7,
  Always = 8
};

enum class BlendFactor : std::uint32_t {
  Zero = 1,
  One = 2,
  SrcColor = 3,
  InvSrcColor = 4,
  SrcAlpha = 5,
  InvSrcAlpha = 6,
  DestAlpha = 7,
  InvDestAlpha = 8,
  DestColor = 9,
  InvDestColor = 10
};

enum class Cull : std::uint32_t { None = 1, Clockwise = 2, CounterClockwise = 3 };

enum class Filter : std::uint32_t { None = 0, Point = 1, Linear = 2 };

enum class Address : std::uint32_t { Wrap = 1, Mirror = 2, Clamp = 3 };

enum class ZBuffer : std::uint32_t { Off = 0, On = 1 };

enum class ShadeMode : std::uint32_t { Flat = 1, Gouraud = 2 };

enum class FogMode : std::uint32_t { None = 0, Exp = 1, Exp2 = 2, Linear = 3 };

enum class TextureOp : std::uint32_t { Disable = 1, SelectArg1 = 2, SelectArg2 = 3, Modulate = 4 };

enum class TextureArg : std::uint32_t { Diffuse = 0, Current = 1, Texture = 2 };

// Clear flags.
constexpr std::uint32_t kClearTarget = 1;
constexpr std::uint32_t kClearZBuffer = 2;
constexpr std::uint32_t kClearStencil = 4;

struct Viewport {
  int x = 0, y = 0, width = 0, height = 0;
  float minZ = 0.0f, maxZ = 1.0f;
};

struct DisplayMode {
  int width = 0, height = 0, refreshRate = 0;
  Format format = Format::X8R8G8B8;
};

struct PresentParams {
  int backBufferWidth = 0;
  int backBufferHeight = 0;
  Format backBufferFormat = Format::Unknown;
  int backBufferCount = 1;
  bool windowed = true;
  bool autoDepthStencil = false;
  Format depthStencilFormat = Format::D16;
  bool discardDepthStencil = false;
  int fullScreenRefreshRate = 0;
  bool immediate = true;  // present without waiting for the vertical retrace
};

struct Vec3 {
  float x = 0.0f, y = 0.0f, z = 0.0f;
};

struct Matrix {
  float m[4][4] = {};
  static Matrix Identity() {
    Matrix r;
    for (int i = 0; i < 4; ++i) r.m[i][i] = 1.0f;
    return r;
  }
};

enum class TransformKind { World, View, Projection };

struct ColorValue {
  float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
};

enum class LightType { Point = 1, Spot = 2, Directional = 3 };

struct Light {
  LightType type = LightType::Directional;
  ColorValue diffuse, specular, ambient;
  Vec3 position, direction;
  float range = 0.0f, falloff = 0.0f;
  float attenuation0 = 0.0f, attenuation1 = 0.0f, attenuation2 = 0.0f;
  float theta = 0.0f, phi = 0.0f;
};

}  // namespace plat::render

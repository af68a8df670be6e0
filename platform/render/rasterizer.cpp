#include "platform/render/rasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include <emmintrin.h>

#include "platform/render/pixel_fill.h"

namespace plat::render {
namespace {

bool g_generalOnly = false;

constexpr double kSubPixel = 256.0;  // vertices snap to 1/256 pixel
// Triangles reaching beyond this band are clipped to it in floating point
// before snapping, so the fixed-point edge arithmetic cannot overflow.
constexpr double kGuardBand = 32768.0;
constexpr double kTwo32 = 4294967296.0;

inline std::uint32_t Div255(std::uint32_t x) { return (x + 127u) / 255u; }

std::int64_t FloorDiv(std::int64_t n, std::int64_t d) { return n >= 0 ? n / d : -((-n + d - 1) / d); }
std::int64_t CeilDiv(std::int64_t n, std::int64_t d) { return -FloorDiv(-n, d); }

bool CompareTest(Compare func, double value, double reference) {
  switch (func) {
    case Compare::Never:
      return false;
    case Compare::Less:
      return value < reference;
    case Compare::Equal:
      return value == reference;
    case Compare::LessEqual:
      return value <= reference;
    case Compare::Greater:
      return value > reference;
    case Compare::NotEqual:
      return value != reference;
    case Compare::GreaterEqual:
      return value >= reference;
    case Compare::Always:
      return true;
  }
  return true;
}

// A vertex with its attributes in double precision, as clipping needs them.
struct ClipVertex {
  double x, y, z, u, v;
  double c[4];  // a, r, g, b in 0..255
};

ClipVertex ToClip(const Vertex& v) {
  ClipVertex r{v.x, v.y, v.z, v.u, v.v, {}};
  r.c[0] = static_cast<double>(v.diffuse >> 24);
  r.c[1] = static_cast<double>((v.diffuse >> 16) & 0xFFu);
  r.c[2] = static_cast<double>((v.diffuse >> 8) & 0xFFu);
  r.c[3] = static_cast<double>(v.diffuse & 0xFFu);
  return r;
}

ClipVertex Lerp(const ClipVertex& a, const ClipVertex& b, double t) {
  ClipVertex r;
  r.x = a.x + (b.x - a.x) * t;
  r.y = a.y + (b.y - a.y) * t;
  r.z = a.z + (b.z - a.z) * t;
  r.u = a.u + (b.u - a.u) * t;
  r.v = a.v + (b.v - a.v) * t;
  for (int i = 0; i < 4; ++i) r.c[i] = a.c[i] + (b.c[i] - a.c[i]) * t;
  return r;
}

// How the stage-0 operations combine texture and diffuse for one of colour
// and alpha.
enum class Combine { Diffuse, Texture, TextureDiffuse, DiffuseDiffuse, TextureTexture };

Combine Resolve(TextureOp op, TextureArg arg1, TextureArg arg2, bool hasTexture) {
  auto isTex = [&](TextureArg a) { return a == TextureArg::Texture && hasTexture; };
  switch (op) {
    case TextureOp::SelectArg1:
      return isTex(arg1) ? Combine::Texture : Combine::Diffuse;
    case TextureOp::SelectArg2:
      return isTex(arg2) ? Combine::Texture : Combine::Diffuse;
    case TextureOp::Modulate: {
      const int textures = (isTex(arg1) ? 1 : 0) + (isTex(arg2) ? 1 : 0);
      if (!hasTexture) return Combine::Diffuse;  // an empty stage reads as the diffuse colour alone
      return textures == 2   ? Combine::TextureTexture
             : textures == 1 ? Combine::TextureDiffuse
                             : Combine::DiffuseDiffuse;
    }
    case TextureOp::Disable:
    default:
      return Combine::Diffuse;
  }
}

inline std::uint32_t CombineChannel(Combine mode, std::uint32_t t, std::uint32_t d) {
  switch (mode) {
    case Combine::Diffuse:
      return d;
    case Combine::Texture:
      return t;
    case Combine::TextureDiffuse:
      return Div255(t * d);
    case Combine::DiffuseDiffuse:
      return Div255(d * d);
    case Combine::TextureTexture:
      return Div255(t * t);
  }
  return d;
}

inline std::uint32_t Factor(BlendFactor f, std::uint32_t sc, std::uint32_t sa, std::uint32_t dc, std::uint32_t da) {
  switch (f) {
    case BlendFactor::Zero:
      return 0;
    case BlendFactor::One:
      return 255;
    case BlendFactor::SrcColor:
      return sc;
    case BlendFactor::InvSrcColor:
      return 255 - sc;
    case BlendFactor::SrcAlpha:
      return sa;
    case BlendFactor::InvSrcAlpha:
      return 255 - sa;
    case BlendFactor::DestAlpha:
      return da;
    case BlendFactor::InvDestAlpha:
      return 255 - da;
    case BlendFactor::DestColor:
      return dc;
    case BlendFactor::InvDestColor:
      return 255 - dc;
  }
  return 0;
}

enum BlendKind { kOpaque, kNormal, kAdditive, kOtherBlend };

BlendKind ClassifyBlend(const PipelineState& s) {
  if (!s.blendEnable) return kOpaque;
  if (s.srcBlend == BlendFactor::One && s.destBlend == BlendFactor::Zero) return kOpaque;
  if (s.srcBlend == BlendFactor::SrcAlpha && s.destBlend == BlendFactor::InvSrcAlpha) return kNormal;
  if (s.srcBlend == BlendFactor::SrcAlpha && s.destBlend == BlendFactor::One) return kAdditive;
  return kOtherBlend;
}

// A linear attribute over the screen: value = a0 + dx * x + dy * y.
struct Plane {
  double a0 = 0.0, dx = 0.0, dy = 0.0;
  double At(double x, double y) const { return a0 + dx * x + dy * y; }
};

struct TexLevel {
  const std::uint32_t* bits = nullptr;
  int shift = 0;  // log2 of the width
  std::uint32_t wmask = 0, hmask = 0;
  double width = 0.0, height = 0.0;
};

// Everything one triangle's spans need.
struct TriangleSetup {
  std::uint32_t* color = nullptr;
  int pitch = 0;
  bool targetAlpha = false;

  // Depth values, resolved when the triangle is set up (null when no depth
  // test or write reads them), and their row length.
  float* depthBits = nullptr;
  int depthPitch = 0;

  bool textured = false;
  bool linear = false;  // bilinear filtering instead of point sampling
  TexLevel tex;
  // Texture coordinates in texels of the chosen level, 32.32 fixed point, at
  // a reference pixel inside the clip rectangle, and their steps per pixel.
  int uvRefX = 0, uvRefY = 0;
  std::int64_t uRef = 0, vRef = 0, uStepX = 0, uStepY = 0, vStepX = 0, vStepY = 0;

  bool constColor = true;
  std::uint32_t diffuse = 0;
  Plane c[4];  // a, r, g, b

  bool constZ = true;
  double z = 0.0;
  Plane zPlane;
  bool zTest = false;  // per pixel
  bool zWrite = false;
  Compare zFunc = Compare::Always;

  Combine colorMode = Combine::Diffuse;
  Combine alphaMode = Combine::Diffuse;
  bool alphaTest = false;
  Compare alphaFunc = Compare::Always;
  std::uint32_t alphaRef = 0;
  BlendKind blend = kOpaque;
  BlendFactor srcBlend = BlendFactor::One, destBlend = BlendFactor::Zero;
};

// Texture coordinates stepped in 32.32 fixed point; the same stepping serves
// every path, so they sample the same texels.
struct UvStepper {
  std::int64_t u, v, du, dv;
};

// Wrap-around addressing repeats every texture size, so only the position
// within one repeat matters; keeping values small keeps the fixed point exact.
double Reduce(double value, double size) { return value - std::floor(value / size) * size; }

std::int64_t ToFixed(double value) { return static_cast<std::int64_t>(std::floor(value * kTwo32 + 0.5)); }

UvStepper StartUv(const TriangleSetup& s, int x, int y) {
  const std::int64_t dx = x - s.uvRefX, dy = y - s.uvRefY;
  return UvStepper{s.uRef + s.uStepX * dx + s.uStepY * dy, s.vRef + s.vStepX * dx + s.vStepY * dy, s.uStepX, s.vStepX};
}

inline std::uint32_t Fetch(const TexLevel& t, std::int64_t u, std::int64_t v) {
  const std::uint32_t tx = static_cast<std::uint32_t>(u >> 32) & t.wmask;
  const std::uint32_t ty = static_cast<std::uint32_t>(v >> 32) & t.hmask;
  return t.bits[(static_cast<std::size_t>(ty) << t.shift) | tx];
}

// Bilinear filtering: the four texels around the sample point (texel
// centres at +0.5, wrap-around), weighted in 1/256 steps per axis and rounded
// once per channel.
inline std::uint32_t FetchLinear(const TexLevel& t, std::int64_t u, std::int64_t v) {
  constexpr std::int64_t kHalfTexel = std::int64_t{1} << 31;
  const std::int64_t su = u - kHalfTexel, sv = v - kHalfTexel;
  const std::uint32_t x0 = static_cast<std::uint32_t>(su >> 32) & t.wmask, x1 = (x0 + 1) & t.wmask;
  const std::uint32_t y0 = static_cast<std::uint32_t>(sv >> 32) & t.hmask, y1 = (y0 + 1) & t.hmask;
  const std::uint32_t fx = static_cast<std::uint32_t>(su >> 24) & 0xFFu,
                      fy = static_cast<std::uint32_t>(sv >> 24) & 0xFFu;
  const std::uint32_t* row0 = t.bits + (static_cast<std::size_t>(y0) << t.shift);
  const std::uint32_t* row1 = t.bits + (static_cast<std::size_t>(y1) << t.shift);
  const std::uint32_t c00 = row0[x0], c10 = row0[x1], c01 = row1[x0], c11 = row1[x1];
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    auto ch = [shift](std::uint32_t c) { return (c >> shift) & 0xFFu; };
    const std::uint32_t top = ch(c00) * (256u - fx) + ch(c10) * fx;
    const std::uint32_t bottom = ch(c01) * (256u - fx) + ch(c11) * fx;
    out |= ((top * (256u - fy) + bottom * fy + 32768u) >> 16) << shift;
  }
  return out;
}

inline std::uint32_t Channel(double value) {
  if (!(value > 0.0)) return 0;
  if (value >= 255.0) return 255;
  return static_cast<std::uint32_t>(value + 0.5);
}

// The reference path: every state handled per pixel.
void GeneralSpan(const TriangleSetup& s, int y, int x0, int x1) {
  std::uint32_t* row = s.color + static_cast<std::size_t>(y) * s.pitch;
  float* depthRow = s.depthBits ? s.depthBits + static_cast<std::size_t>(y) * s.depthPitch : nullptr;
  UvStepper uv{};
  if (s.textured) uv = StartUv(s, x0, y);
  const double cy = static_cast<double>(y);
  for (int x = x0; x <= x1; ++x) {
    const double cx = static_cast<double>(x);
    std::uint32_t texel = 0xFFFFFFFFu;
    if (s.textured) {
      texel = s.linear ? FetchLinear(s.tex, uv.u, uv.v) : Fetch(s.tex, uv.u, uv.v);
      uv.u += uv.du;
      uv.v += uv.dv;
    }
    double z = s.z;
    if (!s.constZ) z = s.zPlane.At(cx, cy);
    if (s.zTest && depthRow && !CompareTest(s.zFunc, z, static_cast<double>(depthRow[x]))) continue;

    std::uint32_t d[4];
    if (s.constColor) {
      d[0] = s.diffuse >> 24;
      d[1] = (s.diffuse >> 16) & 0xFFu;
      d[2] = (s.diffuse >> 8) & 0xFFu;
      d[3] = s.diffuse & 0xFFu;
    } else {
      for (int i = 0; i < 4; ++i) d[i] = Channel(s.c[i].At(cx, cy));
    }
    const std::uint32_t t[4] = {texel >> 24, (texel >> 16) & 0xFFu, (texel >> 8) & 0xFFu, texel & 0xFFu};
    const std::uint32_t a = CombineChannel(s.alphaMode, t[0], d[0]);
    if (s.alphaTest && !CompareTest(s.alphaFunc, static_cast<double>(a), static_cast<double>(s.alphaRef))) continue;
    std::uint32_t src[4] = {a, CombineChannel(s.colorMode, t[1], d[1]), CombineChannel(s.colorMode, t[2], d[2]),
                            CombineChannel(s.colorMode, t[3], d[3])};

    const std::uint32_t old = row[x];
    std::uint32_t dst[4] = {s.targetAlpha ? old >> 24 : 255u, (old >> 16) & 0xFFu, (old >> 8) & 0xFFu, old & 0xFFu};
    std::uint32_t out[4];
    if (s.blend == kOpaque) {
      std::memcpy(out, src, sizeof(out));
    } else {
      for (int i = 0; i < 4; ++i) {
        const std::uint32_t fs = Factor(s.srcBlend, i == 0 ? src[0] : src[i], src[0], i == 0 ? dst[0] : dst[i], dst[0]);
        const std::uint32_t fd =
            Factor(s.destBlend, i == 0 ? src[0] : src[i], src[0], i == 0 ? dst[0] : dst[i], dst[0]);
        out[i] = std::min(255u, Div255(src[i] * fs + dst[i] * fd));
      }
    }
    if (!s.targetAlpha) out[0] = 255u;
    row[x] = (out[0] << 24) | (out[1] << 16) | (out[2] << 8) | out[3];
    if (s.zWrite && depthRow) depthRow[x] = static_cast<float>(z);
  }
}

// Rounded division by 255 of two 16-bit lanes at once (bits 0-15 and 16-31,
// each at most 255 x 255); equal to (x + 127) / 255 in each lane.
inline std::uint32_t Div255Lanes(std::uint32_t lanes) {
  const std::uint32_t t = lanes + 0x00800080u;
  return ((t + ((t >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

// Normal blend: (s x a + d x (255 - a) + 127) / 255 per channel.
inline std::uint32_t BlendNormal(std::uint32_t src, std::uint32_t dst, std::uint32_t a) {
  const std::uint32_t ia = 255u - a;
  const std::uint32_t rb = (src & 0x00FF00FFu) * a + (dst & 0x00FF00FFu) * ia;
  const std::uint32_t g = ((src >> 8) & 0xFFu) * a + ((dst >> 8) & 0xFFu) * ia;
  return 0xFF000000u | Div255Lanes(rb) | (Div255(g) << 8);
}

// Additive blend: min(255, d + (s x a + 127) / 255) per channel.
inline std::uint32_t BlendAdd(std::uint32_t src, std::uint32_t dst, std::uint32_t a) {
  std::uint32_t rb = (dst & 0x00FF00FFu) + Div255Lanes((src & 0x00FF00FFu) * a);
  const std::uint32_t over = rb & 0x01000100u;
  rb = (rb | (over - (over >> 8))) & 0x00FF00FFu;
  const std::uint32_t g = std::min(255u, ((dst >> 8) & 0xFFu) + Div255(((src >> 8) & 0xFFu) * a));
  return 0xFF000000u | rb | (g << 8);
}

// Rounded division by 255 in eight 16-bit lanes (each at most 255 x 255).
inline __m128i Div255Epu16(__m128i x) {
  const __m128i t = _mm_add_epi16(x, _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

template <int kBlend>
void FlatSpan(std::uint32_t* dst, int n, std::uint32_t color) {
  const std::uint32_t a = color >> 24;
  if constexpr (kBlend == kOpaque) {
    FillPixels(dst, static_cast<std::size_t>(n), 0xFF000000u | (color & 0x00FFFFFFu));
  } else if constexpr (kBlend == kNormal) {
    if (a == 0) return;
    if (a == 255) {
      FillPixels(dst, static_cast<std::size_t>(n), 0xFF000000u | (color & 0x00FFFFFFu));
      return;
    }
    const std::uint32_t ia = 255u - a;
    const std::uint32_t srb = (color & 0x00FF00FFu) * a, sg = ((color >> 8) & 0xFFu) * a;
    const __m128i zero = _mm_setzero_si128();
    const __m128i src = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(color)), zero);
    const __m128i sa = _mm_mullo_epi16(src, _mm_set1_epi16(static_cast<short>(a)));
    const __m128i ia16 = _mm_set1_epi16(static_cast<short>(ia));
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    int i = 0;
    for (; i + 4 <= n; i += 4) {
      const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
      const __m128i lo = Div255Epu16(_mm_add_epi16(sa, _mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), ia16)));
      const __m128i hi = Div255Epu16(_mm_add_epi16(sa, _mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), ia16)));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_or_si128(_mm_packus_epi16(lo, hi), opaque));
    }
    for (; i < n; ++i) {
      const std::uint32_t d = dst[i];
      dst[i] = 0xFF000000u | Div255Lanes(srb + (d & 0x00FF00FFu) * ia) | (Div255(sg + ((d >> 8) & 0xFFu) * ia) << 8);
    }
  } else {
    if (a == 0) return;
    for (int i = 0; i < n; ++i) dst[i] = BlendAdd(color, dst[i], a);
  }
}

template <int kBlend, bool kModColor, bool kModAlpha, bool kOneRow>
void TexturedSpanLoop(std::uint32_t* dst, int n, const TexLevel& tex, UvStepper uv, std::uint32_t diffuse,
                      std::uint32_t alphaRef) {
  const std::uint32_t da = diffuse >> 24, dr = (diffuse >> 16) & 0xFFu, dg = (diffuse >> 8) & 0xFFu,
                      db = diffuse & 0xFFu;
  // A span along a texel row (no rotation) reads one row of the texture.
  const std::uint32_t* row =
      kOneRow ? tex.bits + (static_cast<std::size_t>(static_cast<std::uint32_t>(uv.v >> 32) & tex.hmask) << tex.shift)
              : nullptr;
  for (int i = 0; i < n; ++i) {
    std::uint32_t texel;
    if constexpr (kOneRow) {
      texel = row[static_cast<std::uint32_t>(uv.u >> 32) & tex.wmask];
      uv.u += uv.du;
    } else {
      texel = Fetch(tex, uv.u, uv.v);
      uv.u += uv.du;
      uv.v += uv.dv;
    }
    std::uint32_t a = texel >> 24;
    if constexpr (kModAlpha) a = Div255(a * da);
    if (a < alphaRef) continue;
    if constexpr (kBlend != kOpaque) {
      if (a == 0) continue;  // blends to the destination unchanged
    }
    if constexpr (kModColor) {
      texel = (Div255(((texel >> 16) & 0xFFu) * dr) << 16) | (Div255(((texel >> 8) & 0xFFu) * dg) << 8) |
              Div255((texel & 0xFFu) * db);
    }
    if constexpr (kBlend == kOpaque) {
      dst[i] = 0xFF000000u | texel;
    } else if constexpr (kBlend == kNormal) {
      dst[i] = a == 255u ? (0xFF000000u | texel) : BlendNormal(texel, dst[i], a);
    } else {
      dst[i] = BlendAdd(texel, dst[i], a);
    }
  }
}

// Four texels fetched one after the other, joined in registers: four narrow
// stores read back as one wide load would stall on every group.
template <typename NextTexel>
inline __m128i Gather4(NextTexel next) {
  const __m128i t0 = _mm_cvtsi32_si128(static_cast<int>(next()));
  const __m128i t1 = _mm_cvtsi32_si128(static_cast<int>(next()));
  const __m128i t2 = _mm_cvtsi32_si128(static_cast<int>(next()));
  const __m128i t3 = _mm_cvtsi32_si128(static_cast<int>(next()));
  return _mm_unpacklo_epi64(_mm_unpacklo_epi32(t0, t1), _mm_unpacklo_epi32(t2, t3));
}

// Four pixels at a time for blended, untinted spans; the same arithmetic as
// the one-pixel loop, so both give the same bytes.
template <int kBlend, bool kModAlpha, bool kOneRow>
void BlendedSpanSse(std::uint32_t* dst, int n, const TexLevel& tex, UvStepper uv, std::uint32_t diffuse,
                    std::uint32_t alphaRef) {
  constexpr bool oneRow = kOneRow;
  const std::uint32_t* row =
      tex.bits + (static_cast<std::size_t>(static_cast<std::uint32_t>(uv.v >> 32) & tex.hmask) << tex.shift);
  const __m128i zero = _mm_setzero_si128();
  const __m128i da = _mm_set1_epi16(static_cast<short>(diffuse >> 24));
  // Drawn when a >= max(ref, 1): fully transparent texels change nothing.
  const __m128i threshold = _mm_set1_epi32(static_cast<int>(std::max<std::uint32_t>(alphaRef, 1u)) - 1);
  const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  const __m128i full = _mm_set1_epi16(255);
  // One texel per pixel along a row (sprites and tiles at their own size):
  // four neighbouring texels load at once.
  const bool unitStep = oneRow && uv.du == (std::int64_t{1} << 32);
  // Turned spans: v kept scaled by the texture's width, so the row's offset
  // comes out of its integer part with a mask alone. Unsigned arithmetic
  // wraps, and the bits the mask keeps are those of the unscaled value.
  std::uint64_t vs = static_cast<std::uint64_t>(uv.v) << tex.shift;
  const std::uint64_t dvs = static_cast<std::uint64_t>(uv.dv) << tex.shift;
  const std::uint32_t rowMask = tex.hmask << tex.shift;
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    __m128i texel;
    const std::uint32_t first = static_cast<std::uint32_t>(uv.u >> 32) & tex.wmask;
    if (unitStep && first + 4 <= tex.wmask + 1) {
      texel = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + first));
      uv.u += std::int64_t{4} << 32;
    } else {
      if constexpr (oneRow) {
        texel = Gather4([&] {
          const std::uint32_t t = row[static_cast<std::uint32_t>(uv.u >> 32) & tex.wmask];
          uv.u += uv.du;
          return t;
        });
      } else {
        texel = Gather4([&] {
          const std::uint32_t t = tex.bits[(static_cast<std::uint32_t>(vs >> 32) & rowMask) |
                                           (static_cast<std::uint32_t>(uv.u >> 32) & tex.wmask)];
          uv.u += uv.du;
          vs += dvs;
          return t;
        });
      }
    }
    __m128i a = _mm_srli_epi32(texel, 24);
    if constexpr (kModAlpha) a = Div255Epu16(_mm_mullo_epi16(a, da));
    const __m128i draw = _mm_cmpgt_epi32(a, threshold);
    const int drawn = _mm_movemask_epi8(draw);
    if (drawn == 0) continue;
    if constexpr (kBlend == kNormal && !kModAlpha) {
      // Four opaque texels: a plain copy.
      if (drawn == 0xFFFF && _mm_movemask_epi8(_mm_cmpeq_epi32(a, _mm_set1_epi32(255))) == 0xFFFF) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_or_si128(texel, opaque));
        continue;
      }
    }
    const __m128i a16 = _mm_or_si128(a, _mm_slli_epi32(a, 16));
    const __m128i aLo = _mm_unpacklo_epi32(a16, a16), aHi = _mm_unpackhi_epi32(a16, a16);
    const __m128i sLo = _mm_unpacklo_epi8(texel, zero), sHi = _mm_unpackhi_epi8(texel, zero);
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
    __m128i out;
    if constexpr (kBlend == kNormal) {
      const __m128i dLo = _mm_unpacklo_epi8(d, zero), dHi = _mm_unpackhi_epi8(d, zero);
      const __m128i lo =
          Div255Epu16(_mm_add_epi16(_mm_mullo_epi16(sLo, aLo), _mm_mullo_epi16(dLo, _mm_sub_epi16(full, aLo))));
      const __m128i hi =
          Div255Epu16(_mm_add_epi16(_mm_mullo_epi16(sHi, aHi), _mm_mullo_epi16(dHi, _mm_sub_epi16(full, aHi))));
      out = _mm_packus_epi16(lo, hi);
    } else {
      const __m128i lo = Div255Epu16(_mm_mullo_epi16(sLo, aLo));
      const __m128i hi = Div255Epu16(_mm_mullo_epi16(sHi, aHi));
      out = _mm_adds_epu8(d, _mm_packus_epi16(lo, hi));
    }
    out = _mm_or_si128(out, opaque);
    out = _mm_or_si128(_mm_and_si128(draw, out), _mm_andnot_si128(draw, d));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), out);
  }
  if constexpr (!oneRow) uv.v += uv.dv * i;
  if (i < n) TexturedSpanLoop<kBlend, false, kModAlpha, kOneRow>(dst + i, n - i, tex, uv, diffuse, alphaRef);
}

template <int kBlend, bool kModColor, bool kModAlpha>
void TexturedSpan(std::uint32_t* dst, int n, const TexLevel& tex, const UvStepper& uv, std::uint32_t diffuse,
                  std::uint32_t alphaRef) {
  if constexpr (!kModColor && kBlend != kOpaque) {
    if (uv.dv == 0)
      BlendedSpanSse<kBlend, kModAlpha, true>(dst, n, tex, uv, diffuse, alphaRef);
    else
      BlendedSpanSse<kBlend, kModAlpha, false>(dst, n, tex, uv, diffuse, alphaRef);
  } else if (uv.dv == 0) {
    TexturedSpanLoop<kBlend, kModColor, kModAlpha, true>(dst, n, tex, uv, diffuse, alphaRef);
  } else {
    TexturedSpanLoop<kBlend, kModColor, kModAlpha, false>(dst, n, tex, uv, diffuse, alphaRef);
  }
}

using SpanFn = void (*)(std::uint32_t*, int, const TexLevel&, const UvStepper&, std::uint32_t, std::uint32_t);

template <int kBlend>
SpanFn PickTextured(bool modColor, bool modAlpha) {
  if (modColor) return modAlpha ? &TexturedSpan<kBlend, true, true> : &TexturedSpan<kBlend, true, false>;
  return modAlpha ? &TexturedSpan<kBlend, false, true> : &TexturedSpan<kBlend, false, false>;
}

enum class SpanPath { General, Flat, Textured, Fill };

// A triangle (or a whole axis-aligned rectangle) with every decision made:
// what it covers, its planes and the span loop that draws it. Only the rows
// are left to draw, in any number of bands.
struct PreparedTriangle {
  TriangleSetup s;
  SpanPath path = SpanPath::General;
  SpanFn texturedFn = nullptr;
  std::uint32_t fastRef = 0;
  int rowFirst = 0, rowLast = -1;  // rows drawn, inclusive, inside the clip rectangle
  int clipX0 = 0, clipX1 = 0;      // columns of the clip rectangle, half-open
  bool rect = false;
  int rectLeft = 0, rectRight = -1;   // a rectangle's columns, inclusive
  std::int64_t X[3] = {}, Y[3] = {};  // snapped corners, wound so the area is positive
};

// Sets up triangle (a, b, c); with `rect` (left, right, top, bottom in 1/256
// pixel) the whole axis-aligned rectangle instead, with the planes of the
// triangle, which is one of its halves. False when nothing is to be drawn.
// `out` is freshly made: its starting values are the defaults.
bool Prepare(const RasterTarget& target, const PipelineState& state, ClipVertex a, ClipVertex b, ClipVertex c,
             const std::int64_t* rect, PreparedTriangle* out) {
  // Snap to the sub-pixel grid.
  std::int64_t X[3], Y[3];
  const ClipVertex* v[3] = {&a, &b, &c};
  for (int i = 0; i < 3; ++i) {
    X[i] = static_cast<std::int64_t>(std::llround(v[i]->x * kSubPixel));
    Y[i] = static_cast<std::int64_t>(std::llround(v[i]->y * kSubPixel));
  }
  std::int64_t area = (X[1] - X[0]) * (Y[2] - Y[0]) - (Y[1] - Y[0]) * (X[2] - X[0]);
  if (area == 0) return false;
  // With y pointing down a positive area is clockwise on screen.
  if (state.cull == Cull::CounterClockwise && area < 0) return false;
  if (state.cull == Cull::Clockwise && area > 0) return false;
  if (area < 0) {
    std::swap(X[1], X[2]);
    std::swap(Y[1], Y[2]);
    std::swap(v[1], v[2]);
    area = -area;
  }

  TriangleSetup& s = out->s;
  s.color = target.color->Pixels();
  s.pitch = target.color->Width();
  s.targetAlpha = target.color->HasAlpha();

  // Attribute planes from the snapped positions.
  const double x0 = static_cast<double>(X[0]) / kSubPixel, y0 = static_cast<double>(Y[0]) / kSubPixel;
  const double ex1 = static_cast<double>(X[1] - X[0]) / kSubPixel, ey1 = static_cast<double>(Y[1] - Y[0]) / kSubPixel;
  const double ex2 = static_cast<double>(X[2] - X[0]) / kSubPixel, ey2 = static_cast<double>(Y[2] - Y[0]) / kSubPixel;
  const double det = ex1 * ey2 - ex2 * ey1;
  auto makePlane = [&](double a0, double a1, double a2) {
    Plane p;
    p.dx = ((a1 - a0) * ey2 - (a2 - a0) * ey1) / det;
    p.dy = ((a2 - a0) * ex1 - (a1 - a0) * ex2) / det;
    p.a0 = a0 - p.dx * x0 - p.dy * y0;
    return p;
  };

  // Depth.
  const double z0 = v[0]->z, z1 = v[1]->z, z2 = v[2]->z;
  s.constZ = z0 == z1 && z1 == z2;
  s.z = z0;
  if (!s.constZ) s.zPlane = makePlane(z0, z1, z2);
  Surface* depth = target.depth && target.depth->IsDepth() && target.depth->Width() >= target.clipX1 &&
                           target.depth->Height() >= target.clipY1
                       ? target.depth
                       : nullptr;
  if (state.zEnable && depth) {
    const double zmin = std::min({z0, z1, z2}), zmax = std::max({z0, z1, z2});
    bool decided = false;
    if (!state.zWrite && depth->DepthUniform()) {
      const double ref = depth->DepthUniformValue();
      const bool lo = CompareTest(state.zFunc, zmin, ref), hi = CompareTest(state.zFunc, zmax, ref);
      if (lo && hi && (state.zFunc != Compare::Equal && state.zFunc != Compare::NotEqual)) decided = true;
      if (s.constZ && !lo) return false;  // nothing of this triangle passes
      if (s.constZ && lo) decided = true;
    }
    if (state.zFunc == Compare::Never) return false;
    if (!decided) s.zTest = state.zFunc != Compare::Always;
    s.zWrite = state.zWrite;
    s.zFunc = state.zFunc;
    if (s.zTest || s.zWrite) {
      s.depthBits = depth->Depth();
      s.depthPitch = depth->Width();
    }
    if (s.zWrite) depth->MarkDepthWritten();
  }

  // Colour.
  std::uint32_t col[3];
  for (int i = 0; i < 3; ++i) {
    col[i] = (static_cast<std::uint32_t>(v[i]->c[0]) << 24) | (static_cast<std::uint32_t>(v[i]->c[1]) << 16) |
             (static_cast<std::uint32_t>(v[i]->c[2]) << 8) | static_cast<std::uint32_t>(v[i]->c[3]);
  }
  bool exactColors = true;
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 4; ++k) exactColors = exactColors && v[i]->c[k] == std::floor(v[i]->c[k]);
  s.constColor = exactColors && ((col[0] == col[1] && col[1] == col[2]) || !state.gouraud);
  s.diffuse = col[0];
  if (!s.constColor) {
    for (int k = 0; k < 4; ++k) s.c[k] = makePlane(v[0]->c[k], v[1]->c[k], v[2]->c[k]);
  }

  // Texture: the level by the texel-per-pixel ratio, then its planes.
  const Texture* texture = state.texture;
  s.textured = texture && texture->LevelCount() > 0;
  if (s.textured) {
    const double w0 = texture->Width(0), h0 = texture->Height(0);
    const Plane u0 = makePlane(v[0]->u * w0, v[1]->u * w0, v[2]->u * w0);
    const Plane v0 = makePlane(v[0]->v * h0, v[1]->v * h0, v[2]->v * h0);
    int level = 0;
    // Texels per pixel: above 1 the texture is shrunk (minified).
    const double rho = std::max(std::hypot(u0.dx, v0.dx), std::hypot(u0.dy, v0.dy));
    s.linear = (rho > 1.0 ? state.minFilter : state.magFilter) == Filter::Linear;
    if (state.mipFilter != Filter::None && texture->LevelCount() > 1) {
      if (rho > 1.0) {
        const double lod = std::log2(rho);
        level = std::min(texture->LevelCount() - 1, static_cast<int>(std::floor(lod + 0.5)));
      }
    }
    Surface& surface = *texture->Level(level);
    s.tex.bits = surface.Pixels();
    s.tex.width = surface.Width();
    s.tex.height = surface.Height();
    s.tex.wmask = static_cast<std::uint32_t>(surface.Width() - 1);
    s.tex.hmask = static_cast<std::uint32_t>(surface.Height() - 1);
    s.tex.shift = 0;
    while ((1 << s.tex.shift) < surface.Width()) ++s.tex.shift;
    const double su = s.tex.width / w0, sv = s.tex.height / h0;
    const Plane pu{u0.a0 * su, u0.dx * su, u0.dy * su};
    const Plane pv{v0.a0 * sv, v0.dx * sv, v0.dy * sv};
    s.uvRefX = target.clipX0;
    s.uvRefY = target.clipY0;
    const double rx = s.uvRefX, ry = s.uvRefY;
    const double values[6] = {pu.At(rx, ry), pu.dx, pu.dy, pv.At(rx, ry), pv.dx, pv.dy};
    for (double value : values)
      if (!std::isfinite(value)) return false;
    s.uRef = ToFixed(Reduce(values[0], s.tex.width));
    s.uStepX = ToFixed(Reduce(values[1], s.tex.width));
    s.uStepY = ToFixed(Reduce(values[2], s.tex.width));
    s.vRef = ToFixed(Reduce(values[3], s.tex.height));
    s.vStepX = ToFixed(Reduce(values[4], s.tex.height));
    s.vStepY = ToFixed(Reduce(values[5], s.tex.height));
  }
  s.colorMode = Resolve(state.colorOp, state.colorArg1, state.colorArg2, s.textured);
  s.alphaMode = Resolve(state.alphaOp, state.alphaArg1, state.alphaArg2, s.textured);
  s.alphaTest = state.alphaTest;
  s.alphaFunc = state.alphaFunc;
  s.alphaRef = state.alphaRef & 0xFFu;
  if (s.alphaTest && s.alphaFunc == Compare::Never) return false;
  s.blend = ClassifyBlend(state);
  s.srcBlend = state.blendEnable ? state.srcBlend : BlendFactor::One;
  s.destBlend = state.blendEnable ? state.destBlend : BlendFactor::Zero;

  // Choose the span loop.
  SpanPath path = SpanPath::General;
  SpanFn texturedFn = nullptr;
  std::uint32_t fastRef = 0;
  const bool plainTest = !s.alphaTest || s.alphaFunc == Compare::GreaterEqual || s.alphaFunc == Compare::Always;
  fastRef = s.alphaTest && s.alphaFunc == Compare::GreaterEqual ? s.alphaRef : 0;
  // Filtered sampling is drawn by the general path only.
  if (!g_generalOnly && !s.linear && !s.targetAlpha && s.constColor && !s.zTest && !s.zWrite &&
      s.blend != kOtherBlend && plainTest) {
    if (!s.textured) {
      // Untextured: colour and alpha are the diffuse colour whatever the stage says.
      if ((s.diffuse >> 24) >= fastRef) path = SpanPath::Flat;
    } else {
      const bool colorOk = s.colorMode == Combine::Texture || s.colorMode == Combine::TextureDiffuse;
      const bool alphaOk = s.alphaMode == Combine::Texture || s.alphaMode == Combine::TextureDiffuse;
      if (colorOk && alphaOk) {
        const bool white = s.diffuse == 0xFFFFFFFFu;
        const bool modColor = s.colorMode == Combine::TextureDiffuse && (s.diffuse & 0x00FFFFFFu) != 0x00FFFFFFu;
        const bool modAlpha = s.alphaMode == Combine::TextureDiffuse && !white && (s.diffuse >> 24) != 0xFFu;
        switch (s.blend) {
          case kOpaque:
            texturedFn = PickTextured<kOpaque>(modColor, modAlpha);
            break;
          case kNormal:
            texturedFn = PickTextured<kNormal>(modColor, modAlpha);
            break;
          case kAdditive:
            texturedFn = PickTextured<kAdditive>(modColor, modAlpha);
            break;
          default:
            break;
        }
        if (texturedFn) path = SpanPath::Textured;
      }
    }
  }

  out->path = path;
  out->texturedFn = texturedFn;
  out->fastRef = fastRef;
  out->clipX0 = target.clipX0;
  out->clipX1 = target.clipX1;
  out->rect = rect != nullptr;
  if (rect) {
    // Pixel centres inside [left, right) x [top, bottom): what the two
    // triangles of the rectangle cover under the fill rule.
    const std::int64_t left = std::max<std::int64_t>(CeilDiv(rect[0], 256), target.clipX0);
    const std::int64_t right = std::min<std::int64_t>(CeilDiv(rect[1], 256) - 1, target.clipX1 - 1);
    const std::int64_t top = std::max<std::int64_t>(CeilDiv(rect[2], 256), target.clipY0);
    const std::int64_t bottom = std::min<std::int64_t>(CeilDiv(rect[3], 256) - 1, target.clipY1 - 1);
    if (left > right || top > bottom) return false;
    out->rectLeft = static_cast<int>(left);
    out->rectRight = static_cast<int>(right);
    out->rowFirst = static_cast<int>(top);
    out->rowLast = static_cast<int>(bottom);
    return true;
  }

  const std::int64_t minY = std::min({Y[0], Y[1], Y[2]}), maxY = std::max({Y[0], Y[1], Y[2]});
  const std::int64_t rowFirst = std::max<std::int64_t>(CeilDiv(minY, 256), target.clipY0);
  std::int64_t rowLast = std::min<std::int64_t>(FloorDiv(maxY, 256), target.clipY1 - 1);
  for (int i = 0; i < 3; ++i) {
    const int j = (i + 1) % 3;
    const std::int64_t dx = X[j] - X[i], dy = Y[j] - Y[i];
    // Horizontal: a top edge (inside below) keeps the row it lies on; a
    // bottom edge (inside above, at the lowest y) loses it.
    const bool topLeft = dy < 0 || (dy == 0 && dx > 0);
    if (dy == 0 && !topLeft && Y[i] % 256 == 0) rowLast = std::min(rowLast, Y[i] / 256 - 1);
  }
  if (rowFirst > rowLast) return false;
  out->rowFirst = static_cast<int>(rowFirst);
  out->rowLast = static_cast<int>(rowLast);
  std::copy(X, X + 3, out->X);
  std::copy(Y, Y + 3, out->Y);
  return true;
}

// One span of `p`, by the loop chosen when it was set up.
template <SpanPath kPath>
inline void EmitSpan(const PreparedTriangle& p, int y, int x0, int x1) {
  const TriangleSetup& s = p.s;
  if constexpr (kPath == SpanPath::Flat) {
    std::uint32_t* row = s.color + static_cast<std::size_t>(y) * s.pitch + x0;
    const int n = x1 - x0 + 1;
    if (s.blend == kOpaque)
      FlatSpan<kOpaque>(row, n, s.diffuse);
    else if (s.blend == kNormal)
      FlatSpan<kNormal>(row, n, s.diffuse);
    else
      FlatSpan<kAdditive>(row, n, s.diffuse);
  } else if constexpr (kPath == SpanPath::Fill) {
    std::uint32_t* row = s.color + static_cast<std::size_t>(y) * s.pitch;
    FillPixels(row + x0, static_cast<std::size_t>(x1 - x0 + 1), s.diffuse);
  } else if constexpr (kPath == SpanPath::Textured) {
    const UvStepper uv = StartUv(s, x0, y);
    p.texturedFn(s.color + static_cast<std::size_t>(y) * s.pitch + x0, x1 - x0 + 1, s.tex, uv, s.diffuse, p.fastRef);
  } else {
    GeneralSpan(s, y, x0, x1);
  }
}

// Edges in the winding where the inside is positive; a pixel centre on an
// edge belongs to the triangle only for a top or left edge. For edge i,
// E(px) = dx * (py * 256 - y0) - dy * (px * 256 - x0) must reach `bias`;
// that bounds px by a quotient walked exactly from row to row, so starting
// the walk at any row gives the bounds walking from the top would.
struct EdgeWalker {
  std::int64_t q, r, a, sq, sr;  // bound = q, remainder r in [0, a)
  void Init(std::int64_t n, std::int64_t divisor, std::int64_t step) {
    a = divisor;
    q = FloorDiv(n, a);
    r = n - q * a;
    sq = FloorDiv(step, a);
    sr = step - sq * a;
  }
  // Without a branch: the carry of the remainder follows the slope, which
  // no predictor guesses.
  void Next() {
    q += sq;
    r += sr;
    const std::int64_t carry = r >= a ? 1 : 0;
    q += carry;
    r -= a & -carry;
  }
};

// The rows first..last of a triangle bounded by kLefts left and kRights
// right edges (one or two each).
template <SpanPath kPath, int kLefts, int kRights>
void WalkRows(const PreparedTriangle& p, EdgeWalker* leftWalk, EdgeWalker* rightWalk, int first, int last) {
  const std::int64_t clipLeft = p.clipX0, clipRight = p.clipX1 - 1;
  for (int py = first; py <= last; ++py) {
    std::int64_t left = std::max(clipLeft, leftWalk[0].q);
    leftWalk[0].Next();
    if constexpr (kLefts == 2) {
      left = std::max(left, leftWalk[1].q);
      leftWalk[1].Next();
    }
    std::int64_t right = std::min(clipRight, rightWalk[0].q);
    rightWalk[0].Next();
    if constexpr (kRights == 2) {
      right = std::min(right, rightWalk[1].q);
      rightWalk[1].Next();
    }
    if (left <= right) EmitSpan<kPath>(p, py, static_cast<int>(left), static_cast<int>(right));
  }
}

template <SpanPath kPath>
void EmitRowsOf(const PreparedTriangle& p, int first, int last) {
  if (p.rect) {
    for (int py = first; py <= last; ++py) EmitSpan<kPath>(p, py, p.rectLeft, p.rectRight);
    return;
  }
  EdgeWalker leftWalk[3], rightWalk[3];
  int lefts = 0, rights = 0;
  for (int i = 0; i < 3; ++i) {
    const int j = (i + 1) % 3;
    const std::int64_t dx = p.X[j] - p.X[i], dy = p.Y[j] - p.Y[i];
    const bool topLeft = dy < 0 || (dy == 0 && dx > 0);
    const std::int64_t bias = topLeft ? 0 : 1;
    const std::int64_t k = dx * (std::int64_t{first} * 256 - p.Y[i]) + dy * p.X[i];  // E without the px term
    if (dy < 0) {
      // px >= ceil((bias - k) / (-dy * 256))
      const std::int64_t a = -dy * 256;
      leftWalk[lefts++].Init(bias - k + a - 1, a, -dx * 256);
    } else if (dy > 0) {
      // px <= floor((k - bias) / (dy * 256))
      rightWalk[rights++].Init(k - bias, dy * 256, dx * 256);
    }
  }
  // A triangle of positive area has edges going up and going down.
  if (lefts == 1 && rights == 1)
    WalkRows<kPath, 1, 1>(p, leftWalk, rightWalk, first, last);
  else if (lefts == 1)
    WalkRows<kPath, 1, 2>(p, leftWalk, rightWalk, first, last);
  else
    WalkRows<kPath, 2, 1>(p, leftWalk, rightWalk, first, last);
}

// Draws the rows of `p` inside [y0, y1).
void EmitRows(const PreparedTriangle& p, int y0, int y1) {
  const int first = std::max(p.rowFirst, y0), last = std::min(p.rowLast, y1 - 1);
  if (first > last) return;
  switch (p.path) {
    case SpanPath::Flat:
      EmitRowsOf<SpanPath::Flat>(p, first, last);
      break;
    case SpanPath::Textured:
      EmitRowsOf<SpanPath::Textured>(p, first, last);
      break;
    case SpanPath::General:
      EmitRowsOf<SpanPath::General>(p, first, last);
      break;
    case SpanPath::Fill:
      EmitRowsOf<SpanPath::Fill>(p, first, last);
      break;
  }
}

// Sets up a triangle and draws it at once, or keeps it in `list` to be drawn
// later.
void Rasterize(std::vector<PreparedTriangle>* list, const RasterTarget& target, const PipelineState& state,
               const ClipVertex& a, const ClipVertex& b, const ClipVertex& c, const std::int64_t* rect = nullptr) {
  if (!list) {
    PreparedTriangle p;
    if (Prepare(target, state, a, b, c, rect, &p)) EmitRows(p, p.rowFirst, p.rowLast + 1);
    return;
  }
  list->emplace_back();
  if (!Prepare(target, state, a, b, c, rect, &list->back())) list->pop_back();
}

bool Finite(const Vertex& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.u) && std::isfinite(v.v);
}

// Clips a polygon against one side of the guard band (Sutherland-Hodgman).
int ClipSide(const ClipVertex* in, int count, ClipVertex* out, int axis, double limit, bool keepBelow) {
  int n = 0;
  auto coord = [&](const ClipVertex& p) { return axis == 0 ? p.x : p.y; };
  auto inside = [&](const ClipVertex& p) { return keepBelow ? coord(p) <= limit : coord(p) >= limit; };
  for (int i = 0; i < count; ++i) {
    const ClipVertex& cur = in[i];
    const ClipVertex& next = in[(i + 1) % count];
    const bool curIn = inside(cur), nextIn = inside(next);
    if (curIn) out[n++] = cur;
    if (curIn != nextIn) {
      const double t = (limit - coord(cur)) / (coord(next) - coord(cur));
      out[n++] = Lerp(cur, next, t);
    }
  }
  return n;
}

}  // namespace

void SetGeneralPathOnly(bool on) { g_generalOnly = on; }

namespace {

void TriangleInto(std::vector<PreparedTriangle>* list, const RasterTarget& target, const PipelineState& state,
                  const Vertex& a, const Vertex& b, const Vertex& c);

void QuadInto(std::vector<PreparedTriangle>* list, const RasterTarget& target, const PipelineState& state,
              const Vertex* v) {
  const bool rectangle = v[0].y == v[1].y && v[2].y == v[3].y && v[0].x == v[2].x && v[1].x == v[3].x &&
                         v[0].u == v[2].u && v[1].u == v[3].u && v[0].v == v[1].v && v[2].v == v[3].v &&
                         v[0].diffuse == v[1].diffuse && v[0].diffuse == v[2].diffuse && v[0].diffuse == v[3].diffuse &&
                         v[0].z == v[1].z && v[0].z == v[2].z && v[0].z == v[3].z;
  bool inBand = true;
  for (int i = 0; i < 4; ++i) {
    inBand = inBand && Finite(v[i]) && std::fabs(v[i].x) <= kGuardBand && std::fabs(v[i].y) <= kGuardBand;
  }
  if (!rectangle || !inBand || !target.color || !target.color->Pixels() || target.color->IsDepth() ||
      target.clipX0 >= target.clipX1 || target.clipY0 >= target.clipY1 || target.clipX0 < 0 || target.clipY0 < 0 ||
      target.clipX1 > target.color->Width() || target.clipY1 > target.color->Height()) {
    TriangleInto(list, target, state, v[0], v[1], v[2]);
    TriangleInto(list, target, state, v[2], v[1], v[3]);
    return;
  }
  const std::int64_t x0 = std::llround(static_cast<double>(v[0].x) * kSubPixel);
  const std::int64_t x1 = std::llround(static_cast<double>(v[1].x) * kSubPixel);
  const std::int64_t y0 = std::llround(static_cast<double>(v[0].y) * kSubPixel);
  const std::int64_t y1 = std::llround(static_cast<double>(v[2].y) * kSubPixel);
  const std::int64_t rect[4] = {std::min(x0, x1), std::max(x0, x1), std::min(y0, y1), std::max(y0, y1)};
  Rasterize(list, target, state, ToClip(v[0]), ToClip(v[1]), ToClip(v[2]), rect);
}

void TriangleInto(std::vector<PreparedTriangle>* list, const RasterTarget& target, const PipelineState& state,
                  const Vertex& a, const Vertex& b, const Vertex& c) {
  if (!target.color || !target.color->Pixels() || target.color->IsDepth()) return;
  if (!Finite(a) || !Finite(b) || !Finite(c)) return;
  if (target.clipX0 >= target.clipX1 || target.clipY0 >= target.clipY1) return;
  if (target.clipX0 < 0 || target.clipY0 < 0 || target.clipX1 > target.color->Width() ||
      target.clipY1 > target.color->Height()) {
    return;
  }
  ClipVertex v[3] = {ToClip(a), ToClip(b), ToClip(c)};
  bool inBand = true;
  for (const ClipVertex& p : v) inBand = inBand && std::fabs(p.x) <= kGuardBand && std::fabs(p.y) <= kGuardBand;
  if (inBand) {
    Rasterize(list, target, state, v[0], v[1], v[2]);
    return;
  }
  // Keep the winding: clipping preserves the order of the corners.
  ClipVertex bufA[9], bufB[9];
  int n = 3;
  std::copy(v, v + 3, bufA);
  n = ClipSide(bufA, n, bufB, 0, -kGuardBand, false);
  n = ClipSide(bufB, n, bufA, 0, kGuardBand, true);
  n = ClipSide(bufA, n, bufB, 1, -kGuardBand, false);
  n = ClipSide(bufB, n, bufA, 1, kGuardBand, true);
  for (int i = 1; i + 1 < n; ++i) Rasterize(list, target, state, bufA[0], bufA[i], bufA[i + 1]);
}

}  // namespace

void DrawQuad(const RasterTarget& target, const PipelineState& state, const Vertex* corners) {
  QuadInto(nullptr, target, state, corners);
}

void DrawTriangle(const RasterTarget& target, const PipelineState& state, const Vertex& a, const Vertex& b,
                  const Vertex& c) {
  TriangleInto(nullptr, target, state, a, b, c);
}

struct DrawList::Impl {
  std::vector<PreparedTriangle> triangles;
  int rows = 0;  // one past the lowest row any of them draws
  std::int64_t pixels = 0;
};

DrawList::DrawList() : impl_(std::make_unique<Impl>()) {}
DrawList::~DrawList() = default;

void DrawList::AddTriangle(const RasterTarget& target, const PipelineState& state, const Vertex& a, const Vertex& b,
                           const Vertex& c) {
  const std::size_t before = impl_->triangles.size();
  TriangleInto(&impl_->triangles, target, state, a, b, c);
  NoteRows(before);
}

void DrawList::AddQuad(const RasterTarget& target, const PipelineState& state, const Vertex* corners) {
  const std::size_t before = impl_->triangles.size();
  QuadInto(&impl_->triangles, target, state, corners);
  NoteRows(before);
}

void DrawList::AddFill(Surface* color, int x0, int y0, int x1, int y1, std::uint32_t value) {
  if (!color || !color->Pixels() || x0 >= x1 || y0 >= y1) return;
  PreparedTriangle& p = impl_->triangles.emplace_back();
  p.s.color = color->Pixels();
  p.s.pitch = color->Width();
  p.s.diffuse = value;
  p.path = SpanPath::Fill;
  p.rect = true;
  p.rectLeft = x0;
  p.rectRight = x1 - 1;
  p.rowFirst = y0;
  p.rowLast = y1 - 1;
  NoteRows(impl_->triangles.size() - 1);
}

void DrawList::NoteRows(std::size_t from) {
  for (std::size_t i = from; i < impl_->triangles.size(); ++i) {
    const PreparedTriangle& p = impl_->triangles[i];
    impl_->rows = std::max(impl_->rows, p.rowLast + 1);
    if (p.rect) {
      impl_->pixels += std::int64_t{p.rectRight - p.rectLeft + 1} * (p.rowLast - p.rowFirst + 1);
    } else {
      // Twice the area in 1/256 pixel squared.
      const std::int64_t area = (p.X[1] - p.X[0]) * (p.Y[2] - p.Y[0]) - (p.Y[1] - p.Y[0]) * (p.X[2] - p.X[0]);
      impl_->pixels += area / (2 * 256 * 256);
    }
  }
}

bool DrawList::Empty() const { return impl_->triangles.empty(); }
std::size_t DrawList::Size() const { return impl_->triangles.size(); }
int DrawList::Rows() const { return impl_->rows; }
std::int64_t DrawList::Pixels() const { return impl_->pixels; }

void DrawList::DrawRows(int y0, int y1) const {
  for (const PreparedTriangle& p : impl_->triangles) {
    if (p.rowLast >= y0 && p.rowFirst < y1) EmitRows(p, y0, y1);
  }
}

void DrawList::Clear() {
  impl_->triangles.clear();
  impl_->rows = 0;
  impl_->pixels = 0;
}

}  // namespace plat::render

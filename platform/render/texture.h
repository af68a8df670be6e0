#pragma once
// Surfaces and textures. Every texture keeps its pixels in ordinary memory,
// so nothing is lost when the device is reset or the window goes full screen.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/types.h"
#include "platform/zeroed_block.h"

namespace plat::render {

// Largest side of a surface or texture.
constexpr int kMaxTextureSize = 8192;

// A rectangle of pixels: ARGB colour (top byte alpha) or depth values.
// Rows are `width` pixels apart.
class Surface {
 public:
  // Null when the size or format is not supported or the memory cannot be had.
  static std::shared_ptr<Surface> Create(int width, int height, Format format);

  int Width() const { return width_; }
  int Height() const { return height_; }
  Format GetFormat() const { return format_; }
  bool IsDepth() const { return format_ == Format::D16; }
  // Colour surfaces whose alpha byte is kept; an X8R8G8B8 surface reads opaque.
  bool HasAlpha() const { return format_ == Format::A8R8G8B8; }

  // Null on a depth surface.
  std::uint32_t* Pixels() { return static_cast<std::uint32_t*>(pixels_.Data()); }
  const std::uint32_t* Pixels() const { return static_cast<const std::uint32_t*>(pixels_.Data()); }
  // Depth values for reading and writing (null on a colour surface). A
  // whole-surface fill is written out only when values are first needed.
  float* Depth();

  // Depth surfaces remember when every value is the same (after a clear and
  // before any write), which lets draws that cannot fail the test skip it.
  bool DepthUniform() const { return depthUniform_; }
  float DepthUniformValue() const { return depthUniformValue_; }
  void MarkDepthWritten() { depthUniform_ = false; }
  void FillDepth(float z, int x0, int y0, int x1, int y1);

 private:
  Surface(int width, int height, Format format);
  bool Allocate();
  float* DepthValues() { return static_cast<float*>(depth_.Data()); }
  std::size_t DepthCount() const { return depth_.Size() / sizeof(float); }
  int width_;
  int height_;
  Format format_;
  // Colour pixels start as zeros the system provides; depth values are
  // written out only when first needed, so a new surface touches no memory
  // its first use does not.
  ZeroedBlock pixels_;
  ZeroedBlock depth_;
  bool depthUniform_ = true;
  float depthUniformValue_ = 1.0f;
  bool depthPending_ = true;  // depth_ still holds older values than the uniform fill
};

struct LockedRect {
  std::uint32_t* bits = nullptr;
  int pitch = 0;  // bytes per row: always the level's width times 4
};

// A texture of power-of-two sides with a chain of levels, each half the size
// of the one before (at least 1 x 1). New textures are zero-filled.
class Texture {
 public:
  // levels 0 means the full chain; more than the full chain is cut to it.
  // Null for a side that is not a power of two from 1 to kMaxTextureSize or a
  // format that is not a colour format this layer samples.
  static std::shared_ptr<Texture> Create(int width, int height, int levels, Usage usage, Format format);

  int Width(int level = 0) const;
  int Height(int level = 0) const;
  int LevelCount() const { return static_cast<int>(levels_.size()); }
  Usage GetUsage() const { return usage_; }
  Format GetFormat() const { return format_; }

  // The level's surface; null for a level the texture lacks.
  std::shared_ptr<Surface> GetSurfaceLevel(int level) const;
  // The same without taking a share in it, for a caller that holds the
  // texture (null for a level the texture lacks).
  Surface* Level(int level) const {
    return level >= 0 && level < LevelCount() ? levels_[static_cast<std::size_t>(level)].get() : nullptr;
  }
  // Pixels of one level for writing; bits null for a level the texture lacks.
  LockedRect Lock(int level);
  void Unlock(int level) {}

 private:
  Texture() = default;
  std::vector<std::shared_ptr<Surface>> levels_;
  Usage usage_ = Usage::None;
  Format format_ = Format::A8R8G8B8;
};

}  // namespace plat::render

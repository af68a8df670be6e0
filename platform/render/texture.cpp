/*
 * Builds and manages the pixel storage behind surfaces and textures. A surface holds either 32-bit
 * colour pixels or float depth values, each in a zeroed block. A texture owns one surface per
 * level, each level's sides halving down to 1 x 1. A depth fill over the whole surface only
 * records the value and marks it pending. Depth() writes that value out the first time it is
 * called, so depth reads must go through Depth() rather than the raw block.
 */
#include "platform/render/texture.h"

#include <algorithm>

#include "platform/render/pixel_fill.h"

namespace plat::render {
namespace {

// Subtracting one clears the lowest set bit, so the result is zero only when one bit is set: 8 & 7
// is 0, while 6 & 5 is 4.
bool IsPowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }

}  // namespace

Surface::Surface(int width, int height, Format format) : width_(width), height_(height), format_(format) {}

// New pixels read as zero (transparent black); an X8R8G8B8 surface, which
// reads opaque, is black with its alpha byte set. Depth starts pending at 1.
bool Surface::Allocate() {
  const std::size_t count = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
  if (format_ == Format::D16) {
    depth_ = ZeroedBlock(count * sizeof(float));
    return depth_.Data() != nullptr;
  }
  pixels_ = ZeroedBlock(count * sizeof(std::uint32_t));
  if (!pixels_.Data()) return false;
  if (format_ == Format::X8R8G8B8) FillPixels(Pixels(), count, 0xFF000000u);
  return true;
}

std::shared_ptr<Surface> Surface::Create(int width, int height, Format format) {
  // Accepts sides from 1 to kMaxTextureSize, and only the two colour formats and D16.
  if (width < 1 || height < 1 || width > kMaxTextureSize || height > kMaxTextureSize) return nullptr;
  if (format != Format::A8R8G8B8 && format != Format::X8R8G8B8 && format != Format::D16) return nullptr;
  std::shared_ptr<Surface> surface(new Surface(width, height, format));
  if (!surface->Allocate()) return nullptr;
  return surface;
}

float* Surface::Depth() {
  if (!depth_.Data()) return nullptr;
  if (depthPending_) {
    // Writes the value of the last whole-surface fill into every element, then clears the flag so
    // later calls return the buffer as it stands.
    std::fill(DepthValues(), DepthValues() + DepthCount(), depthUniformValue_);
    depthPending_ = false;
  }
  return DepthValues();
}

void Surface::FillDepth(float z, int x0, int y0, int x1, int y1) {
  if (!depth_.Data()) return;
  x0 = std::clamp(x0, 0, width_);
  x1 = std::clamp(x1, 0, width_);
  y0 = std::clamp(y0, 0, height_);
  y1 = std::clamp(y1, 0, height_);
  if (x0 >= x1 || y0 >= y1) return;
  if (x0 == 0 && y0 == 0 && x1 == width_ && y1 == height_) {
    // Most frames clear the whole buffer and never look at it again.
    depthUniform_ = true;
    depthUniformValue_ = z;
    depthPending_ = true;
    return;
  }
  Depth();  // a partial fill needs the earlier values in place
  for (int y = y0; y < y1; ++y) {
    float* row = DepthValues() + static_cast<std::size_t>(y) * width_;
    std::fill(row + x0, row + x1, z);
  }
  const bool whole = x0 == 0 && y0 == 0 && x1 == width_ && y1 == height_;
  if (whole) {
    depthUniform_ = true;
    depthUniformValue_ = z;
  } else if (!(depthUniform_ && depthUniformValue_ == z)) {
    depthUniform_ = false;
  }
}

std::shared_ptr<Texture> Texture::Create(int width, int height, int levels, Usage usage, Format format) {
  if (!IsPowerOfTwo(width) || !IsPowerOfTwo(height) || width > kMaxTextureSize || height > kMaxTextureSize) {
    return nullptr;
  }
  // Only 32-bit colour is sampled here; a device that lacks a format refuses it.
  if (format != Format::A8R8G8B8 && format != Format::X8R8G8B8) return nullptr;
  if (levels < 0) return nullptr;
  int fullChain = 1;
  // Counts levels until both sides reach 1: 256 x 64 goes through 128x32, 64x16 and so on down to
  // 2x1 and 1x1, which makes 9 levels.
  for (int w = width, h = height; w > 1 || h > 1; w = std::max(1, w / 2), h = std::max(1, h / 2)) ++fullChain;
  if (levels == 0 || levels > fullChain) levels = fullChain;

  std::shared_ptr<Texture> texture(new Texture());
  texture->usage_ = usage;
  texture->format_ = format;
  for (int level = 0; level < levels; ++level) {
    // Sides shift right by the level, floored at 1. One failed allocation drops the whole texture.
    auto surface = Surface::Create(std::max(1, width >> level), std::max(1, height >> level), format);
    if (!surface) return nullptr;
    texture->levels_.push_back(std::move(surface));
  }
  return texture;
}

int Texture::Width(int level) const {
  const Surface* surface = Level(level);
  return surface ? surface->Width() : 0;
}

int Texture::Height(int level) const {
  const Surface* surface = Level(level);
  return surface ? surface->Height() : 0;
}

std::shared_ptr<Surface> Texture::GetSurfaceLevel(int level) const {
  if (level < 0 || level >= LevelCount()) return nullptr;
  return levels_[static_cast<std::size_t>(level)];
}

LockedRect Texture::Lock(int level) {
  if (level < 0 || level >= LevelCount()) return {};
  Surface& s = *levels_[static_cast<std::size_t>(level)];
  // Rows are packed, so the pitch is the level's width times 4 bytes.
  return LockedRect{s.Pixels(), s.Width() * 4};
}

}  // namespace plat::render

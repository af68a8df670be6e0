// New surfaces and textures read as their defined starting values although
// nothing writes them at creation: zero colour, opaque black for X8R8G8B8,
// depth 1. Memory a freed surface wrote must not show through in a new one.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/render/texture.h"

using namespace plat::render;

namespace {

// Every pixel of the surface equals `value`.
bool AllPixels(const Surface& s, std::uint32_t value) {
  const std::uint32_t* p = s.Pixels();
  return std::all_of(p, p + static_cast<std::size_t>(s.Width()) * s.Height(),
                     [&](std::uint32_t v) { return v == value; });
}

TEST(Surface, NewSurfacesReadAsTheirStartingValuesAtEverySize) {
  struct Case {
    int width, height;
    Format format;
    std::uint32_t expected;
  };
  // Small ones come from the heap, 1024 x 1024 and up straight from the system.
  const Case cases[] = {
      {1, 1, Format::A8R8G8B8, 0u},
      {64, 32, Format::A8R8G8B8, 0u},
      {1024, 1024, Format::A8R8G8B8, 0u},
      {2048, 1024, Format::A8R8G8B8, 0u},
      {640, 480, Format::X8R8G8B8, 0xFF000000u},
      {1024, 1024, Format::X8R8G8B8, 0xFF000000u},
  };
  for (const Case& c : cases) {
    // Each size twice, the first one scribbled on and freed, so a second
    // surface that reused its memory would show the scribbles.
    for (int round = 0; round < 2; ++round) {
      auto surface = Surface::Create(c.width, c.height, c.format);
      ASSERT_TRUE(surface) << c.width << "x" << c.height;
      EXPECT_TRUE(AllPixels(*surface, c.expected)) << c.width << "x" << c.height << " round " << round;
      std::fill(surface->Pixels(), surface->Pixels() + static_cast<std::size_t>(c.width) * c.height, 0x12345678u);
    }
  }
}

TEST(Surface, TextureLevelsLockedAndPartlyWrittenKeepZerosElsewhere) {
  for (int side : {16, 1024}) {
    auto texture = Texture::Create(side, side, 0, Usage::None, Format::A8R8G8B8);
    ASSERT_TRUE(texture);
    const LockedRect rect = texture->Lock(0);
    ASSERT_TRUE(rect.bits);
    rect.bits[0] = 0xFFFFFFFFu;  // one texel, as a small image in a larger texture leaves it
    texture->Unlock(0);
    auto top = texture->GetSurfaceLevel(0);
    EXPECT_EQ(top->Pixels()[0], 0xFFFFFFFFu);
    EXPECT_TRUE(std::all_of(top->Pixels() + 1, top->Pixels() + side * side, [](std::uint32_t v) { return v == 0u; }));
    for (int level = 1; level < texture->LevelCount(); ++level) {
      EXPECT_TRUE(AllPixels(*texture->GetSurfaceLevel(level), 0u)) << side << " level " << level;
    }
  }
}

TEST(Surface, DepthReadsOneUntilWrittenAndPartialFillsKeepTheRest) {
  for (int round = 0; round < 2; ++round) {
    auto depth = Surface::Create(640, 480, Format::D16);
    ASSERT_TRUE(depth);
    EXPECT_EQ(depth->Pixels(), nullptr);
    EXPECT_TRUE(depth->DepthUniform());
    EXPECT_EQ(depth->DepthUniformValue(), 1.0f);
    depth->FillDepth(0.25f, 10, 20, 30, 40);
    const float* z = depth->Depth();
    ASSERT_TRUE(z);
    EXPECT_EQ(z[0], 1.0f);
    EXPECT_EQ(z[20 * 640 + 10], 0.25f);
    EXPECT_EQ(z[39 * 640 + 29], 0.25f);
    EXPECT_EQ(z[40 * 640 + 29], 1.0f);
    EXPECT_EQ(z[640 * 480 - 1], 1.0f);
    std::fill(depth->Depth(), depth->Depth() + 640 * 480, 0.5f);  // scribbled on before the second round
  }
}

}  // namespace

// Textures: power-of-two sizes, mip files, handles that name nothing, and the
// bind cache.
#include "engine/graphics/sprite.h"
#include "tests/engine/graphics/graphics_fixture.h"

using gfxtest::GraphicsTest;

namespace {

std::uint32_t LevelPixel(Handle h, int level, int x, int y) {
  auto texture = g_TextureManager.GetTexture(h);
  if (!texture) return 0xDEADBEEFu;
  plat::render::LockedRect rect = texture->Lock(level);
  return rect.bits[static_cast<std::size_t>(y) * (rect.pitch / 4) + x];
}

}  // namespace

TEST_F(GraphicsTest, TexturesTakePowerOfTwoSizesWithTheImageAtTheTopLeft) {
  struct Case {
    int w, h, texW, texH;
  };
  for (const Case c : {Case{640, 480, 1024, 512}, Case{512, 512, 512, 512}, Case{33, 17, 64, 32}, Case{1, 1, 1, 1}}) {
    Handle h = Load(WriteSolid("img" + std::to_string(c.w) + ".bmp", c.w, c.h, 0xFF112233u));
    ASSERT_FALSE(h.IsNull()) << c.w;
    int w = 0, hh = 0;
    EXPECT_TRUE(g_TextureManager.GetSize(h, &w, &hh));
    EXPECT_EQ(w, c.texW) << c.w;
    EXPECT_EQ(hh, c.texH) << c.w;
    EXPECT_EQ(LevelPixel(h, 0, c.w - 1, c.h - 1), 0xFF112233u);
    if (c.texW > c.w) {
      EXPECT_EQ(LevelPixel(h, 0, c.w, 0), 0u);
    }
  }
}

TEST_F(GraphicsTest, MipFilesFillTheLevelsThatFit) {
  const std::string tile = WriteSolid("tile.bmp", 256, 256, 0xFF0000FFu);
  WriteSolid("tile_1.bmp", 128, 128, 0xFF00FF01u);
  WriteSolid("tile_2.bmp", 64, 64, 0xFFFF0000u);
  Handle h = Load(tile);
  ASSERT_FALSE(h.IsNull());
  auto texture = g_TextureManager.GetTexture(h);
  ASSERT_EQ(texture->LevelCount(), 3);
  EXPECT_EQ(LevelPixel(h, 0, 255, 255), 0xFF0000FFu);
  EXPECT_EQ(LevelPixel(h, 1, 127, 127), 0xFF00FF01u);
  EXPECT_EQ(LevelPixel(h, 2, 63, 63), 0xFFFF0000u);

  // A mip of another width gives its level but leaves it unfilled, and ends
  // the filling of the levels after it.
  const std::string odd = WriteSolid("odd.bmp", 256, 256, 0xFF0000FFu);
  WriteSolid("odd_1.bmp", 100, 128, 0xFF00FF01u);
  WriteSolid("odd_2.bmp", 64, 64, 0xFFFF0000u);
  Handle o = Load(odd);
  ASSERT_EQ(g_TextureManager.GetTexture(o)->LevelCount(), 3);
  EXPECT_EQ(LevelPixel(o, 1, 0, 0), 0u);
  EXPECT_EQ(LevelPixel(o, 2, 0, 0), 0u);
  EXPECT_EQ(LevelPixel(o, 0, 0, 0), 0xFF0000FFu);
}

TEST_F(GraphicsTest, MipsOfTheWrongShapeOrDepthNeitherOverrunNorBreakTheLoad) {
  // Right width but taller than its level: not copied (it would run past the level).
  const std::string tall = WriteSolid("tall.bmp", 64, 64, 0xFF0000FFu);
  WriteSolid("tall_1.bmp", 32, 200, 0xFF00FF01u);
  Handle t = Load(tall);
  ASSERT_FALSE(t.IsNull());
  EXPECT_EQ(LevelPixel(t, 1, 0, 0), 0u);

  // An 8-bit mip beside a 32-bit image: decoded to 32 bits like the image.
  const std::string deep = WriteSolid("deep.bmp", 64, 64, 0xFF0000FFu);
  BmpImage eight;
  eight.width = 32;
  eight.height = 32;
  eight.bitsPerPixel = 8;
  eight.indices.assign(32 * 32, 1);
  eight.palette.assign(256, 0);
  eight.palette[1] = 0x00AABBCCu;
  ASSERT_TRUE(WriteBmp((dir_ / "deep_1.bmp").string(), eight));
  Handle d = Load(deep);
  ASSERT_FALSE(d.IsNull());
  EXPECT_EQ(g_TextureManager.GetTexture(d)->LevelCount(), 2);
  EXPECT_EQ(LevelPixel(d, 1, 31, 31), 0xFFAABBCCu);
}

TEST_F(GraphicsTest, FailedLoadsYieldTheNullHandle) {
  EXPECT_TRUE(g_TextureManager.Load((dir_ / "missing.bmp").string().c_str()).IsNull());
  // Paths shorter than an extension: no mip name is made from them.
  for (const char* path : {"", "a", "ab", ".b", "x.bm"}) EXPECT_TRUE(g_TextureManager.Load(path).IsNull()) << path;
  // Not a bitmap.
  const std::string junk = (dir_ / "junk.bmp").string();
  {
    std::FILE* f = std::fopen(junk.c_str(), "wb");
    std::fputs("PK not a bitmap", f);
    std::fclose(f);
  }
  EXPECT_TRUE(g_TextureManager.Load(junk.c_str()).IsNull());
  // A failed load leaves no live slot behind: the next load works normally.
  Handle h = Load(WriteSolid("ok.bmp", 4, 4, 0xFFFFFFFFu));
  EXPECT_FALSE(h.IsNull());
}

TEST_F(GraphicsTest, NullAndStaleHandlesAreHarmless) {
  Handle h = Load(WriteSolid("t.bmp", 16, 8, 0xFFFFFFFFu));
  ASSERT_FALSE(h.IsNull());
  ASSERT_TRUE(g_TextureManager.Release(h));
  loaded_.clear();
  for (Handle bad : {Handle(), h, Handle(0x12345678u)}) {
    int w = -1, hh = -1;
    EXPECT_FALSE(g_TextureManager.GetSize(bad, &w, &hh));
    EXPECT_EQ(w, 0);
    EXPECT_EQ(hh, 0);
    EXPECT_FALSE(g_TextureManager.Release(bad));
    g_TextureManager.Bind(bad);
    EXPECT_EQ(Dev().GetTexture(), nullptr);
    EXPECT_EQ(g_TextureManager.GetTexture(bad), nullptr);
  }
  // A new texture in the freed slot is not reached through the old handle.
  Handle again = Load(WriteSolid("u.bmp", 16, 8, 0xFFFFFFFFu));
  ASSERT_FALSE(again.IsNull());
  EXPECT_EQ(again.GetIndex(), h.GetIndex());
  EXPECT_FALSE(g_TextureManager.GetSize(h, nullptr, nullptr));
  EXPECT_FALSE(g_TextureManager.Release(h));
  EXPECT_TRUE(g_TextureManager.GetSize(again, nullptr, nullptr));
}

TEST_F(GraphicsTest, BindingTheSameTextureTwiceReachesTheDeviceOnce) {
  Handle a = Load(WriteSolid("a.bmp", 8, 8, 0xFFFFFFFFu));
  const auto& stats = Dev().Stats();
  g_TextureManager.Bind(Handle());
  auto calls = stats.setTextureCalls;
  g_TextureManager.Bind(a);
  g_TextureManager.Bind(a);
  EXPECT_EQ(stats.setTextureCalls, calls + 1);
  calls = stats.setTextureCalls;
  g_TextureManager.Bind(a);
  g_TextureManager.Bind(Handle());
  g_TextureManager.Bind(a);
  EXPECT_EQ(stats.setTextureCalls, calls + 2);
  EXPECT_EQ(Dev().GetTexture(), g_TextureManager.GetTexture(a));
}

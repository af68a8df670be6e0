// Model files: the frame hierarchy, meshes with materials, textures and
// skinning, the two animation controllers and their frame bindings, drawing
// one subset; and malformed files, each refused without a read out of bounds.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/graphics/model_loader.h"
#include "engine/graphics/view_math.h"
#include "tests/engine/graphics/graphics_fixture.h"

using gfxtest::GraphicsTest;

namespace {

const char kHeader[] = "xof 0303txt 0032\n";

// A root moved 10 along x; under it a quad mesh on the frame "Bip01_Arm"
// (5 up) with a shared red textured material and an inline green one, a
// skinned strip bound to "Body", and animations for "Body" and the arm.
const char kModel[] = R"(
template Frame { <3D82AB46-62DA-11cf-AB39-0020AF71E433> [...] }
// a comment
Material Shared { 1.0;0.0;0.0;1.0;; 5.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;; TextureFilename { "skin.bmp"; } }
Frame Root {
  FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 10,0,0,1;; }
  Frame Bip01_Arm {
    FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,5,0,1;; }
    Mesh Quad {
      4; -50;-50;0;, 50;-50;0;, 50;50;0;, -50;50;0;;
      1; 4;0,1,2,3;;
      MeshMaterialList { 2; 1; 0;; {Shared} Material { 0;1;0;1;; 1; 0;0;0;; 0;0;0;; } }
      MeshTextureCoords { 4; 0;0;, 1;0;, 1;1;, 0;1;; }
    }
  }
  Frame Body {
    Mesh Strip {
      3; 0;0;0;, 1;0;0;, 0;1;0;;
      1; 3;0,1,2;;
      MeshNormals { 1; 0;0;-1;; 1; 3;0,0,0;; }
      XSkinMeshHeader { 1; 1; 1; }
      SkinWeights { "Body"; 2; 0, 1; 1.0, 0.5; 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }
    }
  }
}
AnimTicksPerSecond { 100; }
AnimationSet Walk {
  Animation { {Body} AnimationKey { 2; 2; 0;3;0,0,0;;, 100;3;10,0,0;;; } }
  Animation { {Bip01_Arm} AnimationKey { 2; 2; 0;3;0,0,0;;, 100;3;0,20,0;;; } }
}
AnimationSet Turn {
  Animation { {Body} AnimationKey { 0; 2; 0;4;1,0,0,0;;, 100;4;0.7071068,0,0,-0.7071068;;; } }
}
)";

std::string Model(const std::string& body = kModel) { return kHeader + body; }

float Tx(const plat::render::Matrix& m) { return m.m[3][0]; }
float Ty(const plat::render::Matrix& m) { return m.m[3][1]; }

TEST_F(GraphicsTest, AModelFileBuildsItsFramesMeshesMaterialsAndSkinning) {
  CXModel model;
  ASSERT_TRUE(model.LoadFromMemory(Model()));
  ASSERT_NE(model.Root(), nullptr);
  EXPECT_EQ(model.Root()->name, "Root");
  const plat::render::Matrix* arm = model.CombinedMatrix("Bip01_Arm");
  ASSERT_NE(arm, nullptr);
  EXPECT_FLOAT_EQ(Tx(*arm), 10.0f);
  EXPECT_FLOAT_EQ(Ty(*arm), 5.0f);
  EXPECT_EQ(model.CombinedMatrix("Nobody"), nullptr);
  EXPECT_TRUE(model.SetFrameUserValue("Body", 7));
  EXPECT_EQ(model.FindFrame("Body")->userValue, 7u);
  EXPECT_FALSE(model.SetFrameUserValue("Nobody", 7));

  const MeshContainerEx* quad = model.FindFrame("Bip01_Arm")->meshContainer.get();
  ASSERT_NE(quad, nullptr);
  EXPECT_EQ(quad->name, "Quad");
  ASSERT_EQ(quad->geometry.triangles.size(), 2u);  // the four-cornered face as a fan
  EXPECT_EQ(quad->geometry.triangles[1].index[2], 3u);
  EXPECT_EQ(quad->geometry.triangles[0].material, 0u);
  ASSERT_EQ(quad->materials.size(), 2u);
  EXPECT_FLOAT_EQ(quad->materials[0].diffuse.r, 1.0f);
  EXPECT_FLOAT_EQ(quad->materials[1].diffuse.g, 1.0f);
  // Normals made for a mesh without them; the shared edge in the adjacency.
  ASSERT_EQ(quad->geometry.normals.size(), 4u);
  EXPECT_FLOAT_EQ(quad->geometry.normals[2].z, 1.0f);
  ASSERT_EQ(quad->adjacency.size(), 6u);
  EXPECT_EQ(quad->adjacency[2], 1u);
  EXPECT_EQ(quad->adjacency[0], 0xFFFFFFFFu);
  EXPECT_FLOAT_EQ(quad->geometry.uvs[2][1], 1.0f);
  // One texture, named by the shared material; the other material has none.
  EXPECT_EQ(model.TextureCount(), 1);
  EXPECT_EQ(model.TextureName(0), "skin.bmp");
  EXPECT_EQ(quad->textureIndices, (std::vector<int>{0, -1}));

  const MeshContainerEx* strip = model.FindFrame("Body")->meshContainer.get();
  ASSERT_NE(strip, nullptr);
  EXPECT_FLOAT_EQ(strip->geometry.normals[1].z, -1.0f);  // the file's own normals
  ASSERT_EQ(strip->boneNames, (std::vector<std::string>{"Body"}));
  ASSERT_EQ(strip->boneMatrices.size(), 1u);
  EXPECT_EQ(strip->boneMatrices[0], model.CombinedMatrix("Body"));
  EXPECT_FLOAT_EQ(strip->geometry.influences[1][0].weight + strip->geometry.influences[1][1].weight, 0.5f);

  model.Release();
  EXPECT_EQ(model.Root(), nullptr);
  EXPECT_EQ(model.TextureCount(), 0);
  model.Release();
}

TEST_F(GraphicsTest, BipFramesFollowTheirOwnControllerAndEveryOtherFrameControllerZero) {
  CXModel model;
  ASSERT_TRUE(model.LoadFromMemory(Model()));
  EXPECT_TRUE(model.Controller(0).IsDriving("Body"));
  EXPECT_TRUE(model.Controller(0).IsDriving("Root"));
  EXPECT_FALSE(model.Controller(0).IsDriving("Bip01_Arm"));  // an empty binding
  EXPECT_TRUE(model.Controller(1).IsDriving("Bip01_Arm"));
  EXPECT_FALSE(model.Controller(1).IsDriving("Body"));
  ASSERT_EQ(model.AnimationSets().size(), 2u);

  // Half of the 100 ticks at 100 ticks a second: half way between the keys.
  model.Controller(0).AdvanceTime(0.5);
  EXPECT_FLOAT_EQ(Tx(*model.LocalMatrix("Body")), 5.0f);
  EXPECT_FLOAT_EQ(Ty(*model.LocalMatrix("Bip01_Arm")), 5.0f);  // untouched by controller 0
  model.Controller(1).SetTrackSpeed(0.5f);
  model.Controller(1).AdvanceTime(0.5);  // 25 ticks
  EXPECT_FLOAT_EQ(Ty(*model.LocalMatrix("Bip01_Arm")), 5.0f);
  model.UpdateMatrices();
  EXPECT_FLOAT_EQ(Ty(*model.CombinedMatrix("Bip01_Arm")), 5.0f);
  EXPECT_FLOAT_EQ(Tx(*model.CombinedMatrix("Body")), 15.0f);

  // The second set turns the body a quarter turn about z.
  EXPECT_FALSE(model.Controller(0).SetTrackAnimationSet(2));
  ASSERT_TRUE(model.Controller(0).SetTrackAnimationSet(1));
  model.Controller(0).SetTrackPosition(0.0);
  model.Controller(0).AdvanceTime(0.999);
  const plat::render::Matrix& body = *model.LocalMatrix("Body");
  EXPECT_NEAR(body.m[0][0], 0.0f, 0.03f);
  EXPECT_NEAR(std::abs(body.m[0][1]), 1.0f, 0.03f);
}

TEST_F(GraphicsTest, AModelIsReadThroughTheFileSystemWithTexturesFromItsFolder) {
  WriteSolid("skin.bmp", 4, 4, 0xFF00FF00u);
  const std::string path = (dir_ / "model.x").string();
  {
    std::ofstream out(path, std::ios::binary);
    out << Model();
  }
  CXModel model;
  ASSERT_TRUE(model.Load(path.c_str()));
  ASSERT_EQ(model.TextureCount(), 1);
  EXPECT_FALSE(model.Texture(0).IsNull());
  const MeshContainerEx* quad = model.FindFrame("Bip01_Arm")->meshContainer.get();
  EXPECT_EQ(quad->TextureOf(0), model.Texture(0));
  EXPECT_TRUE(quad->TextureOf(1).IsNull());
  model.SetTextureReplacement(0, 5);  // no such texture: the original stays
  EXPECT_FALSE(model.Texture(0).IsNull());
  EXPECT_TRUE(model.Texture(1).IsNull());

  // A texture name that leaves the folder is not followed.
  std::string escaping = Model();
  escaping.replace(escaping.find("skin.bmp"), 8, "../skin.bmp");
  ASSERT_TRUE(model.LoadFromMemory(escaping));
  EXPECT_EQ(model.TextureCount(), 0);
  EXPECT_FALSE(model.Load((dir_ / "missing.x").c_str()));
}

TEST_F(GraphicsTest, DrawingAMeshSubsetProjectsItsTrianglesInTheMaterialColour) {
  CXModel model;
  // The quad alone, red, facing the camera at the origin.
  std::string body = kModel;
  body = body.substr(0, body.find("Frame Body"));
  body += "}\n";
  body.replace(body.find("10,0,0,1"), 8, "0,-5,0,1");
  ASSERT_TRUE(model.LoadFromMemory(Model(body)));
  g_DXDraw.SelectMeshPass(0);
  BeginFrame();
  model.Draw();
  EndFrame();
  const Box box = Changed();
  ASSERT_FALSE(box.Empty());
  EXPECT_LT(box.left, 320);
  EXPECT_GT(box.right, 320);
  EXPECT_LT(box.top, 240);
  EXPECT_GT(box.bottom, 240);
  // Untextured subset 0 is drawn in its red (the texture is missing).
  EXPECT_EQ(Px(320, 240) & 0x00FFFFFFu, 0x00FF0000u);
}

TEST_F(GraphicsTest, MalformedModelFilesAreRefused) {
  struct Case {
    const char* what;
    std::string text;
  };
  auto mesh = [](const std::string& inside) { return Model("Frame F { Mesh M { " + inside + " } }"); };
  const std::string quad = "4; 0;0;0;, 1;0;0;, 1;1;0;, 0;1;0;; 1; 4;0,1,2,3;; ";
  const Case cases[] = {
      {"empty", ""},
      {"binary", "xof 0303bin 0032\nFrame F {}"},
      {"compressed", "xof 0303tzip0032\nFrame F {}"},
      {"no frames", Model("")},
      {"vertices past the end", Model("Frame F { Mesh M { 4; 0;0;0;")},
      {"vertex count larger than any", mesh("4000000000; 0;0;0;; 1; 3;0,0,0;;")},
      {"negative count", mesh("-1; 1; 3;0,0,0;;")},
      {"no vertices", mesh("0; 0;")},
      {"face index out of range", mesh("3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,9;;")},
      {"face with two corners", mesh("3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 2;0,1;;")},
      {"not a number", mesh("3; 0;0;x;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;")},
      {"not finite", mesh("3; 0;0;nan;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;")},
      {"material index out of range",
       mesh(quad + "MeshMaterialList { 1; 1; 1;; Material { 1;1;1;1;; 1; 0;0;0;; 0;0;0;; } }")},
      {"fewer materials than counted",
       mesh(quad + "MeshMaterialList { 2; 1; 0;; Material { 1;1;1;1;; 1; 0;0;0;; 0;0;0;; } }")},
      {"unknown material reference", mesh(quad + "MeshMaterialList { 1; 1; 0;; {Nowhere} }")},
      {"texture coordinates not per vertex", mesh(quad + "MeshTextureCoords { 3; 0;0;, 1;0;, 1;1;; }")},
      {"normal index out of range", mesh(quad + "MeshNormals { 1; 0;0;1;; 1; 4;0,0,0,1;; }")},
      {"normal faces not matching", mesh(quad + "MeshNormals { 1; 0;0;1;; 1; 3;0,0,0;; }")},
      {"skin weight on a missing vertex",
       mesh(quad + "SkinWeights { \"F\"; 1; 7; 1.0; 1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1;; }")},
      {"bone naming no frame", mesh(quad + "SkinWeights { \"G\"; 1; 0; 1.0; 1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1;; }")},
      {"two meshes on a frame", Model("Frame F { Mesh A { " + quad + "} Mesh B { " + quad + "} }")},
      {"unclosed frame", Model("Frame F { Frame G { }")},
      {"unterminated string", mesh(quad + "SkinWeights { \"F; }")},
      {"unterminated guid", Model("template T { <1234 }")},
      {"key with the wrong value count",
       Model("Frame F {} AnimationSet S { Animation { {F} AnimationKey { 2; 1; 0;4;0,0,0,0;;; } } }")},
      {"keys going back in time",
       Model("Frame F {} AnimationSet S { Animation { {F} AnimationKey { 1; 2; 5;3;1,1,1;;, 2;3;1,1,1;;; } } }")},
      {"unknown key type",
       Model("Frame F {} AnimationSet S { Animation { {F} AnimationKey { 3; 1; 0;3;1,1,1;;; } } }")},
      {"animation of no frame",
       Model("Frame F {} AnimationSet S { Animation { AnimationKey { 1; 1; 0;3;1,1,1;;; } } }")},
      {"zero ticks per second", Model("Frame F {} AnimTicksPerSecond { 0; }")},
  };
  CXModel model;
  for (const Case& c : cases) {
    EXPECT_FALSE(model.LoadFromMemory(c.text)) << c.what;
    EXPECT_EQ(model.Root(), nullptr) << c.what;
    EXPECT_EQ(model.TextureCount(), 0) << c.what;
  }

  // Frames nested deeper than 64 are refused; 60 are fine.
  auto nested = [](int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += "Frame F" + std::to_string(i) + " { ";
    for (int i = 0; i < depth; ++i) text += "} ";
    return Model(text);
  };
  EXPECT_TRUE(model.LoadFromMemory(nested(60)));
  EXPECT_FALSE(model.LoadFromMemory(nested(65)));
  EXPECT_FALSE(model.LoadFromMemory(nested(100000)));
}

}  // namespace

// Model files: the frame hierarchy, meshes with materials, textures and
// skinning, the two animation controllers and their frame bindings, drawing
// one subset; and malformed files, each refused without a read out of bounds.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>

#include "engine/graphics/model_loader.h"
#include "engine/graphics/view_math.h"
#include "tests/engine/graphics/graphics_fixture.h"

using gfxtest::GraphicsTest;

namespace {

// Header for the text format with a float width of 32. BinaryWriter fills the same sixteen bytes
// with "bin" and a width, and the malformed cases swap in other format words.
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

// Puts the header in front of a body; Model("") is a header alone, which the malformed cases
// refuse as a file with no frames.
std::string Model(const std::string& body = kModel) { return kHeader + body; }

// Frame matrices keep their translation in the last row, as the "10,0,0,1" row of Root's
// FrameTransformMatrix shows, so Tx and Ty read m[3][0] and m[3][1].
float Tx(const plat::render::Matrix& m) { return m.m[3][0]; }
float Ty(const plat::render::Matrix& m) { return m.m[3][1]; }

// Frames combine parent first. Root's (10, 0, 0) plus the arm's own (0, 5, 0) puts the arm's
// combined matrix at x 10, y 5.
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
  // The four-cornered face becomes a fan, (0,1,2) and (0,2,3), so the second triangle ends at
  // corner 3.
  ASSERT_EQ(quad->geometry.triangles.size(), 2u);  // the four-cornered face as a fan
  EXPECT_EQ(quad->geometry.triangles[1].index[2], 3u);
  // "2; 1; 0;;" means two materials and one face, and that face uses material 0. Both fan
  // triangles take that index.
  EXPECT_EQ(quad->geometry.triangles[0].material, 0u);
  ASSERT_EQ(quad->materials.size(), 2u);
  EXPECT_FLOAT_EQ(quad->materials[0].diffuse.r, 1.0f);
  EXPECT_FLOAT_EQ(quad->materials[1].diffuse.g, 1.0f);
  // Normals made for a mesh without them; the shared edge in the adjacency.
  ASSERT_EQ(quad->geometry.normals.size(), 4u);
  // The quad lies in the z = 0 plane, so the normal made for corner 2 points along +z.
  EXPECT_FLOAT_EQ(quad->geometry.normals[2].z, 1.0f);
  // There are three entries per triangle, one per edge. Triangle 0's third edge (corner 2 back to
  // 0) is shared with triangle 1. Its first edge (0 to 1) borders nothing and holds 0xFFFFFFFF.
  ASSERT_EQ(quad->adjacency.size(), 6u);
  EXPECT_EQ(quad->adjacency[2], 1u);
  EXPECT_EQ(quad->adjacency[0], 0xFFFFFFFFu);
  // Corner 2 has the coordinates (1, 1) in MeshTextureCoords.
  EXPECT_FLOAT_EQ(quad->geometry.uvs[2][1], 1.0f);
  // One texture, named by the shared material; the other material has none.
  EXPECT_EQ(model.TextureCount(), 1);
  EXPECT_EQ(model.TextureName(0), "skin.bmp");
  // Each material holds an index into the model's texture list: the shared material uses texture
  // 0, and -1 marks the inline material with no TextureFilename.
  EXPECT_EQ(quad->textureIndices, (std::vector<int>{0, -1}));

  const MeshContainerEx* strip = model.FindFrame("Body")->meshContainer.get();
  ASSERT_NE(strip, nullptr);
  // The file gives one normal (0, 0, -1), and the face "3;0,0,0" points every corner at it.
  EXPECT_FLOAT_EQ(strip->geometry.normals[1].z, -1.0f);  // the file's own normals
  ASSERT_EQ(strip->boneNames, (std::vector<std::string>{"Body"}));
  ASSERT_EQ(strip->boneMatrices.size(), 1u);
  // A bone's matrix is a pointer to the named frame's combined matrix, so the test compares
  // addresses rather than values.
  EXPECT_EQ(strip->boneMatrices[0], model.CombinedMatrix("Body"));
  // SkinWeights gives weight 1.0 to vertex 0 and 0.5 to vertex 1. The slots of vertex 1 therefore
  // add up to 0.5.
  EXPECT_FLOAT_EQ(strip->geometry.influences[1][0].weight + strip->geometry.influences[1][1].weight, 0.5f);

  // Release empties the model. The second call shows that releasing an already empty model is
  // accepted.
  model.Release();
  EXPECT_EQ(model.Root(), nullptr);
  EXPECT_EQ(model.TextureCount(), 0);
  model.Release();
}

// Controller 0 is bound to Body and Root, and controller 1 to the frame named Bip01_Arm. The two
// controllers animate disjoint sets of frames.
TEST_F(GraphicsTest, BipFramesFollowTheirOwnControllerAndEveryOtherFrameControllerZero) {
  CXModel model;
  ASSERT_TRUE(model.LoadFromMemory(Model()));
  EXPECT_TRUE(model.Controller(0).IsDriving("Body"));
  EXPECT_TRUE(model.Controller(0).IsDriving("Root"));
  EXPECT_FALSE(model.Controller(0).IsDriving("Bip01_Arm"));  // an empty binding
  EXPECT_TRUE(model.Controller(1).IsDriving("Bip01_Arm"));
  EXPECT_FALSE(model.Controller(1).IsDriving("Body"));
  // Walk and Turn, in file order; SetTrackAnimationSet below indexes into this list.
  ASSERT_EQ(model.AnimationSets().size(), 2u);

  // Half of the 100 ticks at 100 ticks a second: half way between the keys.
  model.Controller(0).AdvanceTime(0.5);
  // Key type 2 is a position. 0.5 s at 100 ticks a second is 50 ticks, half way from (0,0,0) at
  // tick 0 to (10,0,0) at tick 100, so x is 5.
  EXPECT_FLOAT_EQ(Tx(*model.LocalMatrix("Body")), 5.0f);
  // The arm keeps the y of 5 from its own FrameTransformMatrix, since controller 0 has no binding
  // for it.
  EXPECT_FLOAT_EQ(Ty(*model.LocalMatrix("Bip01_Arm")), 5.0f);  // untouched by controller 0
  model.Controller(1).SetTrackSpeed(0.5f);
  // A speed of 0.5 over 0.5 s is 25 ticks. A quarter of Walk's 0-to-20 arm key gives y 5, the same
  // value the frame had before.
  model.Controller(1).AdvanceTime(0.5);  // 25 ticks
  EXPECT_FLOAT_EQ(Ty(*model.LocalMatrix("Bip01_Arm")), 5.0f);
  model.UpdateMatrices();
  // UpdateMatrices folds locals into combined matrices. Root adds no y, so the arm stays at 5.
  EXPECT_FLOAT_EQ(Ty(*model.CombinedMatrix("Bip01_Arm")), 5.0f);
  // Body's animated local x of 5 plus Root's 10 gives 15.
  EXPECT_FLOAT_EQ(Tx(*model.CombinedMatrix("Body")), 15.0f);

  // The second set turns the body a quarter turn about z.
  EXPECT_FALSE(model.Controller(0).SetTrackAnimationSet(2));
  // Key type 0 is a rotation in w, x, y, z order, running from identity to a quarter turn about z.
  // Starting from position 0, 0.999 s is 99.9 ticks, almost at the end. There m[0][0] is near cos
  // 90° = 0, and |m[0][1]| is near 1 whatever the sign convention.
  ASSERT_TRUE(model.Controller(0).SetTrackAnimationSet(1));
  model.Controller(0).SetTrackPosition(0.0);
  model.Controller(0).AdvanceTime(0.999);
  const plat::render::Matrix& body = *model.LocalMatrix("Body");
  EXPECT_NEAR(body.m[0][0], 0.0f, 0.03f);
  EXPECT_NEAR(std::abs(body.m[0][1]), 1.0f, 0.03f);
}

// The texture is written into the folder that will hold model.x, because the texture name in the
// model is resolved against the model's own folder.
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
  // TextureOf goes through textureIndices: material 0 gets the loaded texture, and material 1
  // (index -1) gets a null handle.
  EXPECT_EQ(quad->TextureOf(0), model.Texture(0));
  EXPECT_TRUE(quad->TextureOf(1).IsNull());
  // Only texture 0 exists, so the replacement index 5 finds nothing and texture 0 is kept.
  // Texture(1), past the list, gives a null handle.
  model.SetTextureReplacement(0, 5);  // no such texture: the original stays
  EXPECT_FALSE(model.Texture(0).IsNull());
  EXPECT_TRUE(model.Texture(1).IsNull());

  // A texture name that leaves the folder is not followed.
  std::string escaping = Model();
  // This replaces the first "skin.bmp", the one in the shared material. The model still loads, but
  // no texture is kept for that name.
  escaping.replace(escaping.find("skin.bmp"), 8, "../skin.bmp");
  ASSERT_TRUE(model.LoadFromMemory(escaping));
  EXPECT_EQ(model.TextureCount(), 0);
  // A path with no file fails the load.
  EXPECT_FALSE(model.Load((dir_ / "missing.x").c_str()));
}

// The drawn quad spans 100 units, centred on the origin after the changes below, and should cover
// the point (320, 240).
TEST_F(GraphicsTest, DrawingAMeshSubsetProjectsItsTrianglesInTheMaterialColour) {
  CXModel model;
  // The quad alone, red, facing the camera at the origin.
  std::string body = kModel;
  // Everything from "Frame Body" on is cut; the added "}" closes Root again.
  body = body.substr(0, body.find("Frame Body"));
  body += "}\n";
  // The first "10,0,0,1" is Root's translation. (0, -5, 0) cancels the arm's +5, so the quad sits
  // at the origin.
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
  // Wraps a mesh body in "Frame F { Mesh M { ... } }". Each case then differs from a valid file
  // only inside the mesh.
  auto mesh = [](const std::string& inside) { return Model("Frame F { Mesh M { " + inside + " } }"); };
  // A valid quad: four vertices and one four-cornered face. Cases append a single faulty
  // sub-object to it.
  const std::string quad = "4; 0;0;0;, 1;0;0;, 1;1;0;, 0;1;0;; 1; 4;0,1,2,3;; ";
  const Case cases[] = {
      {"empty", ""},
      {"text under a binary header", "xof 0303bin 0032\nFrame F {}"},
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
  // One model is reused across the cases. After each refused load it must have no root and no
  // textures.
  CXModel model;
  for (const Case& c : cases) {
    EXPECT_FALSE(model.LoadFromMemory(c.text)) << c.what;
    EXPECT_EQ(model.Root(), nullptr) << c.what;
    EXPECT_EQ(model.TextureCount(), 0) << c.what;
  }

  // Frames nested deeper than 64 are refused; 60 are fine.
  auto nested = [](int depth) {
    std::string text;
    // Opens depth frames, each inside the last, then closes them all. depth 3 gives "Frame F0 {
    // Frame F1 { Frame F2 { } } } ".
    for (int i = 0; i < depth; ++i) text += "Frame F" + std::to_string(i) + " { ";
    for (int i = 0; i < depth; ++i) text += "} ";
    return Model(text);
  };
  // The same model that refused every case above still loads a valid file.
  EXPECT_TRUE(model.LoadFromMemory(nested(60)));
  EXPECT_FALSE(model.LoadFromMemory(nested(65)));
  // Nesting far past the limit is refused the same way as 65 levels.
  EXPECT_FALSE(model.LoadFromMemory(nested(100000)));
}

// --- Binary model files ---

// Writes a model given as text in the binary format, as model exporters do:
// names, strings with their terminator, braces, and runs of numbers as
// integer lists (no decimal point) or float lists (with one), 4- or 8-byte
// floats. Comments and separators are dropped.
class BinaryWriter {
 public:
  // The binary header keeps the sixteen-byte layout; the float width is "0032" for 4-byte floats
  // and "0064" for 8-byte ones.
  explicit BinaryWriter(int floatBytes) : floatBytes_(floatBytes) {
    out_ = std::string("xof 0303bin ") + (floatBytes == 4 ? "0032" : "0064");
  }

  // Numbers are collected into a pending run rather than written at once. Any name, brace or
  // string, and the end of the text, calls Flush first, so each list is written before the token
  // that followed it in the text.
  std::string Convert(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size()) {
      const char c = text[i];
      // Binary lists carry their own counts, so commas, semicolons and whitespace are not written.
      if (c == ' ' || c == '\n' || c == '\t' || c == ',' || c == ';') {
        ++i;
      } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
        while (i < text.size() && text[i] != '\n') ++i;
      } else if (c == '{' || c == '}') {
        Flush();
        // Code 10 opens a block and code 11 closes it.
        Code(c == '{' ? 10 : 11);
        ++i;
      } else if (c == '"') {
        Flush();
        const std::size_t end = text.find('"', i + 1);
        // A string is code 2, then its counted bytes without quotes, then code 20 in place of the
        // semicolon after it.
        Code(2);
        Counted(text.substr(i + 1, end - i - 1));
        Code(20);  // the string's semicolon
        i = end + 1;
      } else {
        std::size_t end = i;
        while (end < text.size() && std::string(" \n\t,;{}\"").find(text[end]) == std::string::npos) ++end;
        Word(text.substr(i, end - i));
        i = end;
      }
    }
    Flush();
    return out_;
  }

  // Raw pieces, for malformed files.
  void Code(std::uint16_t code) { out_.append(reinterpret_cast<const char*>(&code), 2); }
  void U32(std::uint32_t v) { out_.append(reinterpret_cast<const char*>(&v), 4); }
  void Raw(const std::string& bytes) { out_ += bytes; }
  const std::string& Out() const { return out_; }

 private:
  // A 4-byte length followed by the bytes. Names and strings are written this way.
  void Counted(const std::string& s) {
    U32(static_cast<std::uint32_t>(s.size()));
    out_ += s;
  }
  void Word(const std::string& w) {
    // A word is a number only if it starts with a digit or '-'. "-50.0" is a float and "Bip01_Arm"
    // a name, which is written at once as code 1 with its counted text.
    const bool number = (w[0] >= '0' && w[0] <= '9') || w[0] == '-';
    if (!number) {
      Flush();
      Code(1);
      Counted(w);
      return;
    }
    const bool isFloat = w.find('.') != std::string::npos;
    // A change between integer and float ends the current run. "0;3;0.0,0.0,0.0" becomes an
    // integer list [0, 3] and then a float list of three values.
    if (!pending_.empty() && pendingFloats_ != isFloat) Flush();
    pendingFloats_ = isFloat;
    pending_.push_back(std::stod(w));
  }
  void Flush() {
    if (pending_.empty()) return;
    // Code 7 marks a float list and code 6 an integer list. Each is followed by its count and its
    // values.
    Code(pendingFloats_ ? 7 : 6);
    U32(static_cast<std::uint32_t>(pending_.size()));
    for (double v : pending_) {
      if (!pendingFloats_) {
        U32(static_cast<std::uint32_t>(v));
      } else if (floatBytes_ == 4) {
        const float f = static_cast<float>(v);
        out_.append(reinterpret_cast<const char*>(&f), 4);
      } else {
        out_.append(reinterpret_cast<const char*>(&v), 8);
      }
    }
    pending_.clear();
  }

  int floatBytes_;
  std::string out_;
  // The numbers of the current run, not yet written. pendingFloats_ records which kind they are.
  std::vector<double> pending_;
  bool pendingFloats_ = false;
};

// The model of kModel with every floating-point value written with a
// decimal point, so the writer can tell floats from integers.
const char kTypedModel[] = R"(
Material Shared { 1.0;0.0;0.0;1.0;; 5.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;; TextureFilename { "skin.bmp"; } }
Frame Root {
  FrameTransformMatrix { 1.0,0.0,0.0,0.0, 0.0,1.0,0.0,0.0, 0.0,0.0,1.0,0.0, 10.0,0.0,0.0,1.0;; }
  Frame Bip01_Arm {
    FrameTransformMatrix { 1.0,0.0,0.0,0.0, 0.0,1.0,0.0,0.0, 0.0,0.0,1.0,0.0, 0.0,5.0,0.0,1.0;; }
    Mesh Quad {
      4; -50.0;-50.0;0.0;, 50.0;-50.0;0.0;, 50.0;50.0;0.0;, -50.0;50.0;0.0;;
      1; 4;0,1,2,3;;
      MeshMaterialList { 2; 1; 0;; {Shared} Material { 0.0;1.0;0.0;1.0;; 1.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;; } }
      MeshTextureCoords { 4; 0.0;0.0;, 1.0;0.0;, 1.0;1.0;, 0.0;1.0;; }
    }
  }
  Frame Body {
    Mesh Strip {
      3; 0.0;0.0;0.0;, 1.0;0.0;0.0;, 0.0;1.0;0.0;;
      1; 3;0,1,2;;
      MeshNormals { 1; 0.0;0.0;-1.0;; 1; 3;0,0,0;; }
      XSkinMeshHeader { 1; 1; 1; }
      SkinWeights { "Body"; 2; 0, 1; 1.0, 0.5; 1.0,0.0,0.0,0.0, 0.0,1.0,0.0,0.0, 0.0,0.0,1.0,0.0, 0.0,0.0,0.0,1.0;; }
    }
  }
}
AnimTicksPerSecond { 100; }
AnimationSet Walk {
  Animation { {Body} AnimationKey { 2; 2; 0;3;0.0,0.0,0.0;;, 100;3;10.0,0.0,0.0;;; } }
  Animation { {Bip01_Arm} AnimationKey { 2; 2; 0;3;0.0,0.0,0.0;;, 100;3;0.0,20.0,0.0;;; } }
}
AnimationSet Turn {
  Animation { {Body} AnimationKey { 0; 2; 0;4;1.0,0.0,0.0,0.0;;, 100;4;0.7071068,0.0,0.0,-0.7071068;;; } }
}
)";

// Everything a loaded model holds that the file decides, as one text.
std::string Describe(CXModel& model) {
  std::ostringstream out;
  // Visits a frame, its subtree, then its next sibling, printing each frame's depth. Two models
  // with the same tree give the same text, line for line.
  std::function<void(const FrameEx*, int)> frames = [&](const FrameEx* f, int depth) {
    for (; f; f = f->sibling.get()) {
      out << depth << ' ' << f->name;
      // Writes all sixteen entries row by row, so any matrix value the reader got wrong changes
      // the text.
      for (int i = 0; i < 16; ++i) out << ' ' << f->transformation.m[i / 4][i % 4];
      if (const MeshContainerEx* m = f->meshContainer.get()) {
        out << " mesh " << m->name;
        for (const auto& p : m->geometry.positions) out << ' ' << p.x << ',' << p.y << ',' << p.z;
        for (const auto& n : m->geometry.normals) out << ' ' << n.x << ',' << n.y << ',' << n.z;
        for (const auto& t : m->geometry.triangles)
          out << " t" << t.index[0] << ',' << t.index[1] << ',' << t.index[2] << '/' << t.material;
        for (const auto& uv : m->geometry.uvs) out << " uv" << uv[0] << ',' << uv[1];
        // Diffuse red and green, then the texture name run on after green.
        for (const auto& mat : m->materials) out << " mat" << mat.diffuse.r << ',' << mat.diffuse.g << mat.textureName;
        for (const auto& b : m->boneNames) out << " bone " << b;
        for (const auto& i : m->geometry.influences)
          for (const auto& slot : i) out << " w" << slot.bone << ':' << slot.weight;
      }
      out << '\n';
      frames(f->firstChild.get(), depth + 1);
    }
  };
  frames(model.Root(), 0);
  // Animation sets come after the frames: set length, then per track the frame name, each position
  // key's time with x and y, and each rotation key's time with w and z.
  for (const AnimationSet& set : model.AnimationSets()) {
    out << "set " << set.name << ' ' << set.length;
    for (const AnimationTrack& t : set.tracks) {
      out << " track " << t.frameName;
      for (const auto& k : t.positions) out << ' ' << k.time << ':' << k.value.x << ',' << k.value.y;
      for (const auto& k : t.rotations) out << ' ' << k.time << ':' << k.value.w << ',' << k.value.z;
    }
    out << '\n';
  }
  for (int i = 0; i < model.TextureCount(); ++i) out << "texture " << model.TextureName(i) << '\n';
  return out.str();
}

TEST_F(GraphicsTest, ABinaryModelFileLoadsTheSameModelAsItsText) {
  CXModel text;
  // The text model is the reference: both binary float widths must describe exactly like it.
  ASSERT_TRUE(text.LoadFromMemory(Model(kTypedModel)));
  const std::string expected = Describe(text);
  // Checks that the reference text names the arm, so it cannot be empty or cut short.
  ASSERT_NE(expected.find("Bip01_Arm"), std::string::npos);
  for (int floatBytes : {4, 8}) {
    CXModel binary;
    ASSERT_TRUE(binary.LoadFromMemory(BinaryWriter(floatBytes).Convert(kTypedModel))) << floatBytes;
    EXPECT_EQ(Describe(binary), expected) << floatBytes;
    // Animated the same way, by the same controllers.
    EXPECT_TRUE(binary.Controller(1).IsDriving("Bip01_Arm"));
    binary.Controller(0).AdvanceTime(0.5);
    binary.UpdateMatrices();
    // Same as in the text test: Body's animated x of 5 plus Root's 10.
    EXPECT_FLOAT_EQ(Tx(*binary.CombinedMatrix("Body")), 15.0f);
  }
}

TEST_F(GraphicsTest, ABinaryModelIsReadThroughTheFileSystemWithTexturesFromItsFolder) {
  WriteSolid("skin.bmp", 4, 4, 0xFF00FF00u);
  const std::string path = (dir_ / "model.x").string();
  {
    std::ofstream out(path, std::ios::binary);
    out << BinaryWriter(4).Convert(kTypedModel);
  }
  CXModel model;
  ASSERT_TRUE(model.Load(path.c_str()));
  // The folder textures are read from is the model's own directory, with a trailing "/".
  EXPECT_EQ(model.TextureFolder(), dir_.string() + "/");
  ASSERT_EQ(model.TextureCount(), 1);
  EXPECT_FALSE(model.Texture(0).IsNull());
}

TEST_F(GraphicsTest, MalformedBinaryModelFilesAreRefused) {
  // A complete valid binary file, used for the format swaps, the truncations and the random damage
  // below.
  const std::string good = BinaryWriter(4).Convert(kTypedModel);
  struct Case {
    const char* what;
    std::string bytes;
  };
  // Builds a file from a header and whatever the given lambda writes, for hand-made token streams.
  auto raw = [](auto build) {
    BinaryWriter w(4);
    build(w);
    return w.Out();
  };
  auto frameWithMesh = [](BinaryWriter& w) {
    // Opens a Frame block and a Mesh block inside it, both with no name, so the lists that follow
    // are read as mesh data.
    w.Code(1), w.U32(5), w.Raw("Frame"), w.Code(10);
    w.Code(1), w.U32(4), w.Raw("Mesh"), w.Code(10);
  };
  const Case cases[] = {
      {"header only", raw([](BinaryWriter&) {})},
      {"unknown token", raw([](BinaryWriter& w) { w.Code(99); })},
      {"token cut in half", raw([](BinaryWriter& w) { w.Raw("\x01"); })},
      {"name longer than the file", raw([](BinaryWriter& w) { w.Code(1), w.U32(1000), w.Raw("Frame"); })},
      {"string longer than the file",
       raw([](BinaryWriter& w) { w.Code(1), w.U32(5), w.Raw("Frame"), w.Code(10), w.Code(2), w.U32(0xFFFFFFFFu); })},
      {"integer list longer than the file",
       raw([&](BinaryWriter& w) { frameWithMesh(w), w.Code(6), w.U32(0x40000000u), w.U32(3); })},
      {"float list longer than the file",
       raw([&](BinaryWriter& w) { frameWithMesh(w), w.Code(6), w.U32(1), w.U32(3), w.Code(7), w.U32(9), w.U32(0); })},
      {"guid cut short", raw([](BinaryWriter& w) { w.Code(1), w.U32(5), w.Raw("Frame"), w.Code(5), w.Raw("12345"); })},
      {"vertex count larger than any",
       raw([&](BinaryWriter& w) { frameWithMesh(w), w.Code(6), w.U32(1), w.U32(4000000000u); })},
      {"face index out of range", raw([&](BinaryWriter& w) {
         // One vertex count of 3, then nine floats for three positions.
         frameWithMesh(w);
         w.Code(6), w.U32(1), w.U32(3);
         w.Code(7), w.U32(9);
         for (int i = 0; i < 9; ++i) w.Raw(std::string("\0\0\x80\x3f", 4));
         // One face with three corners 0, 1 and 7; 7 is past the three vertices. Two closing codes
         // end the Mesh and the Frame.
         w.Code(6), w.U32(5), w.U32(1), w.U32(3), w.U32(0), w.U32(1), w.U32(7);
         w.Code(11), w.Code(11);
       })},
      {"float that is not finite", raw([&](BinaryWriter& w) {
         frameWithMesh(w);
         w.Code(6), w.U32(1), w.U32(3);
         w.Code(7), w.U32(9);
         // The same mesh, but the nine float values are the case's non-finite value. The corners
         // 0, 1, 2 are valid, so only the floats can cause the refusal.
         for (int i = 0; i < 9; ++i) w.Raw(std::string("\0\0\xc0\x7f", 4));
         w.Code(6), w.U32(5), w.U32(1), w.U32(3), w.U32(0), w.U32(1), w.U32(2);
         w.Code(11), w.Code(11);
       })},
      {"compressed", "xof 0303bzip0032" + good.substr(16)},
      {"float width of 16", "xof 0303bin 0016" + good.substr(16)},
  };
  // One model for all cases. After each refused load it must have no root.
  CXModel model;
  for (const Case& c : cases) {
    EXPECT_FALSE(model.LoadFromMemory(c.bytes)) << c.what;
    EXPECT_EQ(model.Root(), nullptr) << c.what;
  }
  // Cut anywhere before the end of the frames, the file is refused without
  // reading past its end.
  const std::size_t framesEnd = good.find("AnimTicksPerSecond") - 4 - 2;
  ASSERT_LT(framesEnd, good.size());
  // Every cut from the header alone up to one byte short of the frames' end must be refused.
  for (std::size_t size = 16; size < framesEnd; ++size)
    EXPECT_FALSE(model.LoadFromMemory(good.substr(0, size))) << size;
  // A file that ends right after its frames is complete, with no animations, and it loads.
  EXPECT_TRUE(model.LoadFromMemory(good.substr(0, framesEnd)));
  // Bytes changed at random: refused or loaded, never a read out of bounds.
  std::mt19937 rng(5);
  for (int round = 0; round < 300; ++round) {
    std::string damaged = good;
    // Four bytes a round, never in the 16-byte header, so the damage reaches the token reader. The
    // load's result is not checked; the load only has to return.
    for (int k = 0; k < 4; ++k) damaged[16 + rng() % (damaged.size() - 16)] = static_cast<char>(rng());
    model.LoadFromMemory(damaged);
  }
}

}  // namespace

/*
 * Draws one material subset of a mesh without shaders: each corner is skinned on the CPU,
 * multiplied by the effect's mTransform, divided by w and mapped into the viewport, and the
 * triangles that survive go to the device in a single call as pre-transformed screen vertices.
 * TextureOf maps a material to the owning model's texture through the lookup the model installed.
 */
#include "engine/graphics/mesh_container.h"

#include <algorithm>

#include "engine/graphics/graphics_device.h"
#include "engine/graphics/screen_vertex.h"
#include "engine/graphics/view_math.h"

Handle MeshContainerEx::TextureOf(int material) const {
  // A material out of range, or a mesh whose owner installed no lookup, yields the null handle.
  if (material < 0 || static_cast<std::size_t>(material) >= textureIndices.size() || !textureOf) return Handle();
  return textureOf(textureIndices[static_cast<std::size_t>(material)]);
}

namespace {

using plat::render::Matrix;
using plat::render::Vec3;

// Smallest w kept. A corner at or behind the eye plane would give a huge or sign-flipped 1/w, so
// its triangle is dropped.
constexpr float kNearW = 1e-4f;

// Row vector times a 4×4 matrix: translation sits in row 3 and w comes from column 3.
Vec3 Transform(const Vec3& v, const Matrix& m, float* w) {
  const float x = v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0] + m.m[3][0];
  const float y = v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1] + m.m[3][1];
  const float z = v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2] + m.m[3][2];
  if (w) *w = v.x * m.m[0][3] + v.y * m.m[1][3] + v.z * m.m[2][3] + m.m[3][3];
  return {x, y, z};
}

// Each channel is clamped to 0…1 and rounded, then packed alpha, red, green, blue from the high
// byte down; for example {1, 0.5, 0, 1} gives 0xFFFF8000.
std::uint32_t ToArgb(const float c[4]) {
  auto byte = [](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return byte(c[3]) << 24 | byte(c[0]) << 16 | byte(c[1]) << 8 | byte(c[2]);
}

// A vertex moved by its bones: the weighted sum of the position under each
// bone's offset then its frame's combined matrix.
Vec3 Skinned(const MeshContainerEx& mesh, std::size_t vertex) {
  const Vec3& p = mesh.geometry.positions[vertex];
  // Vertices past the influence list, which is every vertex of a mesh without skin, keep their
  // loaded position.
  if (vertex >= mesh.geometry.influences.size()) return p;
  Vec3 sum;
  float total = 0.0f;
  for (const auto& influence : mesh.geometry.influences[vertex]) {
    // Empty slots of weight 0 are skipped, as are bones out of range or not yet bound to a frame.
    if (influence.weight <= 0.0f || influence.bone >= mesh.boneOffsets.size() ||
        influence.bone >= mesh.boneMatrices.size() || !mesh.boneMatrices[influence.bone]) {
      continue;
    }
    const Matrix m = Multiply(mesh.boneOffsets[influence.bone], *mesh.boneMatrices[influence.bone]);
    const Vec3 q = Transform(p, m, nullptr);
    sum.x += q.x * influence.weight;
    sum.y += q.y * influence.weight;
    sum.z += q.z * influence.weight;
    total += influence.weight;
  }
  // The total only decides whether any bone contributed; a vertex whose influences were all
  // skipped keeps its rest position.
  return total > 0.0f ? sum : p;
}

}  // namespace

void DrawMeshSubset(const MeshContainerEx& mesh, plat::render::Effect& effect, std::size_t subset) {
  plat::render::Device* device = g_GraphicsDevice.GetDevice();
  if (!device) return;
  Matrix transform = Matrix::Identity();
  effect.GetMatrix("mTransform", &transform);
  float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  // A subset without a material entry is drawn white and opaque.
  if (subset < mesh.materials.size()) {
    const plat::render::ColorValue& c = mesh.materials[subset].diffuse;
    colour[0] = c.r;
    colour[1] = c.g;
    colour[2] = c.b;
    colour[3] = c.a;
  }
  const std::uint32_t diffuse = ToArgb(colour);
  const plat::render::Viewport viewport = device->GetViewport();

  std::vector<ScreenVertex> vertices;
  const MeshGeometry& g = mesh.geometry;
  for (const MeshGeometry::Triangle& t : g.triangles) {
    if (t.material != subset) continue;
    ScreenVertex corner[3];
    bool visible = true;
    for (int k = 0; k < 3; ++k) {
      const std::size_t i = t.index[k];
      if (i >= g.positions.size()) {
        visible = false;
        break;
      }
      float w = 1.0f;
      const Vec3 clip = Transform(Skinned(mesh, i), transform, &w);
      // One corner behind the eye drops the whole triangle; no clipping against the near plane is
      // done.
      if (w < kNearW) {
        visible = false;
        break;
      }
      const float rhw = 1.0f / w;
      // x from −1…1 maps to the viewport's left…right, and y is flipped because screen y grows
      // downward. For example x = 0 in a 640-wide viewport at 0 lands on 320.
      corner[k].x = static_cast<float>(viewport.x) + (clip.x * rhw + 1.0f) * 0.5f * static_cast<float>(viewport.width);
      corner[k].y = static_cast<float>(viewport.y) + (1.0f - clip.y * rhw) * 0.5f * static_cast<float>(viewport.height);
      // Depth is clamped into the 0…1 range the device accepts.
      corner[k].z = std::clamp(clip.z * rhw, 0.0f, 1.0f);
      corner[k].rhw = rhw;
      corner[k].diffuse = diffuse;
      corner[k].u = i < g.uvs.size() ? g.uvs[i][0] : 0.0f;
      corner[k].v = i < g.uvs.size() ? g.uvs[i][1] : 0.0f;
    }
    if (visible) vertices.insert(vertices.end(), corner, corner + 3);
  }
  // When no triangle survived, nothing is set on the device.
  if (vertices.empty()) return;
  device->SetTexture(0, effect.GetTexture("Tex0"));
  device->SetVertexFormat(kScreenVertexFormat);
  // Every three vertices form one triangle, so the primitive count is the vertex count divided by
  // 3.
  device->DrawPrimitiveUP(plat::render::Primitive::TriangleList, static_cast<std::uint32_t>(vertices.size() / 3),
                          vertices.data(), kScreenVertexStride);
}

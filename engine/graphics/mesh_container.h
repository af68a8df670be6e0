#pragma once
// A mesh of the 3D mesh path as the model loader hands it over: its name,
// materials, adjacency, the model's texture indices and skinning data. The
// model that owns it supplies the texture lookup and the subset drawing.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/files/handle.h"
#include "platform/render/effect.h"
#include "platform/render/types.h"

struct MeshMaterial {
  plat::render::ColorValue diffuse;
  std::string textureName;
};

// The geometry of a mesh as loaded: triangles only, one material index per
// triangle (a subset is the triangles of one material), and per vertex up to
// four bone influences when the mesh is skinned.
struct MeshGeometry {
  static constexpr int kMaxInfluences = 4;
  struct Triangle {
    std::uint32_t index[3];
    std::uint32_t material;
  };
  struct Influence {
    std::uint16_t bone;
    float weight;
  };
  std::vector<plat::render::Vec3> positions;
  std::vector<plat::render::Vec3> normals;  // one per position
  std::vector<std::array<float, 2>> uvs;    // one per position, or none
  std::vector<Triangle> triangles;
  std::vector<std::array<Influence, kMaxInfluences>> influences;  // one per position when skinned
};

struct MeshContainerEx {
  std::string name;
  MeshGeometry geometry;
  std::vector<std::string> boneNames;
  std::vector<MeshMaterial> materials;
  std::vector<std::uint32_t> adjacency;
  std::vector<int> textureIndices;  // per material, into the owning model's textures
  std::vector<plat::render::Matrix> boneOffsets;
  std::vector<const plat::render::Matrix*> boneMatrices;
  // Set by the owning model.
  std::function<Handle(int index)> textureOf;
  std::function<void(plat::render::Effect& effect, std::size_t subset)> drawSubset;

  // Frees name, materials, adjacency, texture indices and skinning data.
  void Release() { *this = MeshContainerEx{}; }
  void SetName(const char* text) { name = text ? text : ""; }
  // The model's texture for material i, or the null handle.
  Handle TextureOf(int material) const;
};

// Draws the triangles of one subset (material) of a mesh: each vertex, skinned
// by its bones when it has any, goes through the effect's "mTransform" to the
// screen, coloured by "MaterialColor" and textured by "Tex0". Triangles that
// reach behind the eye are left out.
void DrawMeshSubset(const MeshContainerEx& mesh, plat::render::Effect& effect, std::size_t subset);

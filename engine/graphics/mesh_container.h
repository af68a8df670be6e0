#pragma once
// A mesh of the 3D mesh path as the model loader hands it over: its name,
// materials, adjacency, the model's texture indices and skinning data. The
// model that owns it supplies the texture lookup and the subset drawing.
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

struct MeshContainerEx {
  std::string name;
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

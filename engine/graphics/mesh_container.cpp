#include "engine/graphics/mesh_container.h"

Handle MeshContainerEx::TextureOf(int material) const {
  if (material < 0 || static_cast<std::size_t>(material) >= textureIndices.size() || !textureOf) return Handle();
  return textureOf(textureIndices[static_cast<std::size_t>(material)]);
}

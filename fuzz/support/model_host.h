#pragma once
// Model files load into the graphics device's world: the headless platform
// and the device are started once per process. Textures are looked for in an
// empty scratch folder, so a model file can name any texture it likes.
#include <string_view>

#include "engine/graphics/graphics_device.h"
#include "engine/graphics/model_loader.h"
#include "fuzz/support/scratch.h"
#include "platform/backend.h"

namespace fuzz {

class ModelHost {
 public:
  static ModelHost& Get() {
    static ModelHost host;
    return host;
  }

 private:
  ModelHost() {
    if (plat::Init(plat::Backend::Headless)) g_GraphicsDevice.Create(plat::WindowToken{true}, 0, 0, true);
  }
  ~ModelHost() {
    g_GraphicsDevice.Release();
    plat::Shutdown();
  }
};

// Loads the model, then plays each of its animation sets for a moment on
// both controllers, as a scene animates one.
inline void LoadModel(std::string_view file) {
  ModelHost::Get();
  CXModel model;
  model.SetTextureFolder(ScratchDir::Get().Path() + "/");
  if (!model.LoadFromMemory(file)) return;
  const int sets = static_cast<int>(model.AnimationSets().size());
  for (int set = 0; set < sets && set < 8; ++set) {
    for (int c = 0; c < CXModel::kControllers; ++c) {
      if (model.Controller(c).SetTrackAnimationSet(set)) model.Controller(c).AdvanceTime(0.25);
    }
    model.UpdateMatrices();
  }
  model.Release();
}

}  // namespace fuzz

#pragma once
// Animated 3D models from DirectX model files (".x", in the "txt" or the
// "bin" format) in the packs: a hierarchy of frames with meshes, their materials and textures,
// skinning, and animation sets driven by two animation controllers. Frames
// whose names start with "Bip01" follow controller 1; every other named frame
// follows controller 0.
//
// Model files are outside input: every count and index in them is checked,
// sizes are bounded, and a file that breaks a rule is refused as a whole.
// Both formats go through the same checks. Compressed files are not read.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/files/handle.h"
#include "engine/graphics/mesh_container.h"
#include "platform/render/types.h"

class CXModel;

struct FrameEx {
  std::string name;
  plat::render::Matrix transformation = plat::render::Matrix::Identity();  // local
  plat::render::Matrix combined = plat::render::Matrix::Identity();
  std::uint32_t userValue = 0;
  std::unique_ptr<MeshContainerEx> meshContainer;
  std::unique_ptr<FrameEx> sibling;
  std::unique_ptr<FrameEx> firstChild;
};

// The keys of one frame in one animation set, in ticks.
struct AnimationTrack {
  struct Quaternion {
    float w = 1.0f, x = 0.0f, y = 0.0f, z = 0.0f;
  };
  template <typename T>
  struct Key {
    float time;
    T value;
  };
  std::string frameName;
  std::vector<Key<Quaternion>> rotations;
  std::vector<Key<plat::render::Vec3>> scales;
  std::vector<Key<plat::render::Vec3>> positions;
  std::vector<Key<plat::render::Matrix>> matrices;
};

struct AnimationSet {
  std::string name;
  std::vector<AnimationTrack> tracks;
  float length = 0.0f;  // ticks: the last key's time
};

// Plays one animation set at a time into the local matrices of the frames
// bound to it. A frame bound with no output (an empty binding) is never
// written by this controller.
class CAnimationController {
 public:
  void SetAnimationSets(std::shared_ptr<const std::vector<AnimationSet>> sets, float ticksPerSecond);
  void Bind(const std::string& frameName, plat::render::Matrix* output);
  bool IsDriving(const std::string& frameName) const;
  void Clear();

  // False for an index the model lacks.
  bool SetTrackAnimationSet(int index);
  void SetTrackPosition(double seconds) { position_ = seconds; }
  void SetTrackSpeed(float speed) { speed_ = speed; }
  // Moves the track by seconds × speed and writes the bound frames' matrices.
  void AdvanceTime(double seconds);
  double TrackPosition() const { return position_; }
  int TrackAnimationSet() const { return set_; }

 private:
  std::shared_ptr<const std::vector<AnimationSet>> sets_;
  std::map<std::string, plat::render::Matrix*> outputs_;
  float ticksPerSecond_ = 4800.0f;
  int set_ = -1;
  double position_ = 0.0;
  float speed_ = 1.0f;
};

// Builds and frees the frames and mesh containers of one model.
class CAllocateHierarchy {
 public:
  explicit CAllocateHierarchy(CXModel& owner) : owner_(owner) {}
  std::unique_ptr<FrameEx> CreateFrame(std::string_view name);
  // Takes the mesh as read; computes normals when it has none, loads each
  // material's texture through the model and fills the adjacency.
  std::unique_ptr<MeshContainerEx> CreateMeshContainer(std::string_view name, MeshGeometry geometry,
                                                       std::vector<MeshMaterial> materials,
                                                       std::vector<std::string> boneNames,
                                                       std::vector<plat::render::Matrix> boneOffsets);
  void DestroyFrame(std::unique_ptr<FrameEx> frame);
  void DestroyMeshContainer(std::unique_ptr<MeshContainerEx> mesh);

 private:
  CXModel& owner_;
};

class CXModel {
 public:
  static constexpr int kControllers = 2;

  CXModel() = default;
  ~CXModel() { Release(); }
  CXModel(const CXModel&) = delete;
  CXModel& operator=(const CXModel&) = delete;

  // Reads the model through the file system. Textures are looked for in the
  // texture folder (by default the model's own folder, split off its path). False, with nothing
  // kept, on any failure.
  bool Load(const char* path);
  // Reads a model from memory (what Load does once the file is read): text
  // or binary, as its header says.
  bool LoadFromMemory(std::string_view text);
  void Release();

  void SetTextureFolder(std::string folder) {
    textureFolder_ = std::move(folder);
    folderSet_ = true;
  }
  const std::string& TextureFolder() const { return textureFolder_; }

  // Frame queries by name; null (or false) for a name the model lacks.
  const plat::render::Matrix* CombinedMatrix(std::string_view frame) const;
  plat::render::Matrix* LocalMatrix(std::string_view frame);
  bool SetFrameUserValue(std::string_view frame, std::uint32_t value);
  FrameEx* FindFrame(std::string_view frame) const;
  FrameEx* Root() const { return root_.get(); }

  // The texture of index i, or of its replacement when one is set; the null
  // handle outside the model's textures.
  Handle Texture(int index) const;
  void SetTextureReplacement(int index, int replacement);
  int TextureCount() const { return static_cast<int>(textures_.size()); }
  const std::string& TextureName(int index) const;
  // Index of a texture by file name, loading it the first time; -1 for a
  // name that is refused (absolute or leaving the folder).
  int AddTexture(const std::string& name);

  CAnimationController& Controller(int index) { return controllers_[index == 1 ? 1 : 0]; }
  const std::vector<AnimationSet>& AnimationSets() const;

  // Combined matrices from the local ones, down the hierarchy.
  void UpdateMatrices();
  // Draws every mesh with the current mesh pass of the drawing object.
  void Draw();

  plat::render::Matrix world = plat::render::Matrix::Identity();

 private:
  void BindFrames(FrameEx* frame);
  bool BindBones(FrameEx* frame);

  CAnimationController loaded_;
  CAnimationController controllers_[kControllers];
  std::shared_ptr<const std::vector<AnimationSet>> sets_;
  std::unique_ptr<FrameEx> root_;
  std::vector<Handle> textures_;
  std::vector<int> replacements_;
  std::vector<std::string> textureNames_;
  std::string textureFolder_;
  bool folderSet_ = false;
};

#pragma once
// Effects: named parameter sets with one technique, made from a small text
// description. They hold no device memory of their own beyond the textures
// given to them, which they drop when the device is about to be reset.
//
// Description, one item a line:
//   effect 1
//   technique <name>
//   param matrix|vector|float|texture <name>
#include <map>
#include <memory>
#include <span>
#include <string>

#include "platform/render/texture.h"
#include "platform/render/types.h"

namespace plat::render {

class Device;

class Effect {
 public:
  enum class ParamType { Matrix, Vector, Float, Texture };

  // Null (and a reason in `error`) for a description this layer cannot read.
  static std::unique_ptr<Effect> Create(Device& device, std::span<const char> description, std::string* error);

  const std::string& Technique() const { return technique_; }
  bool HasParameter(const std::string& name) const { return params_.count(name) != 0; }
  std::size_t ParameterCount() const { return params_.size(); }

  // False for a name the effect lacks or of another type.
  bool SetMatrix(const std::string& name, const Matrix& value);
  bool SetVector(const std::string& name, const float value[4]);
  bool SetFloat(const std::string& name, float value);
  bool SetTexture(const std::string& name, std::shared_ptr<Texture> texture);
  bool GetMatrix(const std::string& name, Matrix* value) const;
  std::shared_ptr<Texture> GetTexture(const std::string& name) const;

  // Before a reset: textures (which may be render targets about to go) are
  // dropped. After it: usable again.
  void OnLostDevice();
  void OnResetDevice();
  bool IsLost() const { return lost_; }

  // One pass per technique.
  int Begin() const { return lost_ ? 0 : 1; }

 private:
  struct Param {
    ParamType type;
    Matrix matrix;
    float vector[4] = {};
    std::shared_ptr<Texture> texture;
  };
  Param* Find(const std::string& name, ParamType type);

  std::string technique_;
  std::map<std::string, Param> params_;
  bool lost_ = false;
};

}  // namespace plat::render

/*
 * Parses a line-based text description into one technique name and a map of typed parameters, then
 * lets callers set and read those parameters by name. Create stops at the first bad line and
 * returns null with the reason. Every setter goes through Find, so name and type must both match;
 * texture parameters are emptied by OnLostDevice and refused until OnResetDevice clears the lost
 * flag.
 */
#include "platform/render/effect.h"

#include <sstream>

namespace plat::render {

std::unique_ptr<Effect> Effect::Create(Device&, std::span<const char> description, std::string* error) {
  auto fail = [&](const std::string& why) -> std::unique_ptr<Effect> {
    if (error) *error = why;
    return nullptr;
  };
  std::istringstream in(std::string(description.begin(), description.end()));
  std::string line;
  // The first line must equal "effect 1" exactly, so a trailing space or carriage return rejects
  // the description.
  if (!std::getline(in, line) || line != "effect 1") return fail("not an effect description");
  auto effect = std::unique_ptr<Effect>(new Effect());
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    std::istringstream words(line);
    std::string keyword, a, b, extra;
    // Missing words stay empty: "technique x" leaves b empty, while "param float" also leaves b
    // empty and falls through to an unreadable line; any fourth word fails.
    words >> keyword >> a >> b >> extra;
    if (!extra.empty()) return fail("extra words: " + line);
    if (keyword == "technique" && !a.empty() && b.empty()) {
      if (!effect->technique_.empty()) return fail("second technique");
      effect->technique_ = a;
    } else if (keyword == "param" && !b.empty()) {
      ParamType type;
      if (a == "matrix")
        type = ParamType::Matrix;
      else if (a == "vector")
        type = ParamType::Vector;
      else if (a == "float")
        type = ParamType::Float;
      else if (a == "texture")
        type = ParamType::Texture;
      else
        return fail("unknown parameter type: " + a);
      // emplace keeps an existing entry and reports false, so a repeated name fails even with
      // another type; new entries start as identity matrix, zero vector, no texture.
      if (!effect->params_.emplace(b, Param{type, Matrix::Identity(), {}, nullptr}).second) {
        return fail("parameter twice: " + b);
      }
    } else {
      return fail("unreadable line: " + line);
    }
  }
  if (effect->technique_.empty()) return fail("no technique");
  return effect;
}

Effect::Param* Effect::Find(const std::string& name, ParamType type) {
  auto it = params_.find(name);
  return it != params_.end() && it->second.type == type ? &it->second : nullptr;
}

bool Effect::SetMatrix(const std::string& name, const Matrix& value) {
  Param* p = Find(name, ParamType::Matrix);
  if (!p) return false;
  p->matrix = value;
  return true;
}

bool Effect::SetVector(const std::string& name, const float value[4]) {
  Param* p = Find(name, ParamType::Vector);
  if (!p) return false;
  for (int i = 0; i < 4; ++i) p->vector[i] = value[i];
  return true;
}

bool Effect::SetFloat(const std::string& name, float value) {
  Param* p = Find(name, ParamType::Float);
  if (!p) return false;
  // A float lives in the first lane of the vector storage.
  p->vector[0] = value;
  return true;
}

bool Effect::SetTexture(const std::string& name, std::shared_ptr<Texture> texture) {
  Param* p = Find(name, ParamType::Texture);
  if (!p || lost_) return false;
  p->texture = std::move(texture);
  return true;
}

bool Effect::GetMatrix(const std::string& name, Matrix* value) const {
  auto it = params_.find(name);
  if (it == params_.end() || it->second.type != ParamType::Matrix) return false;
  *value = it->second.matrix;
  return true;
}

std::shared_ptr<Texture> Effect::GetTexture(const std::string& name) const {
  auto it = params_.find(name);
  // No type check: any non-texture parameter yields null, since only SetTexture ever fills this
  // field.
  return it != params_.end() ? it->second.texture : nullptr;
}

void Effect::OnLostDevice() {
  lost_ = true;
  for (auto& [name, param] : params_) param.texture.reset();
}

void Effect::OnResetDevice() { lost_ = false; }

}  // namespace plat::render

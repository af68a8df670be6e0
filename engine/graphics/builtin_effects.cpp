/*
 * Holds the text descriptions of the eight built-in effects and hands one out by index. Each
 * description names the technique Main and the parameters, such as matrices, vectors, textures and
 * a float, that the mesh pass callbacks later set by name.
 */
#include "engine/graphics/builtin_effects.h"

#include <string_view>

namespace {

constexpr std::string_view kToon =
    "effect 1\ntechnique Main\nparam matrix mTransform\nparam matrix mTransformLight\nparam vector vLight\n"
    "param vector MaterialColor\nparam texture Tex0\nparam texture Tex1\nparam texture Tex2\n";
constexpr std::string_view kToonSkinned =
    "effect 1\ntechnique Main\nparam matrix mTransform\nparam matrix mTransformLight\nparam vector vLight\n"
    "param vector MaterialColor\nparam texture Tex0\nparam texture Tex1\nparam texture Tex2\nparam matrix "
    "mTransformB\n";
constexpr std::string_view kDepth = "effect 1\ntechnique Main\nparam matrix mTransform\n";
constexpr std::string_view kTwoTextures =
    "effect 1\ntechnique Main\nparam matrix mTransform\nparam matrix mTransformLight\nparam texture Tex0\n"
    "param texture Tex1\n";
constexpr std::string_view kTwoTexturesAlpha =
    "effect 1\ntechnique Main\nparam matrix mTransform\nparam matrix mTransformLight\nparam texture Tex0\n"
    "param texture Tex1\nparam float Alpha\n";
// Effect 7 has the parameters of effect 0 (with its own shading).
constexpr std::string_view kToonOutline =
    "effect 1\ntechnique Main\nparam matrix mTransform\nparam matrix mTransformLight\nparam vector vLight\n"
    "param vector MaterialColor\nparam texture Tex0\nparam texture Tex1\nparam texture Tex2\n";

// Indices 3 and 4 share the two-texture description, and 5 and 6 share the one with Alpha. The
// position in this table is the effect index that LoadEffects and the mesh pass table use.
constexpr std::string_view kEffects[kBuiltinEffectCount] = {
    kToon, kToonSkinned, kDepth, kTwoTextures, kTwoTextures, kTwoTexturesAlpha, kTwoTexturesAlpha, kToonOutline};

}  // namespace

// An index out of range gives an empty span. A valid one spans the literal's characters without
// its terminating null, in static storage.
std::span<const char> BuiltinEffect(int index) {
  if (index < 0 || index >= kBuiltinEffectCount) return {};
  return {kEffects[index].data(), kEffects[index].size()};
}

#include "game/world/pattern_file.h"

#include "game/world/byte_reader.h"

std::optional<PatternFile> ParsePatternFile(std::span<const std::uint8_t> bytes, std::size_t imageCount) {
  ByteReader in(bytes);
  PatternFile p;
  // The file holds the attack before the hit points.
  p.attack = in.I16();
  p.hitPoints = in.I16();
  for (auto& v : p.damagePercent) v = in.I16();
  p.width = in.I16();
  p.height = in.I16();
  p.kind = in.I16();
  for (auto& v : p.bodyBox) v = in.I32();
  for (auto& v : p.attackBox) v = in.I32();
  const std::uint32_t animationCount = in.U32();
  const std::uint32_t recordCount = in.U32();
  if (!in.ok() || animationCount > kMaxPatternAnimations) return std::nullopt;
  p.sequences.resize(animationCount);

  for (std::uint32_t r = 0; r < recordCount; ++r) {
    const std::uint32_t animation = in.U32();
    const std::uint32_t frameCount = in.U32();
    if (!in.ok() || animation >= animationCount || frameCount > kMaxPatternFrames) return std::nullopt;
    // The frames and the closing flags must still fit.
    if (static_cast<std::uint64_t>(frameCount) * kPatternFrameEntryBytes + 4 > in.remaining()) return std::nullopt;
    auto& frames = p.sequences[animation];
    frames.assign(frameCount, PatternFrameEntry{});
    for (auto& f : frames) {
      f.image = in.I16();
      f.anchorX = in.I16();
      f.anchorY = in.I16();
      f.duration = in.I16();
      f.additive = in.I16();
      f.left = in.I32();
      f.top = in.I32();
      f.right = in.I32();
      f.bottom = in.I32();
      if (f.image < 0 || static_cast<std::size_t>(f.image) >= imageCount) return std::nullopt;
      if (f.left < 0 || f.top < 0 || f.right < f.left || f.bottom < f.top || f.right > kMaxImageCoordinate ||
          f.bottom > kMaxImageCoordinate)
        return std::nullopt;
    }
  }
  p.flags = in.U32();
  if (!in.ok() || in.remaining() != 0) return std::nullopt;
  return p;
}

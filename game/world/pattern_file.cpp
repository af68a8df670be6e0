/*
 * Decodes a pattern file front to back with one ByteReader: the fixed fields in file order, then
 * each animation record, then the flags. Every count and frame is checked against its limit and
 * the image count before use, and the first failed check returns nullopt with its reason.
 */
#include "game/world/pattern_file.h"

#include "engine/util/byte_io.h"

std::optional<PatternFile> ParsePatternFile(std::span<const std::uint8_t> bytes, std::size_t imageCount,
                                            const char** why) {
  // Stores the reason only when the caller passed somewhere to put it.
  const auto refuse = [why](const char* reason) -> std::optional<PatternFile> {
    if (why) *why = reason;
    return std::nullopt;
  };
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
  if (!in.ok()) return refuse("ends in the header");
  if (animationCount > kMaxPatternAnimations) return refuse("too many animations");
  // Animations that no record names stay empty.
  p.sequences.resize(animationCount);

  for (std::uint32_t r = 0; r < recordCount; ++r) {
    const std::uint32_t animation = in.U32();
    const std::uint32_t frameCount = in.U32();
    if (!in.ok()) return refuse("ends in an animation");
    if (animation >= animationCount) return refuse("animation number out of range");
    if (frameCount > kMaxPatternFrames) return refuse("too many frames");
    // The frames and the closing flags must still fit.
    if (static_cast<std::uint64_t>(frameCount) * kPatternFrameEntryBytes + 4 > in.remaining()) {
      return refuse("frames beyond the end of the file");
    }
    auto& frames = p.sequences[animation];
    // assign drops the frames of any earlier record for this animation.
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
      if (f.image < 0 || static_cast<std::size_t>(f.image) >= imageCount) return refuse("image number out of range");
      // right and bottom are inclusive, so left == right still gives a one-pixel column.
      if (f.left < 0 || f.top < 0 || f.right < f.left || f.bottom < f.top || f.right > kMaxImageCoordinate ||
          f.bottom > kMaxImageCoordinate)
        return refuse("frame rectangle out of range");
    }
  }
  p.flags = in.U32();
  if (!in.ok()) return refuse("ends before its flags");
  // The flags must end the file exactly.
  if (in.remaining() != 0) return refuse("bytes after the end");
  return p;
}

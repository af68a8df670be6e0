#include "tools/mkdata/stages.h"

#include <iterator>
#include <type_traits>

namespace mkdata {
namespace {

template <typename T>
void Put(std::vector<std::uint8_t>& out, T value) {
  const auto raw = static_cast<std::uint64_t>(static_cast<std::make_unsigned_t<T>>(value));
  for (std::size_t i = 0; i < sizeof(T); ++i) out.push_back(static_cast<std::uint8_t>(raw >> (8 * i)));
}

void PutScreen(std::vector<std::uint8_t>& out, const ScreenSpec& s) {
  Put(out, s.area);
  for (const auto& layer : s.chip) out.insert(out.end(), std::begin(layer), std::end(layer));
  for (const auto& layer : s.sheet) out.insert(out.end(), std::begin(layer), std::end(layer));
  out.insert(out.end(), std::begin(s.enemyEntry), std::end(s.enemyEntry));
  out.insert(out.end(), std::begin(s.enemySet), std::end(s.enemySet));
  Put(out, s.reserved);
  for (auto v : s.object) Put(out, v);
}

}  // namespace

std::vector<std::uint8_t> EncodeStage(const StageSpec& stage) {
  std::vector<std::uint8_t> out;
  Put(out, stage.version);
  if (stage.version == 1) {
    const auto& p = stage.restart[0];
    Put(out, p.screenX);
    Put(out, p.screenY);
    Put(out, p.column);
    Put(out, p.row);
  }
  for (int sx = 0; sx < 32; ++sx) {
    for (int sy = 0; sy < 32; ++sy) {
      const auto it = stage.screens.find({sx, sy});
      Put(out, static_cast<std::uint8_t>(it != stage.screens.end() ? 1 : 0));
      if (it != stage.screens.end()) PutScreen(out, it->second);
    }
  }
  if (stage.version >= 2) {
    for (const auto& p : stage.restart) Put(out, p.screenX);
    for (const auto& p : stage.restart) Put(out, p.screenY);
    for (const auto& p : stage.restart) Put(out, p.column);
    for (const auto& p : stage.restart) Put(out, p.row);
  }
  return out;
}

std::vector<std::uint8_t> EncodeU32Table(const std::array<std::uint32_t, 64>& values) {
  std::vector<std::uint8_t> out;
  for (auto v : values) Put(out, v);
  return out;
}

}  // namespace mkdata

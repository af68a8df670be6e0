#pragma once
// The eight effects built into the program, as descriptions the device's
// effect loader reads.
#include <span>

constexpr int kBuiltinEffectCount = 8;

std::span<const char> BuiltinEffect(int index);

#pragma once
// Kind-selected behaviour routines of the play objects (shots, bullets,
// effects): each class keeps a table of its member routines indexed by kind,
// and this runs the one a kind selects.
#include <cstddef>
#include <type_traits>

// Runs routines[kind]; a kind outside the table runs `fallback`, and a null
// routine runs nothing.
template <class T, std::size_t N>
void RunKindRoutine(T& object, void (T::*const (&routines)[N])(), std::ptrdiff_t kind,
                    std::type_identity_t<void (T::*)()> fallback) {
  void (T::*routine)() = kind >= 0 && static_cast<std::size_t>(kind) < N ? routines[kind] : fallback;
  if (routine) (object.*routine)();
}

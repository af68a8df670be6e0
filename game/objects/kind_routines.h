#pragma once
// Kind-selected behaviour routines of the play objects (shots, bullets,
// effects): each class keeps a table with one row per kind, its member
// routine and what the kind is, and this runs the one a kind selects.
#include <cstddef>
#include <cstdint>
#include <type_traits>

template <class T>
struct KindRow {
  std::int16_t kind;
  void (T::*routine)();
  const char* what;  // what the kind is, for readers and debugging
};

// True when row i is the row of kind i; each table checks it where its
// dispatch is defined.
template <class T, std::size_t N>
constexpr bool RowsInKindOrder(const KindRow<T> (&rows)[N]) {
  for (std::size_t i = 0; i < N; ++i) {
    if (rows[i].kind != static_cast<std::int16_t>(i)) return false;
  }
  return true;
}

// Runs rows[kind]'s routine; a kind outside the table runs `fallback`, and a
// null routine runs nothing.
template <class T, std::size_t N>
void RunKindRoutine(T& object, const KindRow<T> (&rows)[N], std::ptrdiff_t kind,
                    std::type_identity_t<void (T::*)()> fallback) {
  void (T::*routine)() = kind >= 0 && static_cast<std::size_t>(kind) < N ? rows[kind].routine : fallback;
  if (routine) (object.*routine)();
}

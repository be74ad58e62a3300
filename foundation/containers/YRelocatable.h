#pragma once

#include <cstdint>
#include <type_traits>

#include "foundation/text/YString.h"

// The framework's arrays move their items as raw bytes when their storage changes: no constructor
// or destructor runs. A type may live in them when such a move leaves a valid object: plain
// records, and framework types without pointers into themselves. A type that keeps a pointer
// into its own inline room (the small-buffer arrays) also qualifies when it offers
// RepointInlineItems(), which the arrays call on every item they have moved.
template <typename T>
struct YIsRelocatable : std::is_trivially_copyable<T> {};

// A string points only at borrowed text or at a shared heap block, never into itself.
template <int N>
struct YIsRelocatable<YStringT<N>> : std::true_type {};

template <typename T>
void RepointMovedItems(T* items, std::int32_t count) {
  if constexpr (requires(T& item) { item.RepointInlineItems(); }) {
    for (std::int32_t i = 0; i < count; ++i) items[i].RepointInlineItems();
  }
}

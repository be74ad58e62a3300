#pragma once

#include <cstdint>

// How two names join into one: "first - second", unless first already ends in "- " (a prefix
// made to be joined), which takes second straight after it.
namespace dash_join {

inline constexpr char kSeparator[] = " - ";
inline constexpr std::int32_t kSeparatorLength = 3;

template <class Text>
bool NeedsSeparator(const Text& first) {
  const std::int32_t end = first.GetLength();
  return !(end >= 2 && first[end - 2] == u'-' && first[end - 1] == u' ');
}

}  // namespace dash_join

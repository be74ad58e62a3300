#pragma once

#include <cstdint>
#include <new>

#include "foundation/text/YString.h"

// Appends count units made by unit(i), i from 0, to the text in place; a text that would grow past
// the longest a string holds raises std::bad_alloc and stays as it was.
template <class UnitOf>
void AppendGenerated(YString& text, std::int64_t count, UnitOf unit) {
  const std::int32_t length = text.GetLength();
  if (count > YString::kMaxLength - length) throw std::bad_alloc();
  const auto added = static_cast<std::int32_t>(count);
  text.Resize(length + added);
  char16_t* units = text.GetWritableUnits() + length;
  for (std::int32_t i = 0; i < added; ++i) units[i] = unit(i);
  text.SetLength(length + added);
}

/*
 * Copies UTF-16 text to and from host buffers without passing the given unit limits.
 */
#include "host/vst3/VST3Text.h"

#include <algorithm>

void WriteVST3Text(char16_t* field, std::int32_t fieldUnits, const YString& text) {
  if (field == nullptr || fieldUnits <= 0) return;
  // One unit is reserved for the terminator: a 128-unit field takes at most 127 units of text.
  const std::int32_t count = std::min(text.GetLength(), fieldUnits - 1);
  for (std::int32_t i = 0; i < count; ++i) field[i] = text[i];
  field[count] = 0;
}

YString ReadVST3Text(const char16_t* text, std::int32_t maxUnits) {
  if (text == nullptr) return YString();
  std::int32_t length = 0;
  while (length < maxUnits && text[length] != 0) ++length;
  return YString::FromUnits(text, length);
}

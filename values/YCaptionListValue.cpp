/*
 * Finds items by their caption text and moves the index to the match. HasItem guards each lookup,
 * so a missing caption list or an index beyond it gives an empty result.
 */
#include "values/YCaptionListValue.h"

std::int32_t YCaptionListValue::FindCaption(const YString& text) const {
  for (std::int32_t i = 0; HasItem(i); ++i) {
    const YString& caption = (*Captions)[static_cast<std::size_t>(i)].GetText();
    if (caption.GetLength() == text.GetLength() && caption.CompareNoCase(text) == 0) return i;
  }
  return -1;
}

YString YCaptionListValue::GetFormattedText() const {
  return HasItem(*Target) ? (*Captions)[static_cast<std::size_t>(*Target)].GetText() : YString();
}

bool YCaptionListValue::SetFormattedText(const YString& text) {
  const std::int32_t match = FindCaption(text);
  if (match < 0) return false;
  // Raised before the comparison, so retyping the current item's text marks the value although the
  // result is false.
  Changed = true;
  if (match == *Target) return false;
  *Target = match;
  return true;
}

double YCaptionListValue::ParseNormalized(const YString& text) const {
  const std::int32_t match = FindCaption(text);
  // Item 0 sits at 0 anyway and shares that result with no match; item 2 of 5 gives 2 / 4 = 0.5.
  return match > 0 && Count > 1 ? static_cast<double>(match) / (Count - 1) : 0.0;
}

YCaptionRef YCaptionListValue::GetCaptionForIndex(std::int32_t index) const {
  return HasItem(index) ? YCaptionRef((*Captions)[static_cast<std::size_t>(index)]) : YCaptionRef();
}

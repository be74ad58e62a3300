#pragma once

#include "gui/controls/lists/YListItem.h"

// A list row that is its caption: its text names it, so saved state finds it by text. Its check
// box shows as soon as the list's item checks are on.
class YCaptionListItem : public YStateByteListItem {
 public:
  YCaptionListItem() : YStateByteListItem(kEnabled | kHasCheckBox) {}

  // At a width below 1 the single-line height, else the height wrapped at the width.
  std::int32_t MeasureHeight(YListBox& list, std::int32_t width, bool isCurrent) override;
  YCaptionRef GetCaption(std::uint8_t) const override { return caption; }
  bool HasTextIdentity() const override { return true; }
  YString GetText() const override { return caption.GetText(); }
  // Without case and accents.
  std::int32_t CompareTo(const YListItem& other) const override { return CompareToText(other.GetText()); }
  std::int32_t CompareToText(const YString& text) const override { return caption.GetText().CompareNoCase(text); }

  YCaptionRef& GetSharedCaption() { return caption; }

 private:
  YCaptionRef caption;
};

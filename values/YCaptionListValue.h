#pragma once

#include <cstdint>
#include <vector>

#include "foundation/text/YCaption.h"
#include "foundation/text/YString.h"
#include "values/YListValue.h"

// A list value whose items are shared captions rather than names: the value of a selector that
// picks one of a multiparameter's steps or banks, each shown with the caption the multiparameter
// made for it. Count is the number of steps; the items belong to the control that shows them and
// outlive the value. Every caption handed out is a new reference, which the caller releases; an
// index without an item gives a new empty caption.
//
// Texts match an item when they equal its caption's text over the whole length, letter case and
// accents ignored; the first match wins.
class YCaptionListValue : public YListValue {
 public:
  Y_VALUE_TYPE_RECORD(YCaptionListValue)

  YCaptionListValue() = default;
  explicit YCaptionListValue(std::int32_t& index) : YListValue(index) {}

  void SetCaptions(const std::vector<YCaptionRef>* captions, std::int32_t count) {
    Captions = captions;
    Count = count;
  }
  // The first item whose caption text equals the text, or -1.
  std::int32_t FindCaption(const YString& text) const;

  // The current item's caption text; empty without a current item.
  YString GetFormattedText() const override;
  YCaptionRef GetCaption() const override { return GetCaptionForIndex(*Target); }
  // Raises Changed on a match; true only when the match moved the index.
  bool SetFormattedText(const YString& text) override;
  YString GetTextForNormalized(double x) const override { return GetCaptionForNormalized(x).GetText(); }
  // The item nearest to Count × x - 0.5, limited to the list.
  YCaptionRef GetCaptionForNormalized(double x) const override { return GetCaptionForIndex(IndexFor(x)); }
  // The first match's position i / (Count - 1), 0 for a single item or no match.
  double ParseNormalized(const YString& text) const override;
  YCaptionRef GetCaptionForIndex(std::int32_t index) const override;

  const std::vector<YCaptionRef>* Captions = nullptr;

 private:
  bool HasItem(std::int32_t index) const {
    return Captions != nullptr && index >= 0 && index < Count && index < static_cast<std::int32_t>(Captions->size());
  }
};

#pragma once

#include <cstdint>

#include "foundation/text/YString.h"
#include "foundation/threads/RelaxedAccess.h"
#include "values/YValue.h"

// A choice among named items, held as the index of the chosen one. The names are constant 8-bit
// texts that outlive the value. A list of n items spreads them over the positions 0 to 1 in
// steps of 1 / (n - 1); a list of one item or none sits at 0.
class YListValue : public YValue {
 public:
  Y_VALUE_TYPE_RECORD(YListValue)
  enum ListFlagBits : std::uint8_t {
    // Stored settings hold the item's name rather than its index.
    StoreAsName = 1 << 0,
  };

  // Keeps its own index, 0.
  YListValue() { Discrete = true; }
  explicit YListValue(std::int32_t& variable) : Target(&variable) { Discrete = true; }

  void SetItems(const char* const* items, std::int32_t count) {
    Items = items;
    Count = count;
  }
  // A host set writes the index on the audio thread too while a save, the editor or the design
  // reads it: every access is relaxed atomic, as a numeric value's.
  std::int32_t Get() const { return RelaxedLoad(*Target); }
  // Writes the index, sets Changed and clamps; true when the index moved.
  bool Assign(std::int32_t index);
  // The first item of that name (accents and case folded), or -1.
  std::int32_t FindItem(const YString& name) const;
  // The name of an item; empty outside the list.
  YString GetItemName(std::int32_t index) const;
  // The item that position x selects: the nearest of the evenly spread positions.
  std::int32_t IndexFor(double x) const;
  // The position of an item.
  double NormalizedFor(std::int32_t index) const;

  YString GetText() const override { return GetItemName(Get()); }
  void SetText(const YString& text) override { SetFormattedText(text); }
  bool SetDefault() override { return Assign(Default); }
  bool IsDefault() const override { return Get() == Default; }
  YString GetFormattedText() const override { return GetItemName(Get()); }
  // An unknown name changes nothing.
  bool SetFormattedText(const YString& text) override;
  void Clamp() override;
  bool Step(std::int32_t count, std::int32_t shift) override;
  bool WheelStep(std::int32_t delta) override;
  // A list has no linear form.
  double ToNormalized(double) const override { return 0.0; }
  double GetNormalized() const override { return NormalizedFor(Get()); }
  bool SetNormalized(double x) override { return Assign(IndexFor(x)); }
  YString GetTextForNormalized(double x) const override { return GetItemName(IndexFor(x)); }
  double ParseNormalized(const YString& text) const override;
  double GetCentreNormalized() const override { return 0.0; }
  std::int32_t GetStepCount() const override { return Count; }
  YCaptionRef GetCaptionForIndex(std::int32_t index) const override {
    return YCaptionRef(GetItemName(index), YCaption::kSingleLineCentred);
  }

  std::int32_t Count = 0;
  std::int32_t Default = 0;
  std::int32_t Own = 0;
  std::int32_t* Target = &Own;
  bool Changed = false;
  const char* const* Items = nullptr;
  std::uint8_t ListFlags = 0;
};

#pragma once

#include <cstdint>

#include "foundation/threads/RelaxedAccess.h"
#include "values/EnumerationLists.h"
#include "values/YValue.h"

// The index of one name in a fixed list, typed and stored as that name and chosen from the list.
// An empty or unknown name gives the list's fallback index; positions split 0 to 1 into N equal
// parts, so a position always reads back the index it came from.
class YEnumValue : public YValue {
 public:
  Y_VALUE_TYPE_RECORD(YEnumValue)
  // Keeps its own index, 0 (not the default).
  explicit YEnumValue(const YEnumList& list) : List(list), Default(list.fallback) { Discrete = true; }
  YEnumValue(const YEnumList& list, std::int32_t& variable) : List(list), Target(&variable), Default(list.fallback) {
    Discrete = true;
  }

  std::int32_t Get() const { return RelaxedLoad(*Target); }
  // The index of a name: the fallback for an empty or unknown one.
  std::int32_t IndexOf(const YString& name) const;
  // The name shown for an index; empty for an index without one.
  YString NameOf(std::int32_t index) const { return YString::Literal(List.name(index)); }
  // The index that position x selects.
  std::int32_t IndexFor(double x) const;

  YString GetText() const override { return GetFormattedText(); }
  void SetText(const YString& text) override;
  bool SetDefault() override;
  bool IsDefault() const override { return Get() == Default; }
  // "id", then "default" (the value too) and "value" (the default too without "default"), as names.
  void ReadDefinition(YXMLItem& item) override;
  YString GetFormattedText() const override { return NameOf(Get()); }
  bool SetFormattedText(const YString& text) override;
  void Clamp() override;
  // The shift plays no part: every step is one name.
  bool Step(std::int32_t count, std::int32_t shift) override;
  bool WheelStep(std::int32_t delta) override;
  double ToNormalized(double) const override { return 0.0; }
  double GetNormalized() const override;
  bool SetNormalized(double x) override;
  YString GetTextForNormalized(double x) const override { return NameOf(IndexFor(x)); }
  double ParseNormalized(const YString& text) const override;
  double GetCentreNormalized() const override { return 0.0; }
  std::int32_t GetStepCount() const override { return List.count; }
  YCaptionRef GetCaptionForIndex(std::int32_t index) const override {
    return YCaptionRef(NameOf(index), YCaption::kSingleLineCentred);
  }

  const YEnumList& List;
  std::int32_t Own = 0;
  std::int32_t* Target = &Own;
  std::int32_t Default;
  bool Changed = false;

 private:
  // Writes the index and marks the value changed; true when the index moved.
  bool Put(std::int32_t index);
  // Moves the index by steps within the list; true when it moved.
  bool MoveBy(std::int64_t steps);
  double PositionOf(std::int32_t index) const;
};

#pragma once

#include <cstdint>

#include "values/YValue.h"

// The fitter's algorithm as a value over two names: 0 "Default" searches every shift, 1
// "Optimized" finds the shift by FFT. Names are looked up without regard to case; an empty text
// or one that is no name gives 0. Every setter sets Changed.
class YAdaptionAlgorithmValue : public YValue {
 public:
  Y_VALUE_TYPE_RECORD(YAdaptionAlgorithmValue)
  static constexpr std::int32_t kItemCount = 2;

  YAdaptionAlgorithmValue() = default;
  explicit YAdaptionAlgorithmValue(std::int32_t& variable) : Target(&variable) {}

  // The index of a name: 0 for an empty text or one that is not a name.
  static std::int32_t Lookup(const YString& text);
  static const char* GetItemName(std::int32_t index);
  std::int32_t Get() const { return *Target; }
  // Changed is set; true when the index moved.
  bool SetIndex(std::int32_t index);

  YString GetText() const override { return YString::Literal(GetItemName(*Target)); }
  void SetText(const YString& text) override {
    SetFormattedText(text);
    Clamp();
  }
  bool SetDefault() override;
  bool IsDefault() const override { return *Target == Default; }
  // "default" and "value" name the default and the index; a lone "value" sets both.
  void ReadDefinition(YXMLItem& item) override;
  YCaptionRef GetCaption() const override { return YCaptionRef(GetText(), YCaption::kSingleLineCentred); }
  YString GetFormattedText() const override { return GetText(); }
  bool SetFormattedText(const YString& text) override { return SetIndex(Lookup(text)); }
  // Below 0 becomes 0, from 2 on 1, each with Changed.
  void Clamp() override;
  bool Step(std::int32_t count, std::int32_t shift) override;
  bool WheelStep(std::int32_t delta) override;
  double ToNormalized(double plain) const override { return plain; }
  double GetNormalized() const override { return *Target > 0 ? 1.0 : 0.0; }
  // Index 1 when rint(2x − 0.5) > 0, so 0.5 still gives 0.
  bool SetNormalized(double x) override;
  YString GetTextForNormalized(double x) const override;
  double ParseNormalized(const YString& text) const override { return Lookup(text); }
  double GetCentreNormalized() const override { return 0.0; }
  std::int32_t GetStepCount() const override { return kItemCount; }
  YCaptionRef GetCaptionForIndex(std::int32_t index) const override {
    return YCaptionRef(YString::Literal(GetItemName(index)), YCaption::kSingleLineCentred);
  }

  std::int32_t Own = 0;
  std::int32_t* Target = &Own;
  std::int32_t Default = 0;
  bool Changed = false;

 private:
  // The index, clamped, marks the value changed; whether the variable moved.
  bool PutClamped(std::int32_t index);
  bool MoveBy(std::int64_t delta);
};

#pragma once

#include <atomic>
#include <cstdint>

#include "values/YDoubleValue.h"

class YLockable;
class YParameterBase;

// Where a link value finds the parameter whose texts it shows and the lock its conversions hold.
class YLinkTextSource {
 public:
  virtual YParameterBase* GetTextProvider() const = 0;
  virtual YLockable* GetTextLock() const = 0;

 protected:
  ~YLinkTextSource() = default;
};

// The value of a link's "Value" and "MaxValue": it shows and reads its texts in the units of the
// link's target parameter when there is one, else as a percentage or a plain number. Each conversion holds the
// owner's text lock and a busy flag, so a provider whose texts lead back here gets an empty text
// or 0 instead of recursing.
class YLinkDoubleValue : public YDoubleValue {
 public:
  Y_VALUE_TYPE_RECORD(YLinkDoubleValue)
  using YDoubleValue::YDoubleValue;

  // Asked of Source when there is one; without it no provider, and TextLock.
  YParameterBase* GetTextProvider() const;
  YLockable* GetTextLock() const;

  YString TextForNormalised(double x) const;
  double NormalisedForText(const YString& text) const;

  // The block conversions of the target's value when the target is a floating-point parameter,
  // else the value's own. A block may be converted where nothing may wait: the text lock is only
  // tried, and a busy lock or a conversion that comes back here converts by the value's own range.
  void FillPlain(double* values, std::int32_t count) const override;
  void FillPlainFloat(float* values, std::int32_t count) const override;

  YString GetTextForNormalized(double x) const override { return TextForNormalised(x); }
  double ParseNormalized(const YString& text) const override { return NormalisedForText(text); }
  YString GetFormattedText() const override { return TextForNormalised(GetNormalized()); }
  bool SetFormattedText(const YString& text) override { return Assign(FromNormalized(NormalisedForText(text))); }

  YLockable* TextLock = nullptr;
  const YLinkTextSource* Source = nullptr;
  // Without a provider: a percentage (a link's values), or off the plain number of the value's
  // own format (a MIDI controller's).
  bool PercentWithoutProvider = true;

 private:
  // True when the target's value converted the block.
  template <class Sample>
  bool ForwardToLinkedFormat(Sample* values, std::int32_t count) const;

  mutable std::atomic<std::int32_t> busy{0};
};

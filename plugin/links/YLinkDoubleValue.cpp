/*
 * Converts a link value's texts and sample blocks in the target parameter's units when a target is
 * found. Each conversion claims the busy flag, takes the text lock and only then looks up the
 * provider, so the provider is used while that lock is held. Text conversions wait for the lock;
 * block conversions give up and use the value's own range.
 */
#include "plugin/links/YLinkDoubleValue.h"

#include <type_traits>

#include "foundation/text/ValueTexts.h"
#include "foundation/threads/YBusyScope.h"
#include "foundation/threads/YLocker.h"
#include "plugin/parameters/YParameterBase.h"

namespace {

// Answers false, with the samples untouched, when the value is null or its number type is not
// Number.
template <class Number, class Sample>
bool FillFrom(const YValue* format, Sample* values, std::int32_t count) {
  const auto* numeric = dynamic_cast<const YNumericValue<Number>*>(format);
  if (numeric == nullptr) return false;
  if constexpr (std::is_same_v<Sample, float>) {
    numeric->FillPlainFloat(values, count);
  } else {
    numeric->FillPlain(values, count);
  }
  return true;
}

}  // namespace

YParameterBase* YLinkDoubleValue::GetTextProvider() const {
  return Source != nullptr ? Source->GetTextProvider() : nullptr;
}

YLockable* YLinkDoubleValue::GetTextLock() const { return Source != nullptr ? Source->GetTextLock() : TextLock; }

YString YLinkDoubleValue::TextForNormalised(double x) const {
  YBusyScope scope(busy);
  if (!scope.IsClaimed()) return YString();
  YLocker locker(GetTextLock());
  if (const YParameterBase* provider = GetTextProvider()) return provider->GetTextForNormalized(x);
  if (!PercentWithoutProvider) return YDoubleValue::GetTextForNormalized(x);
  return PercentToText(FromNormalized(x));
}

double YLinkDoubleValue::NormalisedForText(const YString& text) const {
  YBusyScope scope(busy);
  if (!scope.IsClaimed()) return 0.0;
  YLocker locker(GetTextLock());
  if (const YParameterBase* provider = GetTextProvider()) return provider->ParseNormalized(text);
  if (!PercentWithoutProvider) return YDoubleValue::ParseNormalized(text);
  // Read as a percentage, 50 is the plain value 0.5, which the value's own range then normalises.
  return ToNormalized(StringToDouble(text) * 0.01);
}

template <class Sample>
bool YLinkDoubleValue::ForwardToLinkedFormat(Sample* values, std::int32_t count) const {
  YBusyScope scope(busy);
  if (!scope.IsClaimed()) return false;
  const YTryLocker locker(GetTextLock());
  if (!locker.IsHeld()) return false;
  YParameterBase* provider = GetTextProvider();
  if (provider == nullptr) return false;
  const YValue* format = provider->GetValue();
  // Double is tried before float; a target of another number type matches neither and the caller
  // converts by itself.
  return FillFrom<double>(format, values, count) || FillFrom<float>(format, values, count);
}

void YLinkDoubleValue::FillPlain(double* values, std::int32_t count) const {
  // The qualified call reaches the base conversion directly; a virtual one would come back here.
  if (!ForwardToLinkedFormat(values, count)) YDoubleValue::FillPlain(values, count);
}

void YLinkDoubleValue::FillPlainFloat(float* values, std::int32_t count) const {
  if (!ForwardToLinkedFormat(values, count)) YDoubleValue::FillPlainFloat(values, count);
}

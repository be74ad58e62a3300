#include "plugin/links/YLinkDoubleValue.h"

#include "foundation/text/ValueTexts.h"
#include "foundation/threads/YBusyScope.h"
#include "foundation/threads/YLocker.h"
#include "plugin/parameters/YParameterBase.h"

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
  return ToNormalized(StringToDouble(text) * 0.01);
}

#include "modulation/parameters/YFloatPercentParameter.h"

#include "foundation/text/ValueTexts.h"
#include "plugin/parameters/TypedNumber.h"
#include "storage/tree/YXMLItem.h"
#include "storage/values/YVariant.h"

void YFloatPercentParameter::SetupContinuousParameter(YParameterOwner* plugin, const YString& name,
                                                      const YString& shortName, const YString& help) {
  SetNames(plugin, name, shortName, help);
  SetFlags(Stepped, false);
  RampStart = Value.Default;
  RelaxedStore(*Applied, Value.Default);
  RelaxedStore(AppliedChanged, true);
}

void YFloatPercentParameter::ApplyNormalized(double x) {
  const float span = Value.Max - Value.Min;
  RelaxedStore(*Applied, static_cast<float>(span * Value.FromCurve(x)) + Value.Min);
  RelaxedStore(AppliedChanged, true);
  NotifyApplied();
}

bool YFloatPercentParameter::SetNormalized(double x) {
  const float plain = Value.FromNormalized(x);
  Value.MarkChanged();
  const bool changed = plain != Value.Get();
  if (changed) Value.Put(plain);
  Value.Clamp();
  PostValueChanged();
  return changed;
}

void YFloatPercentParameter::SyncApplied() {
  const float edited = Value.Get();
  RelaxedStore(*Applied, edited);
  RelaxedStore(AppliedChanged, true);
  RampStart = edited;
}

YString YFloatPercentParameter::GetText() const { return PercentToText(Value.Get()); }

YString YFloatPercentParameter::GetTextForNormalized(double x) const { return PercentToText(Value.FromNormalized(x)); }

double YFloatPercentParameter::ParseNormalized(const YString& text) const {
  double percent = 0.0;
  if (!ReadTypedNumber(text, percent)) return 0.0;
  return Value.ToNormalized(static_cast<float>(percent * 0.01));
}

void YFloatPercentParameter::Store(const YStoreContext& context, bool generic) {
  YString key;
  if (!GetStoreKey(context, generic, key)) return;
  if (context.IsSaving() && generic) {
    YVariant number;
    number.SetDouble(Value.Get());
    context.item->SetAttribute(key, number);
  } else {
    StoreUnderKey(context, key, Value.Default);
  }
  StoreModulation(context, GetKeyText(true, generic));
}

void YFloatPercentParameter::StoreUnderKey(const YStoreContext& context, const YString& key, double defaultValue) {
  // The store works in doubles; a load narrows its clamped result to the floats.
  double edited = Value.Get();
  double applied = GetApplied();
  bool appliedChanged = false;
  StoreFloat(context, key, defaultValue, *this,
             YFloatStoreTarget{&edited, &Value.Changed, &applied, &appliedChanged, Value.Min, Value.Max});
  if (context.IsSaving()) return;
  if (static_cast<float>(edited) != Value.Get()) Value.Put(static_cast<float>(edited));
  RelaxedStore(*Applied, static_cast<float>(applied));
  RelaxedStore(AppliedChanged, true);
}

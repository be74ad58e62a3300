#include "product/saldrey/SaldreyBand.h"

#include <algorithm>
#include <cmath>

#include "dsp/filters/YFilterSection.h"
#include "foundation/text/YKeywordTable.h"
#include "gui/editors/equalizer/StoreFlagArray.h"
#include "storage/store/StoreKeyword.h"
#include "storage/store/StoreSettings.h"
#include "storage/tree/YXMLItem.h"
#include "storage/values/YVariant.h"

namespace {

// The types a band offers, Peak to Notch; an all-pass name reads as Peak.
constexpr const char* kBandTypeNames[] = {"Peak",     "PeakAnalog", "LowShelf",  "HighShelf", "LowPass",
                                          "HighPass", "LowPass6",   "HighPass6", "BandPass",  "Notch"};
YKeywordTable<10> bandTypes(kBandTypeNames);

double FiniteOr(double value, double fallback) { return std::isfinite(value) ? value : fallback; }

}  // namespace

SaldreyBand::SaldreyBand() {
  std::fill(std::begin(HarmonicSwitches), std::end(HarmonicSwitches), true);
}

void SaldreyBand::ResetToDefaults() {
  Width = DefaultBandWidth;
  Type = YFilterSection::Peak;
  Order = 0;
  L = R = true;
  Mute = false;
  HarmonicsDepth = 0.0;
  HarmonicsMaxCount = kHarmonicCount;
  HarmonicsSemitones = 12.0;
  std::fill(std::begin(HarmonicSwitches), std::end(HarmonicSwitches), true);
  HarmonicsLinear = false;
  RefreshApplied();
}

void SaldreyBand::RefreshApplied() {
  AppliedX = X;
  AppliedY = Y;
  AppliedWidth = Width;
}

void SaldreyBand::Store(const YStoreContext& context) {
  EqGraphPoint::Store(context);
  YXMLItem& item = *context.item;
  if (context.IsSaving()) {
    const double q = BandWidthToQ(Width);
    if (std::fabs(q - DefaultBandQ) > 1e-5) {
      YVariant value;
      value.SetDouble(q);
      item.SetAttribute("q", value);
    }
    if (Type != YFilterSection::Peak) {
      const std::int32_t type = std::clamp(Type, 0, static_cast<std::int32_t>(YFilterSection::AllPass6));
      StoreKeywordDetail::Write(item, "type", YFilterSection::SectionTypeNames[type]);
    }
  } else {
    const double q = item.HasAttribute("q") ? item.GetAttribute().AsDouble() : DefaultBandQ;
    Width = std::isfinite(q) ? BandQToWidth(q) : DefaultBandWidth;
    StoreKeyword(context, "type", Type, bandTypes, 0, 0);
  }
  StoreInt32(context, "Order", Order, 0);
  StoreDouble(context, "Harmonics.Depth", HarmonicsDepth, 0.0);
  StoreInt32(context, "Harmonics.MaxCount", HarmonicsMaxCount, kHarmonicCount);
  StoreDouble(context, "Harmonics.Semitones", HarmonicsSemitones, 12.0);
  StoreBool(context, "Harmonics.Linear", HarmonicsLinear, false);
  StoreBool(context, "L", L, true);
  StoreBool(context, "R", R, true);
  StoreBool(context, "Mute", Mute, false);
  YXMLItem* harmonics = nullptr;
  if (context.IsSaving()) {
    harmonics = item.GetOrAddSubItem("Harmonics");
  } else if (item.HasSubItem("Harmonics")) {
    harmonics = item.GetSubItem();
  }
  if (harmonics != nullptr) {
    StoreFlagArray(context.WithItem(harmonics), "Item", HarmonicSwitches, kHarmonicCount, 0, true);
    if (harmonics->GetAttributeCount() == 0 && harmonics->GetSubItemCount() == 0) item.RemoveSubItem(harmonics, false);
  }
  if (context.IsSaving()) return;
  HarmonicsDepth = FiniteOr(HarmonicsDepth, 0.0);
  HarmonicsSemitones = FiniteOr(HarmonicsSemitones, 12.0);
  Order = std::max(Order, 0);
  RefreshApplied();
}

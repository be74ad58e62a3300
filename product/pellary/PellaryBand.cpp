#include "product/pellary/PellaryBand.h"

#include <algorithm>
#include <cmath>

#include "foundation/text/Vocabularies.h"
#include "gui/editors/equalizer/StoreFlagArray.h"
#include "storage/store/StoreKeyword.h"
#include "storage/store/StoreSettings.h"
#include "storage/store/YStoreContext.h"
#include "storage/tree/YXMLItem.h"
#include "storage/values/YVariant.h"

PellaryBand::PellaryBand() {
  std::fill(std::begin(HarmonicSwitches), std::end(HarmonicSwitches), true);
  Curve.Band = this;
  RefreshProcessingValues();
}

PellaryBand::~PellaryBand() = default;

void PellaryBand::ResetToDefaults() {
  Width = DefaultBandWidth;
  Type = PellaryBandType::Peak;
  Order = 5;
  HarmonicsDepth = 0.0;
  HarmonicsMaxCount = HarmonicCount;
  HarmonicsSemitones = 12.0;
  std::fill(std::begin(HarmonicSwitches), std::end(HarmonicSwitches), true);
  HarmonicsLinear = false;
  Left = true;
  Right = true;
  Mute = false;
  Curve.Band = this;
  Dynamics.Reset(DefaultBandWidth);
  RefreshProcessingValues();
}

void PellaryBand::RefreshProcessingValues() {
  ProcessingFrequency = X;
  ProcessingGain = Y;
  ProcessingWidth = Width;
  ProcessingDepth = Dynamics.Depth;
}

void PellaryBand::Store(const YStoreContext& context) {
  EqGraphPoint::Store(context);
  YXMLItem& item = *context.item;
  if (context.IsSaving()) {
    const double q = BandWidthToQ(Width);
    if (std::fabs(q - DefaultBandQ) > 1e-5) {
      YVariant value;
      value.SetDouble(q);
      item.SetAttribute("q", value);
    }
  } else {
    const double q = item.HasAttribute("q") ? item.GetAttribute().AsDouble() : DefaultBandQ;
    Width = std::isfinite(q) ? BandQToWidth(q) : DefaultBandWidth;
  }
  StoreKeyword(context, "type", Type, Vocabularies::BandType, PellaryBandType::Peak, PellaryBandType::Peak);
  StoreInt32(context, "Order", Order, 5);
  StoreDouble(context, "Harmonics.Depth", HarmonicsDepth, 0.0);
  StoreInt32(context, "Harmonics.MaxCount", HarmonicsMaxCount, HarmonicCount);
  StoreDouble(context, "Harmonics.Semitones", HarmonicsSemitones, 12.0);
  StoreBool(context, "Harmonics.Linear", HarmonicsLinear, false);
  StoreBool(context, "L", Left, true);
  StoreBool(context, "R", Right, true);
  StoreBool(context, "Mute", Mute, false);
  StoreHarmonicSwitches(context);
  Dynamics.Store(context, DefaultBandWidth);
  if (!context.IsSaving()) RefreshProcessingValues();
}

void PellaryBand::StoreHarmonicSwitches(const YStoreContext& context) {
  YXMLItem& item = *context.item;
  YXMLItem* child = nullptr;
  if (context.IsSaving()) {
    child = item.GetOrAddSubItem("Harmonics");
  } else if (item.HasSubItem("Harmonics")) {
    child = item.GetSubItem();
  } else {
    return;
  }
  StoreFlagArray(context.WithItem(child), "Item", HarmonicSwitches, HarmonicCount, 0, true);
  if (child->GetAttributeCount() == 0 && child->GetSubItemCount() == 0) item.RemoveSubItem(child, false);
}

#include <algorithm>
#include <cstdint>
#include <memory>

#include "foundation/threads/RelaxedAccess.h"
#include "foundation/threads/YLocker.h"
#include "modulation/modulators/ModulatorKeywords.h"
#include "product/pellary/PellaryPlugin.h"
#include "product/pellary/PellaryPluginBandSet.h"
#include "storage/store/StoreSettings.h"
#include "storage/store/YStoreContext.h"
#include "storage/tree/YXMLItem.h"
#include "storage/values/YVariant.h"

namespace {

// The slope a stored text names: an empty text, or one that is no slope name, gives 12 dB.
constexpr std::int32_t kDefaultSlope = 2;

// One pass filter's frequency (log10 Hz) and slope, from the parameters that hold them. A loaded
// frequency is limited to the graph's range, the parameter's own.
template <class Parameter>
void StorePassFilter(const YStoreContext& context, Parameter& frequency, double& value, std::int32_t& type,
                     const char* frequencyKey, const char* typeKey, double defaultValue,
                     YKeywordTable<PassFilter::TypeCount>& names) {
  YXMLItem& item = *context.item;
  StoreDouble(context, YString::Literal(frequencyKey), value, defaultValue);
  if (!context.IsSaving()) {
    value = std::max(PellaryResponseView::MinX, std::min(PellaryResponseView::MaxX, value));
    frequency.SyncApplied();
  }
  const YString key = YString::Literal(typeKey);
  if (context.IsSaving()) {
    YVariant name;
    // One atomic read: a host may set the slope while it is saved.
    name.SetString(YString::Literal(names.GetKeyword(RelaxedLoad(type))));
    item.SetAttribute(key, name);
  } else if (item.HasAttribute(key)) {
    const YString text = item.GetAttribute().AsString();
    const std::int32_t index = text.IsEmpty() ? -1 : names.Lookup(text);
    type = index >= 0 ? index : kDefaultSlope;
  }
}

}  // namespace

void PellaryPluginBandSet::ResetBands(bool force) {
  YOwnedPointerArray<PellaryBand>& bands = GetBandList().Bands;
  const std::int32_t n = std::max(BandCount, 0);
  if (force || bands.GetCount() != n) {
    while (bands.GetCount() < n) {
      auto band = std::make_unique<PellaryBand>();
      bands.Append(band.get());
      band.release();
    }
    bands.SetCount(n, false);
    for (std::int32_t j = 0; j < n; ++j) {
      PellaryBand& band = *bands[j];
      band.ResetToDefaults();
      band.Enabled = j == n / 2;
      band.Y = 0.0;
      band.X = MinX + (MaxX - MinX) * (j + 1) / (n + 1);
    }
    if (n > 0) {
      bands[0]->Type = PellaryBandType::LowShelfHO;
      bands[n - 1]->Type = PellaryBandType::HighShelfHO;
    }
  }
  for (PellaryBand* band : bands) band->RefreshProcessingValues();
  bandParameters.Bind();
}

void PellaryPluginBandSet::Store(const YStoreContext& context) {
  const bool saving = context.IsSaving();
  YXMLItem& item = *context.item;
  // The audio thread only tries this lock: a block that meets a load keeps the filters it has.
  YLocker locker(Lock);
  if (!saving) {
    // Raised first: a band whose item cannot be read ends the load with the bands changed so far.
    Changed.store(true);
    ResetBands(true);
    for (PellaryBand* band : GetBandList().Bands) band->Enabled = false;
  }
  GetBandList().StoreKeepingCount(context.WithItem(item.GetOrAddSubItem("Graph")));
  areas.Store(context.WithItem(item.GetOrAddSubItem("Areas")));
  if (!saving) ResetBands(false);
  StoreBool(context, "AutoListenEnabled", AutoListen, false);
  // The keys exist once the parameters have made the pass filters' links.
  if (highPass) {
    StorePassFilter(context, *highPass, highPassValue, highPassTypeValue, "HighPassF", "HighPassType", MinX,
                    HighPassTypeKeywords);
  }
  if (lowPass) {
    StorePassFilter(context, *lowPass, lowPassValue, lowPassTypeValue, "LowPassF", "LowPassType", MaxX,
                    LowPassTypeKeywords);
  }
}

void PellaryPlugin::Store(const YStoreContext& context) {
  YAudioPlugin::Store(context);
  const bool saving = context.IsSaving();
  YXMLItem& item = *context.item;
  bandSet.Store(context);
  autoEq.StoreAnalyzer(context.WithItem(item.GetOrAddSubItem("Analyzer13")));
  if (autoEqualization != 0) {
    // The engine's load sets its analyzer up again for the loaded settings.
    autoEq.Store(context.WithItem(item.GetOrAddSubItem("Saldrey")));
  } else if (!saving) {
    autoEq.SetSampleRate(autoEq.GetSampleRate(), true);
  }
  StoreBool(context, "CollapsedBandsPanel", bandsPanelCollapsed, true);
  StoreBool(context, "BandsShapeGraphEnabled", bandSet.shapeGraphEnabled, true);
  if (autoEqualization != 0) StoreBool(context, "CollapsedSaldreyPanel", autoEqPanelCollapsed, false);
}

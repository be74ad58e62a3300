#include <algorithm>
#include <cstdint>
#include <memory>

#include "foundation/threads/YLocker.h"
#include "product/pellary/PellaryPlugin.h"
#include "product/pellary/PellaryPluginBandSet.h"
#include "storage/store/StoreSettings.h"
#include "storage/store/YStoreContext.h"
#include "storage/tree/YXMLItem.h"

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
}

void PellaryPluginBandSet::Store(const YStoreContext& context) {
  const bool saving = context.IsSaving();
  YXMLItem& item = *context.item;
  // The audio thread only tries this lock: a block that meets a load keeps the filters it has.
  YLocker locker(Lock);
  if (!saving) {
    ResetBands(true);
    for (PellaryBand* band : GetBandList().Bands) band->Enabled = false;
  }
  GetBandList().StoreKeepingCount(context.WithItem(item.GetOrAddSubItem("Graph")));
  areas.Store(context, "Areas");
  if (!saving) ResetBands(false);
  StoreBool(context, "AutoListenEnabled", AutoListen, false);
  if (!saving) Changed.store(true);
}

void PellaryPlugin::Store(const YStoreContext& context) {
  YAudioPlugin::Store(context);
  const bool saving = context.IsSaving();
  YXMLItem& item = *context.item;
  bandSet.Store(context);
  autoEq.analyzer.Store(context.WithItem(item.GetOrAddSubItem("Analyzer13")));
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

#include <algorithm>

#include "plugin/base/YAudioPlugin.h"
#include "storage/store/PresetTreeMark.h"
#include "storage/store/StoreSettings.h"
#include "storage/tree/YXMLItem.h"

void YAudioPlugin::StoreProcessingOptions(const YStoreContext& context) {
  const bool saving = context.IsSaving();
  YPluginContextRecord& record = *sharedContext[1];
  // A preset keeps the instance's block size and parallel processing; saving one writes them.
  if (saving || !IsInPresetTree(*context.item)) {
    StoreInt32(context, "MaxLFOBlockSize", record.maxLFOBlockSize, 256);
    // A stored 0 or less would cut every block into single samples.
    if (!saving) record.maxLFOBlockSize = std::max(record.maxLFOBlockSize, 1);
    if ((features.permissionFlags & FeatureSettings::StoresParallelization) != 0) {
      StoreSwitch(context, "Parallelization", parallelization, false);
    }
  }
  StoreSwitch(context, "SampleAccurateEvents", sampleAccurateEvents, true);
  if ((kindFlags & Child) == 0 && (inputBusCount == 0 || (features.roleFlags & FeatureSettings::ReceivesMIDI) != 0)) {
    StoreSwitch(context, "MIDIThru", midiThru, false);
  }
  if ((features.featureSetFlags & FeatureSettings::StoresSinc) != 0) StoreSwitch(context, "Sinc", record.sincInterpolation, false);
  if ((features.featureSetFlags & FeatureSettings::StoresPhaseSynchronization) != 0 &&
      (features.lineageFlags & FeatureSettings::NoPhaseSynchronization) == 0) {
    // Always written; a tree without it keeps the current value.
    const YString key("SynchronizePhase");
    if (saving) {
      YVariant value;
      value.SetBool(record.synchronizePhase != 0);
      context.item->SetAttribute(key, value);
    } else if (context.item->HasAttribute(key)) {
      record.synchronizePhase = context.item->GetAttribute().AsBool() ? 1 : 0;
    }
  }
}

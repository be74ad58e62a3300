/*
 * Keeps the registered sources, meters and traces of a modulator and forwards set-up, resets,
 * periodic updates and settings to them. A change of block size runs on through the change of
 * rate, which prepares the entries, then the pitch tracker, then invalidates the views. One shared
 * condition gates both the periodic update and the activity tests; after it the view switch
 * chooses between traces and meters. With an owner, editor visibility is refreshed only in Update,
 * so the activity tests see the state of the last update.
 */
#include "modulation/modulators/YModulationHost.h"

#include <algorithm>
#include <cmath>

#include "dsp/pitch/YPitchTracker.h"
#include "foundation/text/YCharacterFilter.h"
#include "foundation/threads/YLocker.h"
#include "plugin/base/YAudioPlugin.h"
#include "storage/store/StoreDoubleArray.h"
#include "storage/store/StoreSettings.h"
#include "storage/store/YStoreContext.h"

namespace {

// The child item of an entry: its name and the suffix, reduced to letters and digits.
YString EntryItemName(const YString& name, char16_t suffix) {
  // The suffix keeps a meter and a trace of the same name apart: "Band 1" becomes "Band1M" for a
  // meter and "Band1T" for a trace.
  YString text = name;
  text.Append(suffix);
  text.RemoveWhitespace();
  text.Filter(YLetterDigitFilter);
  return text;
}

}  // namespace

// Only registers the source: unlike a meter it is not set up here, but at the next SetSampleRate
// with a rate of 1 or more. Traces are treated the same way.
void YModulationHost::AddSource(YModulationSourceEntry& source) {
  source.Host = this;
  Sources.Append(&source);
}

void YModulationHost::AddMeter(YModulationMeterEntry& meter) {
  meter.Host = this;
  Meters.Append(&meter);
  // Before the first SetBlockSize this passes a block size of 0 and a rate of 0, so a meter has to
  // cope with both.
  meter.Setup(BlockSize, SampleRate);
  // With a parent, only the parent's container counts: if that is null no panel is made, even when
  // this host has a container.
  YModulationHostView* container = Parent != nullptr ? Parent->PanelContainer : PanelContainer;
  if (container == nullptr) return;
  if (YModulationHostView* control = meter.CreatePanelControl(*container)) {
    container->AddToLastRow(*control);
    container->AddEmptyToLastRow();
  }
}

void YModulationHost::AddTrace(YModulationTraceEntry& trace) {
  trace.Host = this;
  Traces.Append(&trace);
}

void YModulationHost::InvalidateViews() {
  for (YModulationHostView* view : Views) {
    if (view != nullptr) view->Invalidate();
  }
}

void YModulationHost::ResetAll() {
  {
    // Traces are left out, as their interface has no Reset. The inner scope releases the lock
    // before the views are called.
    YLocker locker(Lock);
    for (YModulationSourceEntry* source : Sources) source->Reset();
    for (YModulationMeterEntry* meter : Meters) meter->Reset();
  }
  InvalidateViews();
}

void YModulationHost::SetBlockSize(std::int32_t blockSize, double rate) {
  BlockSize = std::min(blockSize, MaximumBlockSize);
  // Uses the uncapped blockSize: 4096 with a maximum of 1024 allows offsets from 0 to 3072, while
  // a block that fits the maximum forces the offset to 0.
  BlockOffset = std::max(0, std::min(BlockOffset, blockSize - MaximumBlockSize));
  SetSampleRate(rate);
}

void YModulationHost::SetSampleRate(double rate) {
  SampleRate = rate;
  // At 48000 Hz the default 0.005 s gives 240 samples per pixel.
  const double samples = std::rint(SecondsPerPixel * rate);
  // A loaded SecondsPerPixel or a rate that gives no usable count keeps one sample per pixel.
  SamplesPerPixel = samples >= 1.0 && samples < 2147483647.0 ? static_cast<std::int32_t>(samples) : 1;
  if (rate >= 1.0) {
    for (YModulationSourceEntry* source : Sources) source->Setup(BlockSize, rate);
    for (YModulationMeterEntry* meter : Meters) meter->Setup(BlockSize, rate);
    for (YModulationTraceEntry* trace : Traces) trace->Setup(BlockSize, rate);
  }
  SetupPitchTracker();
  InvalidateViews();
}

void YModulationHost::SetupPitchTracker() {
  if ((PitchOptions & 1) == 0 || PitchTracker == nullptr) return;
  YPitchTracker& tracker = *PitchTracker;
  YPitchDetector& detector = tracker.detector;
  detector.levelThreshold = 0.001;
  // The derived count is refreshed only when the time really changes, so repeated rate changes
  // skip that work. The stabilization below follows the same pattern.
  if (std::fabs(detector.averagingTime - 0.001) >= 1e-10) {
    detector.averagingTime = 0.001;
    detector.UpdateAveragingCount();
  }
  tracker.SetOverlap(0.8);
  if (std::fabs(detector.stabilization - 0.75) >= 1e-10) {
    detector.stabilization = 0.75;
    detector.UpdateStabilization();
  }
  detector.minFrequency = 20.0;
  // The window nearest 4096 samples at 48 kHz; a null accuracy source reads as the high one.
  tracker.SetHighAccuracySource(nullptr);
  if (SampleRate >= 1.0) tracker.SetSampleRate(SampleRate);
}

bool YModulationHost::IsMeterActive(const YModulationMeterEntry& meter) {
  const YModulationHost* host = meter.Host;
  if (host == nullptr || !host->ShowsSomething()) return false;
  // Without an owner the switch is ignored here, so meters and traces can be active together.
  if (host->ViewSwitchSet() && host->Owner != nullptr) return false;
  return meter.Active;
}

bool YModulationHost::IsTraceRunning(const YModulationTraceEntry& trace) {
  const YModulationHost* host = trace.Host;
  if (host == nullptr || !host->ShowsSomething()) return false;
  // Overrides the view switch and the trace's own Active and Visible flags, but not the shared
  // condition above.
  if (host->ProcessHiddenGraphs != 0) return true;
  if (host->ViewSwitchSet() || host->Owner == nullptr) return trace.Active && trace.Visible;
  return false;
}

void YModulationHost::Update() {
  if (!(SampleRate >= 1.0)) return;
  if (Owner != nullptr) EditorVisible = Owner->IsEditorOpen();
  if (!ShowsSomething()) return;
  // Without an owner both loops run. ProcessHiddenGraphs has no say here: with an owner, traces
  // get no periodic step while the switch is clear.
  if (Owner == nullptr || ViewSwitchSet()) {
    for (YModulationTraceEntry* trace : Traces) trace->PeriodicUpdate();
  }
  if (Owner == nullptr || !ViewSwitchSet()) {
    for (YModulationMeterEntry* meter : Meters) meter->PeriodicUpdate();
  }
  InvalidateViews();
}

void YModulationHost::Store(const YStoreContext& context) {
  YXMLItem& item = *context.item;
  const bool saving = context.IsSaving();
  if (!InUse) {
    // A modulator mode that does not use the host loses nothing of what it had stored.
    if (saving) {
      // KeptSettings is filled only by a load while not in use; without one, nothing is written.
      if (KeptSettingsHeld) item.MergeFrom(KeptSettings);
    } else {
      KeptSettings.Assign(item);
      KeptSettingsHeld = true;
    }
    return;
  }
  StoreDouble(context, "SecondsPerPixel", SecondsPerPixel, 0.005);
  if ((HostOptions & StoreDetectSecondsPerPixel) != 0) {
    StoreSwitch(context, "DetectSecondsPerPixel", DetectSecondsPerPixel, false);
  }
  if ((HostOptions & StoreTempoSyncValue) != 0) StoreInt32(context, "TempoSyncValue", TempoSyncValue, 0);
  if (ViewSwitch != nullptr && Owner != nullptr && (SecondOptions & StoreMode) != 0) {
    StoreSwitch(context, "Mode", *ViewSwitch, false);
  }
  StoreSwitch(context, "Enabled", Enabled, true);
  if ((TimeGraphStaticOptions & 1) != 0) StoreSwitch(context, "TimeGraphStatic", TimeGraphStatic, true);
  StoreSwitch(context, "ProcessHiddenGraphs", ProcessHiddenGraphs, false);
  StoreDoubleArray(context, Guides, 4, YString("Guide"), 0, 1.0);

  for (YModulationMeterEntry* meter : Meters) {
    const YString name = EntryItemName(meter->Name, u'M');
    // Saving creates the child item, while loading enters only one that exists, so a load never
    // adds empty items to the tree.
    if (saving || item.HasSubItem(name)) meter->Store(context.WithItem(item.GetOrAddSubItem(name)));
  }
  for (YModulationTraceEntry* trace : Traces) {
    const YString name = EntryItemName(trace->GetName(), u'T');
    if (saving || item.HasSubItem(name)) {
      trace->Store(context.WithItem(item.GetOrAddSubItem(name)));
    } else {
      // A trace without a stored item returns to its defaults, whereas a meter without one keeps
      // its current settings.
      trace->ResetSettings();
    }
  }
}

/*
 * Builds the wrappers around contained plug-ins and passes the container's operations down to
 * them. Setup_Locked gives each plug-in its index, which EntryOf later uses to match a meter
 * report to its wrapper. Questions about sleep, musical time and the parameter table are answered
 * by walking the list. FindMeterReaders decides which wrappers' meters are read, and the meter
 * steps skip their buffer scans for the rest. Wrappers own their modules and the processors list
 * owns the wrappers, so clearing it shuts down and deletes all of them.
 */
#include "plugin/container/YAudioPluginWithFX.h"

#include <cmath>

#include <algorithm>

#include "foundation/math/Decibels.h"
#include "foundation/system/Guard.h"
#include "foundation/threads/YAdoptedLock.h"
#include "platform/vector/PlatformVectorAnalysis.h"
#include "plugin/container/YAudioPluginWithFXProcessor.h"
#include "plugin/links/YParameterLink.h"
#include "plugin/multiparameters/YMultiParameter.h"

// The order matters on failure: a missing factory, a raise inside it or a null module leaves the
// constructor before the owner has been told of the plug-in or its list has grown.
YAudioPluginWithFX::Processor::Processor(YAudioPluginWithFX& owner, const YString& shortName, const YString& fullName,
                                         const YString& name, const YModuleDescriptor::Factory& factory, bool append)
    : shortName(shortName), fullName(fullName), name(name), owner(owner) {
  // Kept in the order of the Meter enum, because one index picks both the name and the meter.
  static const char* const kMeterNames[kMeterCount] = {"Meters - In",    "Meters - Out",    "Meters - Level detector",
                                                       "Meters - In dB", "Meters - Out dB", "Meters - Gain reduction"};
  if (!IsNested(owner)) {
    for (std::int32_t m = 0; m < kMeterCount; ++m) {
      meters[m].SetupContinuousParameter(nullptr, YString::Literal(kMeterNames[m]), YString(), YString());
      meters[m].Access = YParameterBase::HostAccess::Output;
    }
  }
  enabled.SetupBoolParameter(nullptr, YString("Enabled"), YString(), YString(), true, 0, true);
  if (!factory) throw YException(YString("The module kind has no factory."));
  const YPluginCreationInfo info(owner.module, owner.moduleName, owner.nameTexts[Identifier]);
  module.reset(factory(info));
  if (!module) throw YException(YString("The module could not be created."));
  owner.AttachChildPlugin(module.get(), (owner.processorFlags & AttachesContainedEvents) != 0);
  // Last step, so the list receives only a processor whose module exists and is attached. Without
  // append the caller keeps the ownership.
  if (append) owner.processors.Append(this);
}

YAudioPluginWithFX::Processor::~Processor() {
  if (module) {
    // Shut down while the module is still a whole object: ShutdownPlugin is virtual, and once
    // destruction has begun a call no longer reaches the overrides of the derived class. By the
    // time NotifyDestroyed runs, GetPlugin gives null.
    module->ShutdownPlugin();
    module.reset();
  }
  NotifyDestroyed();
}

void YAudioPluginWithFX::Processor::ResetMeters() {
  for (std::int32_t m = 0; m < kMeterCount; ++m) {
    meterValues[m] = kMetersAtRest[m];
    meters[m].SyncApplied();
    meters[m].ResetRamp();
  }
}

void YAudioPluginWithFX::Processor::SyncWithOwner() {
  if (module) owner.InheritSetup(*module, true);
}

void YAudioPluginWithFX::Processor::RegisterHostParameters(YAudioPluginWithFX& plugin, const YString& prefix) {
  if (IsNested(plugin) || (plugin.processorFlags & ShowsMeters) == 0) return;
  const auto add = [&](Meter meter) { plugin.AddParameterRow(&meters[meter], prefix); };
  add(In);
  add(InDecibels);
  add(Out);
  add(OutDecibels);
  // Without a module no role bit is set, so just the four input and output meters get rows.
  const std::uint8_t moduleFlags = module ? module->GetFeatures().roleFlags : 0;
  if ((moduleFlags & kGainReductionModule) != 0) add(GainReduction);
  if ((moduleFlags & kLevelDetectorModule) != 0) add(LevelDetector);
}

bool YAudioPluginWithFX::Processor::IsActive() const { return module && !IsNested(*module); }

void YAudioPluginWithFX::Processor::OnRenamed() {
  renamed = true;
  owner.RequestGUIWork(RefreshPending);
}

// The square root applies to the linear meter alone; the decibel meter takes the peak itself. A
// peak of 0.25 therefore puts 0.5 on the linear meter. A missing first channel stops the update
// even when other channels have data.
void YAudioPluginWithFX::Processor::UpdateMeters(Meter linear, Meter decibels, const float* const* channels,
                                                 std::int32_t n, std::int32_t k) {
  if ((owner.processorFlags & ShowsMeters) == 0 || !metersRead || channels == nullptr || channels[0] == nullptr) return;
  const float peak = LargestMagnitude(channels, n, k);
  owner.SetMeterValueDecay(meters[linear], std::sqrt(std::max(peak, 0.0f)), n);
  // The floor of 1e-10 keeps the logarithm finite for a silent block, whose peak is 0.
  owner.SetMeterValue(meters[decibels], kDecibelsPerNeper * std::log(std::max(static_cast<double>(peak), 1e-10)), n);
}

void YAudioPluginWithFX::Processor::UpdateInputMeters(const float* const* channels, std::int32_t n, std::int32_t k) {
  UpdateMeters(In, InDecibels, channels, n, k);
}

void YAudioPluginWithFX::Processor::UpdateOutputMeters(const float* const* channels, std::int32_t n, std::int32_t k) {
  UpdateMeters(Out, OutDecibels, channels, n, k);
}

YAudioPluginWithFX::~YAudioPluginWithFX() { DeleteProcessors(); }

void YAudioPluginWithFX::DeleteProcessors() { processors.Clear(); }

YAudioPlugin* YAudioPluginWithFX::GetContainedPlugin(std::int32_t index) const {
  const Processor* entry = GetEntry(index);
  return entry != nullptr ? entry->GetPlugin() : nullptr;
}

// The index may be out of date if the list changed after the last set-up, so the entry counts only
// when it really holds the source. A mismatch gives null, and the reports below then do nothing.
YAudioPluginWithFX::Processor* YAudioPluginWithFX::EntryOf(const YAudioPlugin* source) const {
  if (source == nullptr) return nullptr;
  Processor* entry = GetEntry(source->GetIndexInParent());
  return entry != nullptr && entry->GetPlugin() == source ? entry : nullptr;
}

// The base shuts down while the contained plug-ins still exist; deleting the processors then shuts
// down each module. The destructor calls DeleteProcessors again, which finds an empty list after
// this.
void YAudioPluginWithFX::ShutdownPlugin() {
  YAudioPlugin::ShutdownPlugin();
  DeleteProcessors();
}

void YAudioPluginWithFX::FinishSettingsLoad() {
  ForEachContained([](YAudioPlugin& contained) { contained.FinishSettingsLoad(); });
  YAudioPlugin::FinishSettingsLoad();
}

void YAudioPluginWithFX::ApplyPendingEditorSize() {
  ForEachContained([](YAudioPlugin& contained) { contained.ApplyPendingEditorSize(); });
  YAudioPlugin::ApplyPendingEditorSize();
}

void YAudioPluginWithFX::Setup_Locked() {
  YAudioPlugin::Setup_Locked();
  for (std::int32_t i = 0; i < GetEntryCount(); ++i) {
    Processor* entry = processors[i];
    // Numbered before SyncWithOwner, so a module already has its current index while it is being
    // set up.
    if (entry->GetPlugin() != nullptr) entry->GetPlugin()->SetIndexInParent(i);
    entry->SyncWithOwner();
  }
  // Every module is set up now: those on an outgrown block of the shared scratch let it go.
  if (GetContainerPlugin() == nullptr) {
    YArray<YAudioPlugin*, 0> plugins;
    CollectPlugins(plugins);
    for (YAudioPlugin* each : plugins) each->FollowModuleScratch();
  }
  OnSetupFinished();
}

void YAudioPluginWithFX::ProcessUpdate() {
  // One guard spans the whole pass, so when a step raises, the plug-ins after it are not updated
  // in this call.
  Guarded("YAudioPluginWithFX::ProcessUpdate", [&] {
    YAudioPlugin::ProcessUpdate();
    ForEachContained([](YAudioPlugin& contained) { contained.ProcessUpdate(); });
  });
}

void YAudioPluginWithFX::ResetPlayState() {
  ForEachContained([](YAudioPlugin& contained) { contained.ResetPlayState(); });
  YAudioPlugin::ResetPlayState();
}

void YAudioPluginWithFX::CreateParameterGroups() {
  YAudioPlugin::CreateParameterGroups();
  const bool hide = (processorFlags & HidesContainedParameters) != 0;
  for (std::int32_t i = 0; i < GetEntryCount(); ++i) {
    Processor* entry = processors[i];
    const YString name = entry->fullName;
    // The meter rows go in ahead of the module's own parameters, and both use the processor's full
    // name as their prefix.
    entry->RegisterHostParameters(*this, name);
    if (YAudioPlugin* contained = entry->GetPlugin()) AddParameterGroupsTo(*contained, name, hide);
  }
}

bool YAudioPluginWithFX::RebuildParameterTable() {
  bool rebuilt = YAudioPlugin::RebuildParameterTable();
  for (std::int32_t i = 0; i < GetEntryCount(); ++i) {
    // The call stands left of the or: with the operands swapped, the first table that was rebuilt
    // would keep the later plug-ins from rebuilding theirs.
    if (YAudioPlugin* contained = GetContainedPlugin(i)) rebuilt = contained->RebuildParameterTable() || rebuilt;
  }
  return rebuilt;
}

bool YAudioPluginWithFX::IsFeatureParameter(const YParameter* parameter) const {
  if (YAudioPlugin::IsFeatureParameter(parameter)) return true;
  for (std::int32_t i = 0; i < GetEntryCount(); ++i) {
    const YAudioPlugin* contained = GetContainedPlugin(i);
    if (contained != nullptr && contained->IsFeatureParameter(parameter)) return true;
  }
  return false;
}

void YAudioPluginWithFX::CollectPlugins(YArray<YAudioPlugin*, 0>& plugins) {
  plugins.Append(this);
  for (std::int32_t i = 0; i < GetEntryCount(); ++i) {
    if (YAudioPlugin* contained = GetContainedPlugin(i)) contained->CollectPlugins(plugins);
  }
}

void YAudioPluginWithFX::OnLatencyChanged() {
  YAudioPlugin::OnLatencyChanged();
  ForEachContained([](YAudioPlugin& contained) { contained.OnLatencyChanged(); });
}

// The base call comes first and decides whether there is anything left to ask: with the
// container's own flag clear, the contained plug-ins are not visited. Each visited one is reset
// before its flag is read, since the answer has to be the fresh one. The walk ends at the first
// that may not sleep, so later ones keep their earlier state.
void YAudioPluginWithFX::ResetSleepState() {
  YAudioPlugin::ResetSleepState();
  constexpr std::uint8_t kAllowed = FeatureSettings::SleepAllowed;
  if ((features.operationFlags.load(std::memory_order_acquire) & kAllowed) == 0) return;
  for (std::int32_t i = 0; i < GetEntryCount(); ++i) {
    Processor* entry = processors[i];
    YAudioPlugin* contained = entry->GetPlugin();
    if (contained == nullptr || !entry->IsActive()) continue;
    contained->ResetSleepState();
    // One contained plug-in that may not sleep keeps the whole container awake.
    if ((contained->GetFeatures().operationFlags.load(std::memory_order_acquire) & kAllowed) == 0) {
      // Clears this one bit atomically and leaves the other operation flags as they are.
      features.operationFlags.fetch_and(static_cast<std::uint8_t>(~kAllowed), std::memory_order_acq_rel);
      return;
    }
  }
}

void YAudioPluginWithFX::UpdateProcessingUnit() {
  YAudioPlugin::UpdateProcessingUnit();
  for (std::int32_t i = 0; i < GetEntryCount(); ++i) {
    // A unit of 64 here with contained units of 32 and 128 gives 32. The lower bound comes after
    // the loop, so a contained unit of 0 still ends as 1.
    if (const YAudioPlugin* contained = GetContainedPlugin(i)) processingUnit = std::min(processingUnit, contained->GetProcessingUnit());
  }
  processingUnit = std::max(processingUnit, 1);
}

std::int32_t YAudioPluginWithFX::GetSleepTail() const {
  std::int32_t tail = 0;
  for (std::int32_t i = 0; i < GetEntryCount(); ++i) {
    const Processor* entry = processors[i];
    // The longest tail counts, not the sum: active plug-ins with tails of 100 and 400 samples give
    // 400. Without an active plug-in the result is 0.
    if (entry->IsActive() && entry->GetPlugin() != nullptr) tail = std::max(tail, entry->GetPlugin()->GetSleepTail());
  }
  return tail;
}

bool YAudioPluginWithFX::FollowsMusicalTime() const {
  if (YAudioPlugin::FollowsMusicalTime()) return true;
  for (std::int32_t i = 0; i < GetEntryCount(); ++i) {
    // Inactive processors are asked as well, unlike in GetSleepTail and MaySleep.
    const YAudioPlugin* contained = processors[i]->GetPlugin();
    if (contained != nullptr && contained->FollowsMusicalTime()) return true;
  }
  return false;
}

bool YAudioPluginWithFX::MaySleep() const {
  for (std::int32_t i = 0; i < GetEntryCount(); ++i) {
    const Processor* entry = processors[i];
    const YAudioPlugin* contained = entry->GetPlugin();
    // A bypassed or inactive plug-in cannot keep the container awake. With no processors the
    // answer is true.
    if (entry->IsActive() && contained != nullptr && !contained->IsBypassed() && !contained->MaySleep()) return false;
  }
  return true;
}

void YAudioPluginWithFX::ProcessContainedSleptBlocks(std::int32_t n, const YTransportRecord& transport) {
  for (std::int32_t i = 0; i < GetEntryCount(); ++i) {
    Processor* entry = processors[i];
    YAudioPlugin* contained = entry->GetPlugin();
    // Bypass is not tested here, so a bypassed plug-in that is active still gets the slept block.
    if (contained != nullptr && entry->IsActive()) contained->ProcessSleptBlock(nullptr, n, transport);
  }
}

void YAudioPluginWithFX::SettleContained() {
  ForEachContained([](YAudioPlugin& contained) { contained.SettleIfFree(); });
}

void YAudioPluginWithFX::RefreshParameters() {
  for (std::int32_t i = 0; i < GetEntryCount(); ++i) {
    if (YAudioPlugin* contained = GetContainedPlugin(i)) YAudioPlugin::RefreshParameters(*contained, true);
  }
  YAudioPlugin::RefreshParameters(*this, true);
}

float YAudioPluginWithFX::SmallestGain(const float* const* buffers, std::int32_t samples, std::int32_t channels) {
  float value = 1.0f;
  if (buffers == nullptr || samples <= 0) return value;
  float minimum = 0.0f;
  if (channels > 0 && buffers[0] != nullptr && platform::VectorMin(buffers[0], samples, &minimum) == platform::VectorOk) {
    // The first channel replaces the starting 1 instead of being compared with it, so gains above
    // 1 survive: minima of 1.5 and 1.2 give 1.2. If the first buffer is missing or its scan fails,
    // the 1 stays, and a second channel at 1.2 gives 1.
    value = minimum;
  }
  for (std::int32_t c = 1; c < channels; ++c) {
    if (buffers[c] != nullptr && platform::VectorMin(buffers[c], samples, &minimum) == platform::VectorOk) {
      value = std::min(value, minimum);
    }
  }
  return value;
}

float YAudioPluginWithFX::LargestMagnitude(const float* const* buffers, std::int32_t samples, std::int32_t channels) {
  float value = 0.0f;
  if (buffers == nullptr || samples <= 0) return value;
  for (std::int32_t c = 0; c < channels; ++c) {
    float largest = 0.0f;
    // A missing buffer or a failed scan leaves the channel out. Magnitude ignores the sign, so
    // channels peaking at -0.8 and 0.5 give 0.8.
    if (buffers[c] != nullptr && platform::VectorMaxAbs(buffers[c], samples, &largest) == platform::VectorOk) {
      value = std::max(value, largest);
    }
  }
  return value;
}

void YAudioPluginWithFX::FindMeterReaders() {
  const bool all = AreMetersRead();
  // Also clears the marks of the previous call, so a processor whose link has gone stops being
  // metered.
  for (Processor* entry : processors) entry->metersRead = all;
  if (all) return;
  const auto markAll = [&] {
    for (Processor* entry : processors) entry->metersRead = true;
  };
  for (YMultiParameter* m : GetMultiParameters()) {
    if (m->Mode != YMultiParameter::Meter || m->Links.IsEmpty()) continue;
    // The lock is tried without waiting because this runs on the audio thread. If the list is
    // busy, every processor is marked: that costs some needless scans, while a guess the other way
    // could leave a linked meter without values.
    if (!m->ListLock.Lock(false, true)) return markAll();
    // Takes over the lock just acquired and frees it at the end of each pass of the loop.
    const YAdoptedLock held(&m->ListLock);
    for (const YParameterLink* link : m->Links) {
      const YParameterBase* target = link->GetTarget();
      if (target == nullptr) continue;
      for (Processor* entry : processors) {
        // The test of metersRead ends the search at the first match and also keeps a later link
        // from overwriting an earlier match with false.
        for (std::int32_t meter = 0; meter < Processor::kMeterCount && !entry->metersRead; ++meter) {
          entry->metersRead = target == &entry->GetMeter(static_cast<Processor::Meter>(meter));
        }
      }
    }
  }
}

void YAudioPluginWithFX::ReportGainSignals(YAudioPlugin* source, const float* const* buffers, std::int32_t samples,
                                           std::int32_t channels) {
  if (Processor* entry = EntryOf(source); entry != nullptr && entry->metersRead) {
    // The smallest gain is the deepest reduction in the block: gains between 0.5 and 1 report 0.5.
    // The scan is an argument of the call, so it is skipped along with the meter when nothing
    // reads it.
    SetReductionMeterValue(entry->GetMeter(Processor::GainReduction), SmallestGain(buffers, samples, channels), samples);
  }
}

void YAudioPluginWithFX::ReportLevelSignals(YAudioPlugin* source, const float* const* buffers, std::int32_t samples,
                                            std::int32_t channels) {
  // A source that is not in this container's list has no entry, and its report is dropped.
  if (Processor* entry = EntryOf(source); entry != nullptr && entry->metersRead) {
    SetMeterValueDecay(entry->GetMeter(Processor::LevelDetector), LargestMagnitude(buffers, samples, channels), samples);
  }
}

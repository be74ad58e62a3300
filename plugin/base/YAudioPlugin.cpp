/*
 * Builds a plug-in's built-in parameters and optional features, joins contained plug-ins to their
 * container, and holds the short steps that blocks, the editor and the interface timer call.
 * InitializePlugin first settles flags and counts, then makes the features from them, and marks
 * the plug-in initialized at its end. AttachChildPlugin hands down locks, shared records and
 * flags, runs that initialization for the child, and then wires the child's events into the
 * container's. Editor and meter state is read through sharedContext[0], which a child shares with
 * its container. Where both are taken, settingsLock comes before processingLock.
 */
#include "plugin/base/YAudioPlugin.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>

#include "foundation/system/Guard.h"
#include "foundation/system/YGlobalOptions.h"
#include "foundation/system/YPluginModule.h"
#include "foundation/text/YFormatter.h"
#include "foundation/threads/YLocker.h"
#include "foundation/threads/YReadWriteLock.h"
#include "plugin/base/HostSendScope.h"
#include "plugin/base/YAudioPluginInterface.h"
#include "plugin/base/YPluginFeatureFactory.h"
#include "storage/tree/YXMLItem.h"
#include "values/editing/YPluginEditorRoot.h"

YAudioPlugin::YAudioPlugin(const YPluginCreationInfo& info) : YAudioPluginBase(info) {
  asleep = 1;
  oversamplingNormal.Setup(this, YString("Oversampling (normal)"), YString(), YString(), 0);
  oversamplingOffline.Setup(this, YString("Oversampling (offline)"), YString(), YString(), 0);
  hqOversampling.SetupBoolParameter(this, YString("HQ oversampling"), YString(), YString(), true, 0, true);
  bypass.SetupBoolParameter(this, YString("Bypass"), YString(), YString(), false, 0, true);
  oversamplingNormal.AppliedEvent.AddHandler(this, &YAudioPlugin::OnOversamplingChanged);
  oversamplingOffline.AppliedEvent.AddHandler(this, &YAudioPlugin::OnOversamplingChanged);
  hqOversampling.AppliedEvent.AddHandler(this, &YAudioPlugin::OnOversamplingChanged);
  // The built-in parameters are the plug-in's own settings, which the global settings store
  // keeps: the parameter store leaves every one of them out (their names are no store keys). The
  // oversampling choices are never host parameters.
  YParameter* const builtIn[] = {&oversamplingNormal, &oversamplingOffline, &hqOversampling, &bypass};
  for (YParameter* parameter : builtIn) parameter->SetFlags(YParameterBase::Stored, false);
  for (YParameter* parameter : {builtIn[0], builtIn[1], builtIn[2]}) parameter->SetFlags(YParameterBase::Counted, false);
  bypass.SetFlags(YParameterBase::MarksPluginChanged, false);
  latencyChangeEvent.AddHandler(this, &YAudioPlugin::OnLatencyChangeEvent);
  blockSizeEvent.AddHandler(this, &YAudioPlugin::OnBlockSizeEvent);
  ReadGlobalOptions(this);
  modulationDefaults = &sharedModulationDefaults;
}

YAudioPlugin::~YAudioPlugin() {
  // Runs while the features, the multiparameters and the editor root still exist.
  NotifyDestroyed();
  // The features may reach the plug-in's MIDI processor and parameters while they go.
  arpeggiator.reset();
  parameterLock.reset();
  noteControllers.Clear();
  midiControllers.Clear();
  lfos.Clear();
  multiParameters.Clear();
  editorRoot.reset();
}

// A module gets its settled flags, its surround arrays and its processing unit here, but neither
// the base initialization nor OnFeaturesCreated.
void YAudioPlugin::InitializePlugin() {
  ParameterListChanged();
  CreateFeatures();
  if ((features.roleFlags & FeatureSettings::IsModule) == 0) {
    // While the flag is up, ForwardParameterChange drops the change events of contained plug-ins,
    // and one UpdateParameterOrder at the end stands for them. If the flag was up already, it
    // belongs to an outer caller: it stays up and the update is left to that caller.
    const bool deferred = (parameterFlags & RebuildsDeferred) != 0;
    parameterFlags |= RebuildsDeferred;
    YAudioPluginBase::InitializePlugin();
    OnFeaturesCreated();
    if (!deferred) {
      parameterFlags &= static_cast<std::uint8_t>(~RebuildsDeferred);
      YAudioPluginBase::UpdateParameterOrder(true);
    }
  }
  UpdateProcessingUnit();
  // A contained plug-in keeps the suppression of 1 that AttachChildPlugin gave it before this
  // call.
  if (parent == nullptr) SetUndoSuppression(0);
  features.lifecycleFlags |= FeatureSettings::Initialized;
}

// Must run before CreateFeatures, which sizes its arrays and makes its features from the counts
// and flags settled here.
void YAudioPlugin::ParameterListChanged() {
  if ((kindFlags & Child) != 0) {
    features.compositionFlags |= FeatureSettings::IsChild;
    kindFlags |= 1u << 0;
  } else if (module != nullptr) {
    module->SetCurrentPluginName(nameTexts[Folder]);
  }
  bypass.SetFlags(YParameterBase::Counted, false);
  if (features.maximumChannelCount <= 2) {
    features.channelFlags &= static_cast<std::uint8_t>(~FeatureSettings::ClearedAtTwoChannelsOrFewer);
  } else if (GetGlobalOptions().IsOn(GetGlobalOptions().ambisonics)) {
    // Raises the limit whatever it was above two: a maximum of 8 becomes 64, while a maximum of 2
    // never reaches this branch.
    features.maximumChannelCount = 64;
  }
  // Without FullFeatures these bits go even when a subclass set them in its constructor.
  if ((features.featureSetFlags & FeatureSettings::FullFeatures) == 0) {
    features.modulationFeatureFlags &= static_cast<std::uint8_t>(~FeatureSettings::ClearedWithoutFullFeatures);
    features.featureSetFlags &= static_cast<std::uint8_t>(~FeatureSettings::OversamplingGroups);
    features.globalSettingFlags &= static_cast<std::uint8_t>(~FeatureSettings::HasAGC);
  }
  if ((features.roleFlags & FeatureSettings::IsModule) == 0) {
    features.lineageFlags |= FeatureSettings::NotModule;
    // An override of 0 or less leaves the count alone: with the default count of 4, an override of
    // 8 gives 8 multiparameters and 0 gives 4.
    if (features.multiParameterCountOverride > 0) features.multiParameterCount = features.multiParameterCountOverride;
  }
}

// The surround arrays are made for modules too; the optional features further down are not.
// Whether the plug-in is contained changes the result, so parent has to be set before this runs.
void YAudioPlugin::CreateFeatures() {
  // A negative limit counts as no channels, so the arrays never get a negative length.
  const std::int32_t channels = std::max(features.maximumChannelCount, 0);
  surroundSettings.channelEnabled.SetCount(channels);
  surroundSettings.workingCopy.SetCount(channels);
  surroundSettings.values.SetCount(channels);
  for (std::uint8_t& enabled : surroundSettings.channelEnabled) enabled = 1;
  for (std::uint8_t& enabled : surroundSettings.workingCopy) enabled = 0;
  for (double& value : surroundSettings.values) value = 1.0;
  if ((features.roleFlags & FeatureSettings::IsModule) != 0) {
    // The module loses its own host table when its container does not merge the groups of its
    // children.
    if (parent != nullptr && (parent->features.containerFlags & FeatureSettings::MergesChildGroups) == 0) {
      parameterFlags &= static_cast<std::uint8_t>(~KeepsHostTable);
    }
    return;
  }
  CreateMultiParameters(features.multiParameterCount);
  CreateLFOs(features.lfoCount);
  // Comes after CreateLFOs, because the second input bus is added only when an LFO was really
  // made. AttachChildPlugin cuts surplus buses before it initializes the child, so the bus added
  // here survives that cut.
  if (inputBusCount == 1 && !lfos.IsEmpty() && (features.channelFlags & FeatureSettings::SideChainForLFOs) != 0 &&
      parent != nullptr) {
    lfoSideChain = 1;
    inputBusCount = 2;
  }
  // A contained plug-in has no MIDI or note controllers of its own, whatever its subclass asked
  // for. The two calls still run with 0 and still mark it as receiving MIDI.
  if (parent != nullptr) features.controllerCount = 0;
  CreateMIDIControllers(features.controllerCount);
  CreateNoteControllers(features.controllerCount);
  if ((features.modulationFeatureFlags & FeatureSettings::HasArpeggiator) != 0) {
    // Emptied first, so the old arpeggiator is gone before the factory makes the new one; a single
    // reset would have both alive for a while.
    arpeggiator.reset();
    arpeggiator.reset(GetPluginFeatureFactory().CreateArpeggiator(*this));
    features.roleFlags |= FeatureSettings::SendsMIDI;
  }
  // Both bits are needed: one says that the plug-in has the lock, the other that it is allowed.
  if ((features.modulationFeatureFlags & FeatureSettings::HasParameterLock) != 0 &&
      (features.permissionFlags & FeatureSettings::AllowsParameterLock) != 0) {
    parameterLock.reset();
    parameterLock = std::make_unique<YParameterLock>(*this);
  }
}

void YAudioPlugin::CreateMultiParameters(std::int32_t count) {
  if (count <= 0) return;
  // The bits add up: 20 multiparameters set only the bit for sixteen, 32 set both.
  if (count >= 16) features.compositionFlags |= FeatureSettings::SixteenMultiParameters;
  if (count >= 32) features.compositionFlags |= FeatureSettings::SixteenMultiParameters | FeatureSettings::ThirtyTwoMultiParameters;
  for (std::int32_t i = 0; i < count; ++i) {
    // The index is the list's current length, so a second call would go on numbering after the
    // first. The unique_ptr lets go only after Append has taken the object, so a failure in Append
    // does not leak it.
    auto made = std::make_unique<YMultiParameter>(this, multiParameters.GetCount());
    multiParameters.Append(made.get());
    made.release();
  }
  // Room for every multiparameter among those a block looks at each time.
  modalMultiParameters.resize(static_cast<std::size_t>(multiParameters.GetCount()));
  features.multiParameterFeatureFlags |= FeatureSettings::HasMultiParameters;
}

// An index outside the list reads as 0.0 here and as null in the two lookups that follow, so
// callers may pass an index they have not checked.
double YAudioPlugin::GetMultiParameterValue(std::int32_t index) const {
  return index >= 0 && index < multiParameters.GetCount() ? multiParameters[index]->GetBoundValue() : 0.0;
}

YDependantList* YAudioPlugin::GetMultiParameterDependants(std::int32_t index) {
  return index >= 0 && index < multiParameters.GetCount() ? &multiParameters[index]->Dependants : nullptr;
}

YMultiParameter* YAudioPlugin::GetMultiParameter(std::int32_t index) {
  return index >= 0 && index < multiParameters.GetCount() ? multiParameters[index] : nullptr;
}

// Works on a copy: contained is worked out from parent at each call, and the stored options keep
// their own value.
YMultiParameterHostOptions YAudioPlugin::GetMultiParameterHostOptions() const {
  YMultiParameterHostOptions options = multiParameterHostOptions;
  options.contained = parent != nullptr;
  return options;
}

// A host's read counts from the moment its flag is up, even before CountMeterReads has turned it
// into a window of samples.
bool YAudioPlugin::AreMetersRead() const {
  const YPluginContextRecord& record = *sharedContext[0];
  return record.editorOpen.load(std::memory_order_relaxed) || record.meterRowRead.load(std::memory_order_relaxed) ||
         record.meterReadSamples > 0;
}

// Only raises a flag, so a host may call it from any thread without a lock; the window itself is
// written by CountMeterReads alone.
void YAudioPlugin::NoteHostRowRead(const YParameterBase* parameter) {
  if (parameter->Access == YParameterBase::HostAccess::Output ||
      dynamic_cast<const YMultiParameterValueParameter*>(parameter) != nullptr) {
    sharedContext[0]->meterRowRead.store(true, std::memory_order_relaxed);
  }
}

void YAudioPlugin::CountMeterReads(std::int32_t samples) {
  YPluginContextRecord& record = *sharedContext[0];
  if (record.meterRowRead.load(std::memory_order_relaxed)) {
    record.meterRowRead.store(false, std::memory_order_relaxed);
    // At 48000 Hz the window is 96000 samples, and a following block of 512 without a new read
    // leaves 95488. A new read starts the window afresh. The clamp keeps the result at 2 or more
    // before a rate is known and far inside 32 bits for a huge one.
    record.meterReadSamples = 2 * static_cast<std::int32_t>(std::lround(std::clamp(hostSampleRate, 1.0, 1.0e6)));
  } else {
    // A negative length counts as 0, so it cannot lengthen the window, and the window stops at 0.
    record.meterReadSamples = std::max(record.meterReadSamples - std::max(samples, 0), 0);
  }
}

namespace {

// A meter that nothing reads is still updated when other multiparameters follow it, as they would
// otherwise work from an old value. In the other modes PrepareBlock decides whether the block step
// runs.
void StepMultiParameter(YMultiParameter& m, bool metersRead, std::int32_t samples) {
  if (m.Mode == YMultiParameter::Meter) {
    if (metersRead || m.IsFollowedByOthers()) m.UpdateMeter();
  } else if (m.PrepareBlock()) {
    m.ProcessBlock(samples);
  }
}

}  // namespace

void YAudioPlugin::ProcessMultiParameters(std::int32_t samples) {
  const bool metersRead = AreMetersRead();
  for (YMultiParameter* m : multiParameters) StepMultiParameter(*m, metersRead, samples);
}

void YAudioPlugin::ProcessModalMultiParameters(std::int32_t samples) {
  if (modalMultiParameterCount < 0) return ProcessMultiParameters(samples);
  const bool metersRead = AreMetersRead();
  for (std::int32_t i = 0; i < modalMultiParameterCount; ++i) {
    StepMultiParameter(*modalMultiParameters[static_cast<std::size_t>(i)], metersRead, samples);
  }
}

// The mark is cleared before the lists are served, so a mark raised meanwhile stays for the next
// call; clearing it afterwards would lose that one. The exchange acquires what
// MarkListValuesWaiting released.
void YAudioPlugin::TakeWaitingListValues() {
  // Read before it is exchanged: nearly every sub-block finds nothing waiting.
  if (!listValuesWaiting.load(std::memory_order_relaxed) || !listValuesWaiting.exchange(false, std::memory_order_acq_rel)) {
    return;
  }
  // A list still busy, or marks without room, mark the plug-in again.
  for (YMultiParameter* m : multiParameters) m->TakeWaitingValues();
  for (YPluginFeature* lfo : lfos) lfo->TakeWaitingValues();
}

void YAudioPlugin::CreateLFOs(std::int32_t count) {
  for (std::int32_t i = 0; i < count; ++i) {
    YPluginFeature* made = GetPluginFeatureFactory().CreateLFO(*this, i);
    // A slot without an LFO is skipped, so a position in lfos can be lower than the index the LFO
    // was made with: if index 1 gives null, the LFO made with index 2 stands at position 1.
    if (made == nullptr) continue;
    lfos.Append(made);
    if (YMIDIProcessorBase* processor = made->GetMIDIProcessor()) AttachProcessor(processor);
  }
  // Set for a count of 0 as well.
  features.roleFlags |= FeatureSettings::ReceivesMIDI;
  lfosEnabled = 1;
}

void YAudioPlugin::CreateMIDIControllers(std::int32_t count) {
  for (std::int32_t i = 0; i < count; ++i) {
    if (YPluginFeature* made = GetPluginFeatureFactory().CreateMIDIController(*this, i)) midiControllers.Append(made);
  }
  features.roleFlags |= FeatureSettings::ReceivesMIDI;
}

void YAudioPlugin::CreateNoteControllers(std::int32_t count) {
  for (std::int32_t i = 0; i < count; ++i) {
    if (YPluginFeature* made = GetPluginFeatureFactory().CreateNoteController(*this, i)) noteControllers.Append(made);
  }
  features.roleFlags |= FeatureSettings::ReceivesMIDI;
}

void YAudioPlugin::ShutdownPlugin() {
  ResetPlayState();
  parameterList.Clear();
  ClearParameters();
  DestroyPluginWindow();
  // Detached whether or not ChildrenJoinMIDI had it attached.
  if (parent != nullptr) parent->DetachProcessor(this);
}

void YAudioPlugin::EnableUndoButtons(bool undoEnabled, bool redoEnabled) {
  // The editor may be closing on another thread.
  YLocker locker(&coreLock);
  if (editorRoot) editorRoot->EnableUndoButtons(undoEnabled, redoEnabled);
}

// Holding coreLock keeps EnableUndoButtons, which takes the same lock, from using a root that is
// being deleted.
void YAudioPlugin::DestroyPluginWindow() {
  YLocker locker(&coreLock);
  DestroyEditorContents();
  Guarded("YAudioPlugin::DestroyPluginWindow", [&] { editorRoot.reset(); });
  // A contained module's record is its container's, whose editor the host may still show.
  if (sharedContext[1] == &contextRecord) contextRecord.editorOpen = false;
}

void YAudioPlugin::ResetPlayState() {
  if (arpeggiator) arpeggiator->ResetPlayState();
}

// The order matters: locks, parent, shared records and flags are in place before InitializePlugin,
// which branches on them, and the event handlers follow it, so what the child raises while it
// initializes does not reach the container.
void YAudioPlugin::AttachChildPlugin(YAudioPlugin* child, bool attachEvents) {
  // CreateChildLocks sets OwnLocks on the child as well, so plug-ins attached to that child later
  // get locks of their own too.
  if ((setupFlags & OwnLocks) != 0) CreateChildLocks(child);
  child->parent = this;
  // With the container's record in sharedContext[1], the child's DestroyPluginWindow no longer
  // marks an editor as closed.
  if ((child->setupFlags & SharedState) != 0 && child->modulationDefaults->containerLink == 0) {
    child->sharedContext[1] = sharedContext[1];
    child->modulationDefaults = modulationDefaults;
  }
  child->sharedContext[0] = sharedContext[0];
  child->kindFlags |= Child;
  child->SetUndoSuppression(1);
  constexpr std::uint8_t kCopiedLineage =
      FeatureSettings::NoPhaseSynchronization | FeatureSettings::InheritedFromParent | FeatureSettings::NotModule;
  // The three masked bits follow the container both ways: a bit that only the child had is
  // cleared, and one that only the container has is set. The child's other bits stay.
  child->features.lineageFlags = static_cast<std::uint8_t>((child->features.lineageFlags & ~kCopiedLineage) |
                                                           (features.lineageFlags & kCopiedLineage));
  // This bit is only taken away, never given: a child without it stays without it even when the
  // container has it.
  if ((features.lineageFlags & FeatureSettings::ClearedUnlessParentHasIt) == 0) {
    child->features.lineageFlags &= static_cast<std::uint8_t>(~FeatureSettings::ClearedUnlessParentHasIt);
  }
  // Handed on as a role flag of the child, so it also reaches plug-ins attached to that child
  // later.
  if ((features.roleFlags & FeatureSettings::NoOversamplingGroups) != 0) {
    child->features.roleFlags |= FeatureSettings::NoOversamplingGroups;
  }
  // Has to stay before InitializePlugin, which may add a side-chain bus for the LFOs that is meant
  // to remain.
  if ((features.containerFlags & FeatureSettings::ChildrenKeepBuses) == 0 && child->inputBusCount >= 2) {
    child->inputBusCount = 1;
  }
  child->channelModeSetting = kSurroundChannelMode;
  child->InitializePlugin();
  child->ReserveContainedRing();
  // InitializePlugin leaves this call out for a module, so it is made here. A child that is no
  // module has had it once already, so an override must bear a second call.
  child->OnFeaturesCreated();
  if ((kindFlags & Container) != 0) child->kindFlags |= Container;
  child->parameterSetEvent.AddHandler(&parameterSetEvent, &Event::Forward);
  // Goes through a method instead of a plain forward, so the container can hold these changes back
  // while its rebuilds are deferred.
  child->parameterChangeEvent.AddHandler(this, &YAudioPlugin::ForwardParameterChange);
  if (attachEvents) child->latencyChangeEvent.AddHandler(&latencyChangeEvent, &Event::Forward);
  child->blockSizeEvent.AddHandler(&blockSizeEvent, &Event::Forward);
  if ((features.containerFlags & FeatureSettings::ChildrenJoinMIDI) != 0) AttachProcessor(child);
}

bool YAudioPlugin::MayShowReplacementLog() const {
  return editorRoot != nullptr && sharedContext[0]->editorOpen &&
         (features.operationFlags & FeatureSettings::ShowsReplacementLog) != 0;
}

void YAudioPlugin::NoteStateChange() {
  if (YAudioPluginInterface* top = GetTopLevelPlugin().GetInterface()) top->NoteStateChange();
}

YAudioPlugin& YAudioPlugin::GetTopLevelPlugin() {
  YAudioPlugin* top = this;
  while (top->parent != nullptr) top = top->parent;
  return *top;
}

void YAudioPlugin::RefreshParameters(YAudioPlugin& plugin, bool showLog) {
  YAudioPlugin& top = plugin.GetTopLevelPlugin();
  if (showLog) top.GetReplacementLog() = YString();
  {
    // Made first and so destroyed last: sending to the host resumes only after the three locks are
    // released. The inner braces also end the locks before the log is handled.
    const HostSendScope depth(top);
    YLocker tableLocker(&top.parameterTableLock);
    top.KeepHostValues();
    // Settings before processing, as in UpdateSetup; the opposite order in one place could leave
    // two threads waiting for each other.
    YLocker settingsLocker(top.settingsLock.get());
    YLocker processingLocker(top.processingLock.get());
    EventRecord cleared;
    cleared.plugin = &plugin;
    // Runs at once, so its handlers still meet the old table; those of the second event meet the
    // rebuilt one.
    plugin.parameterSetEvent.ExecuteImmediately(cleared);
    plugin.RebuildParameterTable();
    EventRecord changed;
    changed.plugin = &plugin;
    plugin.parameterChangeEvent.ExecuteImmediately(changed);
  }
  if (showLog) LogParameterReplacement(top, true);
}

// A change that arrives while rebuilds are deferred is dropped, not queued; InitializePlugin
// updates the whole order once at its end.
void YAudioPlugin::ForwardParameterChange(EventRecord& record) {
  if ((parameterFlags & RebuildsDeferred) == 0) parameterChangeEvent.ExecuteImmediately(record);
}

void YAudioPlugin::CreateChildLocks(YAudioPlugin* child) {
  child->setupFlags |= OwnLocks;
  child->SetProcessingLock(std::make_unique<YReadWriteLock>());
  child->settingsLock = std::make_unique<YReadWriteLock>();
}

std::int32_t YAudioPlugin::UpdateOversamplingFactor() {
  std::int32_t index = oversamplingNormalValue;
  // Offline processing takes the higher of the two choices: normal index 2 with offline index 1
  // still gives 2.
  if (IsOffline()) index = std::max(index, oversamplingOfflineValue);
  // Written only when it changes: the latency queries read it without a lock.
  const std::int32_t factor = YOversamplingParameter::FactorFor(index);
  if (features.oversamplingFactor != factor) features.oversamplingFactor = factor;
  return features.oversamplingFactor;
}

// Only raises the count: with a minimum of 2, a request for 1 gives 2 and a request for 6 stays 6.
// The maximum is not applied here.
std::int32_t YAudioPlugin::AdjustChannelCount(std::int32_t count) const {
  return std::max(count, features.minimumChannelCount);
}

// More channels mean shorter pieces, so 32 channels of 128, 16 of 256 and 8 of 512 samples each
// come to 4096 samples. A maximum block of 1024 with 16 channels gives 256, with 4 channels 1024;
// a block maximum of 64 stays 64. The unit is at least 1, even for a length of 0.
void YAudioPlugin::UpdateProcessingUnit() {
  std::int32_t unit = std::max(maximumBlockLength, 1);
  if (processChannelCount >= 32) {
    unit = std::min(unit, 128);
  } else if (processChannelCount >= 16) {
    unit = std::min(unit, 256);
  } else if (processChannelCount >= 8) {
    unit = std::min(unit, 512);
  }
  processingUnit = unit;
}

void YAudioPlugin::PrepareStorage() {
  GrowAutomationNodes();
  GrowAudioLane();
  for (YPluginFeature* lfo : lfos) lfo->PrepareStorage();
  if (arpeggiator) arpeggiator->ProcessUpdate();
}

// Copies MaySleep into SleepAllowed, the bit that blocks read. A plug-in that may not sleep is
// woken at once, since it could have fallen asleep under the earlier setting.
void YAudioPlugin::ResetSleepState() {
  const bool maySleep = (features.operationFlags & FeatureSettings::MaySleep) != 0;
  if (maySleep) {
    features.operationFlags |= FeatureSettings::SleepAllowed;
  } else {
    features.operationFlags &= static_cast<std::uint8_t>(~FeatureSettings::SleepAllowed);
  }
  if (!maySleep) WakeUp();
}

void YAudioPlugin::SetBypass(bool bypassed) { bypass.SetNormalized(bypassed ? 1.0 : 0.0); }

// At this level the call just climbs the parent links and ends at the outermost plug-in; it has an
// effect where a container overrides it.
void YAudioPlugin::NotifyParentPlugin() {
  if (parent != nullptr) parent->NotifyParentPlugin();
}

double YAudioPlugin::GetOutputClipLevel() const {
  // The answer -1.0, also the initial level, means that there is no clip level to show.
  return (features.operationFlags & FeatureSettings::ReturnsClipLevel) != 0 ? outputClipLevel : -1.0;
}

void YAudioPlugin::RefreshEditor() {
  if (editorRoot && sharedContext[0]->editorOpen) editorRoot->Invalidate();
}

void YAudioPlugin::RelayoutEditor() {
  if (editorRoot && sharedContext[0]->editorOpen) editorRoot->RefreshLayout();
}

void YAudioPlugin::UpdateEditorLayout() {
  if (!editorRoot || !sharedContext[0]->editorOpen) return;
  editorRoot->ComputeMinimalSizes();
  editorRoot->RefreshLayout();
}

// Requests that found the audio thread busy are tried again here. With the editor closed the
// method returns first, so they stay waiting.
void YAudioPlugin::UpdateEditorIfOpen() {
  if (!editorRoot || !sharedContext[0]->editorOpen) return;
  // A panic, a settings load, an undo or a redo of the editor's that found the audio thread busy.
  if (IsPanicRequested()) Guarded("YAudioPlugin::UpdateEditorIfOpen", [&] { ApplyRequestedPanic(); });
  if (HasQueuedEditorSettings()) {
    Guarded("YAudioPlugin::UpdateEditorIfOpen", [&] { ApplyQueuedEditorSettings(); });
    // The settings just applied may have been an undo or a redo, which changes what the two
    // buttons can offer.
    UpdateUndoButtons();
  }
  ProcessUpdate();
}

std::uint8_t YAudioPlugin::PrepareProcessingContext(void*) {
  if (TakeSetupPending()) OnSetupApplied();
  return setupFlags;
}

// The locks are held across the whole method, so the latency stored and published belongs to the
// set-up just made. Setup takes the same locks again, so they have to let their holder in a second
// time.
void YAudioPlugin::UpdateSetup() {
  YLocker settingsLocker(settingsLock.get());
  YLocker processingLocker(processingLock.get());
  Setup();
  processingLatency = GetProcessingLatency();
  reportedPluginLatency = processingLatency;
  PublishReportedTimes();
  // Comes after the publication, so a host that asks for the latency from inside this call already
  // gets the new value.
  if (interface != nullptr) interface->ReportLatency(GetReportedLatency());
  // Unless overridden, this sets the countdown to -1 and so drops a re-check that was still
  // waiting.
  OnLatencyChanged();
  parameterFlags |= ListsChanged;
}

void YAudioPlugin::OnParameterFromMIDI(std::int32_t index, double value) {
  MIDIParameterRecord record;
  record.index = index;
  record.value = value;
  MIDIParameterEvent.ExecuteImmediately(record);
}

void YAudioPlugin::ReportGainSignals(YAudioPlugin*, const float* const* buffers, std::int32_t samples,
                                     std::int32_t channels) {
  if (features.HasGainBuffers()) {
    // The smaller of the two limits wins, and the loop also stops at the buffers that exist: with
    // a limit of 8 and 2 processed channels, 2 buffers are written.
    const std::int32_t n = std::min(features.MaxGainBufferChannels(), processChannelCount);
    for (std::int32_t i = 0; i < n && i < gainBuffers.GetCount(); ++i) {
      YAlignedArray<float, 0>* buffer = gainBuffers[i];
      if (buffer == nullptr) continue;
      // A buffer that is too short ends the whole report, the parent's share included; nothing is
      // enlarged here.
      if (buffer->GetCount() < samples) return;
      const float* source = buffers != nullptr && i < channels ? buffers[i] : nullptr;
      // A channel without a source is filled with 1.0, a gain that changes nothing, so no samples
      // of an earlier block remain in it.
      for (std::int32_t s = 0; s < samples; ++s) (*buffer)[s] = source != nullptr ? source[s] : 1.0f;
    }
  }
  // The container gets this plug-in as the source, whoever reported first, and fills its own
  // buffers in the same way.
  if (parent != nullptr) parent->ReportGainSignals(this, buffers, samples, channels);
}

void YAudioPlugin::ReportLevelSignals(YAudioPlugin*, const float* const* buffers, std::int32_t samples,
                                      std::int32_t channels) {
  if (parent == nullptr) return;
  // Only tried, never waited for: while another thread holds coreLock, as DestroyPluginWindow
  // does, this one report is dropped.
  const YTryLocker core(&coreLock, true);
  if (!core.IsHeld()) return;
  parent->ReportLevelSignals(this, buffers, samples, channels);
}

void YAudioPlugin::ShrinkOversamplerStates(std::int32_t n, bool detachOnly) {
  // The list can only shrink here: of 8 states, an n of 2 keeps the first two, an n of 10 changes
  // nothing, and a negative n drops them all.
  if (n > oversamplerStates.GetCount()) return;
  oversamplerStates.SetCount(std::max(n, 0), detachOnly);
}

YCaptionRef YAudioPlugin::GetItemCaption() const {
  YCaptionRef caption(nameTexts[Display], 24);
  if (bypassValue) caption.Edit().ColorIndex = 2;
  return caption;
}

bool YAudioPlugin::OnItemChosen() {
  SetBypass(!bypassValue);
  return true;
}

void YAudioPlugin::OnOversamplingChanged(YParameterRecord& record) {
  const bool offlineParameter = record.parameter == &oversamplingOffline;
  // In live processing a change of the normal choice or the HQ switch recomputes the latency,
  // while a change of the offline choice has no effect on the running set-up and is passed over.
  if (offlineParameter == IsOffline()) LatencyChanged();
}

void YAudioPlugin::OnLatencyChangeEvent(EventRecord& record) {
  // With the flag the re-check waits a quarter of a second of audio, 12000 samples at 48000 Hz.
  // Each such event starts the wait again, so a quick run of changes leads to one re-check after
  // the last. Without the flag the countdown starts at 0, with no wait.
  recheckCountdown = record.flag ? static_cast<std::int32_t>(std::lround(hostSampleRate * 0.25)) : 0;
}

/*
 * Forwards calls made from outside to a plug-in or its interface, so callers need neither class's
 * definition. Most functions are a single call; the rest add an order of steps, a lock or a choice
 * of target. Parameter points and MIDI go through the interface when the plug-in has one. Reads of
 * a host row go through HostRow, which holds the table lock while its parameter is in use, and
 * fall back on the plug-in's copy of host values when that lock is busy.
 */
#include "plugin/base/PluginBaseCalls.h"

#include "foundation/streams/YMemoryStream.h"
#include "plugin/base/YAudioPlugin.h"
#include "plugin/base/YAudioPluginInterface.h"
#include "plugin/base/YParameterMenu.h"
#include "values/editing/YPluginEditorRoot.h"

namespace plugin_calls {

namespace {

using Flags = YAudioPlugin::FeatureSettings;

}  // namespace

// Takes no lock, so the four numbers belong together only while no set-up call runs. Slots follow
// the stride, not the channels: 2 input buses of stride 8 take 16 slots even when each carries 2
// channels.
BusLayout GetBusLayout(const YAudioPlugin& plugin) {
  BusLayout layout;
  layout.inputBuses = plugin.GetInputBusCount();
  layout.outputBuses = plugin.GetOutputBusCount();
  layout.channelsPerBus = plugin.GetBusChannelCount();
  layout.stride = plugin.GetChannelStride();
  return layout;
}

void SetBusChannelCount(YAudioPlugin& plugin, std::int32_t channels) { plugin.SetBusChannelCount(channels); }

// Sets the main count and the total to the same number; SetInputBusCount below passes on the main
// count alone.
void SetChainInputCount(YAudioPlugin& plugin, std::int32_t inputs) {
  plugin.SetInputBusCount(inputs);
  plugin.SetTotalInputBusCount(inputs);
}

void SetInputBusCount(YAudioPlugin& plugin, std::int32_t inputs) { plugin.SetInputBusCount(inputs); }

void SetOutputBusCount(YAudioPlugin& plugin, std::int32_t outputs) { plugin.SetOutputBusCount(outputs); }

std::int32_t GetMinimumChannelCount(const YAudioPlugin& plugin) { return plugin.GetFeatures().minimumChannelCount; }

std::int32_t GetMaximumChannelCount(const YAudioPlugin& plugin) { return plugin.GetFeatures().maximumChannelCount; }

void LimitMaximumChannelCount(YAudioPlugin& plugin, std::int32_t channels) {
  plugin.GetFeatures().maximumChannelCount = channels;
}

bool OffersSurroundInVST2(const YAudioPlugin& plugin) { return (plugin.GetFeatures().containerFlags & Flags::SurroundInVST2) != 0; }

void WithdrawSurroundInVST2(YAudioPlugin& plugin) {
  // The complement is computed as an int, so the cast brings it back to the flag byte's width; the
  // other container flags keep their state.
  plugin.GetFeatures().containerFlags &= static_cast<std::uint8_t>(~Flags::SurroundInVST2);
}

bool ReceivesMIDI(const YAudioPlugin& plugin) { return (plugin.GetFeatures().roleFlags & Flags::ReceivesMIDI) != 0; }

bool SendsMIDI(const YAudioPlugin& plugin) { return (plugin.GetFeatures().roleFlags & Flags::SendsMIDI) != 0; }

std::int32_t GetMaximumBlockLength(const YAudioPlugin& plugin) { return plugin.GetMaximumBlockLength(); }

void SetMaximumBlockLength(YAudioPlugin& plugin, std::int32_t samples) { plugin.SetMaximumBlockLength(samples); }

double GetSampleRate(const YAudioPlugin& plugin) { return plugin.sampleRate; }

YAudioPlugin* GetContainer(const YAudioPlugin& plugin) { return plugin.GetParentPlugin(); }

const YTransportRecord& GetTransport(const YAudioPlugin& plugin) { return plugin.transportRecord; }

std::int32_t GetSubBlockOffset(const YAudioPlugin& plugin) { return plugin.GetSubBlockOffset(); }

bool ReadsMusicalTime(const YAudioPlugin& plugin) { return plugin.ReadsMusicalTime(); }

void LoadBypass(YAudioPlugin& plugin, bool bypassed) {
  plugin.SetBypassValue(bypassed);
  // Raised even when the loaded value equals the current one, and only after the value is in
  // place.
  plugin.GetBypass().Changed = true;
}

const YOwnedPointerArray<YPluginFeature>& GetModulators(const YAudioPlugin& plugin) { return plugin.GetLfos(); }

const YOwnedPointerArray<YPluginFeature>& GetMIDIControllers(const YAudioPlugin& plugin) { return plugin.GetMidiControllers(); }

const YOwnedPointerArray<YPluginFeature>& GetNoteControllers(const YAudioPlugin& plugin) { return plugin.GetNoteControllers(); }

YParameterLock* GetParameterLock(const YAudioPlugin& plugin) { return plugin.GetParameterLock(); }

namespace {

// The record lives on this stack frame, which is enough because the handlers run before the call
// returns; a handler must not keep its address.
void Announce(YAudioPlugin& plugin, YAudioPluginBase::Event& event) {
  YAudioPluginBase::EventRecord record;
  record.plugin = &plugin;
  event.ExecuteImmediately(record);
}

}  // namespace

void AnnounceTableCleared(YAudioPlugin& plugin) { Announce(plugin, plugin.GetParameterSetEvent()); }

void AnnounceTableChanged(YAudioPlugin& plugin) { Announce(plugin, plugin.GetParameterChangeEvent()); }

// Members are initialised in the order the class declares them, not the order written here, so
// moving a member in the class would change the lock order. They are released in reverse:
// processing, settings, table.
EditLocks::EditLocks(YAudioPlugin& plugin)
    : table(&plugin.GetParameterTableLock()), settings(plugin.GetSettingsLock()), processing(plugin.GetProcessingLock()) {}

void Initialize(YAudioPlugin& plugin) { plugin.InitializePlugin(); }

void Shutdown(YAudioPlugin& plugin) { plugin.ShutdownPlugin(); }

YString GetName(const YAudioPlugin& plugin) { return plugin.GetName(); }

YString GetInputBusName(const YAudioPlugin& plugin, std::int32_t bus) { return plugin.GetInputBusName(bus); }

YString GetOutputBusName(const YAudioPlugin& plugin, std::int32_t bus) { return plugin.GetOutputBusName(bus); }

std::int32_t GetOutputBusCount(const YAudioPlugin& plugin) { return plugin.GetOutputBusCount(); }

YString GetProgramName(const YAudioPlugin& plugin) { return plugin.GetProgramName(); }

bool GetMIDIKeyName(YAudioPlugin& plugin, std::int32_t channel, std::int32_t key, YString& name) {
  return plugin.GetMidiKeyName(channel, key, name);
}

std::int32_t GetReportedLatency(YAudioPlugin& plugin) { return plugin.GetReportedLatency(); }

std::int32_t GetReportedTailLength(YAudioPlugin& plugin) { return plugin.GetReportedTailLength(); }

std::int32_t GetHostRowCount(const YAudioPlugin& plugin) { return plugin.GetHostParameterCount(); }

void SetBypass(YAudioPlugin& plugin, bool bypassed) { plugin.SetBypass(bypassed); }

bool IsBypassed(const YAudioPlugin& plugin) { return plugin.IsBypassed(); }

void SetBypassFromHost(YAudioPlugin& plugin, bool bypassed) { plugin.SetBypassFromHost(bypassed); }

void ChangeProgramFromHost(YAudioPlugin& plugin, double position, std::uint8_t program) {
  plugin.ChangeProgramFromHost(position, program);
}

bool IsSendingOnThisThread(const YAudioPlugin& plugin) { return plugin.IsSendingOnThisThread(); }

// Works as a depth, so scopes may nest: two of them take it from 0 to 2, and sending resumes only
// when the outer one has ended.
SendScope::SendScope(YAudioPlugin& plugin) : plugin(plugin) { plugin.RaiseHostSendDepth(); }

SendScope::~SendScope() { plugin.LowerHostSendDepth(); }

// The same settings and processing locks that EditLocks holds, so a block that holds them and an
// edit exclude each other; the table lock is not among them.
BlockLocks::BlockLocks(YAudioPlugin& plugin) : locks(plugin.GetSettingsLock(), plugin.GetProcessingLock()) {}

bool OffersEditor(const YAudioPlugin& plugin) { return plugin.OffersEditor(); }

bool CreateEditor(YAudioPlugin& plugin) { return plugin.CreateEditor(); }

// The root is used without a null test, so CreateEditor must have succeeded first. The host window
// is set and the editor marked open before the window is shown.
void ShowEditorIn(YAudioPlugin& plugin, void* hostWindow) {
  plugin.PrepareEditorWindow(false);
  plugin.GetEditorRoot()->SetHostWindow(hostWindow, 0);
  plugin.SetEditorOpen(true);
  plugin.GetEditorRoot()->ShowWindow();
}

void CloseEditor(YAudioPlugin& plugin) {
  // Without a root there is nothing to close, so a call before CreateEditor does nothing.
  if (plugin.GetEditorRoot()) plugin.SetEditorOpen(false);
}

bool IsEditorOpen(const YAudioPlugin& plugin) { return plugin.IsEditorOpen(); }

void DestroyEditorWindow(YAudioPlugin& plugin) { plugin.DestroyPluginWindow(); }

void RunUpdateStep(YAudioPlugin& plugin) { plugin.ProcessUpdate(); }

YPluginEditorRoot* GetEditorRoot(const YAudioPlugin& plugin) { return plugin.GetEditorRoot(); }

// The pointer form of the cast gives null instead of throwing when the plug-in's actual class has
// no such base.
YParameterMenu* GetParameterMenu(YAudioPlugin& plugin) { return dynamic_cast<YParameterMenu*>(&plugin); }

// The count is read before the locker is destroyed, but a rebuild may change it once this returns;
// HostRow therefore checks its row again under its own lock.
std::int32_t CountHostRows(YAudioPlugin& plugin) {
  const YLocker table(&plugin.GetParameterTableLock(), true, true);
  return plugin.GetHostParameterCount();
}

HostRow::HostRow(YAudioPlugin& plugin, std::int32_t row) : plugin(plugin), row(row) {
  // Leaves the locker empty, so IsBusy is false and the row reads as absent rather than busy.
  if (row < 0) return;
  locker.emplace(plugin.GetParameterTableLock(), true);
  // Both counts are read only once the lock is held, since a rebuild can change them. A row must
  // lie below both: with 10 host parameters but 8 rows, row 8 stays empty.
  if (locker->IsHeld() && row < plugin.GetHostParameterCount() && row < plugin.GetRowCount()) {
    parameter = plugin.GetHostRowParameter(row);
  }
}

double ReadHostRowValue(YAudioPlugin& plugin, std::int32_t row) {
  double value = 0.0;
  if (YAudioPluginInterface* interface = plugin.GetInterface(); interface != nullptr && interface->ReadStandInRow(row, value)) {
    return value;
  }
  // What the host set last, while the block has yet to take it.
  if (plugin.GetHostValueCopy().ReadWaiting(row, value)) return value;
  const HostRow entry(plugin, row);
  if (entry) {
    value = entry->GetNormalized();
    // Refreshes the copy that the busy branch below reads, so a later call during a rebuild can
    // still answer with this value.
    plugin.GetHostValueCopy().Keep(row, value);
    plugin.NoteHostRowRead(entry.operator->());
  } else if (entry.IsBusy()) {
    plugin.GetHostValueCopy().Read(row, value);
  }
  return value;
}

// The row's lock is still held here, so the table cannot be rebuilt while the name is being made.
YString HostRow::GetName() const { return parameter != nullptr ? plugin.GetParameterName(row, false) : YString(); }

bool SaveSettings(YAudioPluginInterface& interface, YMemoryStream& stream) { return interface.SaveSettings(stream); }

bool LoadSettings(YAudioPluginInterface& interface, const void* data, std::int64_t size) {
  return interface.LoadSettings(data, size);
}

// Chooses its target just as ScheduleMIDIEvent does, so a block's parameter points and MIDI enter
// through the same object.
void SetParameterFromHost(YAudioPlugin& plugin, std::int32_t offset, std::int32_t row, double value) {
  if (YAudioPluginInterface* interface = plugin.GetInterface()) {
    interface->SetParameterFromHost(offset, row, value);
  } else {
    plugin.SetParameterFromHost(offset, row, value);
  }
}

void ScheduleMIDIEvent(YAudioPlugin& plugin, std::int32_t offset, const std::uint8_t* message) {
  if (YAudioPluginInterface* interface = plugin.GetInterface()) {
    interface->ScheduleMIDIEvent(offset, message);
  } else {
    plugin.ScheduleMIDIEvent(offset, message);
  }
}

void ProcessAudio(YAudioPluginInterface& interface, float** inputs, float** outputs, std::int32_t frames) {
  interface.ProcessAudio(inputs, outputs, frames);
}

}  // namespace plugin_calls

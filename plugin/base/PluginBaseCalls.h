#pragma once

#include <cstdint>
#include <optional>

#include "foundation/text/YString.h"
#include "foundation/threads/YLocker.h"
#include "plugin/base/HostCallLock.h"

class YAudioPlugin;
class YAudioPluginInterface;
class YLockable;
class YParameterLock;
class YPluginFeature;
struct YTransportRecord;
template <class T>
class YOwnedPointerArray;
class YMemoryStream;
class YParameterBase;
class YPluginEditorRoot;

// The one way the host adapters (host/) and the modular chain reach a plug-in's state: what they
// read and set of its buses, channel limits, MIDI switches, block maximum, editor and host table,
// and the block, state, parameter and MIDI entries. Adapters translate an ABI into these calls;
// the rules (lock order, which thread may wait) live here and in the base behind them; no caller
// names a field of the base. tools/check_facade.py keeps it so.
//
// Threads: the set-up calls (bus layout writes, channel limits, block maximum) run on the host's
// control thread while no block runs; GetBusLayout, ReceivesMIDI and SendsMIDI are read on the
// audio thread too and never wait; CountHostRows and HostRow follow the rules written beside them.
namespace plugin_calls {

// Bus-by-bus pointer rows of one block; more than any layout of the framework needs.
inline constexpr std::int32_t kMaximumSlots = 512;

// The plug-in's buses as its blocks lay them out: each bus takes stride pointer slots, of
// which the first channelsPerBus carry channels.
struct BusLayout {
  std::int32_t inputBuses = 0;
  std::int32_t outputBuses = 0;
  std::int32_t channelsPerBus = 0;
  std::int32_t stride = 1;

  std::int32_t InputSlots() const { return inputBuses * stride; }
  std::int32_t OutputSlots() const { return outputBuses * stride; }
  // Both rows fit the adapters' fixed arrays of kMaximumSlots.
  bool FitsSlots() const { return InputSlots() <= kMaximumSlots && OutputSlots() <= kMaximumSlots; }
};
BusLayout GetBusLayout(const YAudioPlugin& plugin);
// The channels of each bus as the host will send them (the adapter's set-up, before the plug-in's).
void SetBusChannelCount(YAudioPlugin& plugin, std::int32_t channels);

// A module's buses as the modular chain routes lanes to it: the inputs it takes (main and side
// chain together) and the outputs it gives.
void SetChainInputCount(YAudioPlugin& plugin, std::int32_t inputs);
// The main inputs alone (a module of no inputs).
void SetInputBusCount(YAudioPlugin& plugin, std::int32_t inputs);
void SetOutputBusCount(YAudioPlugin& plugin, std::int32_t outputs);

// The channel limits the plug-in declares; an adapter may lower the maximum for a host that cannot
// carry more.
std::int32_t GetMinimumChannelCount(const YAudioPlugin& plugin);
std::int32_t GetMaximumChannelCount(const YAudioPlugin& plugin);
void LimitMaximumChannelCount(YAudioPlugin& plugin, std::int32_t channels);
// Whether the plug-in offers more than two channels per bus to VST 2.4 hosts; the VST 2.4 entry
// turns it off for libraries that must stay stereo there.
bool OffersSurroundInVST2(const YAudioPlugin& plugin);
void WithdrawSurroundInVST2(YAudioPlugin& plugin);

bool ReceivesMIDI(const YAudioPlugin& plugin);
bool SendsMIDI(const YAudioPlugin& plugin);

// The host's longest block; longer blocks the interface cuts to it.
std::int32_t GetMaximumBlockLength(const YAudioPlugin& plugin);
void SetMaximumBlockLength(YAudioPlugin& plugin, std::int32_t samples);
double GetSampleRate(const YAudioPlugin& plugin);

// The plug-in that contains this one (a chain's module is contained in the chain), or null.
YAudioPlugin* GetContainer(const YAudioPlugin& plugin);
// The transport of the block in progress, as the plug-in's own sub-block steps see it.
const YTransportRecord& GetTransport(const YAudioPlugin& plugin);
// Where the sub-block in progress starts in its block: MIDI a module makes now is due there.
std::int32_t GetSubBlockOffset(const YAudioPlugin& plugin);
// The bypass switch as a stored module item sets it; the next block takes it up.
void LoadBypass(YAudioPlugin& plugin, bool bypassed);
// The features that may drive the plug-in's host rows: modulators, MIDI controllers, note
// controllers, and the parameter lock (null without one).
const YOwnedPointerArray<YPluginFeature>& GetModulators(const YAudioPlugin& plugin);
const YOwnedPointerArray<YPluginFeature>& GetMIDIControllers(const YAudioPlugin& plugin);
const YOwnedPointerArray<YPluginFeature>& GetNoteControllers(const YAudioPlugin& plugin);
YParameterLock* GetParameterLock(const YAudioPlugin& plugin);
// The host table's two announcements, run at once on the calling thread: its rows are about to go
// (their handlers and names with them), and it was built again.
void AnnounceTableCleared(YAudioPlugin& plugin);
void AnnounceTableChanged(YAudioPlugin& plugin);

// A change of what blocks read: the host table, the settings and the processing locks of the
// plug-in, waited for and held for the scope in the order every waiting path takes them. Never on
// the audio thread.
class EditLocks {
 public:
  explicit EditLocks(YAudioPlugin& plugin);
  EditLocks(const EditLocks&) = delete;
  EditLocks& operator=(const EditLocks&) = delete;

 private:
  YLocker table;
  YLocker settings;
  YLocker processing;
};

// The editor's root, null before CreateEditor made one.
YPluginEditorRoot* GetEditorRoot(const YAudioPlugin& plugin);

// The host-visible row count, read under the host table, waited for: for control-thread calls
// (never from a block).
std::int32_t CountHostRows(YAudioPlugin& plugin);

// One host-visible row under the host table, taken by the host-call rule (HostCallLocker: only
// tried on an audio thread, waited for at most a bounded time elsewhere) and held while the object
// lives. Empty when the table stayed busy or the row is outside the host-visible rows (a negative
// row takes no lock).
class HostRow {
 public:
  HostRow(YAudioPlugin& plugin, std::int32_t row);
  HostRow(const HostRow&) = delete;
  HostRow& operator=(const HostRow&) = delete;

  explicit operator bool() const { return parameter != nullptr; }
  YParameterBase* operator->() const { return parameter; }
  // The row's name as hosts show it ("Gain (Band 1)"); empty for an empty row.
  YString GetName() const;

 private:
  YAudioPlugin& plugin;
  std::int32_t row;
  // Taken only for a row that can exist.
  std::optional<HostCallLocker> locker;
  YParameterBase* parameter = nullptr;
};

// The whole state into the stream; false after a reported failure.
bool SaveSettings(YAudioPluginInterface& interface, YMemoryStream& stream);
// False, with the state kept, for bytes that are no state.
bool LoadSettings(YAudioPluginInterface& interface, const void* data, std::int64_t size);
void SetParameterFromHost(YAudioPlugin& plugin, std::int32_t offset, std::int32_t row, double value);
void ScheduleMIDIEvent(YAudioPlugin& plugin, std::int32_t offset, const std::uint8_t* message);
void ProcessAudio(YAudioPluginInterface& interface, float** inputs, float** outputs, std::int32_t frames);

}  // namespace plugin_calls

#pragma once

#include <cstdint>
#include <optional>

#include "foundation/text/YString.h"
#include "foundation/threads/YLocker.h"
#include "plugin/base/HostCallLock.h"
#include "plugin/base/YBlockLocker.h"
#include "plugin/parameters/YParameterBase.h"

class YAudioPlugin;
class YAudioPluginInterface;
class YLockable;
class YParameterLock;
class YParameterMenu;
class YPluginFeature;
struct YTransportRecord;
template <class T>
class YOwnedPointerArray;
class YMemoryStream;
class YPluginEditorRoot;

// The one way the host adapters (host/) and the modular chain reach a plug-in's state: what they
// read and set of its buses, channel limits, MIDI switches, block maximum, editor and host table,
// and the block, state, parameter and MIDI entries. Adapters translate an ABI into these calls;
// the rules (lock order, which thread may wait) live here and in the base behind them. No caller
// names a field of the base, and host/ files other than the entries that create a plug-in do not
// include its class headers, so they call nothing else of it; tools/check_facade.py keeps it so.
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
// Whether anything reads the host's musical time (an open editor, a tempo-synced part): a host
// need not be asked for it otherwise.
bool ReadsMusicalTime(const YAudioPlugin& plugin);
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

// Life around the adapter's binding: the plug-in set up for its first use, and shut down before
// it goes (the AAX description makes one only to read it).
void Initialize(YAudioPlugin& plugin);
void Shutdown(YAudioPlugin& plugin);

// What hosts show of the plug-in: its name, its buses' names, its current program's name and the
// name of a MIDI key (false when it names none).
YString GetName(const YAudioPlugin& plugin);
YString GetInputBusName(const YAudioPlugin& plugin, std::int32_t bus);
YString GetOutputBusName(const YAudioPlugin& plugin, std::int32_t bus);
std::int32_t GetOutputBusCount(const YAudioPlugin& plugin);
YString GetProgramName(const YAudioPlugin& plugin);
bool GetMIDIKeyName(YAudioPlugin& plugin, std::int32_t channel, std::int32_t key, YString& name);

// The latency and the tail the host hears of, in host samples (a tail of -1: none declared).
std::int32_t GetReportedLatency(YAudioPlugin& plugin);
std::int32_t GetReportedTailLength(YAudioPlugin& plugin);

// The host-visible row count without the table lock, for a caller that holds it or only checks a
// row it was handed; CountHostRows waits for the lock.
std::int32_t GetHostRowCount(const YAudioPlugin& plugin);
// The master bypass: set from the host (it follows at the next block), and read.
void SetBypass(YAudioPlugin& plugin, bool bypassed);
bool IsBypassed(const YAudioPlugin& plugin);
// The host's bypass and program switches (a program change at the block's start, with the
// musical position before it) among its block's points, from the blocks' thread: they land in the
// order the host sent them and its points, at once while the block holds its locks, else at the
// next block that holds them.
void SetBypassFromHost(YAudioPlugin& plugin, bool bypassed);
void ChangeProgramFromHost(YAudioPlugin& plugin, double position, std::uint8_t program);
// Whether this thread is sending a value to the host right now: what the host echoes meanwhile is
// the plug-in's own value coming back.
bool IsSendingOnThisThread(const YAudioPlugin& plugin);
// While it lives, no value the plug-in sends reaches the host, and the host's echo of a value
// being sent is recognised (IsSendingOnThisThread).
class SendScope {
 public:
  explicit SendScope(YAudioPlugin& plugin);
  SendScope(const SendScope&) = delete;
  SendScope& operator=(const SendScope&) = delete;
  ~SendScope();

 private:
  YAudioPlugin& plugin;
};

// A host block's locks, taken before its parameter points and MIDI are applied and held to its end
// (YBlockLocker: the settings lock, then the processing lock, only tried). Audio thread.
class BlockLocks {
 public:
  explicit BlockLocks(YAudioPlugin& plugin);
  BlockLocks(const BlockLocks&) = delete;
  BlockLocks& operator=(const BlockLocks&) = delete;

  bool IsHeld() const { return locks.IsHeld(); }

 private:
  YBlockLocker locks;
};

// The editor, on the host's GUI thread. OffersEditor: whether the plug-in class has one at all;
// CreateEditor makes its root once (true when one exists); ShowEditorIn embeds the root's native
// window in the host's and shows it, the editor counting as open; CloseEditor counts it closed
// and detaches its window, keeping the root; DestroyEditorWindow closes the native window.
// RunUpdateStep is the editor's and the plug-in's periodic work a host's idle call drives.
bool OffersEditor(const YAudioPlugin& plugin);
bool CreateEditor(YAudioPlugin& plugin);
void ShowEditorIn(YAudioPlugin& plugin, void* hostWindow);
void CloseEditor(YAudioPlugin& plugin);
bool IsEditorOpen(const YAudioPlugin& plugin);
void DestroyEditorWindow(YAudioPlugin& plugin);
void RunUpdateStep(YAudioPlugin& plugin);
// The editor's root, null before CreateEditor made one.
YPluginEditorRoot* GetEditorRoot(const YAudioPlugin& plugin);
// The plug-in's parameter menu (the context menu of a row's control), null for a plug-in without.
YParameterMenu* GetParameterMenu(YAudioPlugin& plugin);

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
  // The table stayed busy (a load or a rebuild holds it).
  bool IsBusy() const { return locker && !locker->IsHeld(); }
  // The row's name as hosts show it ("Gain (Band 1)"); empty for an empty row.
  YString GetName() const;

 private:
  YAudioPlugin& plugin;
  std::int32_t row;
  // Taken only for a row that can exist.
  std::optional<HostCallLocker> locker;
  YParameterBase* parameter = nullptr;
};

// A host-visible row's normalised value as a host reads it, by the HostRow rule: while the table
// stays busy, the value the row had when a load or a rebuild took the table, or a host last read
// or set it; while a stand-in plays the blocks, the stand-in's value; while a host's value of the
// row waits in the block's inbox, that value; 0 for a row outside the host-visible rows.
double ReadHostRowValue(YAudioPlugin& plugin, std::int32_t row);

// The whole state into the stream; false after a reported failure.
bool SaveSettings(YAudioPluginInterface& interface, YMemoryStream& stream);
// False, with the state kept, for bytes that are no state.
bool LoadSettings(YAudioPluginInterface& interface, const void* data, std::int64_t size);
void SetParameterFromHost(YAudioPlugin& plugin, std::int32_t offset, std::int32_t row, double value);
void ScheduleMIDIEvent(YAudioPlugin& plugin, std::int32_t offset, const std::uint8_t* message);
void ProcessAudio(YAudioPluginInterface& interface, float** inputs, float** outputs, std::int32_t frames);

}  // namespace plugin_calls

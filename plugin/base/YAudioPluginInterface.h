#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "foundation/containers/YAlignedArray.h"
#include "foundation/containers/YArray.h"
#include "foundation/events/YTrackedObject.h"
#include "foundation/text/YString.h"
#include "foundation/threads/YCriticalSection.h"
#include "foundation/threads/YTimerService.h"
#include "plugin/base/YHostInformation.h"
#include "plugin/base/YParameterTouch.h"
#include "plugin/base/YStateChanges.h"
#include "plugin/base/YTransportRecord.h"

class YAudioPlugin;
class YAudioPluginBase;
class YStream;

// The host-facing half of every plug-in instance. Each host adapter derives from it, binds its
// plug-in to it and from then on reaches the plug-in only through it; the plug-in reaches its host
// only through the operations the adapters implement. The interface owns the plug-in.
//
// Threads: construction, binding and the setters run on the host's control thread, the channel
// arrays on its audio thread, the timer on the timer service's thread. The latency fields are
// atomics, written from several of them.
class YAudioPluginInterface : public YTrackedObject, public YTimerClient {
 public:
  struct OpenGesture {
    std::int32_t parameterIndex = 0;
    std::uint64_t startTime = 0;
  };

  YAudioPluginInterface();
  ~YAudioPluginInterface() override;

  // A mouse event on a parameter's control: a left press begins a gesture, a left release ends it.
  virtual void TouchAutomation(std::int32_t parameterIndex, YParameterTouch& touch);
  // BeginParameterEdit and EndParameterEdit run under lock, so that a gesture's begin and end reach
  // the host in order: an adapter must not wait there for anything of the plug-in (another thread
  // sending automation waits for lock).
  virtual void BeginParameterEdit(std::int32_t parameterIndex) = 0;
  virtual void SendParameterValue(std::int32_t parameterIndex, double value) = 0;
  // The host's sets of the row so far, taken before reading a value to refresh the host with.
  virtual std::uint32_t HostSetsOf(std::int32_t) { return 0; }
  // Sends a row's value read after the host had made hostSets sets of it, unless the host set the
  // row since: the plug-in no longer holds the value read, and the host's newer set stands. False
  // when nothing was sent.
  virtual bool RefreshParameterValue(std::int32_t parameterIndex, double value, std::uint32_t) {
    SendParameterValue(parameterIndex, value);
    return true;
  }
  virtual void EndParameterEdit(std::int32_t parameterIndex) = 0;
  // True when the host holds this value of the row already, as precisely as it keeps values: the
  // last one it was told or set itself. Such a row needs no refresh.
  virtual bool HostKnowsValue(std::int32_t, double) { return false; }
  virtual void SendBypassAutomation(bool) {}
  virtual void GenerateMIDIEvent(std::int32_t offset, const std::uint8_t* message) = 0;
  // Every adapter runs this body first and then tells its host.
  virtual void ReportLatency(std::int32_t latency);
  virtual void UpdateParameterNames() {}
  // False for an instance that only stands in for another for a while: it shows the user nothing
  // (its failures and missing resources are the other one's to show).
  virtual bool ShowsUser() const { return true; }
  virtual void NotifyPresetChanged() {}
  virtual bool ChangeEditorSize(std::int32_t, std::int32_t) { return false; }

  // Binds the plug-in: a module reference, the two pointers, the format name, InitializePlugin
  // (a YException there is shown and binding goes on) and the host channel counts.
  void SetPlugin(YAudioPlugin* bound, const YString& formatName);
  // Sets the process-wide host-quirk flag for one host, named by at least six units.
  void CheckHostName();
  bool SetSampleRate(double rate);
  bool SetChannelCounts(std::int32_t inputs, std::int32_t outputs);
  bool SetOffline(bool offline);
  // A control thread's change of the processing level: the set-up follows at once.
  void SetOfflineAndUpdate(bool offline);
  // The processing level as a block found it (VST 2.4 hosts tell it only there), on the audio
  // thread. A change to offline sets the plug-in up at once, in that block, because an offline
  // block has no deadline and a render takes the offline settings from its first sample; that
  // set-up only tries the locks it needs and otherwise is left to the timer. A change back to real
  // time is always left to the timer: a real-time block never sets up, and goes on with the
  // offline set-up until then. A block that holds its locks (settingsHeld) reads the plug-in's
  // level at once, since only a holder of the settings lock alone writes it: the level as it is
  // set takes no lock.
  void SetOfflineFromBlock(bool offline, bool settingsHeld);
  // Waits for the message-thread lock and the settings lock; never on the audio thread.
  void UpdateChannelConfiguration(bool onlyIfChanged);
  // A host's set-up call (rate, block size, resume, processing set-up): the update, but nothing
  // when the last set-up was made for the rate, block maximum, channels and mode in force and no
  // block ran since, so the host's calls before its first block set up once between them.
  void UpdateForHostSetupCall();
  // Sizes the interface's own pointer arrays and fill buffers for blocks of up to maxSamples, on the
  // control thread, so that PrepareChannelArrays need not allocate.
  void ReserveChannelArrays(std::int32_t maxSamples);
  // Copies the host's pointers (h channels of each bus, channel c of bus k at k x channelStride + c)
  // into the interface's own array of this direction and completes it for the plug-in's channels:
  // a missing or null channel reads the channel before it, a bus whose channel 0 is missing reads
  // silence, outputs the plug-in has beyond the host's go to a discard buffer, and a mono input
  // feeds both channels of a stereo plug-in. The host's array is never written. Returns the
  // completed array.
  float** PrepareChannelArrays(float* const* pointers, std::int32_t hostChannels, std::int32_t busCount, bool input,
                               std::int32_t samples);

  // The host's block, on its audio thread: denormals flushed, the channel arrays completed into
  // the interface's own, an input channel whose first sample exceeds 100000 read as silence and
  // one holding a NaN or an infinity read from a copy with those samples 0 (the host's buffers are
  // never written), the musical position moved earlier by the reported latency, then the
  // plug-in's block entry. Before the first set-up the host's outputs are zeroed. A block longer
  // than the reserved length runs in slices. While a stand-in plays, it takes the whole block.
  std::int32_t ProcessAudio(float* const* inputs, float* const* outputs, std::int32_t n);
  // The host's point of a row and its MIDI event, from any thread. While a stand-in plays the
  // blocks, it hears both; the bound plug-in keeps the point too, in its own inbox, and takes it
  // over the loaded state before the blocks come back, so that both end on the host's value (a
  // host's read meanwhile answers the stand-in's). A MIDI event goes only to the instance that
  // plays the blocks: the bound one never plays a stand-in's notes late.
  void SetParameterFromHost(std::int32_t offset, std::int32_t row, double value);
  void ScheduleMIDIEvent(std::int32_t offset, const std::uint8_t* message);
  // A host's read of a row while a stand-in plays: the stand-in's value, which has every point
  // of its blocks; false when none plays.
  bool ReadStandInRow(std::int32_t row, double& value);

  // The host's state chunk: the plug-in's settings tree as YBX (XML text under "DisableYBX")
  // inside a zlib stream of level 9. A save takes no lock a block takes; saves take turns. Both
  // show a failure as "Error saving/loading plugin settings for <name>." with the reason and
  // return false; a chunk that is cut, damaged or in no known form changes nothing. A zero-length
  // chunk changes nothing and counts as read.
  bool SaveSettings(YStream& stream);
  bool LoadSettings(const void* bytes, std::int64_t length);
  // LoadSettings, unless these are the bytes of the last load through here and no change of the
  // state was noted since (see YStateChanges): then true at once.
  bool LoadSettingsUnlessLoaded(const std::uint8_t* bytes, std::int64_t length);
  // Into bytes: those of SaveSettings, or of the last save through here when no change of the
  // state was noted since; false when the save fails.
  bool SaveSettingsUnlessSaved(std::vector<std::uint8_t>& bytes);
  // Any thread, the audio thread too: something may have changed the plug-in's state.
  void NoteStateChange() { stateChanges.Note(); }
  // What makes another instance of the bound plug-in's kind, given by the entry that made it. With
  // it, a load while blocks run first loads the state into such an instance, which plays the
  // blocks from a block's start while the bound one loads, so that no block meets the load's
  // locks; the bound one takes the blocks back at a block's start before the load returns.
  void SetPluginMaker(std::function<YAudioPlugin*()> make) { pluginMaker = std::move(make); }
  // A change of the bound plug-in's whole state that takes its locks (an editor's A/B, an undo of
  // whole settings): while blocks run, a stand-in given the present state and then the same change
  // plays them meanwhile, and the storage of the changed state is made before the blocks come
  // back. change(plugin) is true when it applied; the result is the bound plug-in's. Off the audio
  // thread.
  bool ChangeStateBesideBlocks(const std::function<bool(YAudioPluginBase&)>& change);
  // The plug-in's name of ASCII letters and digits only, then "settings".
  YString GetSettingsRootName() const;

  // 1: the timer reports the latency when it changed; 2 or more: in any case.
  void MarkLatencyForReport(std::int8_t mark) { latencyReportMark.store(mark, std::memory_order_release); }

  // One value to the host inside a gesture, for a host-visible row; hostSendDepth is raised
  // meanwhile, so an echo from the host is not sent back. With the host's sets of the row before
  // the value was read, nothing is sent if the host set the row since (its newer set stands).
  void SendAutomation(std::int32_t parameterIndex, double value,
                      std::optional<std::uint32_t> unlessHostSetSince = std::nullopt);
  // After a state change: with an interface, every host-visible row whose value moved by 1e-8 or
  // more since it was last sent is refreshed without a gesture, then every gesture ends; a
  // contained module raises each row's user-edit event, whose container handlers send it. The
  // rows the next blocks drive from the new state are sent by the timer after them.
  static void SendAllAutomation(YAudioPluginBase& plugin);
  // With an interface, every automatable row that moved since it was last sent, refreshed as
  // above but leaving gestures open (a user's drag goes on); true when there was one.
  static bool SendMovedRows(YAudioPluginBase& plugin);
  // Opens the parameter's gesture, or refreshes its time when it is open.
  void BeginGesture(std::int32_t parameterIndex);
  void EndGesture(std::int32_t parameterIndex);
  void EndAllGestures();

  // A kept stand-in no change would take again freed, what the audio thread queued, the gesture
  // timeout (a gesture nobody refreshed for more than 1000 ms ends), the set-up a block's change
  // of processing level left, the latency re-check a block asked for, then the latency check.
  void OnTimer() override;
  // Starts the interface timer, once: the last step of the most derived class's constructor, since
  // the timer may tick on a thread of its own and calls into the whole object.
  void StartTimer();
  // Stops it: the first step of the most derived class's destructor (and of this one's).
  void StopTimer();
  // Moves every running interface timer onto the timer service installed now (stopped where it
  // ran, started there): instances made before a VST 3 host lent its run loop then tick on the
  // host's UI thread. On the thread that installed the service.
  static void FollowTimerService();
  // The timer's latency steps: the re-check a block asked for, then a report of a latency the
  // host has not heard yet. A host call that may change the latency (a state load) runs them at
  // its end too, so the host hears at once. Not on the audio thread; the message lock only tried
  // (when busy, the next tick does them).
  void ReportChangedLatency();
  // The storage step of the plug-ins: the timer runs it, and a load before it returns.
  void RunStorageStep(const YArray<YAudioPlugin*, 0>& plugins);
  // The storage step of the bound plug-in and every plug-in it contains, now, under the message
  // lock, which keeps the timer's own step out meanwhile.
  void RunStorageStepNow();

  YAudioPlugin* GetPlugin() const { return plugin; }

  YArray<OpenGesture, 16> openGestures;
  YCriticalSection lock;
  std::atomic<std::int32_t> hostInputChannels{1};
  std::atomic<std::int32_t> hostOutputChannels{1};
  std::atomic<std::int32_t> reportedLatency{0};
  std::atomic<std::int32_t> comparedLatency{0};
  std::atomic<std::int8_t> latencyReportMark{0};
  std::atomic<std::uint8_t> latencyChanged{0};
  YHostInformation hostInformation;
  YTransportRecord transport;
  std::atomic<std::int32_t> editorResizeGuard{0};

 private:
  struct Direction {
    YAlignedArray<float, 0> fill;
    YArray<float*, 0> pointers;
  };

  void EndIdleGestures();
  // ReportChangedLatency under the message lock.
  void ReportLatencySteps();
  // Computes the latency, stores it in the plug-in, tells the host and the plug-in.
  void ReportPluginLatency();
  void GrowFill(Direction& direction, std::int32_t samples, bool zero);
  // The channel count the host's channels make, the plug-in set up for it and the arrays reserved;
  // false (nothing done) with onlyIfChanged when the count stays, with unlessSetUpAsNow when
  // YAudioPlugin::IsSetUpAsNow. Under the settings lock.
  bool ConfigureChannels(bool onlyIfChanged, bool unlessSetUpAsNow = false);
  void UpdateChannels(bool onlyIfChanged, bool unlessSetUpAsNow);

  YAudioPlugin* plugin = nullptr;
  YStateChanges stateChanges;
  // One save at a time: a save writes records of the plug-in's own (its replacement log, what the
  // store gathers), and a host may save from two threads at once. Never taken by the audio thread.
  YCriticalSection savingLock;
  // Reads the input channels through copies where they hold garbage or non-finite samples.
  void GuardInputs(float** channels, std::int32_t n);
  // The host's pointers offset samples into the block, for one slice.
  float* const* SliceHostPointers(float* const* pointers, YArray<float*, 0>& slice, std::int32_t hostChannels,
                                  std::int32_t busCount, std::int32_t offset);

  Direction inputs;
  Direction outputs;
  // What ReserveChannelArrays sized for: the longest slice, copies of the input channels.
  std::int32_t reservedSamples = 0;
  // The plug-in's channel stride as last reserved: the busy path reads it without the plug-in's lock.
  std::atomic<std::int32_t> reservedStride{2};
  YAlignedArray<float, 0> inputCopies;
  YArray<float*, 0> sliceInputs;
  YArray<float*, 0> sliceOutputs;
  YTimerService* timers = nullptr;
  bool timerStarted = false;
  std::function<YAudioPlugin*()> pluginMaker;
  // The processing level SetOffline last set, for a thread that may not read the plug-in's flags
  // while blocks write them.
  std::atomic<bool> offlineSet{false};
  // The instance playing the blocks in the bound one's place, set and cleared by the loading
  // thread; blockInFlight is set by the audio thread around every block. Both threads write one
  // and then read the other in a single order, so once the loading thread has set or cleared
  // standIn and then seen no block in flight, every later block sees the change: it then takes
  // the bound one's locks, or frees the stand-in.
  std::atomic<YAudioPluginInterface*> standIn{nullptr};
  std::atomic<bool> blockInFlight{false};
  // The host's points, MIDI and reads under way to a stand-in, counted in the same order as
  // blocks.
  std::atomic<std::int32_t> hostCallsInFlight{0};
  // A stand-in's own: its first block (the audio thread) has heard the points that waited.
  bool heardWaitingHostPoints = false;
  // The bound plug-in's stamped blocks when the last stand-in started.
  std::uint32_t standInBlocks = 0;
  // The stand-in of the change under way. Only the changing thread (loads, A/B, undo: one at a
  // time) touches it.
  std::unique_ptr<YAudioPluginInterface> standInMade;
  // The last stand-in when no block played it, and the bound one's stamped blocks then: loaded
  // with the state of its change, it plays the next change's blocks while none came since. The
  // changing thread takes it and puts it back by exchange; the timer frees it once no change
  // would take it again.
  std::atomic<YAudioPluginInterface*> keptStandIn{nullptr};
  std::atomic<std::uint32_t> keptStandInAt{0};
  // The timer's part: frees the kept stand-in once a block came since, or the blocks stopped.
  void FreeStaleStandIn();
  // Makes standInMade ready for a change: the kept one while the blocks look stopped, else a new
  // instance set up as the bound one and given a state by load(made). False when no block runs,
  // the entry gave no maker or load failed; the change then takes the bound one's locks alone.
  bool PrepareStandIn(const std::function<bool(YAudioPluginInterface&)>& load);
  // This stand-in plays what the host's set-up of bound would have it play.
  bool IsSetUpAs(const YAudioPluginInterface& bound) const;
  // standInMade's start and end around the bound one's change.
  void StartStandIn();
  void EndStandIn();
  void WaitForBlockInFlight() const;
  // Calls call(stand-in's plug-in) while one plays; false when none does. The stand-in lives
  // until the call returns.
  template <class Call>
  bool WithStandIn(Call call);
  // ProcessAudio of the bound plug-in itself.
  std::int32_t ProcessOwnBlock(float* const* inputs, float* const* outputs, std::int32_t n);
  // A block changed the processing level and left the set-up to the timer.
  std::atomic<bool> setupDue{false};
};

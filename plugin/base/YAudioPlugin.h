#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

#include "dsp/delay/YDelayLine.h"
#include "dsp/loudness/YLoudnessMatcher.h"
#include "dsp/oversampling/YOversampler.h"
#include "foundation/containers/YArray.h"
#include "foundation/containers/YOwnedPointerArray.h"
#include "foundation/events/YEvent.h"
#include "foundation/text/YCaption.h"
#include "foundation/text/YKeywordTable.h"
#include "foundation/text/YString.h"
#include "foundation/text/YStringList.h"
#include "foundation/threads/RelaxedAccess.h"
#include "plugin/base/PluginStatics.h"
#include "plugin/base/YAudioPluginBase.h"
#include "plugin/base/YHostInformation.h"
#include "plugin/base/YLFOPhaseRecord.h"
#include "plugin/base/YMIDIControlFeatures.h"
#include "plugin/base/YOutputLimiter.h"
#include "plugin/base/YOversamplingParameter.h"
#include "plugin/base/YParameterLock.h"
#include "plugin/base/YParameterMenu.h"
#include "plugin/base/YPluginFeature.h"
#include "plugin/base/YProcessingBuffers.h"
#include "plugin/base/YShapeAutomation.h"
#include "plugin/midi/YMIDIOutput.h"
#include "plugin/multiparameters/YMultiParameter.h"
#include "plugin/parameters/YBoolParameter.h"

class YAnalysisHost;
class YPluginEditorRoot;
class YXMLItem;

// The framework's concrete plug-in class: feature settings that a subclass chooses in its
// constructor, the built-in oversampling and bypass parameters, the global settings, the
// processing state, the optional features and the editor root. Every plug-in object of the
// program is a YAudioPlugin or derives from it.
class YAudioPlugin : public YAudioPluginBase, public YParameterMenu {
 public:
  // The fields a subclass sets in its constructor, before InitializePlugin, to choose its channel
  // limits, built-in parameters and features. The thirteen flag bytes follow in declaration order, each
  // enum naming the bits of one byte. Each byte's ...ConstructorBits are set by the
  // constructor and read by nothing here; the defaults are ORs of the named bits.
  struct FeatureSettings {
    // What the plug-in is to the one that hosts it, and the MIDI it takes and sends.
    enum RoleBits : std::uint8_t {
      IsModule = 1 << 0,
      ReceivesMIDI = 1 << 1,
      SendsMIDI = 1 << 2,
      RoleConstructorBits = 1 << 3,
      PassesGainWhileBypassed = 1 << 5,
      NoOversamplingGroups = 1 << 7,     // the nested flag, copied to children
    };
    enum LifecycleBits : std::uint8_t {
      Initialized = 1 << 0,
      StoreRunning = 1 << 1,
      LifecycleConstructorBits = (1 << 4) | (1 << 5),
    };
    // How many multiparameters the plug-in has, and whether it is the child of another.
    enum CompositionBits : std::uint8_t {
      ThirtyTwoMultiParameters = 1 << 0,                 // with SixteenMultiParameters also set
      SixteenMultiParameters = 1 << 1,
      IsChild = 1 << 3,
      CompositionConstructorBits = (1 << 4) | (1 << 5),
    };
    // Set by subclasses and read by other subsystems; the constructor sets 5 in the low three bits.
    enum SubclassBits : std::uint8_t {
      SubclassConstructorBits = (1 << 0) | (1 << 2),
    };
    // What a child takes from its parent when it is attached, and the editor on a load.
    enum LineageBits : std::uint8_t {
      KeepsEditorOnLoad = 1 << 1,
      LineageConstructorBits = 1 << 2,
      NoPhaseSynchronization = 1 << 3,    // copied from the parent
      ClearedUnlessParentHasIt = 1 << 4,
      InheritedFromParent = 1 << 5,       // copied from the parent
      NotModule = 1 << 7,                 // copied from the parent
    };
    // How the plug-in treats the plug-ins it contains, and its channels in VST 2.4 hosts.
    enum ContainerBits : std::uint8_t {
      SurroundInVST2 = 1 << 1,
      MergesChildGroups = 1 << 2,
      ChildrenJoinMIDI = 1 << 3,
      ChildrenKeepBuses = 1 << 4,
    };
    enum PermissionBits : std::uint8_t {
      PermissionConstructorBits = 1 << 3,
      StoresParallelization = 1 << 4,
      AllowsParameterLock = 1 << 5,        // with HasParameterLock
    };
    enum MultiParameterFeatureBits : std::uint8_t {
      MultiParameterFeatureConstructorBits = (1 << 0) | (1 << 2) | (1 << 4),
      HasMultiParameters = 1 << 1,
      GroupsOnlyMultiParameters = 1 << 5,
    };
    // The global settings the plug-in keeps and the processing they stand for.
    enum GlobalSettingBits : std::uint8_t {
      GlobalSettingConstructorBits = 1 << 3,
      KeepsBypass = 1 << 4,
      HasAGC = 1 << 5,
      HasLimiter = 1 << 6,
      KeepsAudition = 1 << 7,
    };
    enum ModulationFeatureBits : std::uint8_t {
      ModulationFeatureConstructorBits = (1 << 0) | (1 << 2) | (1 << 4),
      ClearedWithoutFullFeatures = 1 << 3,
      HasArpeggiator = 1 << 5,
      HasParameterLock = 1 << 7,                                          // with AllowsParameterLock
    };
    enum FeatureSetBits : std::uint8_t {
      OversamplingGroups = 1 << 0,
      FeatureSetConstructorBits = 1 << 1,
      FullFeatures = 1 << 3,
      StoresPhaseSynchronization = 1 << 6,
      StoresSinc = 1 << 7,
    };
    enum ChannelBits : std::uint8_t {
      ChannelConstructorBits = (1 << 0) | (1 << 4) | (1 << 5),
      ClearedAtTwoChannelsOrFewer = 1 << 1,
      SideChainForLFOs = 1 << 2,
      OnlyMultiParametersVisible = 1 << 3,
    };
    // The gain-buffer bits, in midiSettings[GainBufferSettings]: either one makes the plug-in
    // produce gain buffers, one per channel, at most noteRangeSettings[GainBufferChannels] of them.
    static constexpr std::int32_t GainBufferSettings = 1;
    static constexpr std::int32_t GainBufferChannels = 3;
    enum GainBufferBits : std::uint8_t {
      PublishesGain = 1 << 4,                       // a gain signal per channel for its parent
      ProducesGainBuffers = (1 << 4) | (1 << 5),
    };
    bool HasGainBuffers() const { return (midiSettings[GainBufferSettings] & ProducesGainBuffers) != 0; }
    std::int32_t MaxGainBufferChannels() const { return noteRangeSettings[GainBufferChannels]; }
    enum OperationBits : std::uint8_t {
      ShowsReplacementLog = 1 << 1,
      MaySleep = 1 << 2,
      SleepAllowed = 1 << 3,         // the copy of MaySleep the block reads
      ChildMaySleep = 1 << 4,
      ReturnsClipLevel = 1 << 5,
      // The first set-up chooses the oversampling for the rate; a store marks it done.
      AutomaticOversampling = 1 << 6,
      AutomaticOversamplingDone = 1 << 7,
    };

    std::int32_t minimumChannelCount = 1;
    std::int32_t maximumChannelCount = 8;
    std::uint8_t roleFlags = RoleConstructorBits;
    // The lifecycle and operation flags change while the audio thread reads them (a save marks both).
    std::atomic<std::uint8_t> lifecycleFlags{LifecycleConstructorBits};
    std::uint8_t compositionFlags = CompositionConstructorBits;
    std::uint8_t subclassFlags = SubclassConstructorBits;
    std::int32_t multiParameterCount = 4;
    std::int32_t multiParameterCountOverride = 0;
    // The multiparameter limit; none by default.
    std::int32_t multiParameterLimit = 2147483647;
    std::int32_t lfoCount = 0;
    std::int32_t lfoIndexLimit = 2147483647;
    std::int32_t controllerCount = 32;
    std::uint8_t lineageFlags = LineageConstructorBits | ClearedUnlessParentHasIt;
    std::uint8_t containerFlags = SurroundInVST2 | MergesChildGroups | ChildrenJoinMIDI | ChildrenKeepBuses;
    std::uint8_t permissionFlags = PermissionConstructorBits | AllowsParameterLock;
    std::uint8_t multiParameterFeatureFlags = MultiParameterFeatureConstructorBits;
    // Read by the MIDI processing; one byte also holds the gain-buffer bits.
    std::uint8_t midiSettings[2] = {0x1E, 0x04};
    // Read by the MIDI, note and tuner controllers; one value also limits the gain buffers' channels.
    std::int32_t noteRangeSettings[4] = {-48, 48, 12, 8};
    std::uint8_t globalSettingFlags = GlobalSettingConstructorBits | KeepsBypass | HasAGC | HasLimiter;
    std::uint8_t modulationFeatureFlags = ModulationFeatureConstructorBits | ClearedWithoutFullFeatures | HasParameterLock;
    std::uint8_t featureSetFlags = OversamplingGroups | FeatureSetConstructorBits | FullFeatures;
    std::uint8_t channelFlags = ChannelConstructorBits | ClearedAtTwoChannelsOrFewer | SideChainForLFOs;
    std::atomic<std::uint8_t> operationFlags{ShowsReplacementLog | MaySleep | SleepAllowed};
    std::int32_t oversamplingFactor = 1;
    // Copied by each modulator when it is made.
    YShapeAutomation shapeAutomation;
  };

  enum ProcessingModeBits : std::uint8_t { Offline = 1 << 0, SleepStateChanged = 1 << 1 };
  // The "ChannelMode" settings of surround and ambisonics processing.
  static constexpr std::int32_t kSurroundChannelMode = 11;
  static constexpr std::int32_t kAmbisonicsChannelMode = 12;

  static constexpr std::int32_t kCustomAmbisonicsOrder = 7;

  // The per-channel enable bytes and volumes of surround processing, and the ambisonics layout.
  struct SurroundSettings {
    // "SurroundChannelsEnable", "AmbisonicsOrder", "AmbisonicsCustomChannels" and the volumes
    // under "SurroundVolume", each written only when it differs from its default.
    void Store(const YStoreContext& context);
    // The stored order and count as the set-up may use them: the order limited to 0..7 (7 is the
    // custom count), the custom count at least 1. The stored values stay as read, so they
    // round-trip.
    std::int32_t GetUsableAmbisonicsOrder() const;
    std::int32_t GetUsableCustomChannelCount() const;

    YArray<std::uint8_t, 8> channelEnabled;
    YArray<std::uint8_t, 8> workingCopy;
    // The channel volumes, linear factors; 1.0 leaves a channel as it is.
    YArray<double, 8> values;
    // 0 to 6 select orders one to seven (4 to 64 channels), 7 the custom channel count.
    std::int32_t ambisonicsOrder = 0;
    std::int32_t ambisonicsCustomChannels = 10;
  };

  // A per-channel state of the oversampler; the set-up makes and drops them.
  class OversamplerState {
   public:
    virtual ~OversamplerState() = default;
    YOversamplerChannel channel;
  };
  using DelayLines = YOwnedPointerArray<YDelayLine>;
  // What a latency update gives the blocks, made before it is exchanged for what they have.
  struct LatencyStorage {
    // The exchanges counted when it was made: a set-up's exchange since makes it stale.
    std::uint32_t generation = 0;
    std::int32_t latencyAtProcessingRate = 0;
    DelayLines extraChannel;
    DelayLines channelMode;
    DelayLines difference;
    DelayLines dry;
    // Without inputs the channel mode's lines stay as they are.
    bool hasChannelMode = false;
    std::uint8_t agc = 0;
    std::unique_ptr<YLoudnessMatcher> gainCompensation;
  };
  // The processing rate's signal count, channel limit and mid/side flag of each channel mode.
  struct ChannelModeInfo {
    std::int32_t signalCount;
    std::int32_t channelLimit;
    bool midSide;
  };
  static constexpr std::int32_t kChannelModeCount = 13;
  // "ChannelMode" of the global settings as stored: the index is the channel mode (the spelling and
  // the order belong to the stored form).
  static YKeywordTable<kChannelModeCount> ChannelModeKeywords;
  static const ChannelModeInfo& GetChannelModeInfo(std::int32_t mode);
  // The shortest block length a set-up prepares for.
  static constexpr std::int32_t kMinimumPreparedLength = 1024;
  // Marks that the plug-in may sleep now, without counting silence first.
  static constexpr std::int32_t kSleepNow = -100000000;

  struct MIDIParameterRecord : YEventRecord {
    std::int32_t index = 0;
    double value = 0.0;
  };

  explicit YAudioPlugin(const YPluginCreationInfo& info);
  ~YAudioPlugin() override;

  // The configuration files.
  static void ReadGlobalOptions(YAudioPlugin* plugin);
  static void ReadPluginConfiguration(YAudioPlugin* plugin, YXMLItem& item);
  static void ReadGlobalConfiguration(YAudioPlugin* plugin, YXMLItem& item, bool pluginFolder);
  static void WriteGlobalConfiguration(YAudioPlugin* plugin, YXMLItem& item);

  void InitializePlugin() override;
  void ShutdownPlugin() override;
  // After a load: the set-up again (a container's sets up what it contains), then
  // FinishSettingsLoad.
  void OnSettingsLoaded() override;
  // The rest of a load's end, once set up: the pending refresh at once, the latency reported once
  // more and every host-visible value sent to the host.
  virtual void FinishSettingsLoad();
  // A size waiting for the open editor is applied.
  void ApplyPendingEditorSize() override;
  void RefreshEditor() override;
  void RelayoutEditor() override;
  void UpdateSetup() override;
  void ResetPlayState() override;
  void OnParameterFromMIDI(std::int32_t index, double value) override;
  void EnableUndoButtons(bool undoEnabled, bool redoEnabled) override;

  // The host rows: the base's, then CreateFeatureGroups.
  void CreateParameterGroups() override;
  // The rows of the built-in parameters and the features: bypass (KeepsBypass), the three
  // oversampling parameters (OversamplingGroups without NoOversamplingGroups), the LFOs
  // ("Mod <n>"), all of them hidden from the host; then the multiparameters, the controllers
  // (RegisterControllerParameters) and the arpeggiator ("Arpeggiator").
  void CreateFeatureGroups();
  // A host's rows for a contained plug-in, under the group name, when the host merges its
  // children's groups (MergesChildGroups): only its multiparameters and its bypass
  // (GroupsOnlyMultiParameters of the contained plug-in) or all its rows. With hide the added
  // parameters are hidden from hosts.
  void AddParameterGroupsTo(YAudioPlugin& contained, const YString& group, bool hide);
  // The targets of the multiparameters, the LFOs, the parameter lock and the controllers find
  // their rows again.
  void ResolveControllerTargets() override;
  // Whether a feature drives the parameter.
  bool IsFeatureParameter(const YParameter* parameter) const override;
  // A value from MIDI: echoed to the host and the undo history (queued on the audio thread), then
  // OnParameterFromMIDI.
  void SetParameterFromMIDI(std::int32_t row, double value,
                            std::optional<std::uint32_t> hostSets = std::nullopt) override;
  // The arpeggiator's rows are versioned 91100 in the program module "YXXX" only.
  std::int32_t GetArpeggiatorVersion() const;
  // Keeps the LFOs of one slot in a plug-in tree in phase: the first of a block sets the slot's
  // shared phase and rate, the later ones take them (and answer true when their own rate differs).
  // Audio thread. A slot outside the records changes nothing and answers false.
  static bool SyncLFOPhase(YLFOPhaseRecord* records, std::int32_t recordCount, std::int32_t slot, double& phase,
                           double& rate, std::int32_t samples);

  // Noted in the top-level plug-in's interface, which contained plug-ins reach through it.
  void NoteStateChange() override;
  virtual void ParameterListChanged();
  virtual void CreateFeatures();
  virtual void OnFeaturesCreated() {}
  virtual void CollectPlugins(YArray<YAudioPlugin*, 0>& plugins) { plugins.Append(this); }
  // The storage step, on the interface timer (never the audio thread), editor open or not: the
  // storage that blocks found short (they go on with what they have) is made here. It may wait for
  // the plug-in's locks. Here: more automation nodes, the arpeggiator's update step.
  virtual void PrepareStorage();
  virtual void OnLatencyChanged() { recheckCountdown = -1; }
  virtual void ResetSleepState();
  void SetBypass(bool bypassed) override;
  virtual std::int32_t UpdateOversamplingFactor();
  virtual std::int32_t AdjustChannelCount(std::int32_t count) const;
  virtual void UpdateProcessingUnit();
  virtual void OnSetup() { ResetPlayState(); }
  // After the outermost plug-in set up every module, under its locks (no module runs): a module
  // that took a block of shared scratch another module has outgrown since moves to the slot's.
  virtual void FollowModuleScratch() {}
  // The set-up for the current rate and channel counts: nothing before the host gave a rate, else
  // Setup_Locked under the settings lock and then the processing lock.
  virtual void Setup();
  // True when the last set-up was made for the rate, block maximum, channel count, processing mode
  // and bypass in force now and no block ran since: another would make the same state.
  bool IsSetUpAsNow() const;
  virtual void NotifyParentPlugin();
  virtual bool RefreshLatency() { return false; }
  virtual double GetOutputClipLevel() const;
  virtual std::int32_t GetSleepTail() const { return 0; }
  virtual bool MaySleep() const { return true; }
  // Whether anything reads the host's musical time (tempo, position, bars, signature, cycle): the
  // open editor shows the tempo, and what follows it (FollowsMusicalTime). A host may charge for
  // working it out, so an adapter asks for it only then.
  bool ReadsMusicalTime() const { return IsEditorOpen() || FollowsMusicalTime(); }
  // The plug-in's modulators or arpeggiator, or a contained plug-in's, follow the musical time.
  virtual bool FollowsMusicalTime() const;

  // The menu of a control bound to a host row: "Default value", and "Help" when the row's
  // parameter has a help text (or the row is outside the table). Shown by the plug-in's own
  // pop-up or put into the host's context menu; both run the same commands.
  void GetParameterMenuItems(std::int32_t row, std::vector<YParameterMenuItem>& items) override;
  // The default value resets the row's parameter and the ring of parameters linked to it, each to
  // its own default, and always notifies; the help opens in a modal box. Other tags do nothing.
  void ExecuteParameterMenuItem(std::int32_t row, std::int32_t tag, std::int32_t reserved) override;
  // The menu at the control through the installed view, and the chosen command; false without a
  // view or a control, so that the control handles the release itself.
  bool ShowParameterMenu(std::int32_t row, void* control) override;
  virtual void UpdateEditorIfOpen();
  virtual bool AttachProcessingContext(void*, void*) { return true; }
  // The further per-caller context operations (1 to 4), with a value and the plug-in's part of
  // the caller's context; nothing at this level.
  virtual void ProcessContextOperation(std::int32_t, std::uint32_t, void*) {}
  virtual std::uint8_t PrepareProcessingContext(void* context);
  // What a block with a caller's context answers (the codes callers compare with).
  enum ContextResult : std::int32_t {
    ContextProcessed = 0,
    // Not run: the module is bypassed and skipped while bypassed.
    ContextSkipped = 1,
    // Not run: no context of its own, a stale or short context, or a failure inside.
    ContextRefused = 3,
  };
  virtual std::int32_t ProcessWithContext(void*, float**, std::int32_t) { return ContextRefused; }
  // The size of one more caller's context (0: the plug-in keeps none); with storage a context
  // deriving from YPerInstanceContext is built there, in at most capacity bytes.
  virtual std::int32_t GetProcessingContextSize(void*, std::int32_t) { return 0; }
  // The operation a container passes on to every contained plug-in for its contexts; nothing here.
  virtual void ForwardContextOperation(std::int32_t) {}
  // The host table rebuilt under the top-level plug-in's locks, without showing the log.
  virtual void RefreshParameters() { RefreshParameters(*this, false); }
  virtual bool PrepareEditor() { return false; }
  // The editor layer's product makes the editor root; there is none at this level.
  virtual YPluginEditorRoot* CreateEditorRoot(void*, const YString&) { return nullptr; }
  void UpdateEditorLayout() override;
  virtual void OnEditorClosing() {}
  // Whether the plug-in class has an editor at all; the adapters announce one to hosts only then.
  virtual bool OffersEditor() const { return false; }
  // The current program's name; none in the base.
  virtual YString GetProgramName() const { return YString(); }
  // The name of a MIDI key on a channel; the base names none.
  virtual bool GetMidiKeyName(std::int32_t, std::int32_t, YString&) { return false; }
  virtual void ReportGainSignals(YAudioPlugin* source, const float* const* buffers, std::int32_t samples,
                                 std::int32_t channels);
  virtual void ReportLevelSignals(YAudioPlugin* source, const float* const* buffers, std::int32_t samples,
                                  std::int32_t channels);

  // The sub-block loop of one block: the block is cut at the times of due MIDI events and of
  // automation points and into pieces no longer than the sub-block limits; each piece runs through
  // ProcessAudio with the automated values at its end. Audio thread, under the plug-in's locks.
  void ProcessSubBlocks(float** inputs, float** outputs, std::int32_t samples);
  // Dispatches the MIDI events due at the start of the next sub-block and returns its length: at
  // most samples, cut at the next event and, after a dispatch and when asked, at the next
  // automation point; the queued times move on by that length.
  std::int32_t NextSubBlockLength(std::int32_t samples, bool limitByAutomation);
  // The two sub-block limits from the activity of the LFOs and multiparameters, the
  // "MaxLFOBlockSize" option and processingUnit.
  virtual void UpdateSubBlockSizes();
  // Lists the multiparameters that switch, trigger or meter into the room the creation made.
  void FindModalMultiParameters();
  // FindModalMultiParameters again when some multiparameter's mode was written since the last look.
  void FollowMultiParameterModes();

  // The MIDI input, on the thread that dispatches MIDI (the audio thread in a block): notes and
  // the sustain pedal go through the arpeggiator while it is on; notes, pressure, pitch bend and
  // controllers drive the host rows of the MIDI and note controllers. Nothing here allocates but
  // the release message a Trigger controller queues (into the queue the set-up reserved).
  void ProcessNote(YMIDINoteEvent& note) override;
  void ProcessNoteEvent(YMIDINoteEvent& note, bool perform) override;
  void ProcessSustainEvent(std::int32_t offset, double position, std::int32_t channel, bool down,
                           double value) override;
  void ProcessAftertouch(YMIDINoteEvent& pressure) override;
  void ProcessPitchBend(std::int32_t offset, double position, std::int32_t channel, double value) override;
  bool ProcessMIDIController(std::int32_t offset, double position, std::int32_t channel, std::uint8_t controller,
                             double value) override;
  // One controller's value x (0 to 1) onto its target row: toggled, triggered or mapped by its
  // range mode. number is the controller message's number, -1 for other sources: only a
  // controller message queues the release of a Trigger press.
  void ApplyMIDIController(YMIDIControllerFeature& controller, double x, std::int32_t channel, std::int32_t number);
  // The source a controller's setting stands for: a main controller (135 to 150) replaced by the
  // plug-in's table once; anything that is no source (above 150) gives -1, which matches nothing.
  std::int32_t GetEffectiveSource(std::int32_t source) const;
  // The host rows of the first 32 MIDI controllers and the first 32 note controllers.
  void RegisterControllerParameters();
  // Whether a controller with the channel setting (0 any, 1 to 16 one) takes a controller,
  // pressure or bend message of the channel: with SingleChannel, "any" follows the last note-on.
  bool TakesControllerChannel(std::int32_t setting, std::int32_t channel) const;
  // A note controller's value onto a valid row: scheduled live, set, and echoed as from MIDI.
  void ApplyLive(std::int32_t row, double value);

  // Queues a 4-byte MIDI message at a sample offset of the block to come (with "MIDIThru" it is
  // sent on at once as well). From 1024 waiting events on only note-offs and controller values of 0
  // are queued, up to 2048; the queue grows only off the audio thread. Any thread; it
  // holds processingLock shared, so a set-up never empties the queue under it: inside a block it
  // enters the block's hold, on the audio thread between blocks it only tries it (busy: dropped).
  void ScheduleMIDIEvent(std::int32_t time, const std::uint8_t* message);
  // To the host at the offset within the block; dropped without an interface.
  void SendMIDIEvent(std::int32_t time, const std::uint8_t* message) override;
  std::int32_t GetPendingMIDIEventCount() const { return midiPendingCount; }
  // Drops every waiting event; under processingLock.
  void ClearMIDIQueue() {
    midiPendingCount = 0;
    ++midiQueueResets;
  }
  // Orders the waiting events by time, events of equal times as they were queued.
  void SortMIDIQueue();

  // The frame of one sub-block: the built-in features' preparation, OnSetupApplied once after a
  // set-up, ProcessSignal, then the analysis feed. Nothing raised there leaves it.
  void ProcessAudio(float** inputs, float** outputs, std::int32_t samples);
  void ProcessAudio_Prepare(float** inputs, std::int32_t samples);
  void ProcessAudio_Finish(std::int32_t samples);
  // Hands each analysis slot's captured samples to its analyzer and tuner, then empties the slot;
  // skipped while the analysis host's lock is busy.
  void FeedAnalyzers();
  // GUI thread: the LFO displays and the analyzer displays while the editor is open, then a
  // pending relayout (which replaces a pending refresh) or refresh.
  void ProcessUpdate() override;
  void RefreshAnalyzerDisplays();
  // Off the audio thread (the set-up): sizes what the sub-block road uses for blocks of up to
  // maximumSamples (the MIDI queue, the pointer copies, the gain buffers), so it never allocates.
  void ReserveProcessingStorage(std::int32_t maximumSamples);
  // Off the audio thread (the set-up): sizes the audio lane for the points of the host's largest
  // block. A contained module's lane starts with room for two changes of each of its rows: what
  // its container passes on and finds it full waits in the container's inbox, and the storage step
  // grows the lane for the host's largest block (GrowAudioLane).
  void ReserveAudioLane(std::int32_t largestHostBlock);
  // The storage step of a contained module whose lane a block found full: room for a block of
  // points at every sample of the host's largest block with a ring's drain on top, which its
  // container's next block start takes over.
  void GrowAudioLane();
  // The largest block the host gives the outermost plug-in.
  std::int32_t GetLargestHostBlock() const;


  // Who hands a block on: the façade of the plug-in a host plays, or a container's chain inside
  // one of its sub-blocks.
  enum class BlockEntry : std::uint8_t { Host, Contained };
  // The one block road: the block's locks only tried, the inbox, the block frame (ProcessSlice),
  // the output bound and the latency re-check countdown. The host's block also serves a save's
  // settle request; the façade hands on blocks no longer than the set-up's, and a caller's longer
  // block runs as consecutive slices. A contained module's container took the inbox at its block
  // start, so the module takes only what reached it since; the container's sub-blocks never pass
  // the module's processing unit, so its piece is not cut again.
  std::int32_t ProcessBlock(float** inputs, float** outputs, std::int32_t n, const YTransportRecord& transport,
                            BlockEntry entry = BlockEntry::Host);
  // The deferred latency re-check's countdown, by a block of n host samples; when it runs out the
  // re-check becomes due for the interface timer.
  void CountDownRecheck(std::int32_t n);
  // A host's block that this plug-in did not process (a load held its settings, or a stand-in
  // played it) still ran: the next load and other threads' sets go by it. On the blocks' thread.
  void MarkBlockPlayedAround() { MarkBlockRan(false); }
  // The host's transport into transportRecord, with what the host left out filled in.
  void UpdateTransport(const YTransportRecord& source);
  // ProcessWithContext under the plug-in's locks, both only tried: a busy settings lock gives
  // silence, a busy processing lock leaves the outputs as the caller filled them.
  std::int32_t ProcessWithContextLocked(void* context, float** outputs, std::int32_t n, bool countCaller);
  // Everything around the sub-block loop, under the locks: transport, bypass switch, unprocessed
  // channels, dry copy, oversampling, gain compensation, limiter, bypass mix.
  void ProcessOversampled(float** inputs, float** outputs, std::int32_t n, const YTransportRecord& transport);
  // The channel-mode routing around the sub-block loop: Route before the first sub-block (it may
  // replace the arrays with routed copies), Complete after the last, given the arrays Route saw.
  void RouteChannelModes(float**& inputs, float**& outputs, std::int32_t n);
  void CompleteChannelModes(float** unroutedInputs, float** unroutedOutputs, std::int32_t n);
  // Whether the routing of a block of n runs the two-channel modes, and whether it reads the first
  // input bus into its own copy, so that the processing never reads the caller's first bus.
  bool RoutesTwoChannels(std::int32_t n, std::int32_t inputBuses) const;
  bool RoutesIntoCopy(std::int32_t n, std::int32_t inputBuses) const;
  // The dry signal into the outputs, crossfading while the bypass switch moves.
  void ApplyBypass(float** inputs, float** outputs, std::int32_t n, bool useDelayLines);
  // Channels from processedChannelCount up of every bus: their inputs (delayed with the latency
  // when asked and lines exist), silence on output buses without an input bus.
  void PassUnprocessedChannels(float** inputs, float** outputs, std::int32_t n, bool useDelayLines);

  // Sleep on silence.
  bool IsSleepPermitted() const;
  bool AreInputsSilent(float* const* inputs, std::int32_t n) const;
  // A slept block: silence out; transport, multiparameters and arpeggiator advanced when the
  // settings lock is free, and so those of the contained plug-ins, which sleep with it.
  void ProcessSleptBlock(float** outputs, std::int32_t n, const YTransportRecord& transport);
  // A slept block of n samples at this plug-in's processing rate for each contained plug-in.
  virtual void ProcessContainedSleptBlocks(std::int32_t, const YTransportRecord&) {}
  void WakeUp();
  // After a processed block: true when the plug-in is now asleep.
  bool UpdateSleepState(float* const* inputs, float* const* outputs, std::int32_t n);

  // The set-up under both locks (op 23): rates, channel layout, oversampler, features, limiter,
  // MIDI state, latency lines, sleep state, analyzers, then the base set-up.
  void Setup_Locked() override;
  // Computes, stores and reports the latency, the plug-in's follow-up, and marks the report.
  void LatencyChanged();
  // The editor's panic: the channel set-up prepared again, the latency computed and reported, the
  // playing state reset, all under the settings and processing locks. The editor never waits for
  // them: while a block or a set-up holds one the panic stays asked for, and the editor's update
  // runs it once both are free. GUI thread.
  void Panic();
  // Runs an asked-for panic when both locks are free; true when it ran.
  bool ApplyRequestedPanic();
  bool IsPanicRequested() const { return panicRequested.load(std::memory_order_acquire); }
  // The deferred re-check: false when the plug-in refuses (RefreshLatency); rebuilds the latency
  // lines when the latency changed (or with force).
  bool RecheckLatency(bool rebuild, bool force);
  // Hands a contained plug-in the container's processing configuration.
  void InheritSetup(YAudioPlugin& contained, bool setUp);
  // The editor's analyzers and tuners for the processing rate; without force only while the
  // analysis display is active.
  void SetupAnalyzers(bool force);
  // The prepared block length in host samples (the block maximum, at least 1024).
  std::int32_t GetPreparedLength() const { return std::max(maximumBlockLength, kMinimumPreparedLength); }

  // Oversampling factor, latency and tail.
  static void SetOversamplingFactor(YAudioPlugin& plugin, std::int32_t factor);
  static std::int32_t OversamplingIndexFor(std::int32_t factor);
  // Makes the oversampler on first use; with configure (under the processing lock) sets its rate,
  // factor and mode, the event time line and the per-channel states.
  void EnsureOversampler(bool configure);
  // The latency the host hears of: GetLatency at the host rate (plus the oversampler's delay), or
  // 0 with reporting off.
  std::int32_t GetProcessingLatency();
  // What hosts read of the latency and of the tail in host samples (-1: none declared), from any
  // thread and without a lock: the set-up, the latency checks and the interface timer publish
  // them (PublishReportedTimes, under the locks they hold or take).
  std::int32_t GetReportedLatency() const;
  std::int32_t GetReportedTailLength() const;
  void PublishReportedTimes();
  // The interface timer's publication: while blocks run the next block's start publishes (a block
  // meets no lock of the timer's then); otherwise the caller does.
  void RefreshReportedTimes();
  // The latency hosts read published at once, without the lock a block needs; the tail as
  // RefreshReportedTimes publishes it.
  void PublishChangedLatency();
  std::int32_t ComputeTailLength();
  // Records the latency and sizes the four lists of latency lines (silenced), under the blocks'
  // locks.
  void UpdateLatencyBuffers();
  // The same off the blocks' locks: the lines are made on the caller's thread and exchanged at a
  // block's start (or under the processing lock while no block runs).
  void ExchangeLatencyStorage();
  // The editor root the plug-in owns from now on (null: none); the one before is deleted.
  void SetEditorRoot(std::unique_ptr<YPluginEditorRoot> root);
  // The arpeggiator the plug-in owns from now on (null: none).
  void SetArpeggiator(std::unique_ptr<YPluginFeature> feature) { arpeggiator = std::move(feature); }
  // Releases what other parts of the plug-in hold of the editor, then deletes the editor root; the
  // contents go also when there is no root.
  void DestroyPluginWindow();
  // A new editor root made ready to be shown: focused, fitted to the screen where the module and
  // the options ask for it, and laid out.
  void ShowEditorWindow();
  // The editor-side objects that other parts of the plug-in hold, released under the editor lock.
  virtual void DestroyEditorContents();
  // Makes the editor root once (PrepareEditor, then CreateEditorRoot); true when one exists.
  bool CreateEditor();
  // Makes the root's native window, a child window unless topLevel.
  void PrepareEditorWindow(bool topLevel);
  // Records whether the host shows the editor; closing detaches and destroys the native window and
  // keeps the root.
  void SetEditorOpen(bool open);
  // Only the record of SetEditorOpen, the root's native window left alone. It is the host's: a
  // view inside the host's editor reads it and neither sets nor clears it.
  void MarkEditorOpen(bool open) { sharedContext[1]->editorOpen = open; }
  bool IsEditorOpen() const { return sharedContext[0]->editorOpen; }
  // Whether anything reads the meters: the open editor, or a host that read a multiparameter's
  // row in the last two seconds of audio. Meter multiparameters follow their targets only then;
  // each reads its target afresh, so the first block after a read gives the reader its value.
  bool AreMetersRead() const;
  // A host read the row of parameter (any thread): a multiparameter's row, or an output row (a
  // module's meter), keeps the meters going.
  void NoteHostRowRead(const YParameterBase* parameter);

  YAudioPluginBase* GetContainerPlugin() const override { return parent; }
  // An editor root that is open, in a plug-in that may show the log.
  bool MayShowReplacementLog() const override;

  // Rebuilds the plug-in's host table (event 1, RebuildParameterTable, event 2) holding the
  // top-level plug-in's table, settings and processing locks, with its hostSendDepth raised so
  // nothing travels to the host meanwhile; both are restored however it ends. With showLog the
  // top-level log starts empty and is shown afterwards, so it holds what this refresh translated.
  static void RefreshParameters(YAudioPlugin& plugin, bool showLog);
  // The plug-in at the end of the parent links.
  YAudioPlugin& GetTopLevelPlugin();
  // Counts a load of the tree in progress in (+1) or out (-1), on the outermost plug-in.
  void AdjustStoreDepth(std::int32_t delta) { storeDepth += delta; }

  void AttachChildPlugin(YAudioPlugin* child, bool attachEvents);
  void CreateChildLocks(YAudioPlugin* child);
  // Makes count multiparameters, index 0 to count - 1, owned by the plug-in for its life.
  void CreateMultiParameters(std::int32_t count);
  // Under "MultiParameters", one child "MultiParameter<index>" per multiparameter: saving writes
  // those in use, loading reads those whose child exists; the settings of all first, then their
  // targets.
  void StoreMultiParameters(const YStoreContext& context);

  // The whole state into or out of a tree: stored parameters, "Version", the global settings
  // (not in presets), multiparameters, LFOs, controllers, arpeggiator and parameter lock (not for
  // a module), then the processing options. A load ends with the set-up.
  void Store(const YStoreContext& context) override;
  // Before a load: every multiparameter and LFO loses its links (the controller store resets the
  // controllers the tree lacks). Nothing when saving.
  void PrepareLoad(const YStoreContext& context);
  // The instance's own settings that never travel with presets: channel mode, bypass switches,
  // oversampling, latency reporting, sleep on silence, the controller slots.
  virtual void StoreGlobal(const YStoreContext& context);
  // "MC1" to "MC16": the sixteen global controller slots.
  void StoreGlobalControllers(const YStoreContext& context);
  // "MaxLFOBlockSize", "Parallelization", "SampleAccurateEvents", "MIDIThru", "Sinc" and
  // "SynchronizePhase", each under its own condition.
  void StoreProcessingOptions(const YStoreContext& context);
  // "NoteControllersEnabled", "ControllersEnabled" and the items "Controllers" (with
  // "DoNotLoadFromPresets" and "SingleChannel") and "NoteControllers" on the plug-in's item, one
  // "Controller<n>" or "NoteController<n>" per controller with a target; a load resets the
  // controllers the tree lacks. A preset loaded while "DoNotLoadFromPresets" is on leaves the
  // MIDI controllers and their switch as they are: they only find their rows again.
  virtual void StoreControllers(const YStoreContext& context);
  // The controller code of slot 0..15 as the MIDI sources may use it: a stored code outside 0..150
  // counts as 135, no source.
  std::int32_t GetGlobalController(std::int32_t slot) const;

  // Stores or loads the plug-in's whole state under its locks (none when saving): locked
  // parameters keep their values, nothing is echoed to the host meanwhile and the host table is
  // rebuilt once at the end. After a load of an initialised plug-in the undo history is empty,
  // the plug-in is set up again and the host hears every value. A failure inside the plug-in's
  // store ends it quietly; everything taken or raised is restored on every way out.
  static void StoreLock(YAudioPlugin& plugin, const YStoreContext& context);
  // StoreLock for a contained plug-in with a context of its container's tree: the contained
  // plug-in reads its whole settings, global settings and parameter lock included, even from a
  // preset, unless the randomizer marked the tree to load as a preset all the way down
  // (kRandomLoadNestedMark).
  static void StoreNested(YAudioPlugin& plugin, const YStoreContext& context);
  // Once the outermost load has ended: one "Errors" dialog with the resources that were not found.
  static void ReportMissingResources(YAudioPlugin& plugin);
  // Fits the stored editor size, scaled by the editor's style, into the work area (and with
  // keepMinimum to at least the editor's minimum size) and asks the editor root for it.
  static void UpdateEditorSize(YAudioPlugin& plugin, bool keepMinimum);
  // The two passes of StoreMultiParameters, each on its own: a multiparameter whose child the tree
  // lacks is reset by a load; the second pass also deletes an empty "MultiParameters" and rebuilds
  // which multiparameters drive which through their expressions.
  void StoreMultiParameterSettings(const YStoreContext& context);
  void StoreMultiParameterTargets(const YStoreContext& context);
  // The block step of every multiparameter on the audio thread, for a block of samples: meters
  // read back (while something reads them), ramps start, glides and ramps move.
  void ProcessMultiParameters(std::int32_t samples);
  // The same for the modal multiparameters alone (switches, triggers, meters: FindModalMultiParameters),
  // while the others rest at their values and owe nothing.
  void ProcessModalMultiParameters(std::int32_t samples);
  // A block's multiparameter step: every one while one glides or a look is due
  // (MarkMultiParameterLookDue), else the modal ones when modal, else none.
  void StepMultiParametersOfBlock(std::int32_t samples, bool modal);
  // The top-level block's count of the meters' read window (AreMetersRead), before its modules run.
  void CountMeterReads(std::int32_t samples);
  // A block's start: the lists make the values their proxy rows left waiting, and the posts their
  // blocks owe.
  void TakeWaitingListValues();
  // Before a host's save: what the next blocks would play becomes the state at once (the inbox
  // taken, the rows' ramps, the glides and the bypass fade ended, here and in every contained
  // plug-in), so that the state saved is the state that plays, and a reopened instance plays it
  // from its first block as this one does. On the thread that runs the blocks it is done here;
  // from another thread while blocks run, the next block does it at its end and the call waits
  // for that block a bounded time.
  void SettleBeforeSave();
  // The settling, by the holder of the block's locks on the thread that runs the blocks.
  void Settle();
  // A contained plug-in's settling, under its own locks when they are free.
  void SettleIfFree();
  virtual void SettleContained() {}

  // YParameterOwner: the multiparameters and what they read of the plug-in.
  std::int32_t GetMultiParameterCount() const override { return multiParameters.GetCount(); }
  double GetMultiParameterValue(std::int32_t index) const override;
  YDependantList* GetMultiParameterDependants(std::int32_t index) override;
  YMultiParameter* GetMultiParameter(std::int32_t index) override;
  YMultiParameterHostOptions GetMultiParameterHostOptions() const override;
  bool IsAdvancedView() const override { return advancedView; }
  bool IsMultiParameterHideSwitchOn() const override { return hideSwitch != nullptr && *hideSwitch; }
  // The multiparameters that hide with the plug-in's switch hide while it is bypassed.
  void HideMultiParametersWhileBypassed() { hideSwitch = &bypassValue; }
  double GetSampleRate() const override { return sampleRate; }
  bool IsMultiParameterStepless() const override { return multiParameterStepless; }
  bool GetMultiParameterSameRowDefault() const override { return multiParameterSameRowDefault; }
  void SetMultiParametersNeedBlocks(bool on) override { multiParametersNeedBlocks = on; }
  void MarkListValuesWaiting() override { listValuesWaiting.store(true, std::memory_order_release); }
  void MarkMultiParameterLookDue() override { multiParameterLookDue.store(true, std::memory_order_release); }
  void CreateLFOs(std::int32_t count);
  void CreateMIDIControllers(std::int32_t count);
  void CreateNoteControllers(std::int32_t count);
  // Keeps the first n oversampler states; with detachOnly the dropped ones are not deleted.
  void ShrinkOversamplerStates(std::int32_t n, bool detachOnly);

  // The menu item a plug-in stands as: its display name, coloured while bypassed; choosing it
  // toggles "Bypass".
  YCaptionRef GetItemCaption() const override;
  bool OnItemChosen() override;

  bool IsBypassed() const { return bypassValue; }
  bool IsOffline() const { return (processingModeFlags & Offline) != 0; }

  // The plug-in's state as the rest of the program reads and changes it.
  FeatureSettings& GetFeatures() { return features; }
  const FeatureSettings& GetFeatures() const { return features; }
  std::int32_t GetOversamplingNormalValue() const { return oversamplingNormalValue; }
  void SetOversamplingNormalValue(std::int32_t value) { oversamplingNormalValue = value; }
  std::int32_t GetOversamplingOfflineValue() const { return oversamplingOfflineValue; }
  void SetOversamplingOfflineValue(std::int32_t value) { oversamplingOfflineValue = value; }
  bool GetHqOversamplingValue() const { return hqOversamplingValue; }
  void SetHqOversamplingValue(bool value) { hqOversamplingValue = value; }
  void SetBypassValue(bool value) { bypassValue = value; }
  YOversamplingParameter& GetOversamplingNormal() { return oversamplingNormal; }
  const YOversamplingParameter& GetOversamplingNormal() const { return oversamplingNormal; }
  YOversamplingParameter& GetOversamplingOffline() { return oversamplingOffline; }
  const YOversamplingParameter& GetOversamplingOffline() const { return oversamplingOffline; }
  YBoolParameter& GetHqOversampling() { return hqOversampling; }
  const YBoolParameter& GetHqOversampling() const { return hqOversampling; }
  YBoolParameter& GetBypass() { return bypass; }
  const YBoolParameter& GetBypass() const { return bypass; }
  std::uint8_t GetAgc() const { return agc; }
  void SetAgc(std::uint8_t value) { agc = value; }
  std::uint8_t GetLimiter() const { return limiter; }
  void SetLimiter(std::uint8_t value) { limiter = value; }
  std::uint8_t GetAuditionDifference() const { return auditionDifference; }
  void SetAuditionDifference(std::uint8_t value) { auditionDifference = value; }
  std::uint8_t GetSmartBypass() const { return smartBypass; }
  void SetSmartBypass(std::uint8_t value) { smartBypass = value; }
  std::uint8_t GetRandomizerCompensation() const { return randomizerCompensation; }
  void SetRandomizerCompensation(std::uint8_t value) { randomizerCompensation = value; }
  std::uint8_t GetEnableLatencyReporting() const { return enableLatencyReporting; }
  void SetEnableLatencyReporting(std::uint8_t value) { enableLatencyReporting = value; }
  std::uint8_t GetParallelization() const { return parallelization; }
  std::uint8_t GetSleepOnSilence() const { return sleepOnSilence; }
  void SetSleepOnSilence(std::uint8_t value) { sleepOnSilence = value; }
  SurroundSettings& GetSurroundSettings() { return surroundSettings; }
  const SurroundSettings& GetSurroundSettings() const { return surroundSettings; }
  const YHostInformation* GetHostInformation() const { return hostInformation; }
  void SetHostInformation(const YHostInformation* value) { hostInformation = value; }
  YAudioPlugin* GetParentPlugin() const { return parent; }
  void SetParentPlugin(YAudioPlugin* value) { parent = value; }
  std::int32_t GetIndexInParent() const { return indexInParent; }
  void SetIndexInParent(std::int32_t value) { indexInParent = value; }
  double GetHostSampleRate() const { return hostSampleRate; }
  void SetHostSampleRate(double value) { hostSampleRate = value; }
  // Relaxed: a block whose locks are busy reads it (the bus layout) while a set-up on another
  // thread writes it.
  std::int32_t GetBusChannelCount() const { return RelaxedLoad(busChannelCount); }
  void SetBusChannelCount(std::int32_t value) { RelaxedStore(busChannelCount, value); }
  std::int32_t GetProcessedChannelCount() const { return processedChannelCount; }
  std::int32_t GetChannelModeSetting() const { return channelModeSetting; }
  void SetChannelModeSetting(std::int32_t value) { channelModeSetting = value; }
  std::int32_t GetChannelMode() const { return channelMode; }
  std::uint8_t GetProcessingModeFlags() const { return processingModeFlags; }
  void SetProcessingModeFlags(std::uint8_t value) { processingModeFlags = value; }
  std::int32_t GetMaximumBlockLength() const { return maximumBlockLength; }
  void SetMaximumBlockLength(std::int32_t value) { maximumBlockLength = value; }
  std::int32_t GetProcessingUnit() const { return processingUnit; }
  void SetProcessingUnit(std::int32_t value) { processingUnit = value; }
  std::int32_t GetSubBlockMaximum() const { return subBlockMaximum; }
  void SetSubBlockMaximum(std::int32_t value) { subBlockMaximum = value; }
  std::int32_t GetRampLimit() const { return rampLimit; }
  void SetRampLimit(std::int32_t value) { rampLimit = value; }
  std::int32_t GetSubBlockOffset() const { return subBlockOffset; }
  void SetSubBlockOffset(std::int32_t value) { subBlockOffset = value; }
  std::int32_t GetBlockLength() const { return blockLength; }
  void SetBlockLength(std::int32_t value) { blockLength = value; }
  std::uint8_t GetBypassState() const { return bypassState; }
  void SetBypassState(std::uint8_t value) { bypassState = value; }
  float GetBypassCrossfade() const { return bypassCrossfade; }
  void SetBypassCrossfade(float value) { bypassCrossfade = value; }
  std::int32_t GetReportedPluginLatency() const { return reportedPluginLatency.load(); }
  void SetReportedPluginLatency(std::int32_t value) { reportedPluginLatency.store(value); }
  std::int32_t GetRecheckCountdown() const { return recheckCountdown.load(); }
  void SetRecheckCountdown(std::int32_t value) { recheckCountdown.store(value); }
  bool GetRecheckDue() const { return recheckDue.load(); }
  void SetRecheckDue(bool value) { recheckDue.store(value); }
  std::int32_t GetSleepCountdown() const { return sleepCountdown; }
  std::uint8_t GetSleepFlags() const { return sleepFlags; }
  void SetSleepFlags(std::uint8_t value) { sleepFlags = value; }
  YOwnedPointerArray<OversamplerState>& GetOversamplerStates() { return oversamplerStates; }
  const YOwnedPointerArray<OversamplerState>& GetOversamplerStates() const { return oversamplerStates; }
  YOversampler* GetOversampler() const { return oversampler.get(); }
  DelayLines& GetExtraChannelDelayLines() { return extraChannelDelayLines; }
  const DelayLines& GetExtraChannelDelayLines() const { return extraChannelDelayLines; }
  DelayLines& GetDryDelayLines() { return dryDelayLines; }
  const DelayLines& GetDryDelayLines() const { return dryDelayLines; }
  DelayLines& GetChannelModeDelayLines() { return channelModeDelayLines; }
  const DelayLines& GetChannelModeDelayLines() const { return channelModeDelayLines; }
  DelayLines& GetDifferenceDelayLines() { return differenceDelayLines; }
  const DelayLines& GetDifferenceDelayLines() const { return differenceDelayLines; }
  YEventOf<MIDIParameterRecord>& GetMIDIParameterEvent() { return MIDIParameterEvent; }
  const YEventOf<MIDIParameterRecord>& GetMIDIParameterEvent() const { return MIDIParameterEvent; }
  YOwnedPointerArray<YMultiParameter>& GetMultiParameters() { return multiParameters; }
  const YOwnedPointerArray<YMultiParameter>& GetMultiParameters() const { return multiParameters; }
  bool GetMultiParametersNeedBlocks() const { return multiParametersNeedBlocks; }
  YMultiParameterHostOptions& GetOwnMultiParameterHostOptions() { return multiParameterHostOptions; }
  const YMultiParameterHostOptions& GetOwnMultiParameterHostOptions() const { return multiParameterHostOptions; }
  YOwnedPointerArray<YPluginFeature>& GetLfos() { return lfos; }
  const YOwnedPointerArray<YPluginFeature>& GetLfos() const { return lfos; }
  std::uint8_t GetLfosEnabled() const { return lfosEnabled; }
  void SetLfosEnabled(std::uint8_t value) { lfosEnabled = value; }
  std::int32_t* GetGlobalControllers() { return globalControllers; }
  std::int32_t const* GetGlobalControllers() const { return globalControllers; }
  YOwnedPointerArray<YPluginFeature>& GetMidiControllers() { return midiControllers; }
  const YOwnedPointerArray<YPluginFeature>& GetMidiControllers() const { return midiControllers; }
  YOwnedPointerArray<YPluginFeature>& GetNoteControllers() { return noteControllers; }
  const YOwnedPointerArray<YPluginFeature>& GetNoteControllers() const { return noteControllers; }
  std::uint8_t GetControllersEnabled() const { return controllersEnabled; }
  void SetControllersEnabled(std::uint8_t value) { controllersEnabled = value; }
  std::uint8_t GetNoteControllersEnabled() const { return noteControllersEnabled; }
  void SetNoteControllersEnabled(std::uint8_t value) { noteControllersEnabled = value; }
  std::int32_t GetLastNoteOnChannel() const { return lastNoteOnChannel; }
  void SetLastNoteOnChannel(std::int32_t value) { lastNoteOnChannel = value; }
  std::int32_t GetHeldNoteCount() const { return heldNoteCount; }
  std::uint8_t GetDoNotLoadControllersFromPresets() const { return doNotLoadControllersFromPresets; }
  void SetDoNotLoadControllersFromPresets(std::uint8_t value) { doNotLoadControllersFromPresets = value; }
  std::uint8_t GetSingleChannelControllers() const { return singleChannelControllers; }
  void SetSingleChannelControllers(std::uint8_t value) { singleChannelControllers = value; }
  YParameterLock* GetParameterLock() const { return parameterLock.get(); }
  YPluginFeature* GetArpeggiator() const { return arpeggiator.get(); }
  YPluginEditorRoot* GetEditorRoot() const { return editorRoot.get(); }
  std::int32_t GetEditorWidth() const { return editorWidth; }
  // The editor's size is stored with the state: a resize is a change of it.
  void SetEditorWidth(std::int32_t value) {
    editorWidth = value;
    NoteStateChange();
  }
  std::int32_t GetEditorHeight() const { return editorHeight; }
  void SetEditorHeight(std::int32_t value) {
    editorHeight = value;
    NoteStateChange();
  }
  bool GetEditorSizePending() const { return editorSizePending; }
  void SetEditorSizePending(bool value) { editorSizePending = value; }
  YOwnedPointerArray<YAlignedArray<float, 0>>& GetGainBuffers() { return gainBuffers; }
  const YOwnedPointerArray<YAlignedArray<float, 0>>& GetGainBuffers() const { return gainBuffers; }
  YArray<float*, 0>& GetGainBufferPointers() { return gainBufferPointers; }
  const YArray<float*, 0>& GetGainBufferPointers() const { return gainBufferPointers; }
  std::int32_t GetGainChannelCount() const { return gainChannelCount; }
  std::uint8_t GetLfosActive() const { return lfosActive; }
  std::uint8_t GetMultiParametersMetering() const { return multiParametersMetering; }
  void SetLfosActive(std::uint8_t value) { RelaxedStore(lfosActive, value); }
  YAnalysisHost* GetAnalysisHost() const { return analysisHost; }
  void SetAnalysisHost(YAnalysisHost* value) { analysisHost = value; }
  std::uint8_t GetPendingGUIWork() const { return pendingGUIWork.load(); }
  void SetPendingGUIWork(std::uint8_t value) { pendingGUIWork.store(value); }
  std::int32_t GetStoreDepth() const { return storeDepth; }
  YStringList& GetMissingResources() { return missingResources; }
  const YStringList& GetMissingResources() const { return missingResources; }
  YModulationDefaults* GetModulationDefaults() const { return modulationDefaults; }

  // Bits of pendingGUIWork.
  enum PendingGUIWorkBits : std::uint8_t { RefreshPending = 1 << 0, RelayoutPending = 1 << 1 };
  // Asks the GUI thread's next update for a refresh or a relayout; any thread.
  void RequestGUIWork(std::uint8_t bits) { pendingGUIWork.fetch_or(bits, std::memory_order_acq_rel); }

 protected:
  FeatureSettings features;
  std::int32_t oversamplingNormalValue = 0;
  std::int32_t oversamplingOfflineValue = 0;
  bool hqOversamplingValue = true;
  bool bypassValue = false;
  YOversamplingParameter oversamplingNormal{oversamplingNormalValue};
  YOversamplingParameter oversamplingOffline{oversamplingOfflineValue};
  YBoolParameter hqOversampling{hqOversamplingValue};
  YBoolParameter bypass{bypassValue};

  // The global settings.
  std::uint8_t agc = 0;
  std::uint8_t limiter = 0;
  std::uint8_t auditionDifference = 0;
  std::uint8_t smartBypass = 1;
  std::uint8_t randomizerCompensation = 1;
  std::uint8_t enableLatencyReporting = 1;
  std::uint8_t parallelization = 1;
  std::uint8_t sleepOnSilence = 1;

  SurroundSettings surroundSettings;

  const YHostInformation* hostInformation = nullptr;
  YAudioPlugin* parent = nullptr;
  std::int32_t indexInParent = -1;
  double hostSampleRate = 0.0;
  std::int32_t busChannelCount = 2;
  std::int32_t processedChannelCount = 2;
  std::int32_t channelModeSetting = 0;
  std::int32_t channelMode = 0;
  std::int32_t channelModeSignalCount = 0;
  std::int32_t enabledSurroundChannels = 0;
  std::uint8_t processingModeFlags = 0;
  double outputClipLevel = -1.0;
  std::int32_t maximumBlockLength = 1024;
  // What the last whole set-up was made for: the host's rate, block maximum, channels and mode,
  // and the bypass it starts the audio in; none before the first.
  struct SetupInputs {
    double hostRate = 0.0;
    std::int32_t maximumBlock = 0;
    std::int32_t busChannels = 0;
    std::uint8_t modeFlags = 0;
    bool bypassed = false;
    bool operator==(const SetupInputs&) const = default;
  };
  SetupInputs CurrentSetupInputs() const {
    return {hostSampleRate, maximumBlockLength, busChannelCount, processingModeFlags, bypassValue};
  }
  std::optional<SetupInputs> setUpFor;
  std::int32_t processingUnit = 1024;
  std::int32_t subBlockMaximum = 1024;
  std::int32_t rampLimit = 256;
  std::int32_t processingLatency = 0;
  std::int32_t subBlockOffset = 0;
  std::int32_t blockLength = 0;
  double processingRate = 0.0;
  std::uint8_t bypassState = 0;
  float bypassCrossfade = 1.0f;
  std::uint8_t agcCopy = 0;
  std::atomic<std::int32_t> reportedPluginLatency{0};
  // Written by the audio thread and by the latency handlers of other threads.
  std::atomic<std::int32_t> recheckCountdown{-1};
  // Set by a block whose re-check countdown ran out; the interface timer runs the re-check.
  std::atomic<bool> recheckDue{false};
  // A panic the editor asked for that found a lock busy.
  std::atomic<bool> panicRequested{false};
  std::int32_t sleepCountdown = 0;
  std::uint8_t sleepFlags = 0;
  YOwnedPointerArray<OversamplerState> oversamplerStates;
  std::unique_ptr<YOversampler> oversampler;
  // The latency at the processing rate as the last latency update found it.
  std::int32_t latencyAtProcessingRate = 0;
  double lastMusicalPosition = -1.0;
  // The processing road's lists of latency lines: host-rate for unprocessed host channels and
  // the dry signal, processing-rate for channels the mode passes through and the difference.
  DelayLines extraChannelDelayLines;
  DelayLines dryDelayLines;
  DelayLines channelModeDelayLines;
  DelayLines differenceDelayLines;
  std::uint8_t limiterEnabled = 0;
  YOutputLimiter outputLimiter;
  // Set up by the latency updates; only while agcCopy is on.
  std::unique_ptr<YLoudnessMatcher> gainCompensation;
  std::atomic<std::uint32_t> latencyStorageGeneration{0};
  // The factor the oversampler was last configured for and its latency then (host samples).
  std::atomic<std::int32_t> preparedFactor{0};
  std::atomic<std::int32_t> preparedOversamplerLatency{0};
  YProcessingBuffers buffers;
  // Where this plug-in's modules keep the samples of their processing buffers, one block for all.
  YModuleScratchSlot moduleBuffers;
  // Callers of the processing road that asked to be counted (the modular chain's contexts).
  std::atomic<std::int32_t> processingCallers{0};

  YEventOf<MIDIParameterRecord> MIDIParameterEvent;

  YOwnedPointerArray<YMultiParameter> multiParameters;
  std::uint8_t multiParameterFlags[3] = {1, 0, 0};
  // While on, a multiparameter that allows stepped continuous values runs without steps.
  bool multiParameterStepless = true;
  // The product's choice: what "GUISameRow" is for a stored multiparameter that lacks it.
  bool multiParameterSameRowDefault = false;
  // Some multiparameter needs the block step of every multiparameter (a glide, a ramp or a
  // trigger); meters and switches alone are the modal ones' (ProcessModalMultiParameters).
  bool multiParametersNeedBlocks = false;
  // A multiparameter owes an update or left its position behind (MarkMultiParameterLookDue).
  std::atomic<bool> multiParameterLookDue{false};
  // A proxy row of a multiparameter or an LFO left a value waiting for its list's lock, or a
  // block's post found no room in the marks.
  std::atomic<bool> listValuesWaiting{false};
  // Saves that asked the blocks to settle, and the last one a block served.
  std::atomic<std::uint32_t> settleAsked{0};
  std::atomic<std::uint32_t> settleServed{0};
  // The stamped blocks when a save last waited in vain for a block to settle it.
  std::uint32_t unsettledAt = ~0u;
  // How the multiparameters number their host rows; contained follows parent.
  YMultiParameterHostOptions multiParameterHostOptions;
  // While off, multiparameters with GUIAdvanced are hidden and disabled.
  bool advancedView = true;
  // While it points at true, multiparameters with HideWithPluginSwitch hide their controls.
  const bool* hideSwitch = nullptr;
  YOwnedPointerArray<YPluginFeature> lfos;
  std::uint8_t lfosEnabled = 0;
  std::uint8_t lfoSideChain = 0;
  std::uint8_t lfoSubBlockBytes[2] = {0, 0};
  std::int32_t globalControllers[16] = {1, 2, 11, 135, 135, 135, 135, 135, 135, 135, 135, 135, 135, 135, 135, 135};
  YOwnedPointerArray<YPluginFeature> midiControllers;
  YOwnedPointerArray<YPluginFeature> noteControllers;
  // Stored switches of the MIDI input, read by the audio thread.
  std::uint8_t controllersEnabled = 0;
  std::uint8_t noteControllersEnabled = 0;
  // What the MIDI input remembers of the notes (audio thread): the channel of the last note-on
  // (-1 before the first), +1 per note-on and -1 per note-off while the note controllers are on
  // (never clamped: note-offs of notes begun before can take it below 0), and the last key the
  // key and pitch modes looked at.
  std::int32_t lastNoteOnChannel = -1;
  std::int32_t heldNoteCount = 0;
  std::uint8_t lastNoteKey = 0;
  std::uint8_t doNotLoadControllersFromPresets = 0;
  std::uint8_t singleChannelControllers = 1;
  std::unique_ptr<YParameterLock> parameterLock;
  std::unique_ptr<YPluginFeature> arpeggiator;

  std::unique_ptr<YPluginEditorRoot> editorRoot;
  std::int32_t editorWidth = 0;
  std::int32_t editorHeight = 0;
  bool editorSizePending = false;

  // One buffer per gain channel, as long as the longest sub-block the set-up prepared for, and
  // pointers to them for the features that report through them; both are made by the set-up, and
  // a block only sets the first gainChannelCount pointers.
  YOwnedPointerArray<YAlignedArray<float, 0>> gainBuffers;
  YArray<float*, 0> gainBufferPointers;
  std::int32_t gainChannelCount = 0;
  // The pointer arrays of a block that is cut into sub-blocks, moved on by each.
  YArray<float*, 0> subBlockInputs;
  YArray<float*, 0> subBlockOutputs;
  // Computed by UpdateSubBlockSizes: an LFO runs; a multiparameter is in transition; one meters.
  std::uint8_t lfosActive = 0;
  std::uint8_t multiParametersInTransition = 0;
  std::uint8_t multiParametersMetering = 0;
  // The multiparameters that switch, trigger or meter, as UpdateSubBlockSizes last found them when
  // YMultiParameter::ModeWrites stood at multiParameterModesSeen (none seen at the start): the
  // first modalMultiParameterCount entries, or every multiparameter at -1 (more than the room the
  // creation made). Kept by UpdateSubBlockSizes.
  std::vector<YMultiParameter*> modalMultiParameters;
  std::int32_t modalMultiParameterCount = 0;
  std::uint32_t multiParameterModesSeen = ~0u;
  // The editor's analyzers and tuners; null without an editor.
  YAnalysisHost* analysisHost = nullptr;
  std::atomic<std::uint8_t> pendingGUIWork{0};
  // Counts the times the MIDI queue started again empty, so a dispatch sees it.
  std::uint32_t midiQueueResets = 0;
  // Meaningful on the outermost plug-in: the loads in progress in its tree, and the names of the
  // resources they did not find.
  std::int32_t storeDepth = 0;
  YStringList missingResources;

  YModulationDefaults* modulationDefaults = &sharedModulationDefaults;
  // What hosts read of the latency and the tail.
  std::atomic<std::int32_t> publishedLatency{0};
  std::atomic<std::int32_t> publishedTail{-1};

 private:
  // Into empty storage.
  void MakeLatencyStorage(LatencyStorage& made);
  // False (nothing taken) when the storage is stale.
  bool TakeLatencyStorage(LatencyStorage& made);
  // The next block's start publishes the reported times.
  std::atomic<bool> reportedTimesDue{false};
  // The block frame over at most the prepared length, under the block's locks: sleep on silence,
  // then the oversampling stage.
  void ProcessSlice(float** inputs, float** outputs, std::int32_t n, const YTransportRecord& transport);
  // ProcessBlock's steps: the marks other threads read to know blocks run; whether the
  // set-up prepared blocks; the reported times a timer left for the block's start; a block whose
  // locks are busy (false when it has no first output); silence out; the bound for the host.
  void MarkBlockRan(bool contained);
  bool IsPreparedForBlocks() const;
  void PublishDueReportedTimes();
  bool PlayBlockUnprocessed(float** inputs, float** outputs, std::int32_t n, bool contained);
  void ZeroBlockOutputs(float** outputs, std::int32_t n);
  void BoundBlockOutputs(float** outputs, std::int32_t n);
  void OnOversamplingChanged(YParameterRecord& record);
  void OnLatencyChangeEvent(EventRecord& record);
  // LatencyChanged after its set-up: the latency stored and reported, the follow-up, the mark.
  void ReportChangedLatency();
  void OnBlockSizeEvent(EventRecord&) { UpdateProcessingUnit(); }
  void StoreLFOs(const YStoreContext& context, bool parameters);
  // The modulators' parameter objects after a load stored their settings; true when the rows of
  // one of them came or went.
  bool UpdateFeatureParameterObjects();
  void StoreArpeggiator(const YStoreContext& context);
  void StoreParameterLock(const YStoreContext& context);
  void ForwardParameterChange(EventRecord& record);
};

#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "foundation/containers/YAlignedArray.h"
#include "foundation/containers/YArray.h"
#include "foundation/containers/YByteNameKey.h"
#include "foundation/containers/YHashTable.h"
#include "foundation/containers/YOwnedPointerArray.h"
#include "foundation/events/YEvent.h"
#include "foundation/events/YTrackedObject.h"
#include "foundation/memory/YRecordPool.h"
#include "foundation/text/YString.h"
#include "foundation/text/YStringList.h"
#include "foundation/text/YStringSet.h"
#include "foundation/threads/RelaxedAccess.h"
#include "foundation/threads/YCriticalSection.h"
#include "plugin/base/YAudioPluginCore.h"
#include "plugin/base/YAutomationNode.h"
#include "plugin/base/YBlockHandoff.h"
#include "plugin/base/YHeldSwitches.h"
#include "plugin/base/YHostValueCopy.h"
#include "plugin/base/YBlockInbox.h"
#include "plugin/base/YMeterMarks.h"
#include "plugin/base/YModuleScratch.h"
#include "plugin/base/YParameterChangeQueue.h"
#include "plugin/base/YParameterTouch.h"
#include "plugin/base/YTransportRecord.h"
#include "plugin/base/YUndoHistory.h"
#include "plugin/midi/YMIDIProcessor.h"
#include "plugin/parameters/YParameterBase.h"
#include "plugin/parameters/YParameterOwner.h"

class YAudioPluginInterface;
class YDoubleParameter;
class YFormattedParameter;
class YParameter;
class YAudioPluginBase;

// An object that adds host rows of its own to a plug-in's table while it is built (the
// modulators); the plug-in asks its providers in the order they registered.
class YHostRowProvider {
 public:
  virtual void AddHostRows(YAudioPluginBase& plugin) = 0;

 protected:
  ~YHostRowProvider() = default;
};

// Everything a plug-in needs between the host adapter and its own processing: the host parameter
// table, the three plug-in locks, the per-block state, the MIDI queue, the undo bookkeeping and
// the change events through which other threads ask it to clear or rebuild its host parameters.
//
// Locks: every path that waits for more than one takes parameterTableLock, then settingsLock, then
// processingLock. The audio thread never waits for any of them: a block tries settingsLock and
// then processingLock and holds both to its end (YBlockLocker); host calls and MIDI between blocks
// only try them (HostCallLocker); inside a block they enter what the block holds. Host values and
// edits take neither: they reach the block through its inbox (DeliverRowChange), which it takes
// up at its start. A block that meets another thread's hold (a set-up, a state load, a storage
// reserve) goes through the bypass mixer instead.
class YAudioPluginBase : public YAudioPluginCore, public YMIDIProcessor, public YParameterOwner {
 public:
  // One host parameter row. Rows are owned by the table and never move once built, because the
  // parameters they list hold them; destroying a row unlinks it.
  class Parameter final : public YParameterHostRow {
   public:
    // A row is a record of its table's pool: the thousands of rows a table builds cost no heap
    // call each, and the pool's chunks go with the table at once.
    explicit Parameter(YAudioPluginBase& table) : owner(&table) {}
    static void* operator new(std::size_t size, YAudioPluginBase& table);
    // Gives the record back when the constructor threw.
    static void operator delete(void* row, YAudioPluginBase& table);
    // Back to the pool of the table that made it (its owner).
    static void operator delete(Parameter* row, std::destroying_delete_t);

    // What the table build links to the parameter: a send, a user edit (when the row hears them)
    // and a live edit (not in a prefixed row) pass the row's index and the parameter's current
    // value to the row's owner, a gesture its touch.
    void OnHostRecord(YParameterHostRecord& record) override;
    // The host's sets of the row so far, taken right before a handler reads the value it passes
    // on: a host's set after the read is not told over (none without an interface).
    std::optional<std::uint32_t> HostSetsBeforeRead() const;

    // A mouse event on the control of the plug-in's row index: the host hears of the gesture
    // first; a press announces the parameter, a release closes the undo entry, a right release
    // without modifiers opens the parameter menu (the event is consumed when it opened).
    static void TouchAutomation(YAudioPluginBase& plugin, std::int32_t index, YParameterTouch& touch);

    double GetSentValue() const { return sentValue.load(std::memory_order_relaxed); }
    void SetSentValue(double value) { sentValue.store(value, std::memory_order_relaxed); }

    YParameter* parameter = nullptr;
    // The table that made the row.
    YAudioPluginBase* owner = nullptr;
    // Kept in the owner's parameterNames.
    const char* name = "";
    // The last value the host was told of; written on the audio thread too.
    std::atomic<double> sentValue{0.0};
    std::int32_t index = -1;
    // A row of a contained module's parameter: it schedules no live edits.
    bool prefixed = false;
    // Set by the build when the owner has an interface to echo a user's edits to.
    bool hearsUserEdits = false;
    // Set while the row waits, still linked, for the next build to take it back; it then passes
    // nothing on. Read on whichever thread raises the parameter's records.
    std::atomic<bool> retired{false};
  };

  // InsideBlock: a block holds its locks on the audio thread (read only there).
  enum BlockFlagBits : std::uint8_t { FirstSubBlockPending = 1 << 1, InsideBlock = 1 << 2 };
  enum ParameterFlagBits : std::uint8_t {
    KeepsHostTable = 1 << 0,
    ParameterFlagOne = 1 << 1,
    ListsChanged = 1 << 2,
    RebuildsDeferred = 1 << 3,
  };

  struct EventRecord : YEventRecord {
    YAudioPluginBase* plugin = nullptr;
    // The latency-change event: arm the deferred re-check (true) or drop it.
    bool flag = false;
  };
  struct ControllerRecord : YEventRecord {
    // The low byte is the value, the rest the channel.
    std::uint32_t word = 0;
  };
  using Event = YEventOf<EventRecord>;

  struct MIDIQueueEntry {
    std::int32_t time = 0;
    std::uint8_t message[4] = {0, 0, 0, 0};
  };
  static constexpr std::int32_t kInitialMIDIQueueCapacity = 16;

  explicit YAudioPluginBase(const YPluginCreationInfo& info);
  ~YAudioPluginBase() override;

  // Writes the name into the name texts six, four, three, two and one, and the identifier into
  // text seven; text five is left as it is.
  void SetPluginName(const YString& name, const YString& identifier);

  virtual void InitializePlugin();
  virtual void ShutdownPlugin();
  virtual void OnSetupApplied() {}
  virtual void OnSettingsLoaded() = 0;
  virtual void ApplyPendingEditorSize() = 0;
  virtual void RefreshEditor() {}
  virtual std::int32_t GetOutputBusCount() const { return outputBusCount; }
  virtual YString GetInputBusName(std::int32_t bus) const;
  virtual YString GetOutputBusName(std::int32_t bus) const;
  // The base set-up: an unknown transport, the meter constants of the rate, the parameters'
  // set-up hooks, empty automation lists; then the refresh and core change events are posted.
  virtual void Setup_Locked();
  // After a set-up, on the GUI thread: every parameter refreshes its control, then the host hears
  // of changed names.
  virtual void RefreshAfterChange();
  virtual void OnRefresh() {}
  virtual void UpdateSetup() { parameterFlags |= ListsChanged; }
  // The next block applies every scheduled automation value at once instead of ramping to it.
  void RequestRampReset() { parameterFlags |= ListsChanged; }
  // Sets or clears one parameter flag; the bits the audio thread changes meanwhile stay as they are.
  void SetParameterFlag(ParameterFlagBits bit, bool on) {
    if (on) {
      parameterFlags.fetch_or(bit);
    } else {
      parameterFlags.fetch_and(static_cast<std::uint8_t>(~bit));
    }
  }
  virtual void OnController(std::uint8_t, std::int32_t) {}
  // The plug-in's own processing of one sub-block: inputs is null without an input bus; the
  // arrays hold the processed channels of every bus at channelStride.
  virtual void ProcessSignal(float** /*inputs*/, float** /*outputs*/, std::int32_t /*samples*/) {}
  virtual void ProcessUpdate() {}
  // One MIDI message that is due at the start of the sub-block about to run (time 0 there): by
  // default the processor tree's dispatch.
  virtual void ProcessMIDIEvent(std::int32_t time, const std::uint8_t* message) {
    YMIDIProcessor::ProcessMIDIEvent(time, message);
  }
  virtual std::int32_t GetLatency() { return 0; }
  virtual std::int32_t GetTailLength() { return -1; }
  virtual void ResetPlayState() {}
  virtual bool RebuildParameterTable() { return false; }
  // Adds the host rows: the parameter list under its section headers, then the rows of the
  // providers.
  virtual void CreateParameterGroups();
  virtual void ExposeOnlyMultiParameters() {}
  virtual void UpdateParameterOrder() { UpdateParameterOrder(true); }
  virtual void ResolveControllerTargets() {}
  virtual std::int32_t GetHostParameterCount() const { return hostVisibleCount; }
  // May rewrite a parameter name of old settings; false leaves it unchanged.
  virtual bool TranslateParameterName(YString&) { return false; }
  virtual bool IsFeatureParameter(const YParameter*) const { return false; }
  virtual void OnParameterFromMIDI(std::int32_t, double) {}
  // The mouse left the row's control: the next edit starts a new undo entry.
  virtual void CloseUndoEntry(std::int32_t row, double value);
  virtual bool ShowParameterMenu(std::int32_t, void*) { return false; }
  // The container this plug-in runs in; null for a top-level plug-in.
  virtual YAudioPluginBase* GetContainerPlugin() const { return nullptr; }
  // Whether the replacement log may be shown now (an open editor that allows it).
  virtual bool MayShowReplacementLog() const { return false; }

  // Where the row handlers deliver. A value from the notifying setter (MIDI learn among others)
  // is echoed like an edit (hostSets as there).
  virtual void SetParameterFromMIDI(std::int32_t row, double value,
                                    std::optional<std::uint32_t> hostSets = std::nullopt) {
    EchoToHost(row, value, hostSets);
  }
  // An edit of the row: a value that moved by 1e-8 or more since the host last heard of the row is
  // sent (visible rows only) and the value before it recorded for undo. Nothing while the value
  // travels between host and plug-in, or without an interface. On the audio thread both are
  // queued for the interface timer. Nothing is sent if the host set the row after its hostSets
  // sets (taken before the value was read; by default, at this call).
  virtual void EchoToHost(std::int32_t row, double value, std::optional<std::uint32_t> hostSets = std::nullopt);
  // The live-edit handler: as SetParameterLive.
  virtual void ApplyLiveEdit(std::int32_t row, double value);
  // The gesture handler: the begin of an edit gesture is a left press, its end a left release.
  virtual void TouchAutomation(std::int32_t row, bool begin);

  // Undo and redo. Edits of single rows are recorded as (row, value) pairs and joined while the
  // user keeps editing: within 200 ms of the last store, and for a row the open entry already
  // holds, within 2000 ms. A new entry also takes the present values of the rows of the entry
  // before it. Nothing is recorded or applied while either suppression counter is above 0.
  void UndoStore(std::int32_t row, double valueBefore);
  // Records a snapshot of the whole stored state; with keepEqual also one equal to the last.
  void UndoStoreSettings(bool keepEqual);
  // From the editor, never waiting on the processing lock: the history steps and its entry applies
  // as an editor load does (at once when the lock is free, else on a later editor update). Behind
  // editor work that is still kept they wait their turn, so each acts on the state the one before
  // it left.
  void Undo();
  void Redo();
  // Applies an entry with recording suppressed everywhere: row values set and sent to the host, or
  // the snapshot loaded under the outermost table lock, the settings and the processing locks.
  void ApplyUndoStep(YUndoStep& step);
  // A settings load the user started in the editor: applied at once when the processing lock is
  // free and nothing of the editor's is kept, else kept for a later editor update (a newer load
  // replaces a kept load that nothing follows), so the GUI thread never waits on the audio thread.
  // True when applied now. GUI thread.
  bool ApplySettingsFromEditor(std::unique_ptr<YUndoStep> step);
  // Carries out the kept editor work in order (loads, undo and redo steps) while the processing
  // lock is free; the editor's update calls it.
  void ApplyQueuedEditorSettings();
  bool HasQueuedEditorSettings() const { return !queuedEditorWork.empty(); }
  // Tells the editor's buttons what the history allows now.
  void UpdateUndoButtons();
  // The editor's undo and redo buttons, reached through the editor root.
  virtual void EnableUndoButtons(bool, bool) {}

  // Carries out what the audio thread queued: undo records, values for the host, value displays.
  // The interface timer calls it for every plug-in of the instance.
  void DrainParameterChanges();

  // Builds the table when it is wanted (KeepsHostTable) and empty: rows of CreateParameterGroups,
  // host-visible rows moved to the front (not in a contained module), then numbered and linked
  // to their parameters; a parked table whose layout holds takes its rows back instead. With runHook the
  // controller targets are resolved. Under parameterTableLock.
  void UpdateParameterOrder(bool runHook);
  // Removes every host row with its link, its name and its lookup entries. Never throws: a
  // YException ends it silently, anything else is logged.
  void ClearParameters();
  // For a load that keeps the layout the table was built from: the table looks cleared to every
  // reader (no rows, nothing queued, no automation pending, play state reset), but its rows, names
  // and lookups wait for the next build, which takes them back whole while nothing has marked the
  // layout changed since they were built (MarkHostLayoutChanged), and builds as usual otherwise.
  // A table that is not current is cleared.
  void ParkHostTable();
  // Whether the rows are built and nothing marked the layout changed since.
  bool IsHostTableCurrent() const;
  // The count of layout changes the rows were last built at: a table taken back keeps it.
  std::uint32_t GetBuiltLayoutGeneration() const { return builtLayoutGeneration; }
  void MarkHostLayoutChanged() override;
  // Sets the parameter's version (with keepNewer a lower version leaves a newer one) and its
  // host visibility (-1 as it is, 0 hidden, 1 visible), then adds its row under the prefix.
  Parameter* AddParameter(YParameter* parameter, const YString& prefix, std::int32_t version,
                          std::int32_t visibility, bool keepNewer);
  // The row factory: appends a row for the parameter, named prefix + " - " + its host name.
  Parameter* AddParameterRow(YParameter* parameter, const YString& prefix);
  // A row for every parameter of the list whose flags select one, named under the section
  // headers before it: a top-level header starts a section, a sub-level one a path inside it, a
  // top-level end marker ends the section.
  void AddParameterRows(const YArray<YParameterBase*, 0>& list);
  void AddProviderRows(const YArray<YHostRowProvider*, 0>& providers);
  // Under processingLock: no automation node is pending any more.
  void ResetAutomationLists();
  // Makes the free automation list hold count nodes in all (a row never needs two), and the spare
  // runs for the first ramps longer than a node holds, so scheduling never allocates. Off the
  // audio thread; nodes and runs are kept for the plug-in's life.
  void ReserveAutomationNodes(std::int32_t count);
  // The storage step's part: when the audio thread found the free nodes running low, twice the
  // nodes, up to one per row; when it found the spare runs running low, twice the runs, up to one
  // per node. Both are handed to their free lists at a block's start.
  void GrowAutomationNodes();
  // Nodes appended to the store up to count in all, on no list yet; the first one made.
  std::int32_t MakeAutomationNodes(std::int32_t count);
  std::int32_t GetAutomationNodeCount() const { return automationNodeStore.GetCount(); }
  std::int32_t GetAutomationRunCount() const { return automationRunStore.GetCount(); }
  std::int32_t GetSpareAutomationRunCount() const { return spareAutomationRuns.GetCount(); }
  // A table build reserves nodes for this many rows at most (a node holds a ramp of 8 points,
  // 136 bytes): hosts move far fewer rows at once than a product has, and more come on the
  // storage step.
  static constexpr std::int32_t kFirstAutomationNodes = 64;
  // And this many runs of 64 points (776 bytes each), for the rows whose ramps outgrow a node.
  static constexpr std::int32_t kFirstAutomationRuns = 8;

  // Sample-accurate automation. A change of the row's parameter to the normalised value at a
  // sample offset of the block in progress or to come (0 or below: now; the undetermined time:
  // by the end of the next block). While sample-accurate events are on and the plug-in is awake,
  // a later change is scheduled as a point of the row's ramp; otherwise, and for a change below
  // 1e-8 with no ramp pending, it is applied at once or dropped. Inside a block on the audio
  // thread it is scheduled at once; from anywhere else it reaches the next block's start through
  // the inbox (DeliverRowChange).
  void SetParameterEdited(std::int32_t time, std::int32_t row, double value);
  // A change from the host at a sample offset of the block (2147483647: none given). It never
  // takes a lock that a block needs and is never dropped: the row's edited value is set at once
  // when the table and the settings are free (only tried on the audio thread, waited for a bounded
  // time elsewhere) and no earlier value of the row waits in the inbox, which the later one then
  // joins, and the next block's start applies it (DrainRowChanges). A row outside the
  // host-visible rows (with an interface) and a NaN are ignored, other values limited to 0 .. 1. A
  // contained module's row is handed to the module; a stepped parameter, or any right after a
  // set-up, takes the value at once, a continuous one is scheduled. The row's display is
  // refreshed from the interface timer.
  void SetParameterFromHost(std::int32_t time, std::int32_t row, double value);
  // A host's master bypass or program change (at the block's start, with the musical position
  // before it) among its points, from the thread that runs its blocks. While the block holds its
  // locks, what waits in the inbox (points and switches of blocks that found them busy) is taken
  // first and the switch then applies at once; otherwise it joins the inbox, which the next block
  // that holds them takes in the order the host sent everything.
  void SetBypassFromHost(bool bypassed);
  void ChangeProgramFromHost(double position, std::uint8_t program);
  // The master bypass, which the plug-in keeps; the inbox's switch sets it.
  virtual void SetBypass(bool) {}
  // The inbox: the thread that runs the blocks (MayWaitHere false) puts its changes in the lane
  // when it gets the lane's turn, any other thread in the ring. A host's value that finds the ring
  // full on a thread that must not wait is held beside it (YHostValueCopy::Hold), as is a host's
  // switch (YHeldSwitches); any other change
  // that finds it full gives way on the blocks' thread, and elsewhere makes its thread wait for
  // the next block while blocks run, or take the changes itself under the block's locks when none
  // does. Each change is numbered as it is sent (YRowChange::order).
  void DeliverRowChange(const YRowChange& change);
  // At a block's start, under its locks, before its sub-block cuts: a handed-over exchange of
  // storage, then the ring and the lane (TakeInboxInOrder).
  void DrainRowChanges();
  // The ring and the lane together, each change in the order it was sent, by the thread that runs
  // blocks under their locks. Without mayKeep nothing waits for a later block (TakeRowChange).
  void TakeInboxInOrder(bool mayKeep = true);
  // The ring and the values held beside it, in the order they were sent, by the holder of the
  // block's locks (the blocks' thread, or any while no block runs).
  void TakeRing(bool mayKeep = true);
  // Where the update step exchanges storage it made for what blocks use (never inside a block):
  // while blocks run, the next block's start runs the exchange, which the caller waits for;
  // otherwise the caller runs it under the processing lock.
  YBlockExchanger& GetBlockExchanger() { return blockExchanger; }
  template <class F>
  void ExchangeAtBlockStart(F&& f) {
    YBlockExchangeOf<F> exchange(f);
    blockExchanger.Exchange(exchange);
  }
  // A contained module's drain from its container's block start, under the module's locks when
  // they are free; the modular chain drains its modules (DrainContainedRowChanges).
  void DrainRowChangesIfFree();
  // Something waits in the inbox: a handed-over exchange, the ring or the lane.
  bool HasPendingRowChanges() const;
  virtual void DrainContainedRowChanges() {}
  // One change as the block takes it; false keeps it for the next block: a change of a contained
  // module's row that finds the module's lane full, unless mayKeep is false.
  bool TakeRowChange(const YRowChange& change, bool mayKeep = true);
  // A contained module's, before its container's table names its rows (no other thread reaches it
  // yet): a ring for what one update step sends it, a change of each row it has then (at least
  // kLeastContainedRing), instead of the host plug-in's. A sender beyond it takes the full ring's
  // road, where an editor's thread waits for a block.
  void ReserveContainedRing();
  // Most modules gain their rows after they are attached: room for an editor's action that sets
  // many rows of one module at once (a band's reset, a module's preset) without a wait.
  static constexpr std::int32_t kLeastContainedRing = 256;
  // Whether a change a container passes on finds room: on a thread that may wait it goes to the
  // ring, which has its own rule for a full one; on the lane's thread the lane must have room, and
  // a full one is marked short for the storage step.
  bool HasRoomForPassedChange();
  // By the holder of the block's locks (a block's end, a save, the end of a load that a stand-in
  // played): the inbox taken in the order it was sent, waiting for the lane's turn off the blocks'
  // thread, and every pending point of the rows' ramps applied at once, so that the rows hold the
  // values the next blocks would reach.
  void TakeRowChangesAtOnce();
  // The audio thread, at a stand-in's first block: the host's points that wait in the audio lane
  // (they came before the stand-in did) are set in the stand-in too; they stay in the lane for the
  // load's end. False while another thread has the lane's turn: the next block asks again.
  bool ForwardWaitingHostPoints(YAudioPluginBase& standIn);
  // SetParameterEdited's scheduling itself, by the holder of the block's locks.
  void ScheduleEdit(std::int32_t time, std::int32_t row, double value);
  // A block's start time, on the audio thread: what AreBlocksRunning reads, and the blocks' pace.
  void StampBlockTime(std::int64_t now);
  // Whether a block ran within the last 1025 ms, and blocks still come to this plug-in.
  bool AreBlocksRunning() const;
  // The same once a block has run at all: the construction stamps the time without one.
  bool ArePlayingBlocks() const { return blockRan.load(std::memory_order_relaxed) && AreBlocksRunning(); }
  // How long a wait for the next block's start may last, in milliseconds: a few of the blocks'
  // recent longest gaps and a little slack for a host's scheduling, at most cap.
  std::int32_t GetBlockPaceWait(std::int32_t cap) const;
  // The blocks stamped so far, by their thread alone. A wait for a block that none answered keeps
  // the count it saw, unanswered.
  std::uint32_t GetStampedBlocks() const { return stampedBlocks.load(std::memory_order_acquire); }
  // No block came since a wait that none answered, and the last is older than the blocks' pace
  // allows: the host most likely stopped them without saying so (they count as running for a
  // second), and waiting for them again would only hold up the thread.
  bool BlocksLookStopped(std::uint32_t unanswered) const;
  // YAudioThreadScope::MayWait for this plug-in: a thread that has run blocks (a host's UI thread
  // may have played one, of any instance) waits like any other while this plug-in's blocks play
  // on another thread (or a stand-in plays them there), so that only the thread they play on
  // touches the audio lane.
  bool MayWaitHere() const;
  // While another instance plays the host's blocks (a stand-in during a load), none comes here:
  // what would wait for a block's start runs under the blocks' locks at once.
  void SetBlocksElsewhere(bool elsewhere) { blocksElsewhere.store(elsewhere, std::memory_order_release); }
  // A MIDI-driven change: scheduled 20 ms ahead while blocks run (one within the last 1025 ms),
  // else the row's pending points are dropped and the value is set at once.
  void SetParameterLive(std::int32_t row, double value);
  // Under processingLock: the row's node, with its pending points, goes back to the free list; the
  // value stays where it is.
  void CancelPendingAutomation(std::int32_t row);
  // Takes the node out of the list; unless kept elsewhere it goes to the free list (nodes are never
  // freed while the plug-in lives). Under processingLock.
  void UnlinkAutomationNode(YAutomationNodeList& list, AutomationNode* node, bool keep);
  // The node goes to the free list, its run (if it held one) to the spare runs. Under
  // processingLock, or on the audio thread inside a block.
  void FreeAutomationNode(AutomationNode* node);
  // Every pending ramp's node freed so.
  void FreeAutomationNodes();
  // The sub-block loop's three steps: before the first sub-block (the limit for it; limit becomes
  // rampLimit while a ramped parameter is automated), before each sub-block of samples (the limit
  // for the following one), after the last. Each sets the automated parameters to their values
  // at the end of the sub-block that comes.
  std::int32_t InterpolationPrepare(std::int32_t blockLength, std::int32_t& limit, std::int32_t rampLimit);
  std::int32_t InterpolationProcess(std::int32_t samples, std::int32_t limit);
  void InterpolationFinish();
  // The earliest time at which an automated value changes direction; the undetermined time when
  // nothing is automated.
  std::int32_t GetNextAutomationTime() const;
  // A host time on the plug-in's timeline (oversampled, offset); never the undetermined time.
  std::int32_t ScaleEventTime(std::int32_t time) const;
  // Removes the waiting MIDI events first to last (last cut to the queue); with shrink the
  // storage then shrinks to the next power of two of the rest, not below midiQueueReserve.
  void RemoveQueuedEvents(std::int32_t first, std::int32_t last, bool shrink);
  // Gives the context record in effect its table object, when it has none.
  void CreateContextTable();
  // A row for the parameter of a contained module's row, under a prefix; the parameter keeps its
  // own owner.
  Parameter* AddPrefixedRow(const Parameter& source, const YString& prefix);
  // Rows 0 .. hostVisibleCount - 1 by their names, as 32 upper-case hex digits of their MD5; empty
  // for a contained module or without an interface.
  YString ComputeParameterFingerprint() const;
  // Tells the interface when the fingerprint changed (or always with force) and keeps the new one.
  void UpdateParameterFingerprint(bool force);
  // Whether the rows' names are the bytes the kept fingerprint was made of.
  bool FingerprintedNamesUnchanged() const;
  // Keeps the visible rows' names as the bytes of the fingerprint; its digest is made when asked.
  void KeepFingerprintedNames();
  std::int32_t GetRowCount() const { return rows.GetCount(); }
  Parameter* GetRow(std::int32_t index) const { return rows[index]; }

  // The row's name as stored ("Band 1 - Gain", the key form) or as hosts show it ("Gain (Band
  // 1)"); empty outside the table.
  YString GetParameterName(std::int32_t row, bool keyForm) const;
  // The row of a name: exact, then as TranslateParameterName rewrites it; a name found neither
  // way is warned about and tried once more behind "Band 1 ". -1 when not found; 0 for an empty
  // name.
  std::int32_t FindParameter(const YString& name);
  // The row index nameIndex holds for the exact name, or null; no warning.
  const std::int32_t* LookupParameterName(const YString& name);
  // Lookups by name come in bursts (a load, the end of creation): between them the index is let
  // go, and the next lookup fills it again from the hashes the last fill kept. Called where the
  // lookups are made, as a fill is.
  void ReleaseNameIndex();
  // The row of a parameter, or -1.
  std::int32_t FindParameterIndex(const YParameterBase* parameter);
  // The plug-in's module name behind those of its containers, outermost first, joined by " - ".
  YString GetModulePath() const;

  // The lines of the legacy names translated since the log was last emptied; kept in the shared
  // context record, so a contained module writes into its container's log.
  YString& GetReplacementLog() { return sharedContext[1]->replacementLog; }
  // Shows the log when asked and possible, then empties it.
  static void LogParameterReplacement(YAudioPluginBase& plugin, bool show);

  // YParameterOwner
  void AppendParameter(YParameterBase* parameter) override;
  void MarkSettingsChanged() override;
  std::int32_t GetHostRowCount() const override { return rows.GetCount(); }
  YParameterBase* GetHostRowParameter(std::int32_t row) const override;
  // The row an old parameter name means: the name itself, then the name rewritten by the rules of
  // past renames, then a row whose name contains it, then the row sharing most of its words
  // (-1 when none shares one). Every answer beyond the direct lookups is written to the
  // replacement log. currentName, when given, receives the found row's name.
  std::int32_t TranslateLegacyParameterName(const YString& name, YString* currentName) override;
  // The base has no multiparameters.
  std::int32_t GetMultiParameterCount() const override { return 0; }
  double GetMultiParameterValue(std::int32_t) const override { return 0.0; }
  YDependantList* GetMultiParameterDependants(std::int32_t) override { return nullptr; }
  void ClearParameterReplacementLog() override { GetReplacementLog() = YString(); }
  // Shows the log when it holds lines and may be shown, then empties it.
  void ShowParameterReplacementLog() override { LogParameterReplacement(*this, true); }
  void StoreSettingsUndoStep() override { UndoStoreSettings(false); }
  YLockable* GetProcessingLock() override { return processingLock.get(); }
  YLockable* GetSettingsLock() override { return settingsLock.get(); }
  // AddParameter.
  bool AddHostParameter(YParameter* parameter, const YString& group, std::int32_t version, std::int32_t hide,
                        bool keepNewer) override {
    return AddParameter(parameter, group, version, hide, keepNewer) != nullptr;
  }

  // Raised around every value that travels between host and plug-in; a negative result is reset.
  // The calling thread is recorded too: a host echoes a value on the thread that sent it, while
  // another thread's change at the same moment is the user's and must arrive.
  void RaiseHostSendDepth() override;
  void LowerHostSendDepth() override;
  bool IsSendingOnThisThread() const;

  // The plug-in at the end of the container links.
  YAudioPluginBase& GetOutermostPlugin();
  // Scratch of at least that size, shared with the other modules of the outermost plug-in (they
  // never run at once). Set-up only; the caller keeps what it took until its next set-up.
  std::shared_ptr<YModuleScratch> TakeModuleScratch(const YModuleScratch::Size& size);

  // Meters, on the audio thread: the meter's bound and current values take the new reading,
  // limited to its maximum and then its minimum, both changed flags are set and the meter is
  // marked; the interface timer posts its display event (DrainParameterChanges). A level x after
  // m samples: SetMeterValue falls linearly by meterFallPerSample a sample, SetMeterValueDecay
  // decays by meterDecay a sample, each never below x. SetReductionMeterValue shows a gain
  // reduction in dB: a deeper one at once, recovering with meterDecay. A NaN reading is ignored.
  void SetMeterValue(YFormattedParameter& meter, double level, std::int32_t samples);
  void SetMeterValueDecay(YFormattedParameter& meter, double level, std::int32_t samples);
  void SetReductionMeterValue(YFormattedParameter& meter, double gain, std::int32_t samples);

  // Block operations over the processChannelCount channels of one block of n samples; a null
  // buffer is passed over. CopyChannels copies each channel whose source and destination differ
  // and returns the channel count; ClearChannels silences every channel.
  std::int32_t CopyChannels(const float* const* sources, float* const* destinations, std::int32_t n) const;
  void ClearChannels(float* const* buffers, std::int32_t n) const;
  // The gain's ramp of the block (YDoubleParameter::GetRamp with the scale) applied: in place;
  // in place raised to the power p; or from sources into destinations, replacing or adding. A
  // gain of 1 without a ramp leaves buffers untouched, a gain of 0 adds nothing. A non-finite
  // gain or power changes nothing (adds nothing), so no NaN reaches the buffers through them.
  void ApplyGainInPlace(YDoubleParameter& gain, float* const* buffers, std::int32_t n, double scale) const;
  void ApplyGainPowerInPlace(YDoubleParameter& gain, float* const* buffers, std::int32_t n, double scale,
                             double power) const;
  void ApplyBlockGains(YDoubleParameter& gain, const float* const* sources, float* const* destinations,
                       std::int32_t n, double scale, bool add) const;

  std::int32_t GetUndoSuppression() const { return undoSuppression.load(std::memory_order_acquire); }
  void SetUndoSuppression(std::int32_t value) { undoSuppression.store(value, std::memory_order_release); }
  void AdjustUndoSuppression(std::int32_t delta) { undoSuppression.fetch_add(delta, std::memory_order_acq_rel); }

  // The plug-in's state as the rest of the program reads and changes it.
  YAudioPluginInterface* GetInterface() const { return interface; }
  // A table built before (without an interface) gets room in the change queue's rings.
  void SetInterface(YAudioPluginInterface* value);
  // False while the outermost plug-in's interface only stands in for another instance: what this
  // one's loads and start would tell the user is the other one's to show. True without one.
  bool ShowsUser();
  double GetMeterDecay() const { return meterDecay; }
  void SetMeterDecay(double value) { meterDecay = value; }
  double GetMeterFallPerSample() const { return meterFallPerSample; }
  std::uint8_t GetBlockFlags() const { return blockFlags; }
  void SetBlockFlags(std::uint8_t value) { blockFlags = value; }
  // An adapter's block reads it whether or not it holds the block's locks, beside a set-up that writes it.
  std::int32_t GetChannelStride() const { return RelaxedLoad(channelStride); }
  void SetChannelStride(std::int32_t value) { RelaxedStore(channelStride, value); }
  std::int32_t GetInputBusCount() const { return inputBusCount; }
  void SetInputBusCount(std::int32_t value) { inputBusCount = value; }
  bool GetFeedbackChannelsEnabled() const { return feedbackChannelsEnabled; }
  void SetFeedbackChannelsEnabled(bool value) { feedbackChannelsEnabled = value; }
  std::int32_t GetTotalInputBusCount() const { return totalInputBusCount; }
  void SetTotalInputBusCount(std::int32_t value) { totalInputBusCount = value; }
  void SetOutputBusCount(std::int32_t value) { outputBusCount = value; }
  std::uint8_t GetMidiThru() const { return midiThru; }
  void SetMidiThru(std::uint8_t value) { midiThru = value; }
  Event& GetParameterSetEvent() { return parameterSetEvent; }
  const Event& GetParameterSetEvent() const { return parameterSetEvent; }
  Event& GetParameterChangeEvent() { return parameterChangeEvent; }
  const Event& GetParameterChangeEvent() const { return parameterChangeEvent; }
  Event& GetBlockSizeEvent() { return blockSizeEvent; }
  const Event& GetBlockSizeEvent() const { return blockSizeEvent; }
  Event& GetLatencyChangeEvent() { return latencyChangeEvent; }
  const Event& GetLatencyChangeEvent() const { return latencyChangeEvent; }
  Event& GetRefreshEvent() { return refreshEvent; }
  const Event& GetRefreshEvent() const { return refreshEvent; }
  std::int32_t GetProcessChannelCount() const { return processChannelCount; }
  void SetProcessChannelCount(std::int32_t value) { processChannelCount = value; }
  YCriticalSection& GetParameterTableLock() { return parameterTableLock; }
  const YCriticalSection& GetParameterTableLock() const { return parameterTableLock; }
  YArray<YHostRowProvider*, 0>* GetRowProviders() { return rowProviders; }
  YArray<YHostRowProvider*, 0> const* GetRowProviders() const { return rowProviders; }
  std::int32_t GetHostSendDepth() const { return hostSendDepth.load(); }
  std::int32_t GetLiveEditDelay() const { return liveEditDelay; }
  void SetLiveEditDelay(std::int32_t value) { liveEditDelay = value; }
  YOwnedPointerArray<YStringList>& GetRowWords() { return rowWords; }
  const YOwnedPointerArray<YStringList>& GetRowWords() const { return rowWords; }
  // The digest of the names kept last, as ComputeParameterFingerprint gave it then.
  YString GetParameterFingerprint() const;
  std::uint8_t GetParameterFlags() const { return parameterFlags.load(); }
  std::uint8_t IsAsleep() const { return asleep; }
  void SetAsleep(std::uint8_t value) { asleep = value; }
  std::uint8_t GetSampleAccurateEvents() const { return sampleAccurateEvents; }
  void SetSampleAccurateEvents(std::uint8_t value) { sampleAccurateEvents = value; }
  std::int32_t GetEventTimeFactor() const { return eventTimeFactor; }
  void SetEventTimeFactor(std::int32_t value) { eventTimeFactor = value; }
  std::int32_t GetEventTimeOffset() const { return eventTimeOffset; }
  void SetEventTimeOffset(std::int32_t value) { eventTimeOffset = value; }
  YAutomationNodeList& GetAutomationNodes() { return automationNodes; }
  const YAutomationNodeList& GetAutomationNodes() const { return automationNodes; }
  YAutomationNodeList& GetFreeAutomationNodes() { return freeAutomationNodes; }
  const YAutomationNodeList& GetFreeAutomationNodes() const { return freeAutomationNodes; }
  YAlignedArray<MIDIQueueEntry, 0>& GetMidiQueue() { return midiQueue; }
  const YAlignedArray<MIDIQueueEntry, 0>& GetMidiQueue() const { return midiQueue; }
  void SetPendingMIDIEventCount(std::int32_t value) { midiPendingCount = value; }
  std::int32_t GetMidiQueueReserve() const { return midiQueueReserve; }
  void SetMidiQueueReserve(std::int32_t value) { midiQueueReserve = value; }
  std::int64_t GetLastBlockTime() const { return lastBlockTime.load(); }
  void SetLastBlockTime(std::int64_t value) { lastBlockTime.store(value); }
  std::int32_t GetInterpolationCounter() const { return interpolationCounter; }
  void SetInterpolationCounter(std::int32_t value) { interpolationCounter = value; }
  std::uint8_t GetUndeterminedTimePending() const { return undeterminedTimePending; }
  void SetUndeterminedTimePending(std::uint8_t value) { undeterminedTimePending = value; }
  YUndoHistory& GetUndoHistory() { return undoHistory; }
  const YUndoHistory& GetUndoHistory() const { return undoHistory; }
  YParameterChangeQueue& GetChangeQueue() { return changeQueue; }
  const YParameterChangeQueue& GetChangeQueue() const { return changeQueue; }
  YAudioLane& GetAudioLane() { return audioLane; }
  // What a host's read answers while the host table is busy.
  YHostValueCopy& GetHostValueCopy() { return hostValueCopy; }
  // Under the host table, off the audio thread, when the table is built and before a load or a
  // rebuild changes the rows: the copy takes every host row's value.
  void KeepHostValues();
  const YAudioLane& GetAudioLane() const { return audioLane; }
  const YChangeRing& GetChangeRing() const { return changeRing; }
  YMeterMarks& GetMeterMarks() { return meterMarks; }
  const YMeterMarks& GetMeterMarks() const { return meterMarks; }
  void MarkDrivenRowsMoved() override { drivenRowsMoved.store(true, std::memory_order_relaxed); }

 protected:
  // Every row takes over its stored value; each band set takes over its bands and hears of the
  // change once, at the end (YBandSetSyncBatch).
  void SyncRowsApplied();
  YAudioPluginInterface* interface = nullptr;
  double meterDecay = 0.0;
  double meterFallPerSample = 0.0;
  std::uint8_t blockFlags = FirstSubBlockPending;
  std::int32_t channelStride = 2;
  std::int32_t inputBusCount = 1;
  // The product's feedback-channel option: modulators may analyse a feedback channel and store
  // which one.
  bool feedbackChannelsEnabled = false;
  // The input buses, the side chain among them: set with inputBusCount by the products
  // and by the modular chain's routing.
  std::int32_t totalInputBusCount = 1;
  std::int32_t outputBusCount = 1;
  std::uint8_t midiThru = 0;
  // Events 1 to 10 (events 8 and 10 of that numbering are posted by nothing here and not kept).
  Event parameterSetEvent;
  Event parameterChangeEvent;
  Event blockSizeEvent;
  Event latencyChangeEvent;
  Event refreshEvent;
  Event refreshHookEvent;
  Event setupUpdateEvent;
  YEventOf<ControllerRecord> controllerEvent;
  std::int32_t processChannelCount = 1;
  YCriticalSection parameterTableLock;
  // The second list (no provider registers there in this program), then the modulators.
  YArray<YHostRowProvider*, 0> rowProviders[2];
  std::atomic<std::int32_t> hostSendDepth{0};
  std::int32_t liveEditDelay = 0;
  // The words of every row's name, split on the first similarity search after a build.
  YOwnedPointerArray<YStringList> rowWords;
  // The bytes the fingerprint is made of, kept for a table with a host (no contained module's).
  std::vector<char> fingerprintedNames;
  bool namesFingerprinted = false;
  // Read and changed by the audio thread as well as by loads and saves.
  std::atomic<std::uint8_t> parameterFlags{KeepsHostTable | ParameterFlagOne};
  std::uint8_t asleep = 0;
  std::uint8_t sampleAccurateEvents = 1;
  std::int32_t eventTimeFactor = 1;
  std::int32_t eventTimeOffset = 0;
  // The ramps with pending points (new ones at the head) and the nodes kept for reuse.
  YAutomationNodeList automationNodes;
  YAutomationNodeList freeAutomationNodes;
  // Set on the audio thread when a ramp found a quarter or less of the nodes free.
  std::atomic<bool> automationNodesShort{false};
  // The runs no node holds; set short on the audio thread when two or fewer were left.
  YAutomationRunList spareAutomationRuns;
  std::atomic<bool> automationRunsShort{false};
  // The storage of the waiting MIDI events: its count is the queue's capacity, a power of two;
  // the first midiPendingCount entries are the events. Never shrunk below midiQueueReserve.
  YAlignedArray<MIDIQueueEntry, 0> midiQueue;
  std::int32_t midiPendingCount = 0;
  std::int32_t midiQueueReserve = 0;
  // Written by every block, read by host sets on other threads.
  std::atomic<std::int64_t> lastBlockTime{0};
  // The longest recent gap between blocks in milliseconds: each block keeps seven eighths of it
  // or its own gap, whichever is longer. Written by blocks only.
  std::atomic<std::int32_t> recentBlockGap{0};
  std::atomic<std::uint32_t> stampedBlocks{0};
  // Whether any block has run: the construction sets lastBlockTime without one.
  std::atomic<bool> blockRan{false};
  // The thread of the latest block (YAudioThreadScope::ThisThread).
  std::atomic<std::uint32_t> blocksThread{0};
  std::atomic<bool> blocksElsewhere{false};
  std::int32_t interpolationCounter = 0;
  std::uint8_t undeterminedTimePending = 0;
  YUndoHistory undoHistory;
  // The editor's work that found the processing lock held, oldest first: an entry to apply, or an
  // undo (-1) or redo (+1) whose history step waits for the work before it. GUI thread.
  struct QueuedEditorWork {
    std::unique_ptr<YUndoStep> step;
    std::int8_t historyStep = 0;
  };
  std::vector<QueuedEditorWork> queuedEditorWork;
  YParameterChangeQueue changeQueue;
  // The scratch this plug-in's modules share, while it is the outermost.
  YModuleScratchSlot moduleScratch;
  // The block inbox: other threads' changes, and the audio thread's own.
  YChangeRing changeRing;
  YAudioLane audioLane;
  // Counts the changes sent to the inbox (YRowChange::order).
  std::atomic<std::uint32_t> inboxOrder{0};
  YHostValueCopy hostValueCopy;
  YHeldSwitches heldSwitches;
  // The meters the audio thread changed, for the interface timer.
  YMeterMarks meterMarks;
  bool MarkValueChanged(YParameterBase& parameter) override { return valueMarks.Mark(&parameter); }

 private:
  class BlockExchanger final : public YBlockExchanger {
   public:
    explicit BlockExchanger(YAudioPluginBase& plugin) : plugin(plugin) {}
    void Exchange(YBlockExchange& exchange) override;
    bool ExchangeOrDefer(YBlockExchange& exchange) override;

   private:
    YAudioPluginBase& plugin;
    // The stamped blocks when a deferrable exchange last found no block to take it: an outermost
    // plug-in's, kept for its modules too, read and written by the interface timer's step alone.
    std::uint32_t untakenAt = ~0u;
  };
  // The values other than meters' the audio thread changed (multiparameters' steps), posted by the
  // interface timer as the meters are.
  YMeterMarks valueMarks;
  // Rows a multiparameter drove since the interface timer last told the host the rows that moved.
  std::atomic<bool> drivenRowsMoved{false};
  // The update step's exchanges of storage on their way to a block's start.
  YBlockHandoff blockHandoff;
  BlockExchanger blockExchanger{*this};
  // SetBypassFromHost and ChangeProgramFromHost; TakeSwitch applies one as the inbox takes it.
  void SendHostSwitch(const YRowChange& change);
  void TakeSwitch(const YRowChange& change);

  // The history's step back or forward (the present state recorded first where undo needs it);
  // the entry to apply, null when there is none.
  std::unique_ptr<YUndoStep> StepHistoryBack();
  std::unique_ptr<YUndoStep> StepHistoryForward();
  void OnParameterSetChanged(EventRecord& record);
  void OnParameterChanged(EventRecord& record);
  void OnRefreshEvent(EventRecord&) { RefreshAfterChange(); }
  void OnRefreshHookEvent(EventRecord&) { OnRefresh(); }
  void OnSetupUpdateEvent(EventRecord&) { UpdateSetup(); }
  void OnControllerEvent(ControllerRecord& record) {
    OnController(static_cast<std::uint8_t>(record.word & 0xFF), static_cast<std::int32_t>(record.word >> 8));
  }

  void FillNameIndex();
  // UndoStore at a given time (the drain passes the time the audio thread recorded), without the
  // buttons.
  void UndoStoreAt(std::int32_t row, double valueBefore, std::uint64_t now);
  // UndoStoreSettings without the guard.
  void RecordSettingsSnapshot(bool keepEqual);
  void ApplyValues(const YUndoStep& step);
  // A change as the block takes it, after a value of its row held beside the ring that was sent
  // before it (asked only while holding).
  bool TakeInOrder(const YRowChange& change, bool holding, bool mayKeep);
  void TakeHeldValue(std::int32_t row, double value);
  // Without waitForProcessing only when the processing lock is free; false then, nothing applied.
  // While blocks run, a stand-in given the present state and then the step plays them meanwhile.
  bool ApplySettings(YUndoStep& step, bool waitForProcessing = true);
  // ApplySettings on this plug-in itself, under its locks.
  bool ApplySettingsLocked(YUndoStep& step, bool waitForProcessing);
  void ResizeChangeQueue();
  // A build's last steps, for built and taken-back rows alike: the controller targets resolved
  // (runHook), every row's applied value synced and, at the outermost table, the host's copy of
  // the values kept.
  void FinishTableBuild(bool runHook);
  // A clear of a table that is built again moves its rows to retiredRows.
  void RetireRows();
  // The parked table's rows back in place, as they were built.
  void TakeBackParkedRows();
  // Puts the retired row back at i when it is the same row as the one just built there; true then.
  bool TakeBackRetiredRow(std::int32_t i);
  // The row whose name shares most words with the name (ties: the lower row), -1 when none shares
  // one.
  std::int32_t FindMostSimilarRow(YString name);

  // Where the rows live; before them, so that it goes after every row. Small chunks: most tables
  // (a contained module's) hold a few dozen rows.
  YRecordPool rowRecords{sizeof(Parameter), 16 * 1024, 1024};
  YOwnedPointerArray<Parameter> rows;
  // The rows of the last table, kept by a clear until the next build: a row the build makes again
  // at the same place, for the same parameter, takes back the old row and its handler instead of
  // detaching and attaching it. What the build does not take back goes at its end.
  YOwnedPointerArray<Parameter> retiredRows;
  // The row names; emptied with the rows. A small first page, as the row pool's first chunk: most
  // tables name a few dozen rows.
  static constexpr std::int32_t kFirstNamePageSize = 1024;
  std::unique_ptr<YStringSet> parameterNames = std::make_unique<YStringSet>(kFirstNamePageSize);
  // Rows 0 .. hostVisibleCount - 1 are the ones hosts see.
  std::int32_t hostVisibleCount = 0;
  // Counts the marked changes of what this table, or one it takes rows from, is built from (off
  // the audio thread); the table was last built at builtLayoutGeneration, under the table lock.
  std::atomic<std::uint32_t> hostLayoutGeneration{0};
  std::uint32_t builtLayoutGeneration = ~0u;
  // The rows wait in retiredRows for the build after a load (ParkHostTable); the name lookups
  // stay filled for them.
  bool tableParked = false;
  // 1 during construction.
  std::uint8_t undoConstructing = 1;
  // Row names to row indexes, and parameters (by address) to row indexes; filled on first use
  // after a build.
  YHashTable<YByteNameKey, std::int32_t> nameIndex;
  // The keys the last fill made, row by row (a null text where the row's name was not one of
  // parameterNames'), and the set their texts live in once a clear has replaced parameterNames: a
  // build gives most rows their old names again, and the next fill takes the hash of a row whose
  // name is unchanged instead of hashing the text again.
  std::vector<YByteNameKey> hashedNames;
  std::unique_ptr<YStringSet> hashedNameTexts;
  bool hashedNamesInCurrentSet = false;
  YHashTable<std::int64_t, std::int32_t> parameterIndex;
  // Own every automation node and run; only the lists are touched while audio runs.
  YOwnedPointerArray<AutomationNode> automationNodeStore;
  YOwnedPointerArray<AutomationPointRun> automationRunStore;
  // The undo history's suppression counter: 1 from the end of construction; a top-level plug-in
  // sets it to 0 when it is initialised.
  std::atomic<std::int32_t> undoSuppression{0};
};

#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "dsp/delay/YDelayLine.h"
#include "foundation/containers/AlignedFloats.h"
#include "plugin/container/YAudioPluginModuleHost.h"
#include "plugin/midi/YMIDINoteEvent.h"

class YChainContext;

// The modular plug-in: a grid of lanes by positions whose cells hold processors, each running a
// module plug-in made from a module kind of the module table. The product's level hands in the
// module kinds (RegisterModule) and the aliases of earlier names; this level knows no module by
// name. The grid does not own its processors: the processors array does, and removing a
// processor from it deletes the processor.
class YAudioPluginModular : public YAudioPluginModuleHost {
 public:
  class Processor;
  class BankParameter;
  using ModuleInfo = YModuleDescriptor;

  static constexpr std::int32_t kLaneCount = 6;
  static constexpr std::int32_t kPositionCount = 16;
  // With one side-chain input bus the side chain enters the chain on this lane.
  static constexpr std::int32_t kSideChainLane = 3;

  struct GridPosition {
    std::int32_t lane = 0;
    std::int32_t position = 0;
  };
  // One buffer of a lane record: 32-byte aligned floats.
  struct LaneBuffer {
    struct Free {
      void operator()(float* data) const;
    };
    std::unique_ptr<float, Free> data;
    std::int32_t capacity = 0;
    std::int32_t length = 0;
  };
  // The two halves of one channel of a lane: a step writes the half the lane does not read.
  struct LaneRecord {
    LaneBuffer halves[2];
  };
  // What every step of one block sees: the block's channel pointers and the lane buffers in use.
  struct BlockContext {
    YAudioPluginModular& owner;
    float** inputs;
    float** outputs;
    std::int32_t samples;
    std::int32_t channels;
    std::int32_t stride;
    std::int32_t inputBuses;
    std::int32_t outputBuses;
    std::vector<LaneRecord>* pool;
  };
  // The delays that line the lanes up after a position whose modules have latency.
  struct LaneAlignment {
    // One delay line per channel of every delayed lane, each of its lane's delay and silent; the
    // routing makes them, so the audio thread never allocates.
    void PrepareLines();
    // Copies the chain input into lanes that still carry it, then delays every lane in place.
    void Process(const BlockContext& block);

    std::array<std::int32_t, kLaneCount> delay{};
    // The input bus a lane still carrying the chain input copies from first, else -1.
    std::array<std::int32_t, kLaneCount> copyFromBus{};
    std::array<std::vector<float*>, kLaneCount> channels;
    std::array<std::vector<std::unique_ptr<YDelayLine>>, kLaneCount> lines;
  };
  // One step of the plan: the processor and where each of its channels reads and writes. A map
  // entry is the index into the block's channel pointers, or -1 for the pool pointer beside it.
  struct ChainStep {
    Processor* processor = nullptr;
    std::vector<float*> inputPointers;
    std::vector<float*> outputPointers;
    std::vector<std::int32_t> inputPoolIndex;
    std::vector<std::int32_t> inputPoolHalf;
    std::vector<std::int32_t> outputPoolIndex;
    std::vector<std::int32_t> outputPoolHalf;
    std::vector<std::int32_t> inputMap;
    std::vector<std::int32_t> outputMap;
    std::unique_ptr<LaneAlignment> alignment;
    // The audio thread's time in the step and the blocks it ran, summed only by a build with
    // KELVORY_MODULE_TIMER (which reads the clock around every step); 0 otherwise.
    std::int64_t processNanoseconds = 0;
    std::int64_t processBlocks = 0;
  };
  // A lane half added into an output bus (bus mod the output bus count).
  struct MixEntry {
    std::int32_t lane;
    std::int32_t half;
    std::int32_t bus;
  };

  explicit YAudioPluginModular(const YPluginCreationInfo& info);
  ~YAudioPluginModular() override;

  // The module kind of a stored or typed name: its full name, else its short name or identifier,
  // else through the aliases (FindModuleOrAlias). Null when none.
  const ModuleInfo* FindModuleInfo(const YString& name) const { return FindModuleOrAlias(name); }

  // Replaces the processor of a cell by a new one of the module kind, named from the kind's
  // identifier, and returns it; what pointed into the old one goes as with ClearChain, and the
  // routing is emptied until the next build. Holds the message-thread lock, then the outermost
  // plug-in's table, settings and processing locks, with its host-send depth raised; all are
  // restored on every way out. Builds no routing. A cell outside the grid raises and changes
  // nothing.
  Processor* SetProcessor(GridPosition cell, const ModuleInfo& kind);
  // The processor in a cell, null for an empty cell or one outside the grid.
  Processor* GetCell(GridPosition cell) const;
  // The first processor whose full name is id, case and accents ignored; raises "Module with id
  // {0} has not been found." when there is none.
  Processor* GetModuleById(const YString& id) const;
  // base, a blank and the first number from 1 on that no processor's full name has (case and
  // accents ignored).
  YString MakeProcessorName(const YString& base) const;
  // Deletes every processor and empties every cell, under the same locks as SetProcessor.
  // Nothing is left pointing into the processors: the multiparameter links, LFOs, controllers and
  // parameter-lock items that target their parameters are dropped first, their meters leave the
  // timer's marks, and a host table that holds their rows is emptied before and rebuilt after.
  void ClearChain();

  // The plug-in's two-way store is the chain store.
  void Store(const YStoreContext& context) override { StoreChain(context); }
  // Saving: the disabled lanes ("Output" + lane with "Enabled" 0), every processor under
  // "Plugins" position by position and lane by lane, then the base store. Loading rebuilds the
  // chain from "Plugins" (or "band0"/"Plugins"), or turns a single module's tree into one processor
  // at lane 0, position 1; every message it shows also joins the load messages. A stored chain
  // that raises leaves the chain empty. FullNames end unique, the routing is rebuilt once, then the
  // base store runs.
  void StoreChain(const YStoreContext& context);
  // Loading: "Enabled" of the context's item, 1 when absent. Saving writes "Enabled" 0 only for 0.
  static void StoreLaneEnabled(std::uint8_t& enabled, const YStoreContext& context);

  // The plug-in's own operations first, then the processors go and the grid is emptied.
  void ShutdownPlugin() override;
  void RefreshEditor() override { YAudioPluginModuleHost::RefreshEditor(); }

  // Routing. BuildRouting turns the grid into the plan (the steps, their buffers, the lane
  // alignments, the mix list, the pass-through bytes and the latency) under the settings and
  // processing locks (the outermost plug-in's when nested); it does nothing before the first
  // set-up or while another build runs. afterChange: each live processor's module is set up from
  // the plug-in first and the plug-in is set up at the end.
  void BuildRouting(bool afterChange);
  // The modules' answer as the last routing build found it.
  bool FollowsMusicalTime() const override {
    return YAudioPlugin::FollowsMusicalTime() || chainFollowsMusicalTime.load(std::memory_order_relaxed);
  }
  // An Enabled switch changed: the routing is rebuilt with afterChange; a changed latency fires
  // the latency-changed event.
  void RefreshRouting();
  // A switch set where it may not act (a host's call, maybe on the audio thread) leaves its work to
  // the storage step, the interface timer's, editor open or not: an Enabled switch rebuilds the
  // routing, a Bank switch loads the bank into its module.
  void PrepareStorage() override;
  // Before the latency is read: the settings lock is only tried ("Could not acquire lock." when
  // busy), then the routing is rebuilt; a changed latency fires the latency-changed event.
  bool UpdateLatency();
  // UpdateLatency for the plug-in base's latency re-check, false when the lock was busy.
  bool RefreshLatency() override;
  std::int32_t GetLatency() override { return latency.load(std::memory_order_acquire); }
  // The plug-in's set-up, each processor's, the lane buffers (max(block, 1024) samples), then the
  // routing.
  void Setup_Locked() override;
  // Sizes a pool to lanes x max(channels, stride) records: both halves of the first channels of
  // every lane hold at least length samples (new ones zeroed), the other records none.
  static void ResizeLaneBuffers(std::vector<LaneRecord>& pool, std::int32_t lanes, std::int32_t channels,
                                std::int32_t stride, std::int32_t length);

  // Chain processing (audio thread, under the processing lock), for the plug-in's own block
  // (context null) and a caller's alike: the routing's steps in order, the outputs cleared when the
  // chain has latency, the mix list added; 0, or 3 for a caller's context of another routing or a
  // step that failed. Without steps (the own block: without processors) the inputs pass to the
  // outputs. The own block uses the lane pool and runs as consecutive pieces when longer than the
  // lane buffers; a caller's longer block is not taken. With useOwnPool a caller's lanes live in
  // its context's buffers, so callers may run at once. No meters, analysis sends or lane
  // alignments run for contexts.
  void ProcessSignal(float** inputs, float** outputs, std::int32_t samples) override {
    ProcessChain(nullptr, inputs, outputs, samples, false);
  }
  std::int32_t ProcessChain(void* context, float** inputs, float** outputs, std::int32_t samples, bool useOwnPool);
  // The plug-in's own update step, guarded; the modules' update steps are not run from here.
  void ProcessUpdate() override;
  // Analysis channel slot of the shared record made ready for n samples of k channels: true when
  // the step writes it, false when it adds to what a longer block of the same channels left.
  bool PrepareAnalysisChannel(std::int32_t slot, std::int32_t n, std::int32_t k);
  float* GetAnalysisBuffer(std::int32_t slot, std::int32_t channel) const;

  // Callers' contexts (YChainContext). GetContextSize: the size a context of the current routing
  // needs; with storage of capacity bytes one is built there and each step's module builds its
  // own inside it. A context that does not fit, or one made while the plug-in's or a module's
  // settings lock was busy, is stale from the start. The caller destroys it through its virtual
  // destructor.
  std::int32_t GetContextSize(void* storage, std::int32_t capacity);
  std::int32_t GetProcessingContextSize(void* storage, std::int32_t capacity) override {
    return GetContextSize(storage, capacity);
  }
  // In place, for a caller that hands the plug-in only its buffers.
  std::int32_t ProcessWithContext(void* context, float** outputs, std::int32_t samples) override {
    return context != nullptr ? ProcessChain(context, outputs, outputs, samples, true) : ContextRefused;
  }
  // To every step's module, in step order.
  void ForwardContextOperation(std::int32_t argument) override;
  // Every processor's module takes its inbox at the chain's block start (audio thread, under the
  // chain's locks, which keep the processors in place).
  void DrainContainedRowChanges() override;

  // The note filter of a step's processor: its MIDI channel (0: all), note range, the switch for
  // the owner's pedal state, velocity limits, and the module not bypassed.
  bool AcceptsNote(std::int32_t step, const YMIDINoteEvent& note) const;
  // The same for a context's note (velocity 0 … 127).
  bool AcceptsNote(std::int32_t step, const YProcessingContext& context) const override;

  // The steps of the current routing; the processing contexts reach their processors.
  std::int32_t GetStepCount() const { return static_cast<std::int32_t>(steps.size()); }
  Processor* GetStepProcessor(std::int32_t step) const;
  const ChainStep* GetStep(std::int32_t step) const {
    return step >= 0 && step < GetStepCount() ? steps[step].get() : nullptr;
  }
  std::int32_t GetProcessorCount() const override;
  YAudioPluginWithFX::Processor* GetProcessor(std::int32_t index) const override;

  // 1 = the lane's signal at the end of the chain goes to the plug-in's outputs.
  std::array<std::uint8_t, kLaneCount> laneEnabled;
  // The number of named chain inputs (the main input, then side-chain inputs); the product sets it.
  std::int32_t inputNameCount = 1;
  std::atomic<std::int32_t> latency{0};
  // An Enabled or Bank switch was applied since the last storage step.
  std::atomic<bool> switchesDue{false};
  // Output bus 0 is cleared before the mix.
  std::uint8_t clearOutputs = 0;
  std::array<std::uint8_t, kLaneCount> passThrough{};
  std::vector<MixEntry> mixList;
  std::vector<LaneRecord> lanePool;
  // The second output channel of a mono step whose module needs two; sized by the set-up.
  AlignedFloats monoScratch;
  // Written by the note triggers on the audio thread: each note's last note-on velocity and its
  // millisecond stamp.
  std::array<float, 128> noteVelocities{};
  std::array<std::uint32_t, 128> noteOnTimes{};

 private:
  // The routing's channels per bus and pointer stride.
  void GetChainShape(std::int32_t& channels, std::int32_t& stride) const;
  // The one road of the steps over a block, for the chain's own blocks and callers' contexts
  // alike: bus 0 passed through when asked, each step in order, the clearing and the mix list.
  // The chain's own block (no context) uses its lane pool and skips a step without a processor;
  // a caller's runs each step with its context there and ends at a step that refuses.
  std::int32_t RunSteps(const BlockContext& block, YChainContext* chain);
  // Adds the mix list's lane buffers of a pool into the outputs.
  void AddMixList(const std::vector<LaneRecord>& pool, float** outputs, std::int32_t samples) const;
  // The set-up's share of the processing: scratch, analysis channels and piece pointers.
  void SizeProcessingStorage(std::int32_t length);
  // Buffers of length samples for the analysis channels a processor's feedback writes, none for
  // the others; under both locks. Without reset a channel already so sized keeps what it holds.
  void SizeAnalysisChannels(std::int32_t length, bool reset);
  bool FeedsAnalysisChannel(std::int32_t slot) const;
  // The shared record's capture slots forget the analysis buffers of this plug-in.
  void DetachAnalysisChannels();

  void RemoveProcessor(Processor* processor);
  // Every target of this plug-in and of those containing it that belongs to a processor of the
  // chain (only that one when given) or to a plug-in inside one is dropped.
  void ForgetChainTargets(Processor* only);
  // The host tables that held rows when processors are about to go: their targets there are
  // forgotten and the tables emptied; RebuildChainRows builds those tables again afterwards.
  using ChainTables = std::array<YAudioPlugin*, 2>;
  ChainTables ReleaseChainRows(Processor* only);
  static void RebuildChainRows(const ChainTables& tables);
  // The meters of the processors (only that one when given) leave the marks the timer drains.
  void ForgetMeterMarks(Processor* only);
  void ClearRouting();
  // BuildRouting's steps, in their order (ChainRouting.cpp): the processors that take part; the
  // lanes each position needs, found from the chain's end back; the chain input each lane starts
  // with; per position its steps with their inputs and outputs and the alignment of the lanes
  // after it; the lanes that reach the outputs (returned) directly or through the mix list.
  struct RoutingPlan;
  struct PositionResult;
  bool MarkProcessorsForRouting();
  void ResolveNeededLanes(RoutingPlan& plan);
  void FindNeededLanes(RoutingPlan& plan);
  void SeedLaneOrigins(RoutingPlan& plan) const;
  void PlacePosition(RoutingPlan& plan, std::int32_t position, bool afterChange);
  void ConnectStepInputs(RoutingPlan& plan, ChainStep& step, const Processor& processor, std::int32_t lane,
                         std::int32_t position);
  void ConnectStepOutputs(RoutingPlan& plan, ChainStep& step, const Processor& processor, std::int32_t lane,
                          std::int32_t position, std::int32_t stepLatency, PositionResult& result);
  void AlignPosition(RoutingPlan& plan, std::int32_t position, PositionResult& result);
  std::uint64_t ConnectChainOutputs(RoutingPlan& plan);
  void FireLatencyChanged();
  // The plug-in whose locks a build takes: the outermost one when this one is nested.
  YAudioPlugin& LockOwner();

  std::vector<std::unique_ptr<ChainStep>> steps;
  std::atomic<std::int32_t> routingBusy{0};
  std::atomic<bool> chainFollowsMusicalTime{false};

  std::array<std::array<Processor*, kPositionCount>, kLaneCount> grid{};
  // The 16 analysis channels' buffers (only for the channels fed); the shared record's capture
  // slots point at them.
  struct AnalysisChannel {
    std::vector<std::unique_ptr<AlignedFloats>> buffers;
    std::vector<const float*> pointers;
  };
  std::array<AnalysisChannel, 16> analysisChannels;
  // The channel pointers of one piece of a block longer than the lane buffers.
  std::vector<float*> pieceInputs;
  std::vector<float*> pieceOutputs;
};

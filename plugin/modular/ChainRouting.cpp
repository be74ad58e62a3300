#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "foundation/system/YException.h"
#include "foundation/threads/YBusyScope.h"
#include "foundation/threads/YLocker.h"
#include "plugin/modular/YAudioPluginModular.h"
#include "plugin/modular/YModularProcessor.h"

namespace {

constexpr std::int32_t kMinimumRoutedLaneLength = 1024;

std::uint64_t Bit(std::int32_t lane) { return std::uint64_t{1} << lane; }

std::int32_t Capacity(std::int32_t length) {
  if (length <= 2) return std::max(length, 1);
  std::int32_t capacity = 1;
  while (capacity < length) capacity <<= 1;
  return capacity;
}

// The block input bus that chain input origin k reads.
std::int32_t BusOfOrigin(std::int32_t k, std::int32_t inputBuses) {
  if (inputBuses < 2) return 0;
  if (inputBuses == 2) return k == YAudioPluginModular::kSideChainLane ? 1 : 0;
  return k % inputBuses;
}

// Delaying a lane only matters where its signal is used again: a later position reads it before
// any step writes it anew, or it reaches the outputs unwritten. The others keep no delay line and
// take no copy of the chain input.
template <std::size_t P>
void AlignOnlyLiveLanes(const std::array<YAudioPluginModular::LaneAlignment*, P>& alignmentAt,
                        const std::array<std::uint64_t, P>& readAt, const std::array<std::uint64_t, P>& writtenAt,
                        std::uint64_t reachesOutputs) {
  std::uint64_t live = reachesOutputs;
  for (std::size_t p = P; p-- > 0;) {
    if (YAudioPluginModular::LaneAlignment* alignment = alignmentAt[p]) {
      for (std::int32_t lane = 0; lane < YAudioPluginModular::kLaneCount; ++lane) {
        if ((live & Bit(lane)) != 0) continue;
        alignment->delay[lane] = 0;
        alignment->copyFromBus[lane] = -1;
        alignment->channels[lane].clear();
      }
      alignment->PrepareLines();
    }
    // Going back past position p: what it writes is dead before it, what it reads is live.
    live = (live & ~writtenAt[p]) | readAt[p];
  }
}

}  // namespace

void YAudioPluginModular::LaneBuffer::Free::operator()(float* data) const { std::free(data); }

void YAudioPluginModular::ResizeLaneBuffers(std::vector<LaneRecord>& pool, std::int32_t lanes, std::int32_t channels,
                                            std::int32_t stride, std::int32_t length) {
  lanes = std::max(lanes, 0);
  channels = std::max(channels, 0);
  stride = std::max(stride, channels);
  length = std::max(length, 1);
  pool.resize(static_cast<std::size_t>(lanes) * stride);
  const std::int32_t capacity = Capacity(length);
  for (std::int32_t lane = 0; lane < lanes; ++lane) {
    for (std::int32_t c = 0; c < stride; ++c) {
      LaneRecord& record = pool[static_cast<std::size_t>(lane) * stride + c];
      for (LaneBuffer& buffer : record.halves) {
        if (c >= channels) {
          buffer = LaneBuffer();
          continue;
        }
        if (buffer.capacity < length) {
          const std::size_t bytes = (static_cast<std::size_t>(capacity) * sizeof(float) + 31) / 32 * 32;
          auto* data = static_cast<float*>(std::aligned_alloc(32, bytes));
          if (data == nullptr) throw YException(YString("Out of memory."));
          std::memset(data, 0, bytes);
          if (buffer.data) std::memcpy(data, buffer.data.get(), static_cast<std::size_t>(buffer.length) * sizeof(float));
          buffer.data.reset(data);
          buffer.capacity = capacity;
        } else if (length > buffer.length) {
          std::memset(buffer.data.get() + buffer.length, 0, static_cast<std::size_t>(length - buffer.length) * sizeof(float));
        }
        buffer.length = length;
      }
    }
  }
}

void YAudioPluginModular::Setup_Locked() {
  YAudioPluginModuleHost::Setup_Locked();
  const std::int32_t channels = std::max(processChannelCount, 2);
  const std::int32_t length = std::max(maximumBlockLength, kMinimumRoutedLaneLength);
  ResizeLaneBuffers(lanePool, kLaneCount, channels, std::max(channelStride, channels), length);
  SizeProcessingStorage(length);
  BuildRouting(false);
}

std::int32_t YAudioPluginModular::GetProcessorCount() const { return static_cast<std::int32_t>(steps.size()); }

YAudioPluginWithFX::Processor* YAudioPluginModular::GetProcessor(std::int32_t index) const {
  return index >= 0 && index < GetStepCount() ? steps[index]->processor : nullptr;
}

YAudioPluginModular::Processor* YAudioPluginModular::GetStepProcessor(std::int32_t step) const {
  return step >= 0 && step < GetStepCount() ? steps[step]->processor : nullptr;
}

void YAudioPluginModular::ClearRouting() {
  steps.clear();
  mixList.clear();
  chainFollowsMusicalTime.store(false, std::memory_order_relaxed);
  // Every context was made for the plan just dropped.
  generation.fetch_add(1, std::memory_order_acq_rel);
}

void YAudioPluginModular::RefreshRouting() {
  const std::int32_t before = latency.load(std::memory_order_acquire);
  {
    YAudioPlugin& locks = LockOwner();
    const YLocker settingsLocker(locks.GetSettingsLock());
    const YLocker processingLocker(locks.GetProcessingLock());
    BuildRouting(true);
  }
  if (latency.load(std::memory_order_acquire) != before) FireLatencyChanged();
}

void YAudioPluginModular::PrepareStorage() {
  YAudioPlugin::PrepareStorage();
  if (!switchesDue.exchange(false, std::memory_order_acq_rel)) return;
  // A rebuild sets every live module up again: only for switches the routing does not follow yet.
  // Hosts write the switches, and builds the routing's marks, under the settings lock.
  bool moved = false;
  std::vector<Processor*> bankMoved;
  {
    const YLocker settingsLocker(LockOwner().GetSettingsLock());
    for (YAudioPluginWithFX::Processor* entry : processors) {
      auto* processor = static_cast<Processor*>(entry);
      moved = moved || (processor->enabledValue ? 1 : 0) != processor->enabledForRouting;
      if (processor->bankCount >= 2 && processor->bank.Value.Get() != processor->currentBank) {
        bankMoved.push_back(processor);
      }
    }
  }
  if (moved) RefreshRouting();
  // A bank's load takes the message, table, settings and processing locks in that order itself:
  // outside the settings lock. The interface timer holds the message lock, so no load replaces
  // the processors in between.
  for (Processor* processor : bankMoved) processor->OnBankChanged();
}

bool YAudioPluginModular::UpdateLatency() {
  // A busy settings lock raises "Could not acquire lock." to the caller.
  const YLocker first = YLocker::RaiseWhenBusy(settingsLock.get());
  const std::int32_t before = latency.load(std::memory_order_acquire);
  {
    const YLocker settingsLocker(settingsLock.get());
    const YLocker processingLocker(processingLock.get());
    BuildRouting(false);
  }
  if (latency.load(std::memory_order_acquire) != before) FireLatencyChanged();
  return true;
}

bool YAudioPluginModular::RefreshLatency() {
  try {
    return UpdateLatency();
  } catch (const YException&) {
    return false;
  }
}

void YAudioPluginModular::FireLatencyChanged() {
  EventRecord record;
  latencyChangeEvent.ExecuteImmediately(record);
}

YAudioPlugin& YAudioPluginModular::LockOwner() {
  return Processor::IsNested(*this) ? GetTopLevelPlugin() : static_cast<YAudioPlugin&>(*this);
}

// What a build works on, step by step: the chain's shape, which lanes each position needs, what
// each lane carries so far, and what the steps read and write.
struct YAudioPluginModular::RoutingPlan {
  static constexpr std::int32_t L = kLaneCount;
  static constexpr std::int32_t P = kPositionCount;

  RoutingPlan(std::vector<LaneRecord>& lanes, std::int32_t channels, std::int32_t stride, std::int32_t inputBuses,
              std::int32_t outputBuses)
      : lanes(lanes), channels(channels), S(stride), NI(inputBuses), NO(outputBuses) {
    origin.fill(-1);
    producerStep.fill(-1);
    producerBus.fill(-1);
  }
  float* Pool(std::int32_t lane, std::int32_t c, std::int32_t whichHalf) const {
    return lanes[static_cast<std::size_t>(lane) * S + c].halves[whichHalf].data.get();
  }

  std::vector<LaneRecord>& lanes;
  const std::int32_t channels;
  const std::int32_t S;
  const std::int32_t NI;
  const std::int32_t NO;
  // Per position (and the chain's end, at P): the lanes needed there, those a step takes over,
  // those a step writes.
  std::array<std::uint64_t, P + 1> needed{};
  std::array<std::uint64_t, P + 1> steal{};
  std::array<std::uint64_t, P + 1> written{};
  // The chain input each lane carries until a step writes it.
  std::array<std::int32_t, L> origin;
  // Per lane: a step wrote it, which half of its buffer holds its signal, the step and bus that
  // wrote it last, and whether a step read it since.
  std::array<bool, L> processed{};
  std::array<std::int32_t, L> half{};
  std::array<std::int32_t, L> producerStep;
  std::array<std::int32_t, L> producerBus;
  std::array<bool, L> readSinceWritten{};
  // The lanes the steps of each position read and write, and the alignment after a position.
  std::array<std::uint64_t, P> readAt{};
  std::array<std::uint64_t, P> writtenAt{};
  std::array<LaneAlignment*, P> alignmentAt{};
  std::int32_t total = 0;
};

// What one position's steps leave for its alignment.
struct YAudioPluginModular::PositionResult {
  std::int32_t maximum = 0;
  std::array<std::int32_t, kLaneCount> laneLatency{};
  std::array<bool, kLaneCount> nextProcessed{};
  ChainStep* last = nullptr;
};

void YAudioPluginModular::BuildRouting(bool afterChange) {
  if (lanePool.empty()) return;
  const YBusyScope busy(routingBusy);
  if (!busy.IsClaimed()) return;
  YAudioPlugin& locks = LockOwner();
  const YLocker settingsLocker(locks.GetSettingsLock());
  const YLocker processingLocker(locks.GetProcessingLock());
  // A load or a switch may have moved a processor's feedback to another analysis channel.
  SizeAnalysisChannels(std::max(maximumBlockLength, kMinimumRoutedLaneLength), false);
  const std::int32_t C = std::max(processChannelCount, 1);
  const std::int32_t poolStride = static_cast<std::int32_t>(lanePool.size()) / kLaneCount;
  const std::int32_t S = std::min(std::max(channelStride, C), poolStride);

  ClearRouting();
  // Asked at every block: resolved with the modules, not walked there.
  chainFollowsMusicalTime.store(YAudioPluginWithFX::FollowsMusicalTime(), std::memory_order_relaxed);
  passThrough.fill(0);
  if (!MarkProcessorsForRouting()) {
    passThrough.fill(1);
    latency.store(0, std::memory_order_release);
    clearOutputs = 0;
    return;
  }
  RoutingPlan plan(lanePool, std::min(C, S), S, inputBusCount, outputBusCount);
  ResolveNeededLanes(plan);
  SeedLaneOrigins(plan);
  for (std::int32_t p = 0; p < kPositionCount; ++p) PlacePosition(plan, p, afterChange);
  const std::uint64_t reachesOutputs = ConnectChainOutputs(plan);
  AlignOnlyLiveLanes(plan.alignmentAt, plan.readAt, plan.writtenAt, reachesOutputs);
  latency.store(plan.total, std::memory_order_release);
  clearOutputs = plan.total >= 1 ? 1 : 0;
  if (afterChange) Setup();
  NotifyParentPlugin();
}

bool YAudioPluginModular::MarkProcessorsForRouting() {
  bool anyEnabled = false;
  for (YAudioPluginWithFX::Processor* entry : processors) {
    auto* processor = static_cast<Processor*>(entry);
    processor->enabledForRouting = processor->enabledValue ? 1 : 0;
    anyEnabled = anyEnabled || processor->enabledForRouting != 0;
  }
  return anyEnabled;
}

void YAudioPluginModular::FindNeededLanes(RoutingPlan& plan) {
  for (std::int32_t p = RoutingPlan::P - 1; p >= 0; --p) {
    plan.needed[p] = plan.steal[p] = plan.written[p] = 0;
    for (std::int32_t l = 0; l < kLaneCount; ++l) {
      Processor* q = grid[l][p];
      if (q != nullptr && q->enabledForRouting != 0) {
        q->ResolveRouting(l);
        if ((plan.needed[p + 1] & q->maskOut) != 0) {
          plan.needed[p] |= q->maskIn;
          plan.steal[p] |= q->maskInSteal;
          plan.written[p] |= q->maskOut;
        }
      } else {
        plan.needed[p] |= plan.needed[p + 1] & Bit(l);
      }
    }
  }
}

void YAudioPluginModular::ResolveNeededLanes(RoutingPlan& plan) {
  for (std::int32_t l = 0; l < kLaneCount; ++l) {
    if (laneEnabled[l] == 1) plan.needed[RoutingPlan::P] |= Bit(l);
  }
  FindNeededLanes(plan);
  if (plan.NI >= 1) return;
  // Without a chain input a step that reads a lane nothing wrote before it, or that takes inputs
  // and has none, is left out; then the needs are found again.
  std::uint64_t available = 0;
  for (std::int32_t p = 0; p < RoutingPlan::P; ++p) {
    const std::uint64_t before = available;
    for (std::int32_t l = 0; l < kLaneCount; ++l) {
      Processor* q = grid[l][p];
      if (q == nullptr || q->enabledForRouting == 0) continue;
      const bool readsMissing = (q->maskIn & ~before) != 0;
      const bool starves = q->maskIn == 0 && q->declaredInputCount != 0;
      if (readsMissing || starves) {
        q->enabledForRouting = 0;
        available &= ~q->maskOut;
      } else {
        available |= q->maskOut;
      }
    }
    plan.needed[p + 1] &= available;
  }
  FindNeededLanes(plan);
}

void YAudioPluginModular::SeedLaneOrigins(RoutingPlan& plan) const {
  // Lane states at the chain start: every lane carries a chain input.
  plan.origin[0] = 0;
  for (std::int32_t entry = 1; entry < inputNameCount; ++entry) {
    const std::int32_t k = plan.NI < 2 ? 0 : (plan.NI == 2 ? kSideChainLane : (entry < plan.NI && entry < kLaneCount ? entry : 0));
    plan.origin[k] = k;
  }
  for (std::int32_t l = 1; l < kLaneCount; ++l) {
    if (plan.origin[l] < 0) plan.origin[l] = plan.origin[l - 1];
  }
}

void YAudioPluginModular::PlacePosition(RoutingPlan& plan, std::int32_t p, bool afterChange) {
  PositionResult result;
  result.nextProcessed = plan.processed;
  plan.written[p] = 0;
  for (std::int32_t l = 0; l < kLaneCount; ++l) {
    Processor* q = grid[l][p];
    if (q == nullptr || q->enabledForRouting == 0 || (q->maskOut & plan.needed[p + 1]) == 0) continue;
    if ((q->maskIn & plan.needed[p]) == 0 && q->declaredInputCount != 0) continue;
    plan.written[p] |= q->maskOut;
    steps.push_back(std::make_unique<ChainStep>());
    ChainStep& step = *steps.back();
    result.last = &step;
    step.processor = q;
    if (afterChange) q->SyncWithOwner();
    q->ApplyMIDIFilter();
    const std::int32_t stepLatency = q->GetPlugin() != nullptr ? std::max(q->GetPlugin()->GetProcessingLatency(), 0) : 0;
    q->latency = stepLatency;
    result.maximum = std::max(result.maximum, stepLatency);
    ConnectStepInputs(plan, step, *q, l, p);
    ConnectStepOutputs(plan, step, *q, l, p, stepLatency, result);
  }
  for (std::int32_t l = 0; l < kLaneCount; ++l) {
    if ((plan.written[p] & Bit(l)) != 0) plan.half[l] = 1 - plan.half[l];
  }
  if (result.maximum >= 1 && result.last != nullptr) AlignPosition(plan, p, result);
  plan.needed[p + 1] &= (plan.needed[p] & ~plan.steal[p]) | plan.written[p];
  plan.processed = result.nextProcessed;
}

void YAudioPluginModular::ConnectStepInputs(RoutingPlan& plan, ChainStep& step, const Processor& q, std::int32_t l,
                                            std::int32_t p) {
  const std::int32_t S = plan.S;
  const std::int32_t inputs = std::clamp(q.inputCount, 0, kLaneCount);
  step.inputPointers.assign(static_cast<std::size_t>(inputs) * S, nullptr);
  step.inputMap.assign(static_cast<std::size_t>(inputs) * S, -1);
  step.inputPoolIndex.assign(inputs, -1);
  step.inputPoolHalf.assign(inputs, 0);
  std::int32_t previousLane = l;
  for (std::int32_t g = 0; g < inputs; ++g) {
    std::int32_t lane = q.inputIndex[g];
    if (lane < 0 || lane >= kLaneCount) lane = g > 0 && q.declaredInputCount == 2 ? previousLane : l;
    previousLane = lane;
    plan.readAt[p] |= Bit(lane);
    if (!plan.processed[lane]) {
      // Not written yet: the step reads the chain input the lane carries.
      const std::int32_t bus = BusOfOrigin(plan.origin[lane], plan.NI);
      for (std::int32_t c = 0; c < plan.channels; ++c) step.inputMap[g * S + c] = bus * S + c;
    } else {
      for (std::int32_t c = 0; c < plan.channels; ++c) step.inputPointers[g * S + c] = plan.Pool(lane, c, plan.half[lane]);
      step.inputPoolIndex[g] = lane * S;
      step.inputPoolHalf[g] = plan.half[lane];
      plan.readSinceWritten[lane] = true;
    }
  }
}

void YAudioPluginModular::ConnectStepOutputs(RoutingPlan& plan, ChainStep& step, const Processor& q, std::int32_t l,
                                             std::int32_t p, std::int32_t stepLatency, PositionResult& result) {
  const std::int32_t S = plan.S;
  const std::int32_t stepIndex = static_cast<std::int32_t>(steps.size()) - 1;
  const std::int32_t outputs = std::clamp(q.outputCount, 0, kLaneCount);
  step.outputPointers.assign(static_cast<std::size_t>(outputs) * S, nullptr);
  step.outputMap.assign(static_cast<std::size_t>(outputs) * S, -1);
  step.outputPoolIndex.assign(outputs, -1);
  step.outputPoolHalf.assign(outputs, 0);
  for (std::int32_t b = 0; b < outputs; ++b) {
    std::int32_t lane = q.outputIndex[b];
    if (lane < 0 || lane >= kLaneCount) lane = l;
    // The step writes the half its readers at this position do not read.
    const std::int32_t other = 1 - plan.half[lane];
    plan.writtenAt[p] |= Bit(lane);
    result.laneLatency[lane] = stepLatency;
    plan.producerStep[lane] = stepIndex;
    plan.producerBus[lane] = b;
    plan.readSinceWritten[lane] = false;
    for (std::int32_t c = 0; c < plan.channels; ++c) step.outputPointers[b * S + c] = plan.Pool(lane, c, other);
    step.outputPoolIndex[b] = lane * S;
    step.outputPoolHalf[b] = other;
  }
  for (std::int32_t m = 0; m < kLaneCount; ++m) {
    if ((q.maskOut & Bit(m)) != 0) result.nextProcessed[m] = true;
  }
}

void YAudioPluginModular::AlignPosition(RoutingPlan& plan, std::int32_t p, PositionResult& result) {
  auto alignment = std::make_unique<LaneAlignment>();
  for (std::int32_t lane = 0; lane < kLaneCount; ++lane) {
    alignment->delay[lane] = result.maximum - result.laneLatency[lane];
    for (std::int32_t c = 0; c < plan.channels; ++c) alignment->channels[lane].push_back(plan.Pool(lane, c, plan.half[lane]));
    if (!result.nextProcessed[lane]) {
      alignment->copyFromBus[lane] = BusOfOrigin(lane, plan.NI);
      result.nextProcessed[lane] = true;
    } else {
      alignment->copyFromBus[lane] = -1;
    }
  }
  plan.alignmentAt[p] = alignment.get();
  result.last->alignment = std::move(alignment);
  plan.total += result.maximum;
}

std::uint64_t YAudioPluginModular::ConnectChainOutputs(RoutingPlan& plan) {
  const std::int32_t S = plan.S;
  bool directTaken = false;
  std::uint64_t reachesOutputs = 0;
  for (std::int32_t j = 0; j < kLaneCount; ++j) {
    if ((plan.needed[RoutingPlan::P] & Bit(j)) == 0) continue;
    const bool mix = plan.total >= 1 || plan.readSinceWritten[j];
    if (plan.NO == 1) {
      // Only lanes a step wrote reach the output: a lane that the alignment merely delayed carries the
      // chain input (or the side chain) and would add it to the output only when a module has latency.
      if (j != 0 && plan.producerStep[j] < 0) continue;
      reachesOutputs |= Bit(j);
      if (mix || directTaken) {
        mixList.push_back({j, plan.half[j], j});
        continue;
      }
      directTaken = true;
      if (j == 0 && plan.producerStep[0] < 0) {
        if (plan.NI >= 1) passThrough[0] = 1;
      } else if (plan.producerStep[j] >= 0) {
        ChainStep& producer = *steps[plan.producerStep[j]];
        for (std::int32_t c = 0; c < plan.channels; ++c) producer.outputMap[plan.producerBus[j] * S + c] = c;
      }
    } else {
      if (plan.producerStep[j] < 0) continue;
      reachesOutputs |= Bit(j);
      // A lane past the last output bus has no bus of its own to be written into.
      if (mix || j >= plan.NO || plan.producerStep[j] < 0) {
        mixList.push_back({j, plan.half[j], j});
        continue;
      }
      ChainStep& producer = *steps[plan.producerStep[j]];
      for (std::int32_t c = 0; c < plan.channels; ++c) producer.outputMap[plan.producerBus[j] * S + c] = j * S + c;
    }
  }
  return reachesOutputs;
}

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "foundation/system/YException.h"
#include "foundation/threads/YLocker.h"
#include "plugin/modular/YAudioPluginModular.h"
#include "plugin/modular/YModularProcessor.h"

namespace {

constexpr std::int32_t kMinimumLaneLength = 1024;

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
  if (inputBuses == 2) return k == 3 ? 1 : 0;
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
  const std::int32_t length = std::max(maximumBlockLength, kMinimumLaneLength);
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

bool YAudioPluginModular::UpdateLatency() {
  // A busy settings lock raises "Could not acquire lock." to the caller.
  const YLocker first(settingsLock.get(), false);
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

void YAudioPluginModular::BuildRouting(bool afterChange) {
  constexpr std::int32_t L = kLaneCount;
  constexpr std::int32_t P = kPositionCount;
  if (lanePool.empty()) return;
  std::int32_t idle = 0;
  if (!routingBusy.compare_exchange_strong(idle, 1, std::memory_order_acq_rel)) return;
  struct Release {
    std::atomic<std::int32_t>& busy;
    ~Release() { busy.store(0, std::memory_order_release); }
  } release{routingBusy};
  YAudioPlugin& locks = LockOwner();
  const YLocker settingsLocker(locks.GetSettingsLock());
  const YLocker processingLocker(locks.GetProcessingLock());
  const std::int32_t C = std::max(processChannelCount, 1);
  const std::int32_t poolStride = static_cast<std::int32_t>(lanePool.size()) / L;
  const std::int32_t S = std::min(std::max(channelStride, C), poolStride);
  const std::int32_t channels = std::min(C, S);
  const std::int32_t NI = inputBusCount;
  const std::int32_t NO = outputBusCount;

  ClearRouting();
  passThrough.fill(0);
  bool anyEnabled = false;
  for (YAudioPluginWithFX::Processor* entry : processors) {
    auto* processor = static_cast<Processor*>(entry);
    processor->enabledForRouting = processor->enabledValue ? 1 : 0;
    anyEnabled = anyEnabled || processor->enabledForRouting != 0;
  }
  if (!anyEnabled) {
    passThrough.fill(1);
    latency.store(0, std::memory_order_release);
    clearOutputs = 0;
    return;
  }

  std::array<std::uint64_t, P + 1> needed{};
  std::array<std::uint64_t, P + 1> steal{};
  std::array<std::uint64_t, P + 1> written{};
  for (std::int32_t l = 0; l < L; ++l) {
    if (laneEnabled[l] == 1) needed[P] |= Bit(l);
  }
  const auto backward = [&] {
    for (std::int32_t p = P - 1; p >= 0; --p) {
      needed[p] = steal[p] = written[p] = 0;
      for (std::int32_t l = 0; l < L; ++l) {
        Processor* q = grid[l][p];
        if (q != nullptr && q->enabledForRouting != 0) {
          q->ResolveRouting(l);
          if ((needed[p + 1] & q->maskOut) != 0) {
            needed[p] |= q->maskIn;
            steal[p] |= q->maskInSteal;
            written[p] |= q->maskOut;
          }
        } else {
          needed[p] |= needed[p + 1] & Bit(l);
        }
      }
    }
  };
  backward();
  if (NI < 1) {
    std::uint64_t available = 0;
    for (std::int32_t p = 0; p < P; ++p) {
      const std::uint64_t before = available;
      for (std::int32_t l = 0; l < L; ++l) {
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
      needed[p + 1] &= available;
    }
    backward();
  }

  // Lane states at the chain start: every lane carries a chain input.
  std::array<std::int32_t, L> origin;
  origin.fill(-1);
  origin[0] = 0;
  for (std::int32_t entry = 1; entry < inputNameCount; ++entry) {
    const std::int32_t k = NI < 2 ? 0 : (NI == 2 ? 3 : (entry < NI && entry < L ? entry : 0));
    origin[k] = k;
  }
  for (std::int32_t l = 1; l < L; ++l) {
    if (origin[l] < 0) origin[l] = origin[l - 1];
  }
  std::array<bool, L> processed{};
  std::array<std::int32_t, L> half{};
  std::array<std::int32_t, L> producerStep;
  std::array<std::int32_t, L> producerBus;
  std::array<bool, L> readSinceWritten{};
  producerStep.fill(-1);
  producerBus.fill(-1);
  std::int32_t total = 0;
  // The lanes the steps of each position read and write, and the alignment after a position.
  std::array<std::uint64_t, P> readAt{};
  std::array<std::uint64_t, P> writtenAt{};
  std::array<LaneAlignment*, P> alignmentAt{};
  const auto pool = [&](std::int32_t lane, std::int32_t c, std::int32_t whichHalf) -> float* {
    return lanePool[static_cast<std::size_t>(lane) * S + c].halves[whichHalf].data.get();
  };

  for (std::int32_t p = 0; p < P; ++p) {
    std::int32_t maximum = 0;
    std::array<std::int32_t, L> laneLatency{};
    std::array<bool, L> nextProcessed = processed;
    written[p] = 0;
    ChainStep* last = nullptr;
    for (std::int32_t l = 0; l < L; ++l) {
      Processor* q = grid[l][p];
      if (q == nullptr || q->enabledForRouting == 0 || (q->maskOut & needed[p + 1]) == 0) continue;
      if ((q->maskIn & needed[p]) == 0 && q->declaredInputCount != 0) continue;
      written[p] |= q->maskOut;
      steps.push_back(std::make_unique<ChainStep>());
      ChainStep& step = *steps.back();
      last = &step;
      const std::int32_t stepIndex = static_cast<std::int32_t>(steps.size()) - 1;
      step.processor = q;
      if (afterChange) q->SyncWithOwner();
      q->ApplyMIDIFilter();
      const std::int32_t stepLatency = q->GetPlugin() != nullptr ? std::max(q->GetPlugin()->GetProcessingLatency(), 0) : 0;
      q->latency = stepLatency;
      maximum = std::max(maximum, stepLatency);

      const std::int32_t inputs = std::clamp(q->inputCount, 0, L);
      step.inputPointers.assign(static_cast<std::size_t>(inputs) * S, nullptr);
      step.inputMap.assign(static_cast<std::size_t>(inputs) * S, -1);
      step.inputPoolIndex.assign(inputs, -1);
      step.inputPoolHalf.assign(inputs, 0);
      std::int32_t previousLane = l;
      for (std::int32_t g = 0; g < inputs; ++g) {
        std::int32_t lane = q->inputIndex[g];
        if (lane < 0 || lane >= L) lane = g > 0 && q->declaredInputCount == 2 ? previousLane : l;
        previousLane = lane;
        readAt[p] |= Bit(lane);
        if (!processed[lane]) {
          const std::int32_t bus = BusOfOrigin(origin[lane], NI);
          for (std::int32_t c = 0; c < channels; ++c) step.inputMap[g * S + c] = bus * S + c;
        } else {
          for (std::int32_t c = 0; c < channels; ++c) step.inputPointers[g * S + c] = pool(lane, c, half[lane]);
          step.inputPoolIndex[g] = lane * S;
          step.inputPoolHalf[g] = half[lane];
          readSinceWritten[lane] = true;
        }
      }
      const std::int32_t outputs = std::clamp(q->outputCount, 0, L);
      step.outputPointers.assign(static_cast<std::size_t>(outputs) * S, nullptr);
      step.outputMap.assign(static_cast<std::size_t>(outputs) * S, -1);
      step.outputPoolIndex.assign(outputs, -1);
      step.outputPoolHalf.assign(outputs, 0);
      for (std::int32_t b = 0; b < outputs; ++b) {
        std::int32_t lane = q->outputIndex[b];
        if (lane < 0 || lane >= L) lane = l;
        const std::int32_t other = 1 - half[lane];
        writtenAt[p] |= Bit(lane);
        laneLatency[lane] = stepLatency;
        producerStep[lane] = stepIndex;
        producerBus[lane] = b;
        readSinceWritten[lane] = false;
        for (std::int32_t c = 0; c < channels; ++c) step.outputPointers[b * S + c] = pool(lane, c, other);
        step.outputPoolIndex[b] = lane * S;
        step.outputPoolHalf[b] = other;
      }
      for (std::int32_t m = 0; m < L; ++m) {
        if ((q->maskOut & Bit(m)) != 0) nextProcessed[m] = true;
      }
    }
    for (std::int32_t l = 0; l < L; ++l) {
      if ((written[p] & Bit(l)) != 0) half[l] = 1 - half[l];
    }
    if (maximum >= 1 && last != nullptr) {
      auto alignment = std::make_unique<LaneAlignment>();
      for (std::int32_t lane = 0; lane < L; ++lane) {
        alignment->delay[lane] = maximum - laneLatency[lane];
        for (std::int32_t c = 0; c < channels; ++c) alignment->channels[lane].push_back(pool(lane, c, half[lane]));
        if (!nextProcessed[lane]) {
          alignment->copyFromBus[lane] = BusOfOrigin(lane, NI);
          nextProcessed[lane] = true;
        } else {
          alignment->copyFromBus[lane] = -1;
        }
      }
      alignmentAt[p] = alignment.get();
      last->alignment = std::move(alignment);
      total += maximum;
    }
    needed[p + 1] &= (needed[p] & ~steal[p]) | written[p];
    processed = nextProcessed;
  }

  bool directTaken = false;
  std::uint64_t reachesOutputs = 0;
  for (std::int32_t j = 0; j < L; ++j) {
    if ((needed[P] & Bit(j)) == 0) continue;
    const bool mix = total >= 1 || readSinceWritten[j];
    if (NO == 1) {
      // Only lanes a step wrote reach the output: a lane that the alignment merely delayed carries the
      // chain input (or the side chain) and would add it to the output only when a module has latency.
      if (j != 0 && producerStep[j] < 0) continue;
      reachesOutputs |= Bit(j);
      if (mix || directTaken) {
        mixList.push_back({j, half[j], j});
        continue;
      }
      directTaken = true;
      if (j == 0 && producerStep[0] < 0) {
        if (NI >= 1) passThrough[0] = 1;
      } else if (producerStep[j] >= 0) {
        ChainStep& producer = *steps[producerStep[j]];
        for (std::int32_t c = 0; c < channels; ++c) producer.outputMap[producerBus[j] * S + c] = c;
      }
    } else {
      if (producerStep[j] < 0) continue;
      reachesOutputs |= Bit(j);
      // A lane past the last output bus has no bus of its own to be written into.
      if (mix || j >= NO || producerStep[j] < 0) {
        mixList.push_back({j, half[j], j});
        continue;
      }
      ChainStep& producer = *steps[producerStep[j]];
      for (std::int32_t c = 0; c < channels; ++c) producer.outputMap[producerBus[j] * S + c] = j * S + c;
    }
  }
  AlignOnlyLiveLanes(alignmentAt, readAt, writtenAt, reachesOutputs);
  latency.store(total, std::memory_order_release);
  clearOutputs = total >= 1 ? 1 : 0;
  if (afterChange) Setup();
  NotifyParentPlugin();
}

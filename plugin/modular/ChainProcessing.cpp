/*
 * Runs a block of audio through the routed steps of a modular plug-in and keeps the buffers that
 * this needs. ProcessChain checks the request, picks the lane pool and, for a block longer than
 * the storage, cuts it into pieces; RunSteps then calls the step processors in order, and
 * AddMixList sums the remaining lanes into the outputs. A null context means the plug-in's own
 * run; a YChainContext must match the current routing generation or is refused. The sizing methods
 * must have run before a block, since ProcessChain takes its limits from the lengths they set. The
 * analysis methods publish feedback buffers through the shared context's capture records.
 */
#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>

#include "dsp/kernels/SimdKernelTable.h"
#include "foundation/system/Guard.h"
#include "platform/vector/PlatformVector.h"
#include "plugin/base/YPluginContextRecord.h"
#include "plugin/modular/YAudioPluginModular.h"
#include "plugin/modular/YChainContext.h"
#include "plugin/modular/YModularProcessor.h"

namespace {

constexpr std::int32_t kAnalysisChannelCount = 16;

// Pointer tables are flat, with stride slots per bus: with a stride of 8, channel 2 of bus 1 is
// slot 10. A null table yields a null channel, which lets callers treat an absent bus like an
// absent channel.
float* Channel(float** pointers, std::int32_t bus, std::int32_t stride, std::int32_t c) {
  return pointers != nullptr ? pointers[bus * stride + c] : nullptr;
}

// A missing source channel becomes silence, so the destination never keeps stale samples. A
// missing destination is skipped, and a channel processed in place (same pointer) needs no copy.
void CopyBus(float** from, std::int32_t fromBus, float** to, std::int32_t toBus, std::int32_t channels,
             std::int32_t stride, std::int32_t n) {
  for (std::int32_t c = 0; c < channels; ++c) {
    const float* source = Channel(from, fromBus, stride, c);
    float* destination = Channel(to, toBus, stride, c);
    if (destination == nullptr) continue;
    if (source == nullptr) {
      platform::VectorZero(destination, n);
    } else if (source != destination) {
      platform::VectorCopy(source, destination, n);
    }
  }
}

void ZeroBus(float** pointers, std::int32_t bus, std::int32_t channels, std::int32_t stride, std::int32_t n) {
  for (std::int32_t c = 0; c < channels; ++c) {
    if (float* destination = Channel(pointers, bus, stride, c)) platform::VectorZero(destination, n);
  }
}

}  // namespace

// The stride is capped by what the lane pool was laid out with, because records are found as lane
// * stride + channel and a wider stride would land in another lane. If the pool has 2 records per
// lane and processChannelCount has become 6, both results are 2; with 8 per lane, channelStride 8
// and 6 channels, they are stride 8 and channels 6.
void YAudioPluginModular::GetChainShape(std::int32_t& channels, std::int32_t& stride) const {
  // As the routing computed its pointer arrays.
  const std::int32_t C = std::max(processChannelCount, 1);
  const std::int32_t poolStride = static_cast<std::int32_t>(lanePool.size()) / kLaneCount;
  stride = std::max(channelStride, C);
  if (poolStride > 0) stride = std::min(stride, poolStride);
  channels = std::min(C, stride);
}

std::int32_t YAudioPluginModular::ProcessChain(void* context, float** inputs, float** outputs, std::int32_t samples,
                                               bool useOwnPool) {
  auto* chain = static_cast<YChainContext*>(context);
  const bool own = chain == nullptr;
  // ClearRouting raises the generation, so a context made for an earlier plan is turned away here,
  // before any output is touched.
  if (!own && (outputs == nullptr || chain->generation != generation.load(std::memory_order_acquire) ||
               chain->plugin != this)) {
    return ContextRefused;
  }
  if (samples <= 0 || outputs == nullptr) return ContextProcessed;
  std::int32_t channels = 0;
  std::int32_t stride = 0;
  GetChainShape(channels, stride);
  const std::int32_t inputBuses = inputs != nullptr ? std::max(inputBusCount, 0) : 0;
  const std::int32_t outputBuses = std::max(outputBusCount, 0);
  // An empty chain is a wire: each output bus gets the input bus of the same index, and output
  // buses beyond the inputs get silence. The own run asks for processors rather than steps,
  // because processors without steps are a different case, handled below.
  if (own ? processors.GetCount() == 0 : steps.empty()) {
    for (std::int32_t bus = 0; bus < outputBuses; ++bus) {
      if (bus < inputBuses) {
        CopyBus(inputs, bus, outputs, bus, channels, stride, samples);
      } else {
        ZeroBus(outputs, bus, channels, stride, samples);
      }
    }
    return ContextProcessed;
  }
  const auto zeroOutputs = [&] {
    for (std::int32_t bus = 0; bus < outputBuses; ++bus) ZeroBus(outputs, bus, channels, stride, samples);
  };
  // Processors exist, but the routing placed no step and does not let the input through, so
  // nothing reaches the outputs. With passThrough[0] set the run goes on, and RunSteps copies bus
  // 0.
  if (own && passThrough[0] == 0 && steps.empty()) {
    zeroOutputs();
    return ContextProcessed;
  }
  std::vector<LaneRecord>* pool = own || !useOwnPool ? &lanePool : chain->ownPool.get();
  if (!own) {
    // The plan's pool indices only fit a pool of the same size, and the context holds one entry
    // per step, so both counts have to agree before RunSteps indexes them.
    if (pool == nullptr || pool->size() != lanePool.size() || chain->builtCount != GetStepCount()) return ContextRefused;
    // The context's pool holds as much as the plug-in's: a longer block is not taken.
    if (!pool->empty() && samples > (*pool)[0].halves[0].length) return ContextRefused;
  }
  // The lane buffers and the scratch hold the set-up's block maximum; a longer block of the plug-in's
  // own (an oversampled one the set-up did not plan for) runs in pieces that fit.
  std::int32_t capacity = own ? monoScratch.GetLength() : samples;
  if (own && !lanePool.empty()) capacity = std::min(capacity, lanePool[0].halves[0].length);
  if (samples <= capacity) {
    return RunSteps({*this, inputs, outputs, samples, channels, stride, inputBuses, outputBuses, pool}, chain);
  }
  const std::size_t inputSlots = static_cast<std::size_t>(inputBuses) * stride;
  const std::size_t outputSlots = static_cast<std::size_t>(outputBuses) * stride;
  // The piece tables are sized in SizeProcessingStorage and not grown here, which keeps allocation
  // out of the block. If they are too small for the current buses and stride, the block ends as
  // silence.
  if (capacity <= 0 || pieceInputs.size() < inputSlots || pieceOutputs.size() < outputSlots) {
    zeroOutputs();
    return ContextProcessed;
  }
  // With a capacity of 1024, a block of 2500 runs as 1024, 1024 and 452 samples. Absent channels
  // must stay null and not be offset, as the null tests further down depend on it.
  for (std::int32_t done = 0; done < samples; done += capacity) {
    const std::int32_t n = std::min(capacity, samples - done);
    for (std::size_t i = 0; i < inputSlots; ++i) pieceInputs[i] = inputs[i] != nullptr ? inputs[i] + done : nullptr;
    for (std::size_t i = 0; i < outputSlots; ++i) pieceOutputs[i] = outputs[i] != nullptr ? outputs[i] + done : nullptr;
    // The result can be dropped: without a context RunSteps has no path that returns
    // ContextRefused.
    RunSteps({*this, inputBuses > 0 ? pieceInputs.data() : nullptr, pieceOutputs.data(), n, channels, stride, inputBuses,
              outputBuses, pool},
             nullptr);
  }
  return ContextProcessed;
}

// Steps run in plan order, since a later step may read lanes that an earlier one wrote. For a
// context, a missing processor, a missing step context or a refusing step ends the block at once,
// possibly with outputs already partly written; the own run skips a step without a processor and
// carries on.
std::int32_t YAudioPluginModular::RunSteps(const BlockContext& block, YChainContext* chain) {
  const bool own = chain == nullptr;
  if (own && !steps.empty()) FindMeterReaders();
  // A caller without inputs leaves its outputs as they are; the chain's own block passes silence.
  if (passThrough[0] != 0 && block.outputBuses > 0 && (own || block.inputBuses > 0)) {
    CopyBus(block.inputBuses > 0 ? block.inputs : nullptr, 0, block.outputs, 0, block.channels, block.stride, block.samples);
  }
  for (std::int32_t i = 0; i < GetStepCount(); ++i) {
    ChainStep& step = *steps[i];
    YPerInstanceContext* stepContext = own ? nullptr : chain->GetStepContext(i);
    if (step.processor == nullptr || (!own && stepContext == nullptr)) {
      if (own) continue;
      return ContextRefused;
    }
    // An inactive part is still called, with active false, so the processor itself decides what
    // that means for its state and lanes.
    const bool active = own || chain->parts[i].active.load(std::memory_order_acquire) != 0;
#ifdef KELVORY_MODULE_TIMER
    const auto start = std::chrono::steady_clock::now();
#endif
    const std::int32_t result = step.processor->Process(step, block, stepContext, active);
#ifdef KELVORY_MODULE_TIMER
    if (own) {
      step.processNanoseconds += std::chrono::nanoseconds(std::chrono::steady_clock::now() - start).count();
      ++step.processBlocks;
    }
#endif
    if (!own && result == ContextRefused) return ContextRefused;
  }
  // BuildRouting sets clearOutputs when the chain has latency, and then every lane bound for the
  // outputs goes through the mix list. The clearing therefore has to come after the steps and
  // before AddMixList, or it would wipe the sum.
  if (clearOutputs != 0) {
    for (std::int32_t bus = 0; bus < block.outputBuses; ++bus) {
      ZeroBus(block.outputs, bus, block.channels, block.stride, block.samples);
    }
  }
  AddMixList(*block.pool, block.outputs, block.samples);
  return ContextProcessed;
}

// Adds to what the outputs already hold, so lanes that share a bus are summed. The bus wraps
// around the bus count: with one output bus every entry lands on bus 0, with two an entry for bus
// 3 lands on bus 1.
void YAudioPluginModular::AddMixList(const std::vector<LaneRecord>& pool, float** outputs, std::int32_t samples) const {
  std::int32_t channels = 0;
  std::int32_t stride = 0;
  GetChainShape(channels, stride);
  const std::int32_t outputBuses = std::max(outputBusCount, 0);
  if (outputBuses <= 0) return;
  const auto addScaled = SimdKernelTable::Get<KernelSlot::MultiplyAddConstFloat>();
  for (const MixEntry& entry : mixList) {
    const std::int32_t bus = entry.bus % outputBuses;
    for (std::int32_t c = 0; c < channels; ++c) {
      // For lane 3, stride 2 and channel 1 this is record 7. Entries beyond the pool are skipped.
      const std::size_t record = static_cast<std::size_t>(entry.lane) * stride + c;
      if (record >= pool.size()) continue;
      const float* source = pool[record].halves[entry.half & 1].data.get();
      float* destination = Channel(outputs, bus, stride, c);
      if (source != nullptr && destination != nullptr) addScaled(destination, source, samples, 1.0f);
    }
  }
}

void YAudioPluginModular::ProcessUpdate() {
  Guarded("YAudioPluginModular::ProcessUpdate", [&] { YAudioPlugin::ProcessUpdate(); });
}

// The scratch length set here is the piece size ProcessChain works with, so it should change
// together with the lane buffers; Setup_Locked passes the same length to both.
void YAudioPluginModular::SizeProcessingStorage(std::int32_t length) {
  length = std::max(length, 1);
  monoScratch.SetLength(length);
  std::memset(monoScratch.GetData(), 0, sizeof(float) * static_cast<std::size_t>(length));
  const std::int32_t stride = std::max(channelStride, 1);
  pieceInputs.assign(static_cast<std::size_t>(std::max(inputBusCount, 1)) * stride, nullptr);
  pieceOutputs.assign(static_cast<std::size_t>(std::max(outputBusCount, 1)) * stride, nullptr);

  SizeAnalysisChannels(length, true);
}

// A processor counts whether or not it is enabled, so switching one off does not free its
// channel's buffers.
bool YAudioPluginModular::FeedsAnalysisChannel(std::int32_t slot) const {
  for (const YAudioPluginWithFX::Processor* entry : processors) {
    if (static_cast<const Processor*>(entry)->feedbackChannel == slot) return true;
  }
  return false;
}

// With reset, all slots are rebuilt and zeroed. Without it, as BuildRouting calls it, a slot that
// already has the right shape keeps its samples and its capture record.
void YAudioPluginModular::SizeAnalysisChannels(std::int32_t length, bool reset) {
  YPluginContextRecord& record = *sharedContext[0];
  if (!record.captures) {
    record.captures = std::make_unique<YPluginContextRecord::CaptureRecord[]>(YPluginContextRecord::kCaptureSlotCount);
  }
  const std::int32_t channels = std::max(processChannelCount, 2);
  for (std::int32_t slot = 0; slot < kAnalysisChannelCount && slot < YPluginContextRecord::kCaptureSlotCount; ++slot) {
    AnalysisChannel& analysis = analysisChannels[slot];
    YPluginContextRecord::CaptureRecord& capture = record.captures[slot];
    // Only a processor's feedback writes a channel: the others hold no buffers.
    const bool fed = FeedsAnalysisChannel(slot);
    // A fed slot needs the exact channel count and length; an unfed one is right only when it
    // holds no buffers, so a slot that lost its feedback is emptied.
    const bool sized = fed ? static_cast<std::int32_t>(analysis.buffers.size()) == channels &&
                                 analysis.buffers[0]->GetLength() == length
                           : analysis.buffers.empty();
    if (sized && !reset) continue;
    analysis.buffers.resize(fed ? channels : 0);
    analysis.pointers.assign(fed ? channels : 0, nullptr);
    for (std::int32_t c = 0; c < static_cast<std::int32_t>(analysis.buffers.size()); ++c) {
      if (!analysis.buffers[c]) analysis.buffers[c] = std::make_unique<AlignedFloats>();
      analysis.buffers[c]->SetLength(length);
      std::memset(analysis.buffers[c]->GetData(), 0, sizeof(float) * static_cast<std::size_t>(length));
      analysis.pointers[c] = analysis.buffers[c]->GetData();
    }
    capture.sampleCount = 0;
    capture.channelCount = 0;
    // The record borrows the pointer table, which assign may have moved, so it has to be published
    // again after each resize.
    capture.channels = analysis.pointers.data();
  }
}

// Withdraws only records that still point at this plug-in's own tables; a record pointing
// elsewhere is left as it is.
void YAudioPluginModular::DetachAnalysisChannels() {
  YPluginContextRecord::CaptureRecord* captures = sharedContext[0]->captures.get();
  if (captures == nullptr) return;
  for (std::int32_t slot = 0; slot < kAnalysisChannelCount; ++slot) {
    if (captures[slot].channels != analysisChannels[slot].pointers.data()) continue;
    captures[slot].channels = nullptr;
    captures[slot].sampleCount = 0;
    captures[slot].channelCount = 0;
  }
}

// Returns true when the record was described anew, false when there is nothing to write to or the
// record already covers more samples with the same channels and table. A record of 1024 samples
// thus survives a request for 512, while a request for 1024 is accepted again. Both counts are
// first cut to what the buffers hold.
bool YAudioPluginModular::PrepareAnalysisChannel(std::int32_t slot, std::int32_t n, std::int32_t k) {
  YPluginContextRecord::CaptureRecord* captures = sharedContext[0]->captures.get();
  if (captures == nullptr || slot < 0 || slot >= kAnalysisChannelCount) return false;
  AnalysisChannel& analysis = analysisChannels[slot];
  k = std::min(k, static_cast<std::int32_t>(analysis.pointers.size()));
  if (!analysis.buffers.empty()) n = std::min(n, analysis.buffers[0]->GetLength());
  YPluginContextRecord::CaptureRecord& capture = captures[slot];
  if (capture.sampleCount > n && capture.channelCount == k && capture.channels == analysis.pointers.data()) {
    return false;
  }
  capture.sampleCount = n;
  capture.channelCount = k;
  capture.channels = analysis.pointers.data();
  return true;
}

// Slots that no processor feeds have no buffers and give null, like indices out of range. The
// plug-in keeps ownership, and resizing the slot can invalidate the pointer.
float* YAudioPluginModular::GetAnalysisBuffer(std::int32_t slot, std::int32_t channel) const {
  if (slot < 0 || slot >= kAnalysisChannelCount) return nullptr;
  const AnalysisChannel& analysis = analysisChannels[slot];
  if (channel < 0 || channel >= static_cast<std::int32_t>(analysis.buffers.size())) return nullptr;
  return analysis.buffers[channel]->GetData();
}

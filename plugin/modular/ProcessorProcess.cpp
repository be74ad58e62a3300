#include <algorithm>
#include <memory>
#include <typeinfo>

#include "dsp/kernels/SimdKernelTable.h"
#include "foundation/system/AudioThreadGuard.h"
#include "platform/vector/PlatformVector.h"
#include "plugin/base/PluginBaseCalls.h"
#include "plugin/modular/ChainChannelCopy.h"
#include "plugin/modular/YAudioPluginModular.h"
#include "plugin/modular/YModularProcessor.h"

namespace {

// The block's channel pointer an input or output map entry names; null outside the block's buses.
float* BlockChannel(float** pointers, std::int32_t buses, std::int32_t stride, std::int32_t entry) {
  if (pointers == nullptr || entry < 0 || entry >= buses * stride) return nullptr;
  return pointers[entry];
}

// Channel pointers a caller's context keeps on the stack for one step: six buses of up to 64 channels.
constexpr std::int32_t kMaximumStepPointers = 6 * 64;

// Where one side of a step reads or writes, and the room its completed pointers go into.
struct StepSide {
  float** pointers;
  const std::vector<float*>& stored;
  const std::vector<std::int32_t>& map;
  const std::vector<std::int32_t>& poolIndex;
  const std::vector<std::int32_t>& poolHalf;
  std::int32_t buses;
  float** block;
  std::int32_t blockBuses;
};

// Completes one side of a step's pointers for the block: buses that read or write the block take
// its channels, pool buses the lane buffers of the block's pool. A mono bus gets a second pointer,
// the first again or, for a block output of a module that needs two channels, the scratch.
void FillPointers(const StepSide& side, const YAudioPluginModular::BlockContext& block, float* scratch) {
  const std::int32_t C = block.channels;
  const std::int32_t S = block.stride;
  if (side.pointers != side.stored.data()) std::copy(side.stored.begin(), side.stored.begin() + side.buses * S, side.pointers);
  for (std::int32_t b = 0; b < side.buses; ++b) {
    const std::int32_t first = b * S;
    const std::int32_t m = side.map[first];
    for (std::int32_t c = 0; c < C; ++c) {
      if (m >= 0) {
        side.pointers[first + c] = BlockChannel(side.block, side.blockBuses, S, side.map[first + c]);
      } else {
        const std::size_t record = static_cast<std::size_t>(side.poolIndex[b]) + c;
        side.pointers[first + c] =
            record < block.pool->size() ? (*block.pool)[record].halves[side.poolHalf[b] & 1].data.get() : nullptr;
      }
    }
    if (C == 1 && S >= 2) side.pointers[first + 1] = m >= 0 && scratch != nullptr ? scratch : side.pointers[first];
  }
}

}  // namespace

std::int32_t YAudioPluginModular::Processor::Process(ChainStep& step, const BlockContext& block,
                                                     YPerInstanceContext* context, bool active) {
  YAudioPlugin* plugin = GetPlugin();
  if (plugin == nullptr) return ContextRefused;
  const bool bypassed = plugin->IsBypassed();
  if (bypassed && skipWhenBypassed != 0) return ContextSkipped;
  const bool ownBlock = context == nullptr;
  const std::int32_t C = block.channels;
  const std::int32_t S = block.stride;
  const std::int32_t n = block.samples;
  const auto inputBuses = static_cast<std::int32_t>(step.inputPoolIndex.size());
  const auto outputBuses = static_cast<std::int32_t>(step.outputPoolIndex.size());
  const auto fits = [S](const std::vector<float*>& pointers, const std::vector<std::int32_t>& map, std::int32_t buses) {
    const std::size_t slots = static_cast<std::size_t>(buses) * S;
    return pointers.size() >= slots && map.size() >= slots;
  };
  // A plan made for another stride is not run.
  if (!fits(step.inputPointers, step.inputMap, inputBuses) || !fits(step.outputPointers, step.outputMap, outputBuses) ||
      (!ownBlock && (inputBuses + outputBuses) * S > kMaximumStepPointers)) {
    return ContextRefused;
  }
  // The step's arrays belong to the plug-in's own blocks; a caller's pointers stay on this stack.
  float* stackInputs[kMaximumStepPointers];
  float* stackOutputs[kMaximumStepPointers];
  float** in = ownBlock ? step.inputPointers.data() : stackInputs;
  float** out = ownBlock ? step.outputPointers.data() : stackOutputs;
  FillPointers({in, step.inputPointers, step.inputMap, step.inputPoolIndex, step.inputPoolHalf, inputBuses,
                block.inputs, block.inputBuses},
               block, nullptr);
  float* scratch = ownBlock && plugin_calls::GetMinimumChannelCount(*plugin) > 1 && block.owner.monoScratch.GetLength() >= n
                       ? block.owner.monoScratch.GetData()
                       : nullptr;
  FillPointers({out, step.outputPointers, step.outputMap, step.outputPoolIndex, step.outputPoolHalf, outputBuses,
                block.outputs, block.outputBuses},
               block, scratch);
  const auto zeroOutputs = [&](std::int32_t from) {
    for (std::int32_t b = from; b < outputBuses; ++b) {
      for (std::int32_t c = 0; c < C; ++c) {
        if (out[b * S + c] != nullptr) platform::VectorZero(out[b * S + c], n);
      }
    }
  };
  if (ownBlock) {
    RunOwnBlock(step, block, inputBuses > 0 ? in : nullptr, out, outputBuses, bypassed);
    return ContextProcessed;
  }

  const std::int32_t both = std::min(inputBuses, outputBuses);
  const auto passInputs = [&] {
    for (std::int32_t b = 0; b < both; ++b) {
      for (std::int32_t c = 0; c < C; ++c) CopyChannelOrZero(in[b * S + c], out[b * S + c], n);
    }
  };
  // A module without a context of its own has nothing to process this caller's block with.
  const bool ownContext = typeid(*context) != typeid(YPerInstanceContext) && context->plugin == plugin;
  try {
    if (active && !bypassed) {
      if (!ownContext) return ContextRefused;
      plugin->UpdateTransport(plugin_calls::GetTransport(block.owner));
      // The module works in place on its outputs, which start as its inputs.
      passInputs();
      const std::int32_t result = plugin->ProcessWithContextLocked(context, out, n, false);
      if (mute != 0) zeroOutputs(0);
      return result;
    }
    if (mute == 0 && inputBuses > 0) {
      passInputs();
      zeroOutputs(both);
      return ContextProcessed;
    }
    zeroOutputs(0);
    return ContextProcessed;
  } catch (...) {
    return ContextRefused;
  }
}

void YAudioPluginModular::Processor::RunOwnBlock(ChainStep& step, const BlockContext& block, float** inputs,
                                                 float** outputs, std::int32_t outputBuses, bool bypassed) {
  YAudioPlugin* plugin = GetPlugin();
  const std::int32_t C = block.channels;
  const std::int32_t S = block.stride;
  const std::int32_t n = block.samples;
  GuardedOnAudioThread("YAudioPluginModular::Processor::Process plugin", [&] {
    if (!bypassed && inputs != nullptr) UpdateInputMeters(inputs, n, C);
    if (outputs != nullptr) plugin->ProcessBlock(inputs, outputs, n, plugin_calls::GetTransport(block.owner),
                                                YAudioPlugin::BlockEntry::Contained);
    if (mute != 0) {
      for (std::int32_t b = 0; b < outputBuses; ++b) {
        for (std::int32_t c = 0; c < C; ++c) {
          if (float* out = outputs[b * S + c]) platform::VectorZero(out, n);
        }
      }
    }
    if (!bypassed && outputs != nullptr) UpdateOutputMeters(outputs, n, C);
  });

  if (feedbackChannel >= 0 && outputBuses > 0 && block.owner.PrepareAnalysisChannel(feedbackChannel, n, C)) {
    const float gain = static_cast<float>(feedbackGain);
    for (std::int32_t c = 0; c < C; ++c) {
      float* analysis = block.owner.GetAnalysisBuffer(feedbackChannel, c);
      if (analysis != nullptr && outputs[c] != nullptr) platform::VectorMultiplyConstant(outputs[c], gain, analysis, n);
    }
  } else if (feedbackChannel >= 0 && outputBuses > 0) {
    const auto addScaled = SimdKernelTable::Get<KernelSlot::MultiplyAddConstFloat>();
    const float gain = static_cast<float>(feedbackGain);
    for (std::int32_t c = 0; c < C; ++c) {
      float* analysis = block.owner.GetAnalysisBuffer(feedbackChannel, c);
      if (analysis != nullptr && outputs[c] != nullptr) addScaled(analysis, outputs[c], n, gain);
    }
  }

  if (step.alignment) step.alignment->Process(block);
}

void YAudioPluginModular::LaneAlignment::PrepareLines() {
  for (std::int32_t lane = 0; lane < kLaneCount; ++lane) {
    auto& laneLines = lines[lane];
    laneLines.clear();
    if (delay[lane] <= 0) continue;
    laneLines.reserve(channels[lane].size());
    for (std::size_t c = 0; c < channels[lane].size(); ++c) {
      auto line = std::make_unique<YDelayLine>();
      line->SetLength(delay[lane]);
      laneLines.push_back(std::move(line));
    }
  }
}

void YAudioPluginModular::LaneAlignment::Process(const BlockContext& block) {
  const std::int32_t n = block.samples;
  for (std::int32_t lane = 0; lane < kLaneCount; ++lane) {
    const std::vector<float*>& buffers = channels[lane];
    if (buffers.empty() || delay[lane] <= 0) continue;
    const std::int32_t count = static_cast<std::int32_t>(std::min(buffers.size(), lines[lane].size()));
    for (std::int32_t c = 0; c < count; ++c) {
      float* buffer = buffers[c];
      if (buffer == nullptr) continue;
      if (copyFromBus[lane] >= 0) {
        // The lane still carried the chain input: it is taken into the lane's buffer first.
        const float* source = BlockChannel(block.inputs, block.inputBuses, block.stride, copyFromBus[lane] * block.stride + c);
        if (source != nullptr) {
          platform::VectorCopy(source, buffer, n);
        } else {
          platform::VectorZero(buffer, n);
        }
      }
      lines[lane][c]->ProcessInPlace(buffer, n);
    }
  }
}

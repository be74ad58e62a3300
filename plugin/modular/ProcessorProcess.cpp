#include <algorithm>
#include <memory>

#include "dsp/kernels/SimdKernelTable.h"
#include "foundation/system/AudioThreadGuard.h"
#include "platform/vector/PlatformVector.h"
#include "plugin/modular/YAudioPluginModular.h"
#include "plugin/modular/YModularProcessor.h"

namespace {

// The block's channel pointer an input or output map entry names; null outside the block's buses.
float* BlockChannel(float** pointers, std::int32_t buses, std::int32_t stride, std::int32_t entry) {
  if (pointers == nullptr || entry < 0 || entry >= buses * stride) return nullptr;
  return pointers[entry];
}

// Completes one side of a step's pointers for the block: buses that read or write the block take
// its channels, pool buses keep what the routing stored. A mono bus gets a second pointer, the
// first again or, for a block output of a module that needs two channels, the scratch.
void FillPointers(std::vector<float*>& pointers, const std::vector<std::int32_t>& map, std::int32_t buses,
                  float** block, std::int32_t blockBuses, const YAudioPluginModular::BlockContext& context,
                  float* scratch) {
  const std::int32_t C = context.channels;
  const std::int32_t S = context.stride;
  for (std::int32_t b = 0; b < buses; ++b) {
    const std::int32_t first = b * S;
    const std::int32_t m = map[first];
    if (C == 1) {
      if (m >= 0) pointers[first] = BlockChannel(block, blockBuses, S, m);
      if (S >= 2) pointers[first + 1] = m >= 0 && scratch != nullptr ? scratch : pointers[first];
      continue;
    }
    if (m < 0) continue;
    for (std::int32_t c = 0; c < C; ++c) pointers[first + c] = BlockChannel(block, blockBuses, S, map[first + c]);
  }
}

}  // namespace

void YAudioPluginModular::Processor::Process(ChainStep& step, const BlockContext& block) {
  YAudioPlugin* plugin = GetPlugin();
  if (plugin == nullptr) return;
  const bool bypassed = plugin->IsBypassed();
  if (bypassed && skipWhenBypassed != 0) return;
  const std::int32_t C = block.channels;
  const std::int32_t S = block.stride;
  const std::int32_t n = block.samples;
  const std::int32_t inputBuses = static_cast<std::int32_t>(step.inputPoolIndex.size());
  const std::int32_t outputBuses = static_cast<std::int32_t>(step.outputPoolIndex.size());
  const auto fits = [S](const std::vector<float*>& pointers, const std::vector<std::int32_t>& map, std::int32_t buses) {
    const std::size_t slots = static_cast<std::size_t>(buses) * S;
    return pointers.size() >= slots && map.size() >= slots;
  };
  // A plan made for another stride is not run.
  if (!fits(step.inputPointers, step.inputMap, inputBuses) || !fits(step.outputPointers, step.outputMap, outputBuses)) {
    return;
  }
  FillPointers(step.inputPointers, step.inputMap, inputBuses, block.inputs, block.inputBuses, block, nullptr);
  float* scratch = plugin->features.minimumChannelCount > 1 && block.owner.monoScratch.GetLength() >= n
                       ? block.owner.monoScratch.GetData()
                       : nullptr;
  FillPointers(step.outputPointers, step.outputMap, outputBuses, block.outputs, block.outputBuses, block, scratch);
  float** inputs = inputBuses > 0 ? step.inputPointers.data() : nullptr;
  float** outputs = step.outputPointers.data();

  GuardedOnAudioThread("YAudioPluginModular::Processor::Process plugin", [&] {
    if (!bypassed && inputs != nullptr) UpdateInputMeters(inputs, n, C);
    if (outputs != nullptr) plugin->ProcessBlock(inputs, outputs, n, block.owner.transportRecord);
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

#pragma once

#include <cstdint>
#include <vector>

#include "plugin/base/YAudioPlugin.h"
#include "plugin/base/YAudioThreadScope.h"
#include "product/CreatePluginInstance.h"
#include "support/PluginFixtures.h"
#include "support/QuietInterface.h"

// The whole product at its factory state on noise from a fixed generator (no library
// distribution), loud and quiet in turns so that the dynamic bands and the detectors move, in 40
// blocks of 1024 stereo samples at 48 kHz: the output, block by block, left then right. With a row,
// the host moves it to 0.8 before block 10.
inline constexpr int kProductRenderBlock = 1024;
inline constexpr int kProductRenderBlocks = 40;

inline std::vector<float> RenderProduct(std::int32_t row) {
  // The update step runs on no timer here: on a loaded machine a timer tick could land inside the
  // render and move where a redesign starts.
  ManualTimers timers;
  QuietInterface host;
  auto* product = CreatePluginInstance(YPluginCreationInfo(nullptr, YString("Kelvory"), YString("Kelvory")));
  host.SetPlugin(product, YString("VST3"));
  host.SetSampleRate(48000.0);
  host.SetChannelCounts(2, 2);
  host.UpdateChannelConfiguration(false);
  constexpr int kLength = kProductRenderBlock;
  std::vector<float> left(kLength), right(kLength), outLeft(kLength), outRight(kLength);
  std::uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
  };
  std::vector<float> rendered;
  rendered.reserve(2 * kLength * kProductRenderBlocks);
  for (int block = 0; block < kProductRenderBlocks; ++block) {
    if (block == 10 && row >= 0) {
      YAudioThreadScope audioThread;
      product->SetParameterFromHost(0, row, 0.8);
    }
    const float level = block % 8 < 4 ? 0.6f : 0.05f;
    for (int i = 0; i < kLength; ++i) {
      left[i] = level * next();
      right[i] = level * next();
    }
    float* inputs[2] = {left.data(), right.data()};
    float* outputs[2] = {outLeft.data(), outRight.data()};
    host.ProcessAudio(inputs, outputs, kLength);
    rendered.insert(rendered.end(), outLeft.begin(), outLeft.end());
    rendered.insert(rendered.end(), outRight.begin(), outRight.end());
  }
  return rendered;
}

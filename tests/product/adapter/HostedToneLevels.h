#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "HostedProductEditor.h"

// Tones where the factory presets move the bands, on whole bins of the window.
inline constexpr double kToneHz[] = {100, 200, 400, 800, 1600, 3200, 6400, 12000};

namespace hosted_tone_levels {

inline constexpr std::size_t kToneCount = sizeof(kToneHz) / sizeof(kToneHz[0]);
inline constexpr std::int32_t kToneBlock = 512, kToneWindow = 8192, kToneSettle = 48 * kToneBlock;
inline constexpr double kTonePi = 3.14159265358979323846;

// The input of every render: the tones' sum at each sample, worked out once.
inline const std::vector<float>& ToneInput() {
  static const std::vector<float> input = [] {
    std::vector<float> x(kToneSettle + kToneWindow);
    for (std::int32_t n = 0; n < kToneSettle + kToneWindow; ++n) {
      double sum = 0.0;
      for (const double hz : kToneHz)
        sum += std::sin(2.0 * kTonePi * std::round(hz * kToneWindow / 48000.0) * n / kToneWindow);
      x[static_cast<std::size_t>(n)] = static_cast<float>(0.005 * sum);
    }
    return x;
  }();
  return input;
}

// The cosine and sine of each tone's bin at each sample of the window, worked out once.
struct ToneTurns {
  std::vector<double> cosines;
  std::vector<double> sines;
};

inline const ToneTurns& ToneAnalysis() {
  static const ToneTurns turns = [] {
    ToneTurns t{std::vector<double>(kToneCount * kToneWindow), std::vector<double>(kToneCount * kToneWindow)};
    for (std::size_t k = 0; k < kToneCount; ++k) {
      const double bin = std::round(kToneHz[k] * kToneWindow / 48000.0);
      for (std::int32_t n = 0; n < kToneWindow; ++n) {
        t.cosines[k * kToneWindow + n] = std::cos(2.0 * kTonePi * bin * n / kToneWindow);
        t.sines[k * kToneWindow + n] = std::sin(2.0 * kTonePi * bin * n / kToneWindow);
      }
    }
    return t;
  }();
  return turns;
}

}  // namespace hosted_tone_levels

// The output level in dB of each tone, sent at -46 dBFS on both channels, once the chain has
// settled. With values, they are set through the host's parameter road before the first block.
inline std::vector<double> HostedToneLevels(HostedProductEditor& hosted, const std::vector<std::int32_t>& rows = {},
                                            const std::vector<double>& values = {}) {
  using namespace hosted_tone_levels;
  FakeParameterChanges changes;
  auto* vst3 = dynamic_cast<HostedVST3Editor*>(&hosted);
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (vst3 != nullptr) {
      vst3::ParameterInfo info{};
      vst3->instance.controller->getParameterInfo(rows[i], &info);
      changes.Add(info.id, {{0, values[i]}});
    } else {
      auto& vst2 = dynamic_cast<HostedVST2Editor&>(hosted);
      vst2.effect->setParameter(vst2.effect, rows[i], static_cast<float>(values[i]));
    }
  }
  const std::vector<float>& input = ToneInput();
  std::vector<double> output(kToneWindow);
  StereoBlock block(kToneBlock);
  for (std::int32_t start = 0; start < kToneSettle + kToneWindow; start += kToneBlock) {
    block.FillInput([&](std::int32_t, std::int32_t i) { return input[static_cast<std::size_t>(start + i)]; });
    block.data.inputParameterChanges = start == 0 && vst3 != nullptr ? &changes : nullptr;
    hosted.Process(block);
    for (std::int32_t i = 0; i < kToneBlock; ++i)
      if (start + i >= kToneSettle)
        output[static_cast<std::size_t>(start + i - kToneSettle)] = block.out[0][static_cast<std::size_t>(i)];
  }
  const ToneTurns& turns = ToneAnalysis();
  std::vector<double> levels;
  // Named in full: a file that uses the tone render's names beside these sees two counts.
  for (std::size_t k = 0; k < hosted_tone_levels::kToneCount; ++k) {
    double re = 0.0, im = 0.0;
    for (std::int32_t n = 0; n < kToneWindow; ++n) {
      re += output[static_cast<std::size_t>(n)] * turns.cosines[k * kToneWindow + n];
      im += output[static_cast<std::size_t>(n)] * turns.sines[k * kToneWindow + n];
    }
    levels.push_back(20.0 * std::log10(2.0 * std::hypot(re, im) / kToneWindow / 0.005));
  }
  return levels;
}

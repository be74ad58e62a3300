#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "HostedProductEditor.h"

// Tones where the factory presets move the bands, on whole bins of the window.
inline constexpr double kToneHz[] = {100, 200, 400, 800, 1600, 3200, 6400, 12000};

// The output level in dB of each tone, sent at -46 dBFS on both channels, once the chain has
// settled. With values, they are set through the host's parameter road before the first block.
inline std::vector<double> HostedToneLevels(HostedProductEditor& hosted, const std::vector<std::int32_t>& rows = {},
                                            const std::vector<double>& values = {}) {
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
  constexpr std::int32_t kBlock = 512, kWindow = 8192, kSettle = 48 * kBlock;
  constexpr double kPi = 3.14159265358979323846;
  std::vector<double> output(kWindow);
  StereoBlock block(kBlock);
  for (std::int32_t start = 0; start < kSettle + kWindow; start += kBlock) {
    block.FillInput([&](std::int32_t, std::int32_t i) {
      double sum = 0.0;
      for (const double hz : kToneHz) sum += std::sin(2.0 * kPi * std::round(hz * kWindow / 48000.0) * (start + i) / kWindow);
      return static_cast<float>(0.005 * sum);
    });
    block.data.inputParameterChanges = start == 0 && vst3 != nullptr ? &changes : nullptr;
    hosted.Process(block);
    for (std::int32_t i = 0; i < kBlock; ++i)
      if (start + i >= kSettle) output[static_cast<std::size_t>(start + i - kSettle)] = block.out[0][static_cast<std::size_t>(i)];
  }
  std::vector<double> levels;
  for (const double hz : kToneHz) {
    const double bin = std::round(hz * kWindow / 48000.0);
    double re = 0.0, im = 0.0;
    for (std::int32_t n = 0; n < kWindow; ++n) {
      re += output[static_cast<std::size_t>(n)] * std::cos(2.0 * kPi * bin * n / kWindow);
      im += output[static_cast<std::size_t>(n)] * std::sin(2.0 * kPi * bin * n / kWindow);
    }
    levels.push_back(20.0 * std::log10(2.0 * std::hypot(re, im) / kWindow / 0.005));
  }
  return levels;
}


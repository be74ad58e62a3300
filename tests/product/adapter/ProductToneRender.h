#pragma once

#include <cmath>
#include <complex>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "ProductVST3Instance.h"

// The product's response measured as a host would hear it: a fresh instance driven through its
// VST 3 entry with a set of quiet tones, one per third octave from 20 Hz to 20 kHz, on the mid
// signal and the same set one analysis bin higher on the side signal. After the filters and the
// detectors have settled, one rectangular DFT per tone over a whole number of its periods gives
// the tone's level at the output. The tones are quiet, so the saturation and the dynamics of the
// chain stay where a comparison with another setting is a plain filter comparison.
namespace product_tone_render {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kRate = 48000.0;
inline constexpr std::int32_t kBlock = 512;
inline constexpr std::int32_t kSettle = 48 * kBlock;
inline constexpr std::int32_t kWindow = 32768;
inline constexpr double kToneAmplitude = 0.005;

inline constexpr double kNominal[31] = {20,   25,   31.5, 40,   50,   63,    80,    100,   125,  160,  200,
                                        250,  315,  400,  500,  630,  800,   1000,  1250,  1600, 2000, 2500,
                                        3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000};
inline constexpr std::size_t kToneCount = sizeof(kNominal) / sizeof(kNominal[0]);

// The analysis bin of a tone: the mid tone sits on the bin nearest its nominal frequency, the side
// tone on the next one.
inline std::int32_t MidBin(std::size_t tone, double rate) {
  return static_cast<std::int32_t>(std::lround(kNominal[tone] * kWindow / rate));
}

// Levels in dB of every tone at the output, relative to the level it was sent with.
struct ToneLevels {
  std::vector<double> mid;
  std::vector<double> side;
};

using Setting = std::pair<vst3::ParamID, double>;

// e^(2πi j / kWindow) for every j: a tone of bin b is at turn (b · n) mod kWindow at sample n, so
// neither the tones nor their analysis work out a sine per sample.
inline const std::vector<std::complex<double>>& Turns() {
  static const std::vector<std::complex<double>> turns = [] {
    std::vector<std::complex<double>> table(kWindow);
    for (std::int32_t j = 0; j < kWindow; ++j) table[j] = std::polar(1.0, 2.0 * kPi * j / kWindow);
    return table;
  }();
  return turns;
}

// The analysis bins of the tones: mid and side of each tone in turn.
inline std::vector<std::int64_t> ToneBins(double rate) {
  std::vector<std::int64_t> bins(2 * kToneCount);
  for (std::size_t k = 0; k < bins.size(); ++k) bins[k] = MidBin(k / 2, rate) + static_cast<std::int32_t>(k % 2);
  return bins;
}

// The sums of the mid tones and of the side tones at every sample of a render, before the
// amplitude. They depend only on the rate, so every render at a rate shares them.
struct ToneSums {
  std::vector<double> mid;
  std::vector<double> side;
};

inline const ToneSums& SumsAt(double rate) {
  static std::map<double, ToneSums> byRate;
  if (const auto found = byRate.find(rate); found != byRate.end()) return found->second;
  // Fixed, spread phases keep the crest factor of the sum low.
  const std::vector<std::int64_t> bins = ToneBins(rate);
  std::vector<std::complex<double>> starts(2 * kToneCount);
  for (std::size_t k = 0; k < starts.size(); ++k)
    starts[k] = std::polar(1.0, std::fmod(k * (k + 1) * 0.5 * 2.399963, 2.0 * kPi));
  const std::vector<std::complex<double>>& turns = Turns();
  const std::int32_t total = kSettle + kWindow;
  ToneSums sums{std::vector<double>(total, 0.0), std::vector<double>(total, 0.0)};
  for (std::int64_t n = 0; n < total; ++n) {
    for (std::size_t k = 0; k < kToneCount; ++k) {
      sums.mid[n] += (turns[(bins[2 * k] * n) % kWindow] * starts[2 * k]).imag();
      sums.side[n] += (turns[(bins[2 * k + 1] * n) % kWindow] * starts[2 * k + 1]).imag();
    }
  }
  return byRate.emplace(rate, std::move(sums)).first->second;
}

// The level in dB of one bin of a window, relative to the tones' amplitude: the sum of the signal
// times the bin's turns conjugated, its parts kept apart.
inline double BinLevel(const std::vector<double>& signal, std::int64_t bin) {
  const std::vector<std::complex<double>>& turns = Turns();
  double re = 0.0;
  double im = 0.0;
  for (std::int64_t n = 0; n < kWindow; ++n) {
    const std::complex<double>& turn = turns[(bin * n) % kWindow];
    re += signal[n] * turn.real();
    im += signal[n] * -turn.imag();
  }
  return 20.0 * std::log10(std::abs(std::complex<double>(re, im)) * 2.0 / kWindow / kToneAmplitude + 1e-30);
}

// Renders a fresh instance at the given sample rate with the given host parameters set in its
// first block.
inline ToneLevels RenderTones(TestHostApplication& host, FakeComponentHandler& handler,
                              const std::vector<Setting>& settings, double rate = kRate) {
  // The instance's own timers, ticked about every 40 ms as a host's run loop would.
  const ManualTimers timers;
  ProductVST3Instance kelvory(host, handler);
  kelvory.Start(rate, kBlock);
  FakeParameterChanges changes;
  for (const Setting& setting : settings) changes.Add(setting.first, {{0, setting.second}});

  const ToneSums& sums = SumsAt(rate);
  const std::int32_t total = kSettle + kWindow;
  std::vector<double> mid(kWindow);
  std::vector<double> side(kWindow);
  StereoBlock block(kBlock);
  for (std::int32_t start = 0; start < total; start += kBlock) {
    const double* m = sums.mid.data() + start;
    const double* s = sums.side.data() + start;
    block.FillInput([&](std::int32_t c, std::int32_t i) {
      return static_cast<float>(kToneAmplitude * (c == 0 ? m[i] + s[i] : m[i] - s[i]));
    });
    block.data.inputParameterChanges = start == 0 ? &changes : nullptr;
    kelvory.processor->process(&block.data);
    if ((start / kBlock) % 4 == 3) TickTimers(timers);
    for (std::int32_t i = 0; i < kBlock; ++i) {
      const std::int32_t at = start + i - kSettle;
      if (at < 0) continue;
      mid[at] = 0.5 * (block.out[0][i] + block.out[1][i]);
      side[at] = 0.5 * (block.out[0][i] - block.out[1][i]);
    }
  }

  ToneLevels levels;
  for (std::size_t k = 0; k < kToneCount; ++k) {
    levels.mid.push_back(BinLevel(mid, MidBin(k, rate)));
    levels.side.push_back(BinLevel(side, MidBin(k, rate) + 1));
  }
  return levels;
}

}  // namespace product_tone_render

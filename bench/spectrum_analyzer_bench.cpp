/*
 * Times two paths of the spectrum analyzer, each against a plain reference in the same run:
 * feeding a second of audio, and reading one display curve. The feeding benchmark works out how
 * many transforms the audio calls for and has bare FFTW make that many, so the ratio shows what
 * the analyzer adds around its transforms. The read-out benchmark feeds one channel once, then
 * both sides read the same accumulated state. Setup comes before any use of the FFT size or bin
 * positions, because buffers and loop bounds are derived from them.
 */
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "analyzer/engine/SpectrumAccumulator.h"
#include "analyzer/engine/SpectrumAnalyzer.h"
#include "bench/Comparison.h"
#include "bench/Noise.h"

namespace {

constexpr int kRate = 48000;
constexpr int kBlock = 512;

// As many bare FFTW r2c transforms of the analyzer's size, with their magnitudes, as the analyzer
// makes for the same audio.
struct BareTransforms {
  explicit BareTransforms(int size) : n(size), in(fftwf_alloc_real(size)), out(fftwf_alloc_complex(size / 2 + 1)) {
    // The plan keeps the two buffer pointers, so both must stay allocated as long as it is
    // executed. FFTW_ESTIMATE picks a plan without trial runs and leaves the buffers untouched.
    plan = fftwf_plan_dft_r2c_1d(n, in, out, FFTW_ESTIMATE);
    magnitudes.resize(static_cast<std::size_t>(n / 2));
  }
  ~BareTransforms() {
    fftwf_destroy_plan(plan);
    fftwf_free(in);
    fftwf_free(out);
  }
  void Run(const float* x, int count) {
    for (int f = 0; f < count; ++f) {
      for (int i = 0; i < n; ++i) in[i] = x[i];
      fftwf_execute(plan);
      // The transform yields n/2 + 1 bins; the last one, at half the sample rate, is left out to
      // match the size of magnitudes.
      for (int k = 0; k < n / 2; ++k) magnitudes[static_cast<std::size_t>(k)] = std::hypot(out[k][0], out[k][1]);
      benchmark::DoNotOptimize(magnitudes.data());
    }
  }
  int n;
  float* in;
  fftwf_complex* out;
  fftwf_plan plan;
  std::vector<float> magnitudes;
};

// One second of stereo audio through FeedAnalyzerSources with input and output on channels 0 and 1
// (range 0: super resolution, range 1: all five kinds).
void FeedAnalyzerSources(benchmark::State& state) {
  const bool superResolution = state.range(0) != 0;
  const bool allKinds = state.range(1) != 0;
  YSpectrumAnalyzer analyzer;
  analyzer.superResolution = superResolution;
  analyzer.sourceFlags = 0xDF;
  analyzer.source = 3;
  analyzer.enableWhenHidden = true;
  for (int k = 0; k < 5; ++k) analyzer.curveEnabled[k] = allKinds || k == 0;
  analyzer.Setup(kRate, true);
  const auto x = Noise(kRate + 65536);
  // The second channel is the same noise one sample later, which the extra length of x leaves room
  // for.
  float* signal[] = {const_cast<float*>(x.data()), const_cast<float*>(x.data() + 1)};
  const int n = analyzer.GetFFTSize();
  const int hop = n / 4;
  // Frames per channel and second over all levels.
  double frames = 0.0;
  // Level k runs at half the rate of level k - 1. With n = 4096 the hop is 1024: one level gives
  // 46.875 frames, five give about 90.82, so Run makes 93 or 181 transforms for two channels.
  for (int level = 0; level < (superResolution ? 5 : 1); ++level) frames += static_cast<double>(kRate) / hop / (1 << level);
  BareTransforms bare(n);
  CompareWithReference(
      state,
      [&](int) {
        // Only whole blocks are fed: 93 of them, 47616 of the 48000 samples.
        for (int start = 0; start + kBlock <= kRate; start += kBlock) {
          float* block[] = {signal[0] + start, signal[1] + start};
          analyzer.FeedAnalyzerSources(block, block, block, kBlock, 2);
        }
      },
      [&](int) { bare.Run(x.data(), static_cast<int>(2 * frames)); }, 1.0, 4);
}

// One display read-out against the plain read, exponential and linear interpolation of the bins.
void GetSpectrum(benchmark::State& state) {
  const bool superResolution = state.range(0) != 0;
  YSpectrumAnalyzer analyzer;
  analyzer.superResolution = superResolution;
  analyzer.Setup(kRate, true);
  const auto x = Noise(kRate);
  analyzer.FeedChannel(analyzer.channels[0], x.data(), kRate);
  const int bins = analyzer.GetFFTSize() / 2;
  std::vector<float> m(static_cast<std::size_t>(bins));
  float out[1024];
  const float* positions = analyzer.mainGrid.GetBinPositions();
  CompareWithReference(
      state,
      [&](int) {
        analyzer.GetSpectrum(analyzer.channels[0], out, 0, 0.0);
        benchmark::DoNotOptimize(out);
      },
      [&](int) {
        analyzer.channels[0].GetAccumulator(0, 0)->Read(m.data());
        // The accumulator's values are logarithmic here, so they are raised to linear magnitudes
        // before interpolation.
        for (float& v : m) v = std::exp(v);
        for (int p = 0; p < 1024; ++p) {
          // Capping b at bins - 2 keeps b + 1 inside m; a position past the last pair is
          // extrapolated from it.
          const int b = std::min(static_cast<int>(positions[p]), bins - 2);
          const float d = positions[p] - static_cast<float>(b);
          out[p] = m[static_cast<std::size_t>(b)] + d * (m[static_cast<std::size_t>(b) + 1] - m[static_cast<std::size_t>(b)]);
        }
        benchmark::DoNotOptimize(out);
      });
}

}  // namespace

BENCHMARK(FeedAnalyzerSources)->Args({0, 1})->Args({0, 0})->Args({1, 1})->Args({1, 0});
BENCHMARK(GetSpectrum)->Arg(0)->Arg(1);

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "bench/Comparison.h"
#include "dsp/filters/BandWidth.h"
#include "product/autoeq/YAutoEqFilterLibrary.h"
#include "product/pellary/FilterKind.h"
#include "product/pellary/YFilterCascade.h"

namespace {

constexpr double kRate = 48000.0;

// A measured-like correction: a few broad moves and some narrow ripple, in dB.
std::vector<float> MeasuredLikeCurve() {
  std::vector<float> curve(1024, 0.0f);
  struct Band {
    int kind;
    double gain;
    double frequency;
    double q;
  };
  const Band bands[] = {{0, 5.0, 90.0, 1.5}, {0, -7.0, 450.0, 2.5}, {12, 3.0, 6000.0, 0.7}, {0, -4.0, 2500.0, 4.0}};
  for (const Band& b : bands) {
    YFilterCascade cascade;
    cascade.Design(static_cast<FilterKind>(b.kind), b.gain, b.frequency, kRate, b.q, BandQToWidth(b.q), 1.0);
    for (int i = 0; i < 1024; ++i) {
      const double f = std::pow(10.0, std::log10(20.0) + i * 3.0 / 1023.0);
      curve[static_cast<std::size_t>(i)] += static_cast<float>(cascade.MagnitudeDbAt(f, kRate));
    }
  }
  for (int i = 0; i < 1024; ++i) curve[static_cast<std::size_t>(i)] += 0.7f * std::sin(i * 0.37f);
  return curve;
}

// Fit with the FFT-located shift (ours) against the full shift search (reference), for range(0)
// bands; the absolute times per fit are the counters' nanoseconds.
void AutoEqFit(benchmark::State& state) {
  const int bands = static_cast<int>(state.range(0));
  YAutoEqFilterLibrary library;
  library.Build(kRate);
  const std::vector<float> curve = MeasuredLikeCurve();
  std::vector<float> work;
  std::vector<YAutoEqBand> fitted;
  auto fit = [&](int algorithm) {
    work = curve;
    fitted.clear();
    library.Fit(work.data(), kRate, fitted, bands, true, algorithm, 20.0);
    benchmark::DoNotOptimize(fitted.data());
  };
  CompareWithReference(state, [&](int) { fit(1); }, [&](int) { fit(0); }, 1.0, 1);
}

// The shift search with its running window energy (ours) against recomputing the energy at every
// shift (reference), for one candidate over all its shifts.
void AutoEqMatchBySearch(benchmark::State& state) {
  YAutoEqFilterLibrary library;
  library.Build(kRate);
  const YAutoEqCandidate& candidate = library.GetCandidate(static_cast<int>(state.range(0)));
  const std::vector<float> curve = MeasuredLikeCurve();
  CompareWithReference(
      state,
      [&](int) {
        int index = 0;
        double scale = 0.0;
        benchmark::DoNotOptimize(library.MatchBySearch(candidate, curve.data(), -1.0, 1.0, 1, &index, &scale));
      },
      [&](int) {
        const float* t = candidate.response.GetData();
        double c = 0.0;
        for (float v : curve) c += static_cast<double>(v) * v;
        double best = 3.4e38;
        for (int s = -candidate.margin; s < 512; ++s) {
          double e = 0.0;
          double x = 0.0;
          for (int k = 0; k < 1024; ++k) {
            const double w = t[std::clamp(k + s, 0, 1023)];
            e += w * w;
            x += curve[static_cast<std::size_t>(k)] * w;
          }
          const double g = std::clamp(x / e, -1.0, 1.0);
          best = std::min(best, g * g * e - 2.0 * g * x + c);
        }
        benchmark::DoNotOptimize(best);
      },
      1.0, 4);
}

}  // namespace

BENCHMARK(AutoEqFit)->Arg(4)->Arg(32)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(AutoEqMatchBySearch)->Arg(0)->Arg(48)->Arg(300);

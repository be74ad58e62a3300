/*
 * Times the signal generator's table update and its harmonic rendering against plain scalar loops
 * over the same 8192 samples. The table benchmarks run once with default settings and once with
 * every step on, and also report the heap allocations of a repeated update. Both references end in
 * the same peak normalisation.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "bench/Comparison.h"
#include "bench/CountingNew.h"
#include "modulation/generator/ShapeCatalogue.h"
#include "modulation/generator/YSignalGenerator.h"

namespace {

constexpr int N = 8192;

// Scales the peak to 1, but by a factor of at most 10: a peak of 0.5 is doubled, one of 0.05 only
// reaches 0.5, and silence stays zero. The gain is known before the first write, so x and out may
// be the same array.
void Normalise(float* x, float* out) {
  float peak = 0.0f;
  for (int i = 0; i < N; ++i) peak = std::max(peak, std::fabs(x[i]));
  const float g = static_cast<float>(1.0 / std::max(static_cast<double>(peak), 0.1));
  for (int i = 0; i < N; ++i) out[i] = x[i] * g;
}

// Reads linearly between samples of a periodic table. For q = -0.25 the floor is -1, which wraps
// to 8191, and the result lies 0.75 of the way from there to sample 0.
float Read(const float* b, double q) {
  const double k = std::floor(q);
  const int i0 = ((static_cast<int>(k) % N) + N) % N;
  return static_cast<float>(b[i0] + (q - k) * (b[(i0 + 1) % N] - b[i0]));
}

// The same steps as plain loops: morph, phase, skew, one harmonic copy, a direct periodic average.
void ScalarRender(const YSmoothingKernel* kernel, float* out, bool allSteps) {
  static std::vector<float> a(N), b(N);
  const ShapeCatalogue& c = ShapeCatalogue::Get();
  for (int i = 0; i < N; ++i) a[i] = c.Shapes[5][i] * 1.0f + c.Shapes[6][i] * 0.0f;
  if (allSteps) {
    b = a;
    // The phase of 0.1 set in UpdateTable, in whole samples: 0.1 * 8192 = 819.2.
    const int k = 819;
    for (int i = 0; i < N; ++i) a[i] = b[(i - k + N) % N];
    b = a;
    // The cubic below keeps 0, 0.5 and 1 in place and has slope o at both ends. With o about 1.39,
    // x = 0.25 reads from about 0.287.
    const double o = std::pow(3.0, 0.3);
    for (int i = 0; i < N; ++i) {
      const double x = i / (N - 1.0);
      a[i] = Read(b.data(), (N - 1.0) * static_cast<float>(2 * (o - 1) * x * x * x - 3 * (o - 1) * x * x + o * x));
    }
    b = a;
    // Reading every second sample plays the table twice per period, at half strength. The source
    // is the copy b, since a is being overwritten.
    for (int j = 0; j < N; ++j) a[j] += 0.5f * b[(2 * j) % N];
    b = a;
    const int h = kernel->GetHalfWidth();
    const float* t = kernel->GetCoefficients();
    for (int j = 0; j < N; ++j) {
      float sum = 0.0f;
      for (int m = 0; m <= 2 * h; ++m) sum += t[m] * b[((j + m - h) % N + N) % N];
      a[j] = sum;
    }
  }
  Normalise(a.data(), out);
}

void UpdateTable(benchmark::State& state, bool allSteps) {
  YSignalGenerator g;
  if (allSteps) {
    g.Edited.Phase = 0.1;
    g.Edited.Skew = 0.3;
    g.Edited.HarmonicAmounts[0] = 0.5;
    g.Edited.Smoothness = 0.5;
  }
  g.ApplyEditedSettings();
  // A first update outside the count, so that only allocations which recur on later updates are
  // reported.
  g.UpdateTable();
  YSmoothingKernel kernel(128.0);
  std::vector<float> out(N);
  counting = true;
  allocations = 0;
  g.UpdateTable();
  counting = false;
  state.counters["allocations"] = static_cast<double>(allocations.load());
  CompareWithReference(
      state, [&](int) { g.UpdateTable(); benchmark::DoNotOptimize(g.GetTable()[100]); },
      [&](int) { ScalarRender(&kernel, out.data(), allSteps); benchmark::DoNotOptimize(out[100]); }, N, 8);
}

void BM_UpdateTableDefaults(benchmark::State& state) { UpdateTable(state, false); }
void BM_UpdateTableAllSteps(benchmark::State& state) { UpdateTable(state, true); }

void BM_RenderHarmonics(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  YSignalGenerator g;
  g.Count = count;
  YSignalGenerator::HarmonicSettings h;
  for (int i = 0; i < 256; ++i) {
    h.Magnitudes[i] = 1.0f / (i + 1);
    h.Phases[i] = 0.37f * i;
  }
  std::vector<float> ours(N), reference(N);
  CompareWithReference(
      state, [&](int) { g.RenderHarmonics(ours.data(), h, false); benchmark::DoNotOptimize(ours[7]); },
      [&](int) {
        std::fill(reference.begin(), reference.end(), 0.0f);
        for (int i = 0; i < count; ++i) {
          // Magnitudes are squared before use: the second harmonic's 0.5 weighs 0.25.
          const float m2 = h.Magnitudes[i] * h.Magnitudes[i];
          for (int n = 0; n < N; ++n) reference[n] += m2 * std::sin(6.2831855f * ((i + 1.0f) * n / N + h.Phases[i]));
        }
        Normalise(reference.data(), reference.data());
        benchmark::DoNotOptimize(reference[7]);
      },
      N, 1);
}

}  // namespace

BENCHMARK(BM_UpdateTableDefaults);
BENCHMARK(BM_UpdateTableAllSteps);
BENCHMARK(BM_RenderHarmonics)->Arg(32)->Arg(256);

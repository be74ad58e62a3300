// The dynamic equalizer's shape graph: the response of 32 bands and a high-pass of 10 sections
// per pixel column over 1600 columns from the graph's copies (ResponseAt), against
// MagnitudeDbAt summed over the same cascades and the pass sections. Both in the same run.
#include <benchmark/benchmark.h>

#include <cmath>
#include <complex>
#include <numbers>

#include "bench/Comparison.h"
#include "foundation/threads/YCriticalSection.h"
#include "product/pellary/PellaryBandSet.h"
#include "product/pellary/PellaryShapeGraph.h"

namespace {

constexpr std::int32_t kColumns = 1600;
constexpr double kRate = 48000.0;

void ResponseAt(benchmark::State& state) {
  YCriticalSection lock;
  PellaryBandSet set;
  set.Lock = &lock;
  for (std::int32_t i = 0; i < 32; ++i) {
    auto* band = new PellaryBand;
    // Every third band, from 0 to 30, is a shelf: 11 shelves and 21 peaks. Y cycles through seven
    // values from -9 to 9, so bands 3, 10, 17, 24 and 31 sit at 0.
    band->Type = i % 3 == 0 ? PellaryBandType::LowShelfHO : PellaryBandType::Peak;
    band->X = 1.5 + 2.5 * i / 32.0;
    band->Y = (i % 7) * 3.0 - 9.0;
    band->RefreshProcessingValues();
    set.GetBandList().Bands.Append(band);
  }
  set.BandCount = 32;
  const double highPass = std::log10(40.0);
  const std::int32_t type = 11;
  // The set is given the addresses of these two locals, so both must outlive its last read of
  // them.
  set.HighPassFrequency = &highPass, set.HighPassType = &type;
  set.SetFormat(2, kRate);
  PellaryShapeGraph graph;
  graph.BandSet = &set;
  graph.TakeSnapshot();
  std::int32_t sections = 0;
  for (std::int32_t u = 0; u < graph.Used; ++u) sections += graph.Copies[u]->Cascades[0].GetCount();
  // Columns are evenly spaced in log10 of hertz: column 0 gives 1.30103, which is 20 Hz, and
  // column 1599 gives 4.30103, which is 20 kHz. Dividing by kColumns - 1 puts the last column
  // exactly on the upper end.
  const auto x = [](std::int32_t column) { return 1.3010299956639813 + 3.0 * column / (kColumns - 1); };
  double sink = 0.0;
  CompareWithReference(
      state,
      [&](int) {
        for (std::int32_t c = 0; c < kColumns; ++c) sink += graph.ResponseAt(x(c));
      },
      [&](int) {
        for (std::int32_t c = 0; c < kColumns; ++c) {
          const double hertz = std::pow(10.0, x(c));
          double db = 0.0;
          for (std::int32_t u = 0; u < graph.Used; ++u) db += graph.Copies[u]->Cascades[0].MagnitudeDbAt(hertz, kRate);
          // This is the delay e^(-jw), not e^(jw), so z multiplies the one-sample terms and z * z
          // the two-sample terms.
          const std::complex<double> z = std::exp(std::complex<double>(0.0, -2.0 * std::numbers::pi * hertz / kRate));
          for (std::int32_t i = 0; i < graph.HighPassCount; ++i) {
            const YFilterSectionDesign& s = graph.HighPassSections[i];
            // The feedback terms c1 and c2 are subtracted in the denominator, so they carry the
            // opposite sign to the usual a1 and a2.
            db += 20.0 * std::log10(std::abs((s.b0 + s.b1 * z + s.b2 * z * z) / (1.0 - s.c1 * z - s.c2 * z * z)));
          }
          sink += db;
        }
      },
      kColumns, 4);
  benchmark::DoNotOptimize(sink);
  state.counters["sections"] = sections + graph.HighPassCount;
}
BENCHMARK(ResponseAt)->Unit(benchmark::kMicrosecond);

}  // namespace

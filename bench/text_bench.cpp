#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/Comparison.h"
#include "foundation/text/YFormatter.h"
#include "foundation/text/YString.h"

namespace {

// A copy of a long text shares its block: one atomic increment and decrement against an
// allocation and a copy of 400 bytes.
void StringCopyAndDestroy200Units(benchmark::State& state) {
  const std::string bytes(200, 'k');
  const YString ours = YString::FromLatin1(bytes.c_str());
  const std::u16string reference(bytes.begin(), bytes.end());
  state.SetLabel("YString vs std::u16string");
  CompareWithReference(
      state,
      [&](int) {
        YString copy(ours);
        benchmark::DoNotOptimize(copy);
      },
      [&](int) {
        std::u16string copy(reference);
        benchmark::DoNotOptimize(copy);
      });
}
BENCHMARK(StringCopyAndDestroy200Units);

// The value text of a gain parameter, as the editor redraws it.
void FormatDecibels(benchmark::State& state) {
  const double gains[8] = {-6.02, 0.0, 3.5, -48.25, 12.0, -0.004, 24.125, -96.0};
  state.SetLabel("StartFormat(\"{0.2} dB\").ArgDouble vs snprintf into std::string");
  CompareWithReference(
      state,
      [&](int i) {
        YString text = StartFormat("{0.2} dB").ArgDouble(gains[i & 7]).GetResult();
        benchmark::DoNotOptimize(text);
      },
      [&](int i) {
        char buffer[32];
        const int length = std::snprintf(buffer, sizeof buffer, "%.2f dB", gains[i & 7]);
        std::string text(buffer, static_cast<std::size_t>(length));
        benchmark::DoNotOptimize(text);
      });
}
BENCHMARK(FormatDecibels);

}  // namespace

// The block forms that turn positions into values (a parameter's automation block, a drawn curve)
// against the plain scalar loop of the same formula, for the logarithmic and the fourth-root kinds,
// in doubles and floats.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/Comparison.h"
#include "plugin/parameters/YLogarithmicValue.h"
#include "plugin/parameters/YRootCurveValue.h"

namespace {

constexpr int kCount = 4096;

template <class T>
std::vector<T> Positions() {
  std::vector<T> positions(kCount);
  for (int i = 0; i < kCount; ++i) positions[i] = static_cast<T>(i) / (kCount - 1);
  return positions;
}

template <class T>
void Compare(benchmark::State& state, const YNumericValue<double>& value,
             T (*scalar)(const YNumericValue<double>&, T)) {
  const std::vector<T> positions = Positions<T>();
  std::vector<T> block(kCount);
  CompareWithReference(
      state,
      [&](int) {
        block = positions;
        if constexpr (sizeof(T) == sizeof(double)) {
          value.FillPlain(block.data(), kCount);
        } else {
          value.FillPlainFloat(block.data(), kCount);
        }
        benchmark::DoNotOptimize(block.data());
      },
      [&](int) {
        block = positions;
        for (int i = 0; i < kCount; ++i) block[i] = scalar(value, block[i]);
        benchmark::DoNotOptimize(block.data());
      },
      kCount, 16);
}

template <class T>
T LogarithmicScalar(const YNumericValue<double>& value, T x) {
  const auto& log = static_cast<const YLogarithmicValue&>(value);
  return std::exp(static_cast<T>(log.LogMax - log.LogMin) * x + static_cast<T>(log.LogMin));
}

template <class T>
T FourthRootScalar(const YNumericValue<double>& value, T x) {
  const T square = x * x;
  return static_cast<T>(value.Min) + static_cast<T>(value.Max - value.Min) * (square * square);
}

double hertz = 1000.0;
double amount = 0.5;
const YLogarithmicValue kLogarithmic(hertz, 20.0, 20000.0);
const YRootCurveValue kRootCurve(amount, 0.0, 10.0);

void BM_LogarithmicDoubles(benchmark::State& state) {
  Compare<double>(state, kLogarithmic, &LogarithmicScalar<double>);
}
void BM_LogarithmicFloats(benchmark::State& state) { Compare<float>(state, kLogarithmic, &LogarithmicScalar<float>); }
void BM_FourthRootDoubles(benchmark::State& state) { Compare<double>(state, kRootCurve, &FourthRootScalar<double>); }
void BM_FourthRootFloats(benchmark::State& state) { Compare<float>(state, kRootCurve, &FourthRootScalar<float>); }

}  // namespace

BENCHMARK(BM_LogarithmicDoubles);
BENCHMARK(BM_LogarithmicFloats);
BENCHMARK(BM_FourthRootDoubles);
BENCHMARK(BM_FourthRootFloats);

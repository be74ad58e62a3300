// The block forms that turn positions into values (a parameter's automation block, a drawn curve)
// against the plain scalar loop of the same formula, for the linear, logarithmic and fourth-root
// kinds, in doubles and floats.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/Comparison.h"
#include "values/YDoubleValue.h"
#include "values/YLogarithmicValue.h"
#include "values/YRootCurveValue.h"

namespace {

// Dividing by kCount - 1 makes the positions run from 0 to exactly 1, both ends included.
constexpr int kCount = 4096;

// These come before the values constructed from them, since objects in one source file are
// initialised in order of definition.
double hertz = 1000.0;
double amount = 0.5;
double gain = 0.0;
const YLogarithmicValue kLogarithmic(hertz, 20.0, 20000.0);
const YRootCurveValue kRootCurve(amount, 0.0, 10.0);
const YDoubleValue kLinear(gain, -24.0, 24.0);

// Ours is the value's block form; the reference is the formula itself, inlined, element by element.
template <class T, class Formula>
void Compare(benchmark::State& state, const YNumericValue<double>& value, Formula formula) {
  std::vector<T> positions(kCount);
  for (int i = 0; i < kCount; ++i) positions[i] = static_cast<T>(i) / (kCount - 1);
  std::vector<T> block(kCount);
  CompareWithReference(
      state,
      [&](int) {
        // Both sides convert in place, so each call must start from the positions again, or it
        // would convert results of the call before. The copy costs both sides the same and, with
        // equal sizes, allocates nothing.
        block = positions;
        // The branch is chosen at compile time, because each block form takes a pointer to its own
        // element type and the other call would not compile.
        if constexpr (sizeof(T) == sizeof(double)) {
          value.FillPlain(block.data(), kCount);
        } else {
          value.FillPlainFloat(block.data(), kCount);
        }
        benchmark::DoNotOptimize(block.data());
      },
      [&](int) {
        block = positions;
        T* data = block.data();
        for (int i = 0; i < kCount; ++i) data[i] = formula(data[i]);
        benchmark::DoNotOptimize(block.data());
      },
      kCount, 16);
}

// Span and offset are converted to T before the loop, so the float version calculates in floats
// throughout. Position 0.75 gives -24 + 48 * 0.75 = 12.
template <class T>
void Linear(benchmark::State& state) {
  const T span = static_cast<T>(kLinear.Max - kLinear.Min);
  const T offset = static_cast<T>(kLinear.Min);
  Compare<T>(state, kLinear, [span, offset](T x) { return offset + span * x; });
}

// Interpolates between the logarithms of the limits, so the middle is their geometric mean:
// position 0.5 gives the square root of 20 * 20000, about 632.5. For floats, std::exp resolves to
// its float overload.
template <class T>
void Logarithmic(benchmark::State& state) {
  const T span = static_cast<T>(kLogarithmic.LogMax - kLogarithmic.LogMin);
  const T offset = static_cast<T>(kLogarithmic.LogMin);
  Compare<T>(state, kLogarithmic, [span, offset](T x) { return std::exp(span * x + offset); });
}

// Squaring twice gives the fourth power without std::pow. Position 0.5 becomes 0.0625, and so
// 0.625 in the range 0 to 10.
template <class T>
void FourthRoot(benchmark::State& state) {
  const T span = static_cast<T>(kRootCurve.Max - kRootCurve.Min);
  const T offset = static_cast<T>(kRootCurve.Min);
  Compare<T>(state, kRootCurve, [span, offset](T x) {
    const T square = x * x;
    return offset + span * (square * square);
  });
}

// Each wrapper's name becomes the row name in the report, stating the kind and the element type.
void BM_LinearDoubles(benchmark::State& state) { Linear<double>(state); }
void BM_LinearFloats(benchmark::State& state) { Linear<float>(state); }
void BM_LogarithmicDoubles(benchmark::State& state) { Logarithmic<double>(state); }
void BM_LogarithmicFloats(benchmark::State& state) { Logarithmic<float>(state); }
void BM_FourthRootDoubles(benchmark::State& state) { FourthRoot<double>(state); }
void BM_FourthRootFloats(benchmark::State& state) { FourthRoot<float>(state); }

}  // namespace

BENCHMARK(BM_LinearDoubles);
BENCHMARK(BM_LinearFloats);
BENCHMARK(BM_LogarithmicDoubles);
BENCHMARK(BM_LogarithmicFloats);
BENCHMARK(BM_FourthRootDoubles);
BENCHMARK(BM_FourthRootFloats);

// The waveform transformation modes over blocks of 1024 samples, linear and cubic, through the
// mode switch against the scalar double reference of the same mode. Mode 0 linear is the floor
// every other mode adds its work to; the modes that call a transcendental function per sample
// run as a family of their own. Avx2AgainstSse2 times the AVX2 bodies against the SSE2 bodies
// of every mode in one run, at the waveform display's call; Avx512AgainstSse2 and
// Avx512AgainstAvx2 the AVX-512 bodies against both.

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "bench/Comparison.h"
#include "dsp/kernels/ApplyTransformMode.h"
#include "dsp/kernels/SimdKernelTable.h"
#include "foundation/system/CPULevel.h"
#include "platform/PlatformDenormals.h"
#include "tests/dsp/kernels/ModeReference.h"
#include "tests/dsp/kernels/WaveTableFixture.h"

namespace {

constexpr int BlockLength = 1024;

// One cycle of phases rising across the block, as the display asks for.
std::vector<float> CyclePhases(int mode) {
  std::mt19937 random(static_cast<unsigned>(mode));
  std::uniform_real_distribution<float> jitter(0.0f, 1.0f / BlockLength);
  std::vector<float> phases(BlockLength);
  for (int i = 0; i < BlockLength; ++i) phases[i] = static_cast<float>(i) / BlockLength + jitter(random);
  return phases;
}

void CompareMode(benchmark::State& state) {
  const int mode = static_cast<int>(state.range(0));
  const bool cubic = state.range(1) != 0;
  static const WaveTableFixture table(WaveTableFixture::Periodic);
  const std::vector<float> phases = CyclePhases(mode);
  // One parameter for the block, as the display passes a parameter that does not move.
  const float parameter = 0.6f;
  std::vector<float> output(BlockLength);
  std::vector<float> expected(BlockLength);
  const auto reference = mode_reference::ReferenceBlockOf<float>(mode);
  const platform::DenormalGuard flushDenormals;
  CompareWithReference(
      state,
      [&](int) {
        ApplyTransformMode(table.Holder(), mode, output.data(), phases.data(), &parameter, 30, BlockLength, cubic);
        benchmark::ClobberMemory();
      },
      [&](int) {
        reference(table, expected.data(), phases.data(), &parameter, 30, BlockLength, cubic);
        benchmark::ClobberMemory();
      },
      BlockLength, 16);
}

constexpr int TranscendentalModes[] = {2, 7, 11, 15, 22, 23};

bool IsTranscendental(int mode) {
  for (int m : TranscendentalModes) {
    if (m == mode) return true;
  }
  return false;
}

void ArithmeticModes(benchmark::internal::Benchmark* benchmark) {
  for (int mode = 0; mode < TransformModeCount; ++mode) {
    if (!IsTranscendental(mode)) benchmark->Args({mode, 0})->Args({mode, 1});
  }
}

void TranscendentalModeArguments(benchmark::internal::Benchmark* benchmark) {
  for (int mode : TranscendentalModes) benchmark->Args({mode, 0})->Args({mode, 1});
}

void TransformMode(benchmark::State& state) { CompareMode(state); }

// The bodies of one level against those of a lower one: 1024 samples, one parameter for the
// block (shift 30), the linear read. Each batch binds the table to its level first. A ratio below
// 1 means the higher level's body is faster.
void LevelAgainstLevel(benchmark::State& state, int level, int reference, const char* missing) {
  if (HostCPULevel() < level) {
    state.SkipWithError(missing);
    return;
  }
  const int mode = static_cast<int>(state.range(0));
  static const WaveTableFixture table(WaveTableFixture::Periodic);
  const std::vector<float> phases = CyclePhases(mode);
  const float parameter = 0.6f;
  std::vector<float> output(BlockLength);
  const platform::DenormalGuard flushDenormals;
  const auto atLevel = [&](int bound) {
    return [&, bound](int i) {
      if (i == 0) SimdKernelTable::BindEverySlotAtLevel(bound);
      ApplyTransformMode(table.Holder(), mode, output.data(), phases.data(), &parameter, 30, BlockLength, false);
      benchmark::ClobberMemory();
    };
  };
  CompareWithReference(state, atLevel(level), atLevel(reference), BlockLength, 256);
  SimdKernelTable::BindEverySlotAtLevel(GetCPULevel());
}

void Avx2AgainstSse2(benchmark::State& state) { LevelAgainstLevel(state, 8, 7, "this processor has no AVX2 build"); }
void Avx512AgainstSse2(benchmark::State& state) {
  LevelAgainstLevel(state, 9, 7, "this processor has no AVX-512 build: not measured here");
}
void Avx512AgainstAvx2(benchmark::State& state) {
  LevelAgainstLevel(state, 9, 8, "this processor has no AVX-512 build: not measured here");
}
void TranscendentalTransformMode(benchmark::State& state) { CompareMode(state); }

}  // namespace

BENCHMARK(TransformMode)->Apply(ArithmeticModes)->ArgNames({"mode", "cubic"});
BENCHMARK(Avx2AgainstSse2)->DenseRange(0, TransformModeCount - 1)->ArgName("mode");
BENCHMARK(Avx512AgainstSse2)->DenseRange(0, TransformModeCount - 1)->ArgName("mode");
BENCHMARK(Avx512AgainstAvx2)->DenseRange(0, TransformModeCount - 1)->ArgName("mode");
BENCHMARK(TranscendentalTransformMode)->Apply(TranscendentalModeArguments)->ArgNames({"mode", "cubic"});

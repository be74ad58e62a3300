// The filter sections, the delay line and the moving average against plain references, in ns per
// sample in the same run: "ours_ns" and "reference_ns", and "ratio" = ours / reference (below 1
// means ours is faster). Blocks of 1024 samples, flush-to-zero on, as the audio thread runs them.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "bench/Comparison.h"
#include "dsp/delay/YDelayLine.h"
#include "dsp/filters/StateVariableForm.h"
#include "dsp/filters/YFilterSection.h"
#include "dsp/kernels/SimdKernelTable.h"
#include "dsp/kernels/StateVariableSteps.h"
#include "dsp/primitives/YMovingAverage.h"
#include "platform/PlatformDenormals.h"

namespace {

using T = SimdKernelTable;
using S = KernelSlot;
constexpr int Block = 1024;

template <typename Sample>
std::vector<Sample> Noise(int count, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<Sample> uniform(-1, 1);
  std::vector<Sample> values(count);
  for (Sample& v : values) v = uniform(random);
  return values;
}

YFilterSection Peak(double frequency) {
  YFilterSection s;
  s.Design(YFilterSection::Peak, 4.0, frequency, 48000.0, 1.0);
  return s;
}

// The textbook loop: one section, direct form, in double.
template <typename Sample>
void ScalarSection(const YFilterSection& k, YFilterSectionState& s, const Sample* input, Sample* output, int count) {
  double x1 = s.x1, x2 = s.x2, y1 = s.y1, y2 = s.y2;
  for (int i = 0; i < count; ++i) {
    const double x = input[i];
    const double y = k.b0 * x + k.b1 * x1 + k.b2 * x2 + k.c1 * y1 + k.c2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    output[i] = static_cast<Sample>(y);
  }
  s = {y1, x1, y2, x2};
}

template <typename Sample>
void OneSection(benchmark::State& state) {
  const platform::DenormalGuard flushDenormals;
  YFilterSection section = Peak(1000.0);
  const std::vector<Sample> input = Noise<Sample>(Block, 1);
  std::vector<Sample> output(Block);
  YFilterSectionState ours{}, reference{};
  CompareWithReference(
      state,
      [&](int) {
        if constexpr (sizeof(Sample) == 4) {
          T::Get<S::SectionProcessFloat>()(&section, &ours, input.data(), output.data(), Block);
        } else {
          T::Get<S::SectionProcessDouble>()(&section, &ours, input.data(), output.data(), Block);
        }
        benchmark::ClobberMemory();
      },
      [&](int) {
        ScalarSection(section, reference, input.data(), output.data(), Block);
        benchmark::ClobberMemory();
      },
      Block);
}

// The state-variable form the equalizer bands run (whose memory stays bounded when a design jumps)
// against the direct-form kernel, one float block each.
void StateVariableSection(benchmark::State& state) {
  const platform::DenormalGuard flushDenormals;
  YFilterSection section = Peak(1000.0);
  const std::vector<float> input = Noise<float>(Block, 1);
  std::vector<float> output(Block);
  YStateVariableState ours{};
  YFilterSectionState reference{};
  CompareWithReference(
      state,
      [&](int) {
        T::Get<S::StateVariableSectionFloat>()(&section, &ours, input.data(), output.data(), Block);
        benchmark::ClobberMemory();
      },
      [&](int) {
        T::Get<S::SectionProcessFloat>()(&section, &reference, input.data(), output.data(), Block);
        benchmark::ClobberMemory();
      },
      Block);
}

// The state-variable form kept from the design over short blocks, as a host's small buffers or
// the sub-block cuts give them, against the per-call kernel that makes the form again at every
// block; the argument is the block length (the samples walk the same 1024).
void StateVariableStepsShortBlocks(benchmark::State& state) {
  const platform::DenormalGuard flushDenormals;
  const int length = static_cast<int>(state.range(0));
  YFilterSection section = Peak(1000.0);
  YStateVariableSteps steps;
  T::Get<S::StateVariableStepsPrepare>()(&section, &steps);
  const std::vector<float> input = Noise<float>(Block, 1);
  std::vector<float> output(Block);
  YStateVariableState ours{}, reference{};
  CompareWithReference(
      state,
      [&](int) {
        for (int done = 0; done < Block; done += length) {
          T::Get<S::StateVariableStepsFloat>()(&steps, &ours, input.data() + done, output.data() + done, length);
        }
        benchmark::ClobberMemory();
      },
      [&](int) {
        for (int done = 0; done < Block; done += length) {
          T::Get<S::StateVariableSectionFloat>()(&section, &reference, input.data() + done, output.data() + done, length);
        }
        benchmark::ClobberMemory();
      },
      Block);
}

// A stereo pair through ten kept state-variable forms (ten static bells), both channels and all
// sections in one call, against a call per section and channel (what the equalizer's bells ran
// before), in place as the band set runs them.
void StateVariableCascadeTwoChannels(benchmark::State& state) {
  const platform::DenormalGuard flushDenormals;
  constexpr int Sections = 10;
  YStateVariableSteps steps[Sections];
  const YStateVariableSteps* list[Sections];
  for (int j = 0; j < Sections; ++j) {
    YFilterSection section = Peak(60.0 * std::pow(1.6, j));
    T::Get<S::StateVariableStepsPrepare>()(&section, &steps[j]);
    list[j] = &steps[j];
  }
  std::vector<float> left = Noise<float>(Block, 1), right = Noise<float>(Block, 2);
  float* const samples[2] = {left.data(), right.data()};
  YStateVariableState ours[2][Sections] = {}, reference[2][Sections] = {};
  YStateVariableState* const firsts[Sections] = {&ours[0][0], &ours[0][1], &ours[0][2], &ours[0][3], &ours[0][4],
                                                 &ours[0][5], &ours[0][6], &ours[0][7], &ours[0][8], &ours[0][9]};
  YStateVariableState* const seconds[Sections] = {&ours[1][0], &ours[1][1], &ours[1][2], &ours[1][3], &ours[1][4],
                                                  &ours[1][5], &ours[1][6], &ours[1][7], &ours[1][8], &ours[1][9]};
  CompareWithReference(
      state,
      [&](int) {
        T::Get<S::StateVariableCascadeTwoFloat>()(list, firsts, seconds, Sections, samples, samples, Block);
        benchmark::ClobberMemory();
      },
      [&](int) {
        for (int j = 0; j < Sections; ++j) {
          for (int c = 0; c < 2; ++c) {
            T::Get<S::StateVariableStepsFloat>()(&steps[j], &reference[c][j], samples[c], samples[c], Block);
          }
        }
        benchmark::ClobberMemory();
      },
      2 * Sections * Block);
}

// Two channels through coefficients that change at every sample (a dynamic band's gain section),
// one per lane, against the textbook loop over each channel in double.
void SectionRowsTwoChannels(benchmark::State& state) {
  const platform::DenormalGuard flushDenormals;
  std::vector<double> rows(5 * Block);
  for (int j = 0; j < Block; ++j) {
    YFilterSection section;
    section.Design(YFilterSection::Peak, 6.0 + 3.0 * std::sin(0.01 * j), 300.0, 48000.0, 1.0);
    const double values[5] = {section.b0, section.b1, section.b2, section.c1, section.c2};
    for (int r = 0; r < 5; ++r) rows[r * Block + j] = values[r];
  }
  const std::vector<float> left = Noise<float>(Block, 1), right = Noise<float>(Block, 2);
  std::vector<float> a(Block), b(Block);
  YFilterSectionState ours[2] = {}, reference[2] = {};
  CompareWithReference(
      state,
      [&](int) {
        std::memcpy(a.data(), left.data(), Block * sizeof(float));
        std::memcpy(b.data(), right.data(), Block * sizeof(float));
        T::Get<S::SectionRowsProcessTwoFloat>()(rows.data(), Block, &ours[0], &ours[1], a.data(), b.data());
        benchmark::ClobberMemory();
      },
      [&](int) {
        const std::vector<float>* in[2] = {&left, &right};
        std::vector<float>* out[2] = {&a, &b};
        for (int c = 0; c < 2; ++c) {
          YFilterSectionState& s = reference[c];
          for (int j = 0; j < Block; ++j) {
            const double x = (*in[c])[j];
            const double y = rows[j] * x + rows[Block + j] * s.x1 + rows[2 * Block + j] * s.x2 +
                             rows[3 * Block + j] * s.y1 + rows[4 * Block + j] * s.y2;
            s = {y, x, s.y1, s.x1};
            (*out[c])[j] = static_cast<float>(y);
          }
        }
        benchmark::ClobberMemory();
      },
      2 * Block);
}

// Ten sections as five fourth-order pairs against ten single sections, over one double block.
void TenSectionsAsPairs(benchmark::State& state) {
  const platform::DenormalGuard flushDenormals;
  std::vector<YFilterSection> sections;
  for (int i = 0; i < 10; ++i) sections.push_back(Peak(500.0 + 1500.0 * i));
  std::vector<YFilterSectionPair> pairs(5);
  for (int i = 0; i < 5; ++i) T::Get<S::SectionPairCombine>()(&pairs[i], &sections[2 * i], &sections[2 * i + 1]);
  std::vector<YFilterSectionPairState> pairStates(5);
  std::vector<YFilterSectionState> states(10);
  const std::vector<double> input = Noise<double>(Block, 2);
  std::vector<double> samples(Block);
  CompareWithReference(
      state,
      [&](int) {
        std::memcpy(samples.data(), input.data(), Block * sizeof(double));
        for (int i = 0; i < 5; ++i) T::Get<S::SectionPairProcessDouble>()(&pairs[i], &pairStates[i], samples.data(), Block);
        benchmark::ClobberMemory();
      },
      [&](int) {
        std::memcpy(samples.data(), input.data(), Block * sizeof(double));
        for (int i = 0; i < 10; ++i) {
          T::Get<S::SectionProcessDouble>()(&sections[i], &states[i], samples.data(), samples.data(), Block);
        }
        benchmark::ClobberMemory();
      },
      Block);
}

// The per-sample chain of short blocks, with and without pairs.
void ChainPerSampleCombined(benchmark::State& state) {
  const platform::DenormalGuard flushDenormals;
  std::vector<YFilterSection> paired, single;
  for (int i = 0; i < 10; ++i) {
    paired.push_back(Peak(500.0 + 1500.0 * i));
    single.push_back(Peak(500.0 + 1500.0 * i));
  }
  std::vector<YFilterSectionState> pairedStates(10), singleStates(10);
  const std::vector<float> input = Noise<float>(64, 3);
  std::vector<float> output(64);
  CompareWithReference(
      state,
      [&](int) {
        YFilterSection::ProcessChainPerSample(paired.data(), pairedStates.data(), 10, input.data(), output.data(), 64,
                                              true);
        benchmark::ClobberMemory();
      },
      [&](int) {
        YFilterSection::ProcessChainPerSample(single.data(), singleStates.data(), 10, input.data(), output.data(), 64,
                                              false);
        benchmark::ClobberMemory();
      },
      64);
}

// The delay line in place against moving the block through a plain ring with memmove.
void DelayLine(benchmark::State& state) {
  const int length = static_cast<int>(state.range(0));
  YDelayLine line;
  line.SetLength(length);
  std::vector<float> samples = Noise<float>(Block, 4);
  std::vector<float> ring(length + Block);
  CompareWithReference(
      state,
      [&](int) {
        line.ProcessInPlace(samples.data(), Block);
        benchmark::ClobberMemory();
      },
      [&](int) {
        // History and block in one buffer: append the block, take the delayed samples, shift.
        std::memmove(ring.data() + length, samples.data(), Block * sizeof(float));
        std::memmove(samples.data(), ring.data(), Block * sizeof(float));
        std::memmove(ring.data(), ring.data() + Block, length * sizeof(float));
        benchmark::ClobberMemory();
      },
      Block);
}

// The running mean against summing the whole window again for every sample.
void MovingAverage(benchmark::State& state) {
  const int length = static_cast<int>(state.range(0));
  YMovingAverage average;
  average.SetLength(length);
  const std::vector<float> input = Noise<float>(Block, 5);
  std::vector<float> history(length + Block, 0.0f);
  std::vector<float> output(Block);
  CompareWithReference(
      state,
      [&](int) {
        average.Process(input.data(), output.data(), Block);
        benchmark::ClobberMemory();
      },
      [&](int) {
        std::memmove(history.data(), history.data() + Block, length * sizeof(float));
        std::memcpy(history.data() + length, input.data(), Block * sizeof(float));
        for (int i = 0; i < Block; ++i) {
          double sum = 0.0;
          for (int k = 1; k <= length; ++k) sum += history[length + i - length + k];
          output[i] = static_cast<float>(sum / length);
        }
        benchmark::ClobberMemory();
      },
      Block);
}

BENCHMARK(OneSection<float>)->Name("SectionFloat/vs_scalar_double");
BENCHMARK(OneSection<double>)->Name("SectionDouble/vs_scalar_double");
BENCHMARK(StateVariableSection)->Name("StateVariableSectionFloat/vs_direct_form_kernel");
BENCHMARK(StateVariableStepsShortBlocks)->Name("StateVariableStepsFloat/vs_per_call_form")->Arg(16)->Arg(32)->Arg(64)->Arg(1024);
BENCHMARK(StateVariableCascadeTwoChannels)->Name("StateVariableCascadeTwoFloat/vs_a_call_per_section_and_channel");
BENCHMARK(SectionRowsTwoChannels)->Name("SectionRowsTwoChannels/vs_two_scalar_channels");
BENCHMARK(TenSectionsAsPairs)->Name("TenSectionsAsPairs/vs_ten_sections");
BENCHMARK(ChainPerSampleCombined)->Name("ChainPerSampleCombined/vs_uncombined");
BENCHMARK(DelayLine)->Name("DelayLineInPlace/vs_memmove")->Arg(7)->Arg(100)->Arg(4096);
BENCHMARK(MovingAverage)->Name("MovingAverage/vs_window_sum")->Arg(16)->Arg(256);

}  // namespace

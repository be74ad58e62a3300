// The AVX2 build of the kernels against the SSE2 build in the same run, in ns per sample:
// "ours_ns" the AVX2 body, "reference_ns" the SSE2 body, "ratio" = AVX2 / SSE2 (0.5 is twice as
// fast). Composites (the cascade, which calls the section kernels through the table) run with the
// whole table bound to the level of their build for each batch. The label names the level that
// ran the AVX2 side: on a processor below level 8 both sides are the SSE2 build.
//
// Cascade16Bells: a channel pair through 16 peak sections, as the equalizer's bands run them.
// OversamplerSections: the oversampler's ten low-pass sections, paired, one channel.
// Cascade16BellsAvx512, MacroBlockAvx512: the AVX-512 column, level 9 against level 8 or 7 (the
// second argument, or the only one); the macro block is a stereo block's audio road (see there).
// OnePoleAvx512: slot 124's AVX-512 body against its AVX2 body.
// SectionFloat: one section through slot 122. OnePole: slot 124. RampGain, MultiplyAdd, MixTwo,
// Clamp, Threshold: slots 41, 42, 51, 37 and 34 (over silence, so the scan reads it all). These, SumOfSquares
// and StereoWidthBalance also time the AVX-512 body against the AVX2 body (second argument 1).
// SinCos: the vector sine and cosine. SumOfSquares: slot 55 over a channel pair. StereoWidthBalance: slot 59 without per-sample gains.
// SaturateSine: the sine clip kernel of slot 120 with the even term, as every saturator runs it;
// also the AVX-512 body against the AVX2 body (second argument 1).
// SaturateClip: the clip kernels of kinds 3 to 6 (rational, tanh, rational tanh, atan).
// SaturateClipAvx512: the tanh and atan clip kernels' AVX-512 bodies against the AVX2 and SSE2 ones.
// SaturateAntialiased: the anti-aliased kernels of kinds 3 to 6.
// PowerRampFloat, SineRampFloat, CubicRampDouble, StairsMapFloat: envelope curve slots 72, 83, 99
// and 76 over a segment's positions. ResampleCubic: slot 118 at a step of 1.37. ScrambleBytes:
// slot 119. Their second argument names the builds: 0 AVX2 against SSE2, 1 AVX-512 against AVX2,
// 2 AVX-512 against SSE2 (the AVX-512 forms skipped below level 9).
// WaveReadLinear, WaveReadCubic, PhaseRamp: slots 3, 4 and 2 along the phase of a wave table at
// 440 Hz of 48 kHz, with the same builds argument.
// StateVariableSteps: a prepared bell through slot 136. GainRows: slot 137 for a peak. RowsTwo:
// a channel pair through a peak whose gain moves at every sample, slot 134. ExpScaled,
// Log, Log2, Exp2: slots 130, 131, 140 and 141.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "Comparison.h"
#include "bench/Noise.h"
#include "dsp/filters/ButterworthQTable.h"
#include "dsp/filters/YFilterSection.h"
#include "dsp/kernels/SimdKernelTable.h"
#include "dsp/kernels/avx2/Avx2Kernels.h"
#include "dsp/filters/StateVariableForm.h"
#include "dsp/kernels/StateVariableSteps.h"
#include "dsp/saturation/YSaturator.h"
#include "foundation/containers/AlignedFloats.h"
#include "foundation/system/CPULevel.h"
#include "platform/PlatformDenormals.h"
#include "tests/dsp/kernels/WaveTableFixture.h"

namespace {

constexpr double Rate = 48000.0;

template <KernelSlot Slot>
KernelType<Slot>* Body(KernelBuild build) {
  return SimdKernelTable::Slot<Slot>::Candidate(build);
}

std::string LevelLabel() { return "AVX2 side at level " + std::to_string(HostCPULevel() >= 8 ? 8 : HostCPULevel()); }

// A cascade over channels, timed with the table bound to level ours (8: the AVX2 build) and then
// to level reference (7: SSE2).
void CompareCascades(benchmark::State& state, std::vector<YFilterSection> sections, int channels, int ours = 8,
                     int reference = 7) {
  platform::DenormalGuard flushed;
  const int block = static_cast<int>(state.range(0));
  const int count = static_cast<int>(sections.size());
  std::vector<std::vector<YFilterSection>> perBuild(2, sections);
  std::vector<std::vector<YFilterSectionState>> states(2 * channels, std::vector<YFilterSectionState>(count));
  std::vector<float> input = Noise(block, 3);
  std::vector<float> output(block);
  const auto run = [&](int build, int level, int i) {
    if (i == 0) SimdKernelTable::BindEverySlotAtLevel(level);
    for (int c = 0; c < channels; ++c) {
      SimdKernelTable::Get<KernelSlot::FilterCascadeKernel>()(perBuild[build].data(), states[build * channels + c].data(),
                                                              count, input.data(), output.data(), block, true);
    }
    benchmark::DoNotOptimize(output.data());
  };
  CompareWithReference(
      state, [&](int i) { run(1, ours, i); }, [&](int i) { run(0, reference, i); },
      static_cast<double>(block) * channels, 64);
  SimdKernelTable::BindEverySlotAtLevel(HostCPULevel());
  state.SetLabel(ours == 9 ? "AVX-512 side at level 9" : LevelLabel());
}

std::vector<YFilterSection> SixteenBells() {
  std::vector<YFilterSection> sections(16);
  for (int k = 0; k < 16; ++k) {
    sections[k].Design(YFilterSection::Peak, k % 2 ? 4.0 : -3.0, 40.0 * std::pow(1.45, k), Rate, 1.0 + 0.2 * (k % 5));
  }
  return sections;
}

void Cascade16Bells(benchmark::State& state) { CompareCascades(state, SixteenBells(), 2); }
BENCHMARK(Cascade16Bells)->Arg(64)->Arg(256)->Arg(1024)->Arg(4096);

// The oversampler's low-pass sections at rate times the base rate, paired.
std::vector<YFilterSection> OversamplerLowPass(double rate) {
  constexpr int Count = 10;
  std::vector<YFilterSection> sections(Count);
  for (int k = 0; k < Count; ++k) {
    sections[k].Design(YFilterSection::LowPass, 0.0, 0.4535 * Rate, rate * Rate, ButterworthQTable[Count - 1][k]);
  }
  sections[0].pairingAllowed = 1;
  return sections;
}

void OversamplerSections(benchmark::State& state) { CompareCascades(state, OversamplerLowPass(4.0), 1); }
BENCHMARK(OversamplerSections)->Arg(256)->Arg(1024);

// The AVX-512 column: the whole table bound to level 9 against level state.range(1) (8: the AVX2
// build, 7: SSE2) in the same run; not measured where the processor lacks AVX-512.
bool NotMeasuredWithoutAvx512(benchmark::State& state) {
  if (HostCPULevel() >= 9) return false;
  state.SkipWithError("not measured here: the processor lacks AVX-512");
  return true;
}

void Cascade16BellsAvx512(benchmark::State& state) {
  if (NotMeasuredWithoutAvx512(state)) return;
  CompareCascades(state, SixteenBells(), 2, 9, static_cast<int>(state.range(1)));
}
BENCHMARK(Cascade16BellsAvx512)->ArgsProduct({{64, 256, 1024, 4096}, {8, 7}});

// The audio road of one stereo block of 512 samples at eight times oversampling, every kernel
// through the table: per channel four band cascades of four bells at the base rate, the sine
// saturator over the oversampled block, the oversampler's ten paired low-pass sections over it,
// then the output's clamp (slot 37) and silence test (slot 34).
void MacroBlockAvx512(benchmark::State& state) {
  if (NotMeasuredWithoutAvx512(state)) return;
  platform::DenormalGuard flushed;
  constexpr int Block = 512;
  constexpr int Factor = 8;
  struct Channel {
    std::vector<YFilterSection> bands[4], lowPass;
    std::vector<YFilterSectionState> bandStates[4], lowPassStates;
  };
  const std::vector<YFilterSection> bells = SixteenBells();
  std::vector<Channel> channels(4);  // two channels for each side
  for (Channel& c : channels) {
    for (int b = 0; b < 4; ++b) {
      c.bands[b].assign(bells.begin() + 4 * b, bells.begin() + 4 * b + 4);
      c.bandStates[b].resize(4);
    }
    c.lowPass = OversamplerLowPass(Factor);
    c.lowPassStates.resize(c.lowPass.size());
  }
  YSaturator saturator;
  saturator.Setup(0, 0.0, true, false);
  saturator.mix = 1.0f;
  saturator.evenFactor = 0.5f;
  const std::vector<float> input = Noise(Block, 13);
  const std::vector<float> upsampled = Noise(Block * Factor, 14);
  std::vector<float> band(Block), wide(Block * Factor), output(Block);
  const auto run = [&](int side, int level, int i) {
    if (i == 0) SimdKernelTable::BindEverySlotAtLevel(level);
    auto* const cascade = SimdKernelTable::Get<KernelSlot::FilterCascadeKernel>();
    auto* const saturate = SimdKernelTable::Get<KernelSlot::SaturationKernelSelector>()(false, false, false, 0);
    for (int c = 2 * side; c < 2 * side + 2; ++c) {
      Channel& ch = channels[c];
      for (int b = 0; b < 4; ++b) {
        cascade(ch.bands[b].data(), ch.bandStates[b].data(), 4, input.data(), band.data(), Block, true);
      }
      saturate(&saturator, nullptr, upsampled.data(), wide.data(), Block * Factor);
      cascade(ch.lowPass.data(), ch.lowPassStates.data(), static_cast<int>(ch.lowPass.size()), wide.data(),
              wide.data(), Block * Factor, true);
      for (int j = 0; j < Block; ++j) output[j] = wide[Factor * j] + band[j];
      SimdKernelTable::Get<KernelSlot::ClampFloat>()(output.data(), output.data(), Block, -100000.0f, 100000.0f);
      benchmark::DoNotOptimize(SimdKernelTable::Get<KernelSlot::AnyAboveThreshold>()(output.data(), Block, 1e-8f));
    }
    benchmark::DoNotOptimize(output.data());
  };
  const int reference = static_cast<int>(state.range(0));
  CompareWithReference(
      state, [&](int i) { run(1, 9, i); }, [&](int i) { run(0, reference, i); }, 2.0 * Block, 16);
  SimdKernelTable::BindEverySlotAtLevel(HostCPULevel());
  state.SetLabel("AVX-512 side at level 9");
}
BENCHMARK(MacroBlockAvx512)->Arg(8)->Arg(7);

void SectionFloat(benchmark::State& state) {
  platform::DenormalGuard flushed;
  const int block = static_cast<int>(state.range(0));
  YFilterSection section;
  section.Design(YFilterSection::Peak, 6.0, 1000.0, Rate, 0.7);
  YFilterSectionState states[2] = {};
  std::vector<float> input = Noise(block, 5);
  std::vector<float> output(block);
  auto* const avx2 = Body<KernelSlot::SectionProcessFloat>(KernelBuild::Avx2);
  auto* const sse2 = Body<KernelSlot::SectionProcessFloat>(KernelBuild::Sse2);
  CompareWithReference(
      state,
      [&](int) {
        avx2(&section, &states[1], input.data(), output.data(), block);
        benchmark::DoNotOptimize(output.data());
      },
      [&](int) {
        sse2(&section, &states[0], input.data(), output.data(), block);
        benchmark::DoNotOptimize(output.data());
      },
      block);
  state.SetLabel(LevelLabel());
}
BENCHMARK(SectionFloat)->Arg(256)->Arg(1024);

// Slot 124 of the build ours against the build reference.
void CompareOnePole(benchmark::State& state, KernelBuild ours, KernelBuild reference) {
  platform::DenormalGuard flushed;
  const int block = static_cast<int>(state.range(0));
  std::vector<float> input = Noise(block, 7);
  std::vector<float> output(block);
  double y[2] = {};
  auto* const oursBody = Body<KernelSlot::OnePoleProcessFloat>(ours);
  auto* const referenceBody = Body<KernelSlot::OnePoleProcessFloat>(reference);
  CompareWithReference(
      state,
      [&](int) {
        y[1] = oursBody(output.data(), input.data(), block, 0.01, 0.99, y[1]);
        benchmark::DoNotOptimize(output.data());
      },
      [&](int) {
        y[0] = referenceBody(output.data(), input.data(), block, 0.01, 0.99, y[0]);
        benchmark::DoNotOptimize(output.data());
      },
      block);
}

void OnePole(benchmark::State& state) {
  CompareOnePole(state, KernelBuild::Avx2, KernelBuild::Sse2);
  state.SetLabel(LevelLabel());
}
BENCHMARK(OnePole)->Arg(256)->Arg(4096);

// Slot 124's AVX-512 body (eight samples per step) against the AVX2 body.
void OnePoleAvx512(benchmark::State& state) {
  if (NotMeasuredWithoutAvx512(state)) return;
  CompareOnePole(state, KernelBuild::Avx512, KernelBuild::Avx2);
  state.SetLabel("AVX-512 body against the AVX2 body");
}
BENCHMARK(OnePoleAvx512)->Arg(256)->Arg(4096);

// The values in the framework's sample block, on a 64-byte boundary (a std::vector's start only on
// 16 bytes would split every other 32-byte access across two cache lines).
void Place(const std::vector<float>& values, AlignedFloats& samples) {
  samples.SetLength(static_cast<int>(values.size()));
  std::copy(values.begin(), values.end(), samples.GetData());
}

// A leaf kernel of the build on (output, first, second, count), the count the benchmark's
// argument blockArgument. With a builds argument of 1 the sides are the AVX-512 and the AVX2 body
// (ratio = AVX-512 / AVX2), skipped where the processor has no AVX-512; else AVX2 and SSE2.
template <typename Run>
void CompareLeaves(benchmark::State& state, Run run, int blockArgument = 0, int buildsArgument = -1) {
  const bool avx512 = buildsArgument >= 0 && state.range(buildsArgument) == 1;
  if (avx512 && HostCPULevel() < 9) {
    state.SkipWithError("not measured here: the processor has no AVX-512");
    return;
  }
  const KernelBuild ours = avx512 ? KernelBuild::Avx512 : KernelBuild::Avx2;
  const KernelBuild reference = avx512 ? KernelBuild::Avx2 : KernelBuild::Sse2;
  platform::DenormalGuard flushed;
  const int block = static_cast<int>(state.range(blockArgument));
  AlignedFloats first, second, output;
  Place(Noise(block, 9), first);
  Place(Noise(block, 10), second);
  Place(std::vector<float>(block), output);
  CompareWithReference(
      state,
      [&](int) {
        run(ours, output.GetData(), first.GetData(), second.GetData(), block);
        benchmark::DoNotOptimize(output.GetData());
      },
      [&](int) {
        run(reference, output.GetData(), first.GetData(), second.GetData(), block);
        benchmark::DoNotOptimize(output.GetData());
      },
      block);
  state.SetLabel(avx512 ? "AVX-512 side against AVX2" : LevelLabel());
}

void RampGain(benchmark::State& state) {
  CompareLeaves(state, [](KernelBuild b, float* o, const float* x, const float*, int n) {
    benchmark::DoNotOptimize(Body<KernelSlot::RampGainFloat>(b)(o, x, n, 0.5, 1e-4));
  }, 0, 1);
}
BENCHMARK(RampGain)->ArgsProduct({{256, 4096}, {0, 1}});

void MultiplyAdd(benchmark::State& state) {
  CompareLeaves(state, [](KernelBuild b, float* o, const float* x, const float*, int n) {
    Body<KernelSlot::MultiplyAddConstFloat>(b)(o, x, n, 1e-3f);
  }, 0, 1);
}
BENCHMARK(MultiplyAdd)->ArgsProduct({{256, 4096}, {0, 1}});

void MixTwo(benchmark::State& state) {
  CompareLeaves(state, [](KernelBuild b, float* o, const float* x, const float* y, int n) {
    Body<KernelSlot::MixTwoFloat>(b)(o, x, y, n, 0.6f, 0.4f);
  }, 0, 1);
}
BENCHMARK(MixTwo)->ArgsProduct({{256, 4096}, {0, 1}});

void Clamp(benchmark::State& state) {
  CompareLeaves(state, [](KernelBuild b, float* o, const float* x, const float*, int n) {
    Body<KernelSlot::ClampFloat>(b)(o, x, n, -100000.0f, 100000.0f);
  }, 0, 1);
}
BENCHMARK(Clamp)->ArgsProduct({{256, 4096}, {0, 1}});

void SumOfSquares(benchmark::State& state) {
  CompareLeaves(state, [](KernelBuild b, float* o, const float* x, const float* y, int n) {
    const float* channels[] = {x, y};
    Body<KernelSlot::SumOfSquares>(b)(o, channels, 2, n);
  }, 0, 1);
}
BENCHMARK(SumOfSquares)->ArgsProduct({{256, 4096}, {0, 1}});

void StereoWidthBalance(benchmark::State& state) {
  std::vector<float> second(static_cast<std::size_t>(state.range(0)));
  CompareLeaves(state, [&](KernelBuild b, float* o, const float* x, const float* y, int n) {
    Body<KernelSlot::StereoWidthBalance>(b)(o, second.data(), x, y, n, 0.8f, -0.3f, 0.6f, false, nullptr);
    benchmark::DoNotOptimize(second.data());
  }, 0, 1);
}
BENCHMARK(StereoWidthBalance)->ArgsProduct({{256, 4096}, {0, 1}});

// The vector sine and cosine against the SSE2 build's way to them, the library's per sample.
void SinCos(benchmark::State& state) {
  platform::DenormalGuard flushed;
  const int block = static_cast<int>(state.range(0));
  std::vector<float> input = Noise(block, 11), sine(block), cosine(block);
  for (float& x : input) x *= 20.0f;
  const bool avx2 = HostCPULevel() >= 8;
  CompareWithReference(
      state,
      [&](int) {
        if (avx2) avx2::SineCosineFloat(sine.data(), cosine.data(), input.data(), block);
        benchmark::DoNotOptimize(sine.data());
        benchmark::DoNotOptimize(cosine.data());
      },
      [&](int) {
        for (int i = 0; i < block; ++i) {
          sine[i] = std::sin(input[i]);
          cosine[i] = std::cos(input[i]);
        }
        benchmark::DoNotOptimize(sine.data());
        benchmark::DoNotOptimize(cosine.data());
      },
      block);
  state.SetLabel(LevelLabel());
}
BENCHMARK(SinCos)->Arg(256);

void Threshold(benchmark::State& state) {
  const std::vector<float> silence(static_cast<std::size_t>(state.range(0)), 0.0f);
  CompareLeaves(state, [&](KernelBuild b, float*, const float*, const float*, int n) {
    benchmark::DoNotOptimize(Body<KernelSlot::AnyAboveThreshold>(b)(silence.data(), n, 1e-8f));
  }, 0, 1);
}
BENCHMARK(Threshold)->ArgsProduct({{512}, {0, 1}});

void SaturateSine(benchmark::State& state) {
  YSaturator saturator;
  saturator.Setup(0, 0.0, true, false);
  saturator.mix = 1.0f;
  saturator.evenFactor = 0.5f;
  // The kernel each build's selector hands out; with this weight the AVX-512 one runs its body
  // with the even term, SaturateSineClip_Asymmetric.
  SaturationKernel* kernels[3];
  for (KernelBuild b : {KernelBuild::Sse2, KernelBuild::Avx2, KernelBuild::Avx512}) {
    kernels[static_cast<int>(b)] = Body<KernelSlot::SaturationKernelSelector>(b)(false, false, false, 0);
  }
  CompareLeaves(state, [&](KernelBuild b, float* o, const float* x, const float*, int n) {
    kernels[static_cast<int>(b)](&saturator, nullptr, x, o, n);
  }, 0, 1);
}
BENCHMARK(SaturateSine)->ArgsProduct({{64, 256, 4096}, {0, 1}});

// One saturation kernel against another over a block of noise ("ratio" = ours / reference).
void CompareSaturationKernels(benchmark::State& state, const YSaturator& saturator, SaturationKernel* ours,
                              SaturationKernel* reference, int block, const char* label) {
  AlignedFloats input, output;
  Place(Noise(block, 9), input);
  Place(std::vector<float>(block), output);
  const auto run = [&](SaturationKernel* kernel) {
    kernel(&saturator, nullptr, input.GetData(), output.GetData(), block);
    benchmark::DoNotOptimize(output.GetData());
  };
  CompareWithReference(
      state, [&](int) { run(ours); }, [&](int) { run(reference); }, block);
  state.SetLabel(label);
}

// Slot 120's kernel of the kind state.range(0) over state.range(1) samples in each build; an
// anti-aliased kernel carries its state from batch to batch.
void CompareSaturation(benchmark::State& state, bool antialiased, float even) {
  const int kind = static_cast<int>(state.range(0));
  YSaturator saturator;
  saturator.Setup(kind, 0.0, true, antialiased);
  saturator.mix = 1.0f;
  saturator.evenFactor = even;
  auto* const avx2 = Body<KernelSlot::SaturationKernelSelector>(KernelBuild::Avx2)(antialiased, false, false, kind);
  auto* const sse2 = Body<KernelSlot::SaturationKernelSelector>(KernelBuild::Sse2)(antialiased, false, false, kind);
  YSaturatorState states[2] = {};
  state.counters["kind"] = kind;
  CompareLeaves(state, [&](KernelBuild b, float* o, const float* x, const float*, int n) {
    const bool ours = b == KernelBuild::Avx2;
    (ours ? avx2 : sse2)(&saturator, &states[ours ? 0 : 1], x, o, n);
  }, 1);
}

// The clip kernel of kind 3 (rational), 4 (tanh), 5 (rational tanh) or 6 (atan) without the even
// term.
void SaturateClip(benchmark::State& state) { CompareSaturation(state, false, 0.0f); }
BENCHMARK(SaturateClip)->ArgsProduct({{3, 4, 5, 6}, {256}});

// The anti-aliased kernel of kind 3, 4, 5 or 6 with the even term.
void SaturateAntialiased(benchmark::State& state) { CompareSaturation(state, true, 0.5f); }
BENCHMARK(SaturateAntialiased)->ArgsProduct({{3, 4, 5, 6}, {256}});

// The AVX-512 column of SaturateClip for kinds 4 (tanh) and 6 (atan): the build's clip kernel
// without the even term against the kernel of the build state.range(2) names (8 the AVX2 one, 2
// the SSE2 one), "ratio" = AVX-512 / that build. Not measured below level 9.
void SaturateClipAvx512(benchmark::State& state) {
  if (HostCPULevel() < 9) return state.SkipWithError("not measured here: the processor has no AVX-512 F and BW");
  platform::DenormalGuard flushed;
  const int kind = static_cast<int>(state.range(0));
  const int block = static_cast<int>(state.range(1));
  const KernelBuild reference = state.range(2) == 8 ? KernelBuild::Avx2 : KernelBuild::Sse2;
  YSaturator saturator;
  saturator.Setup(kind, 0.0, true, false);
  saturator.mix = 1.0f;
  saturator.evenFactor = 0.0f;
  auto* const own = Body<KernelSlot::SaturationKernelSelector>(KernelBuild::Avx512)(false, false, false, kind);
  auto* const other = Body<KernelSlot::SaturationKernelSelector>(reference)(false, false, false, kind);
  state.counters["kind"] = kind;
  CompareSaturationKernels(state, saturator, own, other, block,
                           reference == KernelBuild::Avx2 ? "AVX-512 against AVX2" : "AVX-512 against SSE2");
}
BENCHMARK(SaturateClipAvx512)->ArgsProduct({{4, 6}, {256, 4096}, {8, 2}});

// The two sides a builds argument names: 0 the AVX2 body against the SSE2 body, 1 the AVX-512
// body against the AVX2 body, 2 the AVX-512 body against the SSE2 body. False (the benchmark
// skipped, saying so) for an AVX-512 side where the processor has no AVX-512.
bool SidesOf(benchmark::State& state, int builds, KernelBuild& ours, KernelBuild& reference) {
  if (builds > 0 && HostCPULevel() < 9) {
    state.SkipWithError("not measured here: the processor has no AVX-512");
    return false;
  }
  ours = builds > 0 ? KernelBuild::Avx512 : KernelBuild::Avx2;
  reference = builds == 1 ? KernelBuild::Avx2 : KernelBuild::Sse2;
  state.SetLabel(builds == 0 ? LevelLabel()
                             : builds == 1 ? "AVX-512 side against AVX2" : "AVX-512 side against SSE2");
  return true;
}

int LevelOf(KernelBuild build) { return build == KernelBuild::Avx512 ? 9 : build == KernelBuild::Avx2 ? 8 : 7; }

// An envelope curve kernel of two builds (the builds argument state.range(1)); for a fill that
// reaches its positions through the table (composite), the whole table is bound to each side's
// level once per batch.
template <typename Sample, typename Run>
void CompareCurve(benchmark::State& state, Run run, bool composite = false) {
  KernelBuild ours, reference;
  if (!SidesOf(state, static_cast<int>(state.range(1)), ours, reference)) return;
  platform::DenormalGuard flushed;
  const int block = static_cast<int>(state.range(0));
  std::vector<Sample> positions(static_cast<std::size_t>(block)), output(positions.size());
  for (int i = 0; i < block; ++i) positions[i] = static_cast<Sample>((i + 0.5) / block);
  const auto side = [&](KernelBuild build, int i) {
    if (composite && i == 0) SimdKernelTable::BindEverySlotAtLevel(LevelOf(build));
    run(build, output.data(), positions.data(), block);
    benchmark::DoNotOptimize(output.data());
  };
  CompareWithReference(
      state, [&](int i) { side(ours, i); }, [&](int i) { side(reference, i); }, block, composite ? 1024 : 256);
  if (composite) SimdKernelTable::BindEverySlotAtLevel(HostCPULevel());
}

const PowerCurve kPower{0.0, 1.0, 0.1, 0.8, 2.7, 0.45};
const SineCurve kSine{0.02, 0.5, 0.45, 6.0};
const CubicCurve kCubic{-2.1, 3.3, -0.4, 0.05};
const StairsCurve kStairs{0.013, 0.2, 7.0, 0.11};

void PowerRampFloat(benchmark::State& state) {
  CompareCurve<float>(state, [](KernelBuild b, float* o, const float*, int n) {
    Body<KernelSlot::PowerRampFloat>(b)(&kPower, o, 0.0, 1.0 / n, n);
  }, true);
}
BENCHMARK(PowerRampFloat)->ArgsProduct({{256, 4096}, {0, 1, 2}});

void SineRampFloat(benchmark::State& state) {
  CompareCurve<float>(state, [](KernelBuild b, float* o, const float*, int n) {
    Body<KernelSlot::SineRampFloat>(b)(&kSine, o, 0.0, 1.0 / n, n);
  }, true);
}
BENCHMARK(SineRampFloat)->ArgsProduct({{256, 4096}, {0, 1, 2}});

void CubicRampDouble(benchmark::State& state) {
  CompareCurve<double>(state, [](KernelBuild b, double* o, const double*, int n) {
    Body<KernelSlot::CubicRampDouble>(b)(&kCubic, o, 0.0, 1.0 / n, n);
  });
}
BENCHMARK(CubicRampDouble)->ArgsProduct({{256, 4096}, {0, 1}});

void StairsMapFloat(benchmark::State& state) {
  CompareCurve<float>(state, [](KernelBuild b, float* o, const float* x, int n) {
    Body<KernelSlot::StairsMapFloat>(b)(&kStairs, o, x, n);
  });
}
BENCHMARK(StairsMapFloat)->ArgsProduct({{256, 4096}, {0, 1}});

// Slot 118 playing a table at a step of 1.37 into a block (the position ramp, slot 117, is the
// SSE2 body for both).
void ResampleCubic(benchmark::State& state) {
  const int block = static_cast<int>(state.range(0));
  const std::vector<float> table = Noise(2 * block + 8, 12);
  std::vector<float> output(static_cast<std::size_t>(block));
  const auto side = [&](KernelBuild b) {
    Body<KernelSlot::ResampleCubicFloat>(b)(output.data(), block, table.data(), static_cast<int>(table.size()), 1.5,
                                            1.37);
    benchmark::DoNotOptimize(output.data());
  };
  KernelBuild ours, reference;
  if (!SidesOf(state, static_cast<int>(state.range(1)), ours, reference)) return;
  CompareWithReference(state, [&](int) { side(ours); }, [&](int) { side(reference); }, block);
}
BENCHMARK(ResampleCubic)->ArgsProduct({{1024, 4096}, {0, 1}});

// A wave table read along the phase from 0.3, each block going on where the last ended.
template <KernelSlot Slot>
void WaveAlongPhase(benchmark::State& state) {
  KernelBuild ours, reference;
  if (!SidesOf(state, static_cast<int>(state.range(1)), ours, reference)) return;
  static const WaveTableFixture table(WaveTableFixture::Periodic);
  const int block = static_cast<int>(state.range(0));
  std::vector<float> output(static_cast<std::size_t>(block));
  double phases[2] = {0.3, 0.3};
  const auto side = [&](KernelBuild b, double& phase) {
    if constexpr (Slot == KernelSlot::PhaseRamp) {
      phase = Body<Slot>(b)(output.data(), phase, 440.0 / Rate, block);
    } else {
      phase = Body<Slot>(b)(table.Holder(), output.data(), phase, 440.0 / Rate, block);
    }
    benchmark::DoNotOptimize(output.data());
  };
  CompareWithReference(state, [&](int) { side(ours, phases[0]); }, [&](int) { side(reference, phases[1]); }, block);
}
BENCHMARK_TEMPLATE(WaveAlongPhase, KernelSlot::WaveReadLinear)
    ->Name("WaveReadLinear")
    ->ArgsProduct({{256, 4096}, {0, 1, 2}});
BENCHMARK_TEMPLATE(WaveAlongPhase, KernelSlot::WaveReadCubic)
    ->Name("WaveReadCubic")
    ->ArgsProduct({{256, 4096}, {0, 1, 2}});
BENCHMARK_TEMPLATE(WaveAlongPhase, KernelSlot::PhaseRamp)
    ->Name("PhaseRamp")
    ->ArgsProduct({{256, 4096}, {0, 1, 2}});

// Slot 119 over a compressed buffer's worth of bytes.
void ScrambleBytes(benchmark::State& state) {
  const int length = static_cast<int>(state.range(0));
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length), 0x5A);
  std::uint8_t key = 0xA5;
  const auto side = [&](KernelBuild b) {
    Body<KernelSlot::XorScrambleBytes>(b)(bytes.data(), length, &key);
    benchmark::DoNotOptimize(bytes.data());
  };
  CompareWithReference(state, [&](int) { side(KernelBuild::Avx2); }, [&](int) { side(KernelBuild::Sse2); }, length);
  state.SetLabel(LevelLabel());
}
BENCHMARK(ScrambleBytes)->Arg(100)->Arg(4096)->Arg(65536);

void StateVariableSteps(benchmark::State& state) {
  YFilterSection section;
  section.Design(YFilterSection::Peak, 6.0, 1000.0, Rate, 0.7);
  YStateVariableSteps steps;
  Body<KernelSlot::StateVariableStepsPrepare>(KernelBuild::Sse2)(&section, &steps);
  YStateVariableState memories[2] = {};
  CompareLeaves(state, [&](KernelBuild b, float* o, const float* x, const float*, int n) {
    Body<KernelSlot::StateVariableStepsFloat>(b)(&steps, &memories[b == KernelBuild::Avx2 ? 1 : 0], x, o, n);
  });
}
BENCHMARK(StateVariableSteps)->Arg(32)->Arg(256)->Arg(1024);

// A peak whose gain factor rises over a block, with room for its state-variable rows.
struct MovingPeak {
  explicit MovingPeak(int block) : factors(block), rows(6 * block) {
    section.Design(YFilterSection::Peak, 6.0, 1000.0, Rate, 0.7);
    for (int i = 0; i < block; ++i) factors[i] = 1.0 + 0.001 * i;
  }
  YFilterSection section;
  std::vector<double> factors, rows;
};

void GainRows(benchmark::State& state) {
  MovingPeak peak(static_cast<int>(state.range(0)));
  auto& [section, factors, rows] = peak;
  CompareLeaves(state, [&](KernelBuild b, float*, const float*, const float*, int n) {
    benchmark::DoNotOptimize(Body<KernelSlot::StateVariableGainRows>(b)(&section, factors.data(), n, rows.data()));
  });
}
BENCHMARK(GainRows)->Arg(256);

void RowsTwo(benchmark::State& state) {
  const int block = static_cast<int>(state.range(0));
  MovingPeak peak(block);
  auto& [section, factors, rows] = peak;
  Body<KernelSlot::StateVariableGainRows>(KernelBuild::Sse2)(&section, factors.data(), block, rows.data());
  YFilterSectionState memories[2][2] = {};
  std::vector<float> other(block);
  CompareLeaves(state, [&](KernelBuild b, float* o, const float* x, const float* y, int n) {
    std::copy(x, x + n, o);
    std::copy(y, y + n, other.data());
    YFilterSectionState* m = memories[b == KernelBuild::Avx2 ? 1 : 0];
    Body<KernelSlot::StateVariableRowsProcessTwoFloat>(b)(rows.data(), n, &m[0], &m[1], o, other.data());
  });
}
BENCHMARK(RowsTwo)->Arg(256);

void ExpScaled(benchmark::State& state) {
  std::vector<double> output(static_cast<std::size_t>(state.range(0)));
  CompareLeaves(state, [&](KernelBuild b, float*, const float* x, const float*, int n) {
    Body<KernelSlot::ExpScaledDouble>(b)(output.data(), x, n, 0.05756);
  });
}
BENCHMARK(ExpScaled)->Arg(256);

// The logarithms over levels from 1e-6 to 1.
template <KernelSlot Slot>
void LevelLogarithm(benchmark::State& state) {
  std::vector<float> levels(static_cast<std::size_t>(state.range(0)));
  for (std::size_t i = 0; i < levels.size(); ++i) levels[i] = std::pow(10.0f, -6.0f * static_cast<float>(i) / levels.size());
  CompareLeaves(state, [&](KernelBuild b, float* o, const float*, const float*, int n) {
    Body<Slot>(b)(o, levels.data(), n);
  });
}
BENCHMARK_TEMPLATE(LevelLogarithm, KernelSlot::LogFloat)->Name("Log")->Arg(256);
BENCHMARK_TEMPLATE(LevelLogarithm, KernelSlot::Log2Float)->Name("Log2")->Arg(256);

void Exp2(benchmark::State& state) {
  CompareLeaves(state, [&](KernelBuild b, float* o, const float* x, const float*, int n) {
    Body<KernelSlot::Exp2Float>(b)(o, x, n);
  });
}
BENCHMARK(Exp2)->Arg(256);

}  // namespace

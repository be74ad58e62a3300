// The AVX-512 bodies of the filter-section kernels and of the cascade against the SSE2 and AVX2
// bodies and the scalar references. Where they run the AVX2 build's four-sample steps they give
// that build's samples bit for bit; elsewhere they agree within the rounding of another order of
// sums. Composites run with the whole table bound to each level in turn.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "dsp/filters/YFilterSection.h"
#include "dsp/kernels/SimdKernelTable.h"
#include "foundation/system/CPULevel.h"
#include "platform/PlatformDenormals.h"
#include "tests/dsp/kernels/Avx2Support.h"
#include "tests/dsp/kernels/Avx512Support.h"
#include "tests/dsp/kernels/SectionCases.h"

namespace simd_builds_avx512_sections_test {

namespace {

using S = KernelSlot;
using B = KernelBuild;
using namespace section_cases;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Kernels run under the audio thread's floating-point mode.
class Avx512Sections : public testing::Test {
 protected:
  void SetUp() override { SKIP_WITHOUT_AVX512(); }
  platform::DenormalGuard flushed;
};

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool SameState(const YFilterSectionState& a, const YFilterSectionState& b) {
  return SameBits(a.y1, b.y1) && SameBits(a.x1, b.x1) && SameBits(a.y2, b.y2) && SameBits(a.x2, b.x2);
}

// Slots 121 and 122 over every count, with special values among the inputs: the AVX2 body's
// samples and states bit for bit, the direct form's within rounding. Slot 121 writes its output
// only (canaries around it and before its input); slot 122 runs in place and out of place on
// floats 4 bytes off alignment.
TEST_F(Avx512Sections, SectionsGiveTheAvx2StepsSamplesAndFollowTheDirectForm) {
  auto* const blockDouble = Avx512Body<S::SectionProcessDouble>();
  auto* const blockFloat = Avx512Body<S::SectionProcessFloat>();
  for (const YFilterSection& designed : TestSections()) {
    for (int count : Counts()) {
      for (bool specials : {false, true}) {
        SCOPED_TRACE(testing::Message() << "type " << designed.type << " at " << designed.frequency << " Hz, count "
                                        << count << (specials ? ", special values" : ""));
        const std::vector<double> noise = specials ? NoiseWithSpecials(count, count + 3) : Noise(count, count + 3);
        const YFilterSectionState start{0.25, -0.5, 0.125, 0.75};
        YFilterSectionState reference = start;
        const std::vector<double> expected = ReferenceSection(designed, reference, noise);
        const double tolerance = 1e-11 * Scale(expected);
        std::vector<double> input(count + 2 * Guard, Canary);
        std::copy(noise.begin(), noise.end(), input.begin() + Guard);
        std::vector<double> outputs[2];
        YFilterSectionState states[2] = {start, start};
        for (int b = 0; b < 2; ++b) {
          YFilterSection section = designed;
          outputs[b].assign(count + 2 * Guard, Canary);
          (b == 0 ? Body<S::SectionProcessDouble>(B::Avx2) : blockDouble)(&section, &states[b], input.data() + Guard,
                                                                          outputs[b].data() + Guard, count);
        }
        for (int i = 0; i < Guard; ++i) {
          ASSERT_EQ(input[i], Canary);
          ASSERT_EQ(outputs[1][i], Canary);
          ASSERT_EQ(outputs[1][Guard + count + i], Canary);
        }
        for (int i = 0; i < count; ++i) {
          ASSERT_TRUE(SameBits(outputs[1][Guard + i], outputs[0][Guard + i])) << "double sample " << i;
          ASSERT_NEAR(outputs[1][Guard + i], expected[i], tolerance) << "double sample " << i;
        }
        EXPECT_TRUE(SameState(states[1], states[0]));
        EXPECT_NEAR(states[1].y1, reference.y1, tolerance);
        EXPECT_EQ(states[1].x1, reference.x1);
        alignas(64) float buffers[2][2][1025 + 2 * Guard + 8];
        for (bool inPlace : {false, true}) {
          float* outs[2];
          for (int b = 0; b < 2; ++b) {
            std::fill(&buffers[b][0][0], &buffers[b][0][0] + 2 * (1025 + 2 * Guard + 8), Canary);
            float* in = buffers[b][0] + Guard + 1;
            outs[b] = inPlace ? in : buffers[b][1] + Guard + 1;
            std::copy(noise.begin(), noise.end(), in);
            YFilterSection section = designed;
            YFilterSectionState state = start;
            (b == 0 ? Body<S::SectionProcessFloat>(B::Avx2) : blockFloat)(&section, &state, in, outs[b], count);
          }
          YFilterSectionState floatReference = start;
          std::vector<double> floatInput(count);
          for (int i = 0; i < count; ++i) floatInput[i] = static_cast<float>(noise[i]);
          const std::vector<double> floatExpected = ReferenceSection(designed, floatReference, floatInput);
          for (int i = 1; i <= Guard; ++i) {
            ASSERT_EQ(outs[1][-i], Canary);
            ASSERT_EQ(outs[1][count + i - 1], Canary);
          }
          for (int i = 0; i < count; ++i) {
            ASSERT_TRUE(SameBits(outs[1][i], outs[0][i])) << "float sample " << i << (inPlace ? ", in place" : "");
            ASSERT_TRUE(WithinOneFloatStep(outs[1][i], static_cast<float>(floatExpected[i])))
                << "float sample " << i << ": " << outs[1][i] << " and " << floatExpected[i];
          }
        }
      }
    }
  }
}

// A section whose feedback grows without bound settles at exactly the limit in slots 121, 122 and
// 123, whatever the count. The pair kernel has no bound and no input guard, as the SSE2 body: a
// pair made of that section runs away, and a NaN comes out where the SSE2 body lets it out.
TEST_F(Avx512Sections, TheBoundHoldsADivergingFilterAtTheLimit) {
  YFilterSection diverging;
  diverging.b0 = 1.0;
  diverging.c2 = 4.0;
  YFilterSection passing;
  passing.b0 = 1.0;
  YFilterSectionPair pair;
  Avx512Body<S::SectionPairCombine>()(&pair, &diverging, &passing);
  Avx512Body<S::SectionPairBlockTablePrepare>()(&pair);
  struct Row {
    const char* kernel;
    double sign;
  };
  for (const Row row : {Row{"121", 1.0}, Row{"122", -1.0}, Row{"123", 1.0}}) {
    for (int count : {40, 41, 43, 1000, 1003}) {
      SCOPED_TRACE(testing::Message() << "slot " << row.kernel << ", count " << count);
      std::vector<double> y(count, row.sign);
      YFilterSectionState state{};
      const std::string kernel = row.kernel;
      if (kernel == "121") {
        const std::vector<double> x = y;
        Avx512Body<S::SectionProcessDouble>()(&diverging, &state, x.data(), y.data(), count);
      } else {
        std::vector<float> floats(y.begin(), y.end());
        if (kernel == "122") {
          Avx512Body<S::SectionProcessFloat>()(&diverging, &state, floats.data(), floats.data(), count);
        } else {
          Avx512Body<S::SectionProcessSoftClip>()(&diverging, &state, floats.data(), floats.data(), count, 0.0);
        }
        y.assign(floats.begin(), floats.end());
      }
      for (double v : y) ASSERT_LE(std::fabs(v), Limit);
      EXPECT_EQ(y.back(), row.sign * Limit);
    }
  }
  std::vector<double> runaway(1000, 1.0);
  YFilterSectionPairState memory{};
  Avx512Body<S::SectionPairProcessDouble>()(&pair, &memory, runaway.data(), 1000);
  EXPECT_GT(std::fabs(runaway[400]), 1e50);
  // A NaN in the pair kernel's input, among samples it takes in whole steps and in its tail: from
  // its sample on every output is NaN, as in the SSE2 body, and no output before its four-sample
  // step is (inside the step the AVX-512 body's earlier samples may be NaN too).
  for (int count : {16, 19}) {
    std::vector<double> samples[2];
    for (int b = 0; b < 2; ++b) {
      samples[b].assign(count, 0.5);
      samples[b][count - 2] = NaN;
      YFilterSectionPair combined;
      YFilterSectionPairState memory{};
      Body<S::SectionPairCombine>(B::Sse2)(&combined, &passing, &passing);
      Body<S::SectionPairBlockTablePrepare>(B::Sse2)(&combined);
      (b == 0 ? Body<S::SectionPairProcessDouble>(B::Sse2)
              : Avx512Body<S::SectionPairProcessDouble>())(&combined, &memory, samples[b].data(), count);
    }
    const int nan = count - 2;
    for (int i = 0; i < count; ++i) {
      if (i >= nan) {
        EXPECT_TRUE(std::isnan(samples[0][i]) && std::isnan(samples[1][i])) << "count " << count << " sample " << i;
      } else if (i < (nan & ~3)) {
        EXPECT_TRUE(std::isfinite(samples[0][i]) && std::isfinite(samples[1][i])) << "count " << count << " sample " << i;
      }
    }
  }
}

// The soft clip of slot 123 against the SSE2 body over loud signals (the shaping then acts), and
// its shape as the feedback carries it: through a section that outputs the value fed back one
// sample later, at full amount.
TEST_F(Avx512Sections, TheSoftClipFollowsTheSse2BodyAndItsShape) {
  for (const YFilterSection& designed : TestSections()) {
    for (double amount : {0.0, 0.5, 1.0}) {
      for (int count : {0, 1, 7, 64, 1000}) {
        SCOPED_TRACE(testing::Message() << "type " << designed.type << ", amount " << amount << ", count " << count);
        const std::vector<double> noise = NoiseWithSpecials(count, 70 + count);
        std::vector<float> loud(count);
        for (int i = 0; i < count; ++i) loud[i] = static_cast<float>(4.0 * noise[i]);
        std::vector<float> outputs[2];
        YFilterSectionState states[2] = {{0.5, 0.25, -0.5, 0.0}, {0.5, 0.25, -0.5, 0.0}};
        for (int b = 0; b < 2; ++b) {
          YFilterSection section = designed;
          outputs[b] = loud;
          (b == 0 ? Body<S::SectionProcessSoftClip>(B::Sse2) : Avx512Body<S::SectionProcessSoftClip>())(
              &section, &states[b], outputs[b].data(), outputs[b].data(), count, amount);
        }
        for (int i = 0; i < count; ++i) {
          ASSERT_TRUE(WithinOneFloatStep(outputs[1][i], outputs[0][i]))
              << "sample " << i << ": " << outputs[1][i] << " and " << outputs[0][i];
        }
        // Rounding differences carry over from the largest values the filter went through.
        double scale = std::max({1.0, std::fabs(states[0].y1), std::fabs(states[0].y2)});
        for (float v : outputs[0]) scale = std::max(scale, static_cast<double>(std::fabs(v)));
        EXPECT_NEAR(states[1].y1, states[0].y1, 1e-12 * scale);
        EXPECT_NEAR(states[1].y2, states[0].y2, 1e-12 * scale);
        EXPECT_EQ(states[1].x1, states[0].x1);
        if (amount == 0.0 && count > 0) {
          // Without shaping, the plain section of slot 122.
          std::vector<float> plain = loud;
          YFilterSection section = designed;
          YFilterSectionState state{0.5, 0.25, -0.5, 0.0};
          Avx512Body<S::SectionProcessFloat>()(&section, &state, plain.data(), plain.data(), count);
          for (int i = 0; i < count; ++i) ASSERT_TRUE(WithinOneFloatStep(outputs[1][i], plain[i])) << "sample " << i;
        }
      }
    }
  }
  YFilterSection echo;
  echo.b0 = 1.0;
  echo.c1 = 1.0;
  const auto shaped = [&](double t) {
    YFilterSectionState state{};
    float samples[2] = {static_cast<float>(t), 0.0f};
    Avx512Body<S::SectionProcessSoftClip>()(&echo, &state, samples, samples, 2, 1.0);
    EXPECT_EQ(samples[0], static_cast<float>(t)) << "the output is the unshaped value";
    return static_cast<double>(samples[1]);
  };
  for (double t : {0.25, 0.5, 1.0, 1.5, 2.0, 2.5}) EXPECT_NEAR(shaped(t), std::tanh(t), 1e-3) << t;
  EXPECT_NEAR(shaped(1.0), 0.76, 0.005);
  EXPECT_TRUE(WithinOneFloatStep(static_cast<float>(shaped(3.0)),
                                 static_cast<float>(0.9461024711289657 + 3.0 * 0.016643047382363805)));
  EXPECT_NEAR(shaped(2.65 - 1e-6), shaped(2.65), 1e-6);
  EXPECT_NEAR(shaped(2.65), 0.99, 0.005);
  EXPECT_NEAR(shaped(5.0), 1.03, 0.005);
  EXPECT_EQ(shaped(-2.0), -shaped(2.0));
}

// The one-pole filter against its recursion in double and against the SSE2 body, in place and
// out of place; its result is the last output, or the state it was given without samples.
TEST_F(Avx512Sections, OnePoleFollowsItsRecursion) {
  auto* const onePole = Avx512Body<S::OnePoleProcessFloat>();
  for (double pole : {0.0, 0.5, 0.999}) {
    for (int count : Counts()) {
      for (bool inPlace : {false, true}) {
        SCOPED_TRACE(testing::Message() << "pole " << pole << ", count " << count << (inPlace ? ", in place" : ""));
        const std::vector<double> noise = Noise(count, 11 + count);
        std::vector<float> input(noise.begin(), noise.end());
        input.push_back(Canary);
        std::vector<float> output(count + 1, Canary);
        float* out = inPlace ? input.data() : output.data();
        std::vector<float> sse2(count);
        Body<S::OnePoleProcessFloat>(B::Sse2)(sse2.data(), input.data(), count, 0.3, pole, 0.2);
        const std::vector<float> x(input.begin(), input.begin() + count);
        const double end = onePole(out, input.data(), count, 0.3, pole, 0.2);
        double y = 0.2;
        for (int i = 0; i < count; ++i) {
          y = pole * y + 0.3 * static_cast<double>(x[i]);
          ASSERT_TRUE(WithinOneFloatStep(out[i], static_cast<float>(y))) << "sample " << i;
          ASSERT_TRUE(WithinOneFloatStep(out[i], sse2[i])) << "sample " << i;
        }
        EXPECT_EQ(out[count], Canary);
        EXPECT_NEAR(end, y, 1e-13);
        if (pole == 0.0 && count > 0) {
          EXPECT_EQ(end, 0.3 * static_cast<double>(x[count - 1]));
        }
      }
    }
  }
  float untouched = Canary;
  EXPECT_EQ(onePole(&untouched, &untouched, 0, 0.3, 0.5, 0.125), 0.125);
  EXPECT_EQ(onePole(&untouched, &untouched, -5, 0.3, 0.5, 0.125), 0.125);
  EXPECT_EQ(untouched, Canary);
}

// Slots 126 and 128 against the SSE2 combination and block table (in both forms the table takes),
// and slot 125 against the pair's recursion, held to the SSE2 body's own error.
TEST_F(Avx512Sections, PairsFollowTheirRecursionAndTheSse2Body) {
  const std::vector<YFilterSection> sections = PairedSections();
  bool formsSeen[2] = {false, false};
  for (std::size_t p = 0; p + 1 < sections.size(); ++p) {
    SCOPED_TRACE(testing::Message() << "pair " << p);
    YFilterSection first = sections[p];
    YFilterSection second = sections[p + 1];
    YFilterSectionPair pairs[2];
    for (int b = 0; b < 2; ++b) {
      (b == 0 ? Body<S::SectionPairCombine>(B::Sse2) : Avx512Body<S::SectionPairCombine>())(&pairs[b], &first, &second);
      EXPECT_EQ(pairs[b].changed, 1);
      (b == 0 ? Body<S::SectionPairBlockTablePrepare>(B::Sse2) : Avx512Body<S::SectionPairBlockTablePrepare>())(
          &pairs[b]);
    }
    EXPECT_EQ(pairs[1].changed, 0);
    const auto table = reinterpret_cast<std::uintptr_t>(pairs[1].blockTable);
    ASSERT_EQ(table % 32, 0u);
    ASSERT_GE(table, reinterpret_cast<std::uintptr_t>(pairs[1].blockTableArea));
    ASSERT_LE(table + 48 * sizeof(double), reinterpret_cast<std::uintptr_t>(std::end(pairs[1].blockTableArea)));
    const double* a = &pairs[0].B0;
    const double* c = &pairs[1].B0;
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(c[i], a[i], 8e-16 * std::max(1.0, std::fabs(a[i]))) << "coefficient " << i;
    ASSERT_EQ(pairs[1].offsetForm, pairs[0].offsetForm);
    formsSeen[pairs[1].offsetForm] = true;
    const double largest = std::fabs(*std::max_element(pairs[0].blockTable, pairs[0].blockTable + 48,
                                                       [](double u, double v) { return std::fabs(u) < std::fabs(v); }));
    for (int i = 0; i < 48; ++i) {
      EXPECT_NEAR(pairs[1].blockTable[i], pairs[0].blockTable[i], 1e-14 * std::max(1.0, largest)) << "entry " << i;
    }
    for (int count : Counts()) {
      SCOPED_TRACE(testing::Message() << "count " << count);
      std::vector<double> input = Noise(count, 40 + count);
      const double specials[] = {0.0, -0.0, 1e-310, -1e-310, 1e3, -1e3};
      for (int k = 0; k < 6 && count > 20; ++k) input[(k * 7 + count / 3) % count] = specials[k];
      const YFilterSectionPairState start{0.1, -0.2, 0.3, -0.1, 0.05, 0.02, -0.03, 0.01};
      const std::vector<double> expected = ReferencePair(pairs[1], start, input);
      double errors[2] = {0.0, 0.0};
      for (int b = 0; b < 2; ++b) {
        std::vector<double> data(count + 2 * Guard, Canary);
        std::copy(input.begin(), input.end(), data.begin() + Guard);
        YFilterSectionPairState state = start;
        (b == 0 ? Body<S::SectionPairProcessDouble>(B::Sse2) : Avx512Body<S::SectionPairProcessDouble>())(
            &pairs[b], &state, data.data() + Guard, count);
        for (int i = 0; i < Guard; ++i) {
          ASSERT_EQ(data[i], Canary);
          ASSERT_EQ(data[Guard + count + i], Canary);
        }
        for (int i = 0; i < count; ++i) errors[b] = std::max(errors[b], std::fabs(data[Guard + i] - expected[i]));
        if (count > 0) errors[b] = std::max(errors[b], std::fabs(state.y1 - expected.back()));
      }
      EXPECT_LE(errors[1], std::max(1e-12 * Scale(expected), 4.0 * errors[0])) << "SSE2 error " << errors[0];
    }
  }
  EXPECT_TRUE(formsSeen[0] && formsSeen[1]);
}

// Runs with the whole table bound to a level: 8, or the AVX-512 level (its own bodies, or the
// shim build's where the processor lacks AVX-512); the binding of the level in force is restored.
template <typename Run>
auto AtLevel(int level, Run run) {
  if (level == 9) {
    EXPECT_TRUE(BindEverySlotForAvx512());
    EXPECT_EQ(SimdKernelTable::Get<S::FilterCascadeKernel>(), Avx512Body<S::FilterCascadeKernel>());
  } else {
    SimdKernelTable::BindEverySlotAtLevel(level);
  }
  auto result = run();
  SimdKernelTable::BindEverySlotAtLevel(GetCPULevel());
  return result;
}

// The whole cascade at the AVX-512 level against level 8 (the AVX2 bodies): the same signal within
// a float step or two of the larger magnitude, for every case of pairs, blocks and tails.
TEST_F(Avx512Sections, TheCascadeGivesTheAvx2Signal) {
  SKIP_WITHOUT_AVX2();
  const std::vector<float> avx2 = AtLevel(8, RunCascades);
  ExpectSameCascadeSignal(AtLevel(9, RunCascades), avx2);
}

// At the AVX-512 level: a block cut anywhere gives the samples of one long block (paired and not),
// and a chain whose pairing changes between blocks starts again from rest, as a new chain would.
TEST_F(Avx512Sections, TheCascadeContinuesAcrossBlocksAndRestartsWhenItsPairingChanges) {
  const auto run = [](std::vector<YFilterSection>& sections, std::vector<YFilterSectionState>& states,
                      const std::vector<float>& input, const std::vector<int>& blocks) {
    std::vector<float> output(input.size());
    std::size_t next = 0;
    for (int done = 0; done < static_cast<int>(input.size());) {
      const int n = std::min(blocks[next++ % blocks.size()], static_cast<int>(input.size()) - done);
      SimdKernelTable::Get<S::FilterCascadeKernel>()(sections.data(), states.data(),
                                                     static_cast<int>(sections.size()), input.data() + done,
                                                     output.data() + done, n, true);
      done += n;
    }
    return output;
  };
  const std::vector<double> noise = Noise(1000, 5);
  const std::vector<float> input(noise.begin(), noise.end());
  const bool checked = AtLevel(9, [&] {
    for (bool paired : {false, true}) {
      SCOPED_TRACE(paired ? "paired" : "single sections");
      std::vector<YFilterSection> chain = paired ? OversamplerSections() : TestSections();
      chain[0].pairingAllowed = paired ? 1 : 0;
      std::vector<YFilterSection> cut = chain;
      std::vector<YFilterSectionState> wholeStates(chain.size()), cutStates(chain.size());
      const std::vector<float> whole = run(chain, wholeStates, input, {1000});
      const std::vector<float> pieces = run(cut, cutStates, input, {1, 7, 256, 736});
      for (std::size_t i = 0; i < whole.size(); ++i) {
        const double scale = std::max(1.0, static_cast<double>(std::fabs(whole[i])));
        EXPECT_LT(std::fabs(static_cast<double>(pieces[i]) - whole[i]) / scale, 1e-6) << "sample " << i;
      }
    }
    // Four sections, first paired, then not, then paired again.
    const std::vector<YFilterSection> paired = PairedSections();
    std::vector<YFilterSection> chain(paired.begin(), paired.begin() + 4);
    std::vector<YFilterSectionState> states(4);
    const std::vector<float> first(input.begin(), input.begin() + 300);
    const std::vector<float> second(input.begin() + 300, input.begin() + 600);
    chain[0].pairingAllowed = 1;
    run(chain, states, first, {300});
    for (bool paired : {false, true}) {
      SCOPED_TRACE(paired ? "pairing allowed again" : "pairing no longer allowed");
      chain[0].pairingAllowed = paired ? 1 : 0;
      std::vector<YFilterSection> fresh(chain.begin(), chain.end());
      std::vector<YFilterSectionState> freshStates(4);
      const std::vector<float> continued = run(chain, states, second, {13, 300});
      const std::vector<float> restarted = run(fresh, freshStates, second, {13, 300});
      EXPECT_EQ(continued, restarted);
    }
    return true;
  });
  EXPECT_TRUE(checked);
}

}  // namespace

}  // namespace simd_builds_avx512_sections_test

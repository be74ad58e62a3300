// The filter-section kernels through the table, against a direct-form reference in the test.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <cmath>
#include <limits>
#include <ostream>
#include <random>
#include <vector>

#include "dsp/filters/YFilterSection.h"
#include "dsp/filters/StateVariableForm.h"
#include "dsp/kernels/SectionLimitPairs.h"
#include "dsp/kernels/SimdKernelTable.h"
#include "dsp/kernels/StateVariableSteps.h"
#include "foundation/system/CPULevel.h"
#include "platform/PlatformDenormals.h"

namespace section_kernels_test {

namespace {

using T = SimdKernelTable;
using S = KernelSlot;
constexpr double Rate = 48000.0;

std::vector<double> Noise(int count, unsigned seed, double amplitude = 1.0) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> uniform(-amplitude, amplitude);
  std::vector<double> values(count);
  for (double& value : values) value = uniform(random);
  return values;
}

std::vector<float> ToFloats(const std::vector<double>& values) { return {values.begin(), values.end()}; }

YFilterSection Designed(int type, double gain, double frequency, double q) {
  YFilterSection s;
  s.Design(type, gain, frequency, Rate, q);
  return s;
}

// Sections the equalizer uses, from gentle to steep.
std::vector<YFilterSection> TestSections() {
  return {Designed(YFilterSection::Peak, 6.0, 1000.0, 0.7),      Designed(YFilterSection::LowShelf, 9.0, 100.0, 0.7),
          Designed(YFilterSection::HighPass, 0.0, 30.0, 0.7071), Designed(YFilterSection::Notch, 0.0, 60.0, 10.0),
          Designed(YFilterSection::LowPass, 0.0, 18000.0, 2.0),  Designed(YFilterSection::AllPass, 0.0, 5000.0, 0.5),
          Designed(YFilterSection::LowPass6, 0.0, 200.0, 0.7),   Designed(YFilterSection::PeakAnalog, -12.0, 15000.0, 3.0)};
}

double Limited(double y) { return std::isnan(y) ? 0.0 : std::clamp(y, -100000.0, 100000.0); }
double Finite(double x) { return std::isfinite(x) ? x : 0.0; }

// The direct form one sample at a time, every output limited; a non-finite input enters as 0.
std::vector<double> ReferenceSection(const YFilterSection& k, YFilterSectionState& s, const std::vector<double>& in) {
  std::vector<double> y(in.size());
  for (std::size_t i = 0; i < in.size(); ++i) {
    const double x = Finite(in[i]);
    y[i] = Limited(k.b0 * x + k.b1 * s.x1 + k.b2 * s.x2 + k.c1 * s.y1 + k.c2 * s.y2);
    s = {y[i], x, s.y1, s.x1};
  }
  return y;
}

// The largest difference relative to the larger of 1 and the reference's largest magnitude: the
// two-sample step rounds differently from the direct form, by an amount that scales with the
// signal.
template <typename Sample>
double MaxDifference(const std::vector<Sample>& a, const std::vector<double>& b) {
  double worst = 0.0;
  double scale = 1.0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    worst = std::max(worst, std::fabs(a[i] - b[i]));
    scale = std::max(scale, std::fabs(b[i]));
  }
  return worst / scale;
}

TEST(SectionKernels, DoubleAndFloatSectionsFollowTheDirectForm) {
  const std::vector<YFilterSection> sections = TestSections();
  for (int count : {0, 1, 2, 3, 7, 64, 1001}) {
    const std::vector<double> input = Noise(count, 7 + count);
    const std::vector<float> floats = ToFloats(input);
    for (std::size_t k = 0; k < sections.size(); ++k) {
      SCOPED_TRACE(testing::Message() << "section " << k << ", " << count << " samples");
      YFilterSection section = sections[k];
      const YFilterSectionState start{0.25, -0.5, 0.125, 0.75};
      YFilterSectionState referenceState = start;
      const std::vector<double> expected = ReferenceSection(section, referenceState, input);

      YFilterSectionState state = start;
      std::vector<double> output(count);
      T::Get<S::SectionProcessDouble>()(&section, &state, input.data(), output.data(), count);
      EXPECT_LT(MaxDifference(output, expected), 1e-10);
      EXPECT_NEAR(state.y1, referenceState.y1, 1e-10 * std::max(1.0, std::fabs(referenceState.y1)));
      EXPECT_NEAR(state.y2, referenceState.y2, 1e-10 * std::max(1.0, std::fabs(referenceState.y2)));
      EXPECT_EQ(state.x1, referenceState.x1);
      EXPECT_EQ(state.x2, referenceState.x2);

      // Floats in and out; the state keeps the unrounded doubles.
      YFilterSectionState floatState = start;
      YFilterSectionState floatReferenceState = start;
      const std::vector<double> floatExpected =
          ReferenceSection(section, floatReferenceState, std::vector<double>(floats.begin(), floats.end()));
      std::vector<float> floatOutput(count);
      T::Get<S::SectionProcessFloat>()(&section, &floatState, floats.data(), floatOutput.data(), count);
      EXPECT_LT(MaxDifference(floatOutput, floatExpected), 1.2e-7);
      EXPECT_NEAR(floatState.y1, floatReferenceState.y1, 1e-10 * std::max(1.0, std::fabs(floatReferenceState.y1)));
    }
  }
}

TEST(SectionKernels, RunInPlace) {
  YFilterSection section = Designed(YFilterSection::Peak, 6.0, 1000.0, 0.7);
  const std::vector<double> input = Noise(333, 3);
  YFilterSectionState a{}, b{};
  std::vector<double> separate(input.size());
  std::vector<double> inPlace = input;
  T::Get<S::SectionProcessDouble>()(&section, &a, input.data(), separate.data(), 333);
  T::Get<S::SectionProcessDouble>()(&section, &b, inPlace.data(), inPlace.data(), 333);
  EXPECT_EQ(inPlace, separate);
}

TEST(SectionKernels, LimitEveryOutputAndTheStoredOutput) {
  YFilterSection unity;
  unity.b0 = 1.0;
  const double NaN = std::numeric_limits<double>::quiet_NaN();
  const double Inf = std::numeric_limits<double>::infinity();
  const std::vector<double> input = {0.5, -0.25, 1e9, -1e9, 99999.0, 3.0, NaN, 2.0, 1e300, -7.0, Inf, 4.0, -Inf, 1.0};
  const std::vector<double> expected = {0.5, -0.25, 100000.0, -100000.0, 99999.0, 3.0, 0.0,
                                        2.0, 100000.0, -7.0, 0.0,      4.0,     0.0, 1.0};
  // Starting at every offset puts each value in either lane of the two-sample step and in the
  // remainder.
  for (std::size_t first = 0; first < 3; ++first) {
    SCOPED_TRACE(first);
    const std::vector<double> in(input.begin() + first, input.end());
    const std::vector<double> want(expected.begin() + first, expected.end());
    const int n = static_cast<int>(in.size());
    YFilterSectionState state{};
    std::vector<double> out(n);
    T::Get<S::SectionProcessDouble>()(&unity, &state, in.data(), out.data(), n);
    EXPECT_EQ(out, want);

    const std::vector<float> floats = ToFloats(in);
    std::vector<float> floatOut(n);
    YFilterSectionState floatState{};
    T::Get<S::SectionProcessFloat>()(&unity, &floatState, floats.data(), floatOut.data(), n);
    YFilterSectionState clipState{};
    std::vector<float> clipOut(n);
    T::Get<S::SectionProcessSoftClip>()(&unity, &clipState, floats.data(), clipOut.data(), n, 0.0);
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(floatOut[i], static_cast<float>(Limited(Finite(floats[i])))) << i;
      EXPECT_EQ(clipOut[i], static_cast<float>(Limited(Finite(floats[i])))) << i;
    }
  }
}

TEST(SectionKernels, RecoverFromANaNInput) {
  // A sample that is not a number enters the memory as 0, so nothing after it is poisoned.
  YFilterSection section = Designed(YFilterSection::Peak, 12.0, 2000.0, 4.0);
  std::vector<double> input = Noise(64, 11);
  input[20] = std::numeric_limits<double>::quiet_NaN();
  YFilterSectionState state{};
  std::vector<double> output(64);
  T::Get<S::SectionProcessDouble>()(&section, &state, input.data(), output.data(), 64);
  input[20] = 0.0;
  YFilterSectionState clean{};
  EXPECT_LT(MaxDifference(output, ReferenceSection(section, clean, input)), 1e-12);
  EXPECT_FALSE(std::isnan(state.y1));
}

// Splits count samples at random points and runs each chunk through process(first, length).
template <typename Process>
void InRandomPieces(int count, unsigned seed, Process process) {
  std::mt19937 random(seed);
  int done = 0;
  while (done < count) {
    const int chunk = std::min(count - done, static_cast<int>(random() % 37));
    process(done, chunk);
    done += chunk;
  }
}

TEST(SectionKernels, StateCarriesAcrossCallsSplitAnywhere) {
  constexpr int N = 2000;
  const std::vector<double> input = Noise(N, 21);
  const std::vector<float> floats = ToFloats(input);
  for (YFilterSection section : TestSections()) {
    SCOPED_TRACE(section.type);
    for (unsigned seed : {1u, 2u, 3u}) {
      YFilterSectionState whole{}, split{};
      std::vector<double> a(N), b(N);
      T::Get<S::SectionProcessDouble>()(&section, &whole, input.data(), a.data(), N);
      InRandomPieces(N, seed, [&](int first, int n) {
        T::Get<S::SectionProcessDouble>()(&section, &split, input.data() + first, b.data() + first, n);
      });
      EXPECT_LT(MaxDifference(a, b), 1e-11);

      std::vector<float> fa(N), fb(N);
      whole = split = {};
      T::Get<S::SectionProcessFloat>()(&section, &whole, floats.data(), fa.data(), N);
      InRandomPieces(N, seed, [&](int first, int n) {
        T::Get<S::SectionProcessFloat>()(&section, &split, floats.data() + first, fb.data() + first, n);
      });
      EXPECT_LT(MaxDifference(fa, std::vector<double>(fb.begin(), fb.end())), 1e-6);

      // The soft-clipped section runs one sample at a time: splitting changes nothing.
      whole = split = {};
      const std::vector<float> loud = ToFloats(Noise(N, seed, 4.0));
      T::Get<S::SectionProcessSoftClip>()(&section, &whole, loud.data(), fa.data(), N, 0.8);
      InRandomPieces(N, seed, [&](int first, int n) {
        T::Get<S::SectionProcessSoftClip>()(&section, &split, loud.data() + first, fb.data() + first, n, 0.8);
      });
      EXPECT_EQ(fa, fb);
    }
  }
}

double SoftClipReference(double t) {
  if (t < 2.65) {
    return 0.9987566805102688 * t +
           t * t *
               (0.04239076087833382 - 0.5168815521901706 * t +
                t * t * (0.3059115174837643 - 0.07531478194505326 * t + 0.006991251452063807 * t * t));
  }
  return 0.016643047382363805 * t + 0.9461024711289657;
}

// Coefficients that change at every sample, two channels in the lanes: each channel is exactly
// the limited direct form run alone, also when an output leaves the limit part way through a block
// (a huge input, or a design that runs away) and when inputs are not finite.
TEST(SectionKernels, RowsOfTwoChannelsAreEachChannelAloneBitForBit) {
  constexpr int kCount = 301;
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    double special;  // every 37th sample of the second channel, from sample 100 on
    double runaway;  // c2 from sample 200 on: beyond -1 the design is unstable
  };
  const Case cases[] = {
      {"ordinary", 0.25, -0.0}, {"NaN", nan, 0.0}, {"infinity", -inf, 0.0}, {"huge", 1e30, 0.0}, {"runaway", 0.25, -1.3},
  };
  for (const Case& c : cases) {
    std::vector<double> rows(5 * kCount);
    for (int j = 0; j < kCount; ++j) {
      YFilterSection section = Designed(YFilterSection::Peak, 12.0 * std::sin(0.05 * j), 300.0, 4.0);
      rows[j] = section.b0;
      rows[kCount + j] = section.b1;
      rows[2 * kCount + j] = section.b2;
      rows[3 * kCount + j] = section.c1;
      rows[4 * kCount + j] = j >= 200 && c.runaway != 0.0 ? c.runaway : section.c2;
    }
    std::vector<double> first = Noise(kCount, 11), second = Noise(kCount, 12);
    for (int j = 100; j < kCount; j += 37) second[j] = c.special;
    std::vector<float> a = ToFloats(first), b = ToFloats(second);
    const YFilterSectionState start{0.5, -0.25, 0.125, 0.75};
    YFilterSectionState lanes[2] = {start, start};
    T::Get<S::SectionRowsProcessTwoFloat>()(rows.data(), kCount, &lanes[0], &lanes[1], a.data(), b.data());
    const std::vector<float>* got[2] = {&a, &b};
    const std::vector<double>* in[2] = {&first, &second};
    for (int lane = 0; lane < 2; ++lane) {
      YFilterSectionState s = start;
      for (int j = 0; j < kCount; ++j) {
        const double x = Finite(static_cast<float>((*in[lane])[j]));
        const double y = Limited(rows[j] * x + rows[kCount + j] * s.x1 + rows[2 * kCount + j] * s.x2 +
                                 rows[3 * kCount + j] * s.y1 + rows[4 * kCount + j] * s.y2);
        s = {y, x, s.y1, s.x1};
        ASSERT_EQ((*got[lane])[j], static_cast<float>(y)) << c.what << ", channel " << lane << " at " << j;
      }
      const YFilterSectionState& kept = lanes[lane];
      EXPECT_TRUE(kept.y1 == s.y1 && kept.x1 == s.x1 && kept.y2 == s.y2 && kept.x2 == s.x2) << c.what;
    }
  }
}

// A caller that keeps the prepared form of a design over many short blocks hears what the
// per-call kernel gives, bit for bit and in place: memory, the passing of unstable designs and
// inputs that are not finite included.
// The kernels' input and output rules on four floats give what the rules on two doubles give, bit
// for bit, for every kind of value, with and without the audio thread's flush of subnormals: an
// input checked as a float and then widened, an output narrowed and then limited.
TEST(SectionKernels, FloatLaneRulesAreTheDoubleLaneRules) {
  constexpr float nan = std::numeric_limits<float>::quiet_NaN();
  constexpr float inf = std::numeric_limits<float>::infinity();
  constexpr float largest = std::numeric_limits<float>::max();
  const float inputs[] = {0.3f,   -0.0f,    0.0f,   nan,     inf,     -inf,      largest, -largest,
                          1e-40f, -1e-40f, 1e-38f, 1e30f, 99999.99f, 100000.0f, -1e5f,   -nan};
  const double outputs[] = {0.3,        -0.0,       nan,        inf,   -inf,   1e5,   -1e5,   100000.001,
                            100000.004, 99999.996, -100000.002, 1e300, 1e-310, -1e-310, 3.5e38, -1e-46};
  const auto bits = [](__m128 v) {
    std::uint32_t lanes[4];
    std::memcpy(lanes, &v, sizeof lanes);
    return std::vector<std::uint32_t>(lanes, lanes + 4);
  };
  const auto check = [&] {
    for (int i = 0; i < 16; i += 4) {
      const __m128 four = _mm_loadu_ps(inputs + i);
      const __m128 checked = section::FiniteOrZero(four);
      const __m128d widened[2] = {_mm_cvtps_pd(checked), _mm_cvtps_pd(_mm_movehl_ps(checked, checked))};
      const __m128d expected[2] = {section::FiniteOrZero(_mm_cvtps_pd(four)),
                                   section::FiniteOrZero(_mm_cvtps_pd(_mm_movehl_ps(four, four)))};
      for (int h = 0; h < 2; ++h) {
        EXPECT_EQ(std::memcmp(&widened[h], &expected[h], sizeof(__m128d)), 0) << "inputs from " << i + 2 * h;
      }
      const __m128d low = _mm_loadu_pd(outputs + i);
      const __m128d high = _mm_loadu_pd(outputs + i + 2);
      const __m128 limited = section::Limited(_mm_movelh_ps(_mm_cvtpd_ps(low), _mm_cvtpd_ps(high)));
      const __m128 narrowed = _mm_movelh_ps(_mm_cvtpd_ps(section::Limited(low)), _mm_cvtpd_ps(section::Limited(high)));
      EXPECT_EQ(bits(limited), bits(narrowed)) << "outputs from " << i;
    }
  };
  check();
  platform::DenormalGuard flushed;
  check();
}

TEST(SectionKernels, PreparedStateVariableStepsAreThePerCallKernelBitForBit) {
  std::vector<YFilterSection> sections = TestSections();
  YFilterSection unstable = Designed(YFilterSection::Peak, 6.0, 1000.0, 0.7);
  unstable.c2 = -1.5;
  YFilterSection notFinite = unstable;
  notFinite.b1 = std::numeric_limits<double>::quiet_NaN();
  sections.push_back(unstable);
  sections.push_back(notFinite);
  std::vector<double> noise = Noise(2000, 21);
  noise[37] = std::numeric_limits<double>::quiet_NaN();
  noise[38] = std::numeric_limits<double>::infinity();
  noise[500] = 1e30;
  const std::vector<float> input = ToFloats(noise);
  const int blocks[] = {1, 3, 4, 7, 32, 64, 5, 513, 0, 2};
  for (std::size_t k = 0; k < sections.size(); ++k) {
    YStateVariableSteps steps;
    T::Get<S::StateVariableStepsPrepare>()(&sections[k], &steps);
    YStateVariableState perCall{0.25, -0.5};
    YStateVariableState prepared = perCall;
    std::vector<float> expected(input.size());
    std::vector<float> got = input;
    std::size_t done = 0;
    for (int b = 0; done < input.size(); ++b) {
      const int n = std::min(blocks[b % 10], static_cast<int>(input.size() - done));
      T::Get<S::StateVariableSectionFloat>()(&sections[k], &perCall, input.data() + done, expected.data() + done, n);
      T::Get<S::StateVariableStepsFloat>()(&steps, &prepared, got.data() + done, got.data() + done, n);
      done += static_cast<std::size_t>(n);
      ASSERT_TRUE(prepared.band == perCall.band && prepared.low == perCall.low) << "section " << k << " at " << done;
    }
    for (std::size_t i = 0; i < input.size(); ++i) {
      ASSERT_EQ(std::bit_cast<std::uint32_t>(got[i]), std::bit_cast<std::uint32_t>(expected[i])) << "section " << k << " at " << i;
    }
  }
}

// The test sections, then a peak whose feedback has no stable form.
std::vector<YFilterSection> SectionsEndingUnstable() {
  std::vector<YFilterSection> sections = TestSections();
  YFilterSection unstable = Designed(YFilterSection::Peak, 6.0, 1000.0, 0.7);
  unstable.c2 = -1.5;
  sections.push_back(unstable);
  return sections;
}

// Two measured channels in float lanes follow each channel through the double steps within float
// rounding, over blocks of every length against a whole step, with their memories carried from
// block to block; a sample that is not finite reads as 0 as there, and a design with no stable
// form passes both channels' samples as they are. With no outputs the memories move as they do
// with them.
TEST(SectionKernels, MeasuredChannelsInFloatLanesFollowTheDoubleStepsWithinFloatRounding) {
  std::vector<YFilterSection> sections = SectionsEndingUnstable();
  std::vector<float> inputs[2] = {ToFloats(Noise(2000, 31)), ToFloats(Noise(2000, 32))};
  inputs[0][37] = std::numeric_limits<float>::quiet_NaN();
  inputs[1][38] = std::numeric_limits<float>::infinity();
  const int blocks[] = {1, 3, 4, 7, 8, 64, 5, 513, 0, 2};
  for (std::size_t k = 0; k < sections.size(); ++k) {
    YStateVariableSteps steps;
    T::Get<S::StateVariableStepsPrepare>()(&sections[k], &steps);
    YStateVariableState exact[2] = {{0.25, -0.5}, {-0.125, 0.0}};
    YStateVariableState lanes[2] = {exact[0], exact[1]};
    // Moved with no outputs formed, which must leave them as with outputs, bit for bit.
    YStateVariableState moved[2] = {exact[0], exact[1]};
    std::vector<float> expected[2] = {inputs[0], inputs[1]};
    std::vector<float> got[2] = {inputs[0], inputs[1]};
    std::size_t done = 0;
    for (int b = 0; done < inputs[0].size(); ++b) {
      const int n = std::min(blocks[b % 10], static_cast<int>(inputs[0].size() - done));
      for (int c = 0; c < 2; ++c) {
        T::Get<S::StateVariableStepsFloat>()(&steps, &exact[c], expected[c].data() + done, expected[c].data() + done, n);
      }
      const float* x[2] = {got[0].data() + done, got[1].data() + done};
      float* y[2] = {got[0].data() + done, got[1].data() + done};
      T::Get<S::StateVariableStepsTwoSingle>()(&steps, &moved[0], &moved[1], x, nullptr, n);
      T::Get<S::StateVariableStepsTwoSingle>()(&steps, &lanes[0], &lanes[1], x, y, n);
      done += static_cast<std::size_t>(n);
      for (int c = 0; c < 2; ++c) {
        ASSERT_EQ(std::memcmp(&moved[c], &lanes[c], sizeof moved[c]), 0)
            << "section " << k << ", channel " << c << " moved without outputs, after " << done;
      }
      // The memories and the last outputs they keep, after blocks that end on a whole step and
      // after blocks that do not.
      for (int c = 0; c < 2; ++c) {
        const double got[4] = {lanes[c].band, lanes[c].low, lanes[c].lastBand, lanes[c].lastLow};
        const double want[4] = {exact[c].band, exact[c].low, exact[c].lastBand, exact[c].lastLow};
        for (int m = 0; m < 4; ++m) {
          ASSERT_NEAR(got[m], want[m], 1e-4 * (1.0 + std::fabs(want[m])))
              << "section " << k << ", channel " << c << ", memory " << m << " after " << done;
        }
      }
    }
    for (int c = 0; c < 2; ++c) {
      if (k + 1 == sections.size()) {
        EXPECT_EQ(std::memcmp(got[c].data(), inputs[c].data(), got[c].size() * sizeof(float)), 0) << "channel " << c;
        continue;
      }
      double error = 0.0;
      double signal = 0.0;
      for (std::size_t i = 0; i < got[c].size(); ++i) {
        ASSERT_TRUE(std::isfinite(got[c][i])) << "section " << k << ", channel " << c << " at " << i;
        error += (got[c][i] - expected[c][i]) * (got[c][i] - expected[c][i]);
        signal += static_cast<double>(expected[c][i]) * expected[c][i];
      }
      // Float rounding of the steps alone: about 1e-7 of the signal.
      EXPECT_LT(std::sqrt(error / signal), 1e-5) << "section " << k << ", channel " << c;
    }
  }
}

// The float lanes' sums of one channel's step of four, written out one lane at a time in float:
// each output from the memory's two levels, then its input and the input one sample before it, then
// those two and three before it (an input before the step reading as +0), limited; and the memory
// four samples on. Non-finite inputs read as +0.
void MeasuredStepReference(const YStateVariableSteps& k, float& band, float& low, float* x) {
  const auto f = [](double v) { return static_cast<float>(v); };
  float in[4];
  for (int m = 0; m < 4; ++m) in[m] = std::isfinite(x[m]) ? x[m] : 0.0f;
  const auto before = [&](int m, int j) { return m - j >= 0 ? in[m - j] : 0.0f; };
  const double* byBand[4] = {&k.firstByBand[0], &k.firstByBand[1], &k.secondByBand[0], &k.secondByBand[1]};
  const double* byLow[4] = {&k.firstByLow[0], &k.firstByLow[1], &k.secondByLow[0], &k.secondByLow[1]};
  const float direct = f(k.direct), one = f(k.firstBy0[1]), two = f(k.secondBy0[0]), three = f(k.secondBy0[1]);
  for (int m = 0; m < 4; ++m) {
    float y = f(*byBand[m]) * band + f(*byLow[m]) * low;
    y = y + (direct * in[m] + one * before(m, 1));
    y = y + (two * before(m, 2) + three * before(m, 3));
    constexpr float limit = 100000.0f;
    x[m] = std::isnan(y) ? 0.0f : std::max(std::min(y, limit), -limit);
  }
  const double* next[4] = {k.nextBy0, k.nextBy1, k.nextBy2, k.nextBy3};
  float levels[2];
  for (int l = 0; l < 2; ++l) {
    const float feedback = f(k.nextByBand[l]) * band + f(k.nextByLow[l]) * low;
    levels[l] = feedback + ((f(next[0][l]) * in[0] + f(next[1][l]) * in[1]) +
                            (f(next[2][l]) * in[2] + f(next[3][l]) * in[3]));
  }
  band = levels[0];
  low = levels[1];
}

// Two measured channels in float lanes give, over whole steps of four, the float sums of each
// channel's step one lane at a time, bit for bit: outputs, and the memories the steps leave.
TEST(SectionKernels, MeasuredChannelsInFloatLanesAreEachLanesFloatSumsBitForBit) {
  const std::vector<YFilterSection> sections = TestSections();
  std::vector<float> inputs[2] = {ToFloats(Noise(512, 61, 0.5)), ToFloats(Noise(512, 62, 0.5))};
  // Silence, where the zeros' signs come from the products' order, and samples that are not finite.
  for (int i = 100; i < 140; ++i) inputs[0][i] = inputs[1][i] = 0.0f;
  inputs[1][120] = -0.0f;
  inputs[0][37] = std::numeric_limits<float>::quiet_NaN();
  inputs[1][38] = -std::numeric_limits<float>::infinity();
  const int blocks[] = {4, 8, 64, 12, 0, 16};
  for (std::size_t j = 0; j < sections.size(); ++j) {
    YStateVariableSteps steps;
    T::Get<S::StateVariableStepsPrepare>()(&sections[j], &steps);
    ASSERT_TRUE(steps.stable) << "section " << j;
    YStateVariableState lanes[2] = {{0.25, -0.5}, {-0.125, 0.0}};
    float levels[2][2] = {{0.25f, -0.5f}, {-0.125f, 0.0f}};
    std::vector<float> expected[2] = {inputs[0], inputs[1]};
    std::vector<float> got[2] = {inputs[0], inputs[1]};
    std::size_t done = 0;
    for (int b = 0; done < inputs[0].size(); ++b) {
      const int n = std::min(blocks[b % std::size(blocks)], static_cast<int>(inputs[0].size() - done));
      for (int c = 0; c < 2; ++c) {
        for (int i = 0; i < n; i += 4) MeasuredStepReference(steps, levels[c][0], levels[c][1], &expected[c][done + i]);
      }
      const float* x[2] = {got[0].data() + done, got[1].data() + done};
      float* y[2] = {got[0].data() + done, got[1].data() + done};
      T::Get<S::StateVariableStepsTwoSingle>()(&steps, &lanes[0], &lanes[1], x, y, n);
      done += static_cast<std::size_t>(n);
      for (int c = 0; c < 2; ++c) {
        ASSERT_EQ(lanes[c].band, levels[c][0]) << "section " << j << ", channel " << c << " after " << done;
        ASSERT_EQ(lanes[c].low, levels[c][1]) << "section " << j << ", channel " << c << " after " << done;
      }
    }
    for (int c = 0; c < 2; ++c) {
      EXPECT_EQ(std::memcmp(got[c].data(), expected[c].data(), got[c].size() * sizeof(float)), 0)
          << "section " << j << ", channel " << c;
    }
  }
}

// A stereo pair through a cascade of prepared forms is, in every build the processor runs and bit
// for bit, the SSE2 build's StateVariableStepsFloat call per section and channel: outputs and all
// six memory fields, over blocks of every length against a whole step, for cascades shorter and
// longer than one group of sections, with a section that has no stable form inside, samples that
// are not finite, memories left by other designs, and the arrays in place, apart, or one input
// read by both channels.
TEST(SectionKernels, PairCascadeIsEachSectionsSse2StepsOnEachChannelBitForBit) {
  auto* const single = SimdKernelTable::Slot<S::StateVariableStepsFloat>::Candidate(KernelBuild::Sse2);
  std::vector<KernelBuild> builds = {KernelBuild::Sse2};
  if (HostCPULevel() >= 8) builds.push_back(KernelBuild::Avx2);
  std::vector<YFilterSection> sections = SectionsEndingUnstable();
  const std::vector<YFilterSection> more = TestSections();
  sections.insert(sections.end(), more.rbegin(), more.rend());
  std::vector<YStateVariableSteps> steps(sections.size());
  for (std::size_t j = 0; j < sections.size(); ++j) T::Get<S::StateVariableStepsPrepare>()(&sections[j], &steps[j]);
  std::vector<float> inputs[2] = {ToFloats(Noise(1200, 41)), ToFloats(Noise(1200, 42))};
  inputs[0][37] = std::numeric_limits<float>::quiet_NaN();
  inputs[1][38] = std::numeric_limits<float>::infinity();
  inputs[1][600] = 1e30f;
  const int blocks[] = {1, 3, 4, 7, 8, 64, 5, 513, 0, 2};
  enum Layout { InPlace, Apart, OneInput };
  struct Case {
    int sections;
    Layout layout;
  };
  const Case cases[] = {{1, InPlace}, {2, Apart}, {9, InPlace}, {17, InPlace}, {17, Apart}, {12, OneInput}};
  // Every case in every build.
  for (std::size_t r = 0; r < builds.size() * std::size(cases); ++r) {
    const KernelBuild build = builds[r / std::size(cases)];
    const Case& c = cases[r % std::size(cases)];
    SCOPED_TRACE(testing::Message() << "build " << static_cast<int>(build) << ", " << c.sections
                                    << " sections, layout " << c.layout);
    auto* const cascade = SimdKernelTable::Slot<S::StateVariableCascadeTwoFloat>::Candidate(build);
    const auto count = static_cast<std::size_t>(c.sections);
    // Memories of other designs: the list run backwards over a few samples first.
    std::vector<YStateVariableState> exact[2] = {std::vector<YStateVariableState>(count),
                                                 std::vector<YStateVariableState>(count)};
    for (int ch = 0; ch < 2; ++ch) {
      std::vector<float> warm = ToFloats(Noise(50, 43 + ch));
      for (std::size_t j = 0; j < count; ++j) {
        const YStateVariableSteps& other = steps[sections.size() - 1 - j];
        single(&other, &exact[ch][j], warm.data(), warm.data(), 50);
      }
    }
    std::vector<YStateVariableState> lanes[2] = {exact[0], exact[1]};
    const std::vector<float> source[2] = {inputs[0], c.layout == OneInput ? inputs[0] : inputs[1]};
    std::vector<float> expected[2] = {source[0], source[1]};
    std::vector<float> got[2] = {source[0], source[1]};
    std::vector<float> apart[2] = {std::vector<float>(source[0].size()), std::vector<float>(source[1].size())};
    std::vector<const YStateVariableSteps*> list(count);
    std::vector<YStateVariableState*> firsts(count), seconds(count);
    for (std::size_t j = 0; j < count; ++j) {
      list[j] = &steps[j];
      firsts[j] = &lanes[0][j];
      seconds[j] = &lanes[1][j];
    }
    std::size_t done = 0;
    for (int b = 0; done < source[0].size(); ++b) {
      const int n = std::min(blocks[b % 10], static_cast<int>(source[0].size() - done));
      for (int ch = 0; ch < 2; ++ch) {
        for (std::size_t j = 0; j < count; ++j) {
          single(&steps[j], &exact[ch][j], expected[ch].data() + done, expected[ch].data() + done, n);
        }
      }
      const float* x[2] = {got[0].data() + done, got[1].data() + done};
      float* y[2] = {got[0].data() + done, got[1].data() + done};
      if (c.layout != InPlace) {
        x[1] = c.layout == OneInput ? x[0] : x[1];
        y[0] = apart[0].data() + done;
        y[1] = apart[1].data() + done;
      }
      cascade(list.data(), firsts.data(), seconds.data(), c.sections, x, y, n);
      done += static_cast<std::size_t>(n);
      for (int ch = 0; ch < 2; ++ch) {
        for (std::size_t j = 0; j < count; ++j) {
          ASSERT_EQ(std::memcmp(&lanes[ch][j], &exact[ch][j], sizeof(YStateVariableState)), 0)
              << "channel " << ch << ", section " << j << " after " << done;
        }
      }
    }
    for (int ch = 0; ch < 2; ++ch) {
      const std::vector<float>& out = c.layout == InPlace ? got[ch] : apart[ch];
      EXPECT_EQ(std::memcmp(out.data(), expected[ch].data(), out.size() * sizeof(float)), 0) << "channel " << ch;
      if (c.layout != InPlace) {
        EXPECT_EQ(std::memcmp(got[ch].data(), source[ch].data(), got[ch].size() * sizeof(float)), 0)
            << "channel " << ch << "'s input was written";
      }
    }
  }
}

// The closed-form rows of a gain section are the form MakeStateVariableForm derives from each
// factor's direct form, to rounding; a factor without a stable form passes the samples; and a
// factor's rows are the same bit for bit in a vector lane and as the last odd one.
TEST(SectionKernels, GainRowsAreEachFactorsStateVariableForm) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<double> factors = {1.0, 0.5, 2.0, 1.0 / 64.0, 40.0, 1.1220184543019633, 0.0, -1.0, nan, inf, 1e-300, 0.9};
  const int count = static_cast<int>(factors.size());
  const double passing[6] = {0.0, 0.0, 0.0, 1.0, 0.0, 0.0};
  for (const YFilterSection& designed :
       {Designed(YFilterSection::Peak, 6.0, 1000.0, 0.7), Designed(YFilterSection::Peak, -3.0, 15000.0, 8.0),
        Designed(YFilterSection::LowShelf, 9.0, 100.0, 0.7), Designed(YFilterSection::HighShelf, -6.0, 6000.0, 1.5)}) {
    YFilterSection section = designed;
    std::vector<double> rows(6 * factors.size());
    ASSERT_EQ(T::Get<S::StateVariableGainRows>()(&section, factors.data(), count, rows.data()), 1);
    for (int j = 0; j < count; ++j) {
      const double a = factors[j];
      double one[6];
      ASSERT_EQ(T::Get<S::StateVariableGainRows>()(&section, &factors[j], 1, one), 1);
      section.ComputeBiquad(a);
      StateVariableForm form;
      const bool stable = a > 0.0 && std::isfinite(a) && MakeStateVariableForm(section, form);
      const double expected[6] = {form.transition[0][0], form.input[0], form.input[1],
                                  form.direct,           form.output[0], form.output[1]};
      for (int r = 0; r < 6; ++r) {
        const double got = rows[r * count + j];
        EXPECT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(one[r]))
            << section.type << " factor " << a << " row " << r;
        if (stable) {
          EXPECT_NEAR(got, expected[r], 1e-9 * std::max(1.0, std::fabs(expected[r])))
              << section.type << " factor " << a << " row " << r;
        } else if (!(a > 0.0) || std::isnan(a)) {
          EXPECT_EQ(got, passing[r]) << section.type << " factor " << a << " row " << r;
        }
      }
    }
  }
  // Types without a closed form are left to the caller.
  YFilterSection pass = Designed(YFilterSection::HighPass, 0.0, 30.0, 0.7071);
  double untouched[6] = {7.0, 7.0, 7.0, 7.0, 7.0, 7.0};
  EXPECT_EQ(T::Get<S::StateVariableGainRows>()(&pass, factors.data(), 1, untouched), 0);
  EXPECT_EQ(untouched[0], 7.0);
}

TEST(SectionKernels, SoftClipFeedsBackTheClippedOutput) {
  // The two pieces of the clip meet at 2.65 and follow tanh.
  EXPECT_NEAR(SoftClipReference(2.65 - 1e-12), SoftClipReference(2.65), 1e-6);
  for (double t : {0.1, 0.5, 1.0, 2.0, 3.0}) EXPECT_NEAR(SoftClipReference(t), std::tanh(t), 1e-3) << t;

  // The SSE2 body rounds as the reference does; the table's body (another build's, which may fuse
  // and group the sums otherwise) agrees within the rounding of double sums.
  YFilterSection section = Designed(YFilterSection::Peak, 9.0, 300.0, 2.0);
  const std::vector<float> input = ToFloats(Noise(500, 5, 3.0));
  for (bool exact : {true, false}) {
    auto* const kernel = exact ? T::Slot<S::SectionProcessSoftClip>::Candidate(KernelBuild::Sse2)
                               : T::Get<S::SectionProcessSoftClip>();
    for (double mix : {0.0, 0.4, 1.0}) {
      SCOPED_TRACE(testing::Message() << "mix " << mix << (exact ? ", SSE2 body" : ", the table's body"));
      YFilterSectionState state{};
      std::vector<float> output(500);
      kernel(&section, &state, input.data(), output.data(), 500, mix);
      YFilterSectionState s{};
      for (int i = 0; i < 500; ++i) {
        const double x = input[i];
        const double y = Limited(section.b0 * x + section.b1 * s.x1 + section.b2 * s.x2 + section.c2 * s.y2 +
                                 section.c1 * s.y1);
        const float expected = static_cast<float>(y);
        ASSERT_TRUE(exact ? output[i] == expected
                          : output[i] == expected || std::nextafter(output[i], expected) == expected)
            << i << ": " << output[i] << " and " << expected;
        const double fed = y + mix * (std::copysign(SoftClipReference(std::fabs(y)), y) - y);
        s = {fed, x, s.y1, s.x1};
      }
      if (exact) {
        EXPECT_EQ(state.y1, s.y1);
      } else {
        EXPECT_NEAR(state.y1, s.y1, 1e-12 * std::max(1.0, std::fabs(s.y1)));
      }
    }
  }
}

TEST(SectionKernels, OnePoleFollowsItsRecursionAndReturnsTheLastOutput) {
  const float input[1] = {0.1f};
  float output[1] = {};
  const double last = T::Get<S::OnePoleProcessFloat>()(output, input, 1, 0.5, 0.9, 0.3);
  EXPECT_NEAR(last, 0.32, 1e-9);
  EXPECT_FLOAT_EQ(output[0], 0.32f);
  EXPECT_EQ(T::Get<S::OnePoleProcessFloat>()(output, input, 0, 0.5, 0.9, 0.3), 0.3);
  EXPECT_EQ(T::Get<S::OnePoleProcessFloat>()(output, input, -4, 0.5, 0.9, 0.3), 0.3);

  const std::vector<float> block = ToFloats(Noise(100, 9));
  std::vector<float> out(100);
  double y = -0.2;
  const double end = T::Get<S::OnePoleProcessFloat>()(out.data(), block.data(), 100, 0.25, 0.75, y);
  for (int i = 0; i < 100; ++i) {
    y = 0.75 * y + 0.25 * block[i];
    EXPECT_EQ(out[i], static_cast<float>(y)) << i;
  }
  EXPECT_EQ(end, y);
}

// The SSE2 body runs one sample at a time, so a split changes no bit; the AVX2 body's groups of
// four round differently where a split moves them, by a float step at most.
TEST(SectionKernels, OnePoleCarriesItsStateAcrossCallsSplitAnywhere) {
  constexpr int N = 1000;
  const std::vector<float> input = ToFloats(Noise(N, 31));
  for (KernelBuild build : {KernelBuild::Sse2, KernelBuild::Avx2}) {
    if (build == KernelBuild::Avx2 && GetCPULevel() < 8) continue;
    auto* const onePole = T::Slot<S::OnePoleProcessFloat>::Candidate(build);
    const bool exact = build == KernelBuild::Sse2;
    for (unsigned seed : {1u, 2u, 3u}) {
      std::vector<float> whole(N), split(N);
      const double wholeEnd = onePole(whole.data(), input.data(), N, 0.3, 0.95, 0.1);
      double y = 0.1;
      InRandomPieces(N, seed, [&](int first, int n) {
        y = onePole(split.data() + first, input.data() + first, n, 0.3, 0.95, y);
      });
      for (int i = 0; i < N; ++i) {
        ASSERT_TRUE(exact ? whole[i] == split[i] : std::fabs(whole[i] - split[i]) <= std::fabs(whole[i]) * 1.2e-7f)
            << "build " << static_cast<int>(build) << " seed " << seed << " sample " << i;
      }
      EXPECT_NEAR(wholeEnd, y, exact ? 0.0 : 1e-13) << seed;
    }
  }
}

TEST(SectionKernels, CombiningWithAUnitySectionKeepsTheCoefficients) {
  const YFilterSection peak = Designed(YFilterSection::Peak, 6.0, 1000.0, 0.7);
  YFilterSection unity;
  unity.b0 = 1.0;
  YFilterSectionPair pair;
  T::Get<S::SectionPairCombine>()(&pair, &peak, &unity);
  EXPECT_EQ(pair.changed, 1);
  EXPECT_EQ(pair.B0, peak.b0);
  EXPECT_EQ(pair.B1, peak.b1);
  EXPECT_EQ(pair.B2, peak.b2);
  EXPECT_EQ(pair.C1, peak.c1);
  EXPECT_EQ(pair.C2, peak.c2);
  EXPECT_EQ(pair.B3, 0.0);
  EXPECT_EQ(pair.B4, 0.0);
  EXPECT_EQ(pair.C3, 0.0);
  EXPECT_EQ(pair.C4, 0.0);
}

struct PairRow {
  const char* what;
  YFilterSection first, second;
  double tolerance;  // relative to the largest output
};

void PrintTo(const PairRow& row, std::ostream* os) { *os << row.what; }

TEST(SectionKernels, APairEqualsItsTwoSectionsInSeries) {
  const PairRow rows[] = {
      {"two peaks", Designed(YFilterSection::Peak, 6.0, 1000.0, 0.7), Designed(YFilterSection::Peak, -4.0, 3000.0, 2.0),
       1e-12},
      {"oversampler low-passes", Designed(YFilterSection::LowPass, 0.0, 10000.0, 0.54),
       Designed(YFilterSection::LowPass, 0.0, 10000.0, 1.3), 1e-12},
      {"shelf and low-pass", Designed(YFilterSection::HighShelf, 4.0, 1500.0, 0.7),
       Designed(YFilterSection::LowPass, 0.0, 18000.0, 2.0), 1e-12},
      {"all-pass and band-pass", Designed(YFilterSection::AllPass, 0.0, 5000.0, 0.5),
       Designed(YFilterSection::BandPass, 0.0, 700.0, 3.0), 1e-12},
      // Poles that crowd near z = 1 make the fourth-order form lose digits; the pairs stay the
      // same filter, only less precise.
      {"low shelf and 30 Hz high-pass", Designed(YFilterSection::LowShelf, 9.0, 100.0, 0.7),
       Designed(YFilterSection::HighPass, 0.0, 30.0, 0.7071), 1e-6},
  };
  constexpr int N = 3001;
  const std::vector<double> input = Noise(N, 17);
  for (const PairRow& row : rows) {
    SCOPED_TRACE(testing::PrintToString(row));
    YFilterSection first = row.first;
    YFilterSection second = row.second;
    YFilterSectionPair pair;
    T::Get<S::SectionPairCombine>()(&pair, &first, &second);

    YFilterSectionState u{}, v{};
    std::vector<double> series(N);
    T::Get<S::SectionProcessDouble>()(&first, &u, input.data(), series.data(), N);
    T::Get<S::SectionProcessDouble>()(&second, &v, series.data(), series.data(), N);

    // Split at random points, so the pair's memory carries across calls too.
    YFilterSectionPairState state{};
    std::vector<double> paired = input;
    InRandomPieces(N, 5, [&](int start, int n) {
      T::Get<S::SectionPairProcessDouble>()(&pair, &state, paired.data() + start, n);
    });
    EXPECT_LT(MaxDifference(paired, series), row.tolerance);
  }
}

TEST(SectionKernels, PairsAreNotLimited) {
  YFilterSectionPair pair;
  pair.B0 = 1.0;
  std::vector<double> samples = {1e9, -1e9, 3.0};
  YFilterSectionPairState state{};
  T::Get<S::SectionPairProcessDouble>()(&pair, &state, samples.data(), 3);
  EXPECT_EQ(samples, (std::vector<double>{1e9, -1e9, 3.0}));
}

// The outputs y[n] … y[n+3] of a recursion y[m] = Σ b[i]·x[m−i] + Σ c[j]·y[m−j] when one input or
// past output is 1 and everything else 0; x and y index time n − 4 + m.
// The four outputs of the recursion after the inputs x and the outputs y before it (index m of
// each stands for time n − 4 + m; x[4] … x[7] are the new inputs).
std::vector<double> HistoryResponse(const std::vector<double>& b, const std::vector<double>& c, std::vector<double> x,
                                    std::vector<double> y) {
  std::vector<double> out;
  for (int m = 4; m < 8; ++m) {
    double sum = 0.0;
    for (std::size_t i = 0; i < b.size(); ++i) sum += b[i] * x[m - i];
    for (std::size_t j = 1; j < c.size(); ++j) sum += c[j] * y[m - j];
    y[m] = sum;
    out.push_back(sum);
  }
  return out;
}

std::vector<double> UnitResponse(const std::vector<double>& b, const std::vector<double>& c, int unitX, int unitY) {
  std::vector<double> x(8), y(8);
  if (unitX >= 0) x[unitX] = 1.0;
  if (unitY >= 0) y[unitY] = 1.0;
  return HistoryResponse(b, c, x, y);
}

TEST(SectionKernels, SectionBlockTableRowsAreTheAllPoleResponses) {
  std::mt19937 random(4);
  std::uniform_real_distribution<double> radius(0.2, 0.999);
  std::uniform_real_distribution<double> angle(0.0, M_PI);
  for (int trial = 0; trial < 20; ++trial) {
    YFilterSection section;
    const double r = radius(random);
    section.c1 = 2.0 * r * std::cos(angle(random));
    section.c2 = -r * r;
    section.changed = 1;
    T::Get<S::SectionBlockTablePrepare>()(&section);
    ASSERT_NE(section.blockTable, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(section.blockTable) % 32, 0u);
    EXPECT_GE(section.blockTable, section.blockTableArea);
    EXPECT_LE(section.blockTable + 24, section.blockTableArea + 27);
    EXPECT_EQ(section.changed, 0);
    // Rows: y[n−2], y[n−1], then v[n] … v[n+3] as the input of the all-pole part.
    const std::vector<double> allPole = {1.0};
    const std::vector<double> feedback = {0.0, section.c1, section.c2};
    const std::vector<std::vector<double>> rows = {
        UnitResponse(allPole, feedback, -1, 2), UnitResponse(allPole, feedback, -1, 3),
        UnitResponse(allPole, feedback, 4, -1), UnitResponse(allPole, feedback, 5, -1),
        UnitResponse(allPole, feedback, 6, -1), UnitResponse(allPole, feedback, 7, -1)};
    for (int row = 0; row < 6; ++row) {
      for (int j = 0; j < 4; ++j) EXPECT_NEAR(section.blockTable[row * 4 + j], rows[row][j], 1e-14) << row << j;
    }
  }
}

// A pair that passes little of the highest frequency takes its outputs before as the last one and
// differences; any other as offsets from its inputs. Each row is the response to its quantity.
TEST(SectionKernels, PairBlockTableRowsAreTheResponsesOfTheirForm) {
  struct FormCase {
    YFilterSection first, second;
    bool offsetForm;
  };
  const FormCase cases[] = {
      {Designed(YFilterSection::Peak, 4.0, 700.0, 1.5), Designed(YFilterSection::HighShelf, 3.0, 4000.0, 0.7), true},
      {Designed(YFilterSection::LowPass, 0.0, 2000.0, 0.7), Designed(YFilterSection::LowPass, 0.0, 5000.0, 1.3), false},
  };
  for (const FormCase& row : cases) {
    YFilterSection first = row.first;
    YFilterSection second = row.second;
    YFilterSectionPair pair;
    T::Get<S::SectionPairCombine>()(&pair, &first, &second);
    T::Get<S::SectionPairBlockTablePrepare>()(&pair);
    ASSERT_NE(pair.blockTable, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(pair.blockTable) % 32, 0u);
    EXPECT_LE(pair.blockTable + 48, pair.blockTableArea + 51);
    EXPECT_EQ(pair.changed, 0);
    EXPECT_EQ(pair.offsetForm != 0, row.offsetForm);
    const std::vector<double> b = {pair.B0, pair.B1, pair.B2, pair.B3, pair.B4};
    const std::vector<double> c = {0.0, pair.C1, pair.C2, pair.C3, pair.C4};
    for (int r = 0; r < 12; ++r) {
      std::vector<double> x(8), y(8);
      if (r < 4) {
        x[3 - r] = 1.0;
        if (row.offsetForm) y[3 - r] = 1.0;
      } else if (r < 8) {
        x[r] = 1.0;
      } else if (row.offsetForm) {
        y[3 - (r - 8)] = 1.0;
      } else {
        for (int m = 0; m <= 3 - (r - 8); ++m) y[m] = 1.0;
      }
      const std::vector<double> expected = HistoryResponse(b, c, x, y);
      for (int j = 0; j < 4; ++j) EXPECT_NEAR(pair.blockTable[r * 4 + j], expected[j], 1e-13) << r << " " << j;
    }
    // The impulse row in closed form, and how the last output before enters the next.
    EXPECT_NEAR(pair.blockTable[16], pair.B0, 1e-15);
    EXPECT_NEAR(pair.blockTable[17], pair.B1 + pair.B0 * pair.C1, 1e-15);
    EXPECT_NEAR(pair.blockTable[18], pair.B2 + pair.C1 * pair.B1 + pair.C2 * pair.B0 + pair.B0 * pair.C1 * pair.C1,
                1e-14);
    const double y1 = row.offsetForm ? pair.C1 : pair.C1 + pair.C2 + pair.C3 + pair.C4;
    EXPECT_NEAR(pair.blockTable[32], y1, 1e-15);
  }
}

// The sections of a chain one after the other over the whole block, each limited.
std::vector<double> SeriesReference(const std::vector<YFilterSection>& sections, const std::vector<float>& input) {
  std::vector<double> signal(input.begin(), input.end());
  for (const YFilterSection& k : sections) {
    YFilterSectionState s{};
    signal = ReferenceSection(k, s, signal);
  }
  return signal;
}

TEST(ProcessChainPerSample, RunsTheSectionsInSeries) {
  const std::vector<YFilterSection> all = TestSections();
  const std::vector<float> input = ToFloats(Noise(777, 31));
  for (int n = 1; n <= 8; ++n) {
    for (bool combine : {false, true}) {
      SCOPED_TRACE(testing::Message() << n << " sections" << (combine ? ", combined" : ""));
      std::vector<YFilterSection> sections(all.begin(), all.begin() + n);
      std::vector<YFilterSectionState> states(n);
      std::vector<float> output(input.size());
      YFilterSection::ProcessChainPerSample(sections.data(), states.data(), n, input.data(), output.data(), 777,
                                            combine);
      const std::vector<double> expected = SeriesReference(sections, input);
      double worst = 0.0;
      for (std::size_t i = 0; i < output.size(); ++i) worst = std::max(worst, std::fabs(output[i] - expected[i]));
      EXPECT_LT(worst, 2e-6);
    }
  }
}

TEST(ProcessChainPerSample, KeepsAPairsMemoryInItsSectionStatesByThePairLayout) {
  // The two records hold x[n−1], x[n−2] | x[n−3], x[n−4] and y[n−1], y[n−2] | y[n−3], y[n−4]:
  // read back by that layout they continue the pair through the pair kernel.
  std::vector<YFilterSection> sections = {Designed(YFilterSection::Peak, 6.0, 1000.0, 0.7),
                                          Designed(YFilterSection::HighShelf, -4.0, 5000.0, 0.9)};
  std::vector<YFilterSectionState> states(2);
  const std::vector<float> input = ToFloats(Noise(600, 43));
  std::vector<float> output(600);
  YFilterSection::ProcessChainPerSample(sections.data(), states.data(), 2, input.data(), output.data(), 300, true);
  const YFilterSectionState& u = states[0];
  const YFilterSectionState& v = states[1];
  YFilterSectionPairState pairState{u.x1, u.x2, v.x1, v.x2, u.y1, u.y2, v.y1, v.y2};
  std::vector<double> continued(input.begin() + 300, input.end());
  T::Get<S::SectionPairProcessDouble>()(&sections[0].pair, &pairState, continued.data(), 300);
  YFilterSection::ProcessChainPerSample(sections.data(), states.data(), 2, input.data() + 300, output.data() + 300, 300,
                                        true);
  for (int i = 0; i < 300; ++i) ASSERT_NEAR(output[300 + i], continued[i], 1e-6) << i;
  EXPECT_NEAR(states[0].y1, pairState.y1, 1e-12);
  EXPECT_NEAR(states[1].x2, pairState.x4, 1e-12);
}

TEST(ProcessChainPerSample, CarriesItsStatesAcrossCallsSplitAnywhere) {
  const std::vector<float> input = ToFloats(Noise(1500, 41));
  for (bool combine : {false, true}) {
    SCOPED_TRACE(combine);
    std::vector<YFilterSection> sections = TestSections();
    const int n = static_cast<int>(sections.size());
    std::vector<YFilterSectionState> wholeStates(n), splitStates(n);
    std::vector<float> whole(input.size()), split(input.size());
    YFilterSection::ProcessChainPerSample(sections.data(), wholeStates.data(), n, input.data(), whole.data(), 1500,
                                          combine);
    std::vector<YFilterSection> again = TestSections();
    InRandomPieces(1500, 8, [&](int first, int count) {
      YFilterSection::ProcessChainPerSample(again.data(), splitStates.data(), n, input.data() + first,
                                            split.data() + first, count, combine);
    });
    // Five or more samples go through one sample at a time either way.
    for (std::size_t i = 0; i < whole.size(); ++i) {
      ASSERT_NEAR(whole[i], split[i], combine ? 1e-6 : 0.0) << i;
    }
  }
}

TEST(ProcessChainPerSample, LimitsEverySectionUnlessPaired) {
  // Two gain stages of 1000 each: alone each output is limited, as a pair only the product is
  // formed and nothing is limited.
  std::vector<YFilterSection> sections(2);
  sections[0].b0 = 1000.0;
  sections[1].b0 = 1000.0;
  std::vector<YFilterSectionState> states(2);
  const float input[3] = {1.0f, 200.0f, -200.0f};
  float output[3];
  YFilterSection::ProcessChainPerSample(sections.data(), states.data(), 2, input, output, 3, false);
  EXPECT_EQ(output[0], 100000.0f);
  EXPECT_EQ(output[1], 100000.0f);
  EXPECT_EQ(output[2], -100000.0f);
  YFilterSection::ProcessChainPerSample(sections.data(), states.data(), 2, input, output, 3, true);
  EXPECT_EQ(output[0], 1e6f);
  EXPECT_EQ(output[1], 2e8f);
}

TEST(ProcessChainPerSample, DoesNothingWithoutSamplesOrSections) {
  std::vector<YFilterSection> sections = TestSections();
  std::vector<YFilterSectionState> states(sections.size());
  const float input[4] = {1, 2, 3, 4};
  float output[4] = {9, 9, 9, 9};
  YFilterSection::ProcessChainPerSample(sections.data(), states.data(), 0, input, output, 4, false);
  YFilterSection::ProcessChainPerSample(sections.data(), states.data(), 3, input, output, 0, false);
  YFilterSection::ProcessChainPerSample(sections.data(), states.data(), 3, input, output, -2, true);
  for (float y : output) EXPECT_EQ(y, 9.0f);
  EXPECT_EQ(states[0].x1, 0.0);
}

}  // namespace

}  // namespace section_kernels_test

/*
 * Runs the saturator through its single-sample function, its block kernel and ProcessRamp, and
 * compares the results with formulas written out here and with each other. Setup chooses the
 * functions and constants from kind, amount and flags; the mix is set separately and the caller
 * passes in the state. Plain curves are probed with a fresh state per value, while the
 * anti-aliased form depends on the previous input and needs one state carried through consecutive
 * samples. Whether anti-aliasing is allowed also hangs on a global setting, which one test
 * switches off and must switch on again for the others.
 */
#include "dsp/saturation/YSaturator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "dsp/kernels/SimdKernelTable.h"
#include "dsp/saturation/SaturationAntialiasing.h"

namespace {

// A mix of 1 reduces the blend x + mix × (shaped − x) to the shaped value, so tests see the bare
// curve as long as the even term adds nothing.
YSaturator Configured(int kind, double amount, bool normalise, bool allowAntiAliasing = false) {
  YSaturator s;
  s.Setup(kind, amount, normalise, allowAntiAliasing);
  s.mix = 1.0f;
  return s;
}

// The zeroed state is new on every call, so results do not depend on the order in which values are
// probed.
float Shaped(const YSaturator& s, float x) {
  YSaturatorState state{};
  return s.sampleFunction(&s, &state, x);
}

// A fixed seed repeats the same values in every run, so a failing index can be reproduced.
std::vector<float> Noise(int count, unsigned seed, float amplitude) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> uniform(-amplitude, amplitude);
  std::vector<float> values(count);
  for (float& v : values) v = uniform(random);
  return values;
}

TEST(Saturator, AZeroFilledRecordIsConfiguredByItsFirstSetup) {
  // Kind 0, amount 0 and both flags clear are what a zero-filled record already holds.
  YSaturator s;
  // Wipes everything the constructor set, function pointers included. The settings passed next
  // equal the zeroed ones, so Setup cannot rely on a changed setting alone to decide whether it
  // has work to do.
  std::memset(static_cast<void*>(&s), 0, sizeof s);
  s.Setup(0, 0.0, false, false);
  ASSERT_NE(s.blockKernel, nullptr);
  ASSERT_NE(s.sampleFunction, nullptr);
  ASSERT_NE(s.perSampleFunction, nullptr);
  float samples[3] = {0.5f, -2.0f, 0.0f};
  YSaturatorState state{};
  // Input and output are the same array, so this also covers processing in place. 0.5 becomes
  // sin(π/4) × 0.6366 = 0.450, and −2 lies beyond the range and gets the negative ceiling.
  s.ProcessRamp(&state, samples, samples, 3, 1.0, 0.0);
  EXPECT_NEAR(samples[0], std::sin(0.5 * M_PI / 2.0) * 0.63661975, 1e-6);
  EXPECT_NEAR(samples[1], -0.63661975f, 1e-6);
}

TEST(Saturator, ARecordNeverSetUpPassesTheSignalThrough) {
  YSaturator s;
  const float input[2] = {0.3f, -4.0f};
  float output[2];
  YSaturatorState state{};
  s.ProcessRamp(&state, input, output, 2, 1.0, 0.0);
  // Here the mix moves from 0 in steps of 0.5, and the input must still come out unchanged.
  s.ProcessRamp(&state, input, output, 2, 0.0, 0.5);
  EXPECT_EQ(output[0], 0.3f);
  EXPECT_EQ(output[1], -4.0f);
}

TEST(Saturator, NormalisedSineReachesOneAtTheTop) {
  // The drive of π/2 puts the sine's peak at input 1, and the scale is its reciprocal. The ceiling
  // is thus 1 × 0.6366, and the gain of 1 / 0.6366 lifts it to 1.
  const YSaturator s = Configured(0, 0.0, true);
  EXPECT_EQ(s.driveFactor, 1.5707964f);
  EXPECT_EQ(s.scale, 0.63661975f);
  EXPECT_FLOAT_EQ(s.ceilingValue, 0.63661975f);
  EXPECT_FLOAT_EQ(s.gain, 1.0f / 0.63661975f);
  EXPECT_EQ(s.top, 1.0f);
  for (float x : {0.0f, 0.1f, 0.5f, 0.9f, -0.7f}) {
    EXPECT_NEAR(Shaped(s, x), std::copysign(std::sin(std::fabs(x) * M_PI / 2.0), x), 1e-6) << x;
  }
  // Compared exactly, unlike the values inside the range: from 1 upwards the stored top is
  // returned with the sign of the input.
  EXPECT_EQ(Shaped(s, 1.0f), 1.0f);
  EXPECT_EQ(Shaped(s, -3.0f), -1.0f);
}

TEST(Saturator, KneeMovesTheCurveUpTheRangeAndStaysContinuous) {
  // An amount of 0.5 leaves half the range for the curve, so the limited drive is 1 / (1 − 0.5) =
  // 2 and the drive factor π × 2.
  const YSaturator s = Configured(4, 0.5, false);
  EXPECT_EQ(s.limitedDrive, 2.0f);
  EXPECT_FLOAT_EQ(s.driveFactor, 6.2831855f);
  EXPECT_FLOAT_EQ(s.scale, 0.15915494f);
  // At input 1 the curve gets (1 − 0.5) × 2π = π, hence tanh(π) / 2π.
  EXPECT_NEAR(s.ceilingValue, std::tanh(M_PI) / (2.0 * M_PI), 1e-6);
  EXPECT_NEAR(s.ceilingValue, 0.1585616, 1e-6);
  // Linear below the amount, the curve above it, and no step where the top value takes over.
  EXPECT_FLOAT_EQ(Shaped(s, 0.25f), 0.25f);
  // 0.75 lies 0.25 above the knee: tanh(1.5708) / 6.2832 is 0.146, and the 0.5 below the knee is
  // added back, giving 0.646.
  EXPECT_NEAR(Shaped(s, 0.75f), std::tanh(0.25 * 2.0 * M_PI) / (2.0 * M_PI) + 0.5, 1e-6);
  EXPECT_NEAR(Shaped(s, 0.99999f), Shaped(s, 1.0f), 1e-5);
  EXPECT_FLOAT_EQ(Shaped(s, 5.0f), s.ceilingValue + 0.5f);

  const YSaturator normalised = Configured(4, 0.5, true);
  EXPECT_NEAR(Shaped(normalised, 0.99999f), 1.0f, 1e-5);
  // Normalising brings the top to 1 with the knee in place too; the line before checks that the
  // curve arrives there without a step.
  EXPECT_EQ(Shaped(normalised, 1.0f), 1.0f);
}

TEST(Saturator, FoldedKindsShapeTheFoldedInputAboveOne) {
  // Kind 7 at 1.5 shapes 0.5, as kind 1 does at 0.5.
  const YSaturator folded = Configured(7, 0.0, true);
  const YSaturator plain = Configured(1, 0.0, true);
  EXPECT_FLOAT_EQ(Shaped(folded, 1.5f), Shaped(plain, 0.5f));
  // The fold is a triangle: it falls from 1 at odd magnitudes to 0 at even ones.
  EXPECT_FLOAT_EQ(Shaped(folded, -2.25f), -Shaped(plain, 0.25f));
  // The two turning points: 2 folds to 0 and 3 folds to 1.
  EXPECT_FLOAT_EQ(Shaped(folded, 2.0f), Shaped(plain, 0.0f));
  EXPECT_FLOAT_EQ(Shaped(folded, 3.0f), Shaped(plain, 1.0f));
  EXPECT_FLOAT_EQ(Shaped(folded, 0.3f), Shaped(plain, 0.3f));
  const YSaturator foldedAtan = Configured(8, 0.0, true);
  const YSaturator atan = Configured(6, 0.0, true);
  // 3.125 is 0.125 past an odd magnitude, so the fold gives 1 − 0.125 = 0.875.
  EXPECT_FLOAT_EQ(Shaped(foldedAtan, 3.125f), Shaped(atan, 0.875f));
  // An unfolded kind holds its top above 1, where the folded one comes back down.
  EXPECT_EQ(Shaped(plain, 1.5f), 1.0f);
}

// The fold as first written, the curve applied to 1 − frac(|x|) above 1, is a sawtooth: at 2.25 it
// shapes 0.75 (0.559 from kind 1 without normalising), and at every even magnitude it jumps from
// the curve's foot to its top, a click wherever a driven signal crosses one. The triangle fold
// shapes 0.25 there (0.235) and meets itself on both sides of every integer.
TEST(Saturator, FoldedKindsStayContinuousWhereTheSawtoothFoldJumps) {
  const YSaturator folded = Configured(7, 0.0, false);
  const YSaturator plain = Configured(1, 0.0, false);
  const auto sawtooth = [&](float a) { return Shaped(plain, 1.0f - (a - std::floor(a))); };
  EXPECT_NEAR(sawtooth(2.25f), 0.559f, 5e-4f);
  EXPECT_NEAR(Shaped(folded, 2.25f), 0.235f, 5e-4f);
  for (float edge : {2.0f, 4.0f, 6.0f}) {
    // The float just below an even edge has a fraction close to 1, which the sawtooth turns into
    // nearly 0, while the edge itself has fraction 0 and gives 1.
    const float below = std::nextafter(edge, 0.0f);
    EXPECT_GT(std::fabs(sawtooth(edge) - sawtooth(below)), 0.5f) << edge;
    EXPECT_LT(std::fabs(Shaped(folded, edge) - Shaped(folded, below)), 1e-5f) << edge;
  }
  for (float edge : {1.0f, 3.0f, 5.0f}) {
    // 9 and 0 only tell nextafter which way to go; the two inputs are the direct neighbours of the
    // edge, where the triangle turns at its peak.
    EXPECT_LT(std::fabs(Shaped(folded, std::nextafter(edge, 9.0f)) - Shaped(folded, std::nextafter(edge, 0.0f))), 1e-5f)
        << edge;
  }
}

// The anti-aliased form scales its input by the single-precision Kd of the kind, v = x × Kd.
TEST(Saturator, AntiAliasedInputScaleIsTheSinglePrecisionDriveFactor) {
  // Indexed by kind, 0 to 6.
  const float factors[] = {1.5707964f, 1.1941919f, 1.0f, 1.0f, 3.1415927f, 3.0f, 6.2831855f};
  for (int kind = 0; kind <= 6; ++kind) {
    const YSaturator aa = Configured(kind, 0.0, true, true);
    ASSERT_EQ(aa.antiAliased, 1) << kind;
    YSaturatorState state{};
    aa.sampleFunction(&aa, &state, 0.375f);
    // Exact equality is possible because 0.375 is 3/8: its product with a float fits a double
    // without rounding. A drive factor held in double precision would give a different product.
    EXPECT_EQ(state.previousInput, 0.375 * static_cast<double>(factors[kind])) << kind;
  }
  // Kind 0 at the top of its range: F(v) = 1 − cos(v) meets |v| − (π/2 − 1) at v = Kd.
  const YSaturator sine = Configured(0, 0.0, true, true);
  YSaturatorState inside{}, beyond{};
  sine.sampleFunction(&sine, &inside, 1.0f);
  // The next float above 1 is larger by 1.19e-7. Beyond the range the antiderivative rises with
  // slope 1 in v, so it may grow only by Kd × 1.19e-7, about 1.87e-7; a gap between the two pieces
  // would show as more.
  sine.sampleFunction(&sine, &beyond, std::nextafter(1.0f, 2.0f));
  EXPECT_NEAR(inside.previousAntiderivative, 1.0 - std::cos(static_cast<double>(1.5707964f)), 1e-15);
  EXPECT_NEAR(beyond.previousAntiderivative - inside.previousAntiderivative,
              static_cast<double>(1.5707964f) * 1.1920928955078125e-7, 1e-12);
}

TEST(Saturator, UnknownKindsPassTheSignalThrough) {
  for (int kind : {9, 100, -1}) {
    SCOPED_TRACE(kind);
    YSaturator s = Configured(kind, 0.3, true, true);
    const std::vector<float> input = Noise(20, 1, 3.0f);
    std::vector<float> output(20);
    YSaturatorState state{};
    s.ProcessRamp(&state, input.data(), output.data(), 20, 0.7, 0.0);
    // Compared bit for bit: blending a sample with itself at 0.7 could already round, so the input
    // has to come through untouched, with a fixed mix and with a moving one.
    EXPECT_EQ(output, input);
    s.ProcessRamp(&state, input.data(), output.data(), 20, 0.7, 0.01);
    EXPECT_EQ(output, input);
    EXPECT_EQ(s.perSampleFunction(&s, &state, 0.25f), 0.25f);
  }
}

TEST(Saturator, OutputBlendsTheShapedValueWithTheEvenTerm) {
  YSaturator s = Configured(2, 0.0, true);
  s.mix = 0.5f;
  s.evenFactor = 0.8f;
  for (float x : {0.4f, -0.4f, 0.9f, 2.0f}) {
    const float y = std::fabs(Shaped(Configured(2, 0.0, true), x));
    const float d = std::copysign(y, x) - x;
    // The even term uses the smaller of the change and the shaped magnitude, and squaring drops
    // the sign, so x and −x get the same positive share. If the curve holds 1 at x = 2, then d =
    // −1, e = 1 and the output is 2 + 0.5 × (−1 + 0.8) = 1.9.
    const float e = std::fmin(std::fabs(d), y);
    EXPECT_FLOAT_EQ(Shaped(s, x), x + 0.5f * (d + 0.8f * e * e)) << x;
  }
}

TEST(Saturator, SetupRunsOnlyWhenItsSettingsChange) {
  YSaturator s = Configured(5, 0.2, true);
  // A marker value: any Setup that really runs computes the gain anew and overwrites it.
  s.gain = 123.0f;
  // A difference of 1e-12 in the amount counts as no change.
  s.Setup(5, 0.2 + 1e-12, true, false);
  EXPECT_EQ(s.gain, 123.0f);
  s.Setup(5, 0.25, true, false);
  EXPECT_NE(s.gain, 123.0f);
  s.gain = 123.0f;
  // Only the normalise flag differs this time, which must be enough to run Setup again.
  s.Setup(5, 0.25, false, false);
  EXPECT_NE(s.gain, 123.0f);
}

TEST(Saturator, AnAmountOfOneOrMoreDoesNotDivideByZero) {
  // Taken literally, 1 / (1 − amount) would be about 1e10 for the first value, infinite for the
  // second and −0.5 for the third; the limited drive falls back to 1 in all three cases.
  for (double amount : {0.9999999999, 1.0, 3.0}) {
    SCOPED_TRACE(amount);
    const YSaturator s = Configured(0, amount, false);
    EXPECT_EQ(s.limitedDrive, 1.0f);
    for (float x : {0.1f, 0.5f, 0.99f, 2.0f}) EXPECT_TRUE(std::isfinite(Shaped(s, x))) << x;
  }
}

TEST(Saturator, AntiAliasingNeedsTheSettingThePermissionAndAPlainCurve) {
  EXPECT_EQ(Configured(0, 0.0, true, true).antiAliased, 1);
  EXPECT_EQ(Configured(6, 0.0, true, true).antiAliased, 1);
  EXPECT_EQ(Configured(0, 0.0, true, false).antiAliased, 0);
  EXPECT_EQ(Configured(0, 0.1, true, true).antiAliased, 0);
  EXPECT_EQ(Configured(7, 0.0, true, true).antiAliased, 0);
  // Configured calls Setup afresh, so the new setting reaches the record checked next. The checks
  // are EXPECT and not ASSERT, so a failure still gets to the line that restores the setting.
  SetSaturationAntialiasing(false);
  EXPECT_EQ(Configured(0, 0.0, true, true).antiAliased, 0);
  SetSaturationAntialiasing(true);
}

TEST(Saturator, AntiAliasedFormAveragesTheCurveOverEachStep) {
  for (int kind = 0; kind <= 6; ++kind) {
    SCOPED_TRACE(kind);
    const YSaturator aa = Configured(kind, 0.0, true, true);
    const YSaturator plain = Configured(kind, 0.0, true, false);
    ASSERT_EQ(aa.antiAliased, 1);
    // A slow ramp: the quotient is the curve near the middle of each small step, inside the
    // range and beyond it, where it holds the top.
    YSaturatorState state{};
    // Primes the state with the start of the ramp; otherwise the first step would run from the
    // zeroed state to −1.5 and average half the curve.
    aa.sampleFunction(&aa, &state, -1.5f);
    for (float x = -1.5f + 1e-3f; x < 1.5f; x += 1e-3f) {
      const float y = aa.sampleFunction(&aa, &state, x);
      // Next to 0 the step straddles the sign change.
      if (std::fabs(x) > 2e-3f) {
        // Each output averages the curve from x − 0.001 to x, so it is compared with the plain
        // curve at the middle, x − 0.0005.
        ASSERT_NEAR(y, Shaped(plain, x - 0.5e-3f), 2e-3) << x;
      }
    }
    // The same input twice returns the previous value.
    const float first = aa.sampleFunction(&aa, &state, 0.7f);
    // A repeated input makes the step zero, and a quotient over it would be undefined.
    EXPECT_EQ(aa.sampleFunction(&aa, &state, 0.7f), first);
  }
}

TEST(Saturator, BlockKernelsComputeTheSampleFunction) {
  // 257 is 64 groups of four plus one, so the kernels' handling of a leftover sample is exercised
  // as well.
  const std::vector<float> input = Noise(257, 9, 2.5f);
  for (int kind = 0; kind <= 8; ++kind) {
    for (double amount : {0.0, 0.3}) {
      for (bool normalise : {false, true}) {
        for (bool allow : {false, true}) {
          SCOPED_TRACE(testing::Message() << "kind " << kind << " amount " << amount << " normalise " << normalise
                                          << " allow " << allow);
          YSaturator s = Configured(kind, amount, normalise, allow);
          s.evenFactor = 0.3f;
          s.mix = 0.9f;
          YSaturatorState kernelState{}, sampleState{};
          std::vector<float> kernel(257), sample(257);
          s.blockKernel(&s, &kernelState, input.data(), kernel.data(), 257);
          // Has to run in order with its own state, because the anti-aliased form looks back at
          // the sample before.
          for (int i = 0; i < 257; ++i) sample[i] = s.sampleFunction(&s, &sampleState, input[i]);
          // The groups of four blend with x × (1 − mix) + shaped × mix, which rounds differently;
          // the anti-aliased form computes the function's doubles, fused in the AVX2 build.
          for (int i = 0; i < 257; ++i) {
            // Reached only for kinds 0 to 6 with amount 0 and permission given; elsewhere allowing
            // anti-aliasing changes nothing.
            if (s.antiAliased) {
              ASSERT_NEAR(kernel[i], sample[i], 3.6e-7 * (std::fabs(input[i]) + std::fabs(sample[i]))) << i;
            } else {
              ASSERT_NEAR(kernel[i], sample[i], 2e-6) << i;
            }
          }
        }
      }
    }
  }
}

TEST(Saturator, AntiAliasedKernelsCarryTheirStateAcrossCallsSplitAnywhere) {
  constexpr int N = 600;
  const std::vector<float> input = Noise(N, 12, 2.0f);
  for (int kind = 0; kind <= 6; ++kind) {
    SCOPED_TRACE(kind);
    const YSaturator s = Configured(kind, 0.0, true, true);
    ASSERT_EQ(s.antiAliased, 1);
    YSaturatorState wholeState{}, splitState{};
    std::vector<float> whole(N), split(N);
    s.blockKernel(&s, &wholeState, input.data(), whole.data(), N);
    std::mt19937 random(static_cast<unsigned>(kind));
    for (int done = 0; done < N;) {
      // Yields 0 to 36 samples, so empty blocks occur as well; they must leave the state alone,
      // and the loop simply draws again.
      const int n = std::min(N - done, static_cast<int>(random() % 37));
      s.blockKernel(&s, &splitState, input.data() + done, split.data() + done, n);
      done += n;
    }
    // Bitwise equality means that a sample's result may not depend on whether it falls into a
    // group or into the remainder of a call.
    EXPECT_EQ(whole, split);
    EXPECT_EQ(std::memcmp(&wholeState, &splitState, sizeof wholeState), 0);
  }
}

TEST(Saturator, ProcessRampMovesTheMixPerSampleOnlyWhenItMoves) {
  YSaturator s = Configured(4, 0.2, true);
  const std::vector<float> input = Noise(64, 4, 1.5f);
  std::vector<float> ramped(64), blocked(64);
  YSaturatorState state{};
  // A step of 5e-11 counts as standing still: the mix is stored as 0.6 and the block kernel
  // handles the whole block.
  s.ProcessRamp(&state, input.data(), blocked.data(), 64, 0.6, 5e-11);
  EXPECT_EQ(s.mix, 0.6f);
  std::vector<float> expected(64);
  s.blockKernel(&s, &state, input.data(), expected.data(), 64);
  EXPECT_EQ(blocked, expected);

  s.ProcessRamp(&state, input.data(), ramped.data(), 64, 0.0, 1.0 / 64.0);
  for (int i = 0; i < 64; ++i) {
    YSaturator at = s;
    // Sample i uses the start plus i steps, so the first is at mix 0, sample 32 at 0.5 and the
    // last at 63/64, not at 1. The copy leaves the saturator under test unchanged.
    at.mix = static_cast<float>(i / 64.0);
    EXPECT_EQ(ramped[i], at.sampleFunction(&at, &state, input[i])) << i;
  }
}

TEST(SaturationKernelSelector, MapsKindsAndFlagsToTheFiveKernelsOfAGroup) {
  const auto select = SimdKernelTable::Get<KernelSlot::SaturationKernelSelector>();
  // Kinds 7 and 8 use the groups of 1 and 6.
  for (bool aa : {false, true}) {
    for (bool driven : {false, true}) {
      for (bool folded : {false, true}) {
        EXPECT_EQ(select(aa, driven, folded, 7), select(aa, driven, folded, 1));
        EXPECT_EQ(select(aa, driven, folded, 8), select(aa, driven, folded, 6));
        // The anti-aliased kernel whatever the other flags say.
        if (aa) {
          EXPECT_EQ(select(aa, driven, folded, 3), select(true, false, false, 3));
        }
      }
    }
  }
  std::vector<SaturationKernel*> seen;
  for (int kind = 0; kind <= 6; ++kind) {
    for (int variant = 0; variant < 5; ++variant) {
      // Variant 0 is the anti-aliased kernel; 1 and 2 are undriven, 3 and 4 driven, with the even
      // ones folded.
      SaturationKernel* k = variant == 0 ? select(true, false, false, kind)
                                         : select(false, variant >= 3, variant % 2 == 0, kind);
      ASSERT_NE(k, nullptr);
      // Across 7 kinds and 5 variants this demands 35 different kernels, so a table entry repeated
      // by mistake is caught.
      for (SaturationKernel* other : seen) EXPECT_NE(k, other) << kind << " " << variant;
      seen.push_back(k);
    }
  }
  // Kinds outside 0 to 8 have no kernel, whatever the flags.
  EXPECT_EQ(select(false, false, false, 9), nullptr);
  EXPECT_EQ(select(true, true, true, -1), nullptr);
}

}  // namespace

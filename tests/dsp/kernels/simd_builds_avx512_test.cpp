// The AVX-512 build of the vector kernels: its bodies against the SSE2 bodies and the scalar
// references, natively or through the shim build where the processor lacks AVX-512
// (Avx512Support.h), and the table as the AVX-512 level binds it, composites included.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "dsp/filters/YFilterSection.h"
#include "dsp/kernels/KernelReferences.h"
#include "dsp/kernels/SimdKernelTable.h"
#include "dsp/saturation/YSaturator.h"
#include "foundation/system/CPULevel.h"
#include "platform/PlatformDenormals.h"
#include "tests/dsp/kernels/Avx512Support.h"
#include "tests/dsp/kernels/BlockComparison.h"
#include "tests/dsp/kernels/GuardedInput.h"
#include "tests/dsp/kernels/KernelInputs.h"

namespace simd_builds_avx512_test {

namespace {

using S = KernelSlot;
using B = KernelBuild;

class SimdBuildsAvx512 : public testing::Test {
 protected:
  platform::DenormalGuard flushed;
};

// The slots the AVX-512 level borrows from a lower build, and the build it takes them from.
struct BorrowedSlot {
  const char* name;
  bool (*fromThatBuild)();
};

template <KernelSlot Slot>
bool BindsToAt9(KernelBuild build) {
  return BuildForSlot(Slot, 9) == build &&
         SimdKernelTable::Slot<Slot>::Candidate(BuildForSlot(Slot, 9)) == SimdKernelTable::Slot<Slot>::Candidate(build);
}

TEST(SimdBuildsAvx512Table, TheAvx512LevelBorrowsTheSlotsWithoutABodyOfItsOwnAndBindsEveryOwnBody) {
  const BorrowedSlot borrowed[] = {
      {"LinearMapFloat", [] { return BindsToAt9<S::LinearMapFloat>(B::Avx2); }},
      {"LinearMapDouble", [] { return BindsToAt9<S::LinearMapDouble>(B::Avx2); }},
      {"SectionBlockTablePrepare", [] { return BindsToAt9<S::SectionBlockTablePrepare>(B::Avx2); }},
      {"PositionRampFill", [] { return BindsToAt9<S::PositionRampFill>(B::Sse2); }},
      {"XorScrambleBytes", [] { return BindsToAt9<S::XorScrambleBytes>(B::Sse2); }},
      // Element by element through the library's power in double, as the AVX2 build evaluates it.
      {"TwoPiecePowerMapFloat", [] { return BindsToAt9<S::TwoPiecePowerMapFloat>(B::Avx2); }},
      {"TwoPiecePowerMapDouble", [] { return BindsToAt9<S::TwoPiecePowerMapDouble>(B::Avx2); }},
      // Sequential by nature: one sample's gain is the one before times the factor.
      {"ExponentialGainFloat", [] { return BindsToAt9<S::ExponentialGainFloat>(B::Sse2); }},
  };
  for (const BorrowedSlot& slot : borrowed) EXPECT_TRUE(slot.fromThatBuild()) << slot.name;
  // Every listed body is what its slot binds at level 9, and the shim build has the same list.
  int listed = 0;
  const auto own = [&]<KernelSlot Slot>(const char* name) {
    ++listed;
    EXPECT_EQ(BuildForSlot(Slot, 9), B::Avx512) << name;
    EXPECT_TRUE(HasOwnBody(Slot, B::Avx512)) << name;
    EXPECT_NE(SimdKernelTable::Slot<Slot>::Candidate(B::Avx512), SimdKernelTable::Slot<Slot>::Candidate(B::Avx2))
        << name;
#if defined(KELVORY_AVX512_SHIM)
    EXPECT_NE(ShimBody<Slot>::Get(), nullptr) << name;
#endif
  };
#define AVX512_BODY(name) own.template operator()<KernelSlot::name>(#name);
#include "dsp/kernels/avx512/Avx512BodyList.h"
#undef AVX512_BODY
  EXPECT_GT(listed, 0);
}

// The antialiased sine and rational forms that the AVX-512 level's selector hands out are the
// AVX2 build's routines.
TEST(SimdBuildsAvx512Table, TheSelectorHandsOutTheAvx2AntialiasedSineAndRationalForms) {
  SKIP_WITHOUT_AVX512();
  auto* const selector = Avx512Body<S::SaturationKernelSelector>();
  auto* const avx2 = SimdKernelTable::Slot<S::SaturationKernelSelector>::Candidate(B::Avx2);
  for (int kind : {0, 3}) {
    for (bool driven : {false, true}) {
      for (bool folded : {false, true}) {
        EXPECT_EQ(selector(true, driven, folded, kind), avx2(true, driven, folded, kind))
            << "kind " << kind << (driven ? ", driven" : "") << (folded ? ", folded" : "");
      }
    }
  }
}

void InFreshProcess(const std::function<bool()>& check) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(check() ? 0 : 1), testing::ExitedWithCode(0), "");
}

// The whole table bound as level 9 binds it, each slot holding its AVX-512 body (the shim build's
// here without AVX-512) or the body it borrows.
TEST(SimdBuildsAvx512Table, BindingTheWholeTableAtLevel9) {
  SKIP_WITHOUT_AVX512();
  InFreshProcess([] {
    if (!BindEverySlotForAvx512()) return false;
    bool all = true;
    const auto check = [&]<KernelSlot Slot>(const char* name) {
      auto* expected = SimdKernelTable::Slot<Slot>::Candidate(BuildForSlot(Slot, 9));
      if (Avx512RunHere() == Avx512Run::Shim && ShimBody<Slot>::Get() != nullptr) expected = ShimBody<Slot>::Get();
      if (SimdKernelTable::Get<Slot>() != expected) {
        std::fprintf(stderr, "slot %s holds another body\n", name);
        all = false;
      }
    };
#define CHECK_SLOT(name) check.template operator()<KernelSlot::name>(#name);
#define KERNEL_SLOT(number, name, sse2, ...) KERNEL_IF_BUILT(sse2, CHECK_SLOT)(name)
#include "dsp/kernels/KernelList.h"
#undef KERNEL_SLOT
#undef CHECK_SLOT
    return all;
  });
}

// Composites that call other slots through the table: a band cascade and a paired oversampler
// cascade, the saturator of the dynamic EQ, the silence test and the clamp of the plug-in's
// processing, the straight-line map. Their outputs one after another.
std::vector<float> RunComposites() {
  platform::DenormalGuard flushed;
  std::mt19937 random(17);
  std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
  std::vector<float> input(1031);
  for (float& v : input) v = uniform(random);
  std::vector<float> all;
  const auto keep = [&](const std::vector<float>& values) { all.insert(all.end(), values.begin(), values.end()); };

  std::vector<YFilterSection> bands(4);
  bands[0].Design(YFilterSection::Peak, 6.0, 1000.0, 48000.0, 0.7);
  bands[1].Design(YFilterSection::LowShelf, -4.0, 120.0, 48000.0, 0.7);
  bands[2].Design(YFilterSection::HighShelf, 3.0, 8000.0, 48000.0, 0.7);
  bands[3].Design(YFilterSection::Notch, 0.0, 60.0, 48000.0, 10.0);
  std::vector<YFilterSection> lowPass(10);
  for (YFilterSection& s : lowPass) s.Design(YFilterSection::LowPass, 0.0, 0.4535 * 48000.0 / 8.0, 48000.0, 0.54);
  lowPass[0].pairingAllowed = 1;
  for (std::vector<YFilterSection>* sections : {&bands, &lowPass}) {
    std::vector<YFilterSectionState> states(sections->size());
    std::vector<float> output(input.size());
    for (int done = 0, block = 0; done < static_cast<int>(input.size()); ++block) {
      const int n = std::min(block % 2 == 0 ? 256 : 7, static_cast<int>(input.size()) - done);
      SimdKernelTable::Get<S::FilterCascadeKernel>()(sections->data(), states.data(),
                                                     static_cast<int>(sections->size()), input.data() + done,
                                                     output.data() + done, n, true);
      done += n;
    }
    keep(output);
  }

  YSaturator saturator;
  saturator.Setup(0, 0.0, true, false);
  saturator.evenFactor = 0.5f;
  YSaturatorState state;
  std::vector<float> saturated(input.begin(), input.end());
  for (float& v : saturated) v *= 3.0f;
  saturator.ProcessRamp(&state, saturated.data(), saturated.data(), static_cast<int>(saturated.size()), 0.25, 0.0005);
  keep(saturated);

  std::vector<float> clamped(input.size());
  SimdKernelTable::Get<S::ClampFloat>()(clamped.data(), input.data(), static_cast<int>(input.size()), -0.5f, 0.5f);
  keep(clamped);
  const LinearCurve line{0.25, -1.5};
  std::vector<float> mapped(input.size());
  SimdKernelTable::Get<S::LinearMapFloat>()(&line, mapped.data(), input.data(), static_cast<int>(input.size()));
  keep(mapped);
  std::vector<float> quiet(input.size(), 1e-9f);
  quiet[1000] = -2e-6f;
  for (float threshold : {1e-6f, 3e-6f}) {
    all.push_back(SimdKernelTable::Get<S::AnyAboveThreshold>()(quiet.data(), 1031, threshold) ? 1.0f : 0.0f);
  }
  return all;
}

// Level 9 (with the shim build's bodies without AVX-512) against level 8, rebinding the table in
// a fresh process: the same signal within a float step or two of its scale.
TEST(SimdBuildsAvx512Table, CompositesAtLevel9FollowLevel8) {
  SKIP_WITHOUT_AVX512();
  InFreshProcess([] {
    SimdKernelTable::BindEverySlotAtLevel(8);
    const std::vector<float> avx2 = RunComposites();
    if (!BindEverySlotForAvx512()) return false;
    const std::vector<float> avx512 = RunComposites();
    if (avx2.size() != avx512.size()) return false;
    for (std::size_t i = 0; i < avx2.size(); ++i) {
      const double scale = std::max(1.0, static_cast<double>(std::fabs(avx2[i])));
      if (!std::isfinite(avx512[i]) || std::fabs(static_cast<double>(avx512[i]) - avx2[i]) / scale > 4e-7) {
        std::fprintf(stderr, "value %zu: %g at level 9, %g at level 8\n", i, avx512[i], avx2[i]);
        return false;
      }
    }
    return avx2[avx2.size() - 2] == 1.0f && avx2.back() == 0.0f;
  });
}

// The threshold test against the SSE2 body and the reference over every count and both
// alignments, with one loud sample at every place or none, and NaN never counting; the input
// against a page that cannot be read, so nothing past its end is read.
TEST_F(SimdBuildsAvx512, ThresholdTestFollowsTheSse2BodyAndReadsNothingPastItsInput) {
  SKIP_WITHOUT_AVX512();
  auto* const reaches = Avx512Body<S::AnyAboveThreshold>();
  auto* const sse2 = SimdKernelTable::Slot<S::AnyAboveThreshold>::Candidate(B::Sse2);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (int count : Counts()) {
    std::vector<float> quiet(count, 0.25f);
    for (float threshold : {0.5f, 0.25f, 0.0f, -1.0f, nan, std::numeric_limits<float>::infinity()}) {
      GuardedInput guarded(quiet);
      const bool expected = reference::AnyAboveThreshold(quiet.data(), count, threshold);
      ASSERT_EQ(sse2(quiet.data(), count, threshold), expected);
      ASSERT_EQ(reaches(guarded.AtEnd(), count, threshold), expected) << count << ", " << threshold;
    }
    for (int at = 0; at < count; at += count > 70 ? 97 : 1) {
      for (float loud : {-0.75f, 0.5f, nan, -std::numeric_limits<float>::infinity(), 1e-40f}) {
        std::vector<float> one = quiet;
        one[at] = loud;
        GuardedInput guarded(one);
        const bool expected = reference::AnyAboveThreshold(one.data(), count, 0.5f);
        ASSERT_EQ(sse2(one.data(), count, 0.5f), expected);
        ASSERT_EQ(reaches(guarded.AtEnd(), count, 0.5f), expected) << count << " at " << at << ": " << loud;
        ASSERT_EQ(reaches(one.data() + 0, count - at, 0.5f), reference::AnyAboveThreshold(one.data(), count - at, 0.5f));
      }
    }
    const std::vector<float> noise = FloatsWithSpecials(count + 1, 7 + count);
    for (float threshold : {1.9f, 1e30f, 2e30f}) {
      ASSERT_EQ(reaches(noise.data() + 1, count, threshold), sse2(noise.data() + 1, count, threshold)) << count;
    }
  }
  EXPECT_FALSE(reaches(nullptr, 0, -1.0f));
  EXPECT_FALSE(reaches(nullptr, -5, -1.0f));
}


// The element-wise kernels of one and two outputs: the AVX-512 body against the SSE2 body and the
// scalar reference over every count, both alignments, in place where the kernel allows it, with
// special values among the inputs and canaries around the outputs; bit for bit where the builds
// round the same operations, within the rounding of a fused product elsewhere (relative to the
// magnitudes the element sums); and bit for bit against the AVX2 body where there is one, whose
// passes the AVX-512 body shares.
enum class Body { Sse2, Avx2, Avx512, Reference };

// The scalar reference of a slot (only the slots whose reference is defined may be asked).
template <KernelSlot Slot>
KernelType<Slot>* ReferenceBody();
#define REFERENCE_BODY(name)                                                 \
  template <>                                                                \
  inline KernelType<KernelSlot::name>* ReferenceBody<KernelSlot::name>() {   \
    return &reference::name;                                                 \
  }
#define KERNEL_SLOT(number, name, sse2, ...) KERNEL_IF_BUILT(sse2, REFERENCE_BODY)(name)
#include "dsp/kernels/KernelList.h"
#undef KERNEL_SLOT
#undef REFERENCE_BODY

template <KernelSlot Slot>
KernelType<Slot>* Pick(Body body) {
  switch (body) {
    case Body::Sse2:
      return SimdKernelTable::Slot<Slot>::Candidate(B::Sse2);
    case Body::Avx2:
      return SimdKernelTable::Slot<Slot>::Candidate(B::Avx2);
    case Body::Avx512:
      return Avx512Body<Slot>();
    case Body::Reference:
      break;
  }
  return ReferenceBody<Slot>();
}

struct ElementRow {
  const char* name;
  bool exact;
  bool hasAvx2;
  int outputs;        // 1 or 2
  int floatsPerItem;  // 2 for complex values
  // Runs a body on (first output, second output, first input, second input, count).
  std::function<void(Body, float*, float*, const float*, const float*, int)> run;
  std::function<double(float, float)> scale;
};

// The counts of every comparison and a negative one, which each kernel takes as none.
std::vector<int> SweepCounts() {
  std::vector<int> counts = Counts();
  counts.insert(counts.begin(), -1);
  return counts;
}

std::vector<ElementRow> ElementRows() {
  const auto sum = [](float x, float y) { return std::fabs(double(x)) + std::fabs(double(y)); };
  return {
      {"NegateFloat", true, true, 1, 1, [](Body b, float* o, float*, const float*, const float*, int n) {
         Pick<S::NegateFloat>(b)(o, n); }, sum},
      {"ClampFloat", true, true, 1, 1, [](Body b, float* o, float*, const float* x, const float*, int n) {
         Pick<S::ClampFloat>(b)(o, x, n, -1.5f, 1.25f); }, sum},
      {"MultiplyAddConstFloat", false, true, 1, 1, [](Body b, float* o, float*, const float* x, const float*, int n) {
         Pick<S::MultiplyAddConstFloat>(b)(o, x, n, 0.7f); }, sum},
      {"OffsetScaleFloat", true, true, 1, 1, [](Body b, float* o, float*, const float* x, const float*, int n) {
         Pick<S::OffsetScaleFloat>(b)(o, x, n, 0.5f, -3.0f); }, sum},
      {"OffsetScaleClampFloat", true, true, 1, 1, [](Body b, float* o, float*, const float* x, const float*, int n) {
         Pick<S::OffsetScaleClampFloat>(b)(o, x, n, 0.5f, -3.0f, -2.0f, 4.0f); }, sum},
      {"ScaleOffsetFloat", false, true, 1, 1, [](Body b, float* o, float*, const float* x, const float*, int n) {
         Pick<S::ScaleOffsetFloat>(b)(o, x, n, 1.3f, 0.2f); }, [](float x, float) { return 1.3 * std::fabs(x) + 0.2; }},
      {"MixTwoFloat", false, true, 1, 1, [](Body b, float* o, float*, const float* x, const float* y, int n) {
         Pick<S::MixTwoFloat>(b)(o, x, y, n, 0.6f, -1.1f); }, [](float x, float y) { return 0.6 * std::fabs(x) + 1.1 * std::fabs(y); }},
      {"BlendIntoFloat", false, true, 1, 1, [](Body b, float* o, float*, const float* x, const float*, int n) {
         Pick<S::BlendIntoFloat>(b)(o, x, n, 0.3f, 0.9f); }, [](float x, float y) { return 0.9 * std::fabs(x) + 0.3 * std::fabs(y); }},
      {"FourthPowerFloat", true, true, 1, 1, [](Body b, float* o, float*, const float* x, const float*, int n) {
         Pick<S::FourthPowerFloat>(b)(o, x, n); }, sum},
      {"ExponentialGainFloat", true, false, 1, 1, [](Body b, float* o, float*, const float* x, const float*, int n) {
         Pick<S::ExponentialGainFloat>(b)(o, x, n, 0.999); }, sum},
      {"ScaleToPair", true, false, 2, 1, [](Body b, float* o, float* p, const float* x, const float*, int n) {
         Pick<S::ScaleToPair>(b)(o, p, x, n, -0.3f); }, sum},
      {"MultiplyAddConstToPair", true, false, 2, 1, [](Body b, float* o, float* p, const float* x, const float*, int n) {
         Pick<S::MultiplyAddConstToPair>(b)(o, p, x, n, 1.7f); }, sum},
      {"MultiplyToPair", true, false, 2, 1, [](Body b, float* o, float* p, const float* x, const float* y, int n) {
         Pick<S::MultiplyToPair>(b)(o, p, x, y, n); }, sum},
      {"MultiplyAddToPair", true, false, 2, 1, [](Body b, float* o, float* p, const float* x, const float* y, int n) {
         Pick<S::MultiplyAddToPair>(b)(o, p, x, y, n); }, sum},
      {"HalfSumDifference", true, false, 2, 1, [](Body b, float* o, float* p, const float* x, const float* y, int n) {
         Pick<S::HalfSumDifference>(b)(o, p, x, y, n); }, sum},
      {"SumDifference", true, false, 2, 1, [](Body b, float* o, float* p, const float* x, const float* y, int n) {
         Pick<S::SumDifference>(b)(o, p, x, y, n); }, sum},
      {"SumOfSquares of one channel", true, true, 1, 1, [](Body b, float* o, float*, const float* x, const float*, int n) {
         const float* channels[] = {x};
         Pick<S::SumOfSquares>(b)(o, channels, 1, n); }, sum},
      {"SumOfSquares of two channels", false, true, 1, 1, [](Body b, float* o, float*, const float* x, const float* y, int n) {
         const float* channels[] = {x, y};
         Pick<S::SumOfSquares>(b)(o, channels, 2, n); }, [](float x, float y) { return double(x) * x + double(y) * y; }},
      {"SumOfSquares of three channels", true, true, 1, 1, [](Body b, float* o, float*, const float* x, const float* y, int n) {
         // In place the output is the first channel, which no later channel may be.
         const float* channels[] = {x, y, y};
         Pick<S::SumOfSquares>(b)(o, channels, 3, n); }, sum},
      {"ScaledSumOfSquares of one channel", true, false, 1, 1, [](Body b, float* o, float*, const float* x, const float*, int n) {
         const float* channels[] = {x};
         Pick<S::ScaledSumOfSquares>(b)(o, channels, 1, n, 0.3f); }, sum},
      {"ScaledSumOfSquares of two channels", false, false, 1, 1, [](Body b, float* o, float*, const float* x, const float* y, int n) {
         const float* channels[] = {x, y};
         Pick<S::ScaledSumOfSquares>(b)(o, channels, 2, n, 0.3f); }, [](float x, float y) { return 0.6 * (double(x) * x + double(y) * y); }},
      {"ScaledSumOfSquares of three channels", true, false, 1, 1, [](Body b, float* o, float*, const float* x, const float* y, int n) {
         const float* channels[] = {x, y, y};
         Pick<S::ScaledSumOfSquares>(b)(o, channels, 3, n, -1.5f); }, sum},
      {"MultiplyConjugateComplex", false, false, 1, 2,
       [](Body b, float* o, float*, const float* x, const float* y, int n) { Pick<S::MultiplyConjugateComplex>(b)(o, x, y, n); },
       [](float x, float y) { return 4.0 * std::fabs(double(x)) * std::fabs(double(y)) + 4.0; }},
  };
}

TEST_F(SimdBuildsAvx512, ElementKernelsFollowTheSse2BodiesTheReferencesAndTheAvx2Passes) {
  SKIP_WITHOUT_AVX512();
  const bool withAvx2 = MissingForAvx2().empty();
  constexpr int Room = 2 * 1025 + 2 * Guard + 8;
  std::vector<float> storage[4][4];
  for (auto& body : storage) {
    for (auto& buffer : body) buffer.resize(Room);
  }
  for (const ElementRow& row : ElementRows()) {
    for (int count : SweepCounts()) {
      const int floats = std::max(0, count) * row.floatsPerItem;
      const std::vector<float> x = FloatsWithSpecials(floats, 3 + count);
      const std::vector<float> y = FloatsWithSpecials(floats, 5 + count);
      for (int offset : {0, 1}) {
        for (bool inPlace : {false, true}) {
          SCOPED_TRACE(testing::Message() << row.name << ", count " << count << ", offset " << offset
                                          << (inPlace ? ", in place" : ""));
          const Body bodies[] = {Body::Sse2, Body::Avx512, Body::Reference, Body::Avx2};
          float* outputs[4][2] = {};
          for (int k = 0; k < 4; ++k) {
            if (bodies[k] == Body::Avx2 && (!row.hasAvx2 || !withAvx2)) continue;
            // Buffers: the two inputs, then the two outputs (in place, the inputs themselves).
            float* in[2];
            for (int j = 0; j < 4; ++j) std::fill(storage[k][j].begin(), storage[k][j].end(), Canary);
            for (int j = 0; j < 2; ++j) {
              in[j] = storage[k][j].data() + Guard + offset;
              std::copy(j == 0 ? x.begin() : y.begin(), j == 0 ? x.end() : y.end(), in[j]);
            }
            for (int j = 0; j < 2; ++j) {
              outputs[k][j] = inPlace ? in[j] : storage[k][2 + j].data() + Guard + offset;
              // Kernels that add onto their outputs start from the other input there.
              if (!inPlace) std::copy(j == 0 ? y.begin() : x.begin(), j == 0 ? y.end() : x.end(), outputs[k][j]);
            }
            row.run(bodies[k], outputs[k][0], outputs[k][1], in[0], in[1], count);
            for (int j = 0; j < row.outputs; ++j) {
              for (int i = 1; i <= Guard; ++i) {
                ASSERT_EQ(outputs[k][j][-i], Canary);
                ASSERT_EQ(outputs[k][j][floats + i - 1], Canary);
              }
            }
          }
          for (int j = 0; j < row.outputs; ++j) {
            for (int i = 0; i < floats; ++i) {
              const float sse2 = outputs[0][j][i];
              const float avx512 = outputs[1][j][i];
              const float scalar = outputs[2][j][i];
              if (outputs[3][j] != nullptr) {
                ASSERT_TRUE(SameFloat(outputs[3][j][i], avx512)) << "element " << i << " against AVX2: " << outputs[3][j][i] << " and " << avx512;
              }
              for (float other : {sse2, scalar}) {
                if (row.exact || !std::isfinite(other)) {
                  // The reference's zeros may differ from the vector bodies' in sign.
                  const bool same = SameFloat(other, avx512) || (other == scalar && other == avx512);
                  ASSERT_TRUE(same || (!row.exact && !std::isfinite(avx512)))
                      << "output " << j << ", element " << i << ": " << other << " and " << avx512;
                } else {
                  const double scale = std::fmax(row.scale(x[i], y[i]), row.scale(x[i], x[i]));
                  ASSERT_LE(std::fabs(double(other) - avx512), 2.4e-7 * std::max(1e-30, scale))
                      << "output " << j << ", element " << i << ": " << other << " and " << avx512;
                }
              }
            }
          }
        }
      }
    }
  }
}

// The ramps: every float within a step of the SSE2 body's and the reference's (bit for bit where
// the step is a power of two, so every position is exact), the returned position the same within
// double rounding, start returned and nothing written for counts of zero or less.
TEST_F(SimdBuildsAvx512, RampsFollowTheSse2Bodies) {
  SKIP_WITHOUT_AVX512();
  struct Ramp {
    double start, step;
  };
  const Ramp ramps[] = {{0.0, 1.0}, {1.0, 0.5}, {-3.0, 0.0078125}, {0.25, 0.001}, {1e6, -0.37}, {0.1, 1e-9}};
  const LinearCurve line{0.3, -1.75};
  for (const Ramp& ramp : ramps) {
    const bool exactSteps = ramp.step == std::ldexp(1.0, std::ilogb(ramp.step)) && ramp.start == std::floor(ramp.start);
    for (int count : SweepCounts()) {
      SCOPED_TRACE(testing::Message() << "start " << ramp.start << ", step " << ramp.step << ", count " << count);
      const int n = std::max(count, 0);
      const std::vector<float> input = FloatsWithSpecials(n + 1, 11 + count);
      std::vector<float> outputs[3][4];
      double ends[3][2];
      const Body bodies[] = {Body::Sse2, Body::Avx512, Body::Reference};
      for (int k = 0; k < 3; ++k) {
        for (auto& o : outputs[k]) o.assign(n + 2, 12345.0f);
        ends[k][0] = Pick<S::RampFillFloat>(bodies[k])(outputs[k][0].data(), count, ramp.start, ramp.step);
        ends[k][1] = Pick<S::RampGainFloat>(bodies[k])(outputs[k][1].data(), input.data() + 1, count, ramp.start, ramp.step);
        std::copy(input.begin(), input.end() - 1, outputs[k][2].begin());
        Pick<S::RampGainAddFloat>(bodies[k])(outputs[k][2].data(), input.data() + 1, count, ramp.start, ramp.step);
        Pick<S::LinearRampFloat>(bodies[k])(&line, outputs[k][3].data(), ramp.start, ramp.step, count);
      }
      for (int k : {0, 2}) {
        for (int e = 0; e < 2; ++e) {
          ASSERT_NEAR(ends[1][e], ends[k][e], 1e-12 * std::max(1.0, std::fabs(ends[k][e])));
          if (count <= 0) {
            ASSERT_EQ(ends[1][e], ramp.start);
          }
        }
        for (int r = 0; r < 4; ++r) {
          ASSERT_EQ(outputs[1][r][n], outputs[k][r][n]) << "ramp " << r << ": a canary past the end";
          for (int i = 0; i < n; ++i) {
            const float a = outputs[k][r][i], b = outputs[1][r][i];
            // The scale of what the element sums: the position, times the input, plus the output.
            const double position = std::fabs(ramp.start) + std::fabs(ramp.step) * n;
            const double scale = r == 0   ? position
                                 : r == 1 ? std::fabs(input[i + 1]) * position
                                 : r == 2 ? std::fabs(input[i + 1]) * position + std::fabs(input[i])
                                          : 1.75 * position + 0.3;
            if ((exactSteps && r != 2) || !std::isfinite(a)) {
              ASSERT_TRUE(SameFloat(a, b) || (!std::isfinite(a) && !std::isfinite(b)))
                  << "ramp " << r << ", element " << i << ": " << a << " and " << b;
            } else {
              ASSERT_LE(std::fabs(double(a) - b), 4.8e-7 * std::max(1e-30, scale))
                  << "ramp " << r << ", element " << i << ": " << a << " and " << b;
            }
          }
        }
      }
    }
  }
}

// Deinterleaving and the strided gathers of the oversampler's decimation, bit for bit against the
// SSE2 bodies and the references, for every stride the builds treat apart and a few others; the
// input ends against a page that cannot be read, so nothing past its last element is read.
TEST_F(SimdBuildsAvx512, DeinterleavingAndStridedGathersReadOnlyTheirElements) {
  SKIP_WITHOUT_AVX512();
  for (int count : SweepCounts()) {
    const int n = std::max(count, 0);
    const std::vector<float> values = FloatsWithSpecials(n, 13 + count);
    GuardedInput guarded(values);
    std::vector<float> outputs[3][2];
    const Body bodies[] = {Body::Sse2, Body::Avx512, Body::Reference};
    for (int k = 0; k < 3; ++k) {
      outputs[k][0].assign(n / 2 + 2, 12345.0f);
      outputs[k][1].assign(n / 2 + 2, 12345.0f);
      Pick<S::DeinterleavePairs>(bodies[k])(outputs[k][0].data(), outputs[k][1].data(), guarded.AtEnd(), count);
    }
    for (int k : {0, 2}) {
      for (int j = 0; j < 2; ++j) {
        ASSERT_EQ(std::memcmp(outputs[k][j].data(), outputs[1][j].data(), outputs[k][j].size() * sizeof(float)), 0)
            << "deinterleaving " << count << " floats, output " << j;
      }
    }
    for (int stride : {1, 2, 3, 4, 8, 16, 32, 64, 128, 256, 7}) {
      if (count > 300 && stride > 8) continue;
      const int length = n == 0 ? 0 : (n - 1) * stride + 1;
      GuardedInput input(FloatsWithSpecials(length, 17 + count + stride));
      const std::vector<float> start = FloatsWithSpecials(n + 1, 19 + count);
      std::vector<float> results[3][2];
      for (int k = 0; k < 3; ++k) {
        results[k][0].assign(n + 1, 12345.0f);
        results[k][1] = start;
        Pick<S::GatherStrided>(bodies[k])(results[k][0].data(), input.AtEnd(), count, stride);
        Pick<S::AccumulateStrided>(bodies[k])(results[k][1].data(), input.AtEnd(), count, stride);
      }
      for (int k : {0, 2}) {
        for (int j = 0; j < 2; ++j) {
          for (int i = 0; i <= n; ++i) {
            ASSERT_TRUE(SameFloat(results[k][j][i], results[1][j][i]))
                << (j == 0 ? "gather" : "accumulate") << " of " << count << " at stride " << stride << ", element "
                << i << ": " << results[k][j][i] << " and " << results[1][j][i];
          }
        }
      }
    }
  }
}

// The stereo width and balance: bit for bit the AVX2 body (whose matrix and 8-lane loop it shares),
// the SSE2 body within the reciprocal-square-root estimate's error after its Newton step, over
// every count, in place and not, with and without per-sample gains and accumulation; and the
// matrix's identities: width 1 copies, −1 swaps, 0 gives the mono sum at 1/√2, balance ½ moves half
// of the first channel into the second.
TEST_F(SimdBuildsAvx512, StereoImageFollowsTheAvx2AndSse2Bodies) {
  SKIP_WITHOUT_AVX512();
  const bool withAvx2 = MissingForAvx2().empty();
  struct Setting {
    float gain, balance, width;
  };
  const Setting settings[] = {{1.0f, 0.0f, 1.0f}, {0.8f, 0.5f, 1.0f},  {1.2f, -0.3f, 0.4f},
                              {1.0f, 0.0f, -1.0f}, {0.5f, 1.0f, 2.0f}, {1.0f, 0.0f, 0.0f}};
  for (const Setting& setting : settings) {
    for (int count : SweepCounts()) {
      const int n = std::max(count, 0);
      const std::vector<float> x = FloatsWithSpecials(n, 23 + count), y = FloatsWithSpecials(n, 29 + count);
      const std::vector<float> gains = FloatsWithSpecials(n, 31 + count);
      for (int mode = 0; mode < 8; ++mode) {
        const bool add = (mode & 1) != 0, withGains = (mode & 2) != 0, inPlace = (mode & 4) != 0;
        SCOPED_TRACE(testing::Message() << "gain " << setting.gain << ", balance " << setting.balance << ", width "
                                        << setting.width << ", count " << count << (add ? ", adding" : "")
                                        << (withGains ? ", gains" : "") << (inPlace ? ", in place" : ""));
        std::vector<float> out[3][2], in[3][2];
        const Body bodies[] = {Body::Sse2, Body::Avx512, Body::Avx2};
        for (int k = 0; k < 3; ++k) {
          if (k == 2 && !withAvx2) continue;
          in[k][0] = x;
          in[k][1] = y;
          out[k][0] = y;
          out[k][1] = x;
          float* first = inPlace ? in[k][0].data() : out[k][0].data();
          float* second = inPlace ? in[k][1].data() : out[k][1].data();
          Pick<S::StereoWidthBalance>(bodies[k])(first, second, in[k][0].data(), in[k][1].data(), count, setting.gain,
                                                 setting.balance, setting.width, add, withGains ? gains.data() : nullptr);
          if (inPlace) {
            out[k][0] = in[k][0];
            out[k][1] = in[k][1];
          }
        }
        for (int j = 0; j < 2; ++j) {
          for (int i = 0; i < n; ++i) {
            const float sse2 = out[0][j][i], avx512 = out[1][j][i];
            if (withAvx2) {
              ASSERT_TRUE(SameFloat(out[2][j][i], avx512)) << "output " << j << ", element " << i;
            }
            const double g = withGains ? std::fabs(gains[i]) : 1.0;
            // What an added output started from: the other channel apart, its own input in place.
            const float before = (j == 0) == inPlace ? x[i] : y[i];
            const double scale = 4.0 * std::max(1.0f, setting.gain) * g * (std::fabs(x[i]) + std::fabs(y[i])) +
                                 (add ? std::fabs(before) : 0.0);
            if (!std::isfinite(sse2) || !std::isfinite(scale)) continue;
            ASSERT_LE(std::fabs(double(sse2) - avx512), 2e-6 * std::max(1e-30, scale))
                << "output " << j << ", element " << i << ": " << sse2 << " and " << avx512;
          }
        }
      }
    }
  }
  // The identities, on ordinary samples.
  std::vector<float> left(37), right(37);
  for (int i = 0; i < 37; ++i) {
    left[i] = std::sin(0.3f * i);
    right[i] = std::cos(0.7f * i);
  }
  auto* const mix = Avx512Body<S::StereoWidthBalance>();
  const auto run = [&](float gain, float balance, float width, std::vector<float>& a, std::vector<float>& b) {
    a.assign(37, 0.0f);
    b.assign(37, 0.0f);
    mix(a.data(), b.data(), left.data(), right.data(), 37, gain, balance, width, false, nullptr);
  };
  std::vector<float> a, b;
  for (int i = 0; i < 37; ++i) {
    run(1.0f, 0.0f, 1.0f, a, b);
    EXPECT_NEAR(a[i], left[i], 1e-6);
    EXPECT_NEAR(b[i], right[i], 1e-6);
    run(1.0f, 0.0f, -1.0f, a, b);
    EXPECT_NEAR(a[i], right[i], 1e-6);
    EXPECT_NEAR(b[i], left[i], 1e-6);
    run(1.0f, 0.0f, 0.0f, a, b);
    EXPECT_NEAR(a[i], (left[i] + right[i]) * 0.70710677f, 1e-6);
    EXPECT_NEAR(b[i], (left[i] + right[i]) * 0.70710677f, 1e-6);
    run(1.0f, 0.5f, 1.0f, a, b);
    EXPECT_NEAR(a[i], 0.5f * left[i], 1e-6);
    EXPECT_NEAR(b[i], right[i] + 0.5f * left[i], 1e-6);
  }
}

// The special values by their bits: negation flips the sign bit of NaN, of the infinities and of
// the zeros; the clamp turns a NaN into its upper limit, as the SSE2 body does, and keeps ±0.
TEST_F(SimdBuildsAvx512, SpecialValuesKeepTheirBits) {
  SKIP_WITHOUT_AVX512();
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  const std::vector<float> specials = {nan, -nan, inf, -inf, 0.0f, -0.0f, 1e-40f, -1e-40f, 3.0f, -3.0f,
                                       nan, 0.0f, -0.0f, inf, nan, -inf, 2.0f};
  for (int count : {1, 16, 17}) {
    std::vector<float> negated(specials.begin(), specials.begin() + count);
    Avx512Body<S::NegateFloat>()(negated.data(), count);
    std::vector<float> clamped(count), sse2(count);
    Avx512Body<S::ClampFloat>()(clamped.data(), specials.data(), count, -1.0f, 1.0f);
    SimdKernelTable::Slot<S::ClampFloat>::Candidate(B::Sse2)(sse2.data(), specials.data(), count, -1.0f, 1.0f);
    for (int i = 0; i < count; ++i) {
      std::uint32_t before, after;
      std::memcpy(&before, &specials[i], sizeof before);
      std::memcpy(&after, &negated[i], sizeof after);
      EXPECT_EQ(after, before ^ 0x80000000u) << specials[i];
      EXPECT_EQ(std::memcmp(&clamped[i], &sse2[i], sizeof(float)), 0) << specials[i] << ": " << clamped[i];
      if (std::isnan(specials[i])) {
        EXPECT_EQ(clamped[i], 1.0f);
      }
    }
  }
}

}  // namespace

}  // namespace simd_builds_avx512_test

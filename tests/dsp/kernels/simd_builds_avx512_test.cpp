// The AVX-512 build of the vector kernels: its bodies against the SSE2 bodies and the scalar
// references, natively or through the shim build where the processor lacks AVX-512
// (Avx512Support.h), and the table as the AVX-512 level binds it, composites included.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
#include "tests/dsp/kernels/GuardedInput.h"

namespace simd_builds_avx512_test {

namespace {

using S = KernelSlot;
using B = KernelBuild;

class SimdBuildsAvx512 : public testing::Test {
 protected:
  platform::DenormalGuard flushed;
};

// Counts that reach every group and tail of the 16-, 8- and 4-lane steps.
std::vector<int> Counts() {
  std::vector<int> counts;
  for (int n = 0; n <= 67; ++n) counts.push_back(n);
  for (int n : {255, 256, 257}) counts.push_back(n);
  for (int n = 1000; n <= 1025; ++n) counts.push_back(n);
  return counts;
}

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

TEST(SimdBuildsAvx512Table, TheAvx512LevelBorrowsFiveSlotsAndBindsEveryOwnBody) {
  const BorrowedSlot borrowed[] = {
      {"LinearMapFloat", [] { return BindsToAt9<S::LinearMapFloat>(B::Avx2); }},
      {"LinearMapDouble", [] { return BindsToAt9<S::LinearMapDouble>(B::Avx2); }},
      {"SectionBlockTablePrepare", [] { return BindsToAt9<S::SectionBlockTablePrepare>(B::Avx2); }},
      {"PositionRampFill", [] { return BindsToAt9<S::PositionRampFill>(B::Sse2); }},
      {"XorScrambleBytes", [] { return BindsToAt9<S::XorScrambleBytes>(B::Sse2); }},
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

std::vector<float> FloatsWithSpecials(int count, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> uniform(-2.0f, 2.0f);
  std::vector<float> values(count);
  for (float& v : values) v = uniform(random);
  const float specials[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(), 0.0f, -0.0f, 1e-40f, -1e-40f, 1e30f, -1e30f};
  for (int k = 0; k < 9 && k < count; ++k) values[random() % count] = specials[k];
  return values;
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

}  // namespace

}  // namespace simd_builds_avx512_test

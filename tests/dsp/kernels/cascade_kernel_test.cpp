// The SSE2 filter-cascade kernel against an independent direct-form cascade, cut into blocks in
// every way, in the plain and the pair form.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "dsp/filters/YFilterSection.h"
#include "dsp/kernels/SimdKernelTable.h"
#include "support/AllocationCounter.h"

namespace cascade_kernel_test {

namespace {

// Design receives this rate in Designed and in the allocation test's redesign, so the highest
// frequency used, 15000 Hz, stays below half of it, 24000 Hz.
constexpr double Rate = 48000.0;
// Blocks of 7, 255 and 256 do not divide this length, so those cuts end in a shorter block of 4,
// 195 and 184 samples. Blocks of 1, 8 and 1000 divide it evenly.
constexpr int Length = 3000;

// Taken by build name rather than through Get, so the tests call the SSE2 body directly.
KernelType<KernelSlot::FilterCascadeKernel>* const Cascade =
    SimdKernelTable::Slot<KernelSlot::FilterCascadeKernel>::Candidate(KernelBuild::Sse2);

// Design wants the rate between the frequency and q, while the rows in Sections leave it out.
YFilterSection Designed(int type, double gain, double frequency, double q) {
  YFilterSection s;
  s.Design(type, gain, frequency, Rate, q);
  return s;
}

// Ten sections of an equalizer, the first allowing pairs.
std::vector<YFilterSection> Sections(int count) {
  // The order matters because the tests take a prefix of this list: three sections are a peak, a
  // high shelf and a low-pass, and the 40 Hz high-pass at index 5 takes part only with a count of
  // at least six.
  std::vector<YFilterSection> all = {
      Designed(YFilterSection::Peak, 6.0, 1000.0, 0.7),      Designed(YFilterSection::HighShelf, -4.0, 5000.0, 0.9),
      Designed(YFilterSection::LowPass, 0.0, 9000.0, 0.7),   Designed(YFilterSection::LowShelf, 3.0, 200.0, 0.7),
      Designed(YFilterSection::Peak, -5.0, 3000.0, 2.0),     Designed(YFilterSection::HighPass, 0.0, 40.0, 0.7),
      Designed(YFilterSection::BandPass, 0.0, 2500.0, 0.5),  Designed(YFilterSection::Peak, 2.0, 12000.0, 1.0),
      Designed(YFilterSection::AllPass, 0.0, 700.0, 0.5),    Designed(YFilterSection::LowPass6, 0.0, 15000.0, 0.7)};
  // A count of up to ten cuts the list. A larger one would append sections that were never
  // designed.
  all.resize(count);
  // One flag on section 0 speaks for the whole cascade, so the later pairs need none of their own.
  // The check keeps a count of 0 from indexing an empty vector.
  if (count > 0) all[0].pairingAllowed = 1;
  return all;
}

// The seed fixes the sequence, so a failing sample number comes up again on the next run. Values
// lie between -1 and 1.
std::vector<float> Noise(int count, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
  std::vector<float> values(count);
  for (float& value : values) value = uniform(random);
  return values;
}

// Direct form I, one section after the other, all in double.
std::vector<double> Reference(const std::vector<YFilterSection>& sections, const std::vector<float>& input,
                              std::vector<YFilterSectionState>& states) {
  // Widening float to double is exact, so the reference starts from the same input as the kernel.
  // The states are updated in place, and there must be at least one for each section.
  std::vector<double> y(input.begin(), input.end());
  for (std::size_t k = 0; k < sections.size(); ++k) {
    const YFilterSection& f = sections[k];
    YFilterSectionState& s = states[k];
    for (double& v : y) {
      // The feedback terms are added, so c1 and c2 already carry their sign.
      const double out = f.b0 * v + f.b1 * s.x1 + f.b2 * s.x2 + f.c1 * s.y1 + f.c2 * s.y2;
      // The braces follow the field order y1, x1, y2, x2. The right side is built from the old
      // state before it is assigned, so the previous y1 and x1 move into y2 and x2. This has to
      // come before v is overwritten with the output.
      s = {out, v, s.y1, s.x1};
      v = out;
    }
  }
  return y;
}

struct Result {
  std::vector<float> output;
  std::vector<YFilterSectionState> states;
};

// The input through a fresh copy of the sections, in blocks of the given lengths (repeated).
Result RunInBlocks(const std::vector<YFilterSection>& designed, const std::vector<float>& input,
                const std::vector<int>& blocks, bool allowPairs) {
  // The kernel writes its pairing marks into the sections, so each run works on its own copy and
  // leaves the caller's design as it was.
  std::vector<YFilterSection> sections = designed;
  Result run{std::vector<float>(input.size()), std::vector<YFilterSectionState>(designed.size())};
  const int count = static_cast<int>(sections.size());
  std::size_t block = 0;
  for (int done = 0; done < static_cast<int>(input.size());) {
    // The lengths repeat until the input is used up and the last one is cut to what remains: with
    // blocks of 7, 428 calls cover 2996 samples and the last gets 4. The list must not be empty
    // and needs a positive length, or the loop would not end.
    const int n = std::min(blocks[block++ % blocks.size()], static_cast<int>(input.size()) - done);
    // Sections and states carry over from call to call. That memory is what makes the blocks join
    // into one signal.
    Cascade(sections.data(), run.states.data(), count, input.data() + done, run.output.data() + done, n, allowPairs);
    done += n;
  }
  return run;
}

// The output is float: two runs that round differently in double may land one float step apart.
bool WithinOneFloatStep(float a, float b) {
  // Equal values pass first, which also covers zeros of opposite sign. A NaN on either side fails
  // both comparisons, so it cannot slip through.
  return a == b || std::nextafter(a, b) == b;
}

double StateScale(const std::vector<YFilterSectionState>& states) {
  // The tiny start value keeps the limit above zero when the states are all zero.
  double scale = 1e-300;
  for (const YFilterSectionState& s : states) {
    scale = std::max({scale, std::fabs(s.x1), std::fabs(s.x2), std::fabs(s.y1), std::fabs(s.y2)});
  }
  return scale;
}

void ExpectSameStates(const std::vector<YFilterSectionState>& a, const std::vector<YFilterSectionState>& b,
                      double tolerance) {
  // The limit is relative to the largest magnitude anywhere in b, not to each value, so a tiny
  // state beside a large one is not held to its own size. With a largest value of 2 and a
  // tolerance of 1e-12 it is 2e-12. b must have at least as many entries as a.
  const double limit = tolerance * StateScale(b);
  for (std::size_t k = 0; k < a.size(); ++k) {
    EXPECT_NEAR(a[k].x1, b[k].x1, limit) << "state " << k;
    EXPECT_NEAR(a[k].x2, b[k].x2, limit) << "state " << k;
    EXPECT_NEAR(a[k].y1, b[k].y1, limit) << "state " << k;
    EXPECT_NEAR(a[k].y2, b[k].y2, limit) << "state " << k;
  }
}

struct Split {
  std::string name;
  std::vector<int> blocks;
};

std::vector<Split> Splits() {
  // The fixed seed makes the random cut the same in every run. If the forty lengths add up to less
  // than the input, RunInBlocks starts over from the first.
  std::mt19937 random(5);
  std::uniform_int_distribution<int> length(1, 700);
  std::vector<int> randomBlocks(40);
  for (int& n : randomBlocks) n = length(random);
  return {{"1", {1}},     {"7", {7}},     {"8", {8}}, {"255", {255}}, {"256", {256}}, {"1000", {1000}},
          {"random", randomBlocks}};
}

TEST(FilterCascadeKernel, GivesTheSameSignalHoweverTheBlocksAreCut) {
  const std::vector<float> input = Noise(Length, 17);
  // With pairs, the odd counts 1 and 3 leave a last section without a partner, so the pair path
  // and the single path both run.
  for (int count : {1, 2, 3, 10}) {
    const std::vector<YFilterSection> sections = Sections(count);
    for (bool pairs : {false, true}) {
      const Result whole = RunInBlocks(sections, input, {Length}, pairs);
      for (const Split& split : Splits()) {
        SCOPED_TRACE(testing::Message() << count << " sections, " << (pairs ? "pairs" : "plain") << ", blocks of "
                                        << split.name);
        const Result cut = RunInBlocks(sections, input, split.blocks, pairs);
        for (int i = 0; i < Length; ++i) {
          ASSERT_TRUE(WithinOneFloatStep(cut.output[i], whole.output[i]))
              << "sample " << i << ": " << cut.output[i] << " and " << whole.output[i];
        }
        // A pair's fourth-order recursion is less well conditioned than two biquads, more so
        // with poles near z = 1 (the 40 Hz high-pass), so its memory is held to a looser bound.
        // The four-sample steps of the AVX2 sections round a few times more than the
        // two-sample steps of the SSE2 ones against the per-sample path.
        ExpectSameStates(cut.states, whole.states, pairs ? 1e-10 : 2e-12);
      }
    }
  }
}

TEST(FilterCascadeKernel, PlainFormFollowsTheDirectFormAndPairsFollowThePlainForm) {
  const std::vector<float> input = Noise(Length, 23);
  for (int count : {1, 2, 3, 4, 10}) {
    SCOPED_TRACE(testing::Message() << count << " sections");
    const std::vector<YFilterSection> sections = Sections(count);
    std::vector<YFilterSectionState> referenceStates(count);
    const std::vector<double> expected = Reference(sections, input, referenceStates);
    const Result plain = RunInBlocks(sections, input, {Length}, false);
    const Result paired = RunInBlocks(sections, input, {Length}, true);
    for (int i = 0; i < Length; ++i) {
      // The reference is rounded to float before the comparison, since the kernel's output has
      // been rounded too.
      ASSERT_TRUE(WithinOneFloatStep(plain.output[i], static_cast<float>(expected[i]))) << "sample " << i;
      // The relative part is about two float epsilons, and the 1e-9 covers samples close to zero.
      // For a sample of 0.5 the bound is 1.26e-7.
      ASSERT_NEAR(paired.output[i], plain.output[i], 1e-9 + 2.5e-7 * std::fabs(plain.output[i])) << "sample " << i;
    }
    ExpectSameStates(plain.states, referenceStates, 1e-12);
    // A pair keeps its own output where the plain form keeps the second section's.
    const double scale = StateScale(plain.states);
    // The step of two visits the first section of each pair, and the condition skips a last one
    // without a partner: a count of 3 checks only k = 0. At a count of 4 the pair (2, 3) is
    // checked although only section 0 carries the flag.
    for (int k = 0; k + 1 < count; k += 2) {
      EXPECT_NEAR(paired.states[k].y1, plain.states[k + 1].y1, 1e-9 * scale) << "pair " << k;
      EXPECT_NEAR(paired.states[k].y2, plain.states[k + 1].y2, 1e-9 * scale) << "pair " << k;
      // A pair and its first section receive the same input, so x1 is compared at the same index,
      // unlike y1 and y2.
      EXPECT_NEAR(paired.states[k].x1, plain.states[k].x1, 1e-9 * scale) << "pair " << k;
    }
  }
}

struct CountRow {
  int sections;
  int samples;
};

// GoogleTest finds this by argument-dependent lookup, so PrintToString gives readable text in the
// trace.
void PrintTo(const CountRow& row, std::ostream* os) {
  *os << row.sections << " sections, " << row.samples << " samples";
}

TEST(FilterCascadeKernel, WritesExactlyTheSamplesAsked) {
  // Far outside the noise and exactly representable as a float, so an untouched element can be
  // compared for equality.
  constexpr float Sentinel = 1234.5f;
  const CountRow rows[] = {{3, 0}, {0, 0}, {3, 7}, {3, 8}, {3, 259}, {3, 600}, {10, 259}, {1, 7}};
  // Ten samples longer than the largest row, so each row leaves sentinels behind its last sample.
  const std::vector<float> input = Noise(610, 29);
  for (const CountRow& row : rows) {
    for (bool pairs : {false, true}) {
      SCOPED_TRACE(testing::PrintToString(row) + (pairs ? ", pairs" : ", plain"));
      std::vector<YFilterSection> sections = Sections(row.sections);
      std::vector<YFilterSectionState> states(row.sections);
      std::vector<float> output(input.size(), Sentinel);
      Cascade(sections.data(), states.data(), row.sections, input.data(), output.data(), row.samples, pairs);
      const std::vector<float> head(input.begin(), input.begin() + row.samples);
      std::vector<YFilterSectionState> referenceStates(row.sections);
      // The reference gets a fresh design and fresh states, since the kernel has already changed
      // the ones it was given.
      const std::vector<double> expected = Reference(Sections(row.sections), head, referenceStates);
      for (int i = 0; i < row.samples; ++i) {
        ASSERT_NEAR(output[i], expected[i], 1e-9 + 2.5e-7 * std::fabs(expected[i])) << "sample " << i;
      }
      for (std::size_t i = row.samples; i < output.size(); ++i) ASSERT_EQ(output[i], Sentinel) << "sample " << i;
    }
  }
}

TEST(FilterCascadeKernel, WithoutSectionsCopiesOrLeavesTheBuffer) {
  const std::vector<float> input = Noise(300, 31);
  std::vector<float> apart(300, 0.0f);
  // With a count of 0 the section and state pointers may be null, and the input is copied bit for
  // bit in value.
  Cascade(nullptr, nullptr, 0, input.data(), apart.data(), 300, true);
  EXPECT_EQ(apart, input);
  std::vector<float> inPlace = input;
  Cascade(nullptr, nullptr, 0, inPlace.data(), inPlace.data(), 300, true);
  EXPECT_EQ(inPlace, input);
  std::vector<float> untouched(300, 5.0f);
  // A negative section count with no samples must return without writing.
  Cascade(nullptr, nullptr, -1, input.data(), untouched.data(), 0, true);
  EXPECT_EQ(untouched, std::vector<float>(300, 5.0f));
}

// Five sections leave the last one unpaired and 1003 samples leave an odd remainder. Each call has
// its own sections and states because the kernel changes both, and the outputs must match exactly.
TEST(FilterCascadeKernel, InPlaceEqualsSeparateBuffers) {
  const std::vector<float> input = Noise(1003, 37);
  for (bool pairs : {false, true}) {
    std::vector<YFilterSection> a = Sections(5);
    std::vector<YFilterSection> b = Sections(5);
    std::vector<YFilterSectionState> sa(5);
    std::vector<YFilterSectionState> sb(5);
    std::vector<float> apart(input.size());
    std::vector<float> inPlace = input;
    Cascade(a.data(), sa.data(), 5, input.data(), apart.data(), 1003, pairs);
    Cascade(b.data(), sb.data(), 5, inPlace.data(), inPlace.data(), 1003, pairs);
    EXPECT_EQ(inPlace, apart) << (pairs ? "pairs" : "plain");
  }
}

TEST(FilterCascadeKernel, PairsOnlyWhereTheFirstSectionAllowsThem) {
  const std::vector<float> input = Noise(600, 41);
  // Three sections: (0, 1) as a pair, section 2 alone.
  std::vector<YFilterSection> three = Sections(3);
  std::vector<YFilterSectionState> states(3);
  std::vector<float> output(600);
  Cascade(three.data(), states.data(), 3, input.data(), output.data(), 600, true);
  // The mark sits on the first section of a pair. Section 2 has no partner, so its mark stays 0.
  EXPECT_EQ(three[0].pairCombined, 1);
  EXPECT_EQ(three[2].pairCombined, 0);
  EXPECT_EQ(three[0].pairFormInUse, 1);

  // Without the flag on the first section the plain form runs even when pairs are allowed.
  std::vector<YFilterSection> unflagged = Sections(4);
  unflagged[0].pairingAllowed = 0;
  const Result allowed = RunInBlocks(unflagged, input, {600}, true);
  const Result plain = RunInBlocks(unflagged, input, {600}, false);
  EXPECT_EQ(allowed.output, plain.output);
}

TEST(FilterCascadeKernel, ChangingTheFormStartsFromSilence) {
  const std::vector<float> input = Noise(512, 43);
  std::vector<YFilterSection> sections = Sections(4);
  std::vector<YFilterSectionState> states(4);
  std::vector<float> output(256);
  Cascade(sections.data(), states.data(), 4, input.data(), output.data(), 256, true);
  // This call overwrites the output of the first one, so the buffer ends up with the second half
  // alone. The two forms keep different values in y1 and y2, so memory left by the pairs would be
  // misread by the plain form.
  Cascade(sections.data(), states.data(), 4, input.data() + 256, output.data(), 256, false);
  const std::vector<float> second(input.begin() + 256, input.end());
  const Result fresh = RunInBlocks(Sections(4), second, {256}, false);
  EXPECT_EQ(output, fresh.output);
}

TEST(FilterCascadeKernel, ANonFiniteSampleDoesNotPoisonThePairs) {
  std::vector<float> input = Noise(1024, 47);
  input[100] = std::numeric_limits<float>::quiet_NaN();
  input[300] = std::numeric_limits<float>::infinity();
  for (bool pairs : {false, true}) {
    // The lengths 256 and 3 alternate, so the NaN at 100 falls in the first call and the infinity
    // at 300 in the third, which covers samples 259 to 514.
    const Result run = RunInBlocks(Sections(4), input, {256, 3}, pairs);
    for (int i = 0; i < 1024; ++i) ASSERT_TRUE(std::isfinite(run.output[i])) << "sample " << i;
  }
}

TEST(FilterCascadeKernel, ProcessingADesignedCascadeAllocatesNothing) {
  if (!AllocationCounter::kAvailable) GTEST_SKIP() << "needs the sanitizer allocator";
  const std::vector<float> input = Noise(1000, 53);
  std::vector<float> output(1000);
  // Binds every slot the cascade calls before anything is counted.
  RunInBlocks(Sections(3), input, {5, 300}, true);

  std::vector<YFilterSection> sections = Sections(10);
  std::vector<YFilterSectionState> states(10);
  // The buffers are set up before the counter, since their own allocations would otherwise be
  // counted.
  YFilterSectionPairState pairState;
  std::vector<double> samples(input.begin(), input.end());
  AllocationCounter counter;
  for (int n : {1000, 7, 259}) {
    Cascade(sections.data(), states.data(), 10, input.data(), output.data(), n, true);
    Cascade(sections.data(), states.data(), 10, input.data(), output.data(), n, false);
    YFilterSection::ProcessChainPerSample(sections.data(), states.data(), 10, input.data(), output.data(), n, true);
    YFilterSection::ProcessChainPerSample(sections.data(), states.data(), 10, input.data(), output.data(), n, false);
  }
  // A redesign between blocks must not allocate either, nor may the call that follows it.
  sections[2].Design(YFilterSection::Peak, 1.0, 500.0, Rate, 1.0);
  Cascade(sections.data(), states.data(), 10, input.data(), output.data(), 1000, true);
  // Runs after a paired call on the same sections, so it uses the pair held in section 0.
  SimdKernelTable::Get<KernelSlot::SectionPairProcessDouble>()(&sections[0].pair, &pairState, samples.data(), 1000);
  EXPECT_EQ(counter.GetCount(), 0);
}

}  // namespace

}  // namespace cascade_kernel_test

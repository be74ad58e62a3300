#include "dsp/filters/SectionPassThrough.h"

#include <gtest/gtest.h>

#include <vector>

#include "dsp/kernels/SimdKernelTable.h"

namespace section_pass_through_test {

namespace {

constexpr double kRate = 48000.0;

TEST(SectionPassThrough, OnlyDesignsOfResponseOneAreIdentities) {
  struct Case {
    std::int32_t type;
    double gain;
    bool identity;
  };
  const Case cases[] = {
      {YFilterSection::Peak, 0.0, true},       {YFilterSection::PeakAnalog, 0.0, true},
      {YFilterSection::LowShelf, 0.0, true},   {YFilterSection::HighShelf, 0.0, true},
      {YFilterSection::Peak, 0.01, false},     {YFilterSection::LowShelf, -0.01, false},
      {YFilterSection::HighPass, 0.0, false},  {YFilterSection::AllPass, 0.0, false},
      {YFilterSection::Notch, 0.0, false},     {YFilterSection::LowPass6, 0.0, false},
  };
  for (const Case& c : cases) {
    for (double frequency : {20.0, 1000.0, 20000.0}) {
      YFilterSection section;
      section.Design(c.type, c.gain, frequency, kRate, 0.7);
      EXPECT_EQ(IsIdentitySection(section), c.identity) << c.type << " " << c.gain << " dB at " << frequency;
    }
  }
}

// A 0 dB section passes a block only once its memory is that of the identity: a section just
// moved to 0 dB from a boost runs until the boost's tail has gone, and then the memory it is left
// with continues the section's own output when its gain moves again.
TEST(SectionPassThrough, PassesOnlyASettledSectionAndLeavesItsMemoryExact) {
  std::vector<float> in(512);
  for (std::size_t i = 0; i < in.size(); ++i) in[i] = static_cast<float>(((i * 7919) % 1000) / 1000.0 - 0.5);
  auto* kernel = SimdKernelTable::Get<KernelSlot::SectionProcessFloat>();
  YFilterSection boost;
  boost.Design(YFilterSection::Peak, 12.0, 100.0, kRate, 2.0);
  YFilterSection flat;
  flat.Design(YFilterSection::Peak, 0.0, 100.0, kRate, 2.0);
  YFilterSectionState state;
  std::vector<float> out(in.size());
  kernel(&boost, &state, in.data(), out.data(), 512);
  const YFilterSectionState ringing = state;
  EXPECT_FALSE(PassSectionThrough(flat, state, in.data(), 512));
  EXPECT_EQ(state.y1, ringing.y1);
  EXPECT_FALSE(PassSectionThrough(boost, state, in.data(), 512));

  YFilterSectionState settled;
  ASSERT_TRUE(PassSectionThrough(flat, settled, in.data(), 512));
  EXPECT_EQ(settled.x1, in[511]);
  EXPECT_EQ(settled.y1, in[511]);
  EXPECT_EQ(settled.x2, in[510]);
  EXPECT_EQ(settled.y2, in[510]);
  // The kernel at 0 dB over the same block leaves the same memory to within its rounding.
  YFilterSectionState run;
  kernel(&flat, &run, in.data(), out.data(), 512);
  EXPECT_NEAR(run.y1, settled.y1, 1e-12);
  EXPECT_NEAR(run.y2, settled.y2, 1e-12);
  // A block of one sample moves the older input down.
  ASSERT_TRUE(PassSectionThrough(flat, settled, in.data(), 1));
  EXPECT_EQ(settled.x2, in[511]);
  EXPECT_EQ(settled.x1, in[0]);
}

}  // namespace

}  // namespace section_pass_through_test

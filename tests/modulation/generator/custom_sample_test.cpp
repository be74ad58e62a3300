/*
 * Loads buffers of several lengths as a generator's custom sample and checks the level of the
 * stored 8192-sample period. An empty buffer must raise a YException and leave the earlier sample
 * loaded, until ClearCustomSample drops it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "foundation/system/YException.h"
#include "modulation/generator/YSignalGenerator.h"

namespace {

float PeakOfPeriod(const float* x) {
  float p = 0.0f;
  for (int i = 0; i < 8192; ++i) p = std::max(p, std::fabs(x[i]));
  return p;
}

}  // namespace

TEST(CustomSample, LoudSamplesAreHalvedQuietOnesKept) {
  const struct {
    int frames;
    float peak;
    float expected;
  } rows[] = {{8192, 0.5f, 0.5f}, {8192, 2.0f, 1.0f}, {1000, 0.5f, 0.5f}, {20000, 2.0f, 1.0f}, {1, 0.25f, 0.25f}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.frames);
    YSignalGenerator g;
    YSampleBuffer buffer;
    buffer.Allocate(1, row.frames);
    float* x = buffer.GetChannel(0);
    // The largest value sits at index 0, and the odd samples are half as large and negative, so
    // both the peak and the first stored sample must equal the expected level.
    for (int i = 0; i < row.frames; ++i) x[i] = row.peak * (i % 2 == 0 ? 1.0f : -0.5f);
    g.LoadCustomSample(buffer);
    EXPECT_TRUE(g.Custom.SamplePresent);
    EXPECT_FLOAT_EQ(PeakOfPeriod(g.Custom.Sample), row.expected);
    EXPECT_FLOAT_EQ(g.Custom.Sample[0], row.expected);
    // Only a buffer of 8192 frames maps sample to sample. The factors 1 and 0.5 are exact in
    // floating point, so equality can be asked for.
    if (row.frames == 8192) {
      for (int i = 0; i < 8192; ++i) ASSERT_EQ(g.Custom.Sample[i], x[i] * (row.expected / row.peak)) << i;
    }
  }
}

TEST(CustomSample, AnEmptySampleRaisesAndChangesNothing) {
  YSignalGenerator g;
  YSampleBuffer loaded;
  loaded.Allocate(1, 8192);
  std::fill(loaded.GetChannel(0), loaded.GetChannel(0) + 8192, 0.3f);
  g.LoadCustomSample(loaded);
  YSampleBuffer empty;
  try {
    g.LoadCustomSample(empty);
    FAIL() << "no exception";
  } catch (const YException& e) {
    EXPECT_EQ(e.GetMessage(), YString::Literal("The specified sample is empty."));
  }
  EXPECT_TRUE(g.Custom.SamplePresent);
  EXPECT_EQ(g.Custom.Sample[4000], 0.3f);
  g.ClearCustomSample();
  EXPECT_FALSE(g.Custom.SamplePresent);
}

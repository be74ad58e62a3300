#include <gtest/gtest.h>

#include <cmath>

#include "modulation/modulators/YPitchSnapper.h"

namespace {

YPitchSnapper OnlyClasses(std::initializer_list<int> classes) {
  YPitchSnapper snapper;
  for (bool& on : snapper.Enabled) on = false;
  for (int c : classes) snapper.Enabled[c] = true;
  return snapper;
}

TEST(PitchSnapper, TheNearestEnabledNote) {
  struct Row {
    std::initializer_list<int> classes;
    double x;
    int expected;
  };
  const Row rows[] = {
      {{0}, 61.4, 60},             // 61 is off; 62 then 60 are tried, 60 is the first on
      {{0}, 60.6, 60},             // rounds to 61, lies below it: 60 first
      {{2}, 60.6, 62},             // 60 is off, 62 next
      {{0, 2}, 61.0, 60},          // a tie at the note itself goes down
      {{6}, 60.2, 66},             // half an octave up is the last try
      {{7}, 60.2, 55},             // below: 59, 58, ... 55 within the octave
      {{}, 64.0, -1},              // nothing enabled
      {{0}, -3.0, -1},             // below the table
      {{1, 2, 3}, 2.4, 2},
  };
  for (const Row& row : rows) {
    const YPitchSnapper snapper = OnlyClasses(row.classes);
    EXPECT_EQ(snapper.NearestEnabledNote(row.x), row.expected) << row.x;
  }
}

TEST(PitchSnapper, TheCorrectionFadesInAfterEachChangeOfNote) {
  YPitchSnapper snapper;
  snapper.SampleRate = 48000.0;
  snapper.Speed = 1.0;
  snapper.Smoothness = 1.0;
  snapper.UpdateCoefficients();
  // The first call after a change passes the input; from the next on the note is exact.
  snapper.Process(60.3, 64);
  EXPECT_DOUBLE_EQ(snapper.Output, 60.3);
  snapper.Process(60.3, 64);
  EXPECT_DOUBLE_EQ(snapper.Output, 60.0);
  snapper.Process(61.8, 64);
  EXPECT_DOUBLE_EQ(snapper.Output, 61.8);
  EXPECT_EQ(snapper.Target, 62);
  // With nothing to snap to the input passes and there is no target.
  YPitchSnapper none = OnlyClasses({});
  none.Process(50.5, 64);
  EXPECT_EQ(none.Output, 50.5);
  EXPECT_EQ(none.Target, -1);
}

TEST(PitchSnapper, ACallWithoutSamplesPassesNoTimeAndGivesNoNaN) {
  YPitchSnapper snapper;
  snapper.SampleRate = 48000.0;
  snapper.Smoothness = 1.0;  // a smoothing time of 0
  snapper.UpdateCoefficients();
  snapper.Process(60.4, 128);
  const double progress = snapper.Progress;
  snapper.Process(60.4, 0);
  EXPECT_TRUE(std::isfinite(snapper.Output));
  EXPECT_EQ(snapper.Progress, progress);
}

}  // namespace

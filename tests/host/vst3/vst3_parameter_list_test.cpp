#include "host/vst3/YVST3ParameterList.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Rows take the ids of their places, the bypass and the controllers ids far beyond: each id finds
// its own description and value, an id listed again its last one, an unlisted id none.
TEST(VST3ParameterList, EveryListedIdFindsItsLastDescription) {
  YVST3ParameterList list;
  list.Reserve(4);
  const vst3::ParamID kFar = 0x7FFF0000;
  list.Add(0, YString("Row 0"), 0, 0.25, 1);
  list.Add(1, YString("Row 1"), 2, 0.5, 1);
  list.Add(kFar, YString("Far"), 1, 0.0, 1);
  list.Add(2, YString("Row 2 late"), 0, 0.0, 1);  // at place 3
  list.Add(4, YString("Row 4"), 0, 0.0, 1);       // its own place
  list.Add(1, YString("Row 1 again"), 0, 0.75, 1);
  struct Case {
    vst3::ParamID id;
    std::int32_t stepCount;  // -1: not listed
    double defaultValue;
  };
  const Case cases[] = {{0, 0, 0.25}, {1, 0, 0.75}, {kFar, 1, 0.0}, {2, 0, 0.0}, {4, 0, 0.0},
                        {3, -1, 0.0}, {5, -1, 0.0}, {6, -1, 0.0},  {kFar + 1, -1, 0.0}};
  for (const Case& c : cases) {
    vst3::ParameterInfo* info = list.FindInfo(c.id);
    EXPECT_EQ(list.SetValue(c.id, 0.5), c.stepCount >= 0) << c.id;
    if (c.stepCount < 0) {
      EXPECT_EQ(info, nullptr) << c.id;
      continue;
    }
    ASSERT_NE(info, nullptr) << c.id;
    EXPECT_EQ(info->id, c.id);
    EXPECT_EQ(info->stepCount, c.stepCount) << c.id;
    EXPECT_EQ(info->defaultNormalizedValue, c.defaultValue) << c.id;
  }
  EXPECT_EQ(list.GetCount(), 6);
  EXPECT_EQ(list.GetInfo(1)->stepCount, 2);  // the first description of 1 stays at its place
  list.Clear();
  EXPECT_EQ(list.FindInfo(0), nullptr);
  EXPECT_FALSE(list.SetValue(kFar, 0.5));
}

}  // namespace

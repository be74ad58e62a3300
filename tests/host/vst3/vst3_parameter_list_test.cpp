#include "host/vst3/YVST3ParameterList.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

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
    vst3::ParameterInfo info{};
    const bool found = list.FindInfo(c.id, info);
    EXPECT_EQ(list.Contains(c.id), c.stepCount >= 0) << c.id;
    EXPECT_EQ(found, c.stepCount >= 0) << c.id;
    if (!found) continue;
    EXPECT_EQ(info.id, c.id);
    EXPECT_EQ(info.stepCount, c.stepCount) << c.id;
    EXPECT_EQ(info.defaultNormalizedValue, c.defaultValue) << c.id;
  }
  EXPECT_EQ(list.GetCount(), 6);
  vst3::ParameterInfo first{};
  ASSERT_TRUE(list.GetInfo(1, first));
  EXPECT_EQ(first.stepCount, 2);  // the first description of 1 stays at its place
  EXPECT_FALSE(list.GetInfo(6, first));
  EXPECT_FALSE(list.GetInfo(-1, first));
  list.Clear();
  EXPECT_FALSE(list.FindInfo(0, first));
  EXPECT_FALSE(list.Contains(kFar));
}

std::u16string TitleOf(const vst3::ParameterInfo& info) { return std::u16string(info.title); }

// A description is the host's whole record: the title cut to 127 units and terminated, no short
// title or units, the root unit; renames, however many and of whatever length, leave every other
// entry's title and fields as they were.
TEST(VST3ParameterList, DescriptionsKeepTheirTitlesThroughRenames) {
  YVST3ParameterList list;
  const YString longTitle = YString::FromLatin1(std::string(200, 'x').c_str());
  list.Add(0, YString("Gain"), 0, 0.5, vst3::ParameterInfo::kCanAutomate);
  list.Add(1, longTitle, 3, 0.25, vst3::ParameterInfo::kIsReadOnly);
  list.Add(7, YString(""), 1, 1.0, vst3::ParameterInfo::kIsBypass);
  for (int round = 0; round < 50; ++round) {
    list.Rename(0, round % 2 == 0 ? longTitle : YString("Gain"), round);
  }
  list.Rename(3, YString("beyond"), 9);
  struct Case {
    std::int32_t index;
    std::u16string title;
    std::int32_t stepCount;
    double defaultValue;
    std::int32_t flags;
  };
  const Case cases[] = {{0, u"Gain", 49, 0.5, vst3::ParameterInfo::kCanAutomate},
                        {1, std::u16string(127, u'x'), 3, 0.25, vst3::ParameterInfo::kIsReadOnly},
                        {2, u"", 1, 1.0, vst3::ParameterInfo::kIsBypass}};
  for (const Case& c : cases) {
    vst3::ParameterInfo info;
    std::memset(&info, 0x55, sizeof(info));
    ASSERT_TRUE(list.GetInfo(c.index, info)) << c.index;
    EXPECT_EQ(TitleOf(info), c.title) << c.index;
    EXPECT_EQ(info.title[127], 0) << c.index;
    EXPECT_EQ(info.shortTitle[0], 0) << c.index;
    EXPECT_EQ(info.units[0], 0) << c.index;
    EXPECT_EQ(info.stepCount, c.stepCount) << c.index;
    EXPECT_EQ(info.defaultNormalizedValue, c.defaultValue) << c.index;
    EXPECT_EQ(info.unitId, vst3::kRootUnitId) << c.index;
    EXPECT_EQ(info.flags, c.flags) << c.index;
  }
  EXPECT_EQ(list.GetCount(), 3);
}

}  // namespace

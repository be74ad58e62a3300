#include <gtest/gtest.h>

#include <memory>

#include "plugin/base/YModuleScratch.h"
#include "support/PluginFixtures.h"

namespace {

using Size = YModuleScratch::Size;

TEST(ModuleScratch, ASlotHandsOutItsBlockWhileItCoversAndGrowsItOtherwise) {
  struct Row {
    Size first, second;
    bool same;
    Size made;
  };
  const Row rows[] = {
      {{1024, 9, 7}, {1024, 9, 7}, true, {1024, 9, 7}},
      {{1024, 9, 7}, {512, 5, 0}, true, {1024, 9, 7}},
      {{1024, 9, 7}, {2048, 9, 7}, false, {2048, 9, 7}},
      // Each dimension grows to the larger of the two, none shrinks.
      {{2048, 5, 7}, {1024, 13, 0}, false, {2048, 13, 7}},
      {{256, 3, 1}, {128, 2, 2}, false, {256, 3, 2}},
  };
  for (const Row& row : rows) {
    YModuleScratchSlot slot;
    const std::shared_ptr<YModuleScratch> first = slot.Take(row.first);
    const std::shared_ptr<YModuleScratch> second = slot.Take(row.second);
    EXPECT_EQ(first == second, row.same) << row.second.samples << " " << row.second.floatRows;
    const Size& made = second->GetSize();
    EXPECT_EQ(made.samples, row.made.samples);
    EXPECT_EQ(made.floatRows, row.made.floatRows);
    EXPECT_EQ(made.doubleRows, row.made.doubleRows);
    // The block taken before stays whole for the module still on it, and set-ups after take the new one.
    EXPECT_EQ(first->GetSize().samples, row.first.samples);
    EXPECT_EQ(slot.Take(row.first), second);
  }
}

TEST(ModuleScratch, RowsLieOneRowLengthApartAndStartAtZero) {
  YModuleScratch scratch(Size{64, 3, 2});
  EXPECT_EQ(scratch.FloatRow(2) - scratch.FloatRow(0), 128);
  EXPECT_EQ(scratch.DoubleRow(1) - scratch.DoubleRow(0), 64);
  for (std::int32_t i = 0; i < 3 * 64; ++i) ASSERT_EQ(scratch.FloatRow(0)[i], 0.0f) << i;
  for (std::int32_t i = 0; i < 2 * 64; ++i) ASSERT_EQ(scratch.DoubleRow(0)[i], 0.0) << i;
}

class ModuleScratchSharing : public ::testing::Test {
 protected:
  ManualTimers timers;
  DialogSink dialogs;
  FakeModule module;
};

TEST_F(ModuleScratchSharing, TheModulesOfOneInstanceShareTheOutermostsBlock) {
  RecordingPlugin container(CreationInfoFor(module));
  RecordingPlugin first(CreationInfoFor(module));
  RecordingPlugin second(CreationInfoFor(module));
  RecordingPlugin alone(CreationInfoFor(module));
  const Size size{1024, 9, 7};
  // Set up before it joins its container, a module has a block of its own.
  const std::shared_ptr<YModuleScratch> before = first.TakeModuleScratch(size);
  container.AttachChildPlugin(&first, false);
  container.AttachChildPlugin(&second, false);
  const std::shared_ptr<YModuleScratch> inFirst = first.TakeModuleScratch(size);
  const std::shared_ptr<YModuleScratch> inSecond = second.TakeModuleScratch(Size{512, 9, 7});
  EXPECT_NE(inFirst, before);
  EXPECT_EQ(inFirst, inSecond);
  EXPECT_EQ(container.TakeModuleScratch(size), inFirst);
  // Its own slot let the block go: only the module's hold on it is left.
  EXPECT_EQ(before.use_count(), 1);
  EXPECT_NE(alone.TakeModuleScratch(size), inFirst);
  first.ShutdownPlugin();
  second.ShutdownPlugin();
}

}  // namespace

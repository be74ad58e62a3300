/*
 * Runs multiparameters against a small plugin whose rows are recording parameters, and checks what
 * reaches them. A test adds rows, links them to a multiparameter with AddTarget, sets mode, value
 * or position, then calls Update directly or steps PrepareBlock and ProcessBlock as a block loop
 * would. The recorders keep the values that were set apart from those that were applied, so tests
 * can count writes as well as compare them. The random state, the undo counter and the event queue
 * are global, so the tests that use them seed, restore or drain them themselves.
 */
#include "plugin/multiparameters/YMultiParameter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "foundation/math/SharedRandomState.h"
#include "plugin/multiparameters/ProcessSwitches.h"
#include "plugin/multiparameters/YMultiParameterTargetProxies.h"
#include "storage/tree/YXMLItem.h"
#include "support/MultiParameterPlugin.h"
#include "support/StringPrinting.h"

namespace {

// Moves value and position to the same x, so no distance is left for a glide or ramp to cover and
// a direct Update maps x itself.
void SetValue(YMultiParameter& m, double x) {
  m.SetValue(x);
  m.Position = x;
}

TEST(MultiParameter, AFreshOneHasItsDefaults) {
  MultiParameterPlugin plugin(7);
  YMultiParameter& m = plugin[6];
  // Indices count from 0 but the default names count from 1, so index 6 reads "Param 7".
  EXPECT_EQ(Printable(m.Value.GetName(false)), "Param 7");
  EXPECT_EQ(Printable(YString(m.Value.ShortName)), "Param 7");
  EXPECT_EQ(m.Mode, YMultiParameter::Normal);
  EXPECT_EQ(m.BankCount, 4);
  EXPECT_EQ(m.BankNames.size(), 4u);
  EXPECT_EQ(m.GetLinkCount(), 0);
  EXPECT_EQ(m.GetBoundValue(), 0.5);
  EXPECT_TRUE(m.Enabled.Get());
  EXPECT_TRUE(m.Visible.Get());
  EXPECT_FALSE(m.Visible.HasFlags(YParameterBase::Counted));
  EXPECT_EQ(m.Speed.GetEdited(), 0.0);
  EXPECT_EQ(m.SwitchTime.GetEdited(), 0.0);
  EXPECT_EQ(m.StepCount.Value.Get(), 1);
  EXPECT_FALSE(m.IsInUse());
}

TEST(MultiParameter, ResetClearsBanksAndTargetsButKeepsTheIndex) {
  MultiParameterPlugin plugin(3);
  plugin.AddRow("A");
  YMultiParameter& m = plugin[2];
  m.BankCount = 8;
  // A fresh multiparameter has four bank names. Raising BankCount alone does not make room, so the
  // list has to be resized before element 5 is written.
  m.ResizeBankNames();
  m.BankNames[5] = "Loud";
  for (int i = 0; i < 3; ++i) plugin.AddTarget(2, 0);
  m.Name = "Macro";
  m.Reset();
  EXPECT_EQ(m.GetLinkCount(), 0);
  EXPECT_EQ(m.BankCount, 4);
  for (const auto& name : m.BankNames) EXPECT_TRUE(name.IsEmpty());
  // The index is the multiparameter's place in the plugin, not a setting. The default name is
  // built from it, so losing it would also break the "Param 3" expected below.
  EXPECT_EQ(m.Index, 2);
  EXPECT_EQ(Printable(m.Value.GetName(false)), "Param 3");
}

TEST(MultiParameter, DragStepsFollowFineControl) {
  MultiParameterPlugin plugin(1);
  YMultiParameter& m = plugin[0];
  m.GUIFineControl = true;
  // ResetSmoothing returns one step size and stores a tenth of it in Inc. Fine control makes both
  // ten times smaller: 2.5e-4 and 2.5e-5 against 2.5e-3 and 2.5e-4.
  EXPECT_DOUBLE_EQ(m.ResetSmoothing(), 2.5e-4);
  EXPECT_DOUBLE_EQ(m.Value.Value.Inc, 2.5e-5);
  m.GUIFineControl = false;
  EXPECT_DOUBLE_EQ(m.ResetSmoothing(), 2.5e-3);
  EXPECT_DOUBLE_EQ(m.Value.Value.Inc, 2.5e-4);
}

TEST(MultiParameter, TheValueReadsBackStepped) {
  MultiParameterPlugin plugin(1);
  YMultiParameter& m = plugin[0];
  *m.Value.Value.Target = 0.6;
  // Five steps lie at 0, 0.25, 0.5, 0.75 and 1. 0.6 * 4 = 2.4 rounds to step 2, which reads back
  // as 0.5.
  m.StepCount.Value.Assign(5);
  m.ResetSmoothing();
  EXPECT_DOUBLE_EQ(m.Value.GetNormalized(), 0.5);
  // With two steps the readback is not rounded. Getting 0.6 again also shows that the earlier
  // stepping changed only what was read and left the stored value alone.
  m.StepCount.Value.Assign(2);
  m.ResetSmoothing();
  EXPECT_DOUBLE_EQ(m.Value.GetNormalized(), 0.6);
}

// One case of the mapping from a multiparameter position to a target value. mode goes to the
// link's FullRange, h to its Value and range to its Range; s is the position and expected is what
// the target must receive.
struct UpdateRow {
  const char* name;
  std::int32_t mode;
  double h;
  double range;
  bool invert;
  std::int32_t steps;
  double s;
  double expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// UpdateRow. Several rows share a name, and s tells them apart in a failure message.
void PrintTo(const UpdateRow& row, std::ostream* out) { *out << row.name << " at " << row.s; }

class MultiParameterUpdate : public testing::TestWithParam<UpdateRow> {};

TEST_P(MultiParameterUpdate, DrivesTheTarget) {
  const UpdateRow& row = GetParam();
  MultiParameterPlugin plugin(1);
  // The start value -1 lies outside every expected result, so no write can coincide with what the
  // target already holds.
  RecordingParameter& target = plugin.AddRow("Gain", -1.0);
  YMultiParameterTarget& link = plugin.AddTarget(0, 0);
  link.FullRange = row.mode;
  *link.Value.Value.Target = row.h;
  *link.Range.Value.Target = row.range;
  link.Invert = row.invert;
  YMultiParameter& m = plugin[0];
  m.StepCount.Value.Assign(row.steps);
  m.GUIAllowSteppedContinous = false;
  SetValue(m, row.s);
  ASSERT_TRUE(m.Update(false, true));
  // Stops the test here if nothing was written, since back() on an empty vector is undefined.
  ASSERT_FALSE(target.set.empty());
  EXPECT_NEAR(target.set.back(), row.expected, 1e-12);
  // Each value that was set must also have been applied, in the same order.
  EXPECT_EQ(target.applied, target.set);
}

// Mode 0 centres the range on h: 0.3 with range 0.4 spans 0.1 to 0.5, and inverting swaps the
// ends. In mode 1, 0.9 plus half the range would reach 1.1; the expected ends are 0.6 and 1.0,
// still 0.4 apart, so the span is moved and not cut. With three steps, 0.3 * 2 = 0.6 rounds to
// step 1, giving 0.5, while 0.2 * 2 = 0.4 rounds to 0.
const UpdateRow kUpdateRows[] = {
    {"mode 0", 0, 0.3, 0.4, false, 1, 1.0, 0.5},
    {"mode 0", 0, 0.3, 0.4, false, 1, 0.0, 0.1},
    {"mode 0", 0, 0.3, 0.4, false, 1, 0.5, 0.3},
    {"mode 0 inverted", 0, 0.3, 0.4, true, 1, 1.0, 0.1},
    {"mode 0 inverted", 0, 0.3, 0.4, true, 1, 0.0, 0.5},
    {"mode 1", 1, 0.9, 0.4, false, 1, 1.0, 1.0},
    {"mode 1", 1, 0.9, 0.4, false, 1, 0.0, 0.6},
    {"3 steps", 4, 0.0, 1.0, false, 3, 0.3, 0.5},
    {"3 steps", 4, 0.0, 1.0, false, 3, 0.2, 0.0},
    {"1 step", 4, 0.0, 1.0, false, 1, 0.3, 0.3},
};

INSTANTIATE_TEST_SUITE_P(Rows, MultiParameterUpdate, testing::ValuesIn(kUpdateRows));

TEST(MultiParameter, BanksMixNeighboursOrTakeTheNearest) {
  MultiParameterPlugin plugin(1);
  RecordingParameter& target = plugin.AddRow("Gain", -1.0);
  YMultiParameterTarget& link = plugin.AddTarget(0, 0);
  const double banks[] = {0.0, 1.0, 0.5, 0.0};
  std::copy(std::begin(banks), std::end(banks), link.GetWritableBanks());
  YMultiParameter& m = plugin[0];
  m.Mode = YMultiParameter::Banks;
  // Four banks leave three gaps: 0.5 * 3 = 1.5 lies midway between bank 1 (1.0) and bank 2 (0.5),
  // which mixes to 0.75.
  SetValue(m, 0.5);
  ASSERT_TRUE(m.Update(false, true));
  EXPECT_NEAR(target.set.back(), 0.75, 1e-12);
  // A cycle adds a gap from the last bank back to the first, so 0.5 * 4 = 2 lands exactly on bank
  // 2 and gives 0.5.
  m.CyclicMode = true;
  m.Update(false, true);
  EXPECT_NEAR(target.set.back(), 0.5, 1e-12);
  m.CyclicMode = false;
  // Without interpolation the position 1.5 is a tie between banks 1 and 2, and bank 2 is expected.
  link.Interpolate = false;
  m.Update(false, true);
  EXPECT_NEAR(target.set.back(), 0.5, 1e-12);
}

TEST(MultiParameter, BankValueAtTwoBanks) {
  MultiParameterPlugin plugin(1);
  plugin.AddRow("Gain");
  YMultiParameterTarget& link = plugin.AddTarget(0, 0);
  YMultiParameter& m = plugin[0];
  m.BankCount = 2;
  link.GetWritableBanks()[0] = 0.2;
  link.GetWritableBanks()[1] = 0.8;
  EXPECT_NEAR(m.BankValueAt(link, 0.5), 0.5, 1e-12);
  // The power is applied to the mixed value and not to the weights: 0.5 squared is 0.25, whereas a
  // squared weight would give 0.2 + 0.25 * 0.6 = 0.35.
  m.BankValuePower = 2.0;
  EXPECT_NEAR(m.BankValueAt(link, 0.5), 0.25, 1e-12);
  m.BankValuePower = 1.0;
  // Position 0.5 is again a tie, this time between banks 0 and 1, and the lower one is expected.
  // Together with 1.5 going to bank 2 above, this fits ties going to the even index; plain half-up
  // rounding would give 0.8 here.
  link.Interpolate = false;
  EXPECT_NEAR(m.BankValueAt(link, 0.5), 0.2, 1e-12);
  // The top end of a full table reads its 129th value with weight 0.
  m.BankCount = 128;
  link.Interpolate = true;
  link.GetWritableBanks()[127] = 0.9;
  EXPECT_NEAR(m.BankValueAt(link, 1.0), 0.9, 1e-12);
}

TEST(MultiParameter, AnUnchangedTargetIsNotApplied) {
  MultiParameterPlugin plugin(1);
  RecordingParameter& target = plugin.AddRow("Gain", 0.0);
  target.alwaysUnchanged = true;
  plugin.AddTarget(0, 0);
  SetValue(plugin[0], 0.7);
  // Update returns true even though the target reports no change. The result says that the update
  // ran, not that a value moved.
  ASSERT_TRUE(plugin[0].Update(false, true));
  EXPECT_EQ(target.set.size(), 1u);
  EXPECT_TRUE(target.applied.empty());
}

TEST(MultiParameter, MeterAndSwitchedOffAreRefused) {
  MultiParameterPlugin plugin(2);
  RecordingParameter& target = plugin.AddRow("Gain", 0.0);
  plugin.AddTarget(0, 0);
  // Makes multiparameter 1 follow multiparameter 0, so the checks on the other row show whether a
  // refused update still reaches dependants. It must not.
  plugin[0].Dependants.Add(1);
  RecordingParameter& other = plugin.AddRow("Other", 0.0);
  plugin.AddTarget(1, 1);
  plugin[0].Mode = YMultiParameter::Meter;
  EXPECT_FALSE(plugin[0].Update(false, true));
  plugin[0].Mode = YMultiParameter::Normal;
  *plugin[0].Enabled.Target = false;
  EXPECT_FALSE(plugin[0].Update(false, true));
  EXPECT_TRUE(target.set.empty());
  EXPECT_TRUE(other.set.empty());
  // With this flag set, the update goes through although Enabled is still false, and it carries on
  // to the dependant.
  plugin[0].GUIFuncDisabled = true;
  EXPECT_TRUE(plugin[0].Update(false, true));
  EXPECT_EQ(other.set.size(), 1u);
}

TEST(MultiParameter, MutualDependantsUpdateEachOtherOnce) {
  MultiParameterPlugin plugin(2);
  RecordingParameter& first = plugin.AddRow("A", -1.0);
  RecordingParameter& second = plugin.AddRow("B", -1.0);
  plugin.AddTarget(0, 0);
  plugin.AddTarget(1, 1);
  // The two lines form a cycle, 0 to 1 and back to 0. The update has to stop on returning to where
  // it began; otherwise it would recurse without end or write a target twice.
  plugin[0].Dependants.Add(1);
  plugin[1].Dependants.Add(0);
  EXPECT_TRUE(plugin[0].Update(false, true));
  EXPECT_EQ(first.set.size(), 1u);
  EXPECT_EQ(second.set.size(), 1u);
}

TEST(MultiParameter, ARandomizingTriggerFiresOnlyOnARise) {
  MultiParameterPlugin plugin(1);
  RecordingParameter& first = plugin.AddRow("Gain", -1.0);
  RecordingParameter& second = plugin.AddRow("Freq", -1.0);
  plugin.AddTarget(0, 0);
  plugin.AddTarget(0, 1);
  YMultiParameter& m = plugin[0];
  m.Mode = YMultiParameter::Trigger;
  m.Randomizer = true;
  // The first draws of drand48's generator from the state 12345, worked out apart from the code.
  SharedRandomState.store(12345);
  // The position is set by hand and no block is run, which lets the test choose exactly when 0.5
  // is crossed.
  m.SwitchPosition = 0.4;
  m.Update(false, false);
  EXPECT_TRUE(first.set.empty());
  m.SwitchPosition = 0.6;
  m.Update(false, false);
  ASSERT_EQ(first.set.size(), 1u);
  ASSERT_EQ(second.set.size(), 1u);
  // One rise draws once for each target, in link order: the first row gets draw one and the second
  // row gets draw two. Changing the order of links or draws changes these numbers.
  EXPECT_DOUBLE_EQ(first.set[0], 0.10588156876756846);
  EXPECT_DOUBLE_EQ(second.set[0], 0.7982597061894507);
  // Staying above 0.5 and falling back draw nothing; neither does a rise during an undo.
  m.SwitchPosition = 0.7;
  m.Update(false, false);
  m.SwitchPosition = 0.3;
  m.Update(false, false);
  EXPECT_EQ(first.set.size(), 1u);
  // A nonzero counter marks an undo in progress. The counter is global, so it has to be lowered
  // again or later triggers would stay silent.
  UndoRestoreCounter.fetch_add(1);
  m.SwitchPosition = 0.6;
  m.Update(false, false);
  UndoRestoreCounter.fetch_sub(1);
  EXPECT_EQ(first.set.size(), 1u);
  // The trigger has to fall below 0.5 again before the next crossing can count as a rise.
  m.SwitchPosition = 0.2;
  m.Update(false, false);
  m.SwitchPosition = 0.9;
  m.Update(false, false);
  ASSERT_EQ(first.set.size(), 2u);
  // This is draw three of the sequence, so it also proves that the hold, the fall and the rise
  // during the undo used up no random numbers.
  EXPECT_DOUBLE_EQ(first.set[1], 0.016058956742300408);
}

TEST(MultiParameter, SwitchRampsOverTheSwitchTime) {
  MultiParameterPlugin plugin(1);
  RecordingParameter& target = plugin.AddRow("Gain", -1.0);
  plugin.AddTarget(0, 0);
  YMultiParameter& m = plugin[0];
  m.Mode = YMultiParameter::Switch;
  *m.SwitchTime.Value.Target = 0.1;
  *m.Value.Value.Target = 1.0;
  *m.Value.Applied = 1.0;
  ASSERT_TRUE(m.PrepareBlock());
  // Ten steps of 0.1 may sum to just below 1: the ramp ends in the block that would pass 1.
  int blocks = 0;
  // The limit of 20 keeps a ramp that never finishes from hanging the test. Each ProcessBlock(480)
  // moves the position by 0.1, so the full ramp takes 4800 samples.
  while (m.RampActive && blocks < 20) {
    m.ProcessBlock(480);
    ++blocks;
    if (m.RampActive) {
      EXPECT_NEAR(m.SwitchPosition, 0.1 * blocks, 1e-9) << blocks;
    }
  }
  EXPECT_GE(blocks, 10);
  EXPECT_LE(blocks, 11);
  // Exact equality is intended: the last block must put the position on the end value and not
  // leave it at a rounded sum nearby.
  EXPECT_EQ(m.SwitchPosition, 1.0);
  EXPECT_NEAR(target.set.back(), 1.0, 1e-12);
  EXPECT_FALSE(m.PrepareBlock());

  // No switch time: the ramp ends in the first block.
  *m.SwitchTime.Value.Target = 0.0;
  m.SetValue(0.0);
  ASSERT_TRUE(m.PrepareBlock());
  m.ProcessBlock(1);
  EXPECT_EQ(m.SwitchPosition, 0.0);
  EXPECT_FALSE(m.RampActive);
}

TEST(MultiParameter, ATriggerFallsBackByItself) {
  MultiParameterPlugin plugin(1);
  plugin.AddRow("Gain", -1.0);
  plugin.AddTarget(0, 0);
  YMultiParameter& m = plugin[0];
  m.Mode = YMultiParameter::Trigger;
  *m.SwitchTime.Value.Target = 0.01;
  m.SetValue(1.0);
  ASSERT_TRUE(m.PrepareBlock());
  // The switch time of 0.01 is about one 480-sample block. The extra one-sample block finishes the
  // ramp if rounding left it just short of the top.
  m.ProcessBlock(480);
  m.ProcessBlock(1);
  // On reaching the top, the trigger sets its own value back to 0 and starts a ramp downwards, so
  // RampActive stays true with a negative direction. The next two blocks complete the fall.
  EXPECT_EQ(m.GetBoundValue(), 0.0);
  EXPECT_TRUE(m.RampActive);
  EXPECT_LT(m.RampDirection, 0.0);
  m.ProcessBlock(480);
  m.ProcessBlock(1);
  EXPECT_EQ(m.SwitchPosition, 0.0);
  EXPECT_FALSE(m.RampActive);
}

TEST(MultiParameter, GlidesAtItsSpeed) {
  GlidingMultiParameter glide;
  RecordingParameter& target = glide.target;
  YMultiParameter& m = glide.m;
  int blocks = 0;
  // PrepareBlock returns false once the position has arrived, and that ends the loop; 1000 is only
  // a guard against a glide that never ends.
  while (m.PrepareBlock() && blocks < 1000) {
    m.ProcessBlock(240);
    ++blocks;
  }
  EXPECT_EQ(blocks, 100);
  EXPECT_NEAR(target.set.back(), 1.0, 1e-9);
  // Each block writes the target once, so element 49 is the state after 50 of 100 blocks. Half the
  // distance there shows that the glide is linear.
  EXPECT_NEAR(target.set[49], 0.5, 1e-9);
}

// A block step is asked for only where the position drives the targets apart from the value: a
// stepped multiparameter by the step each rounds to, a stepless one by any difference past 1e-10.
TEST(MultiParameter, ABlockStepIsAskedForOnlyWhereThePositionDrivesTheTargetsApart) {
  struct Row {
    std::int32_t steps;
    double position;
    double value;
    bool step;
  };
  // With five steps, 0.5 and 0.55 give 2 and 2.2, both step 2, so no block step is needed; 0.7
  // gives 2.8, which is step 3. 0.9 gives 3.6 and shares step 4 with 1.0. With two steps the
  // border lies at 0.5, between 0.4 and 0.6.
  const Row rows[] = {
      {1, 0.5, 0.5, false},  {1, 0.5, 0.5 + 1e-12, false}, {1, 0.5, 0.6, true},   {1, 0.0, 1.0, true},
      {5, 0.5, 0.5, false},  {5, 0.5, 0.55, false},        {5, 0.5, 0.7, true},   {5, 0.9, 1.0, false},
      {5, 0.0, 0.2, true},   {2, 0.2, 0.4, false},         {2, 0.4, 0.6, true},
  };
  for (const Row& row : rows) {
    MultiParameterPlugin plugin(1);
    YMultiParameter& m = plugin[0];
    for (const std::int32_t mode : {YMultiParameter::Normal, YMultiParameter::Banks}) {
      m.Mode = mode;
      m.StepCount.Value.Assign(row.steps);
      m.Position = row.position;
      *m.Value.Applied = row.value;
      EXPECT_EQ(m.PrepareBlock(), row.step) << row.steps << " steps, " << row.position << " to " << row.value;
      // PrepareBlock only answers whether a step is needed; moving the position is left to
      // ProcessBlock.
      EXPECT_EQ(m.Position, row.position);
    }
  }
}

TEST(MultiParameter, PresetValuesUnderTheIndexKey) {
  MultiParameterPlugin plugin(1);
  YMultiParameter& m = plugin[0];
  m.StepCount.Value.Assign(5);
  m.ResetSmoothing();
  YXMLItem item("Preset");
  // The value is stored stepped, so 0.3 * 4 = 1.2 rounds to step 1 and both inputs are written as
  // 0.25. The attribute key counts from 1.
  for (double value : {0.25, 0.3}) {
    *m.Value.Value.Target = value;
    m.StoreValue(item, true);
    EXPECT_EQ(Printable(item.GetAttributeString(YString("1"), YString())), "0.25") << value;
  }
  *m.Value.Value.Target = 0.9;
  YXMLItem empty("Preset");
  m.Value.Value.Default = 0.4;
  double values[1] = {-1.0};
  // The item has no attribute for this multiparameter, so Default is loaded. The bound value keeps
  // the raw 0.4, but the array receives the stepped value: 0.4 * 4 = 1.6 rounds to step 2, which
  // is 0.5.
  m.LoadValue(empty, values, true);
  EXPECT_DOUBLE_EQ(m.GetBoundValue(), 0.4);
  EXPECT_DOUBLE_EQ(values[0], 0.5);
  const std::uint8_t locked = 1;
  m.PresetLock = &locked;
  // The item does hold 0.25, but a nonzero lock makes LoadValue leave the current value alone.
  m.LoadValue(item, nullptr, true);
  EXPECT_DOUBLE_EQ(m.GetBoundValue(), 0.4);
}

TEST(MultiParameter, RandomizeStaysInRange) {
  MultiParameterPlugin plugin(1);
  YMultiParameter& m = plugin[0];
  // Starts at the upper limit, where any upward change that is not limited would leave the range
  // at once.
  m.SetValue(1.0);
  for (int i = 0; i < 200; ++i) {
    m.Randomize(true);
    EXPECT_LE(m.GetProcessingValue(), 1.0);
    EXPECT_GE(m.GetProcessingValue(), 0.0);
  }
}

TEST(MultiParameter, ActivityFollowsModesAndTimes) {
  MultiParameterPlugin plugin(2);
  plugin.AddRow("Gain");
  YMultiParameter::UpdateMultiParameterActivity(plugin);
  EXPECT_FALSE(plugin.needBlocks);
  plugin.AddTarget(1, 0);
  plugin[1].Speed.SetNormalized(0.5);
  // needBlocks turns true without a call to UpdateMultiParameterActivity, unlike in the steps
  // below, where Mode is assigned directly and the refresh has to be asked for.
  plugin[1].Speed.ApplyNormalized(0.5);
  EXPECT_TRUE(plugin.needBlocks);
  // The speed is still set but does not count in Switch mode, and with a switch time of 0 there is
  // no ramp that needs blocks.
  plugin[1].Mode = YMultiParameter::Switch;
  YMultiParameter::UpdateMultiParameterActivity(plugin);
  EXPECT_FALSE(plugin.needBlocks);
  // A meter is read by the modal multiparameters' block step: it asks no step of every other.
  plugin[1].Mode = YMultiParameter::Meter;
  YMultiParameter::UpdateMultiParameterActivity(plugin);
  EXPECT_FALSE(plugin.needBlocks);
  // A trigger needs blocks even with a switch time of 0, because it has to fall back by itself.
  plugin[1].Mode = YMultiParameter::Trigger;
  YMultiParameter::UpdateMultiParameterActivity(plugin);
  EXPECT_TRUE(plugin.needBlocks);
}

TEST(MultiParameter, InUseTable) {
  MultiParameterPlugin plugin(2);
  plugin.AddRow("Gain");
  YMultiParameter& m = plugin[0];
  YMultiParameterTarget& target = plugin.AddTarget(0, 0);
  // A link to a disabled target does not count as use. The checks below turn on one reason at a
  // time and undo the previous one, so each is shown to be enough alone.
  target.ParameterEnabled = false;
  EXPECT_FALSE(m.IsInUse());
  m.Name = "Drive";
  EXPECT_TRUE(m.IsInUse());
  m.Name = YString();
  target.ParameterEnabled = true;
  EXPECT_TRUE(m.IsInUse());
  target.ParameterEnabled = false;
  m.Dependants.Add(1);
  EXPECT_TRUE(m.IsInUse());
  m.Dependants.Clear();
  m.Mode = YMultiParameter::Meter;
  EXPECT_TRUE(m.IsInUse());
  m.Mode = YMultiParameter::Normal;
  m.GUIEditorMode = YMultiParameter::kSpacerEditorMode;
  EXPECT_TRUE(m.IsInUse());
}

TEST(MultiParameterTargetProxies, FollowTheTargetList) {
  MultiParameterPlugin plugin(1);
  plugin.AddRow("Gain");
  YMultiParameter& m = plugin[0];
  YMultiParameterTargetProxies proxies(&m);
  for (int i = 0; i < 3; ++i) plugin.AddTarget(0, 0);
  // The proxy for target 7 exists before the target does and resolves to null. It looks the target
  // up on each call, so it finds the eighth link once that has been added, without being rebuilt.
  EXPECT_EQ(proxies.Proxies[7][0].GetTarget(), nullptr);
  for (int i = 0; i < 5; ++i) plugin.AddTarget(0, 0);
  EXPECT_EQ(proxies.Proxies[7][0].GetTarget(), &m.GetLink(7)->Value);
  EXPECT_EQ(proxies.Proxies[7][1].GetTarget(), &m.GetLink(7)->MaxValue);
  EXPECT_EQ(proxies.Proxies[7][2].GetTarget(), &m.GetLink(7)->Range);
  // A proxy without an owner, with a negative target number or with a selector beyond the three
  // values 0 to 2 must resolve to null and not index out of bounds.
  YMultiParameterTargetProxy loose;
  EXPECT_EQ(loose.GetTarget(), nullptr);
  loose.Owner = &m;
  loose.TargetNumber = -1;
  EXPECT_EQ(loose.GetTarget(), nullptr);
  loose.TargetNumber = 0;
  loose.Selector = 3;
  EXPECT_EQ(loose.GetTarget(), nullptr);
  EXPECT_NEAR(proxies.Proxies[0][1].GetNormalized(), 1.0, 1e-12);
}

TEST(MultiParameter, AnXYPadMixesFourBanks) {
  double weights[4];
  // The weights are products of the two axes and sum to 1. With y at 0.5 each pair gets half,
  // split by x into 0.75 * 0.5 = 0.375 and 0.25 * 0.5 = 0.125.
  XYPadWeights4(0.25, 0.5, weights);
  EXPECT_DOUBLE_EQ(weights[0], 0.375);
  EXPECT_DOUBLE_EQ(weights[1], 0.125);
  EXPECT_DOUBLE_EQ(weights[2], 0.375);
  EXPECT_DOUBLE_EQ(weights[3], 0.125);

  MultiParameterPlugin plugin(2);
  RecordingParameter& target = plugin.AddRow("Gain", -1.0);
  YMultiParameterTarget& link = plugin.AddTarget(0, 0);
  const double banks[] = {0.0, 1.0, 0.2, 0.6};
  std::copy(std::begin(banks), std::end(banks), link.GetWritableBanks());
  YMultiParameter& pad = plugin[0];
  pad.Mode = YMultiParameter::Banks;
  pad.XYPad4Banks = true;
  pad.SetValue(0.25);
  // The next multiparameter is the Y axis, upside down: y = 1 - 0.5.
  plugin[1].SetValue(0.5);
  // Multiparameter 1 has no targets of its own; updating it drives the pad before it. The mix
  // comes to 0.125 + 0.075 + 0.075 = 0.275.
  ASSERT_TRUE(plugin[1].Update(false, true));
  ASSERT_EQ(target.set.size(), 1u);
  EXPECT_NEAR(target.set[0], 0.375 * 0.0 + 0.125 * 1.0 + 0.375 * 0.2 + 0.125 * 0.6, 1e-12);
}

TEST(MultiParameter, FirstLinkValueMapsWithoutTheExpression) {
  MultiParameterPlugin plugin(1);
  plugin.AddRow("Gain");
  YMultiParameterTarget& link = plugin.AddTarget(0, 0);
  link.FullRange = 0;
  *link.Value.Value.Target = 0.3;
  *link.Range.Value.Target = 0.4;
  // If the expression were used, 1.0 would turn into 0 and map to 0.1. Expecting 0.5 shows that it
  // is skipped, and that the disabled state of the target is ignored as well.
  link.ParameterExpression = "1-x";
  link.ParameterExpressionEnabled = true;
  link.UpdateExpression();
  link.ParameterEnabled = false;
  YMultiParameter& m = plugin[0];
  EXPECT_NEAR(m.FirstLinkValue(1.0), 0.5, 1e-12);
  link.Invert = true;
  EXPECT_NEAR(m.FirstLinkValue(1.0), 0.1, 1e-12);
  m.Mode = YMultiParameter::Banks;
  // In Banks mode the input comes back unmapped.
  EXPECT_EQ(m.FirstLinkValue(0.7), 0.7);
}

TEST(MultiParameter, AMeterShowsItsFirstEnabledTarget) {
  MultiParameterPlugin plugin(1);
  plugin.AddRow("Off", 0.9);
  plugin.AddRow("Level", 0.5);
  YMultiParameterTarget& off = plugin.AddTarget(0, 0);
  off.ParameterEnabled = false;
  YMultiParameterTarget& level = plugin.AddTarget(0, 1);
  *level.Value.Applied = 0.2;
  *level.MaxValue.Applied = 0.8;
  YMultiParameter& m = plugin[0];
  m.UpdateMeter();
  EXPECT_EQ(m.GetBoundValue(), 0.5);  // not a meter yet
  m.Mode = YMultiParameter::Meter;
  m.UpdateMeter();
  EXPECT_NEAR(m.GetProcessingValue(), 0.5, 1e-12);
  EXPECT_NEAR(m.GetBoundValue(), 0.5, 1e-12);
  level.ParameterExpression = "x*x";
  level.ParameterExpressionEnabled = true;
  level.UpdateExpression();
  m.UpdateMeter();  // (0.25 - 0.2) / 0.6
  EXPECT_NEAR(m.GetProcessingValue(), 0.05 / 0.6, 1e-12);
  // Switches the order: the reading is mapped into the range from 0.2 to 0.8 first and the
  // expression then works on the result, instead of on the raw reading.
  level.ParameterExpressionPostProcess = true;
  m.UpdateMeter();  // 0.5 squared
  EXPECT_NEAR(m.GetProcessingValue(), 0.25, 1e-12);
}

// A meter at rest posts no display event, block after block; a block that moves it does.
TEST(MultiParameter, AMeterAtRestPostsNothing) {
  struct Counter : YTrackedObject {
    void OnPosted(YParameterRecord&) { ++posts; }
    std::int32_t posts = 0;
  } counter;
  MultiParameterPlugin plugin(1);
  RecordingParameter& level = plugin.AddRow("Level", 0.0);
  YMultiParameterTarget& target = plugin.AddTarget(0, 0);
  *target.Value.Applied = 0.0;
  *target.MaxValue.Applied = 1.0;
  YMultiParameter& m = plugin[0];
  m.Mode = YMultiParameter::Meter;
  m.Value.ValueChangedEvent.AddHandler(&counter, &Counter::OnPosted);
  // The first block takes the meter from its default to the reading; the rest hold it there.
  for (int block = 0; block < 4; ++block) {
    m.UpdateMeter();
    // Change events wait in the global queue, so the handler counts nothing until the queue is
    // run.
    GlobalEventQueue().ExecuteAll();
  }
  EXPECT_EQ(counter.posts, 1);
  level.value = 0.25;
  m.UpdateMeter();
  GlobalEventQueue().ExecuteAll();
  EXPECT_EQ(counter.posts, 2);
  // The counter is a local object, so it is detached before it goes out of scope.
  m.Value.ValueChangedEvent.RemoveHandlersOf(&counter);
}

TEST(MultiParameter, AttachingTakesTheSteppedFlagsOfTheTargets) {
  MultiParameterPlugin plugin(1);
  RecordingParameter& stepped = plugin.AddRow("Steps");
  RecordingParameter& other = plugin.AddRow("Other");
  stepped.Flags |= 0x02;
  other.Flags |= 0x01;
  YMultiParameterTarget& first = plugin.AddTarget(0, 0);
  plugin.AddTarget(0, 1);
  plugin.AddTarget(0, 7);  // outside the table
  YMultiParameter& m = plugin[0];
  m.AttachLinks();
  // The flags of both enabled targets are combined, 0x02 | 0x01 = 0x03. The link to row 7 has no
  // parameter behind it and must add nothing and do no harm.
  EXPECT_EQ(m.Value.Flags & 0x03u, 0x03u);
  first.ParameterEnabled = false;
  // Attaching again rebuilds the two bits from scratch: with the first target disabled, 0x02 has
  // to disappear and not linger from the earlier call.
  m.AttachLinks();
  EXPECT_EQ(m.Value.Flags & 0x03u, 0x01u);
  m.Mode = YMultiParameter::Trigger;
  m.Randomizer = true;
  m.AttachLinks();
  // A randomizing trigger takes a fixed 0x02 and ignores its targets, since the only enabled one
  // in the table carries 0x01.
  EXPECT_EQ(m.Value.Flags & 0x03u, 0x02u);
  // Attaching also points the link's text lock at the list lock of its multiparameter, so both
  // share one lock object.
  EXPECT_EQ(m.GetLink(0)->Value.TextLock, &m.ListLock);
}

}  // namespace

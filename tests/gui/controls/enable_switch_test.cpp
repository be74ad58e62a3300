/*
 * Builds switches over a byte owned by the test, fires their Used event by hand and reads the
 * enabled flags of the controls around them. The byte is written first and the event raised after
 * it, because the event arguments carry no value.
 */
#include "ControlTestSupport.h"
#include "gui/controls/base/YEnableSwitch.h"

namespace {

using EnableSwitchTest = ControlTest;

// A control that counts how often it was placed again.
class PlacedCounter : public LogControl {
 public:
  using LogControl::LogControl;
  void UpdatePlacement() override {
    ++placements;
    LogControl::UpdatePlacement();
  }
  int placements = 0;
};

TEST_F(EnableSwitchTest, TheSwitchAppliesItsValueAtOnceAndOnEachChangeLaysTheTargetOut) {
  // Both ways of enabling run through the same steps; they differ in whether the linked twin is
  // disabled along with the target.
  for (const bool flagOnly : {false, true}) {
    SCOPED_TRACE(flagOnly ? "own flag only" : "SetEnabled");
    LogControl* window = MakeWindow({200, 100});
    auto* target = new PlacedCounter(window, "T", &log);
    target->SetSize({50, 20});
    auto* twin = Add(window, "Twin", {60, 0}, {20, 20});
    target->SetLinkedControl(twin);
    std::uint8_t value = 0;
    std::unique_ptr<YEnableSwitch> enable = MakeEnableSwitch(&value, target, flagOnly, YCaptionRef("On", 0));
    EXPECT_EQ(enable->name, YString("Enable"));
    EXPECT_EQ(enable->GetCaption().GetText(), YString("On"));
    EXPECT_NE(enable->stateFlags & YButtonInfo::kSwitchable, 0);
    EXPECT_FALSE(target->HasFlag(flags::kEnabled)) << "off at construction disables at once";
    EXPECT_EQ(twin->HasFlag(flags::kEnabled), flagOnly) << "only SetEnabled reaches the linked control";

    // The window is marked laid out before the count is taken, so placements made while the
    // controls were being set up do not satisfy the last check.
    window->SetFlag(flags::kLaidOut, true);
    const int before = target->placements;
    value = 1;
    YControlEventArgs args;
    enable->Used.ExecuteImmediately(args);
    EXPECT_TRUE(target->HasFlag(flags::kEnabled));
    EXPECT_TRUE(twin->HasFlag(flags::kEnabled));
    EXPECT_GT(target->placements, before) << "laid out again";
  }
}

TEST_F(EnableSwitchTest, ASwitchWithoutATargetChangesNothing) {
  LogControl* window = MakeWindow({200, 100});
  auto* other = Add(window, "O", {0, 0}, {20, 20});
  std::uint8_t value = 0;
  std::unique_ptr<YEnableSwitch> enable = MakeEnableSwitch(&value, nullptr, false, YCaptionRef("On", 0));
  value = 1;
  YControlEventArgs args;
  enable->Used.ExecuteImmediately(args);
  // Off is fired as well as on, so a missing target is met in both directions.
  value = 0;
  enable->Used.ExecuteImmediately(args);
  EXPECT_TRUE(other->HasFlag(flags::kEnabled));
  EXPECT_TRUE(window->HasFlag(flags::kEnabled));
}

}  // namespace

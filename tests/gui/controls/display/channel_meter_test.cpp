/*
 * Checks how a channel meter turns a level source into a panel of bars and readouts. Most tests
 * call Build, which connects source, meter, host and window and then attaches the panel; they then
 * change the source or the settings and call Update for values or UpdateDisplay for appearance.
 * The rest cover resets by click, the context menu, the host's meter area, the order in which
 * panel and meter may be destroyed, and the factory that chooses the meter classes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gui/controls/ControlTestSupport.h"
#include "gui/controls/display/YChannelMeter.h"
#include "gui/controls/display/YDisplayMeterFactory.h"
#include "gui/controls/display/YLevelHistoryMeter.h"
#include "gui/controls/display/YLevelBar.h"
#include "gui/controls/display/YPopupMeterMenu.h"
#include "gui/controls/menus/YMenuItem.h"
#include "gui/controls/standard/YButton.h"
#include "gui/controls/standard/YPanel.h"
#include "gui/windows/YInputEvent.h"
#include "modulation/modulators/YModulationHost.h"
#include "tests/modulation/meters/LevelSourceFixtures.h"
#include "tests/support/StringPrinting.h"

namespace {

// Names come in child order, so a comparison also fixes the order in which the panel lists its
// parts.
std::vector<std::string> ChildNames(const YControl& control) {
  std::vector<std::string> names;
  for (const YControl* child : control.GetChildren()) names.push_back(Printable(child->GetName()));
  return names;
}

// Searches direct children only and returns the first match. The nullptr for a missing name is a
// result in its own right: tests use it to show that a part was not built.
const YControl* Child(const YControl& control, const char* name) {
  for (const YControl* child : control.GetChildren()) {
    if (Printable(child->GetName()) == name) return child;
  }
  return nullptr;
}

std::string ReadoutText(YButton& readout) { return Printable(YCaption::GetText(*readout.GetCaptionRef())); }

// Reads each bar's own visibility flag, in channel order, so hidden bars that still exist appear
// as false entries.
std::vector<bool> Visible(const YChannelMeter& meter) {
  std::vector<bool> shown;
  for (const YLevelBar* bar : meter.GetBars()) shown.push_back(bar->HasFlag(flags::kVisible));
  return shown;
}

// A host with one meter over a source of the given channel count, attached to a native window.
struct ChannelMeterTest : ControlTest {
  // Source and layout flags are set before Attach because the panel is built from them: a mono
  // source gives one bar, while other sources here give eight. The host has no PanelContainer in
  // this fixture, so the panel comes from the explicit Attach on the window.
  void Build(std::int32_t channels, std::uint8_t layoutFlags = YMeterDisplaySettings::kReadout,
             const char* name = "Out") {
    fixture = std::make_unique<LevelSourceFixture>(channels);
    meter = std::make_unique<YChannelMeter>(YString::FromLatin1(name));
    meter->Source = &fixture->source;
    host.MeterDisplay.LayoutFlags = layoutFlags;
    host.AddMeter(*meter);
    window = MakeWindow({300, 200});
    panel = meter->Attach(*window);
  }
  // The meter goes first, while its source, its host and the window still exist. Leaving it to the
  // member destructors would destroy it only after the base class has torn down.
  void TearDown() override {
    meter.reset();
    ControlTest::TearDown();
  }

  YModulationHost host;
  std::unique_ptr<LevelSourceFixture> fixture;
  std::unique_ptr<YChannelMeter> meter;
  // Plain pointers that the fixture does not delete. A test that deletes the panel itself must not
  // use this pointer again before assigning a new one.
  LogControl* window = nullptr;
  YPanel* panel = nullptr;
};

// "Content" is the single readout that serves the whole meter, which is why the bar has none of
// its own.
TEST_F(ChannelMeterTest, AMonoSourceGetsOneBarAndTheSingleReadout) {
  Build(1);
  EXPECT_EQ(Printable(panel->GetName()), "Out");
  EXPECT_EQ(ChildNames(*panel), (std::vector<std::string>{"name", "Content", "Channel0"}));
  ASSERT_EQ(meter->GetBars().size(), 1u);
  EXPECT_EQ(meter->GetBars()[0]->GetReadout(), nullptr);
  EXPECT_EQ(meter->GetBars()[0]->Orientation, YLevelBand::kVertical);
  EXPECT_EQ(meter->GetBars()[0]->Records.size(), 2u);
}

// All eight bars are built at once and the channel count merely shows or hides them, so changing
// the count needs no rebuild. Two are visible before any count is set.
TEST_F(ChannelMeterTest, AStereoSourceGetsTheMaximumBarsOfWhichTheChannelCountShow) {
  Build(4);
  ASSERT_EQ(meter->GetBars().size(), 8u);
  EXPECT_EQ(Printable(meter->GetBars()[7]->GetName()), "Channel7");
  EXPECT_EQ(Visible(*meter), (std::vector<bool>{true, true, false, false, false, false, false, false}));

  struct Case {
    std::int32_t channels;
    std::int32_t ratio;
  };
  // The width ratio follows the smaller of the requested count and the source's channels, at 100
  // per pair and not below 100: a request for 6 is cut to 4 and gives 200, while 1 still gives
  // 100. Visibility follows the request alone, so 6 shows six bars.
  for (const Case c : {Case{4, 200}, Case{2, 100}, Case{1, 100}, Case{6, 200}}) {
    meter->SetChannelCount(c.channels);
    meter->UpdateDisplay();
    EXPECT_EQ(panel->GetLayoutRatioX(), c.ratio) << c.channels << " channels, the source has 4";
    for (std::int32_t i = 0; i < 8; ++i) EXPECT_EQ(Visible(*meter)[i], i < c.channels) << i;
  }
  // Stacked bars share the height instead.
  meter->PanelVisible = false;
  meter->UpdateDisplay();
  EXPECT_FALSE(panel->HasFlag(flags::kVisible));
}

// With horizontal bars the ratio that matters is the vertical one. The request for 4 channels is
// cut to the source's 2, which gives 100.
TEST_F(ChannelMeterTest, ReadoutsOnEachBarReplaceTheSingleOneAndAnEmptyNameBuildsNoLabel) {
  Build(2, YMeterDisplaySettings::kReadout | YMeterDisplaySettings::kBarReadouts | YMeterDisplaySettings::kHorizontal,
        "");
  EXPECT_EQ(Child(*panel, "Content"), nullptr);
  EXPECT_EQ(Child(*panel, "name"), nullptr);
  for (const YLevelBar* bar : meter->GetBars()) {
    ASSERT_NE(bar->GetReadout(), nullptr);
    EXPECT_EQ(bar->Orientation, YLevelBand::kHorizontal);
  }
  meter->SetChannelCount(4);
  meter->UpdateDisplay();
  EXPECT_EQ(panel->GetLayoutRatioY(), 100) << "a stereo source shows at most two";
}

// The expected values are read back from the source instead of being written as numbers, so this
// checks which source value reaches which record and leaves the measuring itself to the source's
// tests.
TEST_F(ChannelMeterTest, UpdateFeedsBarsAndReadoutsFromTheSource) {
  Build(2, YMeterDisplaySettings::kReadout | YMeterDisplaySettings::kBarReadouts);
  YMultiChannelLevelSource& source = fixture->source;
  std::vector<float> left(256, 0.5f), right(256, -1.0f);
  const float* channels[] = {left.data(), right.data()};
  source.Process(channels, 256, 2);
  std::vector<float> quiet(256, 0.25f);
  const float* quieter[] = {quiet.data(), quiet.data()};
  source.Process(quieter, 256, 2);
  meter->Update();
  EXPECT_DOUBLE_EQ(meter->LevelBars[0].OwnEnd, source.ChannelLevel(0));
  EXPECT_DOUBLE_EQ(meter->HeldMarkers[1].OwnStart, source.ChannelHeld(1));
  // The held marker is a band of its own, 0.00001 long, that starts at the held level.
  EXPECT_DOUBLE_EQ(meter->HeldMarkers[1].OwnEnd, source.ChannelHeld(1) + 0.00001);
  EXPECT_DOUBLE_EQ(meter->LevelBars[0].Thresholds[0], 8.0 / 9.0);
  YButton* readout = meter->GetBars()[1]->GetReadout();
  ASSERT_NE(readout, nullptr);
  // The false asks for text without the unit, matching the layout flags above, which leave out
  // kReadoutUnit.
  EXPECT_EQ(ReadoutText(*readout), Printable(YLevelSource::FormatValue(source.ChannelHeld(1), false)));

}

TEST_F(ChannelMeterTest, AMonoReadoutShowsTheHeldLevelWithTheUnitOnRequest) {
  Build(1, YMeterDisplaySettings::kReadout | YMeterDisplaySettings::kReadoutUnit);
  fixture->source.SetLevel(0.5);
  meter->Update();
  EXPECT_DOUBLE_EQ(meter->LevelBars[0].OwnEnd, 0.5);
  ASSERT_NE(meter->GetReadout(), nullptr);
  EXPECT_EQ(ReadoutText(*meter->GetReadout()),
            Printable(YLevelSource::FormatValue(fixture->source.HeldLevel(), true)));

  // The maximum shows in the readout from the next update on; the bar keeps the level.
  meter->DisplayMaximum = true;
  // Only 0.5 was ever set, so the maximum is 0.5 as well. The marker checked below keeps following
  // the held level, whatever the readout displays.
  meter->Update();
  EXPECT_EQ(ReadoutText(*meter->GetReadout()), Printable(YLevelSource::FormatValue(0.5, true)));
  EXPECT_DOUBLE_EQ(meter->LevelBars[0].OwnEnd, 0.5);
  EXPECT_DOUBLE_EQ(meter->HeldMarkers[0].OwnStart, fixture->source.HeldLevel());
}

// Build is not used because it attaches at once, and the colour mode has to be chosen before
// Attach creates the bars.
TEST_F(ChannelMeterTest, ThreeColourBarsSwapTheirUpperColoursAndTakeBothThresholds) {
  fixture = std::make_unique<LevelSourceFixture>(1);
  meter = std::make_unique<YChannelMeter>(YString("Out"));
  meter->Source = &fixture->source;
  meter->TwoColorBars = false;
  meter->ThreeColorBars = true;
  window = MakeWindow({300, 200});
  meter->Attach(*window);
  const YThreeColorBarRecord& record = meter->ThreeColorLevelBars[0];
  EXPECT_EQ(record.Bands[1].ColorIndex, 3);
  EXPECT_EQ(record.Bands[2].ColorIndex, 2);
  // Values go straight to bar 0 without passing through the source. The level 0.7 lies between the
  // thresholds 0.5 and 8/9, and the held value 1.0 becomes a marker from 1.0 to 1.00001.
  meter->SetBarValues(0, 0.7, 1.0);
  EXPECT_DOUBLE_EQ(record.Thresholds[0], 0.5);
  EXPECT_DOUBLE_EQ(record.Thresholds[1], 8.0 / 9.0);
  EXPECT_DOUBLE_EQ(record.OwnEnd, 0.7);
  EXPECT_DOUBLE_EQ(meter->ThreeColorHeldMarkers[0].OwnStart, 1.0);
  EXPECT_DOUBLE_EQ(meter->ThreeColorHeldMarkers[0].OwnEnd, 1.00001);
  meter->SetBarValues(5, 0.7, 1.0);  // beyond the bars: nothing
}

// The second meter is declared after its source, so it is destroyed before the source it points
// to. It has no panel; sharing the host is enough for the plain click to reach it.
TEST_F(ChannelMeterTest, APlainReadoutClickResetsTheWholeHostAndCtrlOnlyThisSource) {
  Build(1);
  LevelSourceFixture otherSource(1);
  YChannelMeter other(YString("Other"));
  other.Source = &otherSource.source;
  host.AddMeter(other);

  auto levelUp = [&] {
    fixture->source.SetLevel(0.5);
    otherSource.source.SetLevel(0.5);
  };
  levelUp();
  // The modifier state is set on the backend before the click and stays until changed, hence the
  // explicit 0 before the plain click. Draining the queue lets work posted by the click run before
  // the levels are read.
  backend->SetModifiers(YInputEvent::kControl);
  meter->GetReadout()->Click({1, 1});
  DrainGuiQueue();
  EXPECT_EQ(fixture->source.Level(), 0.0);
  EXPECT_EQ(otherSource.source.Level(), 0.5) << "Ctrl: only the meter's own source";

  // Both levels are raised again, since the first click has already cleared this meter's source
  // and a stale 0 would prove nothing.
  levelUp();
  backend->SetModifiers(0);
  meter->GetReadout()->Click({1, 1});
  DrainGuiQueue();
  EXPECT_EQ(fixture->source.Level(), 0.0);
  EXPECT_EQ(otherSource.source.Level(), 0.0) << "plain: every meter of the host";
}

// Keeps the meter of each request in order of arrival, so one comparison checks both the number of
// requests and who sent them.
struct MenuRequests : YTrackedObject {
  std::int32_t Requested(YMeterMenuRequest& request) {
    meters.push_back(request.meter);
    return 0;
  }
  std::vector<YMeterBase*> meters;
};

// The events are fired directly on a bar and on the readout, without mouse input. Both requests
// must name the meter, not the control that was clicked.
TEST_F(ChannelMeterTest, ARightClickOnTheReadoutOrABarAsksForTheContextMenu) {
  Build(2);
  MenuRequests requests;
  meter->ContextMenuEvent.AddHandler(&requests, &MenuRequests::Requested);
  YControlEventArgs args;
  meter->GetBars()[1]->Events().RightClick.Fire(args);
  meter->GetReadout()->Events().RightClick.Fire(args);
  EXPECT_EQ(requests.meters, (std::vector<YMeterBase*>{meter.get(), meter.get()}));
}

TEST_F(ChannelMeterTest, ThePanelAndTheMeterMayGoInEitherOrder) {
  Build(2);
  // The panel first: the meter forgets it and updates nothing.
  delete panel;
  EXPECT_EQ(meter->GetPanel(), nullptr);
  EXPECT_TRUE(meter->GetBars().empty());
  // With the panel gone both update calls must do nothing; the bars and readout they would
  // otherwise write to no longer exist.
  meter->Update();
  meter->UpdateDisplay();

  // The meter first: its bars keep no records.
  panel = meter->Attach(*window);
  // The bar belongs to the panel and outlives the meter, but its records are members of the meter.
  // The meter therefore has to take them out of the bar when it goes, or the bar would keep
  // pointers to destroyed objects.
  YLevelBar* bar = meter->GetBars()[0];
  meter.reset();
  EXPECT_TRUE(bar->Records.empty());
  delete panel;
}

}  // namespace

namespace {

// The value stored in the menu item is handed back as the command, the round trip a menu choice
// makes. The item count is asserted first because the cast below relies on item 0 being there.
TEST_F(ChannelMeterTest, TheMetersFillAPopUpMenuAndTakeItsCommandBack) {
  Build(2);
  YPopupMenu popup(*window, YString("Menu"));
  YPopupMeterMenu menu(popup);
  meter->AddMenuItems(menu);
  ASSERT_EQ(popup.GetItemCount(), 1);
  const auto* item = static_cast<YMenuItem*>(popup.GetItem(0));
  EXPECT_EQ(item->GetValue(), YMeterBase::kMaximumCommand);
  EXPECT_EQ(Printable(item->GetHelpText()), "Displays maximum value instead of current temporary maximum");
  EXPECT_TRUE(meter->OnMenuCommand(menu, item->GetValue()));
  EXPECT_TRUE(meter->DisplayMaximum);
}

}  // namespace

namespace {

// The host's meter area: a control that takes the panels into its last row.
struct MeterArea : YControl, YModulationHostView {
  using YControl::YControl;
  // The qualified call is required: an unqualified one would call this override again without end.
  void Invalidate() override { YControl::Invalidate(); }
  void AddToLastRow(YModulationHostView& control) override { row.push_back(&control); }
  // An empty cell is kept as a null entry, so the row also shows where gaps were requested.
  void AddEmptyToLastRow() override { row.push_back(nullptr); }
  std::vector<YModulationHostView*> row;
};

TEST_F(ChannelMeterTest, RegisteringWithTheHostBuildsThePanelInItsMeterArea) {
  window = MakeWindow({300, 200});
  auto* area = new MeterArea(window, YString("Meters"));
  // The container must be set before AddMeter, which builds the panel in it during registration;
  // this test makes no Attach call for the first panel.
  host.PanelContainer = area;
  fixture = std::make_unique<LevelSourceFixture>(2);
  meter = std::make_unique<YChannelMeter>(YString("Out"));
  meter->Source = &fixture->source;
  host.AddMeter(*meter);
  ASSERT_NE(meter->GetPanel(), nullptr);
  EXPECT_EQ(meter->GetPanel()->GetParent(), area);
  ASSERT_EQ(area->row.size(), 2u);
  // The row stores host view pointers, so the panel is cast across to that base before the
  // addresses are compared.
  EXPECT_EQ(area->row[0], dynamic_cast<YModulationHostView*>(meter->GetPanel()));
  EXPECT_EQ(area->row[1], nullptr);

  // Building again replaces the panel; the old one going later leaves the new one in place.
  YPanel* first = meter->GetPanel();
  YPanel* second = meter->Attach(*area);
  delete first;
  EXPECT_EQ(meter->GetPanel(), second);
  // These are the new panel's bars. Deleting a panel empties the list only when it is the meter's
  // current one.
  EXPECT_EQ(meter->GetBars().size(), 8u);
}

}  // namespace

namespace {

// The installed factory is global state, and here it points to a local object. It is uninstalled
// before the expectations, so later tests get plain meters again and no pointer to the local
// factory remains.
TEST(DisplayMeterFactory, TheInstalledFactoryMakesTheDisplayMetersAndPlainOnesWithout) {
  auto plainBars = YMeterFactory::MakeLevelChannelMeter(YString("A"));
  auto plainHistory = YMeterFactory::MakeLevelHistoryMeter(YString("A"));
  EXPECT_EQ(dynamic_cast<YChannelMeter*>(plainBars.get()), nullptr);
  EXPECT_EQ(dynamic_cast<YLevelHistoryMeter*>(plainHistory.get()), nullptr);
  EXPECT_EQ(Printable(plainBars->Name), "A");

  YDisplayMeterFactory factory;
  YMeterFactory::Install(&factory);
  auto bars = YMeterFactory::MakeLevelChannelMeter(YString("B"));
  auto history = YMeterFactory::MakeLevelHistoryMeter(YString("B"));
  YMeterFactory::Install(nullptr);
  EXPECT_NE(dynamic_cast<YChannelMeter*>(bars.get()), nullptr);
  EXPECT_NE(dynamic_cast<YLevelHistoryMeter*>(history.get()), nullptr);
}

}  // namespace

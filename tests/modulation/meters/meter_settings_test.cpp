/*
 * Covers how meters save and load their settings, answer their menu and reset the level source
 * they show. Store works in both directions: with kSaving it writes into an item, with 0 it reads
 * from one, so a test can save one meter and load the item into another. Under a host, meters are
 * stored as sub-items and reset under the host's lock.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LevelSourceFixtures.h"
#include "foundation/threads/YExclusiveLock.h"
#include "modulation/meters/YMeter.h"
#include "modulation/meters/YMeterMenu.h"
#include "modulation/modulators/YModulationHost.h"
#include "storage/store/YStoreContext.h"
#include "storage/tree/YXMLItem.h"
#include "storage/values/YVariant.h"
#include "support/StringPrinting.h"
#include "support/TreeText.h"

namespace {

struct RecordingMenu : YMeterMenu {
  struct Item {
    std::string caption;
    std::string help;
    std::int32_t icon;
    std::int32_t command;
  };
  void AddItem(const YString& caption, const YString& help, std::int32_t icon, std::int32_t command) override {
    items.push_back({Printable(caption), Printable(help), icon, command});
  }
  std::vector<Item> items;
};

// An item that received nothing prints as its bare name, so a result of "M" means that no setting
// was written.
std::string Saved(YMeterBase& meter) {
  YXMLItem item(YString("M"));
  meter.Store(YStoreContext{YStoreContext::kSaving, &item});
  return TreeText(item);
}

void Load(YMeterBase& meter, YXMLItem& item) { meter.Store(YStoreContext{0, &item}); }

TEST(MeterSettings, OnlyWhatDiffersFromItsDefaultIsWrittenAndLoadingRestoresIt) {
  LevelSourceFixture fixture(2);
  YMeter meter(YString("Out"));
  meter.Source = &fixture.source;
  EXPECT_EQ(Saved(meter), "M") << "defaults write nothing";

  // This lies only about 1e-7 above the default of 0.5 and must still be written, so the
  // comparison with the default cannot round such a difference away.
  meter.Alpha = 0.5000001f;
  meter.Visible = false;
  meter.Color = YColor::FromRGB(0xFF, 0x80, 0x00, 0xC0);
  const std::string text = Saved(meter);
  EXPECT_NE(text.find("Alpha"), std::string::npos) << text;
  EXPECT_NE(text.find("Visible"), std::string::npos) << text;
  // Saved as RRGGBBAA: red FF, green 80, blue 00, opacity C0.
  EXPECT_NE(text.find("FF8000C0"), std::string::npos) << text;

  YXMLItem item(YString("M"));
  meter.Store(YStoreContext{YStoreContext::kSaving, &item});
  YMeter loaded(YString("Out"));
  Load(loaded, item);
  EXPECT_FLOAT_EQ(loaded.Alpha, 0.5000001f);
  EXPECT_FALSE(loaded.Visible);
  EXPECT_EQ(loaded.Color, meter.Color);

  // An empty item brings every setting back to its default.
  YXMLItem empty(YString("M"));
  Load(loaded, empty);
  EXPECT_FLOAT_EQ(loaded.Alpha, 0.5f);
  EXPECT_TRUE(loaded.Visible);
  EXPECT_EQ(loaded.Color, YColor());

  // A meter without its own colour neither writes nor reads one.
  meter.HasColor = false;
  EXPECT_EQ(Saved(meter).find("Color"), std::string::npos);
}

TEST(MeterSettings, LoadedValuesAreCheckedAndColoursOfOtherLengthsAreOpaque) {
  struct Case {
    const char* color;
    double alpha;
    YColor expectedColor;
    float expectedAlpha;
  };
  // Eight digits give red, green, blue and opacity. Six or seven give an opacity of FF and take
  // the last six digits as the colour, so 1122334 loses its first 1 and reads as 12 23 34. Alpha
  // is clamped to 0..1: 7.0 becomes 1 and -3.0 becomes 0.
  const Case cases[] = {
      {"11223344", 0.25, YColor::FromRGB(0x11, 0x22, 0x33, 0x44), 0.25f},
      {"112233", 7.0, YColor::FromRGB(0x11, 0x22, 0x33, 0xFF), 1.0f},
      {"1122334", -3.0, YColor::FromRGB(0x12, 0x23, 0x34, 0xFF), 0.0f},
  };
  for (const Case& c : cases) {
    YXMLItem item(YString("M"));
    YVariant color;
    color.SetString(YString::FromLatin1(c.color));
    item.SetAttribute(YString("Color"), color);
    YVariant alpha;
    alpha.SetDouble(c.alpha);
    item.SetAttribute(YString("Alpha"), alpha);
    YMeter meter(YString("Out"));
    Load(meter, item);
    EXPECT_EQ(meter.Color, c.expectedColor) << c.color;
    EXPECT_FLOAT_EQ(meter.Alpha, c.expectedAlpha) << c.alpha;
  }
}

TEST(MeterSettings, TheMaximumItemTogglesTheDisplayMaximumFlagWhichTheBaseStores) {
  LevelSourceFixture fixture(2);
  YMeterBase meter(YString("Out"));
  meter.Source = &fixture.source;
  RecordingMenu menu;
  // The result tells whether the id was the meter's own: false here, true for kMaximumCommand
  // below.
  EXPECT_FALSE(meter.OnMenuCommand(menu, 999));
  EXPECT_FALSE(meter.DisplayMaximum) << "another id changes nothing";
  EXPECT_EQ(Saved(meter), "M");

  std::vector<std::int32_t> icons;
  // Each pass toggles first and adds the item afterwards, so the first item shows the flag
  // switched on and the second shows it off again.
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(meter.OnMenuCommand(menu, YMeterBase::kMaximumCommand));
    meter.AddMenuItems(menu);
  }
  ASSERT_EQ(menu.items.size(), 2u);
  EXPECT_EQ(menu.items[0].caption, "Maximum value");
  EXPECT_EQ(menu.items[0].help, "Displays maximum value instead of current temporary maximum");
  EXPECT_EQ(menu.items[0].command, 1000);
  EXPECT_EQ(menu.items[0].icon, YMeterBase::kIconCheckBoxOn);
  EXPECT_EQ(menu.items[1].icon, YMeterBase::kIconCheckBoxOff);

  // After two toggles the flag is back at its default, which would not be written; a third one
  // sets it before saving.
  meter.OnMenuCommand(menu, YMeterBase::kMaximumCommand);
  YXMLItem item(YString("M"));
  meter.Store(YStoreContext{YStoreContext::kSaving, &item});
  EXPECT_NE(TreeText(item).find("DisplayMaximum"), std::string::npos);
  YMeterBase loaded(YString("Out"));
  Load(loaded, item);
  EXPECT_TRUE(loaded.DisplayMaximum);
}

TEST(MeterSettings, TheHostNestsItsMetersUnderTheirFilteredNames) {
  LevelSourceFixture fixture(2);
  YModulationHost host;
  host.InUse = true;
  YMeter meter(YString("Out L"));
  meter.Source = &fixture.source;
  host.AddMeter(meter);
  EXPECT_EQ(meter.Host, &host);
  meter.Alpha = 0.75f;
  YXMLItem item(YString("Meters"));
  host.Store(YStoreContext{YStoreContext::kSaving, &item});
  // "Out L" is stored as "OutLM": the space is dropped and an M follows. The second host finds the
  // settings because its meter has the same name.
  ASSERT_TRUE(item.HasSubItem(YString("OutLM"))) << TreeText(item);

  YMeter loaded(YString("Out L"));
  YModulationHost other;
  other.InUse = true;
  other.AddMeter(loaded);
  other.Store(YStoreContext{0, &item});
  EXPECT_FLOAT_EQ(loaded.Alpha, 0.75f);
}

TEST(MeterSettings, TheHostStartsWithTheMeterLayoutDefaults) {
  YModulationHost host;
  EXPECT_EQ(Printable(host.Name), "Meters");
  EXPECT_EQ(host.MeterDisplay.LayoutFlags, YMeterDisplaySettings::kReadout);
  EXPECT_EQ(host.MeterDisplay.MaximumBars, 8);
  EXPECT_EQ(host.MeterDisplay.NameFont, 1);
  EXPECT_EQ(host.MeterDisplay.ReadoutFont, 0);
  EXPECT_EQ(host.MeterDisplay.ReadoutWidth, 40);
  EXPECT_EQ(host.MeterDisplay.NameWidth, 80);
  EXPECT_EQ(host.Enabled, 1);
  for (double guide : host.Guides) EXPECT_EQ(guide, 1.0);
}

TEST(MeterSettings, ResettingAMeterResetsOrClearsItsSource) {
  LevelSourceFixture fixture(1, 0.0f, 4);
  fixture.source.SetLevel(0.5);
  fixture.source.PushHistory();
  YMeterBase bars(YString("A"));
  bars.Source = &fixture.source;
  YMeter history(YString("B"));
  // Both meters share one source, so the history-only reset has to run first: the other reset
  // would already have cleared the level that must stay at 0.5.
  history.Source = &fixture.source;

  history.ResetSource();
  EXPECT_EQ(fixture.source.Level(), 0.5) << "a meter clears only the history";
  EXPECT_EQ(fixture.source.GetWritePosition(), 0);
  bars.ResetSource();
  EXPECT_EQ(fixture.source.Level(), 0.0);
  history.Update(16);
  EXPECT_EQ(fixture.source.GetHistoryLength(), 16);
}

}  // namespace

namespace {

TEST(MeterSettings, ClearingTheHistoryNeverWaitsForTheFeeder) {
  LevelSourceFixture fixture(1, 0.0f, 4);
  YExclusiveLock lock;
  fixture.source.HistoryLock = &lock;
  YModulationHost host;
  host.Lock = &lock;
  YMeter meter(YString("Out"));
  meter.Source = &fixture.source;
  host.AddMeter(meter);
  auto pushOne = [&] {
    fixture.source.SetLevel(0.5);
    fixture.source.PushHistory();
  };

  pushOne();
  // The test holds the lock itself in the feeder's place. ResetSource then has to give up at once;
  // waiting would hang here, as the unlock comes after it on the same thread.
  ASSERT_TRUE(lock.Lock(false, true));
  meter.ResetSource();
  EXPECT_EQ(fixture.source.GetWritePosition(), 1) << "a busy lock leaves the history";
  lock.Unlock(true);
  meter.ResetSource();
  EXPECT_EQ(fixture.source.GetWritePosition(), 0);

  // The host resets under its own lock, the one that guards the source.
  pushOne();
  // The new entry has moved the write position to 1, so 0 afterwards shows that the lock held by
  // the host did not make the reset skip the history as the busy lock did above.
  host.ResetAll();
  EXPECT_EQ(fixture.source.GetWritePosition(), 0);
}

}  // namespace

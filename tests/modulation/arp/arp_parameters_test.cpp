/*
 * Checks the arpeggiator's parameters as a host and a user meet them: names, step counts, texts,
 * conversion between position and value, and the versions they carry. The tests act on the
 * parameters of the fixture's arpeggiator and read back the value, the text or the plug-in's count
 * of resets. The last test installs an arpeggiator in a plug-in of its own, since its rows and
 * versions are settled while the feature groups are created.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "modulation/arp/ArpFixtures.h"
#include "support/StoredAttributes.h"
#include "support/StringPrinting.h"

namespace {

class ArpParameters : public ::testing::Test, public ArpFixture {};

// The value is 10 + 3190 * position^4. Position 0.5 gives 10 + 3190 / 16 = 209.375, and text typed
// by the user is taken back through the fourth root.
TEST_F(ArpParameters, TheTempoSpreadsOverTheFourthPowerOfThePositionAndItsMinimumReadsOff) {
  struct Row {
    double position, value;
    const char* text;
  };
  // At 1e-11 the fourth power is too small to change 10.0 in a double, so the value is exactly the
  // minimum and reads Off.
  const Row rows[] = {{0.0, 10.0, "Off"},
                      {0.5, 209.375, "209.3750 bpm"},
                      {1.0, 3200.0, "3200.0000 bpm"},
                      {0.25, 10.0 + 3190.0 / 256.0, "22.4609 bpm"},
                      {1e-11, 10.0, "Off"}};
  for (const Row& row : rows) {
    // Asked before the position is set, so the text has to come from the argument and not from the
    // current value.
    EXPECT_EQ(Printable(arp.Tempo.GetTextForNormalized(row.position)), row.text) << row.position;
    arp.Tempo.SetNormalized(row.position);
    EXPECT_DOUBLE_EQ(arp.Tempo.GetEdited(), row.value) << row.position;
    EXPECT_NEAR(arp.Tempo.GetNormalized(), row.position, 1e-9) << row.position;
    EXPECT_EQ(Printable(arp.Tempo.GetText()), row.text) << row.position;
  }
  // A typed tempo, with or without its unit; a beat period in seconds gives its tempo.
  EXPECT_NEAR(arp.Tempo.ParseNormalized(YString("120 bpm")), std::sqrt(std::sqrt(110.0 / 3190.0)), 1e-12);
  EXPECT_NEAR(arp.Tempo.ParseNormalized(YString("120")), std::sqrt(std::sqrt(110.0 / 3190.0)), 1e-12);
  // 60 seconds divided by a period of 2 seconds is 30 bpm.
  arp.Tempo.Value.SetFromPeriod(2.0);
  EXPECT_DOUBLE_EQ(arp.Tempo.GetEdited(), 30.0);
  arp.Tempo.Value.SetFromPeriod(0.1);
  EXPECT_DOUBLE_EQ(arp.Tempo.GetEdited(), 60.0);
}

TEST_F(ArpParameters, NamesRangesDefaultsAndTexts) {
  // The fixture switches the arpeggiator on for playing, while the default checked below is off.
  arp.EnabledValue = false;
  struct Row {
    const char* name;
    const char* key;
    std::int32_t steps;
    const char* defaultText;
  };
  // Steps 0 for a continuous parameter.
  const Row rows[] = {{"Enabled", "Enabled", 2, "Off"},        {"Steps", "Steps", 32, "8"},
                      {"Rate", "Rate", 10, "1/8x"},            {"Octaves", "Octaves", 5, "1"},
                      {"Note length", "NoteLength", 0, "1.0000"}, {"Shuffle", "Shuffle", 0, "0.0000"},
                      {"Sequence length", "SequenceLength", 32, "32"}, {"Channel", "Channel", 17, "Off"},
                      {"Bank", "Bank", 64, "1"},               {"Tempo", "Tempo", 0, "Off"},
                      {"Hold", "Hold", 2, "Off"}};
  ASSERT_EQ(arp.GetHostParameterCount(), 11);
  for (std::int32_t i = 0; i < 11; ++i) {
    const Row& row = rows[i];
    YParameter& parameter = *arp.GetHostParameter(i);
    EXPECT_EQ(Printable(YString(parameter.Name)), row.name);
    EXPECT_EQ(Printable(YString(parameter.ShortName)), row.key);
    EXPECT_EQ(parameter.GetStepCount(), row.steps) << row.name;
    EXPECT_EQ(Printable(parameter.GetText()), row.defaultText) << row.name;
    EXPECT_DOUBLE_EQ(parameter.GetNormalized(), parameter.GetDefaultNormalized()) << row.name;
  }
  EXPECT_EQ(arp.GetHostParameter(11), nullptr);
  EXPECT_EQ(Printable(arp.Channel.GetTextForNormalized(1.0)), "16");
  // The index is the number that RateValue holds: 4 is 1/16x, four steps a beat, and 9 is 1/64x T,
  // 24 steps a beat.
  const char* rates[] = {"1/4x", "1/4x T", "1/8x", "1/8x T", "1/16x", "1/16x T", "1/32x", "1/32x T", "1/64x", "1/64x T"};
  for (std::int32_t i = 0; i < 10; ++i) EXPECT_EQ(Printable(arp.Rate.Value.GetItemName(i)), rates[i]);
  // A search backwards from position 0 can match only at the start, so this tests a prefix.
  EXPECT_EQ(Printable(arp.Steps.GetHelpText()).rfind("<name>Step count</name> controls", 0), 0u);
  EXPECT_EQ(Printable(arp.GetNoteInput().Name), "ARP");
  EXPECT_EQ(arp.Channel.Version, 140000);
  EXPECT_EQ(arp.Bank.Version, 140300);
}

TEST_F(ArpParameters, SwitchingTheArpeggiatorResetsThePluginsNotesOncePerRealChange) {
  arp.EnabledValue = false;
  // Each pair is a position and the total of resets after it. Repeating a position leaves the
  // total alone.
  const std::pair<double, std::int32_t> steps[] = {{1.0, 1}, {1.0, 1}, {0.0, 2}, {0.0, 2}, {1.0, 3}};
  for (const auto& [position, resets] : steps) {
    arp.Enabled.SetNowNormalized(position);
    EXPECT_EQ(plugin.resetAlls, resets) << position;
  }
  // A load takes the stored state as the remembered one: switching to it changes nothing.
  YXMLItem item("Arp");
  arp.Store(Saving(item), true);
  // Written straight into the field, so that the load has something to change. The position of 1.0
  // that follows equals the loaded state and must not count as a fourth reset.
  arp.EnabledValue = false;
  arp.Store(Loading(item), true);
  ASSERT_TRUE(arp.Enabled.Get());
  arp.Enabled.SetNowNormalized(1.0);
  EXPECT_EQ(plugin.resetAlls, 3);
}

TEST_F(ArpParameters, HostRowsGoToTheArpeggiatorGroupAndKeepTheirOwnLaterVersions) {
  for (const char* moduleName : {"YXXX", "Kelvory"}) {
    FakeModule named{YString::FromLatin1(moduleName)};
    RecordingPlugin host(CreationInfoFor(named));
    // The plug-in takes ownership below; this plain pointer only serves to read the versions while
    // the host lives.
    auto* made = new YArp(host);
    host.SetArpeggiator(std::unique_ptr<YPluginFeature>(made));
    // With both sets of flags cleared, the rows that remain are those of the arpeggiator, and the
    // whole list can be compared.
    host.GetFeatures().globalSettingFlags = 0;
    host.GetFeatures().featureSetFlags = 0;
    host.CreateFeatureGroups();
    std::vector<std::string> rows;
    for (std::int32_t i = 0; i < host.GetRowCount(); ++i) rows.push_back(host.GetRow(i)->name);
    EXPECT_EQ(rows, (std::vector<std::string>{"Arpeggiator - Enabled", "Arpeggiator - Steps", "Arpeggiator - Rate",
                                              "Arpeggiator - Octaves", "Arpeggiator - Note length",
                                              "Arpeggiator - Shuffle", "Arpeggiator - Sequence length",
                                              "Arpeggiator - Channel", "Arpeggiator - Bank", "Arpeggiator - Tempo",
                                              "Arpeggiator - Hold"}));
    // The module's name decides the version of the ordinary parameters, whereas Channel and Bank
    // keep theirs under both names. The name is made a string because comparing two char pointers
    // would compare addresses.
    const std::int32_t version = std::string(moduleName) == "YXXX" ? 91100 : 0;
    EXPECT_EQ(made->Steps.Version, version) << moduleName;
    EXPECT_EQ(made->Tempo.Version, version) << moduleName;
    EXPECT_EQ(made->Channel.Version, 140000) << moduleName;
    EXPECT_EQ(made->Bank.Version, 140300) << moduleName;
    host.ClearParameters();
  }
}

}  // namespace

/*
 * Checks how a plug-in's global settings travel to and from an XML item. StoreGlobal does both
 * directions, chosen by whether the item is wrapped in Saving or Loading. One kind of test changes
 * settings, saves them and compares the attributes as text; the other writes attributes by hand,
 * loads them and reads the plug-in's getters, often with odd values. Settings at their defaults
 * are not written, and the plug-in's feature flags and channel mode decide which of the others
 * take part. A last test pins the words under which channel modes are stored.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "storage/store/PresetTreeMark.h"
#include "support/KeywordChecks.h"
#include "support/PluginFixtures.h"
#include "support/StoredAttributes.h"
#include "support/StringPrinting.h"
#include "support/Trees.h"

namespace {

using Flags = YAudioPlugin::FeatureSettings;

class GlobalSettingsStore : public ::testing::Test {
 protected:
  // The channel limit is set before InitializePlugin, so the set-up already runs with it. Tests
  // pass 2 to see the multichannel modes refused.
  std::unique_ptr<RecordingPlugin> MakePlugin(std::int32_t maximumChannels = 8) {
    auto plugin = std::make_unique<RecordingPlugin>(CreationInfoFor(module));
    plugin->GetFeatures().maximumChannelCount = maximumChannels;
    plugin->InitializePlugin();
    return plugin;
  }
  // Each call saves into a fresh item, so nothing from an earlier save shows. Only the item's own
  // attributes are listed: a sub-item such as "SurroundVolume" has to be looked up separately.
  std::vector<std::string> Saved(YAudioPlugin& plugin) {
    YXMLItem item("Settings");
    plugin.StoreGlobal(Saving(item));
    return StoredAttributes(item);
  }

  ManualTimers timers;
  DialogSink dialogs;
  FakeModule module;
};

TEST_F(GlobalSettingsStore, DefaultsWriteNothingAndEveryKeyRoundTrips) {
  auto plugin = MakePlugin();
  EXPECT_TRUE(Saved(*plugin).empty());
  // Having a feature is not enough to write its key: with the flags on and the switches still at
  // their defaults, the save stays empty.
  plugin->GetFeatures().globalSettingFlags |= Flags::KeepsBypass | Flags::HasAGC | Flags::HasLimiter | Flags::KeepsAudition;
  EXPECT_TRUE(Saved(*plugin).empty());
  plugin->SetChannelModeSetting(4);
  plugin->SetBypassValue(true);
  plugin->SetSmartBypass(0);
  plugin->GetContextRecord().maxLFOBlockSizeOffline = 512;
  plugin->SetRandomizerCompensation(0);
  plugin->SetAgc(1);
  plugin->SetLimiter(1);
  plugin->SetAuditionDifference(1);
  plugin->SetEnableLatencyReporting(0);
  plugin->SetSleepOnSilence(0);
  // These are positions in the list of choices, but the factors are what gets stored: 3 is written
  // as 4 and 9 as 32.
  plugin->SetOversamplingNormalValue(3);
  plugin->SetOversamplingOfflineValue(9);
  plugin->SetHqOversamplingValue(false);
  // Keys count from 1, so element 0 is stored as "MC1" and element 15 as "MC16".
  plugin->GetGlobalControllers()[0] = 7;
  plugin->GetGlobalControllers()[15] = 64;
  const std::vector<std::string> saved = Saved(*plugin);
  // Whole vectors are compared, so the order of the keys and the absence of further ones are
  // checked too. The mode set as 4 is stored by its word, "Stereo".
  EXPECT_EQ(saved, (std::vector<std::string>{
                       "ChannelMode=6:Stereo", "Bypass=3:1", "SmartBypass=3:0", "MaxLFOBlockSizeOffline=1:512",
                       "RandomizerCompensation=3:0", "AGC=3:1", "Limiter=3:1", "AuditionDifference=3:1",
                       "EnableLatencyReporting=3:0", "SleepOnSilence=3:0", "Upsampling=1:4", "UpsamplingOffline=1:32",
                       "HQUpsampling=3:0", "MC1=1:7", "MC16=1:64"}));

  YXMLItem item("Settings");
  plugin->StoreGlobal(Saving(item));
  auto loaded = MakePlugin();
  // The flags are not part of the stored settings and have to be copied before the load, since
  // switches of features the plug-in lacks are ignored.
  loaded->GetFeatures().globalSettingFlags = plugin->GetFeatures().globalSettingFlags;
  loaded->StoreGlobal(Loading(item));
  EXPECT_EQ(Saved(*loaded), saved);
  // Loading also brings the working factor up to date: 4, from the normal setting, not the 32 of
  // the offline one.
  EXPECT_EQ(loaded->GetFeatures().oversamplingFactor, 4);
}

struct ModeCase {
  // Becomes part of the test's name, so it must be unique in the table and made of letters, digits
  // and underscores.
  const char* name;
  // An empty optional leaves the attribute out altogether, which is a different case from an empty
  // text. A variant is used so that a number can be stored where a word belongs.
  std::optional<YVariant> channelMode;
  // Value of the older "EnableSurroundProcessing" attribute, left out of the item when empty.
  std::optional<std::int32_t> surroundSwitch;
  std::int32_t maximumChannels;
  bool child;
  std::int32_t expected;
};

class GlobalChannelModes : public GlobalSettingsStore, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(GlobalChannelModes, LoadsTheModeByNameOrFromTheOlderSwitch) {
  const ModeCase& row = GetParam();
  auto plugin = MakePlugin(row.maximumChannels);
  if (row.child) plugin->SetKindFlags(static_cast<std::uint8_t>(plugin->GetKindFlags() | YAudioPluginCore::Child));
  // No row expects 9, so an expected 0 shows that the load set the mode and did not just leave it
  // alone.
  plugin->SetChannelModeSetting(9);
  YXMLItem item("Settings");
  if (row.channelMode) item.SetAttribute(YString("ChannelMode"), *row.channelMode);
  if (row.surroundSwitch) item.SetAttribute(YString("EnableSurroundProcessing"), Int32Value(*row.surroundSwitch));
  plugin->StoreGlobal(Loading(item));
  EXPECT_EQ(plugin->GetChannelModeSetting(), row.expected);
}

// The older switch wins over the word: 0 beside "Surround" gives mode 0. Words the table does not
// know, empty texts and plain numbers also give 0, so a stored 4 is not read as an index. With two
// channels modes 11 and 12 fall back to 0, except in a child plug-in, which keeps "Ambisonics" and
// starts at 11 when nothing is stored.
INSTANTIATE_TEST_SUITE_P(
    Table, GlobalChannelModes,
    ::testing::Values(ModeCase{"absent", std::nullopt, std::nullopt, 8, false, 0},
                      ModeCase{"absent_in_a_module", std::nullopt, std::nullopt, 2, true, 11},
                      ModeCase{"lower_case", TextValue(YString("stereo")), std::nullopt, 8, false, 4},
                      ModeCase{"unknown", TextValue(YString("nonsense")), std::nullopt, 8, false, 0},
                      ModeCase{"empty", TextValue(YString()), std::nullopt, 8, false, 0},
                      ModeCase{"a_number", Int32Value(4), std::nullopt, 8, false, 0},
                      ModeCase{"old_switch_on", std::nullopt, 1, 8, false, 11},
                      ModeCase{"old_switch_off", TextValue(YString("Surround")), 0, 8, false, 0},
                      ModeCase{"old_switch_on_two_channels", std::nullopt, 1, 2, false, 0},
                      ModeCase{"ambisonics_two_channels", TextValue(YString("Ambisonics")), std::nullopt, 2, false, 0},
                      ModeCase{"ambisonics_two_channels_module", TextValue(YString("Ambisonics")), std::nullopt, 2, true,
                               12}),
    [](const ::testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

TEST_F(GlobalSettingsStore, StoredFactorsTakeTheNextAvailableChoice) {
  auto plugin = MakePlugin();
  // Pairs of stored factor and resulting index. A factor between two choices goes up to the next
  // one: 12 lands on 16 (index 8), 17 on 32 (index 9) and 513 on 1024 (index 14). Anything above
  // 1024 or below 2 gives index 0.
  const std::pair<std::int32_t, std::int32_t> cases[] = {{12, 8},   {16, 8},    {17, 9}, {2000, 0}, {1024, 14},
                                                         {1025, 0}, {0, 0},     {-3, 0}, {1, 0},    {2, 1},
                                                         {8, 7},    {9, 8},     {513, 14}};
  // The plug-in is shared by all cases, so 2000 right after 17 has to bring the index back from 9
  // to 0 and not merely leave it unchanged.
  for (const auto& [factor, index] : cases) {
    YXMLItem item("Settings");
    item.SetAttribute(YString("Upsampling"), Int32Value(factor));
    item.SetAttribute(YString("UpsamplingOffline"), Int32Value(factor));
    plugin->StoreGlobal(Loading(item));
    EXPECT_EQ(plugin->GetOversamplingNormalValue(), index) << factor;
    EXPECT_EQ(plugin->GetOversamplingOfflineValue(), index) << factor;
  }
}

TEST_F(GlobalSettingsStore, SwitchesOutsideThePluginsFeaturesAreIgnored) {
  auto plugin = MakePlugin();
  // The complement is an int and is cast back to the flags' width. Both switches now belong to
  // features the plug-in does not have.
  plugin->GetFeatures().globalSettingFlags &= static_cast<std::uint8_t>(~(Flags::KeepsBypass | Flags::HasLimiter));
  YXMLItem item("Settings");
  item.SetAttribute(YString("Bypass"), Int32Value(1));
  item.SetAttribute(YString("SmartBypass"), Int32Value(0));
  item.SetAttribute(YString("Limiter"), Int32Value(1));
  plugin->StoreGlobal(Loading(item));
  EXPECT_FALSE(plugin->IsBypassed());
  // The stored 0 was not taken: 1 is the default, and "SmartBypass" depends on the same flag as
  // "Bypass".
  EXPECT_EQ(plugin->GetSmartBypass(), 1);
  EXPECT_EQ(plugin->GetLimiter(), 0);
  plugin->GetFeatures().globalSettingFlags |= Flags::KeepsBypass;
  // The same item loaded again now sets both bypass values, so it was the flag that held them back
  // and not the stored data.
  plugin->StoreGlobal(Loading(item));
  EXPECT_TRUE(plugin->IsBypassed());
  EXPECT_EQ(plugin->GetSmartBypass(), 0);
}

TEST_F(GlobalSettingsStore, ControllerSlotsAndBlockSizesKeepSafeValues) {
  auto plugin = MakePlugin();
  YXMLItem item("Settings");
  item.SetAttribute(YString("MC2"), Int32Value(200));
  item.SetAttribute(YString("MC5"), Int32Value(-5));
  item.SetAttribute(YString("MC6"), Int32Value(150));
  item.SetAttribute(YString("MaxLFOBlockSizeOffline"), Int32Value(0));
  plugin->StoreGlobal(Loading(item));
  EXPECT_EQ(plugin->GetGlobalController(0), 1);  // MC1 absent: its default
  // Index 1 is "MC2". The getter answers 135 for the stored 200 and -5, for the absent "MC4" and
  // for index 16, which is past the last key, while 150 comes back as it is.
  EXPECT_EQ(plugin->GetGlobalController(1), 135);
  EXPECT_EQ(plugin->GetGlobalController(3), 135);
  EXPECT_EQ(plugin->GetGlobalController(4), 135);
  EXPECT_EQ(plugin->GetGlobalController(5), 150);
  EXPECT_EQ(plugin->GetGlobalController(16), 135);
  // The stored codes themselves round-trip.
  EXPECT_EQ(plugin->GetGlobalControllers()[1], 200);
  // A stored 0 is raised to 1, so the block size cannot become zero.
  EXPECT_EQ(plugin->GetContextRecord().maxLFOBlockSizeOffline, 1);
  YXMLItem nan("Settings");
  nan.SetAttribute(YString("MaxLFOBlockSizeOffline"), DoubleValue(std::numeric_limits<double>::quiet_NaN()));
  plugin->StoreGlobal(Loading(nan));
  // NaN cannot be limited to a range by comparisons, and here it leads to 2048 instead.
  EXPECT_EQ(plugin->GetContextRecord().maxLFOBlockSizeOffline, 2048);
}

TEST_F(GlobalSettingsStore, SurroundSettingsTravelOnlyInTheMultichannelModes) {
  auto plugin = MakePlugin(8);
  plugin->GetSurroundSettings().channelEnabled[2] = 0;
  plugin->GetSurroundSettings().values[5] = 0.5;
  // So close to the default of 1.0 that it counts as unchanged: only "Channel5" appears among the
  // stored volumes further down.
  plugin->GetSurroundSettings().values[6] = 1.0 + 5e-11;
  plugin->GetSurroundSettings().ambisonicsOrder = 9;
  // The values differ from their defaults, but the plug-in is not yet in a multichannel mode, so
  // none of them is written.
  EXPECT_TRUE(Saved(*plugin).empty());
  plugin->SetChannelModeSetting(YAudioPlugin::kAmbisonicsChannelMode);
  YXMLItem item("Settings");
  plugin->StoreGlobal(Saving(item));
  // The enable text has one character per channel, channel 0 first, so the 0 in third place is the
  // disabled channel 2.
  EXPECT_EQ(StoredAttributes(item), (std::vector<std::string>{"ChannelMode=6:Ambisonics",
                                                               "SurroundChannelsEnable=6:11011111",
                                                               "AmbisonicsOrder=1:9"}));
  YXMLItem* volumes = item.FindSubItem(YString("SurroundVolume"));
  ASSERT_NE(volumes, nullptr);
  EXPECT_EQ(StoredAttributes(*volumes), (std::vector<std::string>{"Channel5=5:0.5"}));

  auto loaded = MakePlugin(8);
  loaded->StoreGlobal(Loading(item));
  EXPECT_EQ(loaded->GetSurroundSettings().channelEnabled[2], 0);
  EXPECT_EQ(loaded->GetSurroundSettings().channelEnabled[3], 1);
  EXPECT_EQ(loaded->GetSurroundSettings().values[5], 0.5);
  EXPECT_EQ(loaded->GetSurroundSettings().ambisonicsOrder, 9);
  // The order is stored and loaded as the 9 that was set; the limit of 7 applies only when it is
  // read for use.
  EXPECT_EQ(loaded->GetSurroundSettings().GetUsableAmbisonicsOrder(), 7);
  EXPECT_EQ(item.GetSubItemCount(), 1);

  // Defaults write no empty "SurroundVolume", and loading leaves none behind.
  auto fresh = MakePlugin(8);
  fresh->SetChannelModeSetting(YAudioPlugin::kSurroundChannelMode);
  YXMLItem plain("Settings");
  fresh->StoreGlobal(Saving(plain));
  EXPECT_EQ(StoredAttributes(plain), (std::vector<std::string>{"ChannelMode=6:Surround"}));
  EXPECT_EQ(plain.GetSubItemCount(), 0);
  fresh->StoreGlobal(Loading(plain));
  EXPECT_EQ(plain.GetSubItemCount(), 0);
}

TEST_F(GlobalSettingsStore, ShortEnableTextsAndOddAmbisonicsValues) {
  auto plugin = MakePlugin(8);
  plugin->GetSurroundSettings().channelEnabled[6] = 0;
  YXMLItem item("Settings");
  item.SetAttribute(YString("ChannelMode"), TextValue(YString("Surround")));
  item.SetAttribute(YString("SurroundChannelsEnable"), TextValue(YString("0x0")));
  item.SetAttribute(YString("AmbisonicsOrder"), Int32Value(-1));
  item.SetAttribute(YString("AmbisonicsCustomChannels"), Int32Value(0));
  // Here the volume sits in a "value" attribute of a nested "Channel2" item, while a save writes
  // it as an attribute of "SurroundVolume" itself. Loading takes both forms.
  item.AddSubItem(YString("SurroundVolume"))->AddSubItem(YString("Channel2"))->SetAttribute(YString("value"),
                                                                                            DoubleValue(0.25));
  plugin->StoreGlobal(Loading(item));
  const auto& enabled = plugin->GetSurroundSettings().channelEnabled;
  // The text covers the first three channels: the zeros disable 0 and 2, and the "x" leaves 1
  // enabled. Channels past its end keep what they had, so channel 6 stays disabled from before the
  // load.
  EXPECT_EQ(std::vector<int>(enabled.begin(), enabled.end()), (std::vector<int>{0, 1, 0, 1, 1, 1, 0, 1}));
  EXPECT_EQ(plugin->GetSurroundSettings().values[2], 0.25);
  // Order -1 is read as 0 and a custom channel count of 0 as 1, so users of these getters see
  // neither a negative order nor an empty channel set.
  EXPECT_EQ(plugin->GetSurroundSettings().GetUsableAmbisonicsOrder(), 0);
  EXPECT_EQ(plugin->GetSurroundSettings().GetUsableCustomChannelCount(), 1);
}

TEST(GlobalChannelModeWords, SpellingOrderAndLookupsAsStored) {
  struct Row {
    YString key;
    std::int32_t index;
  };
  // Case does not matter, but every space does: "Mono+Stereo" and "Surround " with a trailing
  // space are not found. Unknown and empty words give -1, which the load turns into mode 0.
  const Row rows[] = {
      {"MONO + STEREO", 5}, {"mOnO + sTeReO", 5}, {Units(u"Mono + Stereo"), 5}, {"Mono+Stereo", -1},
      {"", -1},             {"Left + Right", 0},  {"ambisonics", 12},         {"Surround ", -1},
  };
  for (const Row& row : rows) EXPECT_EQ(YAudioPlugin::ChannelModeKeywords.Lookup(row.key), row.index) << Printable(row.key);
  EXPECT_STREQ(YAudioPlugin::ChannelModeKeywords.GetKeyword(5), "Mono + Stereo");
  auto& words = YAudioPlugin::ChannelModeKeywords;
  // One number covers all kCount words in index order, including those not looked up above. Saved
  // settings hold these words, so a changed spelling would keep older ones from being found.
  EXPECT_EQ(KeywordFingerprint(words.kCount, [&](std::int32_t i) { return words.GetKeyword(i); }), 0x6e93daecu);
}

}  // namespace

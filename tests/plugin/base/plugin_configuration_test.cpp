/*
 * Runs the process-wide options and the global configuration against real XML files in a temporary
 * data folder. The options are shared by the process and read once, when a plug-in is constructed,
 * so a test has to write its options file before it makes its first plug-in. The temporary home
 * forgets cached paths and options on both ends, which keeps one test's values from reaching the
 * next. The configuration tests instead pass an item tree through the static read and write calls
 * and compare what comes back.
 */
#include <gtest/gtest.h>

#include <thread>

#include "foundation/system/YGlobalOptions.h"
#include "storage/files/YFile.h"
#include "storage/tree/YXMLItem.h"
#include "support/ExpectException.h"
#include "support/PluginFixtures.h"
#include "support/TemporaryFolder.h"

namespace {

// A temporary per-user data folder for the configuration files; the options are read afresh.
class TemporaryHome {
 public:
  // The body runs after the variable is set, so paths and options forgotten here are looked up
  // again under the temporary folder. Forgetting them any earlier could let the old location be
  // cached again.
  TemporaryHome() : dataHome("XDG_DATA_HOME", folder.Native("data")) {
    YFile::ForgetSystemPaths();
    ForgetGlobalOptions();
    folder.MakeFolder("data/Tessvane/Kelvory");
  }
  ~TemporaryHome() {
    YFile::ForgetSystemPaths();
    ForgetGlobalOptions();
    // Later plug-ins of the process read the real home again: defaults unless it has a file.
    GetGlobalOptions().ambisonics.store(0);
    GetGlobalOptions().surround.store(0);
  }

  // Must stay above dataHome: members are initialized in declaration order, and dataHome's
  // initializer calls folder.Native. It also outlives dataHome on the way out.
  TemporaryFolder folder;
  ScopedEnvironment dataHome;
};

class PluginConfiguration : public ::testing::Test {
 protected:
  // Declared first, so the temporary folder is in place before the other members exist and goes
  // only after them.
  TemporaryHome home;
  ManualTimers timers;
  DialogSink dialogs;
  FakeModule module;
};

TEST_F(PluginConfiguration, WithoutAFileTheDefaultsApply) {
  RecordingPlugin plugin(CreationInfoFor(module));
  const YGlobalOptions& options = GetGlobalOptions();
  EXPECT_EQ(options.acm.load(), 0);
  EXPECT_EQ(options.surround.load(), 0);
  EXPECT_EQ(options.ambisonics.load(), 0);
  EXPECT_EQ(options.allowStyleChangeToFit.load(), 1);
}

TEST_F(PluginConfiguration, AnyNonZeroValueSwitchesAnOptionOnAndTheFileIsReadOnce) {
  home.folder.Write("data/Tessvane/YPluginConfiguration.xml",
                    "<?xml version=\"1.0\"?>\n<Options Ambisonics=\"2\" AllowStyleChangeToFit=\"0\"/>\n");
  {
    RecordingPlugin plugin(CreationInfoFor(module));
    EXPECT_EQ(GetGlobalOptions().ambisonics.load(), 1);
    EXPECT_EQ(GetGlobalOptions().allowStyleChangeToFit.load(), 0);
    EXPECT_EQ(GetGlobalOptions().acm.load(), 0);
  }
  // The file now says 0, yet the next plug-in still sees 1: the values of the first reading stay.
  // The 2 in the first file had already become 1, so the option holds a switch and not the number.
  home.folder.Write("data/Tessvane/YPluginConfiguration.xml", "<Options Ambisonics=\"0\"/>\n");
  RecordingPlugin later(CreationInfoFor(module));
  EXPECT_EQ(GetGlobalOptions().ambisonics.load(), 1);
  // With ambisonics on, more than two channels become 64.
  later.GetFeatures().maximumChannelCount = 3;
  // The count is adjusted in this call: 3 is more than two and becomes 64, while the stereo
  // plug-in below keeps its 2.
  later.ParameterListChanged();
  EXPECT_EQ(later.GetFeatures().maximumChannelCount, 64);
  RecordingPlugin stereo(CreationInfoFor(module));
  stereo.GetFeatures().maximumChannelCount = 2;
  stereo.ParameterListChanged();
  EXPECT_EQ(stereo.GetFeatures().maximumChannelCount, 2);
}

TEST_F(PluginConfiguration, WritingTheGUIVariantDropsOnlyTheBandDefaults) {
  RecordingPlugin plugin(CreationInfoFor(module));
  {
    YXMLItem item(YString("Configuration"));
    item.SetAttribute("Other", YVariant()).SetString(YShortString("kept"));
    // Two entries of the same name stand on either side of one to keep, so dropping only the first
    // match, or everything after it, would show in the counts below.
    item.AddSubItem(YString("BandPluginDefaultSettings"));
    item.AddSubItem(YString("Keep"));
    item.AddSubItem(YString("BandPluginDefaultSettings"));
    YAudioPlugin::WriteGlobalConfiguration(&plugin, item);
  }
  YXMLItem read;
  YAudioPlugin::ReadGlobalConfiguration(&plugin, read, false);
  // The attribute is added to the item as read back, so "Other" has to survive two writes and two
  // reads to be found at the end.
  read.SetAttribute("GUI", YVariant()).SetInt32(2);
  YAudioPlugin::WriteGlobalConfiguration(&plugin, read);

  YXMLItem result;
  YAudioPlugin::ReadGlobalConfiguration(&plugin, result, false);
  EXPECT_EQ(Printable(result.GetName()), "Configuration");
  EXPECT_EQ(result.GetRequiredAttribute("GUI").AsInt32(), 2);
  EXPECT_EQ(Printable(result.GetAttributeString("Other", YString())), "kept");
  EXPECT_EQ(result.CountSubItems(YString("BandPluginDefaultSettings")), 0);
  EXPECT_EQ(result.CountSubItems(YString("Keep")), 1);
}

TEST_F(PluginConfiguration, AMissingGlobalConfigurationReadsAsAnEmptyItem) {
  RecordingPlugin plugin(CreationInfoFor(module));
  // Starts with another name, so the check below shows that the read renames the item even when
  // there is no file to read.
  YXMLItem item(YString("Other"));
  YAudioPlugin::ReadGlobalConfiguration(&plugin, item, false);
  EXPECT_EQ(Printable(item.GetName()), "Configuration");
  EXPECT_EQ(item.GetAttributeCount(), 0);
  YXMLItem inPluginFolder;
  YAudioPlugin::ReadGlobalConfiguration(&plugin, inPluginFolder, true);
  EXPECT_EQ(Printable(inPluginFolder.GetName()), "Configuration");
}

TEST_F(PluginConfiguration, AnUnreadableFileIsLeftAsItWas) {
  RecordingPlugin plugin(CreationInfoFor(module));
  const std::string garbage = "\x01\x02 not a tree \xFF";
  home.folder.Write("data/Tessvane/Kelvory/GlobalConfiguration.xml", garbage);
  YXMLItem item;
  // Reading the garbage does not throw; the item can still be edited. Only the write refuses, and
  // the byte comparison at the end shows that it did so before touching the file.
  YAudioPlugin::ReadGlobalConfiguration(&plugin, item, false);
  item.SetAttribute("GUI", YVariant()).SetInt32(1);
  const std::string path = home.folder.Native("data/Tessvane/Kelvory/GlobalConfiguration.xml");
  ExpectYException([&] { YAudioPlugin::WriteGlobalConfiguration(&plugin, item); },
                   "Could not read the configuration file " + path + ". It was left unchanged.");
  EXPECT_EQ(home.folder.Read("data/Tessvane/Kelvory/GlobalConfiguration.xml"), garbage);
}

TEST(PluginConfigurationThreads, TwoFirstPluginsOnTwoThreadsReadTheOptionsOnce) {
  TemporaryHome home;
  ManualTimers timers;
  // Written before either thread starts, as whichever plug-in comes first triggers the reading.
  home.folder.Write("data/Tessvane/YPluginConfiguration.xml", "<Options Surround=\"1\"/>\n");
  FakeModule module;
  auto make = [&] { RecordingPlugin plugin(CreationInfoFor(module)); };
  std::thread first(make);
  std::thread second(make);
  first.join();
  second.join();
  EXPECT_EQ(GetGlobalOptions().surround.load(), 1);
  EXPECT_EQ(GetGlobalOptions().acm.load(), 0);
}

}  // namespace

/*
 * Covers loading, saving and toggling the GPU settings and the timer period derived from the frame
 * rate. Most tests write a small XML file into a temporary folder, load it into the process-wide
 * settings and compare fields, or save and read the file back as a tree. Two sets of defaults
 * matter: the values in force before any file was read, and those given to keys missing from a
 * file that was read. Saving is judged against the second set, leaves out what equals it and keeps
 * content it does not know. The last test takes the same path through the windows module.
 */
#include "gui/windows/GPUSettings.h"

#include "dsp/saturation/SaturationAntialiasing.h"
#include "foundation/system/YGlobalOptions.h"
#include "foundation/text/YUTF8Codec.h"
#include "gui/windows/YWindows.h"
#include "storage/files/YFile.h"
#include "storage/tree/DisableYBX.h"
#include "storage/tree/YXMLItem.h"
#include "support/StringPrinting.h"
#include "support/TemporaryFolder.h"

namespace {

class GPUSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetGPUSettings(); }
  void TearDown() override {
    ResetGPUSettings();
    // Loading passes these switches on to places outside the settings, so each is put back by
    // hand.
    SetDisableYBX(0);
    SetSaturationAntialiasing(true);
    GetGlobalOptions().pluginSleepOnSilence = true;
  }
  void Load(const std::string& text) {
    folder.Write("GPU.xml", text);
    LoadGPUSettingsFile(folder.Path("GPU.xml"));
  }
  // Saves over the file that Load wrote, so what the file already held takes part in the result.
  // The returned tree is a member, and the next call overwrites it.
  YXMLItem& Saved() {
    SaveGPUSettingsFile(folder.Path("GPU.xml"));
    saved.LoadFromFile(folder.Path("GPU.xml"));
    return saved;
  }

  TemporaryFolder folder;
  YXMLItem saved;
};

TEST_F(GPUSettingsTest, NoFileKeepsTheValuesBeforeAnyFile) {
  LoadGPUSettingsFile(folder.Path("GPU.xml"));
  const YGPUSettings& settings = GetGPUSettings();
  // These differ from what a file with a bare root gives: 2 against 1 here and 10000 against 4000
  // for the sample memory. That difference lets other tests tell whether a file was taken in.
  EXPECT_EQ(settings.enable, 2);
  EXPECT_FALSE(settings.enablePluginKeyboardInput);
  EXPECT_EQ(settings.sampleMaxMemory, 10000);
  EXPECT_TRUE(settings.sampleRoot.IsEmpty());
  EXPECT_EQ(settings.framesPerSecond, 40);
}

TEST_F(GPUSettingsTest, RootOnlyGivesTheDefaults) {
  Load("<GPU/>");
  const YGPUSettings& settings = GetGPUSettings();
  EXPECT_EQ(settings.enable, 1);
  EXPECT_TRUE(settings.enablePluginKeyboardInput);
  EXPECT_EQ(settings.sampleMaxMemory, 4000);
  EXPECT_EQ(settings.sampleRoot, YFile::NormalizePath(DefaultSampleRootFolder()));
}

TEST_F(GPUSettingsTest, EveryKeyIsReadAndTheSwitchesPassOn) {
  // The folder has to exist before loading, because a sample root that is missing is replaced by
  // the default.
  folder.MakeFolder("samples");
  Load("<GPU Enable=\"0\" HDPI=\"0\" FPS=\"60\" EnablePluginKeyboardInput=\"0\" ForwardPluginKeyboardInput=\"0\" "
       "PluginSleepOnSilence=\"0\" CheckForUpdates=\"0\" SaturationAntialiasing=\"0\" SamplePreloadingLength=\"7\" "
       "SampleMaxMemory=\"123\" SampleMinimizeSize=\"0\" DisableYBX=\"1\" ParallelLoadingThreads=\"9\" SampleRoot=\"" +
       folder.Native("samples") + "\" TabletMode=\"1\"/>");
  const YGPUSettings& settings = GetGPUSettings();
  EXPECT_EQ(settings.enable, 0);
  EXPECT_FALSE(settings.highDpi);
  EXPECT_EQ(settings.framesPerSecond, 60);
  EXPECT_FALSE(settings.enablePluginKeyboardInput);
  EXPECT_FALSE(settings.forwardPluginKeyboardInput);
  EXPECT_FALSE(settings.pluginSleepOnSilence);
  EXPECT_FALSE(settings.checkForUpdates);
  EXPECT_FALSE(settings.saturationAntialiasing);
  EXPECT_EQ(settings.samplePreloadingLength, 7);
  EXPECT_EQ(settings.sampleMaxMemory, 123);
  EXPECT_FALSE(settings.sampleMinimizeSize);
  EXPECT_TRUE(settings.disableYBX);
  EXPECT_EQ(settings.parallelLoadingThreads, 9);
  EXPECT_EQ(settings.sampleRoot, YFile::NormalizePath(folder.Path("samples")));
  EXPECT_TRUE(settings.tabletMode);
  EXPECT_EQ(GetDisableYBX(), 1);
  EXPECT_FALSE(IsSaturationAntialiasingOn());
  EXPECT_FALSE(GetGlobalOptions().pluginSleepOnSilence.load());
  // Saved again, every value comes back.
  YXMLItem& tree = Saved();
  // The file sets 15 keys, all to values other than their defaults; a key left at its default
  // would not be saved and the count would fall short.
  EXPECT_EQ(tree.GetAttributeCount(), 15);
  EXPECT_EQ(tree.GetRequiredAttribute("ParallelLoadingThreads").AsInt32(), 9);
}

TEST_F(GPUSettingsTest, SavingAtTheDefaultsKeepsOnlyForeignContent) {
  Load("<GPU Foreign=\"kept\" FPS=\"60\"><Child a=\"1\"/></GPU>");
  // 40 is the default, so saving has to remove the FPS key already in the file and not merely skip
  // writing it.
  GetGPUSettings().framesPerSecond = 40;
  YXMLItem& tree = Saved();
  EXPECT_EQ(tree.GetName(), YString("GPU"));
  for (const char* key : {"Enable", "HDPI", "FPS", "EnablePluginKeyboardInput", "ForwardPluginKeyboardInput",
                          "PluginSleepOnSilence", "CheckForUpdates", "SaturationAntialiasing", "SamplePreloadingLength",
                          "SampleMaxMemory", "SampleMinimizeSize", "DisableYBX", "ParallelLoadingThreads", "SampleRoot",
                          "TabletMode"})
    EXPECT_FALSE(tree.HasAttribute(YString::FromLatin1(key))) << key;
  ASSERT_EQ(tree.GetAttributeCount(), 1);
  EXPECT_EQ(tree.GetAttributeString("Foreign", ""), YString("kept"));
  EXPECT_NE(tree.FindSubItem("Child"), nullptr);
}

TEST_F(GPUSettingsTest, MalformedFileKeepsTheValuesItHad) {
  for (const char* text : {"<GPU FPS=\"60\"", "not a tree at all", ""}) {
    ResetGPUSettings();
    // 33 is neither the default nor the 60 in the cut-off text, and enable is still 2 after the
    // reset. A load that got as far as applying defaults would change both.
    GetGPUSettings().framesPerSecond = 33;
    Load(text);
    EXPECT_EQ(GetGPUSettings().framesPerSecond, 33) << text;
    EXPECT_EQ(GetGPUSettings().enable, 2) << text;
  }
}

TEST_F(GPUSettingsTest, SampleRootMissingFolderOrDefaultInOtherCase) {
  Load("<GPU SampleRoot=\"/no/such/folder/anywhere\"/>");
  EXPECT_EQ(GetGPUSettings().sampleRoot, YFile::NormalizePath(DefaultSampleRootFolder()));
  // These three are set to the defaults for missing keys, so that the sample root is the one value
  // that could still be written.
  GetGPUSettings().enable = 1;
  GetGPUSettings().enablePluginKeyboardInput = true;
  GetGPUSettings().sampleMaxMemory = 4000;
  std::string upper;
  YBuffer text = ConvertToUTF8(DefaultSampleRootFolder(), false);
  // Upper-cases the default folder byte by byte. The result names the same folder in other
  // letters, and saving must treat it as the default, which leaves no attribute at all.
  for (std::int64_t i = 0; i < text.GetSize(); ++i) upper += char(std::toupper(text.GetData()[i]));
  GetGPUSettings().sampleRoot = DecodeSystemName(upper.c_str());
  EXPECT_EQ(Saved().GetAttributeCount(), 0);
}

TEST_F(GPUSettingsTest, MenuSwitchGoesBetweenOffAndTwo) {
  GetGPUSettings().enable = 1;
  // Whatever is on goes to 0, and 0 goes to 2, so a setting of 1 does not return once it has been
  // switched off.
  for (std::int32_t expected : {0, 2, 0, 2}) {
    ToggleGPUAcceleration();
    EXPECT_EQ(GetGPUSettings().enable, expected);
  }
  // 2 is saved because the default for a missing key is 1.
  EXPECT_EQ(Saved().GetRequiredAttribute("Enable").AsInt32(), 2);
}

TEST_F(GPUSettingsTest, TimerPeriodFromTheFrameRate) {
  struct Row {
    std::int32_t fps;
    std::uint32_t period;
  };
  // The period is 1000 / fps in whole milliseconds, so 60 gives 16. Zero and negative rates count
  // as 40 and give 25, and 5000 would give 0 but is held at 1.
  for (Row row : {Row{0, 25}, Row{-5, 25}, Row{40, 25}, Row{50, 20}, Row{60, 16}, Row{1000, 1}, Row{5000, 1}})
    EXPECT_EQ(GUITimerPeriod(row.fps), row.period) << row.fps;
}

TEST_F(GPUSettingsTest, ManagerReadsTheFileAndSavesOverIt) {
  folder.Write("GPU.xml", "<GPU FPS=\"5000\" Other=\"1\"/>");
  // Set before the module exists, since the module reads the file while it is being built.
  YWindows::SetGPUSettingsPath(folder.Path("GPU.xml"));
  {
    // The inner block ends the module before the path is cleared and the file is checked.
    YWindowsModule module;
    ASSERT_NE(YWindows::Get(), nullptr);
    EXPECT_EQ(YWindows::Get()->GetTimerPeriod(), 1u);
    GetGPUSettings().framesPerSecond = 50;
    YWindows::Get()->SaveGPUSettings();
    // After saving, the period follows the new rate: 1000 / 50 = 20.
    EXPECT_EQ(YWindows::Get()->GetTimerPeriod(), 20u);
  }
  YWindows::SetGPUSettingsPath("");
  saved.LoadFromFile(folder.Path("GPU.xml"));
  EXPECT_EQ(saved.GetRequiredAttribute("FPS").AsInt32(), 50);
  // The key the settings do not know survives the save made through the manager too.
  EXPECT_EQ(saved.GetAttributeString("Other", ""), YString("1"));
}

}  // namespace

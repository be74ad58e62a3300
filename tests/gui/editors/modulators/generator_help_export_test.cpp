#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/streams/YMemoryStream.h"
#include "gui/controls/base/YControlServices.h"
#include "gui/controls/help/YRichTextHelpService.h"
#include "gui/drawing/fonts/DejaVuSans.h"
#include "gui/controls/standard/YKnob.h"
#include "gui/editors/help/YHelpExport.h"
#include "gui/editors/modulators/GeneratorEditorFixture.h"
#include "gui/editors/modulators/YHarmonicsGeneratorWindow.h"
#include "gui/editors/modulators/YStepSequenceEditor.h"
#include "modulation/generator/YSignalGenerator.h"
#include "support/ParsedHTMLPage.h"

// The signal generator editor in the HTML help export: each Edit button, Advanced and the harmonics
// panel's Generator export a window of their kind as a sub-window (mode 1; mode 2 leaves them out),
// made for the pictures and gone afterwards, and the editor exports its harmonics panel with the
// shape converted, then shows the mode it had.
namespace generator_help_export_test {
namespace {

// The test style with a real font: captions measure and draw, so every control has a size.
class FontStyle : public TestStyle {
 public:
  FontStyle() { LoadDejaVuSans(font, 12); }
  YFont* GetFont(std::int32_t, const YDrawOwner*, std::uint8_t) override { return &font; }
  YFont font;
};

class GeneratorHelpExportTest : public generator_editor_fixture::GeneratorEditorTest {
 protected:
  void SetUp() override {
    GeneratorEditorTest::SetUp();
    desktop->SetDefaultStyle(&fontStyle);
    window->ComputeMinimalSizes();
    SetControlHelpService(&service);
  }
  // The values a harmonics generator's knobs show, as text.
  static std::vector<std::string> KnobTexts(const YHarmonicsGeneratorWindow& window) {
    std::vector<std::string> texts;
    for (const char* name : {"Harmonicity", "Slope", "Fullness", "FundamentalMinimum", "Sharpen", "Noise", "Clean",
                             "Compress", "Harmonize", "SampleRatio"})
      texts.push_back(Printable(window.GetKnob(name)->GetValue()->GetFormattedText()));
    return texts;
  }
  void TearDown() override {
    HelpExportMode() = 0;
    SetControlHelpService(nullptr);
    GeneratorEditorTest::TearDown();
  }
  void Export(std::int32_t mode) {
    output.FreeBuffer();
    help = YHelpExport{};
    std::filesystem::remove_all(dataFolder.Native("images"));
    dataFolder.MakeFolder("images");
    help.ImagesPath = dataFolder.Path("images");
    help.Output = &output;
    help.Level = 1;
    window->LayoutWindow();
    editor->Place({0, 0}, {600, 400});
    editor->UpdatePlacementTree();
    HelpExportMode() = mode;
    ShowHelpSubWindow(*window, help, YString("Kelvory"), 0, false);
    HelpExportMode() = 0;
  }
  std::string Text() {
    return std::string(reinterpret_cast<const char*>(output.GetData()), static_cast<std::size_t>(output.GetSize()));
  }

  YRichTextHelpService service{YString(), ShowHelpInformation,
                               [](YControl& page, YHelpExport& context, const YString& topic, std::int32_t placement) {
                                 ShowHelpSubWindow(page, context, topic, placement, false);
                               }};
  FontStyle fontStyle;
  YHelpExport help;
  YMemoryStream output;
};

TEST_F(GeneratorHelpExportTest, TheEditorsWindowsAreSubWindowsInModeOneAndItsHarmonicsPanelAlways) {
  YSignalGenerator& generator = editor->GetGenerator();
  // The user's own step sequencer stays open through the export.
  ClickEdit(YGeneratorSubWindows::kStepSequencer);
  YStepSequenceEditor* mine = SubWindows().GetStepSequencer();
  ASSERT_NE(mine, nullptr);
  mine->LayoutWindow();
  // And the harmonics generator. Its values stay the defaults: the export shows the editor with a
  // generator reset to them.
  ClickEdit(YGeneratorSubWindows::kHarmonicsGenerator);
  YHarmonicsGeneratorWindow* myGenerator = SubWindows().GetHarmonicsGenerator();
  ASSERT_NE(myGenerator, nullptr);
  myGenerator->LayoutWindow();
  const std::vector<std::string> myKnobs = KnobTexts(*myGenerator);
  const YSize mySize = myGenerator->GetSize();
  const YPoint myPosition = myGenerator->GetScreenPosition();
  // Each harmonics generator window follows the generator's harmonics settings while it lives.
  const auto listeners = [&] {
    return generator.RefreshEvents[YSignalGenerator::HarmonicsSettings].GetHandlerCount();
  };
  const std::int32_t myListeners = listeners();
  for (const std::int32_t mode : {1, 2}) {
    SCOPED_TRACE(mode);
    Export(mode);
    EXPECT_EQ(help.Depth, 0);
    EXPECT_EQ(help.Level, 1);
    const ParsedHTMLPage page(FramedHTMLPage(Text()));
    ASSERT_TRUE(page.Errors().empty()) << page.Errors().front() << "\n" << Text();
    const std::string text = Text();
    const char* windows[] = {"Envelope graph menu", "Random shapes", "Settings panel"};
    // The custom shape editor's envelope menu is a sub-window of its own inside it.
    const std::vector<std::string> subWindows = {"Signal generator custom shape editor",
                                                 "Signal generator step sequencer editor", "Advanced settings",
                                                 "Harmonics generator"};
    // The harmonics panel is exported as a part of the editor's window a level down, and so is the
    // window its Generator shows.
    EXPECT_EQ(page.Select("//div[@class='subwindow'][not(ancestor::div[@class='subwindow'])]/*[self::h2 or self::h3]"),
              mode == 1 ? subWindows : std::vector<std::string>{})
        << text;
    std::vector<std::string> generatorHeadings =
        page.Select("//div[@class='subwindow'][h3='Harmonics generator']/descendant::*[self::h4 or self::h6]");
    for (std::string& heading : generatorHeadings) heading.erase(0, heading.find_first_not_of('\n'));
    // Its panels and their controls.
    const std::vector<std::string> generatorParts = {
        "Generator", "Harmonicity", "Slope", "Fullness", "Fundamental", "Random seed",     "Post-processor",
        "Sharpen",   "Noise",       "Clean", "Compress", "Harmonize",   "Sample analyzer", "Load file"};
    EXPECT_EQ(generatorHeadings, mode == 1 ? generatorParts : std::vector<std::string>{}) << text;
    EXPECT_EQ(page.Select("//*[self::h2 or self::h3][.='Harmonics generator']").size(), mode == 1 ? 1u : 0u);
    for (const char* name : windows) EXPECT_EQ(text.find(name) != std::string::npos, mode == 1) << name;
    // The harmonics panel's controls, hidden in the normal mode the editor is in.
    std::vector<std::string> headings = page.Select("//h6");
    for (std::string& heading : headings) heading.erase(0, heading.find_first_not_of('\n'));
    for (const char* name : {"Generator", "Magnitudes", "Phases", "Custom", "Step"})
      EXPECT_NE(std::find(headings.begin(), headings.end(), name), headings.end()) << name << "\n" << text;
    for (const std::string& source : page.Select("//img/@src"))
      EXPECT_TRUE(std::filesystem::is_regular_file(dataFolder.Native(source))) << source;

    EXPECT_EQ(SubWindows().GetCustomShapeEditor(), nullptr) << "the export's windows are gone";
    EXPECT_EQ(SubWindows().GetAdvancedSettings(), nullptr);
    EXPECT_EQ(SubWindows().GetStepSequencer(), mine);
    EXPECT_TRUE(mine->IsVisibleInTree());
    EXPECT_EQ(SubWindows().GetHarmonicsGenerator(), myGenerator);
    EXPECT_EQ(listeners(), myListeners) << "the export's harmonics generator is gone";
    EXPECT_TRUE(myGenerator->IsVisibleInTree());
    EXPECT_EQ(myGenerator->GetSize(), mySize);
    EXPECT_EQ(myGenerator->GetScreenPosition(), myPosition);
    EXPECT_EQ(KnobTexts(*myGenerator), myKnobs);
    EXPECT_EQ(generator.Mode, 0);
    EXPECT_TRUE(Panels().GetNormalPanel()->HasFlag(flags::kVisible));
    EXPECT_FALSE(Panels().GetHarmonicsPanel()->HasFlag(flags::kVisible));
    EXPECT_TRUE(Panels().GetConvertButton()->IsEnabledInTree());
  }
}

}  // namespace
}  // namespace generator_help_export_test

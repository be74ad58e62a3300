#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/streams/YMemoryStream.h"
#include "gui/controls/base/YControlServices.h"
#include "gui/controls/help/YRichTextHelpService.h"
#include "gui/drawing/fonts/DejaVuSans.h"
#include "gui/editors/help/YHelpExport.h"
#include "gui/editors/modulators/GeneratorEditorFixture.h"
#include "gui/editors/modulators/YStepSequenceEditor.h"
#include "modulation/generator/YSignalGenerator.h"
#include "support/ParsedHTMLPage.h"

// The signal generator editor in the HTML help export: each Edit button and Advanced export a
// window of their kind as a sub-window (mode 1; mode 2 leaves them out), made for the pictures and
// gone afterwards, and the editor exports its harmonics panel with the shape converted, then shows
// the mode it had.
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
                                                 "Signal generator step sequencer editor", "Advanced settings"};
    EXPECT_EQ(page.Select("//div[@class='subwindow'][not(ancestor::div[@class='subwindow'])]/h2"),
              mode == 1 ? subWindows : std::vector<std::string>{})
        << text;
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
    EXPECT_EQ(generator.Mode, 0);
    EXPECT_TRUE(Panels().GetNormalPanel()->HasFlag(flags::kVisible));
    EXPECT_FALSE(Panels().GetHarmonicsPanel()->HasFlag(flags::kVisible));
    EXPECT_TRUE(Panels().GetConvertButton()->IsEnabledInTree());
  }
}

}  // namespace
}  // namespace generator_help_export_test

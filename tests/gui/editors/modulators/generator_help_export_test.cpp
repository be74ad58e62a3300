#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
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
  // Without images the first picture cannot be written.
  void Export(std::int32_t mode, bool withImages = true) {
    output.FreeBuffer();
    help = YHelpExport{};
    std::filesystem::remove_all(dataFolder.Native("images"));
    if (withImages) dataFolder.MakeFolder("images");
    help.ImagesPath = dataFolder.Path("images");
    help.Output = &output;
    help.Level = 1;
    window->LayoutWindow();
    editor->Place({0, 0}, {600, 400});
    editor->UpdatePlacementTree();
    HelpExportMode() = mode;
    struct ModeBack {
      ~ModeBack() { HelpExportMode() = 0; }
    } modeBack;
    ShowHelpSubWindow(*window, help, YString("Kelvory"), 0, false);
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
    // Every window the editor shows heads its part at one level, the harmonics panel's too: the
    // panel is a section beside the normal one, not a level below it.
    const std::string topWindows = "//div[@class='subwindow'][not(ancestor::div[@class='subwindow'])]";
    EXPECT_EQ(page.Select((topWindows + "/h2").c_str()), mode == 1 ? subWindows : std::vector<std::string>{}) << text;
    EXPECT_EQ(page.Select((topWindows + "/*[self::h1 or self::h3 or self::h4 or self::h5]").c_str()),
              std::vector<std::string>{});
    std::vector<std::string> generatorHeadings =
        page.Select("//div[@class='subwindow'][h2='Harmonics generator']/descendant::*[self::h3 or self::h6]");
    for (std::string& heading : generatorHeadings) heading.erase(0, heading.find_first_not_of('\n'));
    // Its panels and their controls; its panels head a level below it, as the advanced settings' do.
    const std::vector<std::string> generatorParts = {
        "Generator", "Harmonicity", "Slope", "Fullness", "Fundamental", "Random seed",     "Post-processor",
        "Sharpen",   "Noise",       "Clean", "Compress", "Harmonize",   "Sample analyzer", "Load file"};
    EXPECT_EQ(generatorHeadings, mode == 1 ? generatorParts : std::vector<std::string>{}) << text;
    EXPECT_EQ(page.Select("//div[@class='subwindow'][h2='Advanced settings']/div/h3").size(), mode == 1 ? 5u : 0u);
    EXPECT_EQ(page.Select("//h2[.='Harmonics generator']").size(), mode == 1 ? 1u : 0u);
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

// The panels' own help: a section of one kind for both, the harmonics panel's as its sibling's,
// and the windows of both at the level of the editor's other windows.
TEST_F(GeneratorHelpExportTest, BothPanelsHeadTheirHelpAlikeAndTheirWindowsAtOneLevel) {
  Panels().GetNormalPanel()->SetHelpText(YString("<name>Normal mode</name> edits the shape."));
  Panels().GetHarmonicsPanel()->SetHelpText(YString("<name>Harmonics mode</name> edits the harmonics."));
  Export(1);
  const ParsedHTMLPage page(FramedHTMLPage(Text()));
  ASSERT_TRUE(page.Errors().empty()) << page.Errors().front() << "\n" << Text();
  std::vector<std::string> panels;
  for (std::string heading : page.Select("//h6")) {
    heading.erase(0, heading.find_first_not_of('\n'));
    if (heading.ends_with(" mode")) panels.push_back(heading);
  }
  EXPECT_EQ(panels, (std::vector<std::string>{"Normal mode", "Harmonics mode"})) << Text();
  EXPECT_EQ(page.Select("//div[@class='subwindow'][not(ancestor::div[@class='subwindow'])]/h2"),
            (std::vector<std::string>{"Signal generator custom shape editor", "Signal generator step sequencer editor",
                                      "Advanced settings", "Harmonics generator"}));
}

// What a user's generator holds that the export's pictures change.
struct GeneratorPicture {
  std::vector<double> values;
  std::vector<float> table;
  std::vector<std::string> knobs;
  bool operator==(const GeneratorPicture&) const = default;
};

GeneratorPicture Picture(const YSignalGenerator& g, const YSignalGeneratorPanels& panels) {
  GeneratorPicture picture;
  for (const YSignalGenerator::ShapeSettings* s : {&g.Edited, &g.Applied})
    picture.values.insert(picture.values.end(),
                          {s->Shape, s->EnvelopeDepth, s->StepDepth, s->Smoothness, s->Phase, s->StepValues[2]});
  for (const YSignalGenerator::HarmonicSettings* h : {&g.EditedHarmonics, &g.AppliedHarmonics})
    picture.values.insert(picture.values.end(), {h->Magnitudes[0], h->Magnitudes[4], h->Phases[4], h->Slope});
  picture.values.insert(picture.values.end(),
                        {double(g.Mode), double(g.Count), double(g.Seed), double(g.Custom.StepItemCount),
                         double(g.Custom.Envelope.GetCount()), double(g.AnalysisSample.GetLength())});
  // The guards too: the blocks read them.
  picture.table.assign(g.GetTable() - 1, g.GetTable() + YSignalGenerator::kLength + 2);
  for (std::int32_t i = 0; i < 4; ++i)
    picture.knobs.push_back(Printable(panels.GetKnob(i)->GetValue()->GetFormattedText()));
  return picture;
}

// The user's settings, with one edit not applied yet, as a generator on parameters may hold.
void MakeUserSettings(YSignalGenerator& g, bool harmonics) {
  g.Edited.Shape = 7.25;
  g.Edited.EnvelopeDepth = 0.6;
  g.Edited.StepDepth = 0.1;
  g.Edited.Smoothness = 0.3;
  g.Edited.Phase = 0.4;
  g.Edited.StepValues[2] = 0.5;
  g.Custom.StepItemCount = 5;
  g.Custom.Envelope.AddPoint(0.9, 0.5);
  g.Custom.Envelope.SortPoints();
  g.AnalysisSample.Allocate(1, 64);
  if (harmonics) {
    g.Mode = 1;
    g.Count = 12;
    g.EditedHarmonics.Magnitudes[4] = 0.7f;
    g.EditedHarmonics.Phases[4] = 0.25f;
    g.EditedHarmonics.Slope = -0.2;
  }
  g.ApplyEditedSettings();
  g.UpdateTable();
  g.Edited.Smoothness = 0.8;
}

TEST_F(GeneratorHelpExportTest, AnExportLeavesTheUsersGeneratorAsItWasAndTheHostAgrees) {
  // The host hears the editor's changes and reads the generator then.
  struct Host : YTrackedObject {
    std::function<GeneratorPicture()> read;
    std::vector<GeneratorPicture> heard;
    std::int32_t OnChanged(YControlEventArgs&) { return heard.push_back(read()), 0; }
  } host;
  host.read = [&] { return Picture(editor->GetGenerator(), Panels()); };
  editor->Events().Changed.AddHandler(&host, &Host::OnChanged);
  struct Row {
    const char* name;
    bool harmonics;
    std::int32_t mode;
    bool withImages;
  };
  const Row rows[] = {
      {"normal, sub-windows", false, 1, true},
      {"normal, without sub-windows", false, 2, true},
      {"harmonics, sub-windows", true, 1, true},
      {"normal, no picture can be written", false, 1, false},
      {"harmonics, no picture can be written", true, 2, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    YSignalGenerator& generator = editor->GetGenerator();
    generator.Reset(true);
    MakeUserSettings(generator, row.harmonics);
    Panels().Actualise();
    const GeneratorPicture before = Picture(generator, Panels());
    host.heard.clear();
    if (row.withImages) {
      Export(row.mode);
    } else {
      EXPECT_THROW(Export(row.mode, false), YException);
    }
    const GeneratorPicture after = Picture(generator, Panels());
    EXPECT_EQ(after.values, before.values);
    EXPECT_EQ(after.knobs, before.knobs);
    EXPECT_TRUE(after.table == before.table) << "the table the blocks play";
    EXPECT_EQ(generator.Edited.Shape, 7.25);
    EXPECT_EQ(generator.Applied.Smoothness, 0.3);
    EXPECT_EQ(generator.Edited.Smoothness, 0.8);
    EXPECT_EQ(generator.Mode, row.harmonics ? 1 : 0);
    EXPECT_EQ(generator.AnalysisSample.GetLength(), 64);
    EXPECT_EQ(Panels().GetNormalPanel()->HasFlag(flags::kVisible), !row.harmonics);
    EXPECT_EQ(Panels().GetHarmonicsPanel()->HasFlag(flags::kVisible), row.harmonics);
    EXPECT_EQ(Panels().GetConvertButton()->IsEnabledInTree(), !row.harmonics);
    ASSERT_FALSE(host.heard.empty()) << "the host is told";
    EXPECT_EQ(host.heard.back().values, before.values) << "and agrees with every value";
    EXPECT_TRUE(host.heard.back() == before);
  }
}

}  // namespace
}  // namespace generator_help_export_test

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gui/editors/modulators/GoldenStyleFixture.h"
#include "foundation/system/YLibraryGlobals.h"
#include "foundation/text/Vocabularies.h"
#include "foundation/text/IconTextCaption.h"
#include "gui/controls/ControlTestSupport.h"
#include "gui/drawing/images/YBitmap.h"
#include "gui/controls/elements/YSignalGeneratorEditor.h"
#include "gui/controls/standard/TextStyle.h"
#include "gui/controls/menus/YMenuItem.h"
#include "gui/controls/menus/YPopupMenu.h"
#include "gui/controls/looks/YCaptionButton.h"
#include "gui/controls/standard/YButton.h"
#include "gui/controls/standard/YKnob.h"
#include "gui/controls/standard/ValueControlsGoldenStyle.h"
#include "gui/controls/looks/YKnobLookPainter.h"
#include "gui/controls/standard/YValueButton.h"
#include "gui/controls/base/ExecuteOnChange.h"
#include "gui/editors/graph/YGraphEditor.h"
#include "gui/editors/modulators/YGeneratorSubWindows.h"
#include "gui/editors/modulators/YHarmonicBarsDisplay.h"
#include "gui/editors/modulators/YLabelAxis.h"
#include "gui/windows/YInputEvent.h"
#include "gui/editors/modulators/YSignalGeneratorPanels.h"
#include "gui/editors/modulators/YSignalGeneratorViewer.h"
#include "modulation/generator/YSignalGenerator.h"
#include "storage/tree/YXMLItem.h"
#include "values/YIntValue.h"
#include "values/YStepValue.h"
#include "presets/manager/YPresetManagerServices.h"
#include "tests/gui/editors/modulators/ElementChanges.h"
#include "tests/gui/editors/BuiltInStyleGolden.h"
#include "tests/support/GoldenImages.h"
#include "tests/support/StringPrinting.h"

// The signal generator editor's content: the mode bar switches panels, the quick buttons and the
// knobs edit the generator and its table follows at once, the viewer drags its phase.
namespace signal_generator_panels_test {
namespace {

struct EditorChanges : YTrackedObject {
  std::int32_t count = 0;
  std::int32_t OnChanged(YControlEventArgs&) { return ++count, 0; }
};

// The table holds what the generator renders from its edited settings.
void ExpectTableRendered(YSignalGenerator& generator) {
  std::vector<float> expected(YSignalGenerator::kLength);
  generator.RenderPreview(expected.data());
  EXPECT_EQ(std::vector<float>(generator.GetTable(), generator.GetTable() + YSignalGenerator::kLength), expected);
}

class SignalGeneratorPanelsTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    YSignalGeneratorPanels::Install();
  }
  void TearDown() override {
    YSignalGeneratorEditor::SetBuilder(nullptr);
    ControlTest::TearDown();
  }
  // An editor filling a 600 × 400 window.
  YSignalGeneratorEditor* MakeEditor() {
    window = MakeWindow({600, 400});
    auto* editor = new YSignalGeneratorEditor(window, YString::Literal("Generator"));
    editor->Place({0, 0}, {600, 400});
    editor->UpdatePlacementTree();
    editor->Events().Changed.AddHandler(&changes, &EditorChanges::OnChanged);
    return editor;
  }
  static YSignalGeneratorPanels& Panels(YSignalGeneratorEditor& editor) {
    return *dynamic_cast<YSignalGeneratorPanels*>(editor.GetChildren().front());
  }
  static void Click(YButton& button) {
    button.Click({1, 1});
    DrainGuiQueue();
  }

  LogControl* window = nullptr;
  EditorChanges changes;
};

TEST_F(SignalGeneratorPanelsTest, TheQuickButtonsSelectTheirShapesAndTheTableFollows) {
  YSignalGeneratorEditor* editor = MakeEditor();
  YSignalGeneratorPanels& panels = Panels(*editor);
  YSignalGenerator& generator = editor->GetGenerator();
  ASSERT_EQ(&panels.GetGenerator(), &generator);
  struct Row {
    std::int32_t button;
    const char* name;
    double shape;
  };
  const Row rows[] = {{3, "saw", 13.0}, {0, "sin", 5.0}, {1, "tri", 1.0}, {2, "rect", 11.0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    YButton& button = *panels.GetQuickButton(row.button);
    EXPECT_EQ(button.GetName(), YString::FromLatin1(row.name));
    changes.count = 0;
    Click(button);
    EXPECT_EQ(generator.Edited.Shape, row.shape);
    EXPECT_EQ(generator.Applied.Shape, row.shape) << "applied at once for a free generator";
    EXPECT_EQ(editor->GetShapeMix().Get(), row.shape) << "the knob's value is the generator's";
    EXPECT_EQ(changes.count, 1);
    ExpectTableRendered(generator);
  }
}

TEST_F(SignalGeneratorPanelsTest, TheModeBarSwitchesPanelsAndConvertComputesHarmonics) {
  YSignalGeneratorEditor* editor = MakeEditor();
  YSignalGeneratorPanels& panels = Panels(*editor);
  YSignalGenerator& generator = editor->GetGenerator();
  struct State {
    std::int32_t mode;
    bool normalOn, harmonicsOn, normalShown, harmonicsShown, convertEnabled;
  };
  const auto expect = [&](const State& state) {
    EXPECT_EQ(generator.Mode, state.mode);
    EXPECT_EQ(panels.GetNormalButton()->IsOn(), state.normalOn);
    EXPECT_EQ(panels.GetHarmonicsButton()->IsOn(), state.harmonicsOn);
    EXPECT_EQ(panels.GetNormalPanel()->HasFlag(flags::kVisible), state.normalShown);
    EXPECT_EQ(panels.GetHarmonicsPanel()->HasFlag(flags::kVisible), state.harmonicsShown);
    EXPECT_EQ(panels.GetConvertButton()->HasFlag(flags::kEnabled), state.convertEnabled);
  };
  const State normal{0, true, false, true, false, true}, harmonics{1, false, true, false, true, false};
  {
    SCOPED_TRACE("fresh");
    expect(normal);
  }
  Click(*panels.GetHarmonicsButton());
  {
    SCOPED_TRACE("Harmonics");
    expect(harmonics);
  }
  Click(*panels.GetNormalButton());
  {
    SCOPED_TRACE("Normal");
    expect(normal);
  }
  // Convert: the saw's harmonics, the harmonics mode.
  Click(*panels.GetQuickButton(3));
  Click(*panels.GetConvertButton());
  {
    SCOPED_TRACE("Convert");
    expect(harmonics);
  }
  EXPECT_EQ(generator.EditedHarmonics.Magnitudes[0] > 0.0f, true);
  EXPECT_GT(generator.EditedHarmonics.Magnitudes[1], 0.0f) << "a saw has a second harmonic";
}

// A drag across the whole viewer adds 1 to the generator's phase (clamped) and the table follows;
// three wheel notches add 0.03.
TEST_F(SignalGeneratorPanelsTest, TheViewerEditsTheGeneratorsPhase) {
  YSignalGeneratorEditor* editor = MakeEditor();
  YSignalGeneratorPanels& panels = Panels(*editor);
  YSignalGenerator& generator = editor->GetGenerator();
  YSignalGeneratorViewer& viewer = *panels.GetViewer();
  const YRect frame = viewer.GetFrameRect();
  const std::int32_t width = frame.right - frame.left + 1;
  ASSERT_GT(width, 100);
  EXPECT_GE(frame.bottom - frame.top + 1, 170);
  const YPoint origin = viewer.GetWindowPosition();
  const auto send = [&](std::int32_t type, std::int32_t x, std::int32_t wheel = 0) {
    YInputEvent event = MakeInput(type, origin.x + x, origin.y + 50);
    event.wheelDelta = wheel;
    event.target = &viewer;
    return viewer.OnEvent(&event);
  };
  generator.Edited.Phase = -0.25;
  send(YInputEvent::kLeftDown, 0);
  send(YInputEvent::kMouseMove, width);
  send(YInputEvent::kLeftUp, width);
  EXPECT_EQ(generator.Edited.Phase, 0.75);
  EXPECT_EQ(generator.Applied.Phase, 0.75);
  send(YInputEvent::kLeftDown, 0);
  send(YInputEvent::kMouseMove, width);
  send(YInputEvent::kLeftUp, width);
  EXPECT_EQ(generator.Edited.Phase, 1.0);
  generator.Edited.Phase = 0.0;
  send(YInputEvent::kWheel, 10, 360);
  EXPECT_NEAR(generator.Applied.Phase, 0.03, 1e-12);
  EXPECT_EQ(changes.count, 3);
}

// The generator's settings go under the child "value" and come back rendered; stored harmonic
// counts past the lists are read within them, and a tree without the child changes nothing.
TEST_F(SignalGeneratorPanelsTest, TheStateKeepsTheGeneratorUnderValue) {
  YSignalGeneratorEditor* saved = MakeEditor();
  YSignalGenerator& source = saved->GetGenerator();
  source.Edited.Shape = 11.5;
  source.Edited.Phase = 0.3;
  source.Edited.Smoothness = 0.125;
  Panels(*saved).CommitGeneratorEdit();
  auto tree = std::make_unique<YXMLItem>(YString("state"));
  EXPECT_TRUE(saved->SaveState(*tree));
  ASSERT_NE(tree->FindSubItem(YString("value")), nullptr);

  YSignalGeneratorEditor* loaded = MakeEditor();
  YSignalGenerator& target = loaded->GetGenerator();
  loaded->LoadState(*tree);
  EXPECT_EQ(target.Edited.Shape, 11.5);
  EXPECT_EQ(target.Applied.Phase, 0.3);
  EXPECT_EQ(target.Applied.Smoothness, 0.125);
  EXPECT_EQ(loaded->GetShapeMix().Get(), 11.5) << "the knob shows it";
  EXPECT_EQ(std::vector<float>(target.GetTable(), target.GetTable() + YSignalGenerator::kLength),
            std::vector<float>(source.GetTable(), source.GetTable() + YSignalGenerator::kLength))
      << "rendered on loading";

  struct Row {
    std::int32_t stored;
    std::int32_t count;
  };
  for (const Row& row : {Row{300, 256}, Row{0, 0}, Row{-5, 0}, Row{32, 32}}) {
    SCOPED_TRACE(row.stored);
    YXMLItem* value = tree->FindSubItem(YString("value"));
    YVariant mode;
    mode.SetString(YString("Harmonics"));
    value->SetAttribute(YString("Mode"), mode);
    YXMLItem* harmonics = value->GetOrAddSubItem(YString("Harmonics"));
    YVariant count;
    count.SetInt32(row.stored);
    harmonics->SetAttribute(YString("Count"), count);
    loaded->LoadState(*tree);
    EXPECT_EQ(target.Count, row.count);
    EXPECT_EQ(target.Mode, 1);
    for (std::int32_t i = 0; i < YSignalGenerator::kLength; ++i) ASSERT_TRUE(std::isfinite(target.GetTable()[i]));
    EXPECT_FALSE(Panels(*loaded).GetNormalPanel()->HasFlag(flags::kVisible)) << "the panels follow the mode";
  }

  auto empty = std::make_unique<YXMLItem>(YString("state"));
  target.Edited.Shape = 2.0;
  loaded->LoadState(*empty);
  EXPECT_EQ(target.Edited.Shape, 2.0) << "the knobs keep no state of their own to reset";
}

// "info" is the own help text followed at once by the registered one; without an own text there
// is none, as for every control. Restoring for the help pictures gives the defaults with a quarter of custom shape and steps.
TEST_F(SignalGeneratorPanelsTest, TheHelpJoinsTheRegisteredTextAndRestoreBlendsInAQuarter) {
  YLibraryGlobals::Get().SetText(YString("F_SignalGenerator"), YString(" More."));
  YLibraryGlobals::Get().SetText(YString("F_SignalGenerator_Normal"), YString("The shape."));
  YSignalGeneratorEditor* editor = MakeEditor();
  struct Row {
    const char* own;
    const char* info;
  };
  for (const Row& row : {Row{"", "absent"}, Row{"<name>Generator</name>.", "<name>Generator</name>. More."}}) {
    SCOPED_TRACE(row.own);
    editor->SetHelpText(YString::FromLatin1(row.own));
    YXMLItem node("help");
    editor->ExportHelp(node);
    EXPECT_EQ(Printable(node.GetAttributeString(YString("info"), YString("absent"))), row.info);
  }
  YSignalGeneratorEditor* later = MakeEditor();
  EXPECT_EQ(Printable(Panels(*later).GetNormalPanel()->GetHelpText()), "The shape.");
  EXPECT_TRUE(Panels(*later).GetHarmonicsPanel()->GetHelpText().IsEmpty()) << "nothing registered";
  YLibraryGlobals::Get().SetText(YString("F_SignalGenerator"), YString());
  YLibraryGlobals::Get().SetText(YString("F_SignalGenerator_Normal"), YString());

  YSignalGenerator& generator = editor->GetGenerator();
  generator.Edited.Shape = 13.0;
  editor->Restore();
  EXPECT_EQ(generator.Edited.Shape, 5.0);
  EXPECT_EQ(generator.Edited.EnvelopeDepth, 0.25);
  EXPECT_EQ(generator.Edited.StepDepth, 0.25);
  EXPECT_EQ(generator.Edited.Smoothness, 0.5);
}

// A menu row shows the caption it is given, shared; the icon caption puts the image where it is
// told.
TEST_F(SignalGeneratorPanelsTest, MenuItemsShowTheirCaptionAndIconCaptionsPlaceTheirImage) {
  auto image = std::make_shared<YBitmap>(YSize{5, 3});
  const YCaptionRef caption = MakeIconTextCaption(YString("Saw"), image, YCaption::kIconAbove);
  EXPECT_EQ(caption.Get().Icon.get(), image.get());
  EXPECT_EQ(caption.Get().IconPlacement, YCaption::kIconAbove);
  EXPECT_EQ(Printable(caption.GetText()), "Saw");
  auto item = std::make_unique<YMenuItem>(caption, 13);
  EXPECT_EQ(item->GetValue(), 13);
  EXPECT_EQ(&item->GetCaption(0).Get(), &caption.Get()) << "the same caption, not a copy";
  EXPECT_TRUE(item->GetItemHelpText().IsEmpty());
}

// A right click on the viewer opens the sixteen shapes in four columns; choosing "Saw" gives
// exactly 13 on the knob, closing without a choice changes nothing, Ctrl resets the phase instead.
TEST_F(SignalGeneratorPanelsTest, TheSignalTypeMenuPicksAShapeAndCtrlResetsThePhase) {
  YSignalGeneratorEditor* editor = MakeEditor();
  YSignalGeneratorPanels& panels = Panels(*editor);
  YSignalGenerator& generator = editor->GetGenerator();
  YSignalGeneratorViewer& viewer = *panels.GetViewer();
  const YPoint at{viewer.GetWindowPosition().x + 40, viewer.GetWindowPosition().y + 40};
  const auto rightClick = [&](std::uint8_t modifiers) {
    backend->SetPointerPosition({100 + at.x, 100 + at.y});
    for (std::int32_t type : {YInputEvent::kRightDown, YInputEvent::kRightUp}) {
      YInputEvent event = MakeInput(type, at.x, at.y, modifiers);
      Send(window, event);
    }
    DrainGuiQueue();
  };
  rightClick(0);
  YPopupMenu* menu = panels.GetSignalTypeMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->GetName(), YString("SignalTypeMenu"));
  EXPECT_EQ(menu->GetColumnCount(), 4);
  ASSERT_EQ(menu->GetItemCount(), 16);
  for (std::int32_t i = 0; i < 16; ++i) {
    ASSERT_NE(panels.GetShapeIcon(i), nullptr) << i;
    // The test style is unscaled: 60 | 1 by 40 | 1.
    EXPECT_EQ(panels.GetShapeIcon(i)->GetWidth(), 61) << i;
    EXPECT_EQ(panels.GetShapeIcon(i)->GetHeight(), 41) << i;
  }
  const YBitmap* sawIcon = panels.GetShapeIcon(13);
  EXPECT_EQ(Printable(menu->GetMenuItem(13)->GetCaption(0).GetText()), "Saw");
  menu->SetSelectedRow(13, false);
  menu->ActivateSelectedItem();
  DrainGuiQueue();
  EXPECT_EQ(generator.Edited.Shape, 13.0);
  EXPECT_EQ(generator.Applied.Shape, 13.0);
  EXPECT_EQ(editor->GetShapeMix().Get(), 13.0) << "the knob shows it";

  // Opened again: the icons stay; closing without a choice changes nothing.
  rightClick(0);
  EXPECT_EQ(panels.GetShapeIcon(13), sawIcon);
  ASSERT_NE(panels.GetSignalTypeMenu(), nullptr);
  panels.GetSignalTypeMenu()->CloseWindow();
  YInputEvent cancelled = MakeInput(YInputEvent::kWindowResult);
  cancelled.firstArgument = static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(panels.GetSignalTypeMenu()));
  cancelled.secondArgument = YPopupMenu::kCancelled;
  cancelled.target = &panels;
  panels.OnEvent(&cancelled);
  EXPECT_EQ(generator.Edited.Shape, 13.0);

  // Ctrl: the phase back to 0, no new menu.
  generator.Edited.Phase = 0.4;
  const YPopupMenu* before = panels.GetSignalTypeMenu();
  backend->SetModifiers(YInputEvent::kControl);
  rightClick(YInputEvent::kControl);
  backend->SetModifiers(0);
  EXPECT_EQ(generator.Applied.Phase, 0.0);
  EXPECT_EQ(panels.GetSignalTypeMenu(), before);
}

// The value controls' golden style at scale 1; a knob also shows its label over its value, as
// the knob look paints them, so the pictures show what names each knob.
struct UnscaledValueControlsStyle : ValueControlsGoldenStyle {
  UnscaledValueControlsStyle() : ValueControlsGoldenStyle(1.0) {}
  bool PaintLook(YStyledControl& control, YDrawer& drawer) override {
    ValueControlsGoldenStyle::PaintLook(control, drawer);
    auto* knob = dynamic_cast<YKnob*>(&control);
    if (knob == nullptr) return true;
    // A look without images: only the texts.
    YKnobLook texts;
    PaintKnobLook(texts, *this, drawer, *knob);
    return false;
  }
};
using SignalGeneratorPanelsGolden = GoldenStyleFixture<SignalGeneratorPanelsTest, UnscaledValueControlsStyle>;

// With the preset manager: the generator's presets bar on the editor's caption row.
class SignalGeneratorWithPresetsTest : public SignalGeneratorPanelsTest {
 protected:
  void SetUp() override {
    SignalGeneratorPanelsTest::SetUp();
    services = std::make_unique<YPresetManagerServices>();
  }
  void TearDown() override {
    services.reset();
    SignalGeneratorPanelsTest::TearDown();
  }
  // No narrower than the editor itself in the built-in style, whose knobs and bar need more
  // width than the text style's.
  static constexpr YSize kEditorGoldenSize{1080, 400};
  std::unique_ptr<YPresetManagerServices> services;
};
// The editor as users see it, in the built-in style with DejaVu Sans.
using SignalGeneratorEditorGolden = BuiltInStyleGolden<SignalGeneratorWithPresetsTest>;

TEST_F(SignalGeneratorEditorGolden, TheNormalPanel) {
  std::unique_ptr<YControl> shown = MakeGoldenWindow("GeneratorGolden", kEditorGoldenSize);
  ASSERT_NE(shown, nullptr);
  auto* editor = new YSignalGeneratorEditor(shown.get(), YString::Literal("Generator"));
  editor->GetGenerator().Edited.Shape = 7.5;
  editor->GetGenerator().Edited.Smoothness = 0.25;
  Panels(*editor).CommitGeneratorEdit();
  ExpectFilledWindowMatchesGolden(*shown, "signal_generator_normal_panel");
}

// The caption row is as tall as the presets bar: every button of the bar shows at its own height
// with its top and bottom edges inside the row, in the built-in style's metrics.
TEST_F(SignalGeneratorEditorGolden, TheCaptionRowHoldsThePresetsBarWhole) {
  std::unique_ptr<YControl> shown = MakeGoldenWindow("GeneratorGolden", kEditorGoldenSize);
  ASSERT_NE(shown, nullptr);
  auto* editor = new YSignalGeneratorEditor(shown.get(), YString::Literal("Generator"));
  shown->LayoutWindow();
  editor->Place({0, 0}, shown->GetSize());
  editor->UpdatePlacementTree();
  const YControl* row = nullptr;
  for (const YControl* child : editor->GetChildren())
    if (child->GetName() == YString::Literal("CaptionPanel")) row = child;
  ASSERT_NE(row, nullptr);
  const std::int32_t rowTop = row->GetWindowPosition().y, rowBottom = rowTop + row->GetSize().height;
  std::vector<std::string> names;
  for (const YControl* child : row->GetChildren()) {
    const auto* button = dynamic_cast<const YCaptionButton*>(child);
    if (button == nullptr || !button->HasFlag(flags::kVisible)) continue;
    names.push_back(Printable(button->GetName()));
    SCOPED_TRACE(names.back());
    EXPECT_GE(button->GetSize().height, button->GetMinimalSize().height);
    EXPECT_GE(button->GetWindowPosition().y, rowTop);
    EXPECT_LE(button->GetWindowPosition().y + button->GetSize().height, rowBottom);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Presets", "Previous", "Next", "Random", "Copy", "Paste", "Random"}));
}

// In a window narrower than the editor the depth knobs keep the width of their label and value;
// only the shape knob, whose text is clipped to it, may give way.
TEST_F(SignalGeneratorEditorGolden, TheDepthKnobsKeepTheirWidthInANarrowWindow) {
  std::unique_ptr<YControl> shown = MakeGoldenWindow("GeneratorGolden", {700, 400});
  ASSERT_NE(shown, nullptr);
  auto* editor = new YSignalGeneratorEditor(shown.get(), YString::Literal("Generator"));
  shown->LayoutWindow();
  editor->Place({0, 0}, shown->GetSize());
  editor->UpdatePlacementTree();
  ASSERT_GT(editor->GetMinimalSize().width, 700);
  for (std::int32_t i = 1; i < 4; ++i) {
    const YKnob& knob = *Panels(*editor).GetKnob(i);
    SCOPED_TRACE(i);
    EXPECT_GE(knob.GetSize().width, knob.GetMinimalSize().width);
  }
}

}  // namespace
}  // namespace signal_generator_panels_test

namespace signal_generator_panels_test {
namespace {

// The menu of the sixteen shapes, each picture above its name, four columns.
TEST_F(SignalGeneratorPanelsGolden, TheSignalTypeMenu) {
  YSignalGeneratorEditor* editor = MakeEditor();
  YSignalGeneratorPanels& panels = Panels(*editor);
  YControlEventArgs args;
  panels.OnSignalTypeMenu(args);
  YPopupMenu* menu = panels.GetSignalTypeMenu();
  ASSERT_NE(menu, nullptr);
  menu->LayoutWindow();
  YBitmap shot;
  ASSERT_TRUE(system->TakeScreenshot(*menu, shot));
  GoldenImages::ExpectMatchesGolden(shot, "signal_generator_signal_type_menu");
}

}  // namespace
}  // namespace signal_generator_panels_test

namespace signal_generator_panels_test {
namespace {

// The count display's edit as any of its gestures makes it.
void SetHarmonicCount(YSignalGeneratorPanels& panels, std::int32_t count) {
  dynamic_cast<YIntValue&>(*panels.GetHarmonicCountDisplay()->GetValue()).Assign(count);
  ExecuteOnChange(*panels.GetHarmonicCountDisplay());
  DrainGuiQueue();
}

// The axis labels 0 to n at i / n for a count n of 1 to 256; the table follows every change.
TEST_F(SignalGeneratorPanelsTest, TheHarmonicCountRebuildsTheAxisAndTheTable) {
  YSignalGeneratorEditor* editor = MakeEditor();
  YSignalGeneratorPanels& panels = Panels(*editor);
  YSignalGenerator& generator = editor->GetGenerator();
  Click(*panels.GetHarmonicsButton());
  const auto& value = dynamic_cast<YIntValue&>(*panels.GetHarmonicCountDisplay()->GetValue());
  EXPECT_EQ(value.Min, 1);
  EXPECT_EQ(value.Max, 256);
  EXPECT_EQ(value.Default, 32);
  EXPECT_EQ(Printable(YString(value.Key)), "value");
  for (std::int32_t i = 0; i < 2; ++i) EXPECT_EQ(panels.GetHarmonicGraph(i)->X.Axis, &panels.GetHarmonicAxis());
  struct Row {
    std::int32_t set;
    std::int32_t count;  // that the generator and the axis get
  };
  for (const Row& row : {Row{32, 32}, Row{1, 1}, Row{7, 7}, Row{0, 1}, Row{300, 256}, Row{256, 256}}) {
    SCOPED_TRACE(row.set);
    changes.count = 0;
    if (row.set != 32) SetHarmonicCount(panels, row.set);
    EXPECT_EQ(generator.Count, row.count);
    const YLabelAxis& axis = panels.GetHarmonicAxis();
    ASSERT_EQ(axis.GetCount(), row.count + 1);
    for (std::int32_t i = 0; i <= row.count; ++i) {
      EXPECT_EQ(axis.GetMark(i).position, static_cast<double>(i) / row.count) << i;
      EXPECT_EQ(Printable(YCaption::GetText(axis.GetMark(i).caption)), std::to_string(i)) << i;
    }
    EXPECT_EQ(changes.count, row.set != 32 ? 1 : 0);
    ExpectTableRendered(generator);
  }
  // A stored count outside the range: the axis and the bars read it within 1 to 256, and the next
  // build clamps the generator's.
  for (const std::int32_t stored : {0, -5, 300}) {
    SCOPED_TRACE(stored);
    generator.Count = stored;
    panels.Actualise();
    EXPECT_EQ(panels.GetHarmonicAxis().GetCount(), std::clamp(stored, 1, 256) + 1);
    EXPECT_EQ(panels.GetHarmonicBars(0).GetBarCount(), std::clamp(stored, 0, 256));
  }
  YSignalGeneratorPanels rebuilt(*editor);
  EXPECT_EQ(generator.Count, 256);
  EXPECT_EQ(rebuilt.GetHarmonicAxis().GetCount(), 257);
}

// A press on the third level bar sets it from the pointer's height, applies and renders at once,
// and tells the generator's element event which element changed.
TEST_F(SignalGeneratorPanelsTest, EditingABarRendersTheHarmonicsAtOnce) {
  YSignalGeneratorEditor* editor = MakeEditor();
  YSignalGeneratorPanels& panels = Panels(*editor);
  YSignalGenerator& generator = editor->GetGenerator();
  ElementChanges elements(generator);
  Click(*panels.GetHarmonicsButton());
  editor->UpdatePlacementTree();
  for (std::int32_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    YGraphEditor& graph = *panels.GetHarmonicGraph(i);
    const YRect plot = graph.GetPlotRect();
    ASSERT_GT(plot.right - plot.left, 64);
    const YPoint origin = graph.GetOrigin();
    const std::int32_t x = plot.left + (plot.right - plot.left) * 5 / 64;  // in the third of 32 bars
    const std::int32_t y = plot.bottom - (plot.bottom - plot.top) / 4;
    changes.count = 0;
    elements.seen.clear();
    YInputEvent press = MakeInput(YInputEvent::kLeftDown, origin.x + x, origin.y + y, 0);
    EXPECT_TRUE(panels.GetHarmonicBars(i).OnEvent(graph, press));
    const float* edited = i == 0 ? generator.EditedHarmonics.Magnitudes : generator.EditedHarmonics.Phases;
    const float* applied = i == 0 ? generator.AppliedHarmonics.Magnitudes : generator.AppliedHarmonics.Phases;
    EXPECT_NEAR(edited[2], static_cast<double>(plot.bottom - y) / (plot.bottom - plot.top), 1e-6);
    EXPECT_EQ(applied[2], edited[2]);
    EXPECT_EQ(changes.count, 1);
    const std::int32_t array =
        i == 0 ? YSignalGeneratorElementChange::HarmonicLevels : YSignalGeneratorElementChange::HarmonicPhases;
    EXPECT_EQ(elements.seen, (std::vector<std::pair<std::int32_t, std::int32_t>>{{array, 2}}));
    ExpectTableRendered(generator);
  }
}

// The level and the phase of a harmonic stand in one column: both plots span the same pixels,
// whatever the widths of the graphs' names in the style's font.
TEST_F(SignalGeneratorPanelsGolden, TheLevelAndPhaseGraphsShareTheirColumns) {
  std::unique_ptr<YControl> shown = MakeGoldenWindow("GeneratorGolden", {600, 400});
  ASSERT_NE(shown, nullptr);
  auto* editor = new YSignalGeneratorEditor(shown.get(), YString::Literal("Generator"));
  YSignalGeneratorPanels& panels = Panels(*editor);
  Click(*panels.GetHarmonicsButton());
  shown->LayoutWindow();
  editor->Place({0, 0}, shown->GetSize());
  editor->UpdatePlacementTree();
  const auto columns = [&](std::int32_t index) {
    const YGraphEditor& graph = *panels.GetHarmonicGraph(index);
    const YRect plot = graph.GetPlotRect();
    const std::int32_t x = graph.GetOrigin().x;
    return std::pair{x + plot.left, x + plot.right};
  };
  EXPECT_GT(columns(0).second - columns(0).first, 64);
  EXPECT_EQ(columns(0), columns(1));
}

// Every knob names what it edits and shows its value: the depths in percent, the shape by name.
TEST_F(SignalGeneratorPanelsTest, EveryKnobIsLabelledAndShowsItsValue) {
  YSignalGeneratorEditor* editor = MakeEditor();
  YSignalGeneratorPanels& panels = Panels(*editor);
  panels.GetGenerator().Edited.Smoothness = 0.25;
  panels.GetGenerator().Edited.Shape = 7.5;
  panels.Actualise();
  const struct {
    const char* label;
    const char* value;
  } expected[4] = {{"Shape", "50% More harmonics, 50% Disharmonics"}, {"Custom", "0.00%"}, {"Step", "0.00%"},
                   {"Smooth", "25.0%"}};
  for (std::int32_t i = 0; i < 4; ++i) {
    YKnob& knob = *panels.GetKnob(i);
    SCOPED_TRACE(expected[i].label);
    EXPECT_EQ(Printable(YCaption::GetText(knob.GetLabelCaption())), expected[i].label);
    knob.UpdateCaption();
    EXPECT_EQ(Printable(YCaption::GetText(knob.GetCaption(nullptr, {}))), expected[i].value);
  }
}

// The shape knob is wide enough for the name of every shape mix its value can show.
TEST_F(SignalGeneratorPanelsGolden, EveryShapeMixNameFitsTheShapeKnob) {
  std::unique_ptr<YControl> shown = MakeGoldenWindow("GeneratorGolden", {600, 400});
  ASSERT_NE(shown, nullptr);
  auto* editor = new YSignalGeneratorEditor(shown.get(), YString::Literal("Generator"));
  shown->LayoutWindow();
  editor->Place({0, 0}, shown->GetSize());
  editor->UpdatePlacementTree();
  const YRect client = Panels(*editor).GetKnob(0)->GetClientRect();
  std::int32_t widest = 0;
  for (std::int32_t hundredths = 0; hundredths <= 1500; ++hundredths)
    widest = std::max(widest, golden.font.GetTextWidth(YSignalGenerator::GetShapeName(hundredths / 100.0)));
  EXPECT_GE(client.right - client.left + 1, widest);
}

// The randomize button reads "Random" beside its icon, so it shows in a style without icons too.
TEST_F(SignalGeneratorPanelsTest, TheRandomButtonIsCaptionedWithTextAndIcon) {
  YSignalGeneratorEditor* editor = MakeEditor();
  const YCaptionRef caption = Panels(*editor).GetRandomButton()->GetCaption(nullptr, {});
  EXPECT_EQ(Printable(YCaption::GetText(caption)), "Random");
  EXPECT_EQ(caption.Get().IconKind, YCaption::kStdIcon);
  EXPECT_EQ(caption.Get().IconId, static_cast<std::uint32_t>(Vocabularies::Icon.Lookup(YString::Literal("randomize"))));
}

}  // namespace
}  // namespace signal_generator_panels_test

namespace signal_generator_panels_test {
namespace {

// The harmonics of a saw with eight harmonics: levels and phases as bars, the octaves labelled.
// The panel looks the same when it is first made in a window already laid out and shown, and Tab
// reaches what it holds.
TEST_F(SignalGeneratorEditorGolden, TheHarmonicsPanel) {
  for (const bool shownFirst : {false, true}) {
    SCOPED_TRACE(shownFirst ? "made after the window's layout" : "made before it");
    std::unique_ptr<YControl> shown = MakeGoldenWindow("GeneratorGolden", kEditorGoldenSize);
    ASSERT_NE(shown, nullptr);
    auto* editor = new YSignalGeneratorEditor(shown.get(), YString::Literal("Generator"));
    YSignalGeneratorPanels& panels = Panels(*editor);
    if (shownFirst) {
      shown->LayoutWindow();
      editor->Place({0, 0}, shown->GetSize());
      editor->UpdatePlacementTree();
      shown->ShowWindow();
    }
    Click(*panels.GetQuickButton(3));
    Click(*panels.GetConvertButton());
    SetHarmonicCount(panels, 8);
    if (shownFirst) {
      // Before any other layout of the window.
      YControl* count = panels.GetHarmonicCountDisplay();
      ASSERT_TRUE(count->AcceptsFocus());
      panels.GetHarmonicsButton()->SetFocus();
      for (std::int32_t step = 0; step < 64 && !count->HasFocus(); ++step) shown->FocusNext();
      EXPECT_TRUE(count->HasFocus());
    } else {
      // Focused in both pictures: the built-in style frames the focused control.
      panels.GetHarmonicCountDisplay()->SetFocus();
    }
    ExpectFilledWindowMatchesGolden(*shown, "signal_generator_harmonics_panel");
  }
}

}  // namespace
}  // namespace signal_generator_panels_test

namespace signal_generator_panels_test {
namespace {

std::int32_t CountDescendants(const YControl& control) {
  std::int32_t count = 0;
  for (const YControl* child : control.GetChildren()) count += 1 + CountDescendants(*child);
  return count;
}

// The harmonics panel's content is made the first time something needs it, and then it is what
// it would have been had it been made with the editor; a stored count outside 1 to 256 stays.
TEST_F(SignalGeneratorPanelsTest, TheHarmonicsPanelIsMadeOnFirstNeed) {
  YSignalGeneratorEditor* full = MakeEditor();
  Panels(*full).GetHarmonicsPanel();
  const std::int32_t made = CountDescendants(*full);
  auto stored = std::make_unique<YXMLItem>(YString("state"));
  ASSERT_TRUE(full->SaveState(*stored));
  YXMLItem* value = stored->FindSubItem(YString("value"));
  YVariant mode;
  mode.SetString(YString("Harmonics"));
  value->SetAttribute(YString("Mode"), mode);
  YVariant count;
  count.SetInt32(0);
  value->GetOrAddSubItem(YString("Harmonics"))->SetAttribute(YString("Count"), count);

  struct Need {
    const char* name;
    std::function<void(YSignalGeneratorEditor&, YSignalGeneratorPanels&)> make;
    std::int32_t count;  // the generator's afterwards
  };
  const Need needs[] = {
      {"the Harmonics button", [](auto&, auto& panels) { Click(*panels.GetHarmonicsButton()); }, 32},
      {"Convert", [](auto&, auto& panels) { Click(*panels.GetConvertButton()); }, 256},
      {"a stored harmonics mode", [&](auto& editor, auto&) { editor.LoadState(*stored); }, 0},
      {"a graph asked for", [](auto&, auto& panels) { panels.GetHarmonicGraph(1); }, 32},
      {"the Generator button asked for",
       [](auto&, auto& panels) { panels.GetSubWindows().GetEditButton(YGeneratorSubWindows::kHarmonicsGenerator); },
       32},
  };
  for (const Need& need : needs) {
    SCOPED_TRACE(need.name);
    YSignalGeneratorEditor* editor = MakeEditor();
    YSignalGeneratorPanels& panels = Panels(*editor);
    EXPECT_LT(CountDescendants(*editor), made) << "nothing of it before";
    need.make(*editor, panels);
    EXPECT_EQ(CountDescendants(*editor), made);
    EXPECT_EQ(editor->GetGenerator().Count, need.count);
    YButton* generatorButton = panels.GetSubWindows().GetEditButton(YGeneratorSubWindows::kHarmonicsGenerator);
    ASSERT_NE(generatorButton, nullptr);
    EXPECT_EQ(generatorButton->GetParent(), panels.GetHarmonicsPanel());
    const std::int32_t shown = std::clamp(editor->GetGenerator().Count, 1, 256);
    EXPECT_EQ(panels.GetHarmonicAxis().GetCount(), shown + 1);
    EXPECT_EQ(panels.GetHarmonicGraph(0)->X.Axis, &panels.GetHarmonicAxis());
    EXPECT_EQ(panels.GetHarmonicBars(0).GetBarCount(), editor->GetGenerator().Count);
    EXPECT_EQ(CountDescendants(*editor), made) << "made once";
  }
}

}  // namespace
}  // namespace signal_generator_panels_test

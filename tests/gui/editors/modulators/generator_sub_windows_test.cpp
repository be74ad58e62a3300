#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gui/controls/ControlTestSupport.h"
#include "gui/editors/modulators/GeneratorEditorFixture.h"
#include "gui/controls/base/ExecuteOnChange.h"
#include "gui/controls/elements/YSignalGeneratorEditor.h"
#include "gui/controls/presets/YPresetsBar.h"
#include "gui/controls/standard/YButton.h"
#include "gui/editors/graph/YGraphEditor.h"
#include "gui/editors/modulators/YAdvancedSettingsWindow.h"
#include "gui/editors/modulators/YCustomShapeEditor.h"
#include "gui/editors/modulators/YGeneratorSubWindows.h"
#include "gui/editors/modulators/YHarmonicsGeneratorWindow.h"
#include "gui/editors/modulators/YSignalGeneratorPanels.h"
#include "gui/editors/modulators/YStepSequenceEditor.h"
#include "gui/windows/YWindows.h"
#include "modulation/generator/YSignalGenerator.h"
#include "tests/support/StringPrinting.h"

// The custom shape editor and the step sequencer as the signal generator editor opens them: each
// "Edit" button toggles its window, a change inside reaches the table and the editor's listeners,
// and the custom shape editor reads its horizontal axis in bars and beats.
namespace generator_sub_windows_test {
namespace {

using GeneratorSubWindowsTest = generator_editor_fixture::GeneratorEditorTest;

TEST_F(GeneratorSubWindowsTest, EachEditButtonTogglesItsWindowAndNeverMakesTwo) {
  struct Row {
    YGeneratorSubWindows::Window which;
    const char* panel;
    const char* name;
    const char* title;
    const char* kind;
  };
  const Row rows[] = {
      {YGeneratorSubWindows::kCustomShape, "Custom", "SignalGenerator_EnvelopeEditor", "Edit the signal shape",
       "YOscillatorCustomShape"},
      {YGeneratorSubWindows::kStepSequencer, "Step", "SignalGenerator_StepSequencer", "Step sequencer",
       "YStepSequence"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto open = [&]() -> YControl* {
      if (row.which == YGeneratorSubWindows::kCustomShape) return SubWindows().GetCustomShapeEditor();
      return SubWindows().GetStepSequencer();
    };
    YButton& edit = *SubWindows().GetEditButton(row.which);
    EXPECT_EQ(Printable(edit.GetCaptionRef()->GetText()), "Edit");
    EXPECT_EQ(Printable(edit.GetParent()->GetName()), row.panel);
    EXPECT_EQ(open(), nullptr) << "made on the first click";
    kinds.kinds.clear();
    ClickEdit(row.which);
    YControl* first = open();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Printable(first->GetName()), row.name);
    EXPECT_EQ(Printable(first->GetCaption().GetText()), row.title);
    EXPECT_EQ(kinds.kinds, std::vector<std::string>{row.kind});
    first->LayoutWindow();
    ASSERT_TRUE(first->IsVisibleInTree());
    ClickEdit(row.which);
    EXPECT_EQ(open(), nullptr) << "a click while shown closes it";
    ClickEdit(row.which);
    ASSERT_NE(open(), nullptr) << "a third click opens a fresh one";
    // Closed by its own close box, it stays until the next click makes a new one.
    open()->CloseWindow();
    ClickEdit(row.which);
    ASSERT_NE(open(), nullptr);
    EXPECT_TRUE(open()->IsVisibleInTree());
  }
}

// An edit in a sub-window is heard at once and told to the editor's listeners.
TEST_F(GeneratorSubWindowsTest, ASubWindowsEditReachesTheTableAndTheEditor) {
  YSignalGenerator& generator = editor->GetGenerator();
  generator.Edited.StepDepth = 1.0;
  ClickEdit(YGeneratorSubWindows::kStepSequencer);
  YStepSequenceEditor& steps = *SubWindows().GetStepSequencer();
  const std::int32_t before = changes.count;
  steps.RandomValues();
  EXPECT_EQ(changes.count, before + 1);
  std::vector<float> expected(YSignalGenerator::kLength);
  generator.RenderPreview(expected.data());
  EXPECT_EQ(std::vector<float>(generator.GetTable(), generator.GetTable() + YSignalGenerator::kLength), expected);
  EXPECT_EQ(generator.Applied.StepValues[0], generator.Edited.StepValues[0]);

  ClickEdit(YGeneratorSubWindows::kCustomShape);
  YCustomShapeEditor& shape = *SubWindows().GetCustomShapeEditor();
  EXPECT_EQ(shape.GetView().GetEnvelope(), &generator.Custom.Envelope) << "edited in place";
  shape.GetView().NotifyChanged();
  EXPECT_EQ(changes.count, before + 2);
  // The editor goes with its windows.
  delete editor;
  editor = nullptr;
}

// Counts what reaches it from the windows' events.
struct OutsideObserver : YTrackedObject {
  std::int32_t count = 0;
  std::int32_t OnEvent(YControlEventArgs&) { return ++count, 0; }
};

TEST_F(GeneratorSubWindowsTest, TheEditorTakesEveryWindowItOpenedAndTheirHandlersBothWaysWithIt) {
  ClickEdit(YGeneratorSubWindows::kCustomShape);
  ClickEdit(YGeneratorSubWindows::kStepSequencer);
  ClickEdit(YGeneratorSubWindows::kAdvanced);
  ClickEdit(YGeneratorSubWindows::kHarmonicsGenerator);
  const struct {
    const char* name;
    YControl* window;
  } rows[] = {
      {"custom shape editor", SubWindows().GetCustomShapeEditor()},
      {"step sequencer", SubWindows().GetStepSequencer()},
      {"advanced settings", SubWindows().GetAdvancedSettings()},
      {"harmonics generator", SubWindows().GetHarmonicsGenerator()},
  };
  // Handlers out of each window (an outside observer of its changes, one change already posted)
  // and into it (a control of the window observes an outside event).
  OutsideObserver outside;
  YEventOf<YControlEventArgs> outsideEvent;
  std::vector<std::string> watcherLog;
  const std::size_t listed = YWindows::Get()->GetTopLevelWindows().size();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_NE(row.window, nullptr);
    EXPECT_TRUE(YWindows::Get()->IsTopLevelWindow(row.window));
    row.window->Events().Changed.AddHandler(&outside, &OutsideObserver::OnEvent);
    auto* watcher = new LogControl(row.window, "watcher", &watcherLog);
    outsideEvent.AddHandler(watcher, &LogControl::Clicked);
    YControlEventArgs posted;
    posted.control = row.window;
    row.window->Events().Changed.Post(&GlobalEventQueue(), posted);
  }
  delete editor;
  editor = nullptr;
  // What the watchers saw while their windows were hidden and went does not count.
  watcherLog.clear();
  EXPECT_EQ(YWindows::Get()->GetTopLevelWindows().size(), listed - std::size(rows));
  DrainGuiQueue();
  EXPECT_EQ(outside.count, 0) << "a change posted by a window that went never runs";
  YControlEventArgs fired;
  outsideEvent.ExecuteImmediately(fired);
  EXPECT_EQ(watcherLog, std::vector<std::string>{});
  EXPECT_EQ(outsideEvent.GetHandlerCount(), 0);
}

// Bars 1 to 4 of four beats: labels "1", "1.2", "1.3", "1.4", "2" … "4.4" and a bare mark at the end;
// the readout runs from 1.00 to 5.00.
TEST_F(GeneratorSubWindowsTest, TheCustomShapeEditorReadsBarsAndBeats) {
  YSignalGenerator generator;
  YCustomShapeEditor shape(window, generator);
  const YLabelAxis& axis = shape.GetBarAxis();
  ASSERT_EQ(axis.GetCount(), 17);
  std::vector<std::string> labels;
  for (std::int32_t i = 0; i < 16; ++i) {
    const YAxisMark& mark = axis.GetMark(i);
    labels.push_back(Printable(YCaption::GetText(mark.caption)));
    EXPECT_EQ(mark.position, i / 16.0) << i;
    EXPECT_EQ(mark.level, i % 4 == 0 ? 0 : 1) << i;
  }
  EXPECT_EQ(labels, (std::vector<std::string>{"1", "1.2", "1.3", "1.4", "2", "2.2", "2.3", "2.4", "3", "3.2", "3.3",
                                              "3.4", "4", "4.2", "4.3", "4.4"}));
  EXPECT_EQ(axis.GetMark(16).position, 1.0);
  EXPECT_EQ(Printable(YCaption::GetText(axis.GetMark(16).caption)), "");
  YGraphEditor& graph = *shape.GetGraph();
  EXPECT_EQ(graph.X.Axis, &axis);
  EXPECT_EQ(graph.X.AxisOverride, nullptr);
  const double middle[2] = {graph.X.Range.minimum + (graph.X.Range.maximum - graph.X.Range.minimum) * 0.5, 0.0};
  EXPECT_EQ(Printable(graph.X.Format(graph, middle[0])), "3.00");
  EXPECT_EQ(Printable(graph.X.Format(graph, graph.X.Range.minimum)), "1.00");
  EXPECT_EQ(Printable(graph.X.Format(graph, graph.X.Range.maximum)), "5.00");
  EXPECT_EQ(kinds.kinds.back(), "YOscillatorCustomShape");
}

}  // namespace
}  // namespace generator_sub_windows_test

#include "gui/drawing/images/YBitmap.h"
#include "tests/gui/editors/BuiltInStyleGolden.h"
#include "tests/support/GoldenImages.h"

namespace generator_sub_windows_test {
namespace {

// The windows as users see them, in the built-in style with DejaVu Sans.
using GeneratorSubWindowsGolden = BuiltInStyleGolden<GeneratorSubWindowsTest>;

// Each window as its button opens it, laid out at its own size.
TEST_F(GeneratorSubWindowsGolden, TheCustomShapeEditorAndTheStepSequencer) {
  // An editor in a window of the golden style, which the windows take over.
  delete editor;
  MakeEditor();
  YSignalGenerator& generator = editor->GetGenerator();
  generator.Custom.StepItemCount = 8;
  generator.Custom.StepQuantization = 5;
  const double steps[8] = {1.0, -0.5, 0.5, 0.0, -1.0, 0.75, -0.25, 0.25};
  std::copy(std::begin(steps), std::end(steps), generator.Edited.StepValues);
  generator.Custom.StepTypes[2] = 3;
  generator.Custom.StepTypes[5] = 20;
  generator.Edited.StepDepth = 1.0;
  struct Row {
    YGeneratorSubWindows::Window which;
    const char* golden;
  };
  for (const Row row : {Row{YGeneratorSubWindows::kCustomShape, "signal_generator_custom_shape_editor"},
                        Row{YGeneratorSubWindows::kStepSequencer, "signal_generator_step_sequencer"},
                        Row{YGeneratorSubWindows::kAdvanced, "signal_generator_advanced_settings"}}) {
    SCOPED_TRACE(row.golden);
    ClickEdit(row.which);
    YControl* shown = row.which == YGeneratorSubWindows::kCustomShape ? static_cast<YControl*>(SubWindows().GetCustomShapeEditor())
                      : row.which == YGeneratorSubWindows::kStepSequencer
                          ? static_cast<YControl*>(SubWindows().GetStepSequencer())
                          : static_cast<YControl*>(SubWindows().GetAdvancedSettings());
    ASSERT_NE(shown, nullptr);
    shown->ComputeMinimalSizes();
    shown->LayoutWindow();
    shown->ShowWindow();
    YBitmap shot;
    ASSERT_TRUE(system->TakeScreenshot(*shown, shot));
    GoldenImages::ExpectMatchesGolden(shot, row.golden);
  }
}

}  // namespace
}  // namespace generator_sub_windows_test

/*
 * Follows an edit from a control of the generator editor to the generator's setting, its parameter
 * and a mock host, then back again through undo. The fixture attaches a plug-in holding the
 * generator's parameter rows to the editor's generator and binds it to the host, whose log is the
 * evidence. One table-driven test repeats the same steps for each control. The rows share one
 * editor, plug-in and host, so each relies on the undo before it having put things back.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "gui/controls/base/ExecuteOnChange.h"
#include "gui/controls/standard/YButton.h"
#include "gui/controls/standard/YCheckBox.h"
#include "gui/controls/standard/YKnob.h"
#include "gui/editors/modulators/GeneratorEditorFixture.h"
#include "gui/editors/modulators/YAdvancedSettingsWindow.h"
#include "gui/editors/modulators/YHarmonicsGeneratorWindow.h"
#include "gui/editors/modulators/YSignalGeneratorViewer.h"
#include "gui/windows/YInputEvent.h"
#include "modulation/parameters/YGeneratorParameterBuilder.h"
#include "support/EditPlugin.h"

// A single setting of a signal generator edited through its editors' controls reaches the
// setting's parameter: the host hears the new value as an edit, and an undo takes the setting and
// the host back to the value before.
namespace generator_change_teller_test {
namespace {

// A plug-in whose rows are a generator's shape parameters, all shown to its host.
class ShapeRowsPlugin final : public EditPlugin {
 public:
  ShapeRowsPlugin(const YPluginCreationInfo& info, YGeneratorParameterBuilder& builder)
      : EditPlugin(info), builder(builder) {}
  // The flag loop comes last because the builder's rows exist only after RegisterSections. It
  // covers every row, including those the base class made.
  void CreateParameterGroups() override {
    EditPlugin::CreateParameterGroups();
    builder.RegisterSections(*this);
    for (std::int32_t row = 0; row < GetRowCount(); ++row) GetRow(row)->parameter->SetFlags(YParameterBase::Counted, true);
  }

 private:
  // Held by reference and used when the groups are created, so the builder must exist before the
  // plug-in and still be there at that point.
  YGeneratorParameterBuilder& builder;
};

// Looks through the whole subtree, children before grandchildren of the same branch, and gives
// null when no name matches.
YControl* FindNamed(YControl& control, const char* name) {
  for (YControl* child : control.GetChildren()) {
    if (child->GetName() == YString::Literal(name)) return child;
    if (YControl* found = FindNamed(*child, name)) return found;
  }
  return nullptr;
}

class GeneratorChangeTellerTest : public generator_editor_fixture::GeneratorEditorTest {
 protected:
  // The base class comes first because Bind needs the editor's generator.
  void SetUp() override {
    GeneratorEditorTest::SetUp();
    // Also the harmonics group, which a modulator leaves out.
    Bind(YGeneratorParameterBuilder::BuildsHarmonics);
  }
  // Reverse order of SetUp: the builder was set up on the editor's generator, so it goes before
  // the editor does.
  void TearDown() override {
    Unbind();
    GeneratorEditorTest::TearDown();
  }
  // A builder of the editor's generator set up as a modulator sets it up, with the mode bits, and
  // the plug-in of its rows bound to its host.
  void Bind(std::uint8_t modeBits) {
    // Lets Bind be called again with other mode bits: the old host and builder are gone before new
    // ones are made.
    Unbind();
    builder = std::make_unique<YGeneratorParameterBuilder>();
    // Set before Setup, so the mode bits are in place when it runs.
    builder->Flags = modeBits;
    // Created with new and handed to the host below; the fixture keeps only a plain pointer and
    // deletes nothing itself.
    auto* made = new ShapeRowsPlugin(CreationInfoFor(pluginModule), *builder);
    builder->Setup(made, &editor->GetGenerator(), YString(), false);
    host = std::make_unique<MockInterface>();
    host->SetPlugin(made, YString("VST3"));
    plugin = made;
  }
  // The rows before the parameters they hold, the parameters before the editor's generator.
  void Unbind() {
    host.reset();
    builder.reset();
  }

  // Clicks only when the window has not been made yet, since the button toggles and another click
  // would hide it. The name must exist in the window, as the result is dereferenced.
  YControl& Advanced(const char* name) {
    if (SubWindows().GetAdvancedSettings() == nullptr) ClickEdit(YGeneratorSubWindows::kAdvanced);
    return *FindNamed(*SubWindows().GetAdvancedSettings(), name);
  }
  // Opens its window on first use in the same way, but asks the window itself for the knob instead
  // of searching the tree.
  YControl& HarmonicsGenerator(const char* name) {
    if (SubWindows().GetHarmonicsGenerator() == nullptr) ClickEdit(YGeneratorSubWindows::kHarmonicsGenerator);
    return *SubWindows().GetHarmonicsGenerator()->GetKnob(name);
  }
  // A knob moved to x, as a drag leaves it.
  static void Turn(YControl& knob, double x) {
    // x is a normalized position in the knob's range, not the setting's own unit. Setting it comes
    // before the change handlers run, so they read the new value.
    dynamic_cast<YKnob&>(knob).GetValue()->SetNormalized(x);
    ExecuteOnChange(knob);
  }
  // Matches by address, so it finds the very parameter the builder holds. The result is also the
  // index the host's log uses; -1 means that no row holds the parameter.
  std::int32_t RowOf(const YParameter& parameter) const {
    for (std::int32_t row = 0; row < plugin->GetRowCount(); ++row) {
      if (plugin->GetRow(row)->parameter == &parameter) return row;
    }
    return -1;
  }
  // What the host heard since the last call, its open edits ended as its timer ends them.
  std::vector<std::string> Heard() {
    // Ends the gestures before taking the log, so the closing "end" lines are in it. The swap
    // leaves the log empty for the next call.
    host->EndAllGestures();
    std::vector<std::string> heard;
    heard.swap(host->log);
    return heard;
  }
  // The log of one complete gesture: Edit(3, 0.5) gives "begin 3", "send 3 0.500000", "end 3".
  // std::to_string keeps six decimals, so finer differences do not show in this comparison.
  static std::vector<std::string> Edit(std::int32_t row, double value) {
    const std::string index = std::to_string(row);
    return {"begin " + index, "send " + index + " " + std::to_string(value), "end " + index};
  }

  // Declared ahead of builder and host, so these are constructed before them and destroyed after
  // them.
  ManualTimers timers;
  DialogSink dialogs;
  FakeModule pluginModule;
  FakeClock clock;
  std::unique_ptr<YGeneratorParameterBuilder> builder;
  std::unique_ptr<MockInterface> host;
  // Not cleared by Unbind, so it may be used only between a Bind and the next Unbind.
  ShapeRowsPlugin* plugin = nullptr;
};

// Test names the class that TEST_F generates, not the fixture. The lambdas use protected members,
// and C++ allows that only through an object of the deriving class itself.
TEST_F(GeneratorChangeTellerTest, AnEditedSettingReachesTheHostAndUndoTakesBothBack) {
  using Test = std::remove_reference_t<decltype(*this)>;
  using B = YGeneratorParameterBuilder;
  using G = const YSignalGenerator;
  // The entries capture nothing and receive the fixture, builder or generator as arguments, so one
  // table serves whatever SetUp made.
  struct Row {
    const char* what;
    std::function<void(Test&)> edit;
    std::function<YParameter&(B&)> parameter;
    std::function<double(G&)> setting;
  };
  // Each position must differ from where its control starts, or the checks for a change fail.
  // Parameter and field names do not always agree: CustomMorph goes with EnvelopeDepth,
  // CustomSample with Depth and Offset with PostAdd. The first two rows both move Shape, which
  // works because the first is undone before the second starts.
  const Row rows[] = {
      {"shape knob", [](Test& t) { Turn(*t.Panels().GetKnob(0), 0.6); }, [](B& b) -> YParameter& { return b.Shape; },
       [](G& g) { return g.Edited.Shape; }},
      {"saw button", [](Test& t) { t.Panels().GetQuickButton(3)->Click({1, 1}); },
       [](B& b) -> YParameter& { return b.Shape; }, [](G& g) { return g.Edited.Shape; }},
      {"custom knob", [](Test& t) { Turn(*t.Panels().GetKnob(1), 0.4); },
       [](B& b) -> YParameter& { return b.CustomMorph; }, [](G& g) { return g.Edited.EnvelopeDepth; }},
      {"step knob", [](Test& t) { Turn(*t.Panels().GetKnob(2), 0.7); },
       [](B& b) -> YParameter& { return b.StepSequencer; }, [](G& g) { return g.Edited.StepDepth; }},
      {"smooth knob", [](Test& t) { Turn(*t.Panels().GetKnob(3), 0.3); },
       [](B& b) -> YParameter& { return b.Smoothness; }, [](G& g) { return g.Edited.Smoothness; }},
      {"viewer wheel",
       [](Test& t) {
         YSignalGeneratorViewer& viewer = *t.Panels().GetViewer();
         // The event's position counts from the window's origin, so the viewer's own offset is
         // added to reach a point inside it. The target is filled in by hand because the event
         // goes straight to the viewer.
         const YPoint origin = viewer.GetWindowPosition();
         YInputEvent wheel = MakeInput(YInputEvent::kWheel, origin.x + 20, origin.y + 50);
         wheel.wheelDelta = 360;
         wheel.target = &viewer;
         viewer.OnEvent(&wheel);
       },
       [](B& b) -> YParameter& { return b.ParameterSet->Phase; }, [](G& g) { return g.Edited.Phase; }},
      {"phase knob", [](Test& t) { Turn(t.Advanced("Phase"), 0.75); },
       [](B& b) -> YParameter& { return b.ParameterSet->Phase; }, [](G& g) { return g.Edited.Phase; }},
      {"skew knob", [](Test& t) { Turn(t.Advanced("Skew"), 0.25); },
       [](B& b) -> YParameter& { return b.ParameterSet->Skew; }, [](G& g) { return g.Edited.Skew; }},
      {"full skew knob", [](Test& t) { Turn(t.Advanced("FullSkew"), 0.9); },
       [](B& b) -> YParameter& { return b.ParameterSet->FullSkew; }, [](G& g) { return g.Edited.FullSkew; }},
      {"halve knob", [](Test& t) { Turn(t.Advanced("Halve"), 0.1); },
       [](B& b) -> YParameter& { return b.ParameterSet->Halve; }, [](G& g) { return g.Edited.Halve; }},
      {"custom sample depth knob", [](Test& t) { Turn(t.Advanced("Depth"), 0.5); },
       [](B& b) -> YParameter& { return b.ParameterSet->CustomSample; }, [](G& g) { return g.Edited.Depth; }},
      {"invert switch",
       [](Test& t) {
         // The setting is a bool, which the table reads as 1.0 or 0.0 so that it fits the same
         // comparisons as the knobs.
         auto& box = dynamic_cast<YCheckBox&>(t.Advanced("Invert"));
         box.SetCheck(1);
         ExecuteOnChange(box);
       },
       [](B& b) -> YParameter& { return b.ParameterSet->Invert; }, [](G& g) { return g.Invert ? 1.0 : 0.0; }},
      {"scale knob", [](Test& t) { Turn(t.Advanced("Scale"), 0.35); },
       [](B& b) -> YParameter& { return b.ParameterSet->Scale; }, [](G& g) { return g.Edited.PostScale; }},
      {"offset knob", [](Test& t) { Turn(t.Advanced("Offset"), 0.8); },
       [](B& b) -> YParameter& { return b.ParameterSet->Offset; }, [](G& g) { return g.Edited.PostAdd; }},
      {"harmonicity knob", [](Test& t) { Turn(t.HarmonicsGenerator("Harmonicity"), 0.2); },
       [](B& b) -> YParameter& { return b.ParameterSet->Harmonicity; },
       [](G& g) { return g.EditedHarmonics.Harmonicity; }},
      {"slope knob", [](Test& t) { Turn(t.HarmonicsGenerator("Slope"), 0.9); },
       [](B& b) -> YParameter& { return b.ParameterSet->Slope; }, [](G& g) { return g.EditedHarmonics.Slope; }},
      {"fullness knob", [](Test& t) { Turn(t.HarmonicsGenerator("Fullness"), 0.1); },
       [](B& b) -> YParameter& { return b.ParameterSet->Fullness; }, [](G& g) { return g.EditedHarmonics.Fullness; }},
      {"fundamental knob", [](Test& t) { Turn(t.HarmonicsGenerator("FundamentalMinimum"), 0.25); },
       [](B& b) -> YParameter& { return b.ParameterSet->FundamentalMinimum; },
       [](G& g) { return g.EditedHarmonics.FundamentalMinimum; }},
      {"sample ratio knob", [](Test& t) { Turn(t.HarmonicsGenerator("SampleRatio"), 0.4); },
       [](B& b) -> YParameter& { return b.ParameterSet->SampleRatio; },
       [](G& g) { return g.EditedHarmonics.SampleRatio; }},
      {"sharpen knob", [](Test& t) { Turn(t.HarmonicsGenerator("Sharpen"), 0.7); },
       [](B& b) -> YParameter& { return b.ParameterSet->Sharpen; }, [](G& g) { return g.EditedHarmonics.Sharpen; }},
      {"noise knob", [](Test& t) { Turn(t.HarmonicsGenerator("Noise"), 0.3); },
       [](B& b) -> YParameter& { return b.ParameterSet->Noise; }, [](G& g) { return g.EditedHarmonics.Noise; }},
      {"clean knob", [](Test& t) { Turn(t.HarmonicsGenerator("Clean"), 0.6); },
       [](B& b) -> YParameter& { return b.ParameterSet->Clean; }, [](G& g) { return g.EditedHarmonics.Clean; }},
      {"compress knob", [](Test& t) { Turn(t.HarmonicsGenerator("Compress"), 0.45); },
       [](B& b) -> YParameter& { return b.ParameterSet->Compress; }, [](G& g) { return g.EditedHarmonics.Compress; }},
      {"harmonize knob", [](Test& t) { Turn(t.HarmonicsGenerator("Harmonize"), 0.55); },
       [](B& b) -> YParameter& { return b.ParameterSet->Harmonize; },
       [](G& g) { return g.EditedHarmonics.Harmonize; }},
  };
  const YSignalGenerator& generator = editor->GetGenerator();
  for (const Row& row : rows) {
    YParameter& parameter = row.parameter(*builder);
    const std::int32_t index = RowOf(parameter);
    // Stops the test here, because the index is used below to fetch the row.
    ASSERT_GE(index, 0) << row.what;
    const double before = parameter.GetNormalized();
    const double settingBefore = row.setting(generator);
    // Each edit an undo step of its own.
    clock.Advance(10000);
    // The result is dropped on purpose: this closes open gestures and empties the log, so the next
    // call holds only this row's edit.
    Heard();
    // May also open a sub-window, so the exact log comparison below shows too that opening one
    // sends the host nothing.
    row.edit(*this);
    // Work still queued by the edit has to run before the setting and parameter are read.
    DrainGuiQueue();
    const double edited = row.setting(generator);
    EXPECT_NE(edited, settingBefore) << row.what;
    EXPECT_NE(parameter.GetNormalized(), before) << row.what;
    // The whole list is compared, so a second send or an extra gesture fails as surely as a
    // missing one.
    EXPECT_EQ(Heard(), Edit(index, parameter.GetNormalized())) << row.what;
    // Compares the doubles exactly, which the six-decimal log text cannot do.
    EXPECT_EQ(plugin->GetRow(index)->GetSentValue(), parameter.GetNormalized()) << row.what;

    // A single step must be enough to take back both the setting and the parameter.
    plugin->Undo();
    DrainGuiQueue();
    // A small tolerance is allowed for rounding in the value that comes back, whereas the sent
    // value above had to match exactly.
    EXPECT_NEAR(row.setting(generator), settingBefore, 1e-12) << row.what;
    EXPECT_NEAR(parameter.GetNormalized(), before, 1e-12) << row.what;
    // The undo has to reach the host as a complete gesture of its own, carrying the old value.
    EXPECT_EQ(Heard(), Edit(index, before)) << row.what;
  }
}

}  // namespace
}  // namespace generator_change_teller_test

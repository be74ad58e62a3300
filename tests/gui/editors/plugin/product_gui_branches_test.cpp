#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cmath>
#include <functional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "EditorTestSupport.h"
#include "analyzer/engine/SpectrumAnalyzer.h"
#include "foundation/streams/YMemoryStream.h"
#include "foundation/system/YException.h"
#include "foundation/threads/YLocker.h"
#include "gui/binding/BindParameterToControl.h"
#include "gui/binding/YOrderEditor.h"
#include "gui/binding/YParameterValue.h"
#include "gui/binding/skinned/YSkinnedXYPad.h"
#include "gui/controls/base/ExecuteOnChange.h"
#include "gui/controls/base/YControlFlags.h"
#include "gui/drawing/images/YBitmap.h"
#include "gui/editors/analysis/SpectrumLayerPainter.h"
#include "gui/editors/analysis/YAnalyzerView.h"
#include "gui/editors/plugin/LockGroups.h"
#include "gui/editors/plugin/YAnalyzerDisplay.h"
#include "gui/editors/plugin/YByteValue.h"
#include "gui/editors/plugin/YEditorOversampling.h"
#include "gui/editors/plugin/YEditorStateSlots.h"
#include "gui/editors/plugin/YEditorTunerControl.h"
#include "tests/gui/controls/WindowTeardownProbe.h"
#include "presets/plugin/YPluginDefinition.h"
#include "gui/editors/plugin/YProductAnalysisSlots.h"
#include "gui/editors/plugin/YProductGUIEditor.h"
#include "gui/editors/plugin/YProductMeterDisplay.h"
#include "gui/editors/plugin/controls/YImageSwitchControl.h"
#include "gui/editors/plugin/controls/YImageValueControl.h"
#include "gui/editors/plugin/controls/YPresetDisplay.h"
#include "plugin/multiparameters/YMultiParameter.h"
#include "plugin/parameters/YBoolParameter.h"
#include "plugin/parameters/YIntParameter.h"
#include "storage/tree/YXMLItem.h"
#include "storage/values/BinaryText.h"
#include "support/MultiParameterPlugin.h"

namespace {

constexpr std::int32_t kMultiParameters = 9;

// A plug-in whose editor is the product's own over a small definition, with its own A/B switches,
// oversampling level and analysis slots standing in for the product's state block, which releases
// the display sources as the product does.
class BranchesPlugin final : public EditorPlugin, public YEditorOversampling, public YEditorStateSlots {
 public:
  BranchesPlugin(const YPluginCreationInfo& info, const std::string& xml) : EditorPlugin(info) {
    YMemoryStream stream;
    stream.Attach(xml.data(), static_cast<std::int64_t>(xml.size()));
    EXPECT_TRUE(definition.ReadXML(stream));
    CreateMultiParameters(kMultiParameters);
    level.Value.Min = 0;
    level.Value.Max = 3;
    analysisHost = &analysis;
  }
  ~BranchesPlugin() override { analysisHost = nullptr; }
  YPluginEditorRoot* CreateEditorRoot(void*, const YString& name) override {
    editor = new YProductGUIEditor(nullptr, name, *this, definition);
    editor->SetStateValues({&slotA, &slotB, &analysis});
    editor->SetStateSlots(this);
    failure.clear();
    try {
      editor->BuildGUI();
    } catch (const YException& error) {
      failure = reinterpret_cast<const char*>(error.GetMessage().ToCharBuffer(true).GetData());
    }
    return editor;
  }
  YPluginDefinition& GetPluginDefinition() override { return pluginDefinition; }
  YIntParameter& GetOversamplingLevel() override { return level; }
  // No branch here compares settings.
  void ToggleAB() override {}
  void CopyToOtherSlot() override {}
  void ReleaseDisplaySources(const YControl& within) override { analysis.ReleaseWithin(within); }
  void RelayoutEditor() override {
    ++editorRefreshes;
    EditorPlugin::RelayoutEditor();
  }
  YMultiParameter& Multi(std::int32_t number) { return *GetMultiParameter(number - 1); }
  YControl* Child(const char* name) const {
    for (YControl* child : editor->GetChildren())
      if (child->GetName() == YString::FromLatin1(name)) return child;
    return nullptr;
  }

  YXMLItem definition;
  YProductGUIEditor* editor = nullptr;
  std::string failure;
  std::int32_t editorRefreshes = 0;
  bool slotAOn = false;
  bool slotBOn = false;
  YBoolParameter slotA{slotAOn};
  YBoolParameter slotB{slotBOn};
  std::int32_t levelValue = 0;
  YIntParameter level{levelValue};
  YPluginDefinition pluginDefinition;
  YProductAnalysisSlots analysis;
};

class ProductGUIBranches : public HeadlessEditorTest {
 protected:
  // Each host owns its plug-in and deletes it, before the window system goes.
  void TearDown() override {
    for (auto& each : hosts) each->GetPlugin()->DestroyPluginWindow();
    hosts.clear();
    HeadlessEditorTest::TearDown();
  }
  // The plug-in over the controls; prepare sets its multiparameters up before the editor opens.
  BranchesPlugin& Open(const std::string& controls, const std::function<void(BranchesPlugin&)>& prepare = {},
                       const std::string& rootChildren = "") {
    static int serial = 0;
    const std::string background = "branchesbg" + std::to_string(++serial);
    GetGlobalImageRepository().Add(YString::FromLatin1(background.c_str()), backgrounds.Make(200, 100));
    auto* plugin = new BranchesPlugin(CreationInfoFor(fakeModule), "<plugin Background=\"" + background + "\">" +
                                                                       rootChildren + Sized(controls) + "</plugin>");
    hosts.push_back(std::make_unique<SizeRecordingInterface>());
    hosts.back()->SetPlugin(plugin, YString("VST3"));
    if (prepare) prepare(*plugin);
    EXPECT_TRUE(plugin_calls::CreateEditor(*plugin));
    return *plugin;
  }
  // Controls without images need a size: 20 × 20 where the item names none.
  static std::string Sized(const std::string& controls) {
    return std::regex_replace(controls, std::regex("<control((?:(?!size=|type=\"meter\")[^>])*)/>"), "<control size=\"20,20\"$1/>");
  }
  static void Click(YControl& control) {
    YControlEventArgs args;
    args.control = &control;
    control.Events().Click.Fire(args);
  }
  // An order control's items come from its multiparameter's Info.
  static void ThreeOrderItems(BranchesPlugin& plugin) { plugin.Multi(1).Info = YString("One;Two;Three"); }

  SizeRecordingInterface& LastHost() { return *hosts.back(); }
  // "{count}" in a message stands for the plug-in's count of multiparameters.
  static std::string WithCount(std::string message, const BranchesPlugin& plugin) {
    const std::size_t at = message.find("{count}");
    if (at != std::string::npos) message.replace(at, 7, std::to_string(plugin.GetMultiParameterCount()));
    return message;
  }

  std::vector<std::unique_ptr<SizeRecordingInterface>> hosts;
};

TEST_F(ProductGUIBranches, FailuresAreWrappedAndWhatCameBeforeStays) {
  struct Row {
    const char* badItem;
    const char* message;
  };
  const Row rows[] = {
      {"<control type=\"lock\" target=\",\"/>",
       "Error loading control , of type lock.\n\nError: Invalid lock multiparameter number 0."},
      {"<control type=\"lock\" target=\"3,,5\"/>",
       "Error loading control 3,,5 of type lock.\n\nError: Invalid lock multiparameter number 0."},
      {"<control type=\"lock\" target=\"99\"/>",
       "Error loading control 99 of type lock.\n\nError: Invalid lock multiparameter number 99."},
      {"<control type=\"lock\" target=\"2,x\"/>",
       "Error loading control 2,x of type lock.\n\nError: Invalid lock multiparameter number 0."},
      {"<control type=\"xypad\" image=\"nohandle\" target=\"1\" target2=\"0\"/>",
       "Error loading control 1 of type xypad.\n\nError: XY pad attached to multiparameter -1 by specifying '0' (mp "
       "count is {count})."},
      {"<control type=\"xypad\" image=\"nohandle\" target=\"1\"/>",
       "Error loading control 1 of type xypad.\n\nError: XY pad attached to multiparameter -1 by specifying '' (mp "
       "count is {count})."},
      {"<control type=\"xypad\" image=\"nohandle\" target=\"1\" target2=\"99x\"/>",
       "Error loading control 1 of type xypad.\n\nError: XY pad attached to multiparameter 98 by specifying '99x' (mp "
       "count is {count})."},
      {"<control type=\"order\" target=\"1\" enableparams=\"2,3\"/>",
       "Error loading control 1 of type order.\n\nError: Order has incorrect number of enableparams."},
      {"<control type=\"order\" target=\"1\" enableparams=\"2;3;4;5\"/>",
       "Error loading control 1 of type order.\n\nError: Order has incorrect number of enableparams."},
      {"<control type=\"order\" target=\"1\" enableparams=\"2;99,3\"/>",
       "Error loading control 1 of type order.\n\nError: Control attached to multiparameter 98 (mp count is {count})."},
      {"<control target=\"presetnext\" presetid=\"Drums\"/>",
       "Error loading control presetnext of type .\n\nError: Unknown preset ID."},
      {"<control type=\"analyzer\"/>",
       "Error loading control  of type analyzer.\n\nError: Could not find required attribute (source)."},
      {"<control type=\"analyzer\" source=\"17\"/>",
       "Error loading control  of type analyzer.\n\nError: Analyzer has invalid source."},
      {"<control type=\"analyzer\" source=\"0\"/>",
       "Error loading control  of type analyzer.\n\nError: Analyzer has invalid source."},
      {"<control type=\"analyzer\" source=\"1\">$nonsense</control>",
       "Error loading control  of type analyzer.\n\nError: Invalid file contents. The data is in no known tree form."},
      {"<control type=\"tuner\" target=\"x\"/>",
       "Error loading control x of type tuner.\n\nError: Could not find required attribute (source)."},
      {"<control type=\"tuner\" source=\"-1\"/>", "Error loading control  of type tuner.\n\nError: Tuner has invalid source."},
      {"<control type=\"tuner\" source=\"17\" notes=\"40\"/>",
       "Error loading control  of type tuner.\n\nError: Tuner has invalid source."},
      {"<control type=\"meter\" target=\"2\"/>",
       "Error loading control 2 of type meter.\n\nError: Could not find required attribute (size)."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.badItem);
    BranchesPlugin& plugin =
        Open(std::string("<control target=\"1\"/><control target=\"undo\"/>") + row.badItem + "<control target=\"2\"/>",
             ThreeOrderItems, "<presetid name=\"Main\"/><presetid name=\"Bass\"/>");
    EXPECT_EQ(plugin.failure, WithCount(row.message, plugin));
    EXPECT_EQ(plugin.editor->GetPlacements().size(), 2u);
    EXPECT_FALSE(plugin.editor->IsBuilding());
    EXPECT_EQ(plugin.Child("2"), nullptr);
  }
}

TEST_F(ProductGUIBranches, ALockSharesItsFirstMultiParameterFlagWithTheOthersItLists) {
  BranchesPlugin& plugin = Open("<control type=\"lock\" target=\"3,4,5\" pos=\"5,6\" size=\"10,10\"/>");
  ASSERT_EQ(plugin.failure, "");
  auto* lock = dynamic_cast<YImageSwitchControl*>(plugin.Child("3,4,5"));
  ASSERT_NE(lock, nullptr);
  for (const std::int32_t number : {3, 4, 5}) EXPECT_EQ(plugin.Multi(number).PresetLock, &plugin.Multi(3).PresetLockFlag);
  for (const std::int32_t number : {2, 6}) EXPECT_EQ(plugin.Multi(number).PresetLock, nullptr);
  // The switch edits the flag itself, in 0 … 1, and binds no parameter.
  auto* value = dynamic_cast<YByteValue*>(lock->GetValue());
  ASSERT_NE(value, nullptr);
  value->SetNormalized(1.0);
  EXPECT_EQ(plugin.Multi(3).PresetLockFlag, 1);
  EXPECT_EQ(GetBoundParameter(*lock), nullptr);
  EXPECT_TRUE(plugin.Multi(3).GUIControls.empty());
  // A preset load now keeps the value of 4.
  plugin.Multi(4).SetValue(0.25);
  YXMLItem preset{YString("Preset")};
  YVariant stored;
  stored.SetString(YString("0.75"));
  preset.SetAttribute(YHashedName("4"), stored);
  plugin.Multi(4).LoadValue(preset, nullptr, true);
  EXPECT_DOUBLE_EQ(plugin.Multi(4).GetBoundValue(), 0.25);
  EXPECT_EQ(Printable(plugin.definition.GetFirstSubItem()->GetAttributeString(YHashedName("count"), YString())), "2");
}

TEST_F(ProductGUIBranches, CommandWordsMakeTheirControlsWithTheirValues) {
  BranchesPlugin& plugin = Open(
      "<control target=\"Presets\"/><control target=\"bypass\"/><control target=\"a\"/><control target=\"B\"/>"
      "<control target=\"oversampling\"/><control target=\"presetprev\"/><control target=\"presetnext\" "
      "presetid=\"bass\"/><control target=\"nothing\"/>",
      {}, "<presetid name=\"Main\"/><presetid name=\"Bass\"/>");
  ASSERT_EQ(plugin.failure, "");
  EXPECT_EQ(plugin.editor->GetPlacements().size(), 8u);
  EXPECT_NE(dynamic_cast<YPresetDisplay*>(plugin.Child("Presets")), nullptr);
  struct Row {
    const char* target;
    YParameterBase* bound;
  };
  const Row rows[] = {{"bypass", &plugin.GetBypass()},   {"a", &plugin.slotA},       {"B", &plugin.slotB},
                      {"oversampling", &plugin.level}, {"presetprev", nullptr}, {"nothing", nullptr}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.target);
    auto* button = dynamic_cast<YImageSwitchControl*>(plugin.Child(row.target));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(GetBoundParameter(*button), row.bound);
    EXPECT_EQ(button->GetValue() != nullptr, row.bound != nullptr);
  }
  auto* slotValue = dynamic_cast<YParameterValue*>(static_cast<YImageSwitchControl*>(plugin.Child("a"))->GetValue());
  ASSERT_NE(slotValue, nullptr);
  EXPECT_EQ(&slotValue->GetParameter(), &plugin.slotA);
  // The preset list's index: the empty name is the first list, names match without case.
  EXPECT_EQ(reinterpret_cast<std::intptr_t>(plugin.Child("presetprev")->GetAttachment(YControl::Tag("PLST"))), 0);
  EXPECT_EQ(reinterpret_cast<std::intptr_t>(plugin.Child("presetnext")->GetAttachment(YControl::Tag("PLST"))), 1);
}

TEST_F(ProductGUIBranches, TheBypassAndOversamplingSwitchesActOnTheirChangeAndWordsOnTheirClick) {
  BranchesPlugin& plugin = Open(
      "<control target=\"bypass\"/><control target=\"oversampling\"/><control target=\"gui\"/>"
      "<control target=\"undo\"/><control target=\"REDO\"/>");
  ASSERT_EQ(plugin.failure, "");
  auto& bypass = static_cast<YImageSwitchControl&>(*plugin.Child("bypass"));
  bypass.GetValue()->SetNormalized(1.0);
  ExecuteOnChange(bypass);
  EXPECT_TRUE(plugin.IsBypassed());
  EXPECT_EQ(LastHost().bypasses, std::vector<bool>{true});

  auto& oversampling = static_cast<YImageSwitchControl&>(*plugin.Child("oversampling"));
  plugin.levelValue = 2;
  ExecuteOnChange(oversampling);
  EXPECT_EQ(plugin.GetOversamplingNormalValue(), YAudioPlugin::OversamplingIndexFor(4));

  // The undo buttons follow the history.
  plugin.editor->EnableUndoButtons(false, true);
  EXPECT_FALSE(plugin.Child("undo")->HasFlag(flags::kEnabled));
  EXPECT_TRUE(plugin.Child("REDO")->HasFlag(flags::kEnabled));

  // "gui" switches after the click, from the queue.
  Click(*plugin.Child("gui"));
  EXPECT_EQ(plugin.editor->GetGUIIndex(), 0);
  GlobalEventQueue().ExecuteAll();
  YXMLItem configuration;
  YAudioPlugin::ReadGlobalConfiguration(&plugin, configuration, false);
  EXPECT_EQ(Printable(configuration.GetAttributeString(YHashedName("GUI"), YString())), "1");
  EXPECT_EQ(plugin.editor->GetChildren().size(), 5u);
}

// The switch runs the level it shows at the factor 2 to it, a level past the framework's factors
// (a damaged state) at the nearest one it has: one set-up and one latency report per new factor.
TEST_F(ProductGUIBranches, TheOversamplingSwitchAppliesItsLevelOnceWithinTheFrameworksFactors) {
  BranchesPlugin& plugin = Open("<control target=\"oversampling\"/>");
  ASSERT_EQ(plugin.failure, "");
  auto& oversampling = static_cast<YImageSwitchControl&>(*plugin.Child("oversampling"));
  struct Row {
    std::int32_t level;
    std::int32_t factor;
  };
  for (const Row& row : {Row{10, 1024}, Row{0, 1}, Row{11, 1024}, Row{-1, 1}, Row{16, 1024}}) {
    SCOPED_TRACE(row.level);
    plugin.levelValue = row.level;
    const std::int32_t setUps = plugin.setUps;
    const std::int32_t reports = plugin.latencyReports;
    ExecuteOnChange(oversampling);
    EXPECT_EQ(plugin.GetOversamplingNormalValue(), YAudioPlugin::OversamplingIndexFor(row.factor));
    EXPECT_EQ(plugin.setUps - setUps, 1);
    EXPECT_EQ(plugin.latencyReports - reports, 1);
  }
  // The factor in force is kept as it is.
  const std::int32_t setUps = plugin.setUps;
  plugin.levelValue = 12;
  ExecuteOnChange(oversampling);
  EXPECT_EQ(plugin.GetOversamplingNormalValue(), YAudioPlugin::OversamplingIndexFor(1024));
  EXPECT_EQ(plugin.setUps, setUps);
}

TEST_F(ProductGUIBranches, ASwitchOfATriggerPressesItsMultiParameterOnEveryChange) {
  BranchesPlugin& plugin = Open("<control type=\"switch\" target=\"1\"/>", [](BranchesPlugin& p) {
    p.Multi(1).Mode = YMultiParameter::Trigger;
  });
  ASSERT_EQ(plugin.failure, "");
  auto& button = static_cast<YImageSwitchControl&>(*plugin.Child("1"));
  for (const double clicked : {1.0, 0.0}) {
    SCOPED_TRACE(clicked);
    plugin.Multi(1).RampActive = false;
    button.GetValue()->SetNormalized(clicked);
    ExecuteOnChange(button);
    // A rise, whichever way the click left the switch.
    EXPECT_TRUE(plugin.Multi(1).RampActive);
    EXPECT_EQ(plugin.Multi(1).GetBoundValue(), 1.0);
  }
}

TEST_F(ProductGUIBranches, HideOnBypassHidesWhileBypassedAndSwitchesLeaveTheHandlerCounts) {
  BranchesPlugin& plugin =
      Open("<control target=\"1\" hideonbypass=\"1\"/><control target=\"2\" hideonbypass=\"0\"/><control target=\"3\"/>");
  ASSERT_EQ(plugin.failure, "");
  YControl* hidden = plugin.Child("1");
  ASSERT_EQ(plugin.Multi(1).GUIControls, std::vector<YParameterControl*>{hidden});
  EXPECT_TRUE(plugin.Multi(1).HideWithPluginSwitch);
  EXPECT_FALSE(plugin.Multi(2).HideWithPluginSwitch);
  EXPECT_TRUE(hidden->HasFlag(flags::kVisible));
  plugin.SetBypass(true);
  GlobalEventQueue().ExecuteAll();
  EXPECT_FALSE(hidden->HasFlag(flags::kVisible));
  EXPECT_TRUE(plugin.Child("2")->HasFlag(flags::kVisible));
  plugin.SetBypass(false);
  GlobalEventQueue().ExecuteAll();
  EXPECT_TRUE(hidden->HasFlag(flags::kVisible));
}

TEST_F(ProductGUIBranches, GUISwitchesAndACloseLeaveTheBypassAndMultiParameterHandlerCounts) {
  const std::string controls =
      "<control target=\"1\" hideonbypass=\"1\"/><control target=\"2\"/><control target=\"bypass\"/>"
      "<control type=\"order\" target=\"3\" enableparams=\"4,5;6\"/><control type=\"xypad\" image=\"nohandle\" target=\"7\" "
      "target2=\"8\"/><control type=\"lock\" target=\"8,9\"/><control target=\"gui\"/>";
  std::vector<std::int32_t> before;
  const auto counts = [](BranchesPlugin& plugin) {
    std::vector<std::int32_t> result{plugin.GetBypass().ValueChangedEvent.GetHandlerCount()};
    for (std::int32_t i = 1; i <= kMultiParameters; ++i)
      result.push_back(plugin.Multi(i).Value.ValueChangedEvent.GetHandlerCount());
    return result;
  };
  BranchesPlugin& plugin = Open(controls, [&](BranchesPlugin& p) {
    p.Multi(3).Info = YString("One;Two;Three");
    p.Multi(2).GUIEditorMode = YMultiParameter::kTitleEnableEditorMode;
    before = counts(p);
  });
  ASSERT_EQ(plugin.failure, "");
  const std::vector<std::int32_t> built = counts(plugin);
  EXPECT_NE(built, before);
  for (std::int32_t round = 0; round < 30; ++round) {
    plugin.editor->SwitchGUI();
    ASSERT_EQ(counts(plugin), built) << round;
  }
  plugin.DestroyPluginWindow();
  EXPECT_EQ(counts(plugin), before);
  EXPECT_TRUE(plugin.Multi(1).GUIControls.empty());
}

TEST(LockGroups, TitleEnableButtonsOwnTheirNeighboursUpToAnotherNamedGroup) {
  struct Member {
    const char* name;
    const char* group;
    bool title;
    std::int32_t owner;  // the expected owner's index, -1 for none
  };
  const std::vector<Member> members = {
      // An unnamed neighbour never ends the walk; groups compare up to "#" without case.
      {"x", "Other", false, -1}, {"a", "Band#1", false, 3}, {"", "Elsewhere", false, 3}, {"on", "band#2", true, -1},
      {"b", "BAND", false, 3},    {"c", "Next", false, 7},   {"d", "Next", false, 7},     {"on2", "Next#x", true, -1},
  };
  MultiParameterPlugin plugin(static_cast<std::int32_t>(members.size()));
  for (std::size_t i = 0; i < members.size(); ++i) {
    YMultiParameter& m = plugin[static_cast<std::int32_t>(i)];
    m.Name = YString::FromLatin1(members[i].name);
    m.Group = YString::FromLatin1(members[i].group);
    m.GUIEditorMode = members[i].title ? YMultiParameter::kTitleEnableEditorMode : 0;
    // A stale owner from an earlier build goes.
    m.GUIEnablingMultiParameter = &plugin[0];
  }
  AssignLockGroups(plugin);
  for (std::size_t i = 0; i < members.size(); ++i) {
    SCOPED_TRACE(i);
    const std::int32_t owner = members[i].owner;
    EXPECT_EQ(plugin[static_cast<std::int32_t>(i)].GUIEnablingMultiParameter, owner < 0 ? nullptr : &plugin[owner]);
  }
}

TEST_F(ProductGUIBranches, ATitleEnableButtonEnablesItsGroupsControlsByItsValue) {
  BranchesPlugin& plugin =
      Open("<control target=\"1\"/><control target=\"2\"/><control target=\"3\"/>", [](BranchesPlugin& p) {
        p.Multi(1).GUIEditorMode = YMultiParameter::kTitleEnableEditorMode;
        p.Multi(1).Name = YString("Band");
        p.Multi(2).Name = YString("Gain");
        p.Multi(3).Name = YString("Other");
        p.Multi(3).Group = YString("Elsewhere");
        p.Multi(1).SetValue(0.0);
      });
  ASSERT_EQ(plugin.failure, "");
  EXPECT_FALSE(plugin.Child("2")->HasFlag(flags::kEnabled));
  EXPECT_TRUE(plugin.Child("3")->HasFlag(flags::kEnabled));
  plugin.Multi(1).SetValue(1.0);
  plugin.Multi(1).Value.PostValueChanged();
  GlobalEventQueue().ExecuteAll();
  EXPECT_TRUE(plugin.Child("2")->HasFlag(flags::kEnabled));
  EXPECT_TRUE(plugin.Child("1")->HasFlag(flags::kEnabled));
}

TEST_F(ProductGUIBranches, AnXYPadOverBanksNamesItsCornersAndBindsBothMultiParameters) {
  BranchesPlugin& plugin = Open(
      "<control type=\"xypad\" image=\"nohandle\" target=\"1\" target2=\"2\" size=\"40,40\"/>"
      "<control type=\"xypad\" image=\"nohandle\" target=\"3\" target2=\"4\" size=\"40,40\"/>",
      [](BranchesPlugin& p) {
        YMultiParameter& banks = p.Multi(1);
        banks.Mode = YMultiParameter::Banks;
        banks.XYPad4Banks = true;
        banks.BankCount = 5;
        banks.ResizeBankNames();
        banks.BankNames[0] = YString("Low");
        banks.BankNames[2] = YString("Mid");
        banks.XYRatioPower = 2.0;
        // Banks without the flag: no corner names.
        p.Multi(3).Mode = YMultiParameter::Banks;
        p.Multi(3).BankCount = 5;
      });
  ASSERT_EQ(plugin.failure, "");
  auto* pad = dynamic_cast<YSkinnedXYPad*>(plugin.Child("1"));
  ASSERT_NE(pad, nullptr);
  std::vector<std::string> captions;
  for (std::int32_t i = 0; i < pad->GetBankCount(); ++i) captions.push_back(Printable(pad->GetBankCaption(i).GetText()));
  EXPECT_EQ(captions, (std::vector<std::string>{"Low", "B", "Mid", "D", "E"}));
  EXPECT_EQ(pad->GetExponent(), 2.0);
  EXPECT_EQ(pad->GetValue(), plugin.Multi(1).Value.GetValue());
  // Each multiparameter's change reaches the pad; the table names the one bound last.
  EXPECT_EQ(GetBoundParameter(*pad), &plugin.Multi(2).Value);
  EXPECT_EQ(pad->GetAttachedObjects().size(), 2u);
  EXPECT_EQ(static_cast<YXYPad*>(plugin.Child("3"))->GetPadFlags() & YXYPad::kCornerCaptions, 0);
}

// "followprevctrl": a knob repaints with the knob or slider made just before it, unless a
// control of another kind came between them. Such a knob shows its multiparameter's help under F1
// but stays out of its parent's help list and the exported page, which name its leader.
TEST_F(ProductGUIBranches, AFollowingKnobRepaintsWithTheKnobOrSliderJustBeforeIt) {
  struct Row {
    const char* controls;
    const char* follower;
    const char* leader;  // null: it follows nothing
  };
  const Row rows[] = {
      {"<control target=\"1\"/><control target=\"2\" followprevctrl=\"1\"/>", "2", "1"},
      {"<control type=\"slider\" target=\"1\" image=\"nohandle\"/><control target=\"2\" followprevctrl=\"1\"/>", "2", "1"},
      {"<control target=\"1\"/><control target=\"2\" followprevctrl=\"1\"/><control target=\"3\" followprevctrl=\"1\"/>",
       "3", "2"},
      {"<control target=\"1\"/><control type=\"switch\" target=\"3\"/><control target=\"2\" followprevctrl=\"1\"/>", "2",
       nullptr},
      {"<control target=\"1\"/><control target=\"undo\"/><control target=\"2\" followprevctrl=\"1\"/>", "2", nullptr},
      {"<control target=\"2\" followprevctrl=\"1\"/>", "2", nullptr},
      {"<control target=\"1\"/><control target=\"2\" followprevctrl=\"0\"/>", nullptr, nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.controls);
    BranchesPlugin& plugin = Open(row.controls, [](BranchesPlugin& p) {
      for (std::int32_t n = 1; n <= 3; ++n) p.Multi(n).Info = YString("Help of this one.");
    });
    ASSERT_EQ(plugin.failure, "");
    auto* follower = dynamic_cast<YImageValueControl*>(plugin.Child(row.follower != nullptr ? row.follower : "2"));
    ASSERT_NE(follower, nullptr);
    EXPECT_EQ(follower->GetPrevious(), row.leader != nullptr ? plugin.Child(row.leader) : nullptr);
    EXPECT_EQ(Printable(follower->GetHelpText()), "Help of this one.");
    EXPECT_EQ(follower->HasFlag(flags::kListInParentHelp), row.follower == nullptr);
    EXPECT_EQ(follower->HasFlag(flags::kHelpExportExcluded), row.follower != nullptr);
    EXPECT_FALSE(dynamic_cast<YImageValueControl*>(plugin.Child("1")) != nullptr &&
                 plugin.Child("1")->GetHelpText().IsEmpty());
  }
}

// What a build leaves on the multiparameters and controls besides the binding: the help document
// flag from "GenerateDoc", the XY pad's partners (cleared when a later build attaches the
// multiparameter to something else), and the bypass parameter's state on its switch.
TEST_F(ProductGUIBranches, HelpDocumentFlagsXYPartnersAndTheBypassState) {
  BranchesPlugin& plugin = Open(
      "<control target=\"1\"/><control target=\"2\"/><control type=\"image\" target=\"3\"/>"
      "<control type=\"xypad\" image=\"nohandle\" target=\"4\" target2=\"5\" size=\"40,40\"/>"
      "<control target=\"bypass\"/>",
      [](BranchesPlugin& p) {
        for (std::int32_t n = 1; n <= 3; ++n) p.Multi(n).Info = YString("Help.");
        p.Multi(2).GenerateDoc = false;
        p.GetBypass().SetFlags(YParameterBase::Enabled, false);
        p.GetBypass().ViewFlags = static_cast<std::uint8_t>(p.GetBypass().ViewFlags & ~YParameter::Visible);
      });
  ASSERT_EQ(plugin.failure, "");
  EXPECT_TRUE(plugin.Child("1")->HasFlag(flags::kHelpDocument));
  EXPECT_FALSE(plugin.Child("2")->HasFlag(flags::kHelpDocument));
  // An image gets no help, so nothing for the document either.
  EXPECT_FALSE(plugin.Child("3")->HasFlag(flags::kHelpDocument));
  EXPECT_EQ(plugin.Multi(4).XYPartner, &plugin.Multi(5).Value);
  EXPECT_EQ(plugin.Multi(5).XYPartner, &plugin.Multi(4).Value);
  YControl* bypass = plugin.Child("bypass");
  ASSERT_NE(bypass, nullptr);
  EXPECT_FALSE(bypass->IsEnabledInTree());
  EXPECT_FALSE(bypass->HasFlag(flags::kVisible));
  // The parameter's later refresh reaches the switch while it lives, and nothing after it went.
  plugin.GetBypass().SetFlags(YParameterBase::Enabled, true);
  plugin.GetBypass().ViewFlags = static_cast<std::uint8_t>(plugin.GetBypass().ViewFlags | YParameter::Visible);
  plugin.GetBypass().Refresh();
  EXPECT_TRUE(bypass->IsEnabledInTree());
  EXPECT_TRUE(bypass->HasFlag(flags::kVisible));
  plugin.DestroyPluginWindow();
  EXPECT_EQ(plugin.GetBypass().Control, nullptr);
  EXPECT_FALSE(plugin.GetBypass().Refresh());

  // A partner left from before goes when the build attaches the multiparameter to a knob.
  BranchesPlugin& again = Open("<control target=\"1\"/>", [](BranchesPlugin& p) { p.Multi(1).XYPartner = &p.Multi(2).Value; });
  EXPECT_EQ(again.Multi(1).XYPartner, nullptr);
}

// A meter shows its multiparameter's value as a level from the low end, or from the far end for
// the "down" editor modes; wider than high it runs horizontally. It repaints on every change and
// lets go of the value's event when it goes.
TEST_F(ProductGUIBranches, AMeterFillsItsLevelFromTheEndItsEditorModeNames) {
  struct Row {
    const char* size;
    std::int32_t editorMode;
    double value;
    YRect level;
  };
  const Row rows[] = {
      {"10,40", 0, 0.25, {0, 30, 9, 39}},  {"10,40", 26, 1.0, {0, 0, 9, 39}},
      {"10,40", 27, 0.25, {0, 0, 9, 9}},   {"40,10", 24, 0.5, {0, 0, 19, 9}},
      {"40,10", 25, 0.5, {20, 0, 39, 9}},  {"40,10", 0, 0.0, {0, 0, -1, 9}},
      {"10,10", 0, 0.5, {0, 5, 9, 9}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.size) + " mode " + std::to_string(row.editorMode) + " value " + std::to_string(row.value));
    std::int32_t handlersBefore = 0;
    BranchesPlugin& plugin = Open(std::string("<control type=\"meter\" target=\"1\" size=\"") + row.size +
                                      "\" color1=\"FF8000FF\" linesize=\"2\"/>",
                                  [&](BranchesPlugin& p) {
                                    p.Multi(1).GUIEditorMode = row.editorMode;
                                    p.Multi(1).Value.SetNormalized(row.value);
                                    handlersBefore = p.Multi(1).Value.ValueChangedEvent.GetHandlerCount();
                                  });
    ASSERT_EQ(plugin.failure, "");
    auto* meter = dynamic_cast<YProductMeterDisplay*>(plugin.Child("1"));
    ASSERT_NE(meter, nullptr);
    const YControlPlacement& placed = plugin.editor->GetPlacements().front();
    const YSize size{placed.right - placed.left + 1, placed.bottom - placed.top + 1};
    const YRect level = meter->GetLevelRect(size);
    EXPECT_EQ(level.left, row.level.left);
    EXPECT_EQ(level.top, row.level.top);
    EXPECT_EQ(level.right, row.level.right);
    EXPECT_EQ(level.bottom, row.level.bottom);
    EXPECT_EQ(meter->GetLevelColor(), 0xFFFF8000u);
    EXPECT_EQ(meter->GetRestColor(), 0xFF000000u);  // "000000FF" when absent
    EXPECT_EQ(meter->GetLineSize(), 2);
    EXPECT_GT(plugin.Multi(1).Value.ValueChangedEvent.GetHandlerCount(), handlersBefore);
    plugin.DestroyPluginWindow();
    EXPECT_EQ(plugin.Multi(1).Value.ValueChangedEvent.GetHandlerCount(), handlersBefore);
  }
}

TEST_F(ProductGUIBranches, AnOrderTakesItsItemsFromTheMultiParameterAndOneEnablerPerItem) {
  BranchesPlugin& plugin = Open("<control type=\"order\" target=\"1\" enableparams=\"4,5;6\" size=\"90,20\"/>",
                                ThreeOrderItems);
  ASSERT_EQ(plugin.failure, "");
  auto* order = dynamic_cast<YOrderEditor*>(plugin.Child("1"));
  ASSERT_NE(order, nullptr);
  ASSERT_EQ(order->GetItemCount(), 3);
  EXPECT_EQ(Printable(order->GetItem(1).caption.GetText()), "Two");
  EXPECT_EQ(order->OnOffParameters(),
            (std::vector<YParameterBase*>{&plugin.Multi(4).Value, &plugin.Multi(5).Value, &plugin.Multi(6).Value}));
  // A drag of the order is a change of the control: the binding applies it to the multiparameter.
  bool applied = false;
  struct Watch : YTrackedObject {
    bool* seen;
    void OnApplied(YParameterRecord&) { *seen = true; }
  } watch;
  watch.seen = &applied;
  plugin.Multi(1).Value.SendEvent.AddHandler(&watch, &Watch::OnApplied);
  order->MoveItem(0, 2);
  YControlEventArgs dragged;
  dragged.control = order;
  order->OrderChanged.ExecuteImmediately(dragged);
  EXPECT_TRUE(applied);
  plugin.Multi(1).Value.SendEvent.RemoveHandlersOf(&watch);
}

TEST_F(ProductGUIBranches, SwitchingAnOrderItemUpdatesEveryMultiParametersControlsAndRefreshesTheEditor) {
  BranchesPlugin& plugin = Open("<control type=\"order\" target=\"1\" enableparams=\"4,5;6\" size=\"90,20\"/>"
                                "<control type=\"switch\" target=\"2\"/>",
                                ThreeOrderItems);
  ASSERT_EQ(plugin.failure, "");
  auto* order = dynamic_cast<YOrderEditor*>(plugin.Child("1"));
  YControl* follower = plugin.Child("2");
  ASSERT_NE(order, nullptr);
  ASSERT_NE(follower, nullptr);
  plugin.Multi(5).Value.SetNormalized(1.0);
  // The second multiparameter's control is enabled only while the second item's enabler is on.
  plugin.Multi(2).GUIEnablingMultiParameter = &plugin.Multi(5);
  plugin.Multi(2).UpdateGUIValue(false);
  ASSERT_TRUE(follower->HasFlag(flags::kEnabled));
  const std::int32_t refreshes = plugin.editorRefreshes;
  ASSERT_TRUE(order->SetItemOn(1, false));
  EXPECT_LT(plugin.Multi(5).Value.GetNormalized(), 0.5);
  EXPECT_FALSE(follower->HasFlag(flags::kEnabled)) << "the other multiparameter's control followed the switch";
  EXPECT_EQ(plugin.editorRefreshes, refreshes + 1);
  EXPECT_FALSE(order->SetItemOn(1, false)) << "nothing switched";
  EXPECT_EQ(plugin.editorRefreshes, refreshes + 1);
  plugin.Multi(2).GUIEnablingMultiParameter = nullptr;
}

TEST_F(ProductGUIBranches, AnAnalyzerFillsItsSlotAndASecondOfTheSameSourceReplacesIt) {
  // Settings the item carries, as the definition stores them.
  YSpectrumAnalyzer stored;
  stored.slope = 4.5;
  YXMLItem tree{YString("Analyzer")};
  stored.Store(YStoreContext{YStoreContext::kSaving, &tree});
  YMemoryStream packed;
  tree.SaveToStream(packed, true);
  const std::string settings = Printable(EncodeBinaryText(packed, true, true));
  BranchesPlugin& plugin = Open("<control type=\"analyzer\" source=\"3\" pos=\"1,2\" size=\"50,20\"/>"
                                "<control type=\"analyzer\" source=\"3\" pos=\"1,30\" size=\"50,20\">" +
                                settings + "</control>");
  ASSERT_EQ(plugin.failure, "");
  YProductAnalysisSlots& slots = plugin.analysis;
  EXPECT_TRUE(slots.IsActive());
  YSpectrumAnalyzer* analyzer = slots.GetSpectrumAnalyzer(2);
  ASSERT_NE(analyzer, nullptr);
  EXPECT_EQ(analyzer->slope, 4.5);
  EXPECT_NE(slots.GetAnalyzer(2), nullptr);
  // Two graphs placed; the first, whose analyzer went, shows nothing.
  const auto& placements = plugin.editor->GetPlacements();
  ASSERT_EQ(placements.size(), 2u);
  auto* first = dynamic_cast<YAnalyzerDisplay*>(placements[0].control);
  auto* second = dynamic_cast<YAnalyzerDisplay*>(placements[1].control);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(Printable(second->GetName()), "Graph");
  EXPECT_EQ(first->GetView(), nullptr);
  EXPECT_TRUE(first->GetGraphs().empty());
  ASSERT_NE(second->GetView(), nullptr);
  EXPECT_EQ(&second->GetView()->GetAnalyzer(), analyzer);
  EXPECT_FALSE(second->GetGraphs().empty());
  EXPECT_EQ(slots.GetDisplay(2), second);
  EXPECT_EQ(analyzer->GetGraphCount(), 1);
  EXPECT_TRUE(second->HasFlag(flags::kMouseTransparent));
  EXPECT_EQ(placements[1].bottom - placements[1].top + 1, 20);

  // A switch builds new ones; a close deletes the analyzer with its display, and the slot is no
  // longer fed.
  for (std::int32_t round = 0; round < 3; ++round) plugin.editor->SwitchGUI();
  ASSERT_NE(slots.GetSpectrumAnalyzer(2), nullptr);
  EXPECT_NE(slots.GetSpectrumAnalyzer(2), analyzer);
  plugin.DestroyPluginWindow();
  EXPECT_FALSE(slots.IsActive());
  EXPECT_EQ(slots.GetSpectrumAnalyzer(2), nullptr);
  EXPECT_EQ(slots.GetAnalyzer(2), nullptr);
  EXPECT_EQ(slots.GetDisplay(2), nullptr);
}

// An analyzer item's analyzer is offered the product's one signal as input, never as side chain,
// and labels its levels on the right only; the bits without a meaning here stay as they were.
TEST(AnalyzerItemOptions, OffersTheInputAndLabelsTheRightLevels) {
  using A = YSpectrumAnalyzer;
  struct Row {
    std::uint8_t stored;
    std::uint8_t expected;
  };
  const Row rows[] = {
      // The analyzer's own default: frequency axis, left levels, right levels following the view.
      {0xD9, 0x01 | A::kOffersInput | A::kShowsFrequencyAxis | A::kShowsLevelsRight | A::kRightLevelsFollowView | 0x80},
      {0x00, A::kOffersInput | A::kShowsLevelsRight},
      {0xFF, 0x01 | A::kOffersInput | A::kShowsFrequencyAxis | A::kShowsLevelsRight | A::kRightLevelsFollowView | 0x80},
      {A::kOffersSideChain | A::kShowsLevelsLeft, A::kOffersInput | A::kShowsLevelsRight},
      {A::kOffersInput | A::kShowsLevelsRight, A::kOffersInput | A::kShowsLevelsRight},
  };
  for (const Row& row : rows) EXPECT_EQ(AnalyzerItemOptions(row.stored), row.expected) << int{row.stored};
}

TEST_F(ProductGUIBranches, AnAnalyzerTakesTheSecondSourceAndItsFixedOptionBits) {
  BranchesPlugin& plugin = Open("<control type=\"analyzer\" source=\"16\" size=\"50,20\"/>");
  ASSERT_EQ(plugin.failure, "");
  YSpectrumAnalyzer* analyzer = plugin.analysis.GetSpectrumAnalyzer(15);
  ASSERT_NE(analyzer, nullptr);
  EXPECT_EQ(analyzer->source, 2);
  // The default's row above, and the right labels no longer follow the display's view.
  using A = YSpectrumAnalyzer;
  EXPECT_EQ(analyzer->sourceFlags, 0x01 | A::kOffersInput | A::kShowsFrequencyAxis | A::kShowsLevelsRight | 0x80);
}

// Whatever the slots are handed, a display shows at most the one analyzer its slot holds, and
// lets go of its slot as it goes, so nothing is left pointing at a deleted analyzer or display.
TEST_F(ProductGUIBranches, ADisplayShowsOnlyTheAnalyzerItsSlotHolds) {
  BranchesPlugin& plugin = Open("<control type=\"analyzer\" source=\"1\" size=\"50,20\"/>");
  ASSERT_EQ(plugin.failure, "");
  YProductAnalysisSlots& slots = plugin.analysis;
  const auto made = [&](std::unique_ptr<YSpectrumAnalyzer>& analyzer) -> YAnalyzerDisplay& {
    analyzer = std::make_unique<YSpectrumAnalyzer>();
    return CreateGraphDisplay(*analyzer, *plugin.editor, slots);
  };
  const auto shows = [](const YAnalyzerDisplay& display) {
    return display.GetView() != nullptr ? &display.GetView()->GetAnalyzer() : nullptr;
  };
  std::unique_ptr<YSpectrumAnalyzer> first, second;
  YAnalyzerDisplay& display = made(first);
  YSpectrumAnalyzer* firstShown = first.get();
  slots.ReplaceAnalyzer(4, std::move(first), display);
  EXPECT_EQ(shows(display), firstShown);
  EXPECT_EQ(firstShown->GetGraphCount(), 1);
  // A second analyzer into the same display and slot: the first goes, the display shows the second.
  second = std::make_unique<YSpectrumAnalyzer>();
  YSpectrumAnalyzer* secondShown = second.get();
  slots.ReplaceAnalyzer(4, std::move(second), display);
  EXPECT_EQ(shows(display), secondShown);
  EXPECT_EQ(slots.GetSpectrumAnalyzer(4), secondShown);
  // The display moves to another slot with a new analyzer; the old slot keeps its analyzer, shown
  // nowhere.
  std::unique_ptr<YSpectrumAnalyzer> third = std::make_unique<YSpectrumAnalyzer>();
  YSpectrumAnalyzer* thirdShown = third.get();
  slots.ReplaceAnalyzer(5, std::move(third), display);
  EXPECT_EQ(shows(display), thirdShown);
  EXPECT_EQ(slots.GetDisplay(4), nullptr);
  EXPECT_EQ(slots.GetDisplay(5), &display);
  EXPECT_EQ(secondShown->GetGraphCount(), 0);
  // Out of range: the analyzer handed goes, and the display made for it shows nothing.
  std::unique_ptr<YSpectrumAnalyzer> lost;
  YAnalyzerDisplay& stray = made(lost);
  EXPECT_NE(shows(stray), nullptr);
  slots.ReplaceAnalyzer(YAnalysisHost::kSlotCount, std::move(lost), stray);
  EXPECT_EQ(shows(stray), nullptr);
  // The display goes first: its slot keeps the analyzer, which no graph holds any more.
  delete &display;
  EXPECT_EQ(slots.GetDisplay(5), nullptr);
  ASSERT_EQ(slots.GetSpectrumAnalyzer(5), thirdShown);
  EXPECT_EQ(thirdShown->GetGraphCount(), 0);
  slots.Clear();
  delete &stray;
}

// The editor's end or a GUI switch releases the analyzers of the displays inside the control it
// names, and only those.
TEST_F(ProductGUIBranches, AnalyzersOfDisplaysWithinAControlAreReleasedAndNoOthers) {
  BranchesPlugin& plugin = Open("<control type=\"analyzer\" source=\"3\" size=\"50,20\"/>");
  ASSERT_EQ(plugin.failure, "");
  YProductAnalysisSlots& slots = plugin.analysis;
  ASSERT_NE(slots.GetSpectrumAnalyzer(2), nullptr);
  YControl elsewhere(nullptr, YString("Elsewhere"));
  slots.ReleaseWithin(elsewhere);
  ASSERT_NE(slots.GetSpectrumAnalyzer(2), nullptr);
  YControl* display = plugin.editor->GetPlacements()[0].control;
  slots.ReleaseWithin(*plugin.editor);
  EXPECT_EQ(slots.GetSpectrumAnalyzer(2), nullptr);
  EXPECT_EQ(slots.GetDisplay(2), nullptr);
  EXPECT_TRUE(dynamic_cast<YAnalyzerDisplay*>(display)->GetGraphs().empty());
}

// A tuner item makes a tuner display in its source's slot, its tuner set up from the item.
TEST_F(ProductGUIBranches, ATunerFillsItsSlotWithTheSettingsItsItemGives) {
  const std::array<std::int32_t, 8> factory = {-1, 40, 45, 50, 55, 59, 64, -1};
  struct Row {
    const char* item;
    std::int32_t slot;
    // The first six string notes; the last two keep the record's own.
    std::array<std::int32_t, 6> notes;
    bool singleNote;
  };
  const Row rows[] = {
      {"<control type=\"tuner\" source=\"1\" pos=\"3,4\" size=\"60,30\"/>", 0, {-1, 40, 45, 50, 55, 59}, false},
      {"<control type=\"tuner\" source=\"16\" notes=\"38,45,50,55,59,64,71\" polytuner=\"0\" size=\"60,30\"/>",
       15, {38, 45, 50, 55, 59, 64}, true},
      {"<control type=\"tuner\" source=\"7\" notes=\" 28 ,33\" polytuner=\"1\" size=\"60,30\"/>", 6, {28, 33, 45, 50, 55, 59}, false},
      // Outside the notes a tuner knows: the nearest of them; no digits read as 0.
      {"<control type=\"tuner\" source=\"2\" notes=\"200,-9,x,,52\" size=\"60,30\"/>", 1, {127, -1, 0, 0, 52, 59}, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.item);
    BranchesPlugin& plugin = Open(row.item);
    ASSERT_EQ(plugin.failure, "");
    YProductAnalysisSlots& slots = plugin.analysis;
    EXPECT_TRUE(slots.IsActive());
    YEditorTunerControl* tuner = slots.GetTunerDisplay(row.slot);
    ASSERT_NE(tuner, nullptr);
    EXPECT_EQ(tuner->GetParent(), plugin.editor);
    EXPECT_EQ(slots.GetTuner(row.slot), &tuner->GetEngine());
    for (std::int32_t other = 0; other < YAnalysisHost::kSlotCount; ++other) {
      EXPECT_EQ(slots.GetTuner(other) != nullptr, other == row.slot) << other;
    }
    const YTunerSettings& settings = tuner->GetEngine().GetSettings();
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(settings.notes[i], row.notes[i]) << i;
    EXPECT_EQ(settings.notes[6], factory[6]);
    EXPECT_EQ(settings.notes[7], factory[7]);
    EXPECT_EQ(tuner->GetDisplayOptions(), row.singleNote ? 0x12 : 0x02);
    // The single-note view leaves the string tuner unfed.
    EXPECT_EQ(settings.polyTunerEnabled.load(), !row.singleNote);
    EXPECT_EQ(tuner->GetEngine().GetPolyTuner().GetStringFrequency(0) > 0.0, row.notes[0] >= 0);
    const auto& placements = plugin.editor->GetPlacements();
    ASSERT_EQ(placements.size(), 1u);
    EXPECT_EQ(placements[0].control, tuner);
    EXPECT_EQ(placements[0].right - placements[0].left + 1, 60);
    EXPECT_EQ(placements[0].bottom - placements[0].top + 1, 30);
  }
}

// The slot feeds its tuner its first channel, set up for the rate the host sets; a second tuner
// of the slot replaces (and deletes) the first, and the placements keep no record of it.
TEST_F(ProductGUIBranches, ASecondTunerOfASlotReplacesTheFirstAndTheSlotFeedsIt) {
  BranchesPlugin& plugin = Open("<control type=\"tuner\" source=\"5\" pos=\"0,0\" size=\"60,30\"/>"
                                "<control type=\"tuner\" source=\"6\" pos=\"0,40\" size=\"60,30\"/>"
                                "<control type=\"tuner\" source=\"5\" pos=\"100,0\" size=\"60,30\"/>");
  ASSERT_EQ(plugin.failure, "");
  YProductAnalysisSlots& slots = plugin.analysis;
  std::int32_t tuners = 0;
  for (YControl* child : plugin.editor->GetChildren()) tuners += dynamic_cast<YEditorTunerControl*>(child) != nullptr;
  EXPECT_EQ(tuners, 2);
  const auto& placements = plugin.editor->GetPlacements();
  ASSERT_EQ(placements.size(), 2u);
  EXPECT_EQ(placements[0].control, slots.GetTunerDisplay(5));
  EXPECT_EQ(placements[1].control, slots.GetTunerDisplay(4));
  EXPECT_EQ(placements[1].left, 100);
  // A layout walks the placements: none may be of the deleted one.
  plugin.editor->UpdatePlacement();

  // The set-up at the host's rate reaches the tuners: 8192 samples a window at 96 kHz.
  LastHost().SetSampleRate(96000.0);
  LastHost().SetChannelCounts(2, 2);
  LastHost().UpdateChannelConfiguration(false);
  YEditorTunerControl& fed = *slots.GetTunerDisplay(4);
  EXPECT_EQ(fed.GetEngine().GetTuner().GetBlockSize(), 8192);
  EXPECT_EQ(slots.GetTunerDisplay(5)->GetEngine().GetTuner().GetBlockSize(), 8192);
  // The slot gives its tuner the first of its channels, whatever else it holds.
  std::vector<float> first(512), second(512, 0.5f);
  for (std::size_t i = 0; i < first.size(); ++i) first[i] = static_cast<float>(std::sin(0.1 * double(i)));
  const float* channels[2] = {first.data(), second.data()};
  const std::int32_t before = fed.GetEngine().GetTuner().GetFillPosition();
  slots.FeedSlot(4, channels, 2, 512);
  EXPECT_EQ(fed.GetEngine().GetTuner().GetFillPosition(), before + 512);
  slots.FeedSlot(4, channels, 0, 512);
  EXPECT_EQ(fed.GetEngine().GetTuner().GetFillPosition(), before + 512);
  EXPECT_EQ(slots.GetTunerDisplay(5)->GetEngine().GetTuner().GetFillPosition(), 0);

  // The processing's refresh of the slots repaints their tuners.
  struct CountedTuner final : YEditorTunerControl {
    using YEditorTunerControl::YEditorTunerControl;
    void Invalidate() override {
      ++invalidated;
      YEditorTunerControl::Invalidate();
    }
    int invalidated = 0;
  };
  auto* counted = new CountedTuner(plugin.editor, YString("Tuner"));
  EXPECT_EQ(slots.ReplaceTuner(10, *counted), nullptr);
  plugin.RefreshAnalyzerDisplays();
  EXPECT_EQ(counted->invalidated, 1);
}

// However a tuner display goes, no slot keeps it: deleted on its own, by a GUI switch (whose
// builds make new ones) or with the editor.
TEST_F(ProductGUIBranches, NoSlotKeepsATunerDisplayThatWent) {
  BranchesPlugin& plugin = Open("<control type=\"tuner\" source=\"3\"/><control type=\"tuner\" source=\"9\"/>");
  ASSERT_EQ(plugin.failure, "");
  YProductAnalysisSlots& slots = plugin.analysis;
  YEditorTunerControl* alone = slots.GetTunerDisplay(8);
  ASSERT_NE(alone, nullptr);
  delete alone;
  EXPECT_EQ(slots.GetTuner(8), nullptr);
  std::vector<float> samples(256, 0.25f);
  const float* channels[1] = {samples.data()};
  slots.FeedSlot(8, channels, 1, 256);
  plugin.editor->UpdatePlacement();
  EXPECT_EQ(plugin.editor->GetPlacements().size(), 1u);

  for (std::int32_t round = 0; round < 3; ++round) {
    YEditorTunerControl* before = slots.GetTunerDisplay(2);
    plugin.editor->SwitchGUI();
    ASSERT_NE(slots.GetTunerDisplay(2), nullptr);
    EXPECT_NE(slots.GetTunerDisplay(2), before);
    EXPECT_EQ(slots.GetTunerDisplay(2)->GetParent(), plugin.editor);
    EXPECT_NE(slots.GetTunerDisplay(8), nullptr);
  }
  plugin.DestroyPluginWindow();
  for (std::int32_t slot = 0; slot < YAnalysisHost::kSlotCount; ++slot) {
    EXPECT_EQ(slots.GetTuner(slot), nullptr) << slot;
  }
  EXPECT_FALSE(slots.IsActive());
}

using ProductAnalysisSlotsThreads = HeadlessEditorTest;

// The block frame's feed on a thread of its own: while the slots are active and their lock is
// free, every slot with an analyzer or a tuner gets a block of a sine.
class SlotFeeder {
 public:
  explicit SlotFeeder(YProductAnalysisSlots& slots) : thread([this, &slots] { Run(slots); }) {}
  ~SlotFeeder() { Stop(); }
  void Stop() {
    stop.store(true);
    if (thread.joinable()) thread.join();
  }
  std::int32_t Feeds() const { return feeds.load(); }

 private:
  void Run(YProductAnalysisSlots& slots) {
    std::vector<float> samples(256);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<float>(std::sin(0.0576 * double(i)));
    const float* channels[2] = {samples.data(), samples.data()};
    while (!stop.load()) {
      const YTryLocker held(&slots.GetLock(), true);
      if (!held.IsHeld() || !slots.IsActive()) continue;
      for (std::int32_t slot = 0; slot < YAnalysisHost::kSlotCount; ++slot) {
        if (slots.GetAnalyzer(slot) == nullptr && slots.GetTuner(slot) == nullptr) continue;
        slots.FeedSlot(slot, channels, 2, 256);
        feeds.fetch_add(1);
      }
    }
  }

  std::atomic<bool> stop{false};
  std::atomic<std::int32_t> feeds{0};
  // Last: it starts once the counters exist.
  std::thread thread;
};

// The processing feeds the slots' tuners (trying their lock, as the block frame does) while the
// GUI thread replaces them, deletes them on their own, reads them and clears the slots.
TEST_F(ProductAnalysisSlotsThreads, TunersAreFedWhileTheEditorReplacesAndDeletesThem) {
  YProductAnalysisSlots slots;
  slots.SetActive(true);
  YControl editor(nullptr, YString("Editor"));
  SlotFeeder audio(slots);
  // The string tuner's own threads are its suite's; here it stays off, which keeps this quick.
  YTunerSettings singleNote;
  singleNote.polyTunerEnabled = false;
  for (std::int32_t round = 0; round < 40; ++round) {
    auto* tuner = new YEditorTunerControl(&editor, YString("Tuner"));
    tuner->GetEngine().ApplySettings(singleNote);
    tuner->GetEngine().Setup(48000.0, 256);
    delete slots.ReplaceTuner(round % 3, *tuner);
    tuner->GetShownText();
    if (round % 5 == 4) delete slots.GetTunerDisplay((round + 1) % 3);
    // Let the feed in now and then.
    while (round % 10 == 0 && audio.Feeds() < round) std::this_thread::yield();
  }
  slots.Clear();
  audio.Stop();
  for (std::int32_t slot = 0; slot < YAnalysisHost::kSlotCount; ++slot) {
    EXPECT_EQ(slots.GetTuner(slot), nullptr) << slot;
  }
  EXPECT_GT(audio.Feeds(), 0);
}

// The processing feeds the slots' analyzers, trying their lock as the block frame does, while the
// GUI thread sets them up, paints their displays and switches the GUI, which makes both anew.
class ProductAnalyzerDisplayThreads : public ProductGUIBranches {};

TEST_F(ProductAnalyzerDisplayThreads, AnalyzersAreFedWhileTheEditorPaintsAndRebuildsTheirDisplays) {
  BranchesPlugin& plugin = Open("<control type=\"analyzer\" source=\"1\" size=\"120,60\"/>"
                                "<control type=\"analyzer\" source=\"2\" pos=\"0,60\" size=\"120,40\"/>");
  ASSERT_EQ(plugin.failure, "");
  YProductAnalysisSlots& slots = plugin.analysis;
  plugin.editor->CreateNativeWindow(true);
  plugin.editor->ShowWindow();
  SlotFeeder audio(slots);
  for (std::int32_t round = 0; round < 12; ++round) {
    {
      // What the processing's set-up does with the slots a build filled.
      YLocker held(&slots.GetLock());
      for (std::int32_t slot = 0; slot < 2; ++slot) {
        if (YPluginFeature* analyzer = slots.GetAnalyzer(slot)) analyzer->Setup(48000.0, 256);
      }
    }
    const std::int32_t fed = audio.Feeds();
    while (audio.Feeds() < fed + 8 && slots.IsActive()) std::this_thread::yield();
    YBitmap shot;
    EXPECT_TRUE(system->TakeScreenshot(*plugin.editor, shot));
    if (round % 3 == 2) plugin.editor->SwitchGUI();
  }
  plugin.DestroyPluginWindow();
  audio.Stop();
  EXPECT_FALSE(slots.IsActive());
  EXPECT_EQ(slots.GetSpectrumAnalyzer(0), nullptr);
  EXPECT_GT(audio.Feeds(), 0);
}

// A tuner display its slot is feeding goes cleanly, on its own or with the editor: its handlers
// both ways with it, nothing posted for it runs, and the slot feeds no one after.
TEST_F(ProductGUIBranches, ATunerDisplayBeingFedGoesWithItsHandlersBothWays) {
  for (const bool withEditor : {false, true}) {
    SCOPED_TRACE(withEditor ? "with the editor" : "on its own");
    BranchesPlugin& plugin = Open("<control type=\"tuner\" source=\"4\" size=\"60,30\"/>");
    ASSERT_EQ(plugin.failure, "");
    YProductAnalysisSlots& slots = plugin.analysis;
    YEditorTunerControl* tuner = slots.GetTunerDisplay(3);
    ASSERT_NE(tuner, nullptr);
    LastHost().SetSampleRate(48000.0);
    LastHost().SetChannelCounts(2, 2);
    LastHost().UpdateChannelConfiguration(false);
    std::vector<float> samples(512);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<float>(std::sin(0.05 * double(i)));
    const float* channels[1] = {samples.data()};
    const std::int32_t before = tuner->GetEngine().GetTuner().GetFillPosition();
    slots.FeedSlot(3, channels, 1, 512);
    ASSERT_EQ(tuner->GetEngine().GetTuner().GetFillPosition(), before + 512) << "fed while it is there";
    WindowTeardownProbe probe;
    probe.Wire(*tuner);
    if (withEditor) {
      plugin.DestroyPluginWindow();
    } else {
      delete tuner;
    }
    probe.ExpectNothingLeft();
    EXPECT_EQ(slots.GetTuner(3), nullptr);
    EXPECT_EQ(slots.GetTunerDisplay(3), nullptr);
    slots.FeedSlot(3, channels, 1, 512);
  }
}

}  // namespace

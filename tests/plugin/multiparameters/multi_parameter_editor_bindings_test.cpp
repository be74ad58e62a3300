/*
 * Drives the links between a multiparameter and its editor controls, using fakes that record calls
 * instead of drawing. BoundPlugin ties a control, a panel and, on request, a selector to
 * multiparameter 0; the cases change its state, press its button or move the selector, then read
 * what was recorded. UpdateGUIValue acts at once, while posted changes wait in the global event
 * queue until ExecuteAll or a one-shot press drains it. The last cases build an order editor from
 * the Info text.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/events/YEventQueue.h"
#include "foundation/graphics/CategoryColor.h"
#include "plugin/multiparameters/YMultiParameter.h"
#include "support/MultiParameterPlugin.h"
#include "support/ParameterFixtures.h"
#include "support/StringPrinting.h"
#include "support/TryOnAnotherThread.h"
#include "values/editing/YEditorBindingControls.h"

namespace {

using M = YMultiParameter;

class FakeSelector : public YSelectorControl {
 public:
  // Index points at the fake's own member, so the multiparameter writes the shown item there and a
  // test sets the user's choice in the same place.
  FakeSelector() { Index = &index; }
  void Refresh() override { ++refreshes; }
  std::int32_t index = -1;
  std::int32_t refreshes = 0;
};

class FakePanel : public YPanelControl {
 public:
  void GrowContentToMinimalSize(bool enlarge) override { grown.push_back(enlarge); }
  std::vector<bool> grown;
};

class FakeOrderEditor : public YOrderEditorControl {
 public:
  void SetCount(std::int32_t n) override { count = n; }
  void AddItem(const YCaptionRef& caption, YColor colour) override {
    items.push_back(Printable(caption.GetText()));
    alignments.push_back(caption.GetAlignment());
    colours.push_back(colour);
  }
  void ReadValue() override { ++reads; }
  void SetHelpText(const YString& text) override { help = Printable(text); }
  void OnLinkedParameterChanged(YParameterRecord& record) override { changed.push_back(record.parameter); }

  // The start values -1 and "(none)" differ from an empty setup's, so a test can tell an untouched
  // editor from one given no items or an empty help text.
  std::int32_t count = -1;
  std::vector<std::string> items;
  std::vector<std::uint8_t> alignments;
  std::vector<YColor> colours;
  std::int32_t reads = 0;
  std::string help = "(none)";
  std::vector<YParameterBase*> changed;
};

// A plug-in whose multiparameter 0 shows one control and, when asked, a selector.
struct BoundPlugin {
  explicit BoundPlugin(std::int32_t count = 2) : plugin(count) {
    // The queue is shared by all tests. Draining it before the control is bound keeps older events
    // out of the control's records.
    GlobalEventQueue().ExecuteAll();
    m.GUIControls.push_back(&control);
    m.GUIPanel = &panel;
  }
  // The body runs before the members are destroyed, so events still queued find the plug-in and
  // its controls alive.
  ~BoundPlugin() { GlobalEventQueue().ExecuteAll(); }
  void AddSelector(std::int32_t items) {
    m.GUISelector = &selector;
    // The objects are empty because only their number matters: outside bank mode it is the
    // selector's item count.
    for (std::int32_t i = 0; i < items; ++i) m.GUIObjects.Append(new YOwnedObjectSlot::Object);
  }

  MultiParameterPlugin plugin;
  // Refers into plugin, which therefore has to stay declared above it.
  YMultiParameter& m = plugin[0];
  RecordingControl control;
  FakePanel panel;
  FakeSelector selector;
};

struct SelectorRow {
  const char* label;
  std::int32_t mode;
  std::int32_t banks;
  bool cyclic;
  std::int32_t items;
  double value;
  std::int32_t index;
};

void PrintTo(const SelectorRow& row, std::ostream* out) { *out << row.label; }

class MultiParameterSelectorTable : public ::testing::TestWithParam<SelectorRow> {};

TEST_P(MultiParameterSelectorTable, ShowsTheItemOfTheValue) {
  const SelectorRow& row = GetParam();
  BoundPlugin bound;
  bound.AddSelector(row.items);
  bound.m.Mode = row.mode;
  bound.m.BankCount = row.banks;
  bound.m.CyclicMode = row.cyclic;
  bound.m.SetValue(row.value);
  bound.m.UpdateGUIValue(false);
  EXPECT_EQ(bound.selector.index, row.index);
  EXPECT_TRUE(bound.selector.Changed);
  EXPECT_EQ(bound.selector.refreshes, 1);
}

// A plain list places index i at i / (n - 1), so 2/3 of 4 banks and 0.5 of 5 items both give 2. A
// cyclic list multiplies by n, rounds and wraps: 0.6 * 4 = 2.4 gives 2, while 0.9 * 4 = 3.6 gives
// 4, which is 0 again. With one item or none the index is 0.
INSTANTIATE_TEST_SUITE_P(Rows, MultiParameterSelectorTable,
                         ::testing::Values(SelectorRow{"banks", M::Banks, 4, false, 0, 2.0 / 3.0, 2},
                                           SelectorRow{"cyclic wraps", M::Banks, 4, true, 0, 0.9, 0},
                                           SelectorRow{"cyclic", M::Banks, 4, true, 0, 0.6, 2},
                                           SelectorRow{"one bank", M::Banks, 1, false, 0, 0.8, 0},
                                           SelectorRow{"no bank", M::Banks, 0, false, 0, 0.8, 0},
                                           SelectorRow{"items", M::Normal, 4, false, 5, 0.5, 2},
                                           SelectorRow{"items at the end", M::Normal, 4, false, 5, 1.0, 4},
                                           SelectorRow{"no items", M::Normal, 4, false, 0, 0.7, 0}));

TEST(MultiParameterBindings, ControlsFollowEnabledVisibleAdvancedAndTheHideSwitch) {
  BoundPlugin bound;
  // true allows a layout, but one follows only if a control's visibility changed; the same call at
  // the end of this test leaves the count at 1.
  bound.m.UpdateGUIValue(true);
  EXPECT_EQ(bound.control.enabled, std::vector<bool>{true});
  EXPECT_EQ(bound.control.visible, std::vector<bool>{true});
  EXPECT_EQ(bound.panel.grown, std::vector<bool>{false});
  EXPECT_EQ(bound.plugin.layoutUpdates, 1);

  // An advanced control outside the advanced view is both disabled and hidden, whereas the hide
  // switch further down hides it and leaves it enabled.
  bound.plugin.advancedView = false;
  bound.m.GUIAdvanced = true;
  bound.m.UpdateGUIValue(false);
  EXPECT_EQ(bound.control.enabled.back(), false);
  EXPECT_EQ(bound.control.visible.back(), false);
  // Without relayout nothing is laid out, whatever changed.
  EXPECT_EQ(bound.plugin.layoutUpdates, 1);

  bound.m.GUIAdvanced = false;
  bound.m.HideWithPluginSwitch = true;
  bound.plugin.hideSwitch = true;
  bound.m.UpdateGUIValue(false);
  EXPECT_EQ(bound.control.enabled.back(), true);
  EXPECT_EQ(bound.control.visible.back(), false);

  bound.plugin.hideSwitch = false;
  *bound.m.Visible.Target = false;
  bound.m.UpdateGUIValue(false);
  EXPECT_EQ(bound.control.visible.back(), false);
  *bound.m.Visible.Target = true;
  *bound.m.Enabled.Target = false;
  // Enabled and Visible act separately: with only Enabled off, the control stays in sight.
  bound.m.UpdateGUIValue(false);
  EXPECT_EQ(bound.control.enabled.back(), false);
  EXPECT_EQ(bound.control.visible.back(), true);

  // Unchanged visibility: no relayout.
  bound.control.visibilityChanges = false;
  bound.m.UpdateGUIValue(true);
  EXPECT_EQ(bound.plugin.layoutUpdates, 1);
}

TEST(MultiParameterBindings, AnEnablingMultiParameterSwitchesTheControls) {
  BoundPlugin bound;
  bound.m.GUIEnablingMultiParameter = &bound.plugin[1];
  // 0.4 and 0.5 lie on either side of the threshold, and 0.5 itself already counts as on.
  bound.plugin[1].SetValue(0.4);
  bound.m.UpdateGUIValue(false);
  EXPECT_EQ(bound.control.enabled.back(), false);
  bound.plugin[1].SetValue(0.5);
  bound.m.UpdateGUIValue(false);
  EXPECT_EQ(bound.control.enabled.back(), true);
}

TEST(MultiParameterBindings, ChangesOfEnabledVisibleAndValueRefreshTheControlsWhenPosted) {
  BoundPlugin bound;
  // Posting only queues the refresh, so the control has no record until the queue runs.
  bound.m.Value.PostValueChanged();
  EXPECT_TRUE(bound.control.enabled.empty());
  GlobalEventQueue().ExecuteAll();
  EXPECT_EQ(bound.control.enabled.size(), 1u);
  bound.m.Enabled.PostValueChanged();
  bound.m.Visible.PostValueChanged();
  GlobalEventQueue().ExecuteAll();
  // The two posts belong to different parameters and are not merged: one earlier refresh plus two
  // makes 3, each with its own layout.
  EXPECT_EQ(bound.control.enabled.size(), 3u);
  EXPECT_EQ(bound.plugin.layoutUpdates, 3);
}

TEST(MultiParameterBindings, ASwitchPressTogglesAndStartsItsRamp) {
  BoundPlugin bound;
  RecordingControl other;
  bound.plugin[1].GUIControls.push_back(&other);
  bound.m.Mode = M::Switch;
  *bound.m.SwitchTime.Value.Target = 0.1;
  // From 0.3 the press goes to 1 and the next press back to 0. The value jumps at once; the switch
  // time only starts a ramp, whose direction is the sign of the move.
  bound.m.SetValue(0.3);
  bound.m.PressButton();
  EXPECT_EQ(bound.m.GetBoundValue(), 1.0);
  EXPECT_EQ(bound.m.GetProcessingValue(), 1.0);
  EXPECT_TRUE(bound.m.RampActive);
  EXPECT_EQ(bound.m.RampDirection, 1.0);
  // Every multiparameter's controls, then the editor's refresh.
  EXPECT_EQ(bound.control.enabled.size(), 1u);
  EXPECT_EQ(other.enabled.size(), 1u);
  EXPECT_EQ(bound.plugin.relayouts, 1);
  // The press posts the change but does not run the queue, unlike the one-shot randomizer press
  // below.
  EXPECT_EQ(bound.m.Value.ValueChangedEvent.GetPendingCount(), 1);

  bound.m.PressButton();
  EXPECT_EQ(bound.m.GetBoundValue(), 0.0);
  EXPECT_EQ(bound.m.RampDirection, -1.0);
  EXPECT_EQ(bound.plugin.undoSteps, 0);
}

TEST(MultiParameterBindings, ATriggerPressRisesEveryTime) {
  BoundPlugin bound;
  bound.m.Mode = M::Trigger;
  // A switch that stands at 1 would fall to 0 here. A trigger stays at 1 and still starts a rising
  // ramp.
  bound.m.SetValue(1.0);
  bound.m.PressButton();
  EXPECT_EQ(bound.m.GetBoundValue(), 1.0);
  EXPECT_EQ(bound.m.RampDirection, 1.0);
}

// Records, from a handler that the press's queue drain runs, what the plug-in looked like.
class DrainProbe : public YTrackedObject {
 public:
  explicit DrainProbe(MultiParameterPlugin& plugin) : plugin(plugin) {}
  void OnPosted(YParameterRecord&) {
    ++runs;
    sendDepth = plugin.sendDepth;
    // Tried from another thread, because a lock that its owner may take again would look free to
    // the pressing thread.
    settingsFree = TryOnAnotherThread(plugin.settings, true);
    processingFree = TryOnAnotherThread(plugin.processing, true);
  }
  MultiParameterPlugin& plugin;
  std::int32_t runs = 0;
  std::int32_t sendDepth = -1;
  // Both start as free, so a handler that did not run cannot pass for one that found the locks
  // held.
  bool settingsFree = true;
  bool processingFree = true;
};

TEST(MultiParameterBindings, AOneShotRandomizerPressRunsUnderTheLocksAndResets) {
  BoundPlugin bound;
  RecordingParameter& gain = bound.plugin.AddRow("Gain", 0.5);
  bound.plugin.AddTarget(0, 0);
  bound.m.Mode = M::Trigger;
  bound.m.Randomizer = true;
  DrainProbe probe(bound.plugin);
  bound.plugin[1].Value.ValueChangedEvent.AddHandler(&probe, &DrainProbe::OnPosted);
  // Queued before the press, so the probe runs at the moment the press drains the queue.
  bound.plugin[1].Value.PostValueChanged();

  // During the drain the send depth is 1 and both locks are held. Afterwards the depth is back at
  // 0 and another thread can take the locks, so the press has to release what it took.
  bound.m.PressButton();
  EXPECT_EQ(probe.runs, 1);
  EXPECT_EQ(probe.sendDepth, 1);
  EXPECT_FALSE(probe.settingsFree);
  EXPECT_FALSE(probe.processingFree);
  EXPECT_EQ(bound.plugin.undoSteps, 1);
  EXPECT_EQ(bound.plugin.sendDepth, 0);
  EXPECT_TRUE(TryOnAnotherThread(bound.plugin.settings, true));
  EXPECT_TRUE(TryOnAnotherThread(bound.plugin.processing, true));
  // One press sets the target once, then value, trigger memory and ramp go back to rest, ready for
  // the next press.
  EXPECT_EQ(gain.set.size(), 1u);
  EXPECT_EQ(bound.m.GetBoundValue(), 0.0);
  EXPECT_EQ(bound.m.TriggerMemory, 0.0);
  EXPECT_EQ(bound.m.SwitchPosition, 0.0);
  EXPECT_FALSE(bound.m.RampActive);
  EXPECT_EQ(bound.plugin.relayouts, 1);
}

TEST(MultiParameterBindings, AOneShotPressActingLikeARandomizerDrivesUpAndBack) {
  BoundPlugin bound;
  RecordingParameter& gain = bound.plugin.AddRow("Gain", 0.5);
  YMultiParameterTarget& link = bound.plugin.AddTarget(0, 0);
  link.FullRange = 4;
  *link.MaxValue.Value.Target = 1.0;
  bound.m.ActLikeRandomizer = true;
  bound.m.SetValue(0.8);
  bound.m.PressButton();
  // A single press drives the target to the maximum and back to the minimum, whatever value it
  // began from, and counts as one undo step.
  EXPECT_EQ(gain.set, (std::vector<double>{1.0, 0.0}));
  EXPECT_EQ(bound.m.GetBoundValue(), 0.0);
  // The trigger memory stays at 1 here, whereas the real randomizer press above clears it.
  EXPECT_EQ(bound.m.TriggerMemory, 1.0);
  EXPECT_EQ(bound.plugin.undoSteps, 1);
  EXPECT_EQ(bound.plugin.sendDepth, 0);

  // With a switch time the press is an ordinary one.
  *bound.m.SwitchTime.Value.Target = 0.5;
  bound.m.PressButton();
  EXPECT_EQ(bound.plugin.undoSteps, 1);
  EXPECT_EQ(bound.m.GetBoundValue(), 1.0);
}

TEST(MultiParameterBindings, TheSelectorSetsTheValue) {
  BoundPlugin bound;
  bound.AddSelector(5);
  RecordingParameter& gain = bound.plugin.AddRow("Gain", 0.5);
  YMultiParameterTarget& link = bound.plugin.AddTarget(0, 0);
  link.FullRange = 4;
  *link.MaxValue.Value.Target = 1.0;
  bound.selector.index = 3;
  bound.m.OnSelectorChanged();
  // Index 3 of 5 items is 3 / (5 - 1) = 0.75. The linked target is driven within the call, while
  // the value's own event stays pending.
  EXPECT_DOUBLE_EQ(bound.m.GetBoundValue(), 0.75);
  EXPECT_DOUBLE_EQ(gain.set.back(), 0.75);
  EXPECT_EQ(bound.m.Value.ValueChangedEvent.GetPendingCount(), 1);

  bound.m.Mode = M::Banks;
  // Cyclic banks divide by the count, 3 / 4 = 0.75, where plain banks would divide by the count
  // less one and give 1.
  bound.m.CyclicMode = true;
  bound.selector.index = 3;
  bound.m.OnSelectorChanged();
  EXPECT_DOUBLE_EQ(bound.m.GetBoundValue(), 0.75);
  bound.m.CyclicMode = false;
  // A single bank leaves no span to divide by, so the value is 0 whatever the index.
  bound.m.BankCount = 1;
  bound.m.OnSelectorChanged();
  EXPECT_EQ(bound.m.GetBoundValue(), 0.0);
  bound.m.BankCount = 4;
  // Index 9 lies beyond the last of 4 banks, and the value is limited to 1.
  bound.selector.index = 9;
  bound.m.OnSelectorChanged();
  EXPECT_EQ(bound.m.GetBoundValue(), 1.0);
}

TEST(MultiParameterBindings, ClearingKeepsThePanel) {
  BoundPlugin bound;
  bound.AddSelector(3);
  bound.m.GUIEnablingMultiParameter = &bound.plugin[1];
  bound.m.ClearGUIBindings();
  EXPECT_TRUE(bound.m.GUIControls.empty());
  EXPECT_EQ(bound.m.GUIObjects.GetCount(), 0);
  EXPECT_EQ(bound.m.GUISelector, nullptr);
  EXPECT_EQ(bound.m.GUIEnablingMultiParameter, nullptr);
  EXPECT_EQ(bound.m.GUIPanel, &bound.panel);
  // Nothing is bound any more: an update touches no control.
  bound.m.UpdateGUIValue(true);
  EXPECT_TRUE(bound.control.enabled.empty());
  // With no selector bound there is no index to read, and the call has to return without one.
  bound.m.OnSelectorChanged();
}

TEST(MultiParameterBindings, TheOrderEditorTakesItsItemsFromInfo) {
  MultiParameterPlugin plugin(3);
  YMultiParameter& m = plugin[0];
  // Items are split at the semicolons and trimmed. A # brings a category name or a hex colour, and
  // a * the number of the linked multiparameter counted from 1, so Drive links to plugin[1]. What
  // follows the last item is the help text.
  m.Info = " Drive#Distortion*2 ;  Tone ;Air#ff8000 <b>Order</b> of the stages";
  FakeOrderEditor editor;
  ASSERT_TRUE(m.SetupOrderEditor(editor));
  EXPECT_EQ(editor.count, 3);
  EXPECT_EQ(editor.items, (std::vector<std::string>{"Drive", "Tone", "Air"}));
  EXPECT_EQ(editor.alignments, (std::vector<std::uint8_t>{24, 24, 24}));
  EXPECT_EQ(editor.colours[0], CategoryColor(YString("Distortion")));
  YColor tone = YColor::FromRGB(0, 0, 0);
  // An item without a colour takes its hue from its index: for index 1, 47 ^ 255 = 208.
  HSVToRGB(tone, ((1 * 47) ^ 255) & 255, 128, 128);
  EXPECT_EQ(editor.colours[1], tone);
  EXPECT_EQ(editor.colours[2], YColor::FromRGB(0xff, 0x80, 0x00));
  // The list has one entry for each item, null where there is no link, so positions in it match
  // the items.
  EXPECT_EQ(editor.LinkedParameters, (std::vector<YParameterBase*>{&plugin[1].Value, nullptr, nullptr}));
  EXPECT_EQ(editor.help, "<b>Order</b> of the stages");
  EXPECT_EQ(editor.reads, 1);

  // Setup also subscribed the editor to the linked parameter, and the change arrives once the
  // queue runs.
  plugin[1].Value.PostValueChanged();
  GlobalEventQueue().ExecuteAll();
  EXPECT_EQ(editor.changed, std::vector<YParameterBase*>{&plugin[1].Value});
}

TEST(MultiParameterBindings, OrderItemsWithoutLinksOrWithNumbersOutOfRange) {
  MultiParameterPlugin plugin(2);
  YMultiParameter& m = plugin[0];
  FakeOrderEditor editor;
  // Without items in Info, setup returns false and leaves the editor untouched, so its count keeps
  // the start value.
  EXPECT_FALSE(m.SetupOrderEditor(editor));
  EXPECT_EQ(editor.count, -1);

  // B names the multiparameter that holds the list, which makes no link. With no link at all the
  // list stays empty instead of holding nulls.
  m.Info = "A;B*1";
  FakeOrderEditor unlinked;
  ASSERT_TRUE(m.SetupOrderEditor(unlinked));
  EXPECT_TRUE(unlinked.LinkedParameters.empty());
  EXPECT_EQ(unlinked.items, (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(unlinked.help, "");

  // With two multiparameters the numbers 0, 3 and -1 match none and give null. The one usable link
  // of D is enough to bring the list to full length.
  m.Info = "A*0;B*3;C*-1;D*2";
  FakeOrderEditor outside;
  ASSERT_TRUE(m.SetupOrderEditor(outside));
  EXPECT_EQ(outside.LinkedParameters, (std::vector<YParameterBase*>{nullptr, nullptr, nullptr, &plugin[1].Value}));
}

}  // namespace

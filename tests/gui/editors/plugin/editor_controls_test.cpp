/*
 * Opens a headless plugin editor in each test, puts single controls into it and checks how they
 * repaint, scale, answer for a point, draw and show their text. Tests that depend on positions set
 * onBuild first, because CreateEditor runs it and only then are the captured control pointers
 * filled. LayoutWindow must follow before a placed scale, rectangle or hit is read. Tests without
 * placements add their controls straight to the finished editor.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "EditorTestSupport.h"
#include "gui/binding/BindParameterToControl.h"
#include "gui/editors/plugin/ProductDefinitionReading.h"
#include "gui/editors/plugin/YEditorTunerControl.h"
#include "gui/editors/plugin/controls/YImageSliderControl.h"
#include "gui/editors/plugin/controls/YImageSwitchControl.h"
#include "gui/editors/plugin/controls/YImageValueControl.h"
#include "gui/editors/plugin/controls/YPresetDisplay.h"
#include "gui/editors/plugin/controls/YPresetListControl.h"
#include "gui/editors/plugin/controls/YSetControl.h"
#include "plugin/multiparameters/YMultiParameter.h"
#include "presets/plugin/YPluginDefinition.h"
#include "storage/tree/YXMLItem.h"
#include "support/RecordingDrawer.h"
#include "values/YDoubleValue.h"

namespace {

// Counts the invalidations that reach it, and shows the scale its painting reads.
template <class Base>
class Counted : public Base {
 public:
  using Base::Base;
  void Invalidate() override {
    // The base call has to stay: it carries the repaint on to the followers, so without it only
    // the control invalidated directly would count.
    ++invalidated;
    Base::Invalidate();
  }
  // The member comes from a base that depends on the template argument, so the name is found only
  // through this->.
  double ScaleX() const { return this->scaleX; }
  int invalidated = 0;
};

using EditorControls = HeadlessEditorTest;

// A ← B ← C: invalidating A repaints all three, invalidating C only C; a slider passes it on too.
TEST_F(EditorControls, FollowersRepaintWithWhatTheyFollowOneWay) {
  EditorPlugin* plugin = MakePlugin(true);
  ASSERT_TRUE(plugin_calls::CreateEditor(*plugin));
  YControl& editor = *plugin->made;
  // The controls below get these with false as the last argument, so they borrow the values from
  // the test's frame and do not delete them.
  YDoubleValue a, b, c, d;
  auto* first = new Counted<YImageValueControl>(&editor, YString("A"), &a, false);
  auto* second = new Counted<YImageSwitchControl>(&editor, YString("B"), &b, false);
  auto* third = new Counted<YImageValueControl>(&editor, YString("C"), &c, false);
  second->FollowPrevious(first);
  third->FollowPrevious(second);
  EXPECT_EQ(third->GetPrevious(), second);
  first->Invalidate();
  // The three counts are joined as digits, so one comparison covers the chain. A's repaint reaches
  // B and through it C, giving 111; C's own repaint then raises only the last digit, giving 112.
  EXPECT_EQ(std::to_string(first->invalidated) + std::to_string(second->invalidated) + std::to_string(third->invalidated),
            "111");
  third->Invalidate();
  EXPECT_EQ(std::to_string(first->invalidated) + std::to_string(second->invalidated) + std::to_string(third->invalidated),
            "112");
  auto* slider = new Counted<YImageSliderControl>(&editor, YString("S"), nullptr);
  auto* after = new Counted<YImageValueControl>(&editor, YString("K"), &d, false);
  after->FollowPrevious(slider);
  slider->Invalidate();
  EXPECT_EQ(after->invalidated, 1);
  // The reverse direction: the follower repaints itself and the slider stays at the one count from
  // its own call.
  after->Invalidate();
  EXPECT_EQ(slider->invalidated, 1);
  EXPECT_EQ(first->GetControlType(), style::kLookNoBackground);
}

// The placement reaches every class's scale, through its setter or its own pair.
TEST_F(EditorControls, PlacementScalesEachClassAndOwnedValuesGoWithTheirControl) {
  EditorPlugin* plugin = MakePlugin(true);
  Counted<YImageValueControl>* knob = nullptr;
  Counted<YImageSliderControl>* slider = nullptr;
  YSetControl* set = nullptr;
  // The lambda captures by reference and runs inside CreateEditor, so the three pointers are null
  // until that call has returned.
  plugin->onBuild = [&](YPluginGUIEditor& editor) {
    editor.ApplyBuildZoom();
    backgrounds.Give(editor, 400, 200);
    // Owned: deleted with the knob (the sanitizer reports a leak otherwise).
    knob = new Counted<YImageValueControl>(&editor, YString("K"), new YDoubleValue, true);
    slider = new Counted<YImageSliderControl>(&editor, YString("S"), nullptr);
    set = new YSetControl(&editor, YString("T"));
    // Rectangles are inclusive corners in background pixels. The slider's 40 to 79 is 40 wide, and
    // the zoom of one half turns it into x 20 and width 20, the "20,0 20x20" expected below.
    editor.AddPlacement(knob, &product_definition::ScaleBoth<YImageValueControl>, {0, 0, 39, 39});
    editor.AddPlacement(slider, &product_definition::ScaleBoth<YImageSliderControl>, {40, 0, 79, 39});
    // This control hands over its own pair of doubles for the scale, where the two above hand over
    // a setter function.
    editor.AddPlacement(set, set->GetScalePair(), {80, 0, 119, 39});
    editor.ApplyInitialSize();
  };
  ASSERT_TRUE(plugin_calls::CreateEditor(*plugin));
  YControl& editor = *plugin->made;
  editor.LayoutWindow();
  EXPECT_EQ(knob->ScaleX(), 0.5);
  EXPECT_EQ(set->GetScalePair()[1], 0.5);
  EXPECT_EQ(PlacedText(slider), "20,0 20x20");
  // Not owned: the value outlives its control.
  YDoubleValue kept;
  kept.SetNormalized(0.25);
  delete new YImageSwitchControl(&editor, YString("W"), &kept, false);
  EXPECT_EQ(kept.GetNormalized(), 0.25);
}

// What a host asks for under the pointer: the parameter of the innermost control there that takes
// the mouse, in editor pixels (the placement halves the background's).
TEST_F(EditorControls, TheParameterUnderAPointIsThatOfTheControlThere) {
  EditorPlugin* plugin = MakePlugin(true);
  // The parameter must exist before CreateEditor, since the build callback binds a control to it.
  plugin->CreateMultiParameters(1);
  plugin->onBuild = [&](YPluginGUIEditor& editor) {
    editor.ApplyBuildZoom();
    backgrounds.Give(editor, 400, 200);
    auto* bound = new YImageValueControl(&editor, YString("Bound"), new YDoubleValue, true);
    auto* unbound = new YImageValueControl(&editor, YString("Unbound"), new YDoubleValue, true);
    BindParameterToControl(plugin->GetMultiParameter(0)->Value, *bound);
    editor.AddPlacement(bound, &product_definition::ScaleBoth<YImageValueControl>, {0, 0, 39, 39});
    editor.AddPlacement(unbound, &product_definition::ScaleBoth<YImageValueControl>, {100, 0, 139, 39});
    editor.ApplyInitialSize();
  };
  ASSERT_TRUE(plugin_calls::CreateEditor(*plugin));
  plugin->made->LayoutWindow();
  // The lookup is compared by address, so a different parameter with an equal value would not
  // pass.
  const YParameterBase* parameter = &plugin->GetMultiParameter(0)->Value;
  struct Row {
    const char* what;
    std::int32_t x, y;
    const YParameterBase* expected;
  };
  // Halved, the bound control covers pixels 0 to 19 both ways, so 19 hits and 20 misses. The
  // unbound one runs from 50 to 69 across, which puts x 55 on it. The background of 400 by 200
  // leaves an editor of 200 by 100, so (100, 80) is still inside and x 1000 is not.
  const Row rows[] = {
      {"on the bound control", 5, 5, parameter},
      {"on its last pixel", 19, 19, parameter},
      {"just past it", 20, 19, nullptr},
      {"on a control bound to nothing", 55, 5, nullptr},
      {"on the background", 100, 80, nullptr},
      {"outside the editor", 1000, 5, nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(plugin->made->GetParameterAt(row.x, row.y), row.expected);
  }
}

// The tuner display: the nearest note with the deviation in cents, and the marker's column on its
// bar; a dash and no marker while no pitch is found.
TEST_F(EditorControls, TheTunerShowsTheNearestNoteAndLeansItsMarkerByTheDeviation) {
  struct Column {
    // In semitones from the nearest note, so -0.5 to 0.5 spans the whole bar and 0.01 is one cent.
    double deviation;
    std::int32_t width;
    std::int32_t column;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The column is (0.5 + deviation) × (width - 1), rounded and held inside the bar: 0.25 over 101
  // gives 0.75 × 100 = 75, while 2.0 stops at 100 and -3.0 at 0. NaN gives the middle, and widths
  // of 1 and 0 both give column 0 instead of a negative one.
  const Column columns[] = {{0.0, 101, 50}, {0.5, 101, 100}, {-0.5, 101, 0}, {0.25, 101, 75}, {2.0, 101, 100},
                            {-3.0, 101, 0}, {nan, 101, 50},  {0.1, 1, 0},    {0.1, 0, 0}};
  for (const Column& row : columns) {
    EXPECT_EQ(YEditorTunerControl::MarkerColumn(row.deviation, row.width), row.column)
        << row.deviation << " over " << row.width;
  }

  EditorPlugin* plugin = MakePlugin(true);
  YEditorTunerControl* tuner = nullptr;
  plugin->onBuild = [&](YPluginGUIEditor& editor) {
    editor.ApplyBuildZoom();
    backgrounds.Give(editor, 400, 200);
    tuner = new YEditorTunerControl(&editor, YString("Tuner"));
    // 101 × 40 editor pixels at the zoom of one half.
    editor.AddPlacement(tuner, static_cast<double*>(nullptr), {0, 0, 201, 79});
    editor.ApplyInitialSize();
  };
  ASSERT_TRUE(plugin_calls::CreateEditor(*plugin));
  plugin->made->LayoutWindow();
  struct Note {
    double pitch;
    const char* shown;
    // The marker's fill, or none.
    const char* marker;
  };
  // The marker is three columns wide, one to each side of the computed column, and fills the
  // bottom ten of the 40 rows. 435 Hz is 19.79 cents flat, so the column is round(0.3021 × 100) =
  // 30 and the fill runs from 29 to 31. A pitch of zero and NaN both count as no pitch.
  const Note notes[] = {
      {440.0, "A4 +0", "FillRectangle (49,30,51,39)"},
      // 19.56 cents sharp: column round(0.6956 × 100).
      {445.0, "A4 +20", "FillRectangle (69,30,71,39)"},
      {435.0, "A4 -20", "FillRectangle (29,30,31,39)"},
      {0.0, "-", nullptr},
      {nan, "-", nullptr},
  };
  for (const Note& row : notes) {
    SCOPED_TRACE(row.shown);
    // The pitch is written straight into the detector, so no audio has to be analysed, and both
    // the text and the painting read it from there.
    tuner->GetEngine().GetTuner().detector.pitch = row.pitch;
    EXPECT_EQ(Printable(tuner->GetShownText()), row.shown);
    RecordingDrawer drawer;
    tuner->Paint(drawer);
    std::vector<std::string> fills;
    // Only fills are kept, in drawing order. The search for a space starts at 14, just past the
    // one after "FillRectangle", so the cut falls behind the coordinates and drops whatever
    // follows them.
    for (const std::string& call : drawer.calls)
      if (call.rfind("FillRectangle", 0) == 0) fills.push_back(call.substr(0, call.find(' ', 14)));
    // The bar and its middle line, then the marker.
    ASSERT_EQ(fills.size(), row.marker != nullptr ? 3u : 2u);
    // The bar spans all 101 columns and its middle line is column 50, the same column a deviation
    // of zero gives the marker.
    EXPECT_EQ(fills[0], "FillRectangle (0,30,100,39)");
    EXPECT_EQ(fills[1], "FillRectangle (50,30,50,39)");
    if (row.marker != nullptr) {
      EXPECT_EQ(fills[2], row.marker);
    }
  }
}

using PresetControls = HeadlessEditorTest;

// The selector shows no value of its own, repaints a knob that follows it (one way), takes the
// placement's scale through the knob's setter and reads its preset id.
TEST_F(PresetControls, SelectorFollowsScalesAndReadsItsPresetId) {
  EditorPlugin* plugin = MakePlugin(true);
  ASSERT_TRUE(plugin_calls::CreateEditor(*plugin));
  YControl& editor = *plugin->made;
  auto* selector = new Counted<YPresetDisplay>(&editor, YString("P"), plugin);
  EXPECT_EQ(selector->GetValue(), nullptr);
  EXPECT_EQ(selector->GetPlugin(), plugin);
  EXPECT_EQ(selector->GetControlType(), style::kLookNoBackground);

  YDoubleValue value;
  auto* knob = new Counted<YImageValueControl>(&editor, YString("K"), &value, false);
  knob->FollowPrevious(selector);
  selector->Invalidate();
  EXPECT_EQ(knob->invalidated, 1);
  knob->Invalidate();
  EXPECT_EQ(selector->invalidated, 1);

  // The setter is called directly, with no placement or layout pass in between, so 0.75 arrives
  // exactly as given.
  product_definition::ScaleBoth<YImageValueControl>(*selector, 0.75);
  EXPECT_EQ(selector->ScaleX(), 0.75);

  struct Case {
    const char* id;
    const char* expected;
  };
  for (const Case& c : std::vector<Case>{{nullptr, ""}, {"main", "main"}, {"", ""}}) {
    YXMLItem node(YString("control"));
    // A null id leaves the attribute off the node altogether, which is a different case from an
    // attribute that is there but empty.
    if (c.id != nullptr) node.SetAttribute("presetid", YVariant()).SetString(YShortString::FromLatin1(c.id));
    selector->ReadPresetId(node);
    EXPECT_TRUE(selector->GetPresetId() == YString::FromLatin1(c.expected)) << (c.id ? c.id : "absent");
  }
}

// What the display shows: the current name of its preset ID, after the main one's folder and
// " / " with "presetfoldersshow"; "uppercase" makes a to z capitals only.
TEST_F(PresetControls, DisplayTextFollowsTheCurrentPresetAndTheDefinition) {
  EditorPlugin* plugin = MakePlugin(true);
  ASSERT_TRUE(plugin_calls::CreateEditor(*plugin));
  YControl& editor = *plugin->made;
  YPluginDefinition definition;
  // The main preset has index 0 without being added, so "Drums" becomes index 1, the second index
  // used in presetNames below.
  definition.AddPresetId(YString("Drums"));
  auto* display = new YPresetDisplay(&editor, YString("P"), plugin, &definition);
  auto* named = new YPresetDisplay(&editor, YString("Q"), plugin, &definition);
  YXMLItem namedNode(YString("control"));
  namedNode.SetAttribute("presetid", YVariant()).SetString(YString("Drums"));
  named->ReadPresetId(namedNode);
  struct Case {
    const char* show;  // null: absent
    const char* folder;
    const char* name;
    bool upper;
    const char* text;
  };
  const Case cases[] = {
      {nullptr, "", "INIT", false, "INIT"},
      {"1", "Pads", "Warm", false, "Pads / Warm"},
      {"1", "", "Warm", false, "Warm"},
      {"0", "Pads", "Warm", false, "Warm"},
      {nullptr, "Pads", "Warm", false, "Warm"},
      {"1", "Pads", "Warm pad 2", true, "PADS / WARM PAD 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The rows share one definition, so the attribute is removed first; otherwise a row with a
    // null setting would run with the one left by the row before.
    definition.definition.RemoveAttribute("presetfoldersshow");
    if (c.show != nullptr) definition.definition.SetAttribute("presetfoldersshow", YVariant()).SetString(YString::FromLatin1(c.show));
    definition.presetFolders[0][0] = YString::FromLatin1(c.folder);
    definition.presetNames[0][0] = YString::FromLatin1(c.name);
    // Capitals are a flag of the font, so the text has to pass through the font's TransformText to
    // show them. Digits, spaces and the slash stay as they are.
    display->GetFont().upperCase = c.upper;
    EXPECT_EQ(Printable(display->GetFont().TransformText(display->GetDisplayText())), c.text);
  }
  // A named preset ID's display shows its own name, never the main folder.
  definition.presetNames[0][1] = YString("Kick");
  // The last row left "presetfoldersshow" at 1 and the main folder at "Pads", so a display that
  // used the main folder would show "Pads / Kick" here.
  EXPECT_EQ(Printable(named->GetDisplayText()), "Kick");
  EXPECT_EQ(Printable(YPresetDisplay(&editor, YString("R"), plugin).GetDisplayText()), "") << "no definition";
}

// A plain click asks for the browser; Alt on a named preset ID's display randomizes it instead.
TEST_F(PresetControls, DisplayClicksToggleTheBrowserOrRandomize) {
  EditorPlugin* plugin = MakePlugin(true);
  ASSERT_TRUE(plugin_calls::CreateEditor(*plugin));
  YControl& editor = *plugin->made;
  YPluginDefinition definition;
  auto* display = new YPresetDisplay(&editor, YString("P"), plugin, &definition);
  std::int32_t toggles = 0;
  // The callback receives the display that was clicked, so one handler can tell several displays
  // apart.
  display->SetBrowserToggle([&](YPresetDisplay& owner) {
    EXPECT_EQ(&owner, display);
    ++toggles;
  });
  YInputEvent press;
  press.type = YInputEvent::kLeftDown;
  press.modifiers = YInputEvent::kAlt;
  // The result 1 reports the click as handled.
  EXPECT_EQ(display->OnEvent(&press), 1);
  EXPECT_EQ(toggles, 1) << "Alt on the main display opens the browser too";
  // The id is added only now, so the first click was made on a display that still stood for the
  // main preset.
  definition.AddPresetId(YString("Drums"));
  YXMLItem node(YString("control"));
  node.SetAttribute("presetid", YVariant()).SetString(YString("Drums"));
  display->ReadPresetId(node);
  // The same Alt click now leaves the browser alone, so the count stays at 1.
  display->OnEvent(&press);
  EXPECT_EQ(toggles, 1);
  // The event is reused with the modifier cleared: without Alt the named display asks for the
  // browser like the main one.
  press.modifiers = 0;
  display->OnEvent(&press);
  EXPECT_EQ(toggles, 2);
}

// Names and paths stay paired: an unpaired tail is dropped, indexes outside give an empty path.
TEST_F(PresetControls, ListKeepsNamesAndPathsPaired) {
  struct Case {
    std::vector<const char*> names;
    std::vector<const char*> paths;
    // The smaller of the two lengths, since an entry needs both a name and a path.
    std::size_t kept;
  };
  const std::vector<Case> cases = {
      {{"A", "B"}, {"/a", "/b"}, 2},
      {{"A", "B", "C"}, {"/a"}, 1},
      {{"A"}, {"/a", "/b"}, 1},
      {{}, {"/a"}, 0},
  };
  EditorPlugin* plugin = MakePlugin(true);
  ASSERT_TRUE(plugin_calls::CreateEditor(*plugin));
  auto* list = new YPresetListControl(plugin->made, YString("L"));
  for (const Case& c : cases) {
    std::vector<YString> names, paths;
    for (const char* n : c.names) names.push_back(YString::FromLatin1(n));
    for (const char* p : c.paths) paths.push_back(YString::FromLatin1(p));
    // One list serves all rows, so each call must replace the earlier entries; the last row has to
    // bring it down to none.
    list->SetEntries(names, paths);
    ASSERT_EQ(list->GetNames().size(), c.kept);
    ASSERT_EQ(list->GetPaths().size(), c.kept);
    // The index stays valid in the row's own paths because the kept count is at most their number.
    for (std::size_t i = 0; i < c.kept; ++i) EXPECT_TRUE(list->GetPath(static_cast<std::int32_t>(i)) == YString::FromLatin1(c.paths[i]));
    EXPECT_TRUE(list->GetPath(-1) == YString());
    // The first index past the end. In the third row that is 1, and it gives an empty path
    // although "/b" was passed in, so the dropped tail cannot be reached.
    EXPECT_TRUE(list->GetPath(static_cast<std::int32_t>(c.kept)) == YString());
  }
  // The list is empty after the last row; folder and filter are held apart from the entries and
  // read back unchanged.
  list->SetFolder(YString("/presets"));
  list->SetFilter(YString("bass"));
  EXPECT_TRUE(list->GetFolder() == YString("/presets"));
  EXPECT_TRUE(list->GetFilter() == YString("bass"));
}

}  // namespace

/*
 * Drives a direction editor through its definition, its pair setter, its saved state and mouse
 * input, and checks that what it holds is a vector of length 1 or zero. Each test starts with a
 * fresh window and editor, and a watcher collects the senders of change events. Those events are
 * looked at after the GUI queue is drained. Painting is checked as a list of recorded drawing
 * calls.
 */
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gui/controls/colors/YVector2DEditor.h"
#include "storage/tree/YXMLItem.h"
#include "storage/values/YVariant.h"
#include "tests/gui/controls/ColorFixtures.h"
#include "tests/gui/controls/ControlTestSupport.h"
#include "tests/support/RecordingDrawer.h"

namespace {

struct VectorEditorTest : ControlTest {
  void SetUp() override {
    ControlTest::SetUp();
    window = MakeWindow({200, 200});
    editor = new YVector2DEditor(window, YString("Direction"));
    // Centre (40, 30) in the control, radius 30.
    editor->Place(kOrigin, {81, 61});
    changes.Watch(editor->Events().Changed);
  }
  // Sets the vector the way a description does, through the "value" attribute as text, so
  // separators and malformed numbers go through the editor's own parsing.
  void Define(const char* value) {
    YXMLItem node;
    YVariant text;
    text.SetString(YString::FromLatin1(value));
    node.SetAttribute("value", text);
    editor->ReadDefinition(node);
  }
  // Takes a point in the control and adds the control's origin, since the events are sent to the
  // window. The release ends the press, so a later move counts as one without the button.
  void Press(std::int32_t x, std::int32_t y) {
    Send(window, MakeInput(YInputEvent::kLeftDown, kOrigin.x + x, kOrigin.y + y, YInputEvent::kLeftButton));
    Send(window, MakeInput(YInputEvent::kLeftUp, kOrigin.x + x, kOrigin.y + y));
  }

  // Differs in x and y and is not zero, so a swapped or forgotten offset would change the results.
  static constexpr YPoint kOrigin{30, 40};
  LogControl* window = nullptr;
  YVector2DEditor* editor = nullptr;
  ChangeSenders changes;
};

TEST_F(VectorEditorTest, DescriptionValuesAreReadWithEitherSeparatorAndNormalised) {
  EXPECT_EQ(editor->GetVector(), (YVector2D{1.0, 0.0})) << "points right before anything sets it";
  EXPECT_FALSE(editor->GetVectorLink().IsAssigned());
  struct Case {
    const char* value;
    YVector2D expected;
  };
  // Order matters: "abc", "5" and "nan,1" are rejected and must leave the (-1, 0) set by "-2;0"
  // just before them. For "3,4" the length is 5, giving 3/5 and 4/5; "0,0" has no direction and
  // stays zero. Squaring 1e308 overflows a double, yet the result must still be 1/√2 in both
  // components.
  const Case cases[] = {
      {"3,4", {0.6, 0.8}},  {"3;4", {0.6, 0.8}},   {"0,0", {0.0, 0.0}}, {"-2;0", {-1.0, 0.0}},
      {"abc", {-1.0, 0.0}}, {"5", {-1.0, 0.0}},    {"nan,1", {-1.0, 0.0}},
      {"1e308,1e308", {0.7071067811865475, 0.7071067811865475}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    Define(c.value);
    EXPECT_NEAR(editor->GetVector().x, c.expected.x, 1e-15);
    EXPECT_NEAR(editor->GetVector().y, c.expected.y, 1e-15);
  }
  // Without draining first, a count of zero could just mean that events were still waiting in the
  // queue.
  DrainGuiQueue();
  EXPECT_EQ(changes.Count(), 0) << "only the mouse reports";
}

TEST_F(VectorEditorTest, APairWithin1e10OfTheStoredOneIsNotNormalisedAgain) {
  // A stored vector that is not of length 1 shows whether the rule ran.
  YVector2D stored{2.0, 0.0};
  auto* bound = new YVector2DEditor(window, YString("Bound"), YValueLink<YVector2D>::Bound(&stored));
  // The difference of 5e-11 is below 1e-10, so the bound value keeps its length of 2. The 2e-10
  // further down is above it, so that pair is stored and normalised to length 1.
  bound->SetPair(2.0 + 5e-11, 0.0);
  EXPECT_EQ(stored, (YVector2D{2.0, 0.0})) << "kept, not normalised";
  EXPECT_TRUE(bound->GetVectorLink().IsAssigned());
  bound->SetPair(2.0 + 2e-10, 0.0);
  EXPECT_EQ(stored, (YVector2D{1.0, 0.0}));
}

TEST_F(VectorEditorTest, StateHoldsTheNormalisedComponentsAndLoadsThemPerComponent) {
  Define("3,4");
  YXMLItem state;
  editor->SaveState(state);
  ASSERT_TRUE(state.HasAttribute("x"));
  // GetAttribute without a name reads the attribute that the last HasAttribute found, so each
  // lookup must come directly before its read.
  EXPECT_DOUBLE_EQ(state.GetAttribute().AsDouble(), 0.6);
  ASSERT_TRUE(state.HasAttribute("y"));
  EXPECT_DOUBLE_EQ(state.GetAttribute().AsDouble(), 0.8);

  YXMLItem onlyX;
  YVariant number;
  number.SetDouble(0.0);
  onlyX.SetAttribute("x", number);
  editor->LoadState(onlyX);
  // Loading x = 0 beside the kept y = 0.8 gives (0, 0.8) of length 0.8, which normalises to (0,
  // 1).
  EXPECT_EQ(editor->GetVector(), (YVector2D{0.0, 1.0})) << "y kept at 0.8, then normalised";
}

TEST_F(VectorEditorTest, PressesPointTheVectorFromTheCentre) {
  struct Case {
    YPoint at;
    YVector2D expected;
  };
  // The direction is the offset from the centre (40, 30), with y growing downwards, and the
  // distance drops out: (43, 34) is 3 right and 4 down, length 5, so (0.6, 0.8). A press on the
  // centre itself gives the zero vector. The last case also sets the value that the move check
  // after the loop relies on.
  const Case cases[] = {
      {{70, 30}, {1.0, 0.0}}, {{40, 55}, {0.0, 1.0}}, {{40, 30}, {0.0, 0.0}}, {{10, 30}, {-1.0, 0.0}},
      {{43, 34}, {0.6, 0.8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.at.x) + "," + std::to_string(c.at.y));
    changes.senders.clear();
    Press(c.at.x, c.at.y);
    EXPECT_NEAR(editor->GetVector().x, c.expected.x, 1e-15);
    EXPECT_NEAR(editor->GetVector().y, c.expected.y, 1e-15);
    DrainGuiQueue();
    // One sender for two events: the press reports and the release adds nothing.
    EXPECT_EQ(changes.senders, std::vector<YControl*>{editor});
  }
  // As a drag, this position would turn the vector to (1, 0), so an x still at 0.6 shows that the
  // move was ignored although the event was answered with 1.
  YInputEvent move = MakeInput(YInputEvent::kMouseMove, kOrigin.x + 70, kOrigin.y + 30);
  EXPECT_EQ(editor->OnEvent(&move), 1);
  EXPECT_NEAR(editor->GetVector().x, 0.6, 1e-15) << "a move without the button changes nothing";
}

struct StyleColorDrawer : RecordingDrawer {
  std::uint32_t GetStyleColor(std::int32_t index) override {
    // Called for its entry in the call list; its result is dropped in favour of the colour chosen
    // by the test.
    RecordingDrawer::GetStyleColor(index);
    return color;
  }
  std::uint32_t color = 0xFF40C0FFu;
};

TEST_F(VectorEditorTest, PaintsCentreCircleAndLineWithAFainterCircleColour) {
  Define("3,4");
  StyleColorDrawer drawer;
  editor->Paint(drawer);
  // Alpha (255 + 1) x 120 / 256 = 120; the end (40 + 18, 30 + 24).
  EXPECT_EQ(drawer.calls, (std::vector<std::string>{"GetStyleColor 1", "FillCircle (40,30) 3 0x7840c0ff 1",
                                                    "Circle (40,30) 30 0x7840c0ff 1",
                                                    "Line (40,30) (58,54) pen(ff40c0ff,1,1)"}));
  Define("0,0");
  // Clearing makes the indices below count from this paint: 0 is the style colour, 1 the filled
  // centre. With a zero vector the line is still drawn, from the centre to itself.
  drawer.calls.clear();
  drawer.color = 0x0040C0FFu;
  editor->Paint(drawer);
  EXPECT_EQ(drawer.calls.back(), "Line (40,30) (40,30) pen(40c0ff,1,1)");
  EXPECT_EQ(drawer.calls[1], "FillCircle (40,30) 3 0x40c0ff 1") << "alpha (0 + 1) x 120 / 256 = 0";
}

TEST_F(VectorEditorTest, SizesAndHelp) {
  std::int32_t width = 0, height = 0;
  editor->GetContentSize(width, height);
  // The wanted size does not follow the placed one, which is 81 by 61 here.
  EXPECT_EQ(width, 64);
  EXPECT_EQ(height, 64);
  EXPECT_TRUE(editor->HasFlag(flags::kTabStop));
  EXPECT_EQ(editor->GetLayoutRatioX(), 0);
  YXMLItem help;
  editor->ExportHelp(help);
  EXPECT_EQ(help.GetAttributeString("controlname", YString()), YString("Vector editor"));
  ASSERT_NE(help.GetFirstSubItem(), nullptr);
  EXPECT_EQ(help.GetFirstSubItem()->GetValue().AsString(),
            YString("<control>Click and drag using the left mouse button</control> to set the vector direction."));
}

}  // namespace

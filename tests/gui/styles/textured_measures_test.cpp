/*
 * Checks the pixel arithmetic of a textured style in two ways: a table of cases feeds numbers
 * straight into a tracker look's geometry, and the later tests load a small XML style and question
 * it through fake controls. Rectangles have inclusive right and bottom edges, so a control 100
 * wide spans 0 to 99. The geometry step yields the track, the value button, the pointer size and
 * the two ends of the travel. Position and content queries are then checked against that same
 * travel and button.
 */
#include "StateImageFixtures.h"

namespace {

// One row holds the look's inputs down to valueBorder and, from track on, the values expected
// back. The rows are filled by position, so a new field must go in at the same place in each of
// them.
struct GeometryCase {
  const char* name;
  bool vertical;
  YSize size;
  YSize valueButton;  // 0 x 0: none
  YSize pointer;      // 0 x 0 with enablepointer false
  bool enablePointer;
  std::int32_t resizeX, resizeY, border, valueBorder;
  YRect track;
  YRect buttonRect;
  YSize pointerSize;
  // Pointer centre positions at value 0 and value 1. A vertical tracker grows upwards, so there
  // start is the larger number. Half the pointer's length is kept free at both ends: a pointer 17
  // wide on 0 to 99 travels from 8 to 91, one 44 high from 77 up to 22.
  std::int32_t start, end;
};

// The horizontal value button needs 1.3 times its width; the vertical one at least 16 high; pointers
// stretch across the track, keeping their ratio when both resizes are on; a pointer set of no size
// keeps it.
TEST(TrackerGeometry, ValueButtonBordersAndPointersNarrowTheTravel) {
  // With inclusive edges the width is -1 - 0 + 1 = 0, which makes this the empty rectangle.
  const YRect none{0, 0, -1, -1};
  const GeometryCase cases[] = {
      {"button fits", false, {100, 20}, {60, 12}, {}, false, 1, 1, 0, 0, {0, 0, 38, 19}, {39, 0, 99, 19}, {}, 0, 38},
      {"button too wide", false, {77, 20}, {60, 12}, {}, false, 1, 1, 0, 0, {0, 0, 76, 19}, none, {}, 0, 76},
      {"vertical button", true, {20, 100}, {10, 10}, {}, false, 1, 1, 0, 0, {0, 0, 19, 82}, {0, 83, 19, 99}, {}, 82, 0},
      {"value borders", false, {100, 20}, {}, {}, false, 1, 1, 3, 2, {3, 0, 96, 19}, none, {}, 5, 94},
      {"pointer stretched", false, {100, 20}, {}, {6, 8}, true, 1, 1, 0, 0, {0, 0, 99, 19}, none, {17, 20}, 8, 91},
      {"pointer taller only", false, {100, 20}, {}, {6, 8}, true, 0, 1, 0, 0, {0, 0, 99, 19}, none, {6, 20}, 3, 96},
      {"pointer kept", false, {100, 20}, {}, {6, 8}, true, 1, 0, 0, 1, {0, 0, 99, 19}, none, {6, 8}, 4, 95},
      {"pointer of no size", false, {100, 20}, {}, {0, 0}, true, 1, 1, 0, 0, {0, 0, 99, 19}, none, {0, 0}, 0, 99},
      {"vertical pointer", true, {20, 100}, {}, {4, 8}, true, 1, 1, 0, 0, {0, 0, 19, 99}, none, {20, 44}, 77, 22},
  };
  YTexturedStyle style;
  for (const GeometryCase& c : cases) {
    SCOPED_TRACE(c.name);
    YTrackerLook look;
    look.vertical = c.vertical;
    // A row without a value button leaves its size at 0 x 0, so the width doubles as the switch.
    look.enablevaluebutton = c.valueButton.width > 0;
    look.valuebutton.states[0].width = c.valueButton.width;
    look.valuebutton.states[0].height = c.valueButton.height;
    look.enablepointer = c.enablePointer;
    look.pointer.states[0].width = c.pointer.width;
    look.pointer.states[0].height = c.pointer.height;
    look.resizepointerx = c.resizeX;
    look.resizepointery = c.resizeY;
    look.bordersize = c.border;
    look.valuebordersize = c.valueBorder;
    // Goes in as the whole control and comes back as the track, which is why it is rebuilt for
    // each case.
    YRect rect{0, 0, c.size.width - 1, c.size.height - 1};
    YSize pointer;
    YRect button;
    // No row expects -1, so an end that is left unset fails the comparison.
    std::int32_t start = -1;
    std::int32_t end = -1;
    look.ComputeGeometry(style, rect, pointer, button, start, end, true);
    EXPECT_EQ(rect, c.track);
    EXPECT_EQ(button, c.buttonRect);
    EXPECT_EQ(pointer, c.pointerSize);
    EXPECT_EQ(start, c.start);
    EXPECT_EQ(end, c.end);
  }
}

class TexturedMeasures : public StyleFonts {};

TEST_F(TexturedMeasures, TrackerPositionsAreFractionsOfTheTravelAndATrackWithoutTravelGivesZero) {
  auto style = StyleWithImages("", {}, "<tracker bordersize='2' enablevaluebutton='1'><valuebutton><normal width='20'/>"
                                      "</valuebutton></tracker>");
  FakeStyledControl tracker;
  // The border of 2 insets the travel on 0 to 101 to 2 and 99, a length of 97.
  tracker.lookKind = style::kLookTracker;
  tracker.size = {102, 20};
  // Travel 2 to 99 without the value button, 2 to 99 - w - 3 with it.
  EXPECT_DOUBLE_EQ(style->TrackerPositionToValue(tracker, 2), 0.0);
  EXPECT_DOUBLE_EQ(style->TrackerPositionToValue(tracker, 99), 1.0);
  // Positions past the end are not clamped: (196 - 2) / 97 = 2.
  EXPECT_DOUBLE_EQ(style->TrackerPositionToValue(tracker, 196), 2.0);
  EXPECT_EQ(style->GetTrackerValueButtonRect(tracker), (YRect{0, 0, -1, -1}));
  tracker.trackerValueButton = true;
  const YRect button = style->GetTrackerValueButtonRect(tracker);
  EXPECT_EQ(button.right, 101);
  // The width is taken from the loaded look instead of repeating the 20 of the XML, so the check
  // follows whatever size the style ends up with.
  EXPECT_EQ(button.left, 101 - style->GetLooks().tracker.valuebutton.GetNormalSize().width);
  // The track ends one pixel before the button and the border takes two more, hence 3 in all.
  EXPECT_DOUBLE_EQ(style->TrackerPositionToValue(tracker, button.left - 3), 1.0);
  YRect frame, content;
  style->GetContentRect(tracker, frame, content);
  EXPECT_EQ(content, button);
  // With a border of 2, width 5 gives start 2 and end 2, width 4 gives end 1 and width 1 gives end
  // -2. Zero and negative travel must both answer 0 instead of dividing by the length.
  for (const std::int32_t width : {1, 4, 5}) {
    tracker.trackerValueButton = false;
    tracker.size = {width, 20};
    EXPECT_EQ(style->TrackerPositionToValue(tracker, 3), 0.0) << width;
  }
}

TEST_F(TexturedMeasures, CaptionHeightsBordersAndThePressedButtonsContentMove) {
  auto style = StyleWithImages("", {},
                               "<panel><image borderx='4' bordery='3'/><normalcaption captionheight='18' topborder='2'/>"
                               "</panel><button contentmovex='1' contentmovey='2'><image borderx='5' bordery='1' "
                               "contentoffsetx='1'/></button>");
  // The height is 18 plus the top border of 2; passing true leaves that border out.
  EXPECT_EQ(style->GetCaptionHeight(style::kLookPanel, style::kCaptionNormal, false), 20);
  EXPECT_EQ(style->GetCaptionHeight(style::kLookPanel, style::kCaptionNormal, true), 18);
  EXPECT_EQ(style->GetCaptionHeight(style::kLookPanel, style::kCaptionNone, false), 0);
  EXPECT_EQ(style->GetCaptionHeight(style::kLookButton, style::kCaptionNormal, false), 0);
  EXPECT_EQ(style->GetLookBorders(style::kLookPanel, 0), (YSize{4, 3}));
  // The kind count is one past the last look, so it has no borders to report and yields a zero
  // size.
  EXPECT_EQ(style->GetLookBorders(style::kLookKindCount, 0), (YSize{}));

  FakeStyledControl button;
  button.lookKind = style::kLookButton;
  button.size = {60, 20};
  YRect frame, content;
  style->GetContentRect(button, frame, content);
  const std::int32_t bx = style->GetLookBorders(style::kLookButton, 1).width;
  const std::int32_t offset = style->GetLooks().table[style::kLookButton].contentoffsetx;
  EXPECT_EQ(content.left, bx + offset);
  const YRect released = content;
  // Only the state changes between the two queries, so the difference is the content move alone:
  // both edges shift by 1 and 2 and the size stays the same.
  button.drawState = style::kStateEnabled | style::kStateClicked;
  style->GetContentRect(button, frame, content);
  EXPECT_EQ(content, (YRect{released.left + 1, released.top + 2, released.right + 1, released.bottom + 2}));

  FakeStyledControl panel;
  panel.captionType = style::kCaptionNormal;
  // Width gains the border on both sides, 50 + 2 * 4 = 58. Height gains the border once, at the
  // bottom, because the caption of 18 + 2 takes the place of the upper one.
  EXPECT_EQ(style->GetSizeForContent(panel, {50, 30}, false), (YSize{58, 30 + 3 + 20}));
}

}  // namespace

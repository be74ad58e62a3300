/*
 * Paints control looks into a bitmap or a call recorder and compares single pixels, or recorded
 * calls, with what the style definition asks for. The style is built from sets that fill with one
 * colour each, and ColorOf paints a set by itself to learn the colour it really leaves, so
 * expected values are not read off the definition. Painted then runs the whole look over a black
 * bitmap, where an untouched pixel still shows the background. Other tests ask the style or the
 * looks directly for text inversion, the knob variant or text sizes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "foundation/graphics/YColor.h"
#include "gui/controls/looks/YStandardControlLooks.h"
#include "gui/controls/standard/YCheckBox.h"
#include "gui/controls/standard/YKnob.h"
#include "gui/controls/standard/YProgressBar.h"
#include "gui/controls/standard/YTracker.h"
#include "gui/controls/standard/YVerticalTracker.h"
#include "gui/drawing/drawer/YDrawerToYBitmap.h"
#include "support/ExpectException.h"
#include "support/RecordingDrawer.h"
#include "tests/gui/controls/ControlTestSupport.h"
#include "tests/gui/styles/StateImageFixtures.h"
#include "values/YDoubleValue.h"

namespace control_looks_test {

namespace {

// Solid colours, one per set, so a pixel tells which set painted it; the style tints them.
constexpr std::uint32_t kBackground = 0xFF000000;
constexpr std::uint32_t kWindowColor = 0xFF101010;
constexpr std::uint32_t kPanelColor = 0xFF202020;
constexpr std::uint32_t kControlColor = 0xFF303030;
constexpr std::uint32_t kEditColor = 0xFF404040;
constexpr std::uint32_t kMenuColor = 0xFF505050;
constexpr std::uint32_t kButtonColor = 0xFF600000;
constexpr std::uint32_t kCaptionButtonColor = 0xFF006000;
constexpr std::uint32_t kTabSetColor = 0xFF000060;
constexpr std::uint32_t kMenuBarColor = 0xFF606000;
constexpr std::uint32_t kCheckFaceColor = 0xFF700070;
constexpr std::uint32_t kCheckOnColor = 0xFF00FF00;
constexpr std::uint32_t kCheckOffColor = 0xFFFF0000;
constexpr std::uint32_t kCheckGrayedColor = 0xFF808080;
constexpr std::uint32_t kTrackColor = 0xFF0000FF;
constexpr std::uint32_t kRangeColor = 0xFFFFFF00;
constexpr std::uint32_t kPointerColor = 0xFFFF00FF;
constexpr std::uint32_t kValueButtonColor = 0xFF00FFFF;

// A set element whose normal state fills with the colour (given as 0xAARRGGBB).
std::string Solid(const std::string& name, std::uint32_t argb, const std::string& attributes = "",
                  const std::string& normalAttributes = "") {
  // Eight hex digits and the terminating zero.
  char rgba[9];
  // The style text puts alpha last, so the top byte moves to the end: 0xFF600000 becomes 600000FF.
  std::snprintf(rgba, sizeof rgba, "%06X%02X", argb & 0xFFFFFF, argb >> 24);
  return "<" + name + " gradient='0' " + attributes + "><normal color='" + rgba + "' " + normalAttributes + "/></" + name + ">";
}

std::string Element(const std::string& name, const std::string& attributes, const std::string& children) {
  return "<" + name + " " + attributes + ">" + children + "</" + name + ">";
}

// Several numbers here come back as expected results: the window's borders and line width in the
// size grip, the 6 x 6 marks in the check box, the pointer sizes in the tracker and progress bar.
// Changing one moves the pixels those tests look at.
const std::string kLooks =
    Element("window", "", Solid("image", kWindowColor, "borderx='8' bordery='10'", "linewidth='1'")) +
    Element("panel", "", Solid("image", kPanelColor)) + Element("control", "", Solid("image", kControlColor)) +
    Element("edit", "", Solid("image", kEditColor)) + Element("menu", "", Solid("image", kMenuColor)) +
    Element("button", "", Solid("image", kButtonColor)) + Element("captionbutton", "", Solid("image", kCaptionButtonColor)) +
    Element("tabset", "", Solid("image", kTabSetColor)) + Element("menubar", "", Solid("image", kMenuBarColor)) +
    Element("checkbox", "",
            Solid("image", kCheckFaceColor, "borderx='2'") + Solid("on", kCheckOnColor, "", "width='6' height='6'") +
                Solid("off", kCheckOffColor, "", "width='6' height='6'") +
                Solid("grayed", kCheckGrayedColor, "", "width='6' height='6'")) +
    Element("tracker", "enablevaluebutton='1' enablepointer='1' resizepointery='0' bordersize='2'",
            Solid("image", kTrackColor, "", "height='4'") + Solid("selector", kRangeColor) +
                Solid("valuebutton", kValueButtonColor, "", "width='30' height='12'") +
                Solid("pointer", kPointerColor, "", "width='4' height='8'")) +
    Element("vtracker", "", Solid("image", kTrackColor) + Solid("selector", kRangeColor)) +
    Element("progressbar", "enablepointer='1'",
            Solid("image", kTrackColor) + Solid("selector", kRangeColor) + Solid("pointer", kPointerColor, "", "width='4' height='8'"));

// Holds one style and one 120 x 80 window. Controls go into that window, but the style is called
// directly, so it need not be the desktop's default.
class ControlLooks : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    StartStyleFonts(fontFolder);
    textured = StyleWithImages("", {}, kLooks);
    window = MakeWindow({120, 80}, false);
  }
  void TearDown() override {
    windows.clear();
    textured.reset();
    StopStyleFonts();
    ControlTest::TearDown();
  }

  // The control's look painted alone into a bitmap of its size.
  std::unique_ptr<YBitmap> Painted(YControl& control, bool* answer = nullptr) {
    auto bitmap = std::make_unique<YBitmap>(control.GetEffectiveSize());
    // Painting starts from a known colour, so a pixel that no set touched can be told from a
    // painted one.
    bitmap->Fill(kBackground);
    YDrawerToYBitmap drawer(textured.get(), &control, bitmap.get());
    const bool result = textured->PaintLook(control, drawer);
    if (answer != nullptr) *answer = result;
    return bitmap;
  }
  // The colour the set paints (the style tints the definition's colours).
  // The colour the set paints at the point of a rectangle of the size (the style tints the
  // definition's colours and shades them across the rectangle).
  std::uint32_t ColorOf(YStateImageSet& set, YSize size = {4, 4}, YPoint at = {1, 1}) {
    YBitmap bitmap(size);
    bitmap.Fill(kBackground);
    YDrawerToYBitmap drawer(textured.get(), window, &bitmap);
    // The rectangle's right and bottom are inclusive, hence size minus 1. The enabled state is
    // fixed, so the result is comparable with controls that are painted enabled.
    set.PaintState(*window, drawer, {0, 0, size.width - 1, size.height - 1}, style::kStateEnabled, true);
    return bitmap.GetPixel(at.x, at.y);
  }
  YTexturedLooks& Looks() { return textured->GetLooks(); }
  // The window owns the child. A test that makes several in a loop deletes each one itself, so
  // they do not pile up at (0, 0).
  LogControl* Child(std::int32_t kind, YSize size) {
    LogControl* child = Add(window, "C", {0, 0}, size);
    child->SetControlType(kind);
    return child;
  }

  TemporaryFolder fontFolder;
  std::unique_ptr<YTexturedStyle> textured;
  LogControl* window = nullptr;
};

// Control, display and editor share one set, and edit, value, switcher and selector share another.
// The kind count is passed like a kind and must paint nothing.
TEST_F(ControlLooks, EachWholeRectangleKindPaintsItsOwnSetAndTheEmptyKindsNothing) {
  YTexturedLooks& l = Looks();
  struct Case {
    std::int32_t kind;
    YStateImageSet* set;
  };
  const Case cases[] = {
      {style::kLookEmpty, nullptr},        {style::kLookNoBackground, nullptr},
      {style::kLookStatic, nullptr},       {style::kLookKindCount, nullptr},
      {style::kLookWindow, &l.window.image}, {style::kLookPanel, &l.panel.image},
      {style::kLookControl, &l.control.image}, {style::kLookDisplay, &l.control.image},
      {style::kLookEditor, &l.control.image}, {style::kLookEdit, &l.edit.image},
      {style::kLookMenu, &l.menu.image},   {style::kLookButton, &l.button.image},
      {style::kLookCaptionButton, &l.captionButton.image}, {style::kLookValue, &l.edit.image},
      {style::kLookSwitcher, &l.edit.image}, {style::kLookSelector, &l.edit.image},
      {style::kLookTabSet, &l.tabSet.image}, {style::kLookMenuBar, &l.menuBar.image},
  };
  std::vector<std::uint32_t> distinct;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    LogControl* child = Child(c.kind, {20, 10});
    bool answer = false;
    const auto bitmap = Painted(*child, &answer);
    EXPECT_TRUE(answer);
    // Two points are compared because the style shades a set across its rectangle; ColorOf
    // therefore gets the control's real size and the same point.
    for (const YPoint at : {YPoint{10, 5}, YPoint{3, 3}})
      EXPECT_EQ(bitmap->GetPixel(at.x, at.y), c.set != nullptr ? ColorOf(*c.set, {20, 10}, at) : kBackground);
    delete child;
  }
  // The sets are told apart by their colours.
  for (YStateImageSet* set : {&l.window.image, &l.panel.image, &l.control.image, &l.edit.image, &l.menu.image,
                              &l.button.image, &l.captionButton.image, &l.tabSet.image, &l.menuBar.image})
    distinct.push_back(ColorOf(*set));
  // Sorted first because unique compares neighbours. With two equal colours the loop above could
  // not notice one set painted for the other.
  std::sort(distinct.begin(), distinct.end());
  EXPECT_EQ(std::unique(distinct.begin(), distinct.end()), distinct.end());
}

TEST_F(ControlLooks, WithoutInstalledLooksTheStylePaintsNothingAndAsksForTheContent) {
  YControlLooks* installed = YControlLooks::Get();
  ASSERT_NE(installed, nullptr);
  // Install is static, so taking the looks away reaches beyond this style. They are put back
  // straight after the painting, before the results are checked.
  YControlLooks::Install(nullptr);
  bool answer = false;
  const auto bitmap = Painted(*Child(style::kLookButton, {20, 10}), &answer);
  YControlLooks::Install(installed);
  EXPECT_TRUE(answer);
  EXPECT_EQ(bitmap->GetPixel(10, 5), kBackground);
  // Shows that the button set does paint a colour of its own, so the background found above comes
  // from the missing looks.
  EXPECT_NE(ColorOf(Looks().button.image), kBackground);
}

// n = 1, e = max(1 + 5, min(8, 10) * 15 / 10) = 12.
TEST_F(ControlLooks, AResizableWindowWithASizeGripPaintsTheGripTriangle) {
  struct Case {
    bool sizeable, resizableX, resizableY;
    bool grip;
  };
  // The grip needs kSizeable and at least one resizable direction. Sizeable alone or resizable
  // alone gives none.
  for (const Case& c : {Case{true, true, false, true}, Case{true, false, true, true}, Case{true, false, false, false},
                        Case{false, true, true, false}}) {
    window->SetFlag(flags::kSizeable, c.sizeable);
    window->SetFlag(flags::kResizableX, c.resizableX);
    window->SetFlag(flags::kResizableY, c.resizableY);
    RecordingDrawer drawer;
    textured->PaintLook(*window, drawer);
    std::vector<std::string> triangles;
    for (const std::string& call : drawer.calls)
      if (call.rfind("FillTriangle", 0) == 0) triangles.push_back(call);
    if (!c.grip) {
      EXPECT_TRUE(triangles.empty());
      continue;
    }
    ASSERT_EQ(triangles.size(), 1u);
    // The right angle sits at (117, 77), 2 in from the last column 119 and the last row 79, and
    // both legs are 10 long: 117 - 107 and 77 - 67.
    EXPECT_EQ(triangles[0], "FillTriangle (107,77) (117,77) (117,67) 0xff000000 1");
  }
  // Only windows have one.
  LogControl* child = Child(style::kLookWindow, {40, 40});
  child->SetFlag(flags::kSizeable, true);
  child->SetFlag(flags::kResizableX, true);
  RecordingDrawer drawer;
  textured->PaintLook(*child, drawer);
  for (const std::string& call : drawer.calls) EXPECT_NE(call.rfind("FillTriangle", 0), 0u) << call;
}

TEST_F(ControlLooks, ACheckBoxPaintsItsFaceAndTheMarkOfItsStateAndRefusesAStateOutsideThree) {
  std::int8_t state = 0;
  // The check box shares the variable, so each assignment to state below changes what it paints
  // without a call to the control.
  auto* box = new YCheckBox(window, YString("Box"), YCaptionRef(YString(""), 0), YBoolRef::Shared(&state));
  box->Place({0, 0}, {40, 20});
  // g = 6, b = 2: the mark spans columns (6 - 6 + 4 + 1) / 2 = 2 to 7, rows 7 to 12.
  const std::uint32_t face = ColorOf(Looks().checkBox.image);
  for (const auto& [check, set] : {std::pair{0, &Looks().checkBox.off}, {1, &Looks().checkBox.on},
                                   {2, &Looks().checkBox.grayed}}) {
    state = static_cast<std::int8_t>(check);
    const std::uint32_t mark = ColorOf(*set);
    EXPECT_NE(mark, face);
    const auto bitmap = Painted(*box);
    // Two opposite corners of the mark, then the pixel right of it and the one above it. The rows
    // start at (20 - 6) / 2 = 7.
    EXPECT_EQ(bitmap->GetPixel(2, 7), mark) << check;
    EXPECT_EQ(bitmap->GetPixel(7, 12), mark) << check;
    EXPECT_EQ(bitmap->GetPixel(8, 12), face) << check;
    EXPECT_EQ(bitmap->GetPixel(2, 6), face) << check;
  }
  // Three is past off, on and grayed. The look must throw rather than fall back to one of their
  // marks.
  state = 3;
  ExpectYException([&] { Painted(*box); }, "Invalid checkbox state to get image to.");
}

// The value button (its width as the style widened it) takes the right of the rectangle; the track
// loses its borders of 2 and the pointer (4 wide, kept at 8 high) half its width at each end.
TEST_F(ControlLooks, AOneValueTrackerFillsFromTheStartToItsValueAndPaintsItsPointerOverTheContent) {
  auto* tracker = new YTracker(window, YString("Tracker"), new YDoubleValue(), true);
  tracker->SetEditorFlag(YValueEditor::kTrackerLayout, true);
  tracker->Place({0, 0}, {120, 16});
  const std::uint32_t kValueButton = ColorOf(Looks().tracker.valuebutton);
  const std::uint32_t kTrack = ColorOf(Looks().tracker.image);
  const std::uint32_t kRange = ColorOf(Looks().tracker.selector);
  const std::uint32_t kPointer = ColorOf(Looks().tracker.pointer);
  const std::int32_t buttonWidth = Looks().tracker.valuebutton.GetNormalSize().width;
  ASSERT_GT(buttonWidth, 0);
  ASSERT_LT(buttonWidth * 1.3, 100);
  // The button covers columns 119 - buttonWidth to 119. The tracker's part ends one column further
  // left, and its border of 2 comes off that.
  const std::int32_t trackRight = 119 - buttonWidth - 1 - 2;
  const std::int32_t start = 4;
  const std::int32_t end = trackRight - 2;
  for (const double value : {0.0, 0.25, 1.0}) {
    SCOPED_TRACE(value);
    tracker->GetValue()->SetNormalized(value);
    bool answer = true;
    const auto bitmap = Painted(*tracker, &answer);
    // The tracker answers false, in contrast to the vertical tracker and the progress bar below,
    // because its pointer goes over the content.
    EXPECT_FALSE(answer);
    // The travel is cut to whole pixels. With a button 30 wide, trackRight would be 86 and end 84,
    // so 0.25 would give 4 + trunc(79 x 0.25) = 23.
    const std::int32_t hi = start + static_cast<std::int32_t>((end - start - 1) * value);
    EXPECT_EQ(bitmap->GetPixel(119, 8), kValueButton);
    EXPECT_EQ(bitmap->GetPixel(119 - buttonWidth, 8), kValueButton);
    // The track, 4 high, centred: rows 6 to 9; the range from its left to hi, the rest track.
    EXPECT_EQ(bitmap->GetPixel(trackRight, 7), kTrack);
    EXPECT_EQ(bitmap->GetPixel(trackRight + 1, 7), kBackground);
    // hi + 3 is clear of the pointer, which ends at hi + 1, and at value 1 it is exactly
    // trackRight, the last column of the track.
    EXPECT_EQ(bitmap->GetPixel(hi + 3, 9), kTrack);
    EXPECT_EQ(bitmap->GetPixel(hi + 3, 10), kBackground);
    // At value 0 hi is 4 and the pointer covers columns 2 to 5, so column 2 shows the pointer
    // instead of the range.
    if (hi > 5) {
      EXPECT_EQ(bitmap->GetPixel(2, 7), kRange);
    }
    // The pointer, rows 4 to 11, columns hi - 2 to hi + 1.
    EXPECT_EQ(bitmap->GetPixel(hi - 2, 4), kPointer);
    EXPECT_EQ(bitmap->GetPixel(hi + 1, 11), kPointer);
    EXPECT_NE(bitmap->GetPixel(hi + 2, 7), kPointer);
    EXPECT_NE(bitmap->GetPixel(hi - 2, 3), kPointer);
  }
  // The button needs 1.3 times its width.
  tracker->GetValue()->SetNormalized(0.0);
  // The smallest width that fits the button, and one less. The value is 0 here to keep the pointer
  // at the left, away from the checked pixels.
  for (const std::int32_t width : {static_cast<std::int32_t>(std::ceil(buttonWidth * 1.3)),
                                   static_cast<std::int32_t>(std::ceil(buttonWidth * 1.3)) - 1}) {
    SCOPED_TRACE(width);
    const bool fits = width >= buttonWidth * 1.3;
    tracker->Place({0, 0}, {width, 16});
    const auto bitmap = Painted(*tracker);
    // Without the button the track runs to the right end: the last two columns are its border and
    // show the background, and width - 3 is the last column of the track.
    EXPECT_EQ(bitmap->GetPixel(width - 1, 8), fits ? kValueButton : kBackground);
    EXPECT_EQ(bitmap->GetPixel(width - 3, 7), fits ? kValueButton : kTrack);
  }
}

TEST_F(ControlLooks, AVerticalTrackerWithoutValueShowsItsWholeRangeAndAProgressBarNoPointer) {
  auto* vertical = new YVerticalTracker(window, YString("V"), nullptr, false);
  vertical->Place({0, 0}, {10, 40});
  vertical->SetValue(nullptr, false);
  const std::uint32_t kRange = ColorOf(Looks().vtracker.selector);
  const std::uint32_t kPointer = ColorOf(Looks().progressBar.pointer);
  bool answer = false;
  const auto whole = Painted(*vertical, &answer);
  EXPECT_TRUE(answer);
  for (const std::int32_t y : {0, 20, 39}) EXPECT_EQ(whole->GetPixel(5, y), kRange) << y;

  LogControl* progress = Child(style::kLookProgressBar, {40, 10});
  const auto bar = Painted(*progress, &answer);
  EXPECT_TRUE(answer);
  // A pointer 8 high, centred in 10 rows, would start at row 1. The whole row is searched, so its
  // horizontal position does not matter.
  for (std::int32_t x = 0; x < 40; ++x) EXPECT_NE(bar->GetPixel(x, 1), kPointer) << x;
}

TEST_F(ControlLooks, TextInversionFollowsThePaintedStateOrTheParentAndSparesControlsThatTakeTheParentsState) {
  textured = StyleWithImages("", {}, "<button><image><normal inversion='Inverted'/></image></button>");
  LogControl* button = Child(style::kLookButton, {20, 10});
  textured->UpdateTextInversion(*button);
  EXPECT_TRUE(button->HasInvertedText());

  LogControl* label = Add(button, "L", {0, 0}, {10, 10});
  label->SetControlType(style::kLookStatic);
  textured->UpdateTextInversion(*label);
  EXPECT_TRUE(label->HasInvertedText());
  // The parent's flag is changed by hand, without touching its look, to show that the static label
  // reads the parent and not a set.
  button->SetInvertedText(false);
  textured->UpdateTextInversion(*label);
  EXPECT_FALSE(label->HasInvertedText());

  // Same kind as the button that became inverted above; the flag alone keeps the update from
  // inverting it.
  LogControl* follower = Child(style::kLookButton, {20, 10});
  follower->SetFlag(flags::kInheritsEnabled, true);
  textured->UpdateTextInversion(*follower);
  EXPECT_FALSE(follower->HasInvertedText());
}

// The nearest panel-like ancestor picks the variant; a plain control between them does not count.
TEST_F(ControlLooks, AKnobTakesTheVariantOfTheNearestContainerKind) {
  YTexturedLooks& looks = Looks();
  // The variant pointers are set by hand, as kLooks defines no knobs. Index 0 belongs to control,
  // 1 to display and 2 to editor; panel and edit have no variant and take the general looks.
  for (std::size_t i = 0; i < 3; ++i) {
    looks.knobLooks[i] = &looks.knobVariants[i];
    looks.rotatorLooks[i] = &looks.rotatorVariants[i];
  }
  struct Case {
    std::int32_t containerKind;
    YKnobLook* knob;
    YKnobLook* rotator;
  };
  const Case cases[] = {{style::kLookControl, &looks.knobVariants[0], &looks.rotatorVariants[0]},
                        {style::kLookDisplay, &looks.knobVariants[1], &looks.rotatorVariants[1]},
                        {style::kLookEditor, &looks.knobVariants[2], &looks.rotatorVariants[2]},
                        {style::kLookPanel, &looks.knob, &looks.rotator},
                        {style::kLookEdit, &looks.knob, &looks.rotator}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.containerKind);
    LogControl* container = Child(c.containerKind, {40, 40});
    LogControl* between = Add(container, "B", {0, 0}, {40, 40});
    // The button between container and knob would be the nearest ancestor if every kind counted.
    between->SetControlType(style::kLookButton);
    LogControl* knob = Add(between, "K", {0, 0}, {40, 40});
    EXPECT_EQ(YStandardControlLooks::GetNearestContainerKind(*knob), c.containerKind);
    EXPECT_EQ(&YStandardControlLooks::ChooseKnobLook(looks, *knob, false), c.knob);
    EXPECT_EQ(&YStandardControlLooks::ChooseKnobLook(looks, *knob, true), c.rotator);
    delete container;
  }
}

// A 20 x 20 body in a 40 x 40 knob: k = 20, the square from 10 to 29, centre (19, 19). The pointer of
// 4 x 4 sits R(trunc(cos t * -10) * 0.5) and R(trunc(sin t * -10) * 0.5) off the centre: (-4, 4) at 0
// (t = -pi / 4, lower left) and (4, 4) at 1 (t = 5 pi / 4, lower right).
TEST_F(ControlLooks, AKnobPointerLiesOnTheCircleAtTheLowerLeftForZeroAndTheLowerRightForOne) {
  const std::vector<SmallResource> images = {{"body", TGABytes(20, 20, 0xFF204060), false},
                                             {"pointer", TGABytes(4, 4, 0xFFFF2020), false}};
  textured = StyleWithImages("", images,
                             kLooks + "<knob enablepointer='1'><image><normal><image id='body'/></normal></image>"
                                      "<selector><normal><image id='pointer'/></normal></selector></knob>");
  auto* knob = new YKnob(window, YString("Knob"), new YDoubleValue(), true);
  knob->Place({0, 0}, {40, 40});
  // left is the pointer's first column: 19 - 4 - 2 = 13 and 19 + 4 - 2 = 21. Its first row is 19 +
  // 4 - 2 = 21 in both cases, as both ends of the scale are at the same height.
  for (const auto& [value, left] : {std::pair{0.0, 13}, {1.0, 21}}) {
    SCOPED_TRACE(value);
    knob->GetValue()->SetNormalized(value);
    const auto bitmap = Painted(*knob);
    const std::uint32_t pointer = bitmap->GetPixel(left + 1, 22);
    EXPECT_EQ(YColor::FromARGB(pointer).r, 0xFF);
    EXPECT_EQ(bitmap->GetPixel(left, 21), pointer);
    EXPECT_EQ(bitmap->GetPixel(left + 3, 24), pointer);
    EXPECT_NE(bitmap->GetPixel(left + 4, 22), pointer);
    EXPECT_NE(bitmap->GetPixel(left, 20), pointer);
    // The body fills the square.
    EXPECT_NE(bitmap->GetPixel(19, 12), kBackground);
    EXPECT_EQ(bitmap->GetPixel(9, 12), kBackground);
  }
}

}  // namespace

namespace {

TEST_F(ControlLooks, AProgressBarFillsToItsFractionAndKeepsAFractionOutsideTheRangeOnTheTrack) {
  auto* bar = new YProgressBar(window);
  bar->Place({0, 0}, {40, 10});
  // Read at the bar's own size and on row 5, the row checked below, because a set's shade depends
  // on the place in the rectangle.
  const std::uint32_t kTrack = ColorOf(Looks().progressBar.image, {40, 10}, {20, 5});
  const std::uint32_t kRange = ColorOf(Looks().progressBar.selector, {40, 10}, {20, 5});
  struct Case {
    double progress;
    std::int32_t lastFilled;
  };
  // The pointer's half width and the value border narrow the travel to 3 to 36; the range starts at
  // 0's position, 3, and 25 of 100 ends at 3 + trunc(32 x 0.25) = 11. Fractions outside 0 to 1 stay
  // on the track.
  for (const Case& c : {Case{25.0, 11}, Case{0.0, 3}, Case{250.0, 35}, Case{-50.0, 3}}) {
    SCOPED_TRACE(c.progress);
    // Progress is given in percent: 250 is held at 3 + 32 = 35 and -50 at 3.
    bar->SetProgress(c.progress);
    bool answer = false;
    const auto bitmap = Painted(*bar, &answer);
    EXPECT_TRUE(answer);
    EXPECT_EQ(bitmap->GetPixel(2, 5), kTrack);
    EXPECT_EQ(bitmap->GetPixel(3, 5), kRange);
    EXPECT_EQ(bitmap->GetPixel(c.lastFilled, 5), kRange);
    EXPECT_EQ(bitmap->GetPixel(c.lastFilled + 1, 5), kTrack);
  }
}

}  // namespace

namespace {

TEST_F(ControlLooks, KnobTextsWidenTheSizeToTheLabelAndGiveTheFontAndCaseBack) {
  auto* knob = new YKnob(window, YString("K"), nullptr, false);
  knob->Place({0, 0}, {60, 60});
  // Set so that a font or case flag left changed by the measuring shows in the last two checks.
  knob->SetFont(3);
  knob->SetFlag(flags::kUpperCase, true);
  const YFont* labelFont = textured->GetFont(Looks().knob.fontlabel, nullptr, 0);
  ASSERT_NE(labelFont, nullptr);
  struct Case {
    const char* label;
    YSize given;
  };
  for (const Case& c : {Case{"Gain", {0, 0}}, Case{"Threshold and ratio", {0, 0}}, Case{"Gain", {500, 300}}}) {
    SCOPED_TRACE(c.label);
    knob->SetLabel(YCaptionRef(c.label, 0));
    // Both are passed by reference: they go in as the size so far and come out widened where the
    // label needs it.
    std::int32_t width = c.given.width;
    std::int32_t height = c.given.height;
    textured->MeasureKnobTexts(*knob, width, height);
    // Measured from the label as written, not in upper case, although the knob has that flag.
    const YSize text = const_cast<YFont*>(labelFont)->GetTextExtent(YString::Literal(c.label));
    // 500 x 300 is already larger than the text and must come back unchanged; 0 x 0 has to grow.
    if (c.given.width > text.width) {
      EXPECT_EQ(width, c.given.width);
      EXPECT_EQ(height, c.given.height);
    } else {
      // The text and the caption's small borders.
      EXPECT_GE(width, text.width);
      EXPECT_LE(width, text.width + 8);
      EXPECT_GE(height, text.height);
    }
    EXPECT_EQ(knob->GetFontIndex(), 3);
    EXPECT_TRUE(knob->HasFlag(flags::kUpperCase));
  }
}

}  // namespace

}  // namespace control_looks_test

/*
 * Paints state image sets into a recording drawer and compares the recorded calls, kept as text,
 * with expected strings. A set is read from XML, the draw state bits choose one of its states and
 * an alpha, and that state supplies the first image that fits the rectangle, a shape, or both.
 * Rectangles are inclusive, so {0, 0, 59, 9} is 60 by 10. Other tests follow the cache of
 * colourised copies, the linked knob values and the inversion of text.
 */
#include <numbers>

#include "StateImageFixtures.h"
#include "gui/styles/YStateImageSet.h"
#include "support/RecordingDrawer.h"

namespace {

class StatePainter : public StyleFonts {};

std::unique_ptr<YStateImageSet> ReadSetFrom(YStyle& style, const std::string& xml) {
  auto set = std::make_unique<YStateImageSet>();
  auto node = Node(xml);
  set->Read(*node, style, 0);
  return set;
}

TEST_F(StatePainter, TheStateFollowsTheDefinedStatesAndTheAlphaTheDrawStateBits) {
  auto style = StyleWithImages("", {});
  auto set = ReadSetFrom(*style,
                         "<set normalalpha='1' Focusedalpha='2' HLalpha='3' FocusedHLalpha='4' Clickedalpha='5' "
                         "ClickedHLalpha='6' Disabledalpha='7'><normal/><focused/></set>");
  constexpr std::int32_t N = YStateImageSet::kNormal;
  constexpr std::int32_t F = YStateImageSet::kFocused;
  // Bits: 1 enabled, 2 focused, 4 highlighted, 8 clicked.
  const std::int32_t expectedState[16] = {N, N, N, F, N, N, N, F, N, N, N, F, N, N, N, F};
  const std::uint8_t expectedAlpha[16] = {7, 1, 7, 2, 7, 3, 7, 4, 7, 5, 7, 5, 7, 6, 7, 6};
  for (std::uint8_t d = 0; d < 16; ++d) {
    std::uint8_t alpha = 0;
    EXPECT_EQ(set->ChooseState(d, alpha), expectedState[d]) << int{d};
    EXPECT_EQ(alpha, expectedAlpha[d]) << int{d};
  }
  auto full = ReadSetFrom(*style, "<set><normal/><hl/><focusedhl/><clicked/><clickedhl/><disabled/></set>");
  // This set has no focused state, so d = 3 falls to normal, while d = 7 finds focusedhl at 3. A
  // missing enabled bit wins over the other bits and gives 6.
  const std::int32_t fullState[16] = {6, 0, 6, 0, 6, 2, 6, 3, 6, 4, 6, 4, 6, 5, 6, 5};
  for (std::uint8_t d = 0; d < 16; ++d) {
    std::uint8_t alpha = 0;
    EXPECT_EQ(full->ChooseState(d, alpha), fullState[d]) << int{d};
  }
}

TEST_F(StatePainter, TheFirstImageThatFitsIsDrawnAndWithoutOneOnlyTheShape) {
  auto style = StyleWithImages("", {{"img", TGABytes(4, 4, 0xFF808080), false}});
  auto set = ReadSetFrom(*style,
                         "<set><normal><image id='img' minw='100'/><image id='img' minw='50'/>"
                         "<image id='img' minw='0'/></normal>"
                         "<hl color='FF0000' gradient='0'><image id='img' minw='100'/><image id='img' minw='80'/></hl></set>");
  const YStateImage& normal = set->states[0];
  // 60 pixels are too few for minw 100 but enough for 50; 49 pixels just miss 50 and reach the
  // last image.
  EXPECT_EQ(normal.ChooseImage({0, 0, 59, 9}), &normal.images[1]);
  EXPECT_EQ(normal.ChooseImage({0, 0, 48, 9}), &normal.images[2]);
  FakeStyledControl control;
  RecordingDrawer drawer;
  // Neither hl image fits into 60 pixels, so the single call is the shape's fill. The local
  // variable style does not hide the scope style, because variables are ignored when a name before
  // :: is looked up.
  set->PaintState(control, drawer, {0, 0, 59, 9}, style::kStateEnabled | style::kStateHighlighted, true);
  ASSERT_EQ(drawer.calls.size(), 1u);
  EXPECT_EQ(drawer.calls[0], "FillRectangle (0,0,59,9) 0xffff0000 1");
}

TEST_F(StatePainter, ColourisedCopiesAreKeptMostRecentFirstUpToThirtyThree) {
  auto style = StyleWithImages("", {{"img", TGABytes(2, 2, 0xFFC8C8C8), false}});
  auto set = ReadSetFrom(*style, "<set><normal changecolorbycolorize='255'><image id='img'/></normal></set>");
  YSlicedImage& image = set->states[0].images.First();
  FakeStyledControl control;
  RecordingDrawer drawer;
  const auto paint = [&](std::uint32_t colorize) {
    control.colorize = colorize;
    set->PaintState(control, drawer, {0, 0, 9, 9}, style::kStateEnabled, true);
  };
  // Colours 1 to 33 fill the cache exactly, with 33 at the front and 1 at the back.
  for (std::uint32_t i = 1; i <= 33; ++i) paint(0xFF000000 | i);
  EXPECT_EQ(image.cache.GetCount(), 33);
  // A hit moves the copy from the back to the front and adds none.
  paint(0xFF000001);
  EXPECT_EQ(image.cache.GetKey(0), 0xFF000001u);
  EXPECT_EQ(image.cache.GetCount(), 33);
  // The least recently used is now colour 2.
  paint(0xFF000022);
  EXPECT_EQ(image.cache.GetCount(), 33);
  EXPECT_EQ(image.cache.GetKey(0), 0xFF000022u);
  for (std::int32_t i = 0; i < image.cache.GetCount(); ++i) EXPECT_NE(image.cache.GetKey(i), 0xFF000002u);
  // Transparent colorize colours draw the image itself.
  paint(0x00FF0000);
  EXPECT_EQ(image.cache.GetKey(0), 0xFF000022u);

  // The copy is tinted: pure red at full weight on a grey of 200.
  paint(0xFFFF0000);
  YBitmap* red = image.cache.Find(0xFFFF0000);
  ASSERT_NE(red, nullptr);
  EXPECT_EQ(red->GetPixel(0, 0), 0xFFFF0000u);
  // Tinting changes the cached copy only; the source must keep its grey for the next colour.
  EXPECT_EQ(image.bitmap.GetPixel(0, 0), 0xFFC8C8C8u);
}

// One paint of a linked state. The call is the first text the drawer records, with target and
// source rectangles before any angles.
struct KnobRow {
  const char* name;
  bool arc;
  bool rotation;
  double origin;
  double value;
  const char* call;
};

TEST_F(StatePainter, KnobStatesPickFramesSweepArcsAndTurn) {
  auto style = StyleWithImages("", {{"strip", TGABytes(20, 100, 0xFF808080), false}});
  // The sweep starts at b and spans 2 pi - 2 * b = 1.5 pi. The part arc runs from b + 0.25 * 1.5
  // pi = 1.9635 to b + 0.5 * 1.5 pi = 3.14159. The turn at 0.5 is half the sweep, 2.35619,
  // recorded as negative.
  const double b = 0.25 * std::numbers::pi;
  // The 20 by 100 strip holds five square frames. Value 0.5 shows the third, rows 40 to 59, and
  // values beyond either end stop at the first or last frame. Turning takes the whole bitmap
  // instead of a frame.
  const KnobRow rows[] = {
      {"frame", false, false, 0, 0.5, "StretchBlt (0,0,39,39) (0,40,19,59) 0xff 1"},
      {"last frame", false, false, 0, 1.0, "StretchBlt (0,0,39,39) (0,80,19,99) 0xff 1"},
      {"beyond the strip", false, false, 0, 7.0, "StretchBlt (0,0,39,39) (0,80,19,99) 0xff 1"},
      {"below the strip", false, false, 0, -3.0, "StretchBlt (0,0,39,39) (0,0,19,19) 0xff 1"},
      {"whole arc", true, false, 0, 1.0, "StretchBlt (0,0,39,39) (0,80,19,99) 0xff 1"},
      {"part arc", true, false, 0.25, 0.5, "StretchBltArc (0,0,39,39) (0,40,19,59) 1.9635 3.14159 0xff 1"},
      {"turned", false, true, 0, 0.5, "RotatedBlt (0,0,39,39) (0,0,19,99) -2.35619 0xff 1"},
  };
  for (const KnobRow& row : rows) {
    SCOPED_TRACE(row.name);
    auto set = ReadSetFrom(*style, "<set><normal><image id='strip'/></normal></set>");
    YStateImage& state = set->states[0];
    double value = row.value;
    double origin = row.origin;
    // The state keeps pointers, so both locals must stay alive until PaintState has run.
    state.valueLink = &value;
    state.originLink = &origin;
    state.arc = row.arc;
    state.rotation = row.rotation;
    state.baseAngle = b;
    FakeStyledControl control;
    RecordingDrawer drawer;
    set->PaintState(control, drawer, {0, 0, 39, 39}, style::kStateEnabled, true);
    ASSERT_FALSE(drawer.calls.empty());
    EXPECT_EQ(drawer.calls[0], row.call);
  }
}

TEST_F(StatePainter, ABitmapNotFilledIsFittedAtItsSizeAndAnOpaqueCopyShapeStaysCopy) {
  auto style = StyleWithImages("", {{"img", TGABytes(8, 4, 0xFF808080), false}});
  auto set = ReadSetFrom(*style,
                         "<set alpha='127' Focusedalpha='128'><normal op='Copy' color='FF000080' rectanglecolor='00FF00' "
                         "gradient='0'><image id='img'/></normal></set>");
  FakeStyledControl control;
  RecordingDrawer drawer;
  // The focused state is undefined, so the normal one is painted with Focusedalpha 128. With false
  // as the last argument the 8 by 4 bitmap is centred unstretched: (20 - 8) / 2 = 6 and (10 - 4) /
  // 2 = 3.
  set->PaintState(control, drawer, {0, 0, 19, 9}, style::kStateEnabled | style::kStateFocused, false);
  // Image opacity (128 * 128) >> 8; shape alphas ((a + 1) * 128) >> 8, the Copy kept only opaque.
  ASSERT_GE(drawer.calls.size(), 2u);
  EXPECT_EQ(drawer.calls[0], "BitBltByValue (6,3,13,6) (0,0) 0x40 12");
  bool copiedFrame = false;
  bool blendedFill = false;
  for (const std::string& call : drawer.calls) {
    // The opaque frame drops to (256 * 128) >> 8 = 0x80, so it must no longer be recorded with the
    // Copy op 12. The fill starts at 0x80 and gets (129 * 128) >> 8 = 0x40, blended with op 1.
    copiedFrame = copiedFrame || call.find("0x8000ff00 12") != std::string::npos;
    blendedFill = blendedFill || (call.find("FillRectangle") == 0 && call.find("0x40ff0000 1") != std::string::npos);
  }
  EXPECT_FALSE(copiedFrame);
  EXPECT_TRUE(blendedFill);
}

TEST_F(StatePainter, TheShapeIsMovedInsetTintedAndGivenItsGradientColour) {
  auto style = StyleWithImages("", {});
  auto set = ReadSetFrom(*style,
                         "<set><normal changecolorbycolorize='255' color='C86432' gradient='300' rectangleborderx='2' "
                         "rectanglebordery='1' rectangleofsx='3' gradienttype='Vertical'/></set>");
  FakeStyledControl control;
  RecordingDrawer drawer;
  set->PaintState(control, drawer, {0, 0, 19, 9}, style::kStateEnabled, true);
  // Largest channel 200 from 128 on goes down by 300 & 255 = 44: 156, the others in proportion.
  ASSERT_FALSE(drawer.calls.empty());
  // Borders 2 and 1 with offset 3 move the left edge to 0 + 2 + 3 = 5 and the right one to 19 - 2
  // + 3 = 20. The second colour scales 100 and 50 by 156 / 200 to 78 and 39, or 0x4e and 0x27.
  EXPECT_EQ(drawer.calls[0], "FillRectangleGradient (5,1,20,8) 0xffc86432 0xff9c4e27 2 1");
  std::uint32_t fill = 0;
  std::uint32_t frame = 0;
  control.colorize = 0xFF0000FF;
  set->states[0].GetShapeColors(control, fill, frame);
  // Full brightness with a tint of value 255 takes the value to 255; hue 170 gives green 3.
  EXPECT_EQ(fill, 0xFF0003FFu);
  EXPECT_EQ(frame, 0u);
}

TEST_F(StatePainter, TextInversionFollowsTheStateAndTheClickedFlip) {
  auto style = StyleWithImages("AutoColorInvertPhysical=\"0\"", {}, "<button><image invertclicked='1'/></button>");
  struct Row {
    const char* attributes;
    bool parentFlag;
    bool flag;
    bool byParent;
  } rows[] = {
      {"inversion='Not inverted'", true, false, false},
      {"inversion='Inverted'", false, true, false},
      {"inversion='By the parent'", true, true, true},
      {"inversion='By the parent'", false, false, true},
      {"color='808080'", false, true, false},
      {"color='7F7F7F'", false, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.attributes);
    auto set = ReadSetFrom(*style, std::string("<set><normal ") + row.attributes + "/></set>");
    FakeStyledControl parent;
    parent.invertedText = row.parentFlag;
    FakeStyledControl control;
    control.parent = &parent;
    // Starting from the opposite value proves that the call writes the flag.
    control.invertedText = !row.flag;
    // The result tells whether the parent decided. A state without an inversion word goes by its
    // colour, and the step lies between 0x7F and 0x80.
    EXPECT_EQ(style->ApplyTextInversion(set->states[0], control), row.byParent);
    EXPECT_EQ(control.invertedText, row.flag);
  }
  FakeStyledControl button;
  button.lookKind = style::kLookButton;
  EXPECT_FALSE(style->IsTextInverted(button, style::kStateEnabled));
  EXPECT_TRUE(style->IsTextInverted(button, style::kStateEnabled | style::kStateClicked));
  button.invertsColors = true;
  // With invertsColors set, the click no longer makes the text count as inverted.
  EXPECT_FALSE(style->IsTextInverted(button, style::kStateEnabled | style::kStateClicked));
}

}  // namespace

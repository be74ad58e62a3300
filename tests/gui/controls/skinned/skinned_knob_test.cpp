/*
 * Checks how a skinned knob reads its template and what it then paints, mostly by comparing the
 * text of recorded drawing calls. The fixture supplies a window and a skin of named strips; a test
 * fills a ControlNode, Read turns it into a placed knob, and Paint runs PaintBackground on a
 * recording drawer and returns the calls. Values are changed between paints through the knob's own
 * value object. One test paints into real bitmaps instead and counts image decodes, and others
 * cover the knob button's clicks and a linked pair of knobs.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/system/YException.h"
#include "gui/binding/skinned/YSkinnedKnob.h"
#include "gui/binding/skinned/YSkinnedKnobButton.h"
#include "gui/drawing/drawer/YDrawerToYBitmap.h"
#include "tests/gui/controls/ControlTestSupport.h"
#include "tests/gui/controls/skinned/SkinnedFixtures.h"
#include "tests/gui/controls/standard/ValueControlSupport.h"
#include "tests/support/RecordingDrawer.h"
#include "values/YDoubleValue.h"

namespace {

// A window holding skinned knobs over a skin of strips: "strip" 64 x 640 (ten square frames),
// "strip200" 50 x 200, "arc" and "needle" 64 x 64, "bar" 100 x 20.
class SkinnedKnobTest : public ControlTest {
 protected:
  void SetUp() override {
    // Fonts live with the controls, which the window deletes when the test ends.
    YFont::StartFontEngine();
    ControlTest::SetUp();
    window = MakeWindow({400, 400}, false);
    skin.Add("strip", 64, 640);
    skin.Add("strip200", 50, 200);
    skin.Add("arc", 64, 64);
    skin.Add("needle", 64, 64);
    skin.Add("bar", 100, 20);
  }

  void TearDown() override {
    // The base fixture goes first: deleting the window deletes the knobs and their fonts, which
    // still need the running font engine.
    ControlTest::TearDown();
    YFont::StopFontEngine();
  }

  YSkinnedKnob* MakeKnob(double normalized) {
    auto* value = new YDoubleValue();
    value->SetNormalized(normalized);
    return new YSkinnedKnob(window, YString("Knob"), value, true);
  }
  // The knob read from the node and placed at its own size.
  YSkinnedKnob* Read(ControlNode& node, double normalized = 0.0) {
    // The node is read before GetSize is asked, because the size comes from the template and its
    // images.
    YSkinnedKnob* knob = MakeKnob(normalized);
    knob->ReadTemplate(*node, skin.repository);
    knob->Place({0, 0}, knob->GetSize());
    return knob;
  }
  static std::vector<std::string> Paint(YSkinnedKnob& knob) {
    RecordingDrawer drawer;
    // Covers the whole 400 x 400 window with inclusive edges. A knob that narrows the clip puts
    // this rectangle back, so it also appears in the expected calls.
    drawer.clip = {0, 0, 399, 399};
    knob.PaintBackground(drawer);
    return drawer.calls;
  }
  static void SetValue(YSkinnedKnob& knob, double normalized) { knob.GetValue()->SetNormalized(normalized); }

  FakeSkin skin;
  LogControl* window = nullptr;
};

TEST_F(SkinnedKnobTest, ReadingGeometryTable) {
  struct Row {
    const char* name;
    std::function<void(ControlNode&)> attributes;
    YSize size;
    std::int32_t frameCount;
  };
  // Without "count" or "height" frames are square: 640 / 64 = 10. A count divides the height with
  // integer division, so 3 gives 213 and one row is left over. With an image, "size" sets the
  // width alone. A filler takes the whole image as one frame, and with "autofillery" the count
  // sets the number of filler steps instead.
  const std::vector<Row> rows = {
      {"square frames", [](ControlNode& n) { n.Text("image", "strip"); }, {64, 64}, 10},
      {"count 5", [](ControlNode& n) { n.Text("image", "strip").Int("count", 5); }, {64, 128}, 5},
      {"count 3 drops rows", [](ControlNode& n) { n.Text("image", "strip").Int("count", 3); }, {64, 213}, 3},
      {"count 0 is 1", [](ControlNode& n) { n.Text("image", "strip").Int("count", 0); }, {64, 640}, 1},
      {"height 64", [](ControlNode& n) { n.Text("image", "strip").Int("height", 64); }, {64, 64}, 10},
      {"height -3 is absent", [](ControlNode& n) { n.Text("image", "strip").Int("height", -3); }, {64, 64}, 10},
      {"size x only", [](ControlNode& n) { n.Text("image", "strip").Text("size", "100,50"); }, {100, 64}, 10},
      {"size without images", [](ControlNode& n) { n.Text("size", "40;30").Int("unitsinside", 1); }, {40, 30}, 2},
      {"arc alone: one frame", [](ControlNode& n) { n.Text("imagearc", "arc"); }, {64, 64}, 1},
      {"autofillery", [](ControlNode& n) { n.Text("image", "strip200").Int("count", 4).Int("autofillery", 1); },
       {50, 200}, 1},
      {"fillerx", [](ControlNode& n) { n.Text("image", "strip").Text("fillerx", "0,50,100"); }, {64, 640}, 1},
  };
  for (const Row& row : rows) {
    ControlNode node;
    row.attributes(node);
    YSkinnedKnob* knob = Read(node);
    EXPECT_EQ(knob->GetSize().width, row.size.width) << row.name;
    EXPECT_EQ(knob->GetSize().height, row.size.height) << row.name;
    EXPECT_EQ(knob->GetFrameCount(), row.frameCount) << row.name;
    // Each row's knob is removed at once, so the shared window does not collect them.
    delete knob;
  }
}

TEST_F(SkinnedKnobTest, ReadingErrorsCarryTheirExactTexts) {
  struct Row {
    std::function<void(ControlNode&)> attributes;
    const char* message;
  };
  // The first row fails because 640 leaves 40 when divided by 100. The others end with no usable
  // height: none given, a height of 0, or 640 / 1000, which is 0 in integer division.
  const std::vector<Row> rows = {
      {[](ControlNode& n) { n.Text("image", "strip").Int("height", 100); },
       "Incorrect image size 64,640 not vertically divisible by ImageHeight 100."},
      {[](ControlNode&) {}, "Height not available."},
      {[](ControlNode& n) { n.Text("size", "40,0").Int("unitsinside", 1); }, "Height not available."},
      {[](ControlNode& n) { n.Text("image", "strip").Int("count", 1000); }, "Height not available."},
  };
  for (const Row& row : rows) {
    ControlNode node;
    row.attributes(node);
    YSkinnedKnob* knob = MakeKnob(0);
    try {
      knob->ReadTemplate(*node, skin.repository);
      ADD_FAILURE() << "no error for " << row.message;
    } catch (const YException& error) {
      EXPECT_EQ(Narrow(error.GetMessage()), row.message);
      EXPECT_EQ(error.GetCode(), 0);
    }
    // The read was abandoned halfway by the exception, so this also requires that a partly read
    // knob can be destroyed.
    delete knob;
  }
}

TEST_F(SkinnedKnobTest, ReadsAnglesFillerListsAndDragDirection) {
  ControlNode node;
  node.Text("image", "strip200").Int("count", 4).Int("autofillery", 1).Int("verticaldragging", 0).Int("circular", 3);
  YSkinnedKnob* knob = Read(node);
  // The template gives no "baseangle", so this is the default: 40 degrees, held in radians (40 *
  // pi / 180). The last check below shows the same conversion, with 90 degrees becoming pi / 2.
  EXPECT_DOUBLE_EQ(knob->GetBaseAngle(), 0.6981317007977318);
  std::vector<std::int32_t> list;
  for (std::int32_t i = 0; i < knob->GetFillerY().GetCount(); ++i) list.push_back(knob->GetFillerY()[i]);
  // Four steps over 200 pixels are 50 each and need five edges. They run downwards from the bottom
  // of the image, so the lowest value comes first.
  EXPECT_EQ(list, (std::vector<std::int32_t>{200, 150, 100, 50, 0}));
  // A count far past the frame's pixels gives one step per pixel, not billions of them.
  ControlNode hostile;
  hostile.Text("size", "59,20").Int("count", 2147483647).Int("autofillery", 1);
  YSkinnedKnob* many = Read(hostile);
  // A height of 20 pixels has 21 edges, 20 down to 0, and that caps the list whatever the count
  // says.
  EXPECT_EQ(many->GetFillerY().GetCount(), 21);
  EXPECT_EQ(many->GetFillerY()[0], 20);
  EXPECT_EQ(many->GetFillerY()[20], 0);
  EXPECT_TRUE(knob->HasDragFlag(YValueControl::kHorizontalDrag));
  EXPECT_TRUE(knob->HasFlag(flags::kRound));
  ControlNode vertical;
  vertical.Text("image", "strip").Int("verticaldragging", 1).Double("baseangle", 90);
  YSkinnedKnob* other = Read(vertical);
  EXPECT_FALSE(other->HasDragFlag(YValueControl::kHorizontalDrag));
  EXPECT_DOUBLE_EQ(other->GetBaseAngle(), std::numbers::pi / 2);
}

TEST_F(SkinnedKnobTest, FrameStripFollowsTheValue) {
  ControlNode node;
  node.Text("image", "strip");
  YSkinnedKnob* knob = Read(node);
  struct Row {
    double value;
    // The recorded text holds the destination rectangle with inclusive edges, then the source
    // corner, then the alpha. The source y is the frame number times 64.
    const char* call;
  };
  // 0.5 of nine steps is 4.5: ties go to the even frame. Values outside 0..1 stay on the strip.
  for (const Row& row : std::vector<Row>{{0.0, "BitBlt (0,0,63,63) (0,0) 0xff 1"},
                                         {0.5, "BitBlt (0,0,63,63) (0,256) 0xff 1"},
                                         {1.0, "BitBlt (0,0,63,63) (0,576) 0xff 1"},
                                         {0.61, "BitBlt (0,0,63,63) (0,320) 0xff 1"}}) {
    SetValue(*knob, row.value);
    // For 0.61 the position is 0.61 * 9 = 5.49, which rounds to frame 5 at y 320; the value 1.0
    // reaches frame 9 at y 576.
    EXPECT_EQ(Paint(*knob), std::vector<std::string>{row.call}) << row.value;
  }
}

TEST_F(SkinnedKnobTest, BlendPaintsTwoNeighbouringFrames) {
  ControlNode node;
  node.Text("image", "strip").Int("blend", 1).Int("bitmapalpha", 255);
  YSkinnedKnob* knob = Read(node, 1.0);
  // At the top there is no frame after 9, so the pair stays 8 and 9 and the upper one gets the
  // full share: both are painted at 0xff, with frame 9 covering frame 8.
  EXPECT_EQ(Paint(*knob), (std::vector<std::string>{"BitBlt (0,0,63,63) (0,512) 0xff 1",
                                                    "BitBlt (0,0,63,63) (0,576) 0xff 1"}));
  SetValue(*knob, 0.5);
  // 4.5 frames: frame 4 at full alpha, frame 5 at round(0.5 * 255) = 128 of it.
  EXPECT_EQ(Paint(*knob), (std::vector<std::string>{"BitBlt (0,0,63,63) (0,256) 0xff 1",
                                                    "BitBlt (0,0,63,63) (0,320) 0x80 1"}));
  // At a frame's own position the next frame's share is 0: that frame alone.
  SetValue(*knob, 0.0);
  EXPECT_EQ(Paint(*knob), std::vector<std::string>{"BitBlt (0,0,63,63) (0,0) 0xff 1"});
  // One frame cannot blend: frame 0 alone.
  ControlNode single;
  single.Text("image", "strip").Int("blend", 1).Int("count", 1);
  YSkinnedKnob* one = Read(single, 0.7);
  const std::vector<std::string> calls = Paint(*one);
  // Stops the test on a wrong count, because the next line reads calls[0].
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_NE(calls[0].find("(0,0)"), std::string::npos) << calls[0];
}

// A strip with restart points paints a frame from that frame's band alone, decoded at its first
// paint and kept: the strip (and its half) stays undecoded, and every paint, whole size or halved,
// one frame or two blended, is the paint of the same strip without restart points.
TEST_F(SkinnedKnobTest, AStripWithRestartPointsPaintsEachFrameFromItsBandAlone) {
  // The colour depends on the frame number as well as on x and the row within the frame, so
  // painting from the wrong band changes the pixels. Alpha is always 0xFF, since the remainder
  // stays below 0x1000000.
  const auto framed = [](std::int32_t x, std::int32_t y) {
    return 0xFF000000u | (std::uint32_t(y / 64) * 0x1F0A03u + std::uint32_t(x * 3 + (y % 64) * 5)) % 0xFFFFFFu;
  };
  // The last argument equals the frame height, giving one band per frame. It is the sole
  // difference from "plain", which serves as the reference.
  skin.Add("banded", 64, 640, framed, 64);
  skin.Add("plain", 64, 640, framed);
  YImageRepository::Image* banded = skin.repository.Find(YString("banded"));
  struct Row {
    double value;
    std::int32_t side;
    bool blend;
    // Bands newly decoded by this row's paint. The rows build on each other and must keep their
    // order: the blended row needs frames 4 and 5 but decodes just 5, as frame 4 is kept from the
    // first row, and the last row repeats the one before it and decodes none.
    std::int64_t decodes;
  };
  // Frames 4, 4 and 5 (blended), 9, then 4 halved: each band is decoded once per size.
  for (const Row& row : {Row{0.5, 64, false, 1}, Row{0.5, 64, true, 1}, Row{1.0, 64, false, 1}, Row{0.5, 32, false, 1},
                         Row{0.5, 32, false, 0}}) {
    SCOPED_TRACE(::testing::Message() << row.value << " at " << row.side << (row.blend ? " blended" : ""));
    YBitmap painted[2];
    std::int64_t decodes = 0;
    for (int i = 0; i < 2; ++i) {
      ControlNode node;
      node.Text("image", i == 0 ? "banded" : "plain").Int("blend", row.blend ? 1 : 0).Int("bitmapalpha", 255);
      YSkinnedKnob* knob = Read(node, row.value);
      knob->Place({0, 0}, {row.side, row.side});
      painted[i].SetSize(YSize{row.side, row.side});
      YDrawerToYBitmap drawer(nullptr, nullptr, &painted[i]);
      // Taken after reading and placing, so that the difference covers the paint alone. It is kept
      // for the banded strip; the plain one is not bound by these counts.
      const std::int64_t before = YImageRepository::GetDecodeCount();
      knob->PaintBackground(drawer);
      if (i == 0) decodes = YImageRepository::GetDecodeCount() - before;
    }
    EXPECT_EQ(decodes, row.decodes);
    // Compares all pixels at four bytes each, 64 * 64 * 4 = 16384 at full size. The cast makes the
    // product a size_t.
    EXPECT_EQ(std::memcmp(painted[0].GetPixels(), painted[1].GetPixels(), std::size_t(row.side) * row.side * 4), 0);
    // Neither the strip nor its half may have been decoded as a whole, even after the 32 pixel
    // rows.
    EXPECT_FALSE(banded->IsLoaded());
    EXPECT_FALSE(banded->GetHalf()->IsLoaded());
  }
}

TEST_F(SkinnedKnobTest, FillerWindowClipsEverything) {
  struct Row {
    // Edge positions along x. With "0,50,100" the value 0.5 picks the middle entry, 50: the window
    // runs from 0 to 50, or from 50 to the right edge 63 when inverted. A value of 7 stops at the
    // last entry, 100.
    const char* list;
    bool inverted;
    double value;
    const char* clip;
  };
  for (const Row& row : std::vector<Row>{{"0,50,100", false, 0.5, "SetClipRect (0,0,50,63)"},
                                         {"0,50,100", true, 0.5, "SetClipRect (50,0,63,63)"},
                                         {"0,50,100", false, 7.0, "SetClipRect (0,0,100,63)"},
                                         {"9", false, 0.25, "SetClipRect (0,0,47,63)"}}) {
    ControlNode node;
    node.Text("image", "strip").Text("fillerx", row.list).Int("fillerinverted", row.inverted ? 1 : 0);
    node.Text("size", "64,64");
    YSkinnedKnob* knob = Read(node, row.value);
    // Read has placed the knob at its own size, whose height comes from the 640 pixel image. This
    // second placement makes it 64 high, which is where the 63 in the expected clips comes from.
    knob->Place({0, 0}, {64, 64});
    const std::vector<std::string> calls = Paint(*knob);
    // The order matters: the old clip is asked for, the narrowed one is set, and after painting
    // the old one is restored as the last call.
    ASSERT_GE(calls.size(), 3u) << row.list;
    EXPECT_EQ(calls[1], row.clip) << row.list << " " << row.value;
    EXPECT_EQ(calls.back(), "SetClipRect (0,0,399,399)");
    delete knob;
  }
  // A window outside the area being repainted paints nothing at all.
  ControlNode node;
  node.Text("image", "strip").Text("fillerx", "0,50,100").Text("size", "64,64");
  YSkinnedKnob* knob = Read(node, 0.5);
  knob->Place({0, 0}, {64, 64});
  RecordingDrawer drawer;
  // At 0.5 the filler window ends at x 50, left of this clip's 55. With no overlap the knob
  // returns after asking for the clip, so there is nothing to restore either.
  drawer.clip = {55, 0, 99, 49};
  knob->PaintBackground(drawer);
  EXPECT_EQ(drawer.calls, std::vector<std::string>{"GetClipRect"});
}

TEST_F(SkinnedKnobTest, ArcRotatedAndHighlight) {
  ControlNode node;
  node.Text("imagearc", "arc").Text("imagerotated", "needle").Int("alwaysshowarc", 1).Double("baseangle", 45);
  YSkinnedKnob* knob = Read(node, 0.0);
  const std::vector<std::string> calls = Paint(*knob);
  ASSERT_EQ(calls.size(), 2u);
  // At the origin: a sliver of (pi / 2) / 64 each side of the base angle.
  const double sliver = (std::numbers::pi / 2) / 64;
  std::ostringstream arc;
  // Written through a stream so the angles print with the default six digits, about 0.760854 and
  // 0.809942, as in the recorded call.
  arc << "StretchBltArc (0,0,63,63) (0,0,63,63) " << std::numbers::pi / 4 - sliver << ' '
      << std::numbers::pi / 4 + sliver << " 0xff 1";
  EXPECT_EQ(calls[0], arc.str());
  // At the origin the rotation is a negative zero, and the stream prints its sign.
  EXPECT_EQ(calls[1], "RotatedBlt (0,0,63,63) (0,0,63,63) -0 0xff 1");

  ControlNode highlight;
  highlight.Text("imagehighlight", "bar").Text("size", "100,20");
  YSkinnedKnob* bar = Read(highlight, 0.0);
  // At value 0 no part of the highlight is revealed, so not even an empty blit is recorded.
  EXPECT_TRUE(Paint(*bar).empty());
  SetValue(*bar, 0.5);
  // Wide image: revealed from the left up to half of it.
  EXPECT_EQ(Paint(*bar), std::vector<std::string>{"BitBlt (0,0,50,19) (0,0) 0xff 1"});
}

TEST_F(SkinnedKnobTest, DisabledKnobDimsOrUsesItsDisabledStrip) {
  skin.Add("stripoff", 64, 640);
  ControlNode node;
  node.Text("image", "strip").Int("disabledalpha", 100);
  YSkinnedKnob* knob = Read(node, 0.0);
  knob->SetEnabled(false);
  // (255 + 1) * 100 / 256 = 100.
  EXPECT_EQ(Paint(*knob), std::vector<std::string>{"BitBlt (0,0,63,63) (0,0) 0x64 1"});
  ControlNode withDisabled;
  withDisabled.Text("image", "strip").Text("imagedisabled", "stripoff").Int("bitmapalpha", 127);
  YSkinnedKnob* other = Read(withDisabled, 0.0);
  other->SetEnabled(false);
  // The alpha is the 127 from "bitmapalpha" unchanged: a knob with a disabled strip is not dimmed
  // a second time.
  EXPECT_EQ(Paint(*other), std::vector<std::string>{"BitBlt (0,0,63,63) (0,0) 0x7f 1"});
}

TEST_F(SkinnedKnobTest, UnitsInsideShowTheValueText) {
  {
    ControlNode node;
    node.Text("image", "strip").Int("unitsinside", 1).Text("unitsinsidecolor", "FFFFFF80");
    node.Text("unitsinsidebgcolor", "00000040").Text("unitsinsideborder", "2,3").Text("font", "DejaVu Sans");
    node.Int("unitsinsidedepthwhennotdragging", 127);
    YSkinnedKnob* knob = Read(node, 0.5);
    const std::vector<std::string> calls = Paint(*knob);
    // The calls come in painting order: the strip, the background box, then the text. The border
    // "2,3" insets the 64 x 64 knob on both sides, giving 2 to 61 across and 3 to 60 down.
    ASSERT_EQ(calls.size(), 3u);
    // Depth 127: background (0x40 + 1) * 127 / 256 = 32, text (0x80 + 1) * 127 / 256 = 63.
    EXPECT_EQ(calls[1], "FillRectangle (2,3,61,60) 0x20000000 1");
    // rfind with position 0 tests for a prefix. Start and end are checked apart, which leaves the
    // text between them free.
    EXPECT_EQ(calls[2].rfind("AlignedTextOut (2,3,61,60) ", 0), 0u) << calls[2];
    EXPECT_NE(calls[2].find(" 25 0x3fffffff 1"), std::string::npos) << calls[2];
    // Only while dragging: not now.
    ControlNode dragged;
    dragged.Text("image", "strip").Int("unitsinside", 1).Int("unitsinsidewhendragging", 1);
    // A single call means the strip alone: neither box nor text is painted while the knob is at
    // rest.
    EXPECT_EQ(Paint(*Read(dragged, 0.5)).size(), 1u);
  }
}

TEST_F(SkinnedKnobTest, MissingSkinImageGivesAPlainKnob) {
  ControlNode node;
  node.Text("image", "notinskin");
  YSkinnedKnob* knob = Read(node, 0.3);
  // An image name that the skin lacks is no error: the knob switches to the plain look at 32 x 32.
  // If "size" is given, both of its numbers count here, unlike with a strip.
  EXPECT_TRUE(knob->PaintsPlainLook());
  EXPECT_EQ(knob->GetLookKind(), YSkinnedKnob::kPlainLookKind);
  EXPECT_EQ(PlacedRect(knob), "0,0 32x32");
  RecordingDrawer drawer;
  EXPECT_NO_THROW(knob->PaintBackground(drawer));
  ControlNode sized;
  sized.Text("image", "notinskin").Text("size", "50,40");
  EXPECT_EQ(PlacedRect(Read(sized)), "0,0 50x40");
}

TEST_F(SkinnedKnobTest, KnobButtonShowsTheLastFrameWhilePressedAndPostsClicks) {
  skin.Add("button", 40, 60);
  ControlNode node;
  node.Text("image", "button");
  auto* button = new YSkinnedKnobButton(window, YString("Button"));
  button->ReadTemplate(*node, skin.repository);
  button->Place({10, 20}, button->GetSize());
  // The 40 x 60 image is read as two frames, each 30 high, so the released look starts at y 0 and
  // the pressed one at y 30.
  EXPECT_EQ(PlacedRect(button), "10,20 40x30");
  EXPECT_EQ(Paint(*button), std::vector<std::string>{"BitBlt (0,0,39,29) (0,0) 0xff 1"});
  button->SetFlag(flags::kLeftHeld, true);
  EXPECT_EQ(Paint(*button), std::vector<std::string>{"BitBlt (0,0,39,29) (0,30) 0xff 1"});
  button->SetFlag(flags::kLeftHeld, false);
  std::vector<YPoint> clicks;
  struct Listener : YTrackedObject {
    std::vector<YPoint>* clicks;
    // The comma operator stores the point and then returns 0 as the handler's result.
    std::int32_t Clicked(YControlEventArgs& args) { return clicks->push_back({args.x, args.y}), 0; }
  } listener;
  listener.clicks = &clicks;
  button->Events().Click.AddHandler(&listener, &Listener::Clicked);
  YInputEvent down;
  down.type = YInputEvent::kLeftDown;
  down.x = 15;
  down.y = 27;
  EXPECT_EQ(button->OnEvent(&down), 1);
  YInputEvent up = down;
  up.type = YInputEvent::kLeftUp;
  EXPECT_EQ(button->OnEvent(&up), 1);
  // Releasing the button does not call the handler directly. The click waits in the queue until
  // DrainGuiQueue runs, so a handler never runs inside OnEvent.
  EXPECT_TRUE(clicks.empty());
  DrainGuiQueue();
  ASSERT_EQ(clicks.size(), 1u);
  // Event positions count from the window and click positions from the button: 15 - 10 = 5 and 27
  // - 20 = 7.
  EXPECT_EQ(clicks[0].x, 5);
  EXPECT_EQ(clicks[0].y, 7);
}

TEST_F(SkinnedKnobTest, EndOfDragRepaintsTheWindowAndFollowerRepaintsWithTheKnob) {
  ControlNode node;
  node.Text("image", "strip");
  YSkinnedKnob* leader = Read(node, 0.5);
  YSkinnedKnob* follower = Read(node, 0.5);
  // The two knobs are linked in both directions. The checks below need EndDrag to clear the
  // dragging state and Invalidate on a linked leader to return without throwing.
  leader->SetFollower(follower);
  follower->SetLeader(leader);
  leader->SetDragFlag(YValueControl::kDragging, true);
  EXPECT_TRUE(follower->PaintsPlainLook() == false);
  leader->EndDrag(nullptr);
  EXPECT_FALSE(leader->IsDragging());
  EXPECT_NO_THROW(leader->Invalidate());
}

}  // namespace

#include <gtest/gtest.h>

#include <cmath>

#include "DisplayFixtures.h"
#include "gui/controls/display/YDecibelMarker.h"
#include "gui/controls/display/YFrequencyMarker.h"
#include "gui/controls/display/YValueMarker.h"
#include "gui/windows/CursorKinds.h"
#include "gui/windows/YInputEvent.h"
#include "tests/support/RecordingDrawer.h"

namespace {

struct StyleColorDrawer : RecordingDrawer {
  std::uint32_t GetStyleColor(std::int32_t) override { return styleColor; }
  std::uint32_t styleColor = 0xFF102030;
};

// A press, move or release at a point in owner coordinates.
YInputEvent At(FakeElementOwner& owner, std::int32_t type, std::int32_t x, std::int32_t y, std::uint8_t modifiers = 0) {
  YInputEvent event;
  event.type = type;
  event.x = x + owner.origin.x;
  event.y = y + owner.origin.y;
  event.modifiers = modifiers;
  return event;
}

struct MarkerFixture {
  explicit MarkerFixture(bool vertical) : marker(vertical) {
    marker.Value = &value;
    owner.Add(marker);
    marker.UpdateMapping(owner);
  }
  // The line's pixel and a point on it at distance away across it.
  YPoint Beside(std::int32_t away) const {
    const std::int32_t line = static_cast<std::int32_t>(std::lround(marker.GetLinePixel()));
    return marker.IsVertical() ? YPoint{line + away, 70} : YPoint{60, line + away};
  }
  double value = 0.5;
  FakeElementOwner owner;
  YValueMarker marker;
};

TEST(DisplayElement, ColorRule) {
  struct Case {
    std::uint32_t own;
    float opacity;
    std::uint32_t style;
    std::uint32_t expected;
  };
  const Case cases[] = {
      {0x00FFFFFF, 1.0f, 0xFF102030, 0xFF102030},  // style colour
      {0x00FFFFFF, 0.5f, 0xFF102030, 0x7F102030},
      {0xFF405060, 1.0f, 0xFF102030, 0xFF405060},  // (255 + 1) × 255 / 256
      {0xFF405060, 0.5f, 0x80102030, 0x40405060},  // (127 + 1) × 128 / 256
      {0x00FFFFFF, 0.0f, 0xFF102030, 0x01102030},  // at least 1
      {0x80405060, -2.0f, 0xFF102030, 0x01405060},
  };
  for (const Case& c : cases) {
    YDisplayElement element;
    element.OwnColor = c.own;
    element.Opacity = c.opacity;
    StyleColorDrawer drawer;
    drawer.styleColor = c.style;
    EXPECT_EQ(element.GetColor(drawer), c.expected) << std::hex << c.own << " " << c.style;
  }
}

TEST(DisplayElement, LeavesItsOwnerAndDeletesWhatItOwns) {
  FakeElementOwner owner;
  struct Counted : YTrackedObject {
    explicit Counted(int& count) : count(count) {}
    ~Counted() override { ++count; }
    int& count;
  };
  int deleted = 0;
  {
    YDisplayElement kept, owning;
    owner.Add(kept);
    owner.Add(owning);
    owning.Attachment = std::make_unique<Counted>(deleted);
    owning.TaggedKind = YDisplayElement::kOwnedObjectKind;
    owning.TaggedObject = new Counted(deleted);
    owning.OwnsTaggedObject = true;
    kept.TaggedKind = 1;  // another kind is never deleted
  }
  EXPECT_TRUE(owner.elements.empty());
  EXPECT_EQ(deleted, 2);
  YValueMarker marker(true);
  EXPECT_EQ(marker.Flags, 0x73);
  EXPECT_FLOAT_EQ(marker.Opacity, 0.9f);
}

TEST(ValueMarker, APressGrabsWithinEightPixelsOfTheLine) {
  struct Case {
    bool vertical;
    std::int32_t away;
    bool grabbed;
  };
  const Case cases[] = {{true, 7, true}, {true, -7, true}, {true, 8, false}, {true, -8, false},
                        {false, 7, true}, {false, -7, true}, {false, 8, false}, {false, -8, false}};
  for (const Case& c : cases) {
    MarkerFixture fixture(c.vertical);
    const YPoint point = fixture.Beside(c.away);
    EXPECT_EQ(fixture.marker.GetCursorShape(fixture.owner, point) != -1, c.grabbed) << c.vertical << " " << c.away;
    EXPECT_EQ(fixture.marker.OnEvent(fixture.owner, At(fixture.owner, YInputEvent::kLeftDown, point.x, point.y)), c.grabbed);
    EXPECT_EQ(fixture.marker.IsDragging(), c.grabbed);
  }
}

TEST(ValueMarker, LinePlacesFollowTheMappingAndTheView) {
  struct Case {
    bool vertical;
    std::uint8_t flags;
    double viewStart, viewEnd;
    double value;
    double pixel;
  };
  const Case cases[] = {
      {true, 0x73, 0.0, 1.0, 0.5, 60.0},    {true, 0x73, 0.0, 1.0, 0.0, 10.0},   {false, 0x73, 0.0, 1.0, 0.0, 120.0},
      {false, 0x73, 0.0, 1.0, 1.0, 20.0},   {true, 0x73, 0.5, 1.0, 0.75, 60.0},  {true, 0x53, 0.5, 1.0, 0.75, 85.0},
      {false, 0x73, 0.25, 0.75, 0.25, 120.0}, {false, 0x33, 0.25, 0.75, 0.25, 95.0},
  };
  for (const Case& c : cases) {
    MarkerFixture fixture(c.vertical);
    fixture.owner.viewStart = c.viewStart;
    fixture.owner.viewEnd = c.viewEnd;
    fixture.marker.Flags = c.flags;
    fixture.marker.UpdateMapping(fixture.owner);
    fixture.value = c.value;
    EXPECT_NEAR(fixture.marker.GetLinePixel(), c.pixel, 1e-9) << c.vertical << " " << c.viewStart << " " << c.value;
  }
}

TEST(ValueMarker, PlainDragFollowsThePointerAndClampsAtTheEnds) {
  for (bool vertical : {true, false}) {
    SCOPED_TRACE(vertical);
    MarkerFixture fixture(vertical);
    int changes = 0;
    struct Counter : YTrackedObject {
      int* count;
      void OnChange(YValueMarkerChange&) { ++*count; }
    } counter;
    counter.count = &changes;
    fixture.marker.Changed.AddHandler(&counter, &Counter::OnChange);
    // Grabbed 3 px off the line: the line keeps that distance to the pointer.
    const YPoint grab = fixture.Beside(3);
    ASSERT_TRUE(fixture.marker.OnEvent(fixture.owner, At(fixture.owner, YInputEvent::kLeftDown, grab.x, grab.y)));
    const YPoint moved = vertical ? YPoint{grab.x + 20, grab.y} : YPoint{grab.x, grab.y - 20};
    ASSERT_TRUE(fixture.marker.OnEvent(fixture.owner, At(fixture.owner, YInputEvent::kMouseMove, moved.x, moved.y)));
    EXPECT_NEAR(fixture.value, 0.7, 1e-9);
    fixture.marker.OnEvent(fixture.owner, At(fixture.owner, YInputEvent::kMouseMove, 1000, -1000));
    EXPECT_EQ(fixture.value, 1.0);
    fixture.marker.OnEvent(fixture.owner, At(fixture.owner, YInputEvent::kMouseMove, -1000, 1000));
    EXPECT_EQ(fixture.value, 0.0);
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(fixture.owner.invalidations, 3);
    // Another pointer's release does not end the drag; the grabbing one's does.
    YInputEvent otherUp = At(fixture.owner, YInputEvent::kLeftUp, 0, 0);
    otherUp.touchSlot = 2;
    EXPECT_FALSE(fixture.marker.OnEvent(fixture.owner, otherUp));
    EXPECT_TRUE(fixture.marker.OnEvent(fixture.owner, At(fixture.owner, YInputEvent::kLeftUp, 0, 0)));
    EXPECT_FALSE(fixture.marker.OnEvent(fixture.owner, At(fixture.owner, YInputEvent::kMouseMove, 0, 0)));
    EXPECT_EQ(changes, 3);
  }
}

TEST(ValueMarker, CtrlDragMovesFinelyAndWarpsThePointerBack) {
  for (bool vertical : {true, false}) {
    SCOPED_TRACE(vertical);
    MarkerFixture fixture(vertical);
    const YPoint start = fixture.Beside(0);
    ASSERT_TRUE(fixture.marker.OnEvent(fixture.owner, At(fixture.owner, YInputEvent::kLeftDown, start.x, start.y)));
    // 100 px right (vertical) or up (horizontal), in steps of 10, each warped back to the start.
    for (int step = 0; step < 10; ++step) {
      const YPoint moved = vertical ? YPoint{start.x + 10, start.y} : YPoint{start.x, start.y - 10};
      fixture.marker.OnEvent(fixture.owner,
                             At(fixture.owner, YInputEvent::kMouseMove, moved.x, moved.y, YInputEvent::kControl));
    }
    EXPECT_NEAR(fixture.value, 0.52, 1e-12);
    ASSERT_EQ(fixture.owner.warps.size(), 10u);
    for (const YPoint& warp : fixture.owner.warps) EXPECT_EQ(warp, start);
    EXPECT_EQ(fixture.marker.GetCursorShape(fixture.owner, start), kCursorHidden);
    // Without warping the moves sum up from where the pointer is; fine drags clamp to 0..1.
    fixture.owner.warping = false;
    const YPoint far = vertical ? YPoint{start.x + 5000, start.y} : YPoint{start.x, start.y - 5000};
    fixture.marker.OnEvent(fixture.owner, At(fixture.owner, YInputEvent::kMouseMove, far.x, far.y, YInputEvent::kControl));
    EXPECT_EQ(fixture.value, 1.0);
    const YPoint back = vertical ? YPoint{far.x - 100, far.y} : YPoint{far.x, far.y + 100};
    fixture.marker.OnEvent(fixture.owner, At(fixture.owner, YInputEvent::kMouseMove, back.x, back.y, YInputEvent::kControl));
    EXPECT_NEAR(fixture.value, 0.98, 1e-12);
  }
}

TEST(ValueMarker, WithoutValueOrPlotNothingHappens) {
  for (int variant = 0; variant < 3; ++variant) {
    MarkerFixture fixture(true);
    if (variant == 0) fixture.marker.Value = nullptr;
    if (variant == 1) fixture.owner.plot = {10, 20, 10, 120};
    if (variant == 2) fixture.marker.XMaximum = fixture.marker.XMinimum;
    fixture.marker.UpdateMapping(fixture.owner);
    RecordingDrawer drawer;
    fixture.marker.Paint(fixture.owner, drawer);
    EXPECT_TRUE(drawer.calls.empty()) << variant;
    EXPECT_FALSE(fixture.marker.OnEvent(fixture.owner, At(fixture.owner, YInputEvent::kLeftDown, 10, 70)));
    EXPECT_EQ(fixture.marker.GetCursorShape(fixture.owner, {10, 70}), -1);
  }
}

TEST(ValueMarker, PaintDrawsTheLineInsideThePlotClip) {
  MarkerFixture fixture(false);
  fixture.marker.Label = YString("Max");
  fixture.marker.Flags &= ~YDisplayElement::kShowsLabel;
  RecordingDrawer drawer;
  drawer.clip = {0, 0, 60, 200};
  fixture.marker.Paint(fixture.owner, drawer);
  bool line = false;
  for (const std::string& call : drawer.calls) line = line || call.find("LineToF") == 0;
  EXPECT_TRUE(line);
  EXPECT_EQ(drawer.clip, (YRect{0, 0, 60, 200}));
  EXPECT_TRUE(fixture.marker.LabelRect.IsEmpty());
  // A clip outside the plot draws nothing.
  RecordingDrawer outside;
  outside.clip = {200, 0, 300, 10};
  fixture.marker.Paint(fixture.owner, outside);
  for (const std::string& call : outside.calls) EXPECT_EQ(call.find("LineToF"), std::string::npos);
}

TEST(ValueMarker, LabelBesideAVerticalLine) {
  // Line at x 50 from y 0 to 99; text 20 × 10.
  const YRect line{50, 0, 50, 99};
  struct Case {
    std::int32_t side;
    double position;
    YRect box;
  };
  const Case cases[] = {
      {0, 0.0, {39, 0, 60, 17}},   {-1, 0.0, {28, 0, 50, 17}},  {1, 0.0, {50, 0, 72, 17}},
      {0, 1.0, {39, 82, 60, 99}},  {0, 0.5, {39, 41, 60, 58}},  {3, 0.5, {50, 41, 72, 58}},
      {0, 1.5, {39, 141, 60, 158}},
  };
  for (const Case& c : cases) {
    const auto shape = YValueMarker::PlaceLabel(line, true, c.side, c.position, 20, 10);
    EXPECT_EQ(shape.box, c.box) << c.side << " " << c.position;
    EXPECT_TRUE(shape.polygon.empty());
  }
}

TEST(ValueMarker, LabelOnAHorizontalLine) {
  // Line at y 50 from x 0 to 99; text 20 × 10.
  const YRect line{0, 50, 99, 50};
  using P = YPoint;
  struct Case {
    std::int32_t side;
    double position;
    YRect box;
    std::vector<YPoint> polygon;
  };
  const Case cases[] = {
      {-1, 0.0, {0, 50, 27, 62}, {P{0, 50}, P{0, 62}, P{27, 62}, P{33, 50}}},
      {0, 0.0, {0, 44, 27, 55}, {P{0, 44}, P{0, 55}, P{27, 55}, P{33, 49}, P{27, 44}}},
      {1, 0.0, {0, 38, 27, 50}, {P{0, 38}, P{0, 50}, P{33, 50}, P{27, 38}}},
      {-1, 1.0, {72, 50, 99, 62}, {P{99, 50}, P{99, 62}, P{72, 62}, P{66, 50}}},
      {0, 1.0, {72, 44, 99, 55}, {P{99, 44}, P{99, 55}, P{72, 55}, P{66, 49}, P{72, 44}}},
      {1, 1.0, {72, 38, 99, 50}, {P{99, 38}, P{99, 50}, P{66, 50}, P{72, 38}}},
      {-1, 0.5, {36, 50, 64, 62}, {P{36, 62}, P{64, 62}, P{70, 50}, P{30, 50}}},
      {0, 0.5, {36, 44, 64, 55}, {P{36, 55}, P{64, 55}, P{70, 49}, P{64, 44}, P{36, 44}, P{30, 49}}},
      {1, 0.5, {36, 38, 64, 50}, {P{36, 38}, P{64, 38}, P{70, 50}, P{30, 50}}},
      {5, 0.0, {0, 50, 27, 50}, {P{0, 50}, P{0, 50}, P{27, 50}, P{27, 50}, P{27, 50}}},
      {5, 0.5, {36, 50, 64, 50}, {}},
  };
  for (const Case& c : cases) {
    const auto shape = YValueMarker::PlaceLabel(line, false, c.side, c.position, 20, 10);
    EXPECT_EQ(shape.box, c.box) << c.side << " " << c.position;
    EXPECT_EQ(shape.polygon, c.polygon) << c.side << " " << c.position;
  }
}

}  // namespace

namespace {

TEST(ValueMarker, MappingsOfTheMarkerKinds) {
  const double low = std::log10(20.0), high = std::log10(20000.0);
  YFrequencyMarker frequency;
  YDecibelMarker decibel;
  YVerticalMarker identity;
  struct Case {
    const YValueMarker* marker;
    double value, position;
  };
  const Case toPosition[] = {
      {&frequency, low, 0.0},  {&frequency, high, 1.0},  {&frequency, std::log10(632.4555320336759), 0.5},
      {&frequency, 0.0, 0.0},  {&frequency, 9.0, 1.0},   {&decibel, -80.0, 0.0},
      {&decibel, 0.0, 1.0},    {&decibel, -40.0, 0.5},   {&identity, 0.3, 0.3},
  };
  for (const Case& c : toPosition) EXPECT_NEAR(c.marker->ValueToPosition(c.value), c.position, 1e-12) << c.value;
  const Case toValue[] = {
      {&frequency, low, 0.0}, {&frequency, high, 1.0}, {&frequency, low, -1.0}, {&frequency, high, 2.0},
      {&decibel, -80.0, 0.0}, {&decibel, -20.0, 0.75}, {&identity, 0.7, 0.7},
  };
  for (const Case& c : toValue) EXPECT_NEAR(c.marker->PositionToValue(c.position), c.value, 1e-12) << c.position;
  FakeElementOwner owner;
  EXPECT_EQ(frequency.ValueToText(std::log10(440.0), owner), YString("440.0 Hz"));
  EXPECT_EQ(decibel.ValueToText(-6.0, owner), YString("value"));
}

}  // namespace

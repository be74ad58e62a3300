/*
 * Checks that an envelope view can write itself into a preset node and read one back, that the
 * graph menu and the editor window offer the same round trip, and that a preset yields a small
 * thumbnail. The round trips change the live envelope between storing and restoring, so the values
 * checked can only have come from the node. The recording service registers itself globally for
 * its own lifetime, so it has to exist before a menu or window is built and has to outlive it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "gui/controls/presets/YPresetsBar.h"
#include "gui/drawing/images/YBitmap.h"
#include "gui/editors/graph/YEnvelopeEditorWindow.h"
#include "gui/editors/graph/YEnvelopeGraphMenu.h"
#include "gui/editors/graph/EnvelopeViewFixture.h"
#include "gui/editors/graph/GraphGoldenTest.h"
#include "storage/store/PresetTreeMark.h"
#include "storage/values/YVariant.h"
#include "tests/support/StringPrinting.h"

// Envelope presets of a view: the stored range, restoring with one change, and the thumbnail that
// stands for a preset's name.
namespace envelope_presets_test {
namespace {

class EnvelopePresetsTest : public EnvelopeViewTest {};

// HasAttribute also selects the attribute that GetAttribute, which takes no name, then reads, so
// the two calls must stay in this order. A missing attribute gives NaN, which equals nothing, so
// an EXPECT_EQ on it fails instead of matching a default such as 0.0.
double Attribute(YXMLItem& node, const char* name) {
  return node.HasAttribute(YHashedName::FromCString(name)) ? node.GetAttribute().AsDouble() : std::numeric_limits<double>::quiet_NaN();
}

TEST_F(EnvelopePresetsTest, StoredPresetsCarryTheRangeAndRestoreWithOneChange) {
  Envelope().MinX = -2.0;
  Envelope().MaxY = 4.0;
  Envelope().AddPoint(-1.0, 3.0);
  Envelope().AddPoint(0.5, 1.0);
  YXMLItem preset;
  ASSERT_TRUE(view->StorePreset(preset));
  EXPECT_EQ(Attribute(preset, "minx"), -2.0);
  // Only minx and maxy were set above; maxx and miny show that the untouched ends are stored too.
  EXPECT_EQ(Attribute(preset, "maxx"), 1.0);
  EXPECT_EQ(Attribute(preset, "miny"), 0.0);
  EXPECT_EQ(Attribute(preset, "maxy"), 4.0);
  // One different point is left in place so that the count of 2 below proves replacement;
  // appending would give 3.
  Envelope().DeletePoints();
  Envelope().AddPoint(0.0, 0.0);
  // Counting from zero here leaves out the edits above, so the 1 below covers the restore alone,
  // although it brings back two points.
  changes.count = 0;
  ASSERT_TRUE(view->RestorePreset(preset));
  ASSERT_EQ(Envelope().GetCount(), 2);
  EXPECT_EQ(Envelope().GetPoint(0).X, -1.0);
  EXPECT_EQ(Envelope().GetPoint(0).Y, 3.0);
  EXPECT_EQ(changes.count, 1);
  EXPECT_EQ(changes.changer, view.get());
}

TEST_F(EnvelopePresetsTest, APresetFromOtherRangesMapsItsPointsAndBadRangesAreKeptOut) {
  struct Case {
    const char* what;
    double minX, maxX;
    double expectedX;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The stored X of 0.5 keeps its share of the preset's range: over 0..2 it becomes 0.5 / 2 =
  // 0.25, and over 2..0 it becomes (0.5 - 2) / (0 - 2) = 0.75. With a NaN end it comes back as
  // 0.5, unchanged.
  for (const Case& c : {Case{"saved over 0..2", 0.0, 2.0, 0.25}, Case{"minx above maxx: mirrored", 2.0, 0.0, 0.75},
                        Case{"not a number", nan, 1.0, 0.5}}) {
    SCOPED_TRACE(c.what);
    YXMLItem preset;
    preset.SetFlags(kPresetTreeMark);
    YXMLItem* point = preset.AddSubItem(YString::Literal("Point"));
    YVariant value;
    value.SetDouble(0.5);
    point->SetAttribute("X", value);
    point->SetAttribute("Y", value);
    for (const auto& [name, number] : {std::pair{"minx", c.minX}, std::pair{"maxx", c.maxX}}) {
      value.SetDouble(number);
      preset.SetAttribute(YHashedName::FromCString(name), value);
    }
    ASSERT_TRUE(view->RestorePreset(preset));
    EXPECT_EQ(Envelope().MinX, 0.0) << "the view's range stays";
    EXPECT_EQ(Envelope().MaxX, 1.0);
    ASSERT_EQ(Envelope().GetCount(), 1);
    EXPECT_DOUBLE_EQ(Envelope().GetPoint(0).X, c.expectedX);
  }
}

// Records the bars asked for and keeps what it was given, as the preset manager would.
struct RecordingBars : YPresetsBarService {
  RecordingBars() { SetPresetsBarService(this); }
  ~RecordingBars() { SetPresetsBarService(nullptr); }
  std::unique_ptr<YPresetsBar> Attach(YControl& owner, YPresetNameSource& names, YPresetsBarRequest request) override {
    owners.push_back(&owner);
    sources.push_back(&names);
    kinds.push_back(Printable(request.kind));
    randomSettings.push_back(request.randomSettings);
    // Each request overwrites the callback, so this one belongs to the latest bar only.
    loaded = request.loaded;
    return std::make_unique<YPresetsBar>();
  }
  std::vector<YControl*> owners;
  std::vector<YPresetNameSource*> sources;
  std::vector<std::string> kinds;
  std::vector<bool> randomSettings;
  std::function<void()> loaded;
};

TEST_F(EnvelopePresetsTest, TheMenuAndTheEditorWindowOfferEnvelopePresetsThroughTheView) {
  RecordingBars bars;
  Envelope().AddPoint(0.2, 0.4);
  YXMLItem preset;
  {
    YEnvelopeGraphMenu menu(*editor, *view, {0, 0}, {0}, false);
    ASSERT_EQ(bars.owners.size(), 1u);
    EXPECT_EQ(bars.owners[0], &menu);
    EXPECT_EQ(bars.sources[0], &menu);
    EXPECT_EQ(bars.kinds[0], "yenvelope");
    EXPECT_TRUE(bars.randomSettings[0]) << "the menu offers random settings from the presets";
    EXPECT_EQ(menu.StorePreset(preset), 1);
    // Changing the live point after storing it means that the 0.4 below must come from the preset.
    Envelope().GetPoint(0).Y = 0.9;
    EXPECT_TRUE(menu.RestorePreset(preset));
    EXPECT_EQ(Envelope().GetPoint(0).Y, 0.4);
    YXMLItem empty;
    EXPECT_FALSE(menu.RestorePreset(empty)) << "an empty paste is nothing to paste";
    EXPECT_EQ(Envelope().GetCount(), 1);
    bars.loaded();
    EXPECT_EQ(menu.GetTargets(), (std::vector<std::int32_t>{0}));
  }
  // The window edits this envelope and not the view's. It starts empty, so its one point comes
  // from the preset the menu stored, and it is declared first so that it outlives the window.
  YEnvelope edited;
  YEnvelopeEditorWindow window(editor, YString::Literal("Edit"), YString::Literal("Edit"), edited);
  ASSERT_EQ(bars.owners.size(), 2u);
  EXPECT_EQ(bars.kinds[1], "yenvelope");
  EXPECT_FALSE(bars.randomSettings[1]);
  EXPECT_TRUE(window.RestorePreset(preset));
  ASSERT_EQ(edited.GetCount(), 1);
  EXPECT_EQ(edited.GetPoint(0).X, 0.2);
}

class EnvelopeThumbnailGolden : public GraphGoldenTest {};

TEST_F(EnvelopeThumbnailGolden, ARampRunsFromTheBottomLeftToTheTopRightInsideTheFrame) {
  LogControl* owner = MakeWindow({100, 100});
  YGraphEditor::GraphView view;
  YXMLItem preset;
  {
    // The source view ends with this block, so the thumbnail has nothing but the preset node to
    // draw from.
    YGraphEditor::GraphView source;
    source.GetEnvelope()->AddPoint(0.0, 0.0);
    source.GetEnvelope()->AddPoint(1.0, 1.0);
    source.GetEnvelope()->GetPoint(0).Type = 0;
    source.GetEnvelope()->GetPoint(0).Curvature = 0.0;
    source.StorePreset(preset);
  }
  YCaptionRef caption(YString::Literal("Ramp"), 0);
  ASSERT_TRUE(view.ReadPresetName(preset, caption, *owner));
  EXPECT_EQ(caption.GetText(), YString::Literal("Ramp")) << "the text stays";
  auto* thumbnail = dynamic_cast<YBitmap*>(caption.Get().Icon.get());
  ASSERT_NE(thumbnail, nullptr);
  // The size is asserted, not just expected, because the indices below would run outside a smaller
  // bitmap.
  ASSERT_EQ(thumbnail->GetWidth(), 48);
  ASSERT_EQ(thumbnail->GetHeight(), 48);
  const std::uint32_t* pixels = thumbnail->GetPixels();
  // Row r, column c is at r * 48 + c, with alpha in the top byte. An opaque frame colour gives
  // (255 + 1) / 8 = 32.
  EXPECT_EQ(pixels[0] >> 24, 32u) << "the frame at (alpha + 1) / 8";
  EXPECT_EQ(pixels[47 * 48 + 20] >> 24, 32u);
  // The ramp crosses column 30 near row 47 - 30 = 17, seven rows below this pixel.
  EXPECT_EQ(pixels[10 * 48 + 30] >> 24, 0u) << "inside, away from the curve";
  EXPECT_NE(pixels[46 * 48 + 1] >> 24, 0u) << "min Y at column 1, row 46";
  EXPECT_NE(pixels[1 * 48 + 46] >> 24, 0u) << "the last sample, one step short of max X";
  GoldenImages::ExpectMatchesGolden(*thumbnail, "envelope_preset_thumbnail");
}

}  // namespace
}  // namespace envelope_presets_test

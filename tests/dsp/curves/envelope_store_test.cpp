// The stored form of envelopes: the compact line, point items, older flag forms, presets made for
// other ranges and what damaged items load as.

#include <gtest/gtest.h>

#include <string>

#include "EnvelopePoints.h"
#include "dsp/curves/YEnvelope.h"
#include "foundation/threads/YLockable.h"
#include "storage/store/PresetTreeMark.h"
#include "storage/store/YStoreContext.h"
#include "storage/tree/YXMLItem.h"
#include "support/ExpectException.h"
#include "support/TreeText.h"
#include "support/Trees.h"

namespace {

// The flag word alone sets the direction: with kSaving the envelope is written into the item, with
// 0 it is read from it. The context holds just a pointer, so the item must outlive the Store call.
YStoreContext Saving(YXMLItem& item) { return YStoreContext{YStoreContext::kSaving, &item}; }
YStoreContext Loading(YXMLItem& item) { return YStoreContext{0, &item}; }

// The text form puts attributes in braces and sub-items in parentheses, and tests compare it
// whole, so an extra or reordered attribute fails them.
std::string Saved(YEnvelope& envelope) {
  YXMLItem item("Envelope");
  envelope.Store(Saving(item), false);
  return TreeText(item);
}

// Loads one point item with these attributes.
YControlPoint LoadPoint(std::initializer_list<std::pair<const char*, YVariant>> attributes) {
  // Attributes go onto the item in list order, which lets a row test whether the order of two
  // attributes matters.
  YXMLItem item("Envelope");
  YXMLItem* point = item.AddSubItem("Point");
  for (const auto& [key, value] : attributes) point->SetAttribute(YHashedName::FromCString(key), value);
  YEnvelope envelope;
  envelope.Store(Loading(item), false);
  // A failed EXPECT_EQ doesn't stop the function, so the count is tested again before GetPoint(0)
  // and a default point stands in.
  EXPECT_EQ(envelope.GetCount(), 1);
  return envelope.GetCount() == 1 ? envelope.GetPoint(0) : YControlPoint();
}

// FlagsB is stored as a signed byte, so flag bytes from 0x80 up show as negative numbers: 0x8D is
// 141 - 256 = -115 and 0x8C is -116.
YVariant Int8Value(std::int8_t number) {
  YVariant value;
  value.SetInt8(number);
  return value;
}

// The preset number depends on where the ends lie within MinY..MaxY, not on their absolute values:
// 0 to 1 in a 0..1 range and -1 to 3 in a -1..3 range both give 8.
TEST(EnvelopeStore, LinesBetweenTheRangeLevelsAreOneAttribute) {
  struct Row {
    double y0;
    double y1;
    const char* expected;
  };
  for (const Row row : {Row{0.0, 1.0, "Envelope{ENVPRESET=8}"}, Row{1.0, 0.0, "Envelope{ENVPRESET=2}"},
                        Row{0.5, 0.5, "Envelope{ENVPRESET=5}"}, Row{-1.0, 3.0, "Envelope{ENVPRESET=8}"}}) {
    YEnvelope envelope;
    envelope.MinY = row.y0 < 0 ? -1.0 : 0.0;
    envelope.MaxY = row.y1 > 1 ? 3.0 : 1.0;
    envelope.SetLine(row.y0, row.y1);
    EXPECT_EQ(Saved(envelope), row.expected) << row.y0 << " " << row.y1;

    YXMLItem item("Envelope");
    envelope.Store(Saving(item), false);
    YEnvelope loaded;
    // The item carries only the preset number, so the target needs the same range for the levels
    // to come back as the same Y values.
    loaded.MinY = envelope.MinY;
    loaded.MaxY = envelope.MaxY;
    // The stray point and the unit override are there to be wiped: loading the compact form must
    // leave exactly the two line points and an override of 0.
    loaded.AddPoint(0.3, 0.3);
    loaded.OverrideUnitsX = 7;
    loaded.Store(Loading(item), true);
    ASSERT_EQ(loaded.GetCount(), 2);
    EXPECT_EQ(loaded.GetPoint(0).Y, row.y0);
    EXPECT_EQ(loaded.GetPoint(1).Y, row.y1);
    EXPECT_EQ(loaded.GetPoint(1).Flags, 0x8D);
    EXPECT_EQ(loaded.OverrideUnitsX, 0);
  }
}

TEST(EnvelopeStore, OtherShapesAreWrittenPointByPoint) {
  YEnvelope envelope;
  envelope.SetLine(0.0, 1.0);
  // The compact form needs type 1 on the first point. Type 0 forces point items and is written by
  // name, while type 1 is the default and is left out.
  envelope.GetPoint(0).Type = 0;
  EXPECT_EQ(Saved(envelope),
            "Envelope(Point{Type=Mode 1;FlagsB=-115},Point{x=1;y=1;FlagsB=-115})");
  envelope.GetPoint(0).Type = 1;
  // A third point also rules out the compact form, even though the first two still make the line
  // from 0 to 1.
  envelope.AddPoint(0.5, 0.25);
  EXPECT_EQ(Saved(envelope),
            "Envelope(Point{FlagsB=-115},Point{x=1;y=1;FlagsB=-115},"
            "Point{x=0.5;y=0.25;FlagsB=-116})");
  // The second point's type and curvature do not break the compact form.
  envelope.RemovePoint(2, false, true);
  envelope.GetPoint(1).Type = 9;
  envelope.GetPoint(1).Curvature = 0.5;
  EXPECT_EQ(Saved(envelope), "Envelope{ENVPRESET=8}");
  // Envelope settings away from their defaults need attributes of their own, so the same line is
  // now written out in points. The first 43 characters reach just into the first point item.
  envelope.Assignable = false;
  envelope.DrawingMode = true;
  EXPECT_EQ(Saved(envelope).substr(0, 43), "Envelope{Assignable=0;DrawingMode=1}(Point{");
}

TEST(EnvelopeStore, SaveLoadSaveGivesTheSameTree) {
  YEnvelope envelope;
  envelope.Flags |= YEnvelope::StoreRanges;
  envelope.MinX = -2.0;
  envelope.MaxY = 4.0;
  envelope.OverrideUnitsY = 12;
  envelope.SnapToGridX = true;
  // These flags leave out LockSides, so the second point can hold different smoothing amounts, 0.4
  // and 0.3. The third point uses DefaultFlags, and there SmoothX2 comes back equal to SmoothX1,
  // 0.2.
  const std::uint8_t sides = YControlPoint::IntegralCurvature | YControlPoint::FixedY;
  SetPoints(envelope, {{-2.0, 0.5, 3, -0.25, 0.5},
                       {-1.0, 3.5, 12, 0.75, 0.0, sides, 0.4, 0.3, 1},
                       {0.25, 1.0, 7, 0.0, 0.0, YControlPoint::DefaultFlags, 0.2},
                       {1.0, 0.0, 2, 1.0}});
  YXMLItem first("Envelope");
  envelope.Store(Saving(first), false);
  YEnvelope loaded;
  // Both envelopes need the same setting here, since the second save is compared with the first,
  // ranges included.
  loaded.Flags |= YEnvelope::StoreRanges;
  // Loading with true also tidies the points. They are already in X order and inside the stored
  // ranges, so tidying must not change them.
  loaded.Store(Loading(first), true);
  EXPECT_EQ(loaded.MinX, -2.0);
  EXPECT_EQ(loaded.MaxY, 4.0);
  EXPECT_EQ(loaded.GetPoint(1).SmoothingType, 1);
  EXPECT_EQ(loaded.GetPoint(1).SmoothX2, 0.3);
  EXPECT_EQ(loaded.GetPoint(2).SmoothX2, 0.2);
  YXMLItem second("Envelope");
  loaded.Store(Saving(second), false);
  EXPECT_EQ(TreeText(second), TreeText(first));
  EXPECT_EQ(second.Compare(first), 0);
}

TEST(EnvelopeStore, PointItems) {
  // Every field at its default writes only the flags.
  YEnvelope envelope;
  envelope.AddPoint(0.0, 0.0);
  EXPECT_EQ(Saved(envelope), "Envelope(Point{FlagsB=-116})");
  envelope.GetPoint(0).SmoothX1 = 0.1;
  EXPECT_EQ(Saved(envelope), "Envelope(Point{FlagsB=-116;SmoothX1=0.1})");

  struct Row {
    const char* name;
    YControlPoint point;
    std::uint8_t flags;
    std::int32_t type;
    double curvature;
  };
  // Without any flag attribute a point loads as 0x0C, an older "fixed" adds bit 0x01, and an older
  // Flags of 12 becomes 0x8C. FlagsB wins over Flags even when it comes first. Curvature without a
  // type selects type 2, but a Type attribute that is empty or unknown gives type 1 and keeps the
  // curvature. The points load while the table is built, so a failure inside LoadPoint is reported
  // without a row name.
  const Row rows[] = {
      {"curved without type", LoadPoint({{"c", DoubleValue(0.4)}}), 0x0C, 2, 0.4},
      {"curvature beyond 1", LoadPoint({{"c", DoubleValue(1.7)}}), 0x0C, 2, 1.0},
      {"older Flags", LoadPoint({{"Flags", Int32Value(12)}}), 0x8C, 1, 0.0},
      {"older fixed", LoadPoint({{"fixed", Int32Value(1)}}), 0x0D, 1, 0.0},
      {"FlagsB first", LoadPoint({{"FlagsB", Int8Value(3)}, {"Flags", Int32Value(12)}}), 0x03, 1, 0.0},
      {"names in any case", LoadPoint({{"Type", TextValue("sines")}, {"SmoothingType", TextValue("mODE 2")}}), 0x0C, 12, 0.0},
      {"unknown names", LoadPoint({{"Type", TextValue("Spline")}, {"c", DoubleValue(0.5)}}), 0x0C, 1, 0.5},
      {"empty type", LoadPoint({{"Type", TextValue("")}, {"c", DoubleValue(-0.5)}}), 0x0C, 1, -0.5},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.point.Flags, row.flags);
    EXPECT_EQ(row.point.Type, row.type);
    EXPECT_EQ(row.point.Curvature, row.curvature);
  }
  // Index 5 is the "names in any case" row, so inserting a row above it means changing this
  // number.
  EXPECT_EQ(rows[5].point.SmoothingType, 1);
  // "Mode 2" is the smoothing name for 1; "Mode 3" isn't known here and falls back to 0.
  EXPECT_EQ(LoadPoint({{"SmoothingType", TextValue("Mode 3")}}).SmoothingType, 0);
}

TEST(EnvelopeStore, DamagedValuesLoadAsSafeOnes) {
  // Values that are not finite become 0, and finite ones are clamped to their limits. 0x88 lacks
  // bit 0x04 of the default flags, so the two smoothing amounts are clamped separately: 5.0 to 1.0
  // and -0.5 to 0.0.
  const YControlPoint point = LoadPoint({{"x", TextValue("nan")},
                                         {"y", DoubleValue(std::numeric_limits<double>::infinity())},
                                         {"cx", DoubleValue(-3.0)},
                                         {"FlagsB", Int8Value(static_cast<std::int8_t>(0x88))},
                                         {"SmoothX1", DoubleValue(5.0)},
                                         {"SmoothX2", DoubleValue(-0.5)}});
  EXPECT_EQ(point.X, 0.0);
  EXPECT_EQ(point.Y, 0.0);
  EXPECT_EQ(point.CurvatureX, -1.0);
  EXPECT_EQ(point.SmoothX1, 1.0);
  EXPECT_EQ(point.SmoothX2, 0.0);
  // With LockSides the second amount follows the first whatever the item says.
  EXPECT_EQ(LoadPoint({{"SmoothX1", DoubleValue(5.0)}, {"SmoothX2", DoubleValue(0.5)}}).SmoothX2, 1.0);
}

TEST(EnvelopeStore, PresetsForOtherRangesAreMappedOntoTheCurrentOnes) {
  YXMLItem root("Preset");
  YXMLItem* item = root.AddSubItem("Envelope");
  YEnvelope source;
  SetPoints(source, {{0.0, 0.2}, {1.0, 0.4}, {2.0, 0.8, 0}});
  source.MaxX = 2.0;
  // Without stored ranges a load couldn't tell that these points were made for 0..2. Only MaxX
  // appears in the item, because bounds at their defaults are omitted.
  source.Flags |= YEnvelope::StoreRanges;
  source.Store(Saving(*item), false);
  EXPECT_EQ(TreeText(*item).substr(0, 16), "Envelope{MaxX=2}");

  const auto load = [&](bool presetMark) {
    // The mark is set on the root while Store gets the child item, so loading has to find it
    // through the parent.
    root.SetFlags(presetMark ? kPresetTreeMark : 0);
    YEnvelope envelope;
    // Loading with false skips the tidying, which would clamp an unmapped X of 2.0 to 1.0 and hide
    // the difference between the two cases.
    envelope.Store(Loading(*item), false);
    std::vector<double> xs;
    for (const YControlPoint* point : envelope.Points) xs.push_back(point->X);
    return xs;
  };
  // The stored 0..2 is mapped onto the default 0..1, so 1.0 becomes 1.0 / 2.0 = 0.5.
  EXPECT_EQ(load(true), (std::vector<double>{0.0, 0.5, 1.0}));
  EXPECT_EQ(load(false), (std::vector<double>{0.0, 1.0, 2.0}));

  // A stored range of no width keeps the points as they are.
  item->SetAttribute("MinX", DoubleValue(2.0));
  EXPECT_EQ(load(true), (std::vector<double>{0.0, 1.0, 2.0}));
  // An infinite bound is ignored and MinX counts as 0 again, which restores the 0..2 mapping.
  item->SetAttribute("MinX", TextValue("inf"));
  EXPECT_EQ(load(true), (std::vector<double>{0.0, 0.5, 1.0}));
}

TEST(EnvelopeStore, DuplicatePointsAreMergedUnlessPointsAreParameters) {
  YXMLItem item("Envelope");
  // The three equal points collapse into one. The fourth has the same position but other flags, so
  // it is no duplicate and the count is 2.
  for (const std::int32_t flags : {0x8C, 0x8C, 0x8C, 0x8D}) {
    YXMLItem* point = item.AddSubItem("Point");
    point->SetAttribute("x", DoubleValue(0.5));
    point->SetAttribute("FlagsB", Int8Value(static_cast<std::int8_t>(flags)));
  }
  YEnvelope envelope;
  envelope.Store(Loading(item), false);
  EXPECT_EQ(envelope.GetCount(), 2);
  YEnvelope exposed;
  // With this flag all four points stay, so point indices still match the order of the items.
  exposed.Flags |= YEnvelope::PointParameters;
  exposed.Store(Loading(item), false);
  EXPECT_EQ(exposed.GetCount(), 4);
}

TEST(EnvelopeStore, LoadingBumpsAndUpdateTidies) {
  YXMLItem item("Envelope");
  for (const double x : {0.9, 0.2, 1.5}) {
    YXMLItem* point = item.AddSubItem("Point");
    point->SetAttribute("x", DoubleValue(x));
    point->SetAttribute("y", DoubleValue(x / 10));
  }
  YEnvelope envelope;
  envelope.KeepSnapshot();
  // A new envelope starts with a stamp drawn from shared random state, so a fixed value is set to
  // count bumps: one for a plain load, two more for a load that also tidies.
  envelope.ChangeStamp = 10;
  envelope.Store(Loading(item), false);
  EXPECT_EQ(envelope.ChangeStamp, 11);
  EXPECT_EQ(envelope.GetPoint(2).X, 1.5);
  envelope.Store(Loading(item), true);
  EXPECT_EQ(envelope.ChangeStamp, 13);
  // Clamped, and the free point lifted to its left neighbour.
  EXPECT_EQ(envelope.GetPoint(1).X, 0.9);
  EXPECT_EQ(envelope.GetPoint(2).X, 1.0);
  // The live record must show the clamped 1.0 rather than the loaded 1.5, so it is refreshed after
  // tidying.
  EXPECT_EQ(envelope.Snapshot[2].X, 1.0);
}

// A lock that is never free.
class RefusingLock final : public YLockable {
 public:
  bool Lock(bool, bool) override { return false; }
  // A failed Lock must not be paired with an Unlock, so a call here fails the test.
  void Unlock(bool) override { ADD_FAILURE() << "unlocked without a lock"; }
};

TEST(EnvelopeStore, ABusyLockStopsTheStoreBeforeItTouchesAnything) {
  // Declared before the envelope, so it is destroyed after the envelope that points to it.
  RefusingLock lock;
  YEnvelope envelope;
  envelope.SetLine(0.0, 1.0);
  envelope.Lock = &lock;
  YXMLItem item("Envelope");
  // The item holds the falling line and the envelope the rising one. A load that got through would
  // turn the second point's Y from 1 to 0, and a save would replace the 2 with 8.
  item.SetAttribute("ENVPRESET", Int32Value(2));
  const std::int32_t stamp = envelope.ChangeStamp;
  ExpectYException([&] { envelope.Store(Loading(item), true); }, "Could not acquire lock.");
  ExpectYException([&] { envelope.Store(Saving(item), false); }, "Could not acquire lock.");
  EXPECT_EQ(envelope.GetPoint(1).Y, 1.0);
  EXPECT_EQ(envelope.ChangeStamp, stamp);
  EXPECT_EQ(TreeText(item), "Envelope{ENVPRESET=2}");
}

}  // namespace

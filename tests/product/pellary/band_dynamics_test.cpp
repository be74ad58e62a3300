/*
 * Checks how a band's dynamics reset, resize their link grid and pass through Store, which writes
 * an XML item or reads one depending on whether it is handed Saving or Loading. The save tests
 * compare the exact attributes left on the item. Several load tests first move the object away
 * from its defaults, so that a value Store sets can be told from one it leaves alone. The gain
 * shape and the link grid each hang on a switch stored beside them, and the tests fix what happens
 * to their values while it is off.
 */
#include "product/pellary/PellaryBandDynamics.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "product/pellary/BandTrees.h"
#include "support/StoredAttributes.h"

namespace band_dynamics_test {

namespace {

using Grid = std::vector<std::vector<float>>;

// Copies the counted cells row by row, so that one comparison covers the row count, the column
// counts and the values. Capacity does not show in the copy and is checked apart.
Grid GridOf(const PellaryBandDynamics& dynamics) {
  Grid grid;
  for (const PellaryBandDynamics::LinkGridRow& row : dynamics.LinkGrid) grid.emplace_back(row.begin(), row.end());
  return grid;
}

// DefaultBandWidth equals the side-chain widths of a new object, so these leave no key unless a
// row changes them.
std::vector<std::string> Saved(PellaryBandDynamics& dynamics) {
  YXMLItem item("point");
  dynamics.Store(Saving(item), DefaultBandWidth);
  return StoredAttributes(item);
}

TEST(PellaryBandDynamics, ResetValues) {
  PellaryBandDynamics dynamics;
  dynamics.Depth = 5.0;
  dynamics.LinkGrid[0][1] = 0.25f;
  dynamics.ResizeLinkGrid(4, 4);
  dynamics.GainShape.AddPoint(0.5, 0.5);
  dynamics.Shape = PellaryDynamicsShape::Linear;
  // Taken after the edits above, so that a different stamp at the end can come from Reset alone.
  const std::int32_t stamp = dynamics.GainShape.ChangeStamp;
  // The argument becomes both side-chain widths. The grid goes from 4 by 4 back to 2 by 2 with 1
  // in each cell, and the gain shape's three points give way to the straight line.
  dynamics.Reset(0.3);
  EXPECT_TRUE(dynamics.Enabled);
  EXPECT_EQ(dynamics.Depth, 0.0);
  EXPECT_EQ(dynamics.RMSLength, 0.002);
  EXPECT_EQ(dynamics.LinkChannels, 1.0);
  EXPECT_EQ(dynamics.Shape, PellaryDynamicsShape::Squared);
  EXPECT_EQ(dynamics.HighPassWidth, 0.3);
  EXPECT_EQ(dynamics.LowPassWidth, 0.3);
  EXPECT_EQ(GridOf(dynamics), (Grid{{1.0f, 1.0f}, {1.0f, 1.0f}}));
  ASSERT_EQ(dynamics.GainShape.GetCount(), 2);
  EXPECT_EQ(dynamics.GainShape.GetPoint(0).Y, 0.0);
  EXPECT_EQ(dynamics.GainShape.GetPoint(1).X, 1.0);
  EXPECT_EQ(dynamics.GainShape.GetPoint(1).Y, 1.0);
  EXPECT_NE(dynamics.GainShape.ChangeStamp, stamp);
}

// Growth takes the next power of two: 3 rows get a capacity of 4, and 5 columns one of 8. Cut to 2
// rows, the grid falls back to a capacity of 2. Cells that lie inside both the old and the new
// size keep their values.
TEST(PellaryBandDynamics, ResizeLinkGridKeepsCellsAndFollowsTheCapacityRule) {
  PellaryBandDynamics dynamics;
  dynamics.LinkGrid[1][0] = 0.5f;
  dynamics.ResizeLinkGrid(3, 5);
  EXPECT_EQ(dynamics.LinkGrid.GetCapacity(), 4);
  EXPECT_EQ(dynamics.LinkGrid[2].GetCapacity(), 8);
  EXPECT_EQ(dynamics.LinkGrid[1][0], 0.5f);
  EXPECT_EQ(dynamics.LinkGrid[2].GetCount(), 5);
  dynamics.ResizeLinkGrid(2, 1);
  EXPECT_EQ(GridOf(dynamics), (Grid{{1.0f}, {0.5f}}));
  EXPECT_EQ(dynamics.LinkGrid.GetCapacity(), 2);
  // A negative row count acts as 0 and empties the grid.
  dynamics.ResizeLinkGrid(-1, 3);
  EXPECT_EQ(dynamics.LinkGrid.GetCount(), 0);
}

// Store leaves out a value equal to its default, with Shape as the exception: a new object has
// Squared, yet Squared is written and Linear is not, because a missing key loads as Linear. The
// digit before the colon goes with the kind of value: 3 for switches, 4 for link cells, 5 for
// doubles, 6 for names.
TEST(PellaryBandDynamics, SavedKeys) {
  struct Row {
    const char* name;
    std::function<void(PellaryBandDynamics&)> change;
    std::vector<std::string> saved;
  };
  const Row rows[] = {
      {"reset", [](PellaryBandDynamics&) {}, {"Dynamics.Shape=6:Squared"}},
      {"linear shape", [](PellaryBandDynamics& d) { d.Shape = PellaryDynamicsShape::Linear; }, {}},
      {"RMS length 0.002", [](PellaryBandDynamics& d) { d.RMSLength = 0.002; }, {"Dynamics.Shape=6:Squared"}},
      {"RMS length 0.0021", [](PellaryBandDynamics& d) { d.RMSLength = 0.0021; },
       {"Dynamics.RMSLength=5:0.0021", "Dynamics.Shape=6:Squared"}},
      {"every key in order",
       [](PellaryBandDynamics& d) {
         // Each value here differs from its default, since an equal one would drop its key from
         // the list. The expected order is the one Store writes in, whatever the order of these
         // assignments.
         d.Enabled = false;
         d.Depth = -3.0;
         d.Attack = 0.01;
         d.Release = 0.1;
         d.RMSLength = 0.005;
         d.PeakHold = 0.004;
         d.Threshold = -20.0;
         d.LevelGain = 2.0;
         d.LinkChannels = 0.5;
         d.DetectorDelay = 0.001;
         d.Transient = 0.25;
         d.Mode = PellaryDynamicsMode::EntireSpectrum;
         d.Shape = PellaryDynamicsShape::Logarithmic;
         d.InputMeasurement = true;
         d.SideChain = true;
         d.BandPassEnabled = true;
         d.HighPass = 2.0;
         // The two widths are stored under keys ending in Q, but the number written is the width
         // itself, not converted.
         d.HighPassWidth = 0.5;
         d.LowPass = 4.0;
         d.LowPassWidth = 0.25;
         d.GainShapeEnabled = true;
         d.GainShapeShift = 0.1;
         d.GainShapeScale = 2.0;
         // The cells still hold 1, so the switch adds its own key and no cell keys.
         d.LinkGridEnabled = true;
         d.HarmonicsByFundamental = true;
       },
       {"Dynamics.Enabled=3:0",
        "Dynamics.Depth=5:-3",
        "Dynamics.Attack=5:0.01",
        "Dynamics.Release=5:0.1",
        "Dynamics.RMSLength=5:0.005",
        "Dynamics.PeakHold=5:0.004",
        "Dynamics.Threshold=5:-20",
        "Dynamics.LevelGain=5:2",
        "Dynamics.LinkChannels=5:0.5",
        "Dynamics.DetectorDelay=5:0.001",
        "Dynamics.Transient=5:0.25",
        "Dynamics.Mode=6:Entire spectrum",
        "Dynamics.Shape=6:Logarithmic",
        "Dynamics.InputMeasurement=3:1",
        "Dynamics.SideChain=3:1",
        "Dynamics.BandPassEnabled=3:1",
        "Dynamics.HighPass=5:2",
        "Dynamics.HighPassQ=5:0.5",
        "Dynamics.LowPass=5:4",
        "Dynamics.LowPassQ=5:0.25",
        "Dynamics.GainShapeEnabled=3:1",
        "Dynamics.GainShapeShift=5:0.1",
        "Dynamics.GainShapeScale=5:2",
        "Dynamics.LinkGridEnabled=3:1",
        "Dynamics.HarmonicsByFundamental=3:1"}},
      {"gain shape values while it is off",
       [](PellaryBandDynamics& d) {
         // With GainShapeEnabled off neither value is written, so a shift or scale set in that
         // state does not survive a save.
         d.GainShapeShift = 0.1;
         d.GainShapeScale = 2.0;
       },
       {"Dynamics.Shape=6:Squared"}},
      {"a linked cell",
       [](PellaryBandDynamics& d) {
         // Cells at 1 are left out, so the one changed cell is the one key. Its name is the row
         // followed by the column: row 1, column 0 gives LinkGrid10.
         d.LinkGridEnabled = true;
         d.LinkGrid[1][0] = 0.5f;
       },
       {"Dynamics.Shape=6:Squared", "Dynamics.LinkGridEnabled=3:1", "LinkGrid10=4:0.500000"}},
      {"a linked cell while the grid is off", [](PellaryBandDynamics& d) { d.LinkGrid[1][0] = 0.5f; },
       {"Dynamics.Shape=6:Squared"}},
  };
  for (const Row& row : rows) {
    PellaryBandDynamics dynamics;
    row.change(dynamics);
    EXPECT_EQ(Saved(dynamics), row.saved) << row.name;
  }
}

// Names and keys are matched without regard to case. A mode that is missing, empty or unknown
// falls back to FilteredCompensated. Shape has two fallbacks: a missing key gives Linear, while an
// empty or unknown name gives Squared.
TEST(PellaryBandDynamics, ModeAndShapeNames) {
  struct Row {
    const char* name;
    std::vector<StoredKey> stored;
    PellaryDynamicsMode mode;
    PellaryDynamicsShape shape;
  };
  const Row rows[] = {
      {"absent", {}, PellaryDynamicsMode::FilteredCompensated, PellaryDynamicsShape::Linear},
      {"capitals", {{"Dynamics.Mode", TextValue("FILTERED")}, {"Dynamics.Shape", TextValue("LOGARITHMIC")}},
       PellaryDynamicsMode::Filtered, PellaryDynamicsShape::Logarithmic},
      {"unknown", {{"Dynamics.Mode", TextValue("Sideways")}, {"Dynamics.Shape", TextValue("Cubic")}},
       PellaryDynamicsMode::FilteredCompensated, PellaryDynamicsShape::Squared},
      {"empty", {{"Dynamics.Mode", TextValue("")}, {"Dynamics.Shape", TextValue("")}},
       PellaryDynamicsMode::FilteredCompensated, PellaryDynamicsShape::Squared},
      {"key case", {{"dynamics.mode", TextValue("entire spectrum")}, {"DYNAMICS.SHAPE", TextValue("linear")}},
       PellaryDynamicsMode::EntireSpectrum, PellaryDynamicsShape::Linear},
  };
  for (const Row& row : rows) {
    YXMLItem item("point");
    SetAttributes(item, row.stored);
    PellaryBandDynamics dynamics;
    // Moved off the fallback, so that FilteredCompensated in the result must have been set by
    // loading.
    dynamics.Mode = PellaryDynamicsMode::Filtered;
    dynamics.Store(Loading(item), DefaultBandWidth);
    EXPECT_EQ(dynamics.Mode, row.mode) << row.name;
    EXPECT_EQ(dynamics.Shape, row.shape) << row.name;
  }
}

// The item carries cell values but no grid size, so the grid has to be given its size before Store
// loads into it.
TEST(PellaryBandDynamics, LinkGridCellsLoadIntoThePresentGrid) {
  PellaryBandDynamics saved;
  saved.LinkGridEnabled = true;
  saved.LinkGrid[1][0] = 0.5f;
  YXMLItem item("point");
  saved.Store(Saving(item), DefaultBandWidth);

  PellaryBandDynamics loaded;
  // Larger than the 2 by 2 grid that was saved: the stored cell lands at the same row and column,
  // and the cells without a key end at 1.
  loaded.ResizeLinkGrid(3, 3);
  loaded.Store(Loading(item), DefaultBandWidth);
  EXPECT_TRUE(loaded.LinkGridEnabled);
  EXPECT_EQ(GridOf(loaded), (Grid{{1.0f, 1.0f, 1.0f}, {0.5f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}}));

  // Without the grid enabled no cell is read.
  YXMLItem off("point");
  off.SetAttribute("LinkGrid00", DoubleValue(0.25));
  loaded.Store(Loading(off), DefaultBandWidth);
  EXPECT_FALSE(loaded.LinkGridEnabled);
  // Still the value of the first load. Loading with the grid off turns the switch off but does not
  // clear the cells.
  EXPECT_EQ(loaded.LinkGrid[1][0], 0.5f);
  EXPECT_EQ(loaded.LinkGrid[0][0], 1.0f);
}

// Row and column are joined without a separator, so row 1, column 11 and row 11, column 1 share
// the key LinkGrid111. A change to the key format would have to keep items stored this way
// readable.
TEST(PellaryBandDynamics, RowAndColumnRunTogetherInTheCellKeys) {
  PellaryBandDynamics saved;
  saved.LinkGridEnabled = true;
  saved.ResizeLinkGrid(12, 12);
  for (auto& row : saved.LinkGrid) {
    for (float& cell : row) cell = 1.0f;
  }
  // Its twin at row 11, column 1 stays 1 and is not written, so the shared key holds 0.25.
  saved.LinkGrid[1][11] = 0.25f;
  YXMLItem item("point");
  saved.Store(Saving(item), DefaultBandWidth);
  EXPECT_EQ(StoredAttribute(item, "LinkGrid111"), "4:0.250000");

  PellaryBandDynamics loaded;
  loaded.ResizeLinkGrid(12, 12);
  loaded.Store(Loading(item), DefaultBandWidth);
  EXPECT_EQ(loaded.LinkGrid[1][11], 0.25f);
  // Both cells look up the same key, so the twin loads as 0.25 although it was saved from a 1.
  EXPECT_EQ(loaded.LinkGrid[11][1], 0.25f);
  EXPECT_EQ(loaded.LinkGrid[1][1], 1.0f);
}

TEST(PellaryBandDynamics, GainShapeLoadsOnlyWhileEnabled) {
  YXMLItem item("point");
  SetAttributes(item, {{"Dynamics.GainShapeShift", DoubleValue(0.3)}});
  YXMLItem* shape = item.AddSubItem("DynamicGainShape");
  shape->AddSubItem("Point")->SetAttribute("y", DoubleValue(0.5));

  PellaryBandDynamics dynamics;
  // Neither the default of 1 nor a stored value, so it tells a scale left alone from one that was
  // reset.
  dynamics.GainShapeScale = 3.0;
  const std::int32_t stamp = dynamics.GainShape.ChangeStamp;
  dynamics.Store(Loading(item), DefaultBandWidth);
  EXPECT_EQ(dynamics.GainShapeShift, 0.0);
  EXPECT_EQ(dynamics.GainShapeScale, 3.0);
  EXPECT_EQ(dynamics.GainShape.GetCount(), 2);
  EXPECT_EQ(dynamics.GainShape.ChangeStamp, stamp);

  // Now the stored shift is read, and the scale, which has no key, goes to its default of 1
  // instead of keeping 3. The single stored point replaces the two of the line.
  item.SetAttribute("Dynamics.GainShapeEnabled", Int32Value(1));
  dynamics.Store(Loading(item), DefaultBandWidth);
  EXPECT_EQ(dynamics.GainShapeShift, 0.3);
  EXPECT_EQ(dynamics.GainShapeScale, 1.0);
  ASSERT_EQ(dynamics.GainShape.GetCount(), 1);
  EXPECT_EQ(dynamics.GainShape.GetPoint(0).Y, 0.5);
}

TEST(PellaryBandDynamics, AnEmptyGainShapeBecomesTheLine) {
  YXMLItem item("point");
  SetAttributes(item, {{"Dynamics.GainShapeEnabled", Int32Value(1)}});
  item.AddSubItem("DynamicGainShape");
  PellaryBandDynamics dynamics;
  // Emptied first, so that the two points found afterwards must come from loading.
  dynamics.GainShape.DeletePoints();
  dynamics.Store(Loading(item), DefaultBandWidth);
  ASSERT_EQ(dynamics.GainShape.GetCount(), 2);
  EXPECT_EQ(dynamics.GainShape.GetPoint(0).X, 0.0);
  EXPECT_EQ(dynamics.GainShape.GetPoint(0).Y, 0.0);
  EXPECT_EQ(dynamics.GainShape.GetPoint(1).X, 1.0);
  EXPECT_EQ(dynamics.GainShape.GetPoint(1).Y, 1.0);
}

TEST(PellaryBandDynamics, SideChainWidthsDefaultToTheStoresWidth) {
  PellaryBandDynamics dynamics;
  dynamics.HighPassWidth = 0.4;
  YXMLItem item("point");
  dynamics.Store(Saving(item), 0.4);
  EXPECT_EQ(StoredAttribute(item, "Dynamics.HighPassQ"), "(absent)");
  EXPECT_EQ(StoredAttribute(item, "Dynamics.LowPassQ"), "5:" + Printable(DoubleValue(DefaultBandWidth).AsString()));
  dynamics.Store(Loading(item), 0.6);
  EXPECT_EQ(dynamics.HighPassWidth, 0.6);
  EXPECT_EQ(dynamics.LowPassWidth, DefaultBandWidth);
}

}  // namespace

}  // namespace band_dynamics_test

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "analyzer/axes/YGraphZoomState.h"
#include "storage/tree/YXMLItem.h"
#include "support/StoredAttributes.h"
#include "support/TreeText.h"
#include "support/Trees.h"

namespace {

TEST(GraphZoomState, TheWholeViewWritesNothingAndLeavesNoItem) {
  YGraphZoomState zoom;
  YXMLItem item("analyzer");
  zoom.Store(Saving(item), "Zoom");
  EXPECT_EQ(TreeText(item), "analyzer");
  // Loading from nothing gives the whole view and removes the item it fetched.
  zoom = {0.2, 0.4, 0.1, 0.3, true, true};
  zoom.Store(Loading(item), "Zoom");
  EXPECT_EQ(zoom, YGraphZoomState());
  EXPECT_EQ(TreeText(item), "analyzer");
}

TEST(GraphZoomState, RoundTrip) {
  const YGraphZoomState zoom{0.25, 0.75, 0.0, 0.5, false, true};
  YXMLItem item("analyzer");
  YGraphZoomState saved = zoom;
  saved.Store(Saving(item), "Zoom");
  EXPECT_EQ(saved, zoom);
  EXPECT_EQ(TreeText(item), "analyzer(Zoom{MinX=0.25;MaxX=0.75;MaxY=0.5;LY=1})");
  YGraphZoomState loaded;
  loaded.Store(Loading(item), "Zoom");
  EXPECT_EQ(loaded, zoom);
}

struct LimitRow {
  double storedMin;
  double storedMax;
  double min;
  double max;
};

TEST(GraphZoomState, LoadedEndsKeepAViewOfTheAxis) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const LimitRow rows[] = {
      {0.2, 0.8, 0.2, 0.8},
      {2.0, 3.0, 0.9999999999, 1.0},           // both beyond the end
      {0.5, 0.5, 0.5, 0.5 + 1e-10},            // an empty view opens by the smallest span
      {0.7, 0.3, 0.7, 0.7 + 1e-10},            // crossed ends
      {1.0, 0.5, 0.9999999999, 0.9999999999 + 1e-10},  // the last view the axis has room for
      {-0.5, 1.5, 0.0, 1.0},                   // a view never starts before the axis
      {nan, nan, 0.0, 1.0},                    // not numbers: the whole view
  };
  for (const LimitRow& row : rows) {
    YXMLItem item("analyzer");
    YXMLItem* zoomItem = item.AddSubItem("Zoom");
    zoomItem->SetAttribute("MinX", DoubleValue(row.storedMin));
    zoomItem->SetAttribute("MaxX", DoubleValue(row.storedMax));
    zoomItem->SetAttribute("MinY", DoubleValue(row.storedMin));
    zoomItem->SetAttribute("MaxY", DoubleValue(row.storedMax));
    YGraphZoomState zoom;
    zoom.Store(Loading(item), "Zoom");
    EXPECT_EQ(zoom.MinX, row.min) << row.storedMin << " " << row.storedMax;
    EXPECT_EQ(zoom.MaxX, row.max) << row.storedMin << " " << row.storedMax;
    EXPECT_EQ(zoom.MinY, row.min);
    EXPECT_EQ(zoom.MaxY, row.max);
    // What the load made of it saves and loads back unchanged.
    YXMLItem again("analyzer");
    zoom.Store(Saving(again), "Zoom");
    YGraphZoomState reloaded;
    reloaded.Store(Loading(again), "Zoom");
    EXPECT_EQ(reloaded, zoom);
  }
}

TEST(GraphZoomState, SavingWritesWhatALoadWouldGiveAndKeepsTheRecord) {
  YGraphZoomState zoom{1.5, 0.2, 0.0, 1.0, false, false};
  YXMLItem item("analyzer");
  zoom.Store(Saving(item), "Zoom");
  EXPECT_EQ(zoom.MinX, 1.5);
  EXPECT_EQ(zoom.MaxX, 0.2);
  YXMLItem* saved = item.FindSubItem("Zoom");
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(StoredAttribute(*saved, "MinX"), "5:" + std::string("0.9999999999"));
  EXPECT_EQ(StoredAttribute(*saved, "MaxX"), "(absent)");
}

}  // namespace

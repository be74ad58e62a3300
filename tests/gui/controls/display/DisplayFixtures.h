/*
 * Gives display element tests an owner that lives purely in memory. Geometry queries are answered
 * from public fields that a test sets beforehand, with scaling as the identity, while hints,
 * cursor warps, invalidations and added graphs are recorded for the test to read back. Elements
 * are held as plain pointers and not deleted here.
 */
#pragma once

#include <algorithm>
#include <vector>

#include "gui/controls/display/YDisplayElement.h"
#include "gui/controls/display/YDisplayElementOwner.h"

// Stands in for the graph control that holds display elements.
struct FakeElementOwner : YDisplayElementOwner {
  YRect GetPlotRect() const override { return plot; }
  // Both axes answer from the same viewStart and viewEnd, so a test cannot zoom them separately.
  void GetHorizontalView(double& start, double& end) const override { start = viewStart, end = viewEnd; }
  void GetVerticalView(double& start, double& end) const override { start = viewStart, end = viewEnd; }
  YPoint GetOrigin() const override { return origin; }
  std::int32_t ScaleX(std::int32_t value) const override { return value; }
  std::int32_t ScaleY(std::int32_t value) const override { return value; }
  void SetHint(const YString& text) override { hint = text; }
  // The requested position is recorded even when warping is false and the call reports failure.
  bool SetCursorPosition(YPoint& position) override {
    warps.push_back(position);
    return warping;
  }
  void Invalidate() override { ++invalidations; }
  YString GetValueText(double) const override { return YString("value"); }
  bool RemoveElement(YDisplayElement& element) override {
    auto found = std::find(elements.begin(), elements.end(), &element);
    if (found == elements.end()) return false;
    elements.erase(found);
    return true;
  }
  // Only this path records flags; a direct Add leaves graphFlags shorter than elements.
  void AddGraph(YDisplayElement& element, std::int32_t flags) override {
    Add(element);
    graphFlags.push_back(flags);
  }
  void Add(YDisplayElement& element) {
    elements.push_back(&element);
    element.Owner = this;
  }

  YRect plot{10, 20, 110, 120};
  YPoint origin{5, 7};
  double viewStart = 0.0, viewEnd = 1.0;
  bool warping = true;
  std::vector<YPoint> warps;
  YString hint;
  int invalidations = 0;
  std::vector<YDisplayElement*> elements;
  std::vector<std::int32_t> graphFlags;
};

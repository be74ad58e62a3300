#pragma once

#include "gui/styles/YStyle.h"

// A concrete style that answers every look query neutrally: no caption, no borders, nothing
// painted beyond what a subclass paints, every event passed on.
class StubStyle : public YStyle {
 public:
  void GetDescription(YStyleDescription&) override {}
  std::int32_t GetCaptionHeight(std::int32_t, std::int32_t, bool) override { return 0; }
  YSize GetLookBorders(std::int32_t, std::int32_t) override { return {}; }
  bool IsInCaption(const YStyledControl&, YPoint) override { return false; }
  std::int32_t PreviewEvent(YStyledControl&, const YInputEvent&) override { return 0; }
  bool PaintLook(YStyledControl&, YDrawer&) override { return true; }
  double TrackerPositionToValue(const YStyledControl&, std::int32_t) override { return 0; }
  YRect GetTrackerValueButtonRect(const YStyledControl&) override { return {}; }
  YRect GetVTrackerValueButtonRect(const YStyledControl&) override { return {}; }
  void ScrollBarClick(YStyledControl&, const YInputEvent&) override {}
  std::int32_t GetScrollBarCursor(const YStyledControl&, YPoint) override { return 0; }
  void PaintCheckIcon(YStyledControl&, YDrawer&, std::int32_t, const YRect&) override {}
  bool PaintListItem(YStyledControl&, YDrawer&, const YRect&, std::int32_t, bool) override { return true; }
  void PaintTreeNodeMark(YStyledControl&, YDrawer&, const YRect&, std::int32_t, std::int32_t, bool) override {}
  void PaintTreeLine(YStyledControl&, YDrawer&, std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}
  bool PaintTab(YStyledControl&, YDrawer&, const YRect&, bool) override { return true; }
  bool PaintMenuBarItem(YStyledControl&, YDrawer&, const YRect&, bool, bool) override { return true; }
  void PaintSplitterBar(YStyledControl&, YDrawer&, const YRect&, std::int32_t, bool) override {}

 protected:
  using YStyle::SetScaleFactor;
};

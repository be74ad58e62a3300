#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "foundation/graphics/YRect.h"
#include "gui/controls/base/StretchFlags.h"
#include "gui/controls/base/YControlSizeGetter.h"
#include "gui/controls/base/YLayoutMeasure.h"

class YControl;
class YXMLItem;

// Arranges some children of its owner inside the owner's client area: measured in the layout
// pass, then handed the area the layouts before it left over. A layout never owns its controls.
class YLayout {
 public:
  // Appended to the owner's layouts (without owner: embedded in another layout).
  explicit YLayout(YControl* owner);
  virtual ~YLayout();
  YLayout(const YLayout&) = delete;
  YLayout& operator=(const YLayout&) = delete;

  virtual void ReadDefinition(YXMLItem& node);
  virtual void ReadControlDefinition(YControl&, YXMLItem&) {}
  virtual void AttachControl(YControl& control);
  virtual void DetachControl(YControl& control);
  virtual void AddControl(YControl& control);
  virtual void RemoveControl(YControl& control) { DetachControl(control); }
  virtual void SetSpan(YControl&, std::int32_t, std::int32_t) {}
  // Places the controls inside the area and returns what is left for the next layout.
  virtual YRect Arrange(YControl& owner, const YRect& area);
  virtual void Measure(YControl&, YLayoutMeasure&, const YControlSizeGetter&) {}
  virtual void MeasureMinimal(YControl& owner, YLayoutMeasure& measure);
  virtual void MeasureCurrent(YControl& owner, YLayoutMeasure& measure);
  // kStretchesWidth: the content can use extra width; kStretchesHeight: extra height.
  virtual std::uint8_t GetStretchFlags() { return 0; }
  // A layout input of a control this layout places changed (not one of a control below it).
  virtual void ControlInputChanged(YControl&) {}

  const std::vector<YControl*>& GetControls() const { return controls; }
  // Moves the control at from to the place to, the others keeping their order; indexes outside
  // the list change nothing.
  void MoveControl(std::int32_t from, std::int32_t to) {
    const auto count = std::int32_t(controls.size());
    if (from < 0 || to < 0 || from >= count || to >= count || from == to) return;
    const auto at = [this](std::int32_t index) { return controls.begin() + index; };
    if (from > to)
      std::rotate(at(to), at(from), at(from + 1));
    else
      std::rotate(at(from), at(from + 1), at(to + 1));
  }
  void SetLayoutSpace(std::int32_t space) { layoutSpace = space; }
  std::int32_t GetLayoutSpace() const { return layoutSpace; }
  void SetDefaultBorder(std::int32_t x, std::int32_t y) {
    defaultBorderX = x;
    defaultBorderY = y;
  }
  // max(0, the style's layout spacing of the first control + the layout space); 0 without controls.
  std::int32_t GetSpacing() const;

  // Column and row totals over the visible controls; plastic controls get their new current
  // height (column) or width (row) from the length across the line.
  struct Totals {
    std::int32_t ratioSum = 0;
    std::int32_t fixed = 0;
    std::int32_t plasticRatio = 0;
    std::int32_t plasticFixed = 0;
    std::int32_t visible = 0;
  };
  Totals SumLine(bool column, std::int32_t across, const YControlSizeGetter& getter);
  // The least height of a column or width of a row that gives every ratio control its length.
  std::int32_t MinLineLength(bool column, std::int32_t fixed, std::int32_t ratioSum,
                             const YControlSizeGetter& getter) const;
  // The visible controls one after the other down a column or across a row, the ratio controls
  // sharing what the fixed length leaves of the area.
  void PlaceLine(bool column, const YRect& area, std::int32_t fixed, std::int32_t ratioSum);

 protected:
  bool reverse = false;

 private:
  // One control's length along the line and whether it takes a share of the free room.
  struct LineStep {
    std::int32_t extent;
    bool shares;
    std::int32_t ratio;
  };
  LineStep ColumnStep(YControl& control, std::int32_t free, std::int32_t remaining) const;
  // A row control that keeps its aspect leaves the minimal widths of the controls after it.
  LineStep RowStep(std::int32_t index, const YRect& area, std::int32_t edge, std::int32_t free,
                   std::int32_t remaining) const;

  std::vector<YControl*> controls;
  std::int32_t layoutSpace = 0;
  std::int32_t defaultBorderX = -1;
  std::int32_t defaultBorderY = -1;
};

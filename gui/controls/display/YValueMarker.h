#pragma once

#include <cstdint>
#include <vector>

#include "foundation/events/YEvent.h"
#include "foundation/graphics/YPoint.h"
#include "foundation/graphics/YRect.h"
#include "gui/controls/display/YAxisMapping.h"
#include "gui/controls/display/YDisplayElement.h"

class YValueMarker;

struct YValueMarkerChange : YEventRecord {
  YValueMarker* marker = nullptr;
};

// A line across the plot at the position of one double value, with a label box; it can be dragged
// (Ctrl: finely, the pointer held in place). Vertical markers mark an x value, horizontal ones a y
// value. A marker without a value paints nothing, handles no event and shows no cursor.
class YValueMarker : public YDisplayElement {
 public:
  // Position per pixel of a fine drag.
  static constexpr double kFineStep = 0.0002;

  // The label's box and, beside a horizontal line, the polygon drawn for it.
  struct LabelShape {
    YRect box;
    std::vector<YPoint> polygon;
  };

  explicit YValueMarker(bool vertical);

  // Stored value ↔ position in the data range, and the value's text; identity and the owner's
  // text here.
  virtual double ValueToPosition(double value) const { return value; }
  virtual double PositionToValue(double position) const { return position; }
  virtual YString ValueToText(double value, YDisplayElementOwner& owner) const;

  std::uint32_t GetColor(YDrawer& drawer) const override { return YDisplayElement::GetColor(drawer); }
  void GetDataRange(double& xMinimum, double& xMaximum, double& yMinimum, double& yMaximum) const override;
  void UpdateMapping(YDisplayElementOwner& owner) override;
  void Paint(YDisplayElementOwner& owner, YDrawer& drawer) override;
  bool OnEvent(YDisplayElementOwner& owner, const YInputEvent& event) override;
  std::int32_t GetCursorShape(YDisplayElementOwner& owner, YPoint point) override;

  // The label's place beside the line rectangle for a text of this size.
  static LabelShape PlaceLabel(const YRect& line, bool vertical, std::int32_t side, double position,
                               std::int32_t textWidth, std::int32_t textHeight);
  void PaintLabel(YDrawer& drawer, const YRect& line, bool vertical);
  // The line's pixel coordinate across its direction (x of a vertical marker, y of a horizontal).
  double GetLinePixel() const;
  bool IsDragging() const { return DragPointer >= 0; }
  bool IsVertical() const { return vertical; }

  double XMinimum = 0.0, XMaximum = 1.0, YMinimum = 0.0, YMaximum = 1.0;
  double* Value = nullptr;
  YEventOf<YValueMarkerChange> Changed;
  bool ShowDragHint = true;
  // 0 at the line's start (top, left end), 1 at its end.
  double LabelPosition = 0.0;
  // -1, 0 or +1: the side of the line the label box is on.
  std::int8_t LabelSide = 0;
  bool ThickLine = false;
  YRect LabelRect{0, 0, -1, -1};
  std::int32_t DragPointer = -1;

 private:
  using Mapping = YAxisMapping;
  const Mapping& Across() const { return vertical ? x : y; }
  bool IsNearLine(YDisplayElementOwner& owner, YPoint point) const;

  bool vertical;
  Mapping x, y;
  YRect plot;
  bool mapped = false;
  bool fineDrag = false;
  YPoint lastPointer;
  std::int32_t grabOffset = 0;
};

class YVerticalMarker : public YValueMarker {
 public:
  YVerticalMarker() : YValueMarker(true) {}
};

class YHorizontalMarker : public YValueMarker {
 public:
  YHorizontalMarker() : YValueMarker(false) {}
};

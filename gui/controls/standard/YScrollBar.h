#pragma once

#include <cstdint>

#include "gui/controls/base/YControl.h"
#include "gui/styles/StyleVocabulary.h"
#include "gui/styles/YStyledScrollBar.h"

class YXMLItem;

// The integer scroll bar: which part of a longer run of positions (lines, pixels, rows) is in view,
// moved by mouse, wheel and keys. The style paints it by its control type ("hscrollbar",
// "vscrollbar") and does its hit handling, calling back for the arithmetic here. Every user-driven
// change fires the changed event; setters tell only when asked to. GUI thread only.
//
// The position stays in [minimum, maximum - page size + 1] after every change; values given as
// they are (a description, a saved state) are kept until the next change clamps them.
class YScrollBar : public YControl, public YStyledScrollBar {
 public:
  static constexpr std::int32_t kHorizontal = 1;

  // Vertical, 0..100, page 10, position 0.
  YScrollBar(YControl* parent, const YString& name);
  // Orientation 1: horizontal, any other: vertical. The position is clamped.
  YScrollBar(YControl* parent, const YString& name, std::int32_t orientation, std::int32_t minimum,
             std::int32_t maximum, std::int32_t position, std::int32_t pageSize);

  // "vertical", "mmin", "mmax", "pagesize", "position", read after the control attributes; the
  // numbers are kept as given.
  void ReadDefinition(YXMLItem& node) override;

  std::int32_t GetScrollPosition() const { return position; }
  std::int32_t GetPageSize() const { return pageSize; }
  std::int32_t GetMinimum() const { return minimum; }
  std::int32_t GetMaximum() const { return maximum; }
  std::int32_t GetDragAnchor() const { return dragAnchor; }
  // Positions per arrow click, wheel notch and arrow key: page / 16, at least 1.
  std::int32_t GetLineStep() const;
  // Scrollable: minimum + page size <= maximum.
  bool IsScrollable() const;
  // With it SetRange shows or hides the bar where it would enable or disable it.
  void SetHideWhenNotNeeded(bool hide) { hideWhenNotNeeded = hide; }

  void SetRange(std::int32_t newMinimum, std::int32_t newMaximum, std::int32_t newPosition, std::int32_t newPageSize,
                bool notify);
  using YControl::SetPosition;
  // True when the position changed.
  bool SetPosition(std::int32_t newPosition, bool notify);
  void Clear(bool notify);
  // Brings the half-open run [first, end) into view, moving as little as it can.
  void EnsureVisible(std::int32_t first, std::int32_t end, bool notify);
  void PageUp(bool notify);
  void PageDown(bool notify);
  void ScrollToStart(bool notify);
  void ScrollToEnd(bool notify);

  // YStyledScrollBar.
  void ComputeThumb(std::int32_t arrowLength, std::int32_t minimalThumb) override;
  void HandleMouse(std::int32_t arrowLength, const YInputEvent& event) override;
  bool IsHorizontal() const override { return GetControlType() == style::kLookHScrollBar; }
  bool IsDraggingThumb() const override { return dragging != 0; }
  std::int32_t GetThumbStart() const override { return thumbStart; }
  std::int32_t GetThumbEnd() const override { return thumbEnd; }
  std::int32_t GetBarLength() const override;

  std::int32_t OnEvent(YInputEvent* event) override;
  std::int32_t GetCursorShape(YPoint point) override;
  bool SaveState(YXMLItem& node) override;
  void LoadState(YXMLItem& node) override;

 private:
  void SetOrientation(bool horizontal);
  // The clamp rule, in 64 bits so no candidate wraps.
  std::int32_t Clamp(std::int64_t candidate) const;
  // Clamps; on a change repaints and, with notify, fires the changed event.
  bool MoveTo(std::int64_t candidate, bool notify);
  // Enabled, or shown with hide-when-not-needed, exactly when scrollable.
  void ShowScrollable(bool useVisibility);

  std::int32_t position = 0;
  std::int32_t pageSize = 10;
  std::int32_t minimum = 0;
  std::int32_t maximum = 100;
  std::int32_t thumbStart = 0;
  std::int32_t thumbEnd = 0;
  // How far the drawn thumb start lies before its nominal place (widening, pushing back).
  double thumbOffset = 0.0;
  std::int32_t dragAnchor = -1;
  std::int32_t dragging = 0;
  bool hideWhenNotNeeded = false;
};

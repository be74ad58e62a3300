#pragma once

#include <cstdint>

#include "gui/controls/base/YControl.h"

class YButton;
class YScrollBar;

// A scroll bar over a range of doubles in the owner's units whose page can be zoomed: the owner
// sets the range, position and page; the bar moves the position; zooming in or out either runs
// the zoom events for an owner that scales itself (external zoom) or halves or doubles the page,
// keeping the page's centre in place. GUI thread only.
class YZoomer : public YControl {
 public:
  // Button flags.
  static constexpr std::uint8_t kZoomInButton = 0x01;
  static constexpr std::uint8_t kZoomOutButton = 0x02;

  YZoomer(YControl* parent, const YString& name, bool horizontal, double minimum, double maximum,
          std::uint8_t buttons, double minimalPage);

  // Stores the four values, then the position through SetPosition.
  void SetRange(double newMinimum, double newMaximum, double newPosition, double newPage, bool notify);
  // The page clamped to the range and to at least the minimal page, the position to the range
  // less the page; with notify the changed event fires.
  void SetPosition(double newPosition, bool notify);
  void ZoomIn(bool notify, bool forced);
  void ZoomOut(bool notify, bool forced);

  double GetMinimum() const { return minimum; }
  double GetMaximum() const { return maximum; }
  double GetScrollPosition() const { return position; }
  double GetPage() const { return page; }
  void SetExternalZoom(bool on) { externalZoom = on; }
  // While locked only a forced zoom acts.
  void SetLocked(bool on) { locked = on; }
  YScrollBar* GetBar() const { return bar; }

  YControlEvent& ZoomInEvent() { return zoomInEvent; }
  YControlEvent& ZoomOutEvent() { return zoomOutEvent; }

 private:
  void Zoom(bool in, bool notify, bool forced);
  std::int32_t OnBarChanged(YControlEventArgs&);
  std::int32_t OnZoomInButton(YControlEventArgs&);
  std::int32_t OnZoomOutButton(YControlEventArgs&);

  YScrollBar* bar = nullptr;
  double minimum;
  double maximum;
  double position = 0.0;
  double page;
  double minimalPage;
  bool externalZoom = false;
  bool locked = false;
  bool updatingBar = false;
  YControlEvents zoomEvents;
  YControlEvent zoomInEvent{zoomEvents};
  YControlEvent zoomOutEvent{zoomEvents};
};

#pragma once

#include <cstdint>

#include "gui/controls/base/YControl.h"
#include "gui/controls/standard/YLinkedFlag.h"

class YButton;
class YScrollBar;
class YXMLItem;

// A zoomable window [position, position + page] inside [minimum, maximum] of the owner's units
// (a frequency or time axis), shown by a scroll bar over 0..2^30 - 1 and changed by up to four
// buttons: zoom in, zoom out, zoom to the whole range and lock. Zooming scales the page by 0.8
// about its centre or about a point; an owner that scales itself sets external zoom and gets the
// zoom events instead, the zoomer keeping the centre of whatever page the handlers leave. While
// locked the button-driven zooms do nothing; scrolling still works. GUI thread only.
class YZoomer : public YControl {
 public:
  // Button flags.
  static constexpr std::uint8_t kZoomInButton = 0x01;
  static constexpr std::uint8_t kZoomOutButton = 0x02;
  static constexpr std::uint8_t kZoomDefaultButton = 0x04;
  static constexpr std::uint8_t kLockButton = 0x08;
  // The scroll bar's maximum; its page is below 2^30 while the bar can move.
  static constexpr std::int32_t kBarMaximum = 1073741823;
  static constexpr double kZoomFactor = 0.8;

  // For an owner: horizontal or vertical, with the buttons the mask asks for.
  YZoomer(YControl* parent, const YString& name, bool horizontal, double minimum, double maximum,
          std::uint8_t buttons, double minimalPage);
  // For the "zoomer" element: range 0..1, minimal page 0.1; ReadDefinition makes the bar and all
  // four buttons.
  YZoomer(YControl* parent, const YString& name);

  // "vertical" (vertical also when absent), "mmin", "mmax", "minpagesize", "pagesize", "position";
  // numbers that are not finite are ignored.
  void ReadDefinition(YXMLItem& node) override;
  std::int32_t WantsMouseWheel() override { return 1; }
  // "mmin", "mmax", "pos", "pagesize".
  bool SaveState(YXMLItem& node) override;
  void LoadState(YXMLItem& node) override;
  void ExportHelp(YXMLItem& node) override;

  // Stores the four values (any that are not finite keep the current one), then SetPosition.
  void SetRange(double newMinimum, double newMaximum, double newPosition, double newPage, bool notify);
  // Re-establishes the limits (the page within [minimal page, range], the window inside the range),
  // sets the bar and the buttons' enabled states; with notify fires the changed event and repaints
  // the view. A minimum above the maximum counts as an empty range.
  void SetPosition(bool notify);
  // The position given, then the same.
  void SetPosition(double newPosition, bool notify);
  // Zoom about the page's centre; while locked only with ignoreLock.
  void ZoomIn(bool notify, bool ignoreLock);
  void ZoomOut(bool notify, bool ignoreLock);
  // Zoom keeping the range value x at its place in the window; with external zoom only the zoom
  // event fires.
  void ZoomInAt(double x, bool notify, bool ignoreLock);
  void ZoomOutAt(double x, bool notify, bool ignoreLock);
  // The whole range in view, unless locked; notifies.
  void ZoomDefault();
  // Moves the bar |steps| line steps, back for steps > 0. With notify each step that moves fires
  // the bar's changed event, which the zoomer follows; without, only the bar moves.
  void Scroll(std::int32_t steps, bool notify);

  double GetMinimum() const { return minimum; }
  double GetMaximum() const { return maximum; }
  double GetMinimalPage() const { return minimalPage; }
  double GetScrollPosition() const { return position; }
  double GetPage() const { return page; }
  void SetExternalZoom(bool on) { externalZoom = on; }
  bool IsLocked() const { return lock.Get() != 0; }
  void SetLocked(bool on);
  // Keeps the lock in the caller's byte (null: the zoomer's own); the lock button follows it.
  void SetLockLink(std::uint8_t* byte, bool notify);
  // Repainted after every notified change.
  void SetView(YControl* control) { view = control; }
  YScrollBar* GetBar() const { return bar; }
  YButton* GetZoomInButton() const { return zoomInButton; }
  YButton* GetZoomOutButton() const { return zoomOutButton; }
  YButton* GetZoomDefaultButton() const { return zoomDefaultButton; }
  YButton* GetLockButton() const { return lockButton; }

  YControlEvent& ZoomInEvent() { return zoomInEvent; }
  YControlEvent& ZoomOutEvent() { return zoomOutEvent; }

 private:
  void MakeChildren(bool horizontal, std::uint8_t buttons);
  // action: a member of the zoomer, with or without the click's record.
  template <class Action>
  YButton* MakeButton(bool horizontal, const char* name, const char* icon, Action action);
  // Fires the zoom event with the zoomer as sender.
  void RequestZoom(bool in);
  void ZoomAboutCentre(bool in, bool notify, bool ignoreLock);
  void ZoomAbout(double x, bool in, bool notify, bool ignoreLock);
  std::int32_t OnBarChanged(YControlEventArgs&);
  std::int32_t OnZoomInButton(YControlEventArgs&);
  std::int32_t OnZoomOutButton(YControlEventArgs&);
  std::int32_t OnLockButton(YControlEventArgs&);

  YScrollBar* bar = nullptr;
  YButton* zoomInButton = nullptr;
  YButton* zoomOutButton = nullptr;
  YButton* zoomDefaultButton = nullptr;
  YButton* lockButton = nullptr;
  double minimum;
  double maximum;
  double minimalPage;
  double position;
  double page;
  YControl* view = nullptr;
  YLinkedFlag lock;
  bool externalZoom = false;
  YControlEvents zoomEvents;
  YControlEvent zoomInEvent{zoomEvents};
  YControlEvent zoomOutEvent{zoomEvents};
};

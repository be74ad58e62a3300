/*
 * Shows which part of a range a view displays, as a position and a page in doubles, on an integer
 * scroll bar with optional zoom and lock buttons. Changes to the range, page, position or lock end
 * in SetPosition(bool), which corrects the values, rewrites the bar, enables or disables the
 * buttons and, if asked, notifies. Moves of the bar come back through OnBarChanged and take the
 * same path. The bar must exist before any of this, so the children are made first. With
 * externalZoom set, the zoom steps only fire events and leave the new page to their handlers.
 */
#include "gui/controls/standard/YZoomer.h"

#include <algorithm>
#include <cmath>

#include "foundation/text/Vocabularies.h"
#include "gui/controls/base/ControlHelpExport.h"
#include "gui/controls/base/ExecuteOnChange.h"
#include "gui/controls/layouts/YSideLayout.h"
#include "gui/controls/standard/YButton.h"
#include "gui/controls/standard/ScrollRangeState.h"
#include "gui/controls/standard/YScrollBar.h"
#include "gui/styles/StyleVocabulary.h"
#include "storage/tree/YXMLItem.h"

namespace {

constexpr double kBarScale = YZoomer::kBarMaximum;
constexpr double kBarPages = 1073741824.0;  // 2^30: a bar page this long cannot move
// Below it a range counts as empty.
constexpr double kEmptyRange = 1e-10;
// The page's distance to its limits before a zoom button turns off.
constexpr double kLimitMargin = 2.3e-308;

// Catches NaN as well as both infinities. The callers pass the present value as the fallback, so a
// bad number leaves the state as it was.
double FiniteOr(double value, double fallback) { return std::isfinite(value) ? value : fallback; }

}  // namespace

// The parameters hide the members of the same name, so position and page read the corrected values
// through this->. That requires minimum and maximum to be declared before position and page in the
// class, since members are initialised in declaration order.
YZoomer::YZoomer(YControl* parent, const YString& name, bool horizontal, double minimum, double maximum,
                 std::uint8_t buttons, double minimalPage)
    : YControl(parent, name),
      minimum(FiniteOr(minimum, 0.0)),
      maximum(FiniteOr(maximum, 1.0)),
      minimalPage(std::max(0.0, FiniteOr(minimalPage, 0.0))),
      position(this->minimum),
      page(this->maximum - this->minimum) {
  SetControlType(style::kLookEmpty);
  SetFlag(flags::kTabStop, false);
  MakeChildren(horizontal, buttons);
  SetPosition(false);
}

// Makes no children: the bar is missing until ReadDefinition has run. SetPosition, LoadState and
// Scroll use it without a test and must not be called before that.
YZoomer::YZoomer(YControl* parent, const YString& name)
    : YControl(parent, name), minimum(0.0), maximum(1.0), minimalPage(0.1), position(0.0), page(1.0) {
  SetControlType(style::kLookEmpty);
  SetFlag(flags::kTabStop, false);
}

template <class Action>
YButton* YZoomer::MakeButton(bool horizontal, const char* name, const char* icon, Action action) {
  // An icon name that the lookup answers with a negative index falls back to icon 0.
  const std::int32_t iconIndex = std::max(0, Vocabularies::Icon.Lookup(YString::Literal(icon)));
  auto* button = new YButton(this, YString::Literal(name), YCaption::FromStdIcon(std::uint32_t(iconIndex), 0), this,
                             action);
  button->SetShowBackground(false);
  button->SetFlag(flags::kTabStop, false);
  button->SetFlag(flags::kUseParentHelp, true);
  auto* side = new YSideLayout(this, horizontal ? YSideLayout::kRight : YSideLayout::kBottom);
  side->AddControl(*button);
  return button;
}

// Buttons that are not asked for stay null, which is why the code using them tests each pointer.
void YZoomer::MakeChildren(bool horizontal, std::uint8_t buttons) {
  bar = new YScrollBar(this, YString::Literal("ScrollBar"), horizontal ? YScrollBar::kHorizontal : 0, 0,
                       kBarMaximum, 0, kBarMaximum);
  bar->SetFlag(flags::kUseParentHelp, true);
  bar->Events().Changed.AddHandler(this, &YZoomer::OnBarChanged);
  SetClientControl(bar);
  if ((buttons & kZoomDefaultButton) != 0)
    zoomDefaultButton = MakeButton(horizontal, "ZoomDefault", "zoomdefault", &YZoomer::ZoomDefault);
  if ((buttons & kZoomOutButton) != 0)
    zoomOutButton = MakeButton(horizontal, "ZoomOut", "zoomout", &YZoomer::OnZoomOutButton);
  if ((buttons & kZoomInButton) != 0)
    zoomInButton = MakeButton(horizontal, "ZoomIn", "zoomin", &YZoomer::OnZoomInButton);
  if ((buttons & kLockButton) != 0) {
    lockButton = MakeButton(horizontal, "ZoomLock", "lock", &YZoomer::OnLockButton);
    // Its switched state is the lock itself.
    lockButton->SetStateFlags(YButton::kSwitchable | YButton::kClickToggles);
    // The button toggles the lock's byte directly, so OnLockButton finds the new state already in
    // place. If the lock moves to another byte, the button has to be linked again, as SetLockLink
    // does.
    lockButton->LinkSwitchedFlag(lock.inForce);
  }
}

void YZoomer::ReadDefinition(YXMLItem& node) {
  YControl::ReadDefinition(node);
  // The bar is horizontal only if the attribute is present and 0; a definition without it gives a
  // vertical one. GetAttribute relies on the HasAttribute call just before it.
  const bool horizontal = node.HasAttribute("vertical") && node.GetAttribute().AsInt32() == 0;
  // Each present value is passed as the fallback, so a missing attribute changes nothing.
  minimum = ReadNumberAttribute(node, "mmin", minimum);
  maximum = ReadNumberAttribute(node, "mmax", maximum);
  minimalPage = std::max(0.0, ReadNumberAttribute(node, "minpagesize", minimalPage));
  page = ReadNumberAttribute(node, "pagesize", page);
  position = ReadNumberAttribute(node, "position", position);
  // Reading a second definition keeps the existing children, and with them the direction they were
  // made for.
  if (bar == nullptr) MakeChildren(horizontal, kZoomInButton | kZoomOutButton | kZoomDefaultButton | kLockButton);
  SetPosition(false);
}

bool YZoomer::SaveState(YXMLItem& node) {
  YControl::SaveState(node);
  // The minimal page and the lock are not part of this record.
  WriteScrollRangeState(node, YScrollRangeState<double>{minimum, maximum, position, page});
  return true;
}

void YZoomer::LoadState(YXMLItem& node) {
  YControl::LoadState(node);
  const YScrollRangeState<double> stored =
      ReadScrollRangeState(node, YScrollRangeState<double>{minimum, maximum, position, page});
  minimum = stored.minimum;
  maximum = stored.maximum;
  position = stored.position;
  page = stored.page;
  // Stored values may not fit together or respect the minimal page, so they are corrected here,
  // without notifying.
  SetPosition(false);
}

void YZoomer::ExportHelp(YXMLItem& node) {
  YControl::ExportHelp(node);
  ExportControlHelp(node, "Zoomer", "Zoomer provides a simple way to zoom and move in an enlargeable view. ",
                    {"<control><img icon=zoomin> Plus button</control> zooms-in.",
                     "<control><img icon=zoomout> Minus button</control> zooms-out.",
                     "<control><img icon=zoomdefault> Zoom default button</control> zooms to the default ratio, "
                     "which typically means full zoom-out.",
                     "<control><img icon=lock> Lock button</control> locks the zoom ratio."});
}

// Each argument is judged by itself: one that is not finite keeps its old value while the others
// still take effect.
void YZoomer::SetRange(double newMinimum, double newMaximum, double newPosition, double newPage, bool notify) {
  minimum = FiniteOr(newMinimum, minimum);
  maximum = FiniteOr(newMaximum, maximum);
  position = FiniteOr(newPosition, position);
  page = FiniteOr(newPage, page);
  SetPosition(notify);
}

void YZoomer::SetPosition(double newPosition, bool notify) {
  position = FiniteOr(newPosition, position);
  SetPosition(notify);
}

void YZoomer::SetPosition(bool notify) {
  const double span = maximum - minimum;
  // An inverted or unbounded range is as empty as one of zero width: the bar must not flip.
  const bool empty = !(span >= kEmptyRange) || !std::isfinite(span);
  // The page comes first because the position's limit depends on it. The minimal page wins over
  // the span: in a range of 0..10 with a minimal page of 20, the page becomes 20.
  page = std::max(std::min(std::max(span, 0.0), FiniteOr(page, span)), minimalPage);
  // The outer max comes last so that the minimum wins when the page exceeds the span. In 0..10, a
  // page of 4 turns position 8 into 6, while a page of 20 gives a limit of -10 and the position
  // ends at 0.
  position = std::max(std::min(maximum - page, FiniteOr(position, minimum)), minimum);
  const double scale = empty ? kBarScale : kBarScale / span;
  // Rounded to the nearest unit, and at least 1 however small the page is. The upper bound keeps
  // the value within 32 bits. In a range of 0..4, a page of 1 takes a quarter of kBarScale.
  const double barPage = std::clamp(std::floor(std::max(page * scale, 1.0) + 0.5), 1.0, kBarPages);
  // The small lift lets a position read back from the bar map onto the same bar position.
  const double barPosition =
      std::max(0.0, std::min(kBarPages - barPage, std::trunc((position - minimum) * scale + 1e-6)));
  // The bar enables itself exactly while its page is below 2^30.
  bar->SetRange(0, kBarMaximum, std::int32_t(barPosition), std::int32_t(barPage), false);
  bar->Invalidate();
  const bool unlocked = !IsLocked();
  // At ordinary sizes the margin is lost in rounding and this simply asks whether the page is
  // above the minimal one. It matters when the minimal page is 0.
  if (zoomInButton != nullptr) zoomInButton->SetEnabled(page > minimalPage + kLimitMargin && unlocked);
  const bool canZoomOut = page < maximum - kLimitMargin - minimum && unlocked;
  if (zoomOutButton != nullptr) zoomOutButton->SetEnabled(canZoomOut);
  if (zoomDefaultButton != nullptr) zoomDefaultButton->SetEnabled(canZoomOut);
  // The change handlers run after the correction, so they see the final values, and the view is
  // repainted after them.
  if (!notify) return;
  ExecuteOnChange(*this);
  if (view != nullptr) view->Invalidate();
}

void YZoomer::RequestZoom(bool in) {
  YControlEventArgs args;
  args.control = this;
  (in ? zoomInEvent : zoomOutEvent).Fire(args);
}

void YZoomer::ZoomAboutCentre(bool in, bool notify, bool ignoreLock) {
  if (IsLocked() && !ignoreLock) return;
  if (externalZoom) {
    const double oldPosition = position;
    const double oldPage = page;
    RequestZoom(in);
    // The handler may have changed the page, so the old centre is restored from the saved values.
    // With position 2 and page 4 before and a page of 2 after, the position becomes 3 and the
    // centre stays at 4.
    position = oldPosition + (oldPage - page) * 0.5;
  } else if (in) {
    // Moves the start by half of what the page is about to lose, so this must use the old page.
    // With a factor of 0.5, position 2 and page 4 become 3 and 2.
    position += (0.5 - kZoomFactor * 0.5) * page;
    page *= kZoomFactor;
  } else {
    // Here the page grows first and the shift uses the new one, which makes this the exact reverse
    // of zooming in: 3 and 2 become 2 and 4 again.
    page /= kZoomFactor;
    position -= page * 0.5 * (1.0 - kZoomFactor);
  }
  SetPosition(notify);
}

// Keeps x at the same fraction of the page. With a factor of 0.5, x = 3, position 2 and page 4
// give position 2.5 and page 2, with x a quarter of the way in both times. Near the ends of the
// range SetPosition may still shift the page.
void YZoomer::ZoomAbout(double x, bool in, bool notify, bool ignoreLock) {
  if (IsLocked() && !ignoreLock) return;
  if (externalZoom) {
    // The event does not carry x, and nothing is recentred here: position and page are left to the
    // handler.
    RequestZoom(in);
    return;
  }
  if (!std::isfinite(x)) return;
  if (in) {
    position = (position - x) * kZoomFactor + x;
    page *= kZoomFactor;
  } else {
    page /= kZoomFactor;
    position = (position - x) / kZoomFactor + x;
  }
  SetPosition(notify);
}

void YZoomer::ZoomIn(bool notify, bool ignoreLock) { ZoomAboutCentre(true, notify, ignoreLock); }

void YZoomer::ZoomOut(bool notify, bool ignoreLock) { ZoomAboutCentre(false, notify, ignoreLock); }

void YZoomer::ZoomInAt(double x, bool notify, bool ignoreLock) { ZoomAbout(x, true, notify, ignoreLock); }

void YZoomer::ZoomOutAt(double x, bool notify, bool ignoreLock) { ZoomAbout(x, false, notify, ignoreLock); }

// Unlike the other zoom calls this one has no way past the lock, and it sets the full range itself
// even when externalZoom is on.
void YZoomer::ZoomDefault() {
  if (IsLocked()) return;
  page = maximum - minimum;
  position = minimum;
  SetPosition(true);
}

void YZoomer::Scroll(std::int32_t steps, bool notify) {
  const std::int32_t step = bar->GetLineStep();
  // Positive steps move towards the minimum. With a line step of 10, three steps lower the bar by
  // 30 in three separate moves.
  const std::int32_t direction = steps > 0 ? -1 : 1;
  // Counted in 64 bits because the absolute value of the lowest 32-bit number does not fit in 32.
  for (std::int64_t left = std::abs(std::int64_t(steps)); left > 0; --left) {
    const std::int64_t target = std::int64_t(bar->GetScrollPosition()) + direction * std::int64_t(step);
    if (!bar->SetPosition(std::int32_t(std::clamp<std::int64_t>(target, 0, kBarMaximum)), notify)) break;
  }
}

void YZoomer::SetLocked(bool on) {
  lock.Set(on ? 1 : 0);
  // Called for the zoom buttons, whose enabled state depends on the lock.
  SetPosition(false);
  if (lockButton != nullptr) lockButton->Invalidate();
}

void YZoomer::SetLockLink(std::uint8_t* byte, bool notify) {
  // Both the byte and its value must be read before Link replaces them. The buttons are refreshed
  // if either changed, whereas the lock button is linked again only if the byte is another one.
  std::uint8_t* const before = lock.inForce;
  const std::uint8_t wasLocked = lock.Get();
  lock.Link(byte);
  if (lock.Get() != wasLocked || lock.inForce != before) SetPosition(notify);
  if (lockButton != nullptr && lock.inForce != before) {
    lockButton->LinkSwitchedFlag(lock.inForce);
    lockButton->Invalidate();
  }
}

std::int32_t YZoomer::OnBarChanged(YControlEventArgs&) {
  // The reverse of the mapping in SetPosition: with a range of 0..4, a bar at half of kBarScale
  // gives 2. SetPosition then maps the result onto the bar once more. Rounding could turn 42 into
  // 41.9999999, which would truncate to 41 without the lift added there.
  position = bar->GetScrollPosition() / kBarScale * (maximum - minimum) + minimum;
  SetPosition(true);
  return 0;
}

std::int32_t YZoomer::OnZoomInButton(YControlEventArgs&) {
  ZoomIn(true, false);
  return 0;
}

std::int32_t YZoomer::OnZoomOutButton(YControlEventArgs&) {
  ZoomOut(true, false);
  return 0;
}

std::int32_t YZoomer::OnLockButton(YControlEventArgs&) {
  // The click has toggled the lock already: the buttons follow it.
  SetPosition(false);
  return 0;
}

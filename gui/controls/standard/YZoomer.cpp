#include "gui/controls/standard/YZoomer.h"

#include <algorithm>
#include <cmath>

#include "gui/controls/base/ExecuteOnChange.h"
#include "gui/controls/layouts/YSideLayout.h"
#include "gui/controls/standard/YButton.h"
#include "gui/controls/standard/YScrollBar.h"

namespace {

// The bar counts whole units of the owner's range.
std::int32_t ToUnits(double value) {
  if (!std::isfinite(value)) return 0;
  return std::int32_t(std::clamp(std::nearbyint(value), -1e9, 1e9));
}

}  // namespace

YZoomer::YZoomer(YControl* parent, const YString& name, bool horizontal, double minimum, double maximum,
                 std::uint8_t buttons, double minimalPage)
    : YControl(parent, name), minimum(minimum), maximum(maximum), page(maximum - minimum), minimalPage(minimalPage) {
  SetFlag(flags::kTabStop, false);
  bar = new YScrollBar(this, YString::Literal("ZoomerBar"), horizontal ? YScrollBar::kHorizontal : 0, 0, 100, 0, 100);
  bar->Events().Changed.AddHandler(this, &YZoomer::OnBarChanged);
  SetClientControl(bar);
  if ((buttons & (kZoomInButton | kZoomOutButton)) != 0) {
    auto* side = new YSideLayout(this, horizontal ? YSideLayout::kRight : YSideLayout::kBottom);
    if ((buttons & kZoomOutButton) != 0)
      side->AddControl(*new YButton(this, YString::Literal("ZoomOut"), YCaptionRef("-", 0x19), this,
                                    &YZoomer::OnZoomOutButton));
    if ((buttons & kZoomInButton) != 0)
      side->AddControl(*new YButton(this, YString::Literal("ZoomIn"), YCaptionRef("+", 0x19), this,
                                    &YZoomer::OnZoomInButton));
  }
  SetPosition(0.0, false);
}

void YZoomer::SetRange(double newMinimum, double newMaximum, double newPosition, double newPage, bool notify) {
  minimum = newMinimum;
  maximum = newMaximum;
  page = newPage;
  SetPosition(newPosition, notify);
}

void YZoomer::SetPosition(double newPosition, bool notify) {
  const double span = std::max(0.0, maximum - minimum);
  // Values from an owner that are no numbers fall back to the whole range at its start.
  if (!std::isfinite(page)) page = span;
  page = std::max(std::min(page, span), minimalPage);
  if (!std::isfinite(newPosition)) newPosition = minimum;
  position = std::max(std::min(newPosition, maximum - page), minimum);
  updatingBar = true;
  const std::int32_t units = std::max(1, ToUnits(span));
  bar->SetRange(0, units - 1, ToUnits(position - minimum), std::max(1, ToUnits(page)), false);
  updatingBar = false;
  if (notify) ExecuteOnChange(*this);
}

void YZoomer::Zoom(bool in, bool notify, bool forced) {
  if (!forced && locked) return;
  const double oldPage = page;
  if (externalZoom) {
    YControlEventArgs args;
    args.control = this;
    (in ? zoomInEvent : zoomOutEvent).Fire(args);
  } else {
    page = in ? page * 0.5 : page * 2.0;
  }
  // The page's centre stays where it was.
  SetPosition(position + (oldPage - page) * 0.5, notify);
}

void YZoomer::ZoomIn(bool notify, bool forced) { Zoom(true, notify, forced); }

void YZoomer::ZoomOut(bool notify, bool forced) { Zoom(false, notify, forced); }

std::int32_t YZoomer::OnBarChanged(YControlEventArgs&) {
  if (updatingBar) return 0;
  position = std::max(std::min(minimum + bar->GetScrollPosition(), maximum - page), minimum);
  ExecuteOnChange(*this);
  return 0;
}

std::int32_t YZoomer::OnZoomInButton(YControlEventArgs&) {
  ZoomIn(true, true);
  return 0;
}

std::int32_t YZoomer::OnZoomOutButton(YControlEventArgs&) {
  ZoomOut(true, true);
  return 0;
}

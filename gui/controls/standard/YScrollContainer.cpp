#include "gui/controls/standard/YScrollContainer.h"

#include <algorithm>

#include "gui/controls/base/YScopedFlag.h"
#include "gui/controls/layouts/YCornerLayout.h"
#include "gui/controls/standard/YScrollBar.h"
#include "gui/styles/YStyle.h"
#include "storage/tree/YXMLItem.h"
#include "storage/values/YVariant.h"

namespace {

constexpr std::int32_t kMetricScrollerLayoutSpace = 6;

// One direction of the placement: the bar's range from the visible and the content length, and
// the inner container's length and offset along it.
void PlaceAlong(YScrollBar& bar, std::int32_t visible, std::int32_t content, std::int32_t& length,
                std::int32_t& offset) {
  if (!bar.HasFlag(flags::kVisible)) {
    length = visible;
    offset = 0;
    return;
  }
  if (visible < content) {
    bar.SetRange(0, content, bar.GetScrollPosition(), visible, false);
  } else {
    bar.Clear(false);
  }
  offset = -bar.GetScrollPosition();
  length = std::max(visible, content);
}

}  // namespace

YScrollContainer::YScrollContainer(YControl* parent, const YString& name, std::uint8_t scrollDirections,
                                   std::int32_t controlType)
    : YControl(parent, name), directions(scrollDirections) {
  SetControlType(controlType);
  // The inner container is larger than the window onto it: its size must not count as the
  // container's own need.
  SetFlag(flags::kFreeChildren, false);
  corners = new YCornerLayout(this);
  if (YStyle* scaled = GetStyle()) corners->SetLayoutSpace(scaled->GetMetric(kMetricScrollerLayoutSpace));
  horizontalBar = new YScrollBar(this, YString::Literal("hscrollbar"), YScrollBar::kHorizontal, 0, 100, 0, 10);
  horizontalBar->Events().Changed.AddHandler(this, &YScrollContainer::OnBarChanged);
  corners->AddToEdge(YCornerLayout::kBottom, *horizontalBar);
  verticalBar = new YScrollBar(this, YString::Literal("vscrollbar"), 0, 0, 100, 0, 10);
  verticalBar->Events().Changed.AddHandler(this, &YScrollContainer::OnBarChanged);
  corners->AddToEdge(YCornerLayout::kRight, *verticalBar);
  inner = new YControl(this, YString::Literal("ScrollerContainer"));
}

void YScrollContainer::SetScrollDirections(std::uint8_t scrollDirections) {
  directions = scrollDirections;
  horizontalBar->SetFlag(flags::kVisible, (directions & kHorizontal) != 0);
  verticalBar->SetFlag(flags::kVisible, (directions & kVertical) != 0);
}

std::int32_t YScrollContainer::OnBarChanged(YControlEventArgs&) {
  RefreshLayout();
  Invalidate();
  UpdateWindowNow();
  return 0;
}

void YScrollContainer::ReadDefinition(YXMLItem& node) {
  YControl::ReadDefinition(node);
  if (node.HasAttribute("hscrollbar")) horizontalBar->SetVisible(node.GetAttribute().AsInt32() != 0);
  if (node.HasAttribute("vscrollbar")) verticalBar->SetVisible(node.GetAttribute().AsInt32() != 0);
}

void YScrollContainer::Actualise() {
  inner->ComputeMinimalSizes();
  RefreshLayout();
}

void YScrollContainer::GetContentSize(std::int32_t& width, std::int32_t& height) {
  const YSize minimal = inner->GetMinimalSize();
  if ((directions & kHorizontal) == 0) width = minimal.width;
  if ((directions & kVertical) == 0) height = minimal.height;
}

void YScrollContainer::UpdatePlacement() {
  horizontalBar->SetFlag(flags::kVisible, (directions & kHorizontal) != 0);
  verticalBar->SetFlag(flags::kVisible, (directions & kVertical) != 0);
  SetClientControl(nullptr);
  {
    // Layout refreshes asked for meanwhile do nothing.
    YScopedFlag suspended(*GetWindow(), flags::kLaidOut, false);
    inner->ComputeMinimalSizes();
  }
  YControl::UpdatePlacement();
  const YRect& client = GetClientRect();
  const YSize content = inner->GetMinimalSize();
  YSize size;
  YPoint offset;
  PlaceAlong(*horizontalBar, client.right - client.left + 1, content.width, size.width, offset.x);
  PlaceAlong(*verticalBar, client.bottom - client.top + 1, content.height, size.height, offset.y);
  inner->SetScrollOffset(offset);
  // No layout places it: its position counts from the client rectangle already.
  inner->Place({0, 0}, size);
}

bool YScrollContainer::OfferWheelToBars(YInputEvent* event) {
  constexpr std::uint8_t kModifiers = YInputEvent::kControl | YInputEvent::kAlt | YInputEvent::kShift;
  if (event->type != YInputEvent::kWheel || (!wheelWithoutModifier && (event->modifiers & kModifiers) == 0))
    return false;
  if ((directions & kVertical) != 0 && verticalBar->OnEvent(event) != 0) return true;
  return (directions & kHorizontal) != 0 && horizontalBar->OnEvent(event) != 0;
}

std::int32_t YScrollContainer::PreFilterEvent(YControl* child, YInputEvent* event) {
  // The wheel over the content goes to the control under the pointer, and a control that does not
  // take it would not pass it up: the container takes it on the way, unless that control wants it.
  if (event->type == YInputEvent::kWheel && child != nullptr && child != verticalBar && child != horizontalBar &&
      child->GetDeepestControlAt({event->x, event->y}, true)->WantsMouseWheel() == 0 && OfferWheelToBars(event))
    return 1;
  return YControl::PreFilterEvent(child, event);
}

std::int32_t YScrollContainer::OnEvent(YInputEvent* event) {
  if (OfferWheelToBars(event)) return 1;
  return YControl::OnEvent(event);
}

/*
 * Shows a row or grid of captioned cells, one of them selected, and keeps that selection in step
 * with the linked value in both directions. User input goes through Select, which hands over to
 * Apply; Apply clamps and stores the index, writes it to the value and asks for a new layout. The
 * other way round, Actualise reads the value's step and calls Apply when it differs. Placement
 * cuts the frame into cell rectangles, which painting and hit testing read, so a new item can be
 * neither seen nor hit before it.
 */
#include "gui/controls/standard/YSelector.h"

#include <algorithm>
#include <cmath>

#include "foundation/graphics/YColor.h"
#include "gui/controls/base/StretchFlags.h"
#include "gui/controls/base/VirtualKeys.h"
#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YDrawer.h"
#include "gui/styles/StyleVocabulary.h"
#include "gui/styles/YStyle.h"
#include "storage/tree/YXMLItem.h"
#include "storage/values/YVariant.h"
#include "values/YValue.h"

namespace {

constexpr std::int32_t kMetricSelectorGradient = 34;
constexpr std::int32_t kEmptySize = 16;

// Scales the three colour channels by one fraction, which keeps the hue; alpha stays. The callers
// pass the largest channel as denominator and at most 255 as numerator, so no result overflows its
// byte.
std::uint32_t ScaledChannels(YColor color, std::int32_t numerator, std::int32_t denominator) {
  color.r = std::uint8_t(color.r * numerator / denominator);
  color.g = std::uint8_t(color.g * numerator / denominator);
  color.b = std::uint8_t(color.b * numerator / denominator);
  return color.ToARGB();
}

}  // namespace

YSelector::YSelector(YControl* parent, const YString& name, YValue* value, bool ownsValue, bool fillItems)
    : YValueEditor(parent, name, value, ownsValue, nullptr, false) {
  SetControlType(style::kLookSelector);
  // Whoever holds Index writes straight into selected, past Apply; Refresh must follow to clamp
  // the number and bring the value and the layout after it.
  Index = &selected;
  if (value != nullptr && fillItems) FillFromValue(*value);
}

YSelector::~YSelector() {
  ClearItems();
  if (ownsItemSource) delete itemSource;
  itemSource = nullptr;
}

YCaptionRef YSelector::GetDefaultItemCaption() { return YCaptionRef(YString(), YCaption::kSingleLineCentred); }

void YSelector::AddItem(const YCaptionRef& caption) {
  items.push_back(YSelectorItem{{0, 0, -1, -1}, YCaptionRef(caption)});
  // Edit copies the shared caption, so the item's own placement never shows in the giver's.
  items.back().caption.Edit().ContentPlacement = 0;
}

void YSelector::AddItem() { AddItem(GetDefaultItemCaption()); }

// The selected index stays as it is, and the next Apply clamps it to the new items. The hovered
// one must go, since it could point at a later item that happens to take its place.
void YSelector::ClearItems() {
  items.clear();
  hovered = -1;
}

std::int32_t YSelector::StepOf(const YValue& source) {
  const std::int32_t steps = source.GetStepCount();
  if (steps < 2) return 0;
  // Five steps at position 0.5 give 4 x 0.5 = step 2. In the default rounding mode a half goes to
  // the even step: six steps at 0.5 give 2.5, hence step 2.
  const double position = source.GetNormalized();
  // A position that is no number counts as the first step.
  return std::isfinite(position) ? std::int32_t(std::nearbyint(double(steps - 1) * position)) : 0;
}

void YSelector::FillFromValue(YValue& source) {
  const std::int32_t steps = source.GetStepCount();
  // Appends to what is there, so SetValue clears the list first.
  for (std::int32_t i = 0; i < steps; ++i) AddItem(source.GetCaptionForIndex(i));
  selected = StepOf(source);
}

std::int32_t YSelector::Clamped(std::int32_t index) const {
  // The lower bound is applied last: an empty list has the upper bound -1 and still yields 0.
  return std::max(std::min(index, GetItemCount() - 1), 0);
}

void YSelector::Apply(std::int32_t index) {
  // Stored before the value is written, so that an Actualise run from within SetIndex already
  // compares against the new index.
  selected = Clamped(index);
  Changed = true;
  if (YValue* linked = GetValue()) linked->SetIndex(selected);
  RefreshLayout();
}

void YSelector::Select(std::int32_t index, bool notify) {
  if (index == selected) return;
  Apply(index);
  // Comes last, when the index, the value and the layout request are in place for the handlers.
  if (notify) Post(Events().Changed);
}

void YSelector::Refresh() {
  // Select would return at once, because selected already holds the written index. Apply does the
  // work, and the Changed mark it sets is taken back.
  Apply(selected);
  Changed = false;
  Invalidate();
}

void YSelector::ReadItemsFromSource() {
  if (itemSource == nullptr) return;
  const std::int32_t count = itemSource->GetItemCount();
  for (std::int32_t i = 0; i < count; ++i) AddItem(itemSource->GetItemCaption(i));
}

void YSelector::SetItemSource(YSelectorItemSource* source, bool owned) {
  ClearItems();
  // Giving the same source again must not delete it; only its ownership is then set anew.
  if (ownsItemSource && itemSource != source) delete itemSource;
  itemSource = source;
  ownsItemSource = owned && source != nullptr;
  ReadItemsFromSource();
  RefreshLayout();
}

void YSelector::SetValue(YValue* newValue, bool owns) {
  // This also drops items that came from a source or a description.
  ClearItems();
  YValueEditor::SetValue(newValue, owns);
  if (newValue != nullptr) FillFromValue(*newValue);
  RefreshLayout();
}

void YSelector::ReadDefinition(YXMLItem& node) {
  // The text control's attributes only: the value editor's "value" and "maxvalue" do not apply.
  YTextControl::ReadDefinition(node);
  for (YXMLItem* child = node.GetFirstSubItem(); child != nullptr; child = child->GetNext())
    if (child->GetName().CompareNoCase(YString::Literal("item")) == 0)
      AddItem(YCaption::FromVariant(child->GetValue(), YCaption::kSingleLineCentred));
}

void YSelector::GetContentSize(std::int32_t& width, std::int32_t& height) {
  // Without items there is no caption to measure, so a small square keeps the control from
  // collapsing to nothing.
  if (items.empty()) {
    YStyle* scaled = GetStyle();
    width = height = scaled != nullptr ? scaled->ScaleX(kEmptySize) : kEmptySize;
    return;
  }
  std::int32_t cellWidth = 0, cellHeight = 0;
  std::unique_ptr<YDrawer> drawer = AcquireMeasuringDrawer();
  if (drawer != nullptr) {
    for (const YSelectorItem& item : items) {
      const YSize size = YCaption::GetSize(item.caption, *drawer);
      cellWidth = std::max(cellWidth, size.width);
      cellHeight = std::max(cellHeight, size.height);
    }
    ReleaseMeasuringDrawer(std::move(drawer));
  }
  // The margin is added once per direction, not once per side. Without a measuring drawer it is
  // all that a cell measures.
  cellWidth += cellMargin;
  cellHeight += cellMargin;
  const std::int32_t count = GetItemCount();
  if (IsGridMode()) {
    width = cellWidth * columns;
    // Rounds up to whole rows: seven items in three columns need (7 + 2) / 3 = 3 rows.
    height = cellHeight * ((count + columns - 1) / columns);
  } else {
    width = cellWidth * count;
    height = cellHeight;
  }
}

std::uint8_t YSelector::GetCustomGUIFlags() { return IsGridMode() ? kStretchesBoth : YValueEditor::GetCustomGUIFlags(); }

void YSelector::UpdatePlacement() {
  Actualise();
  YValueEditor::UpdatePlacement();
  // The second call picks up a step that changed while the base placement ran.
  Actualise();
  // In row mode the item count is the divisor below, so an empty list must leave here.
  if (items.empty()) return;
  const YRect& frame = GetFrameRect();
  const std::int64_t width = std::int64_t(frame.right) - frame.left + 1;
  const std::int64_t height = std::int64_t(frame.bottom) - frame.top + 1;
  const std::int64_t count = GetItemCount();
  const std::int64_t cols = IsGridMode() ? columns : count;
  const std::int64_t rows = (count - 1 + cols) / cols;
  for (std::int64_t k = 0; k < count; ++k) {
    const std::int64_t c = k % cols, r = k / cols;
    YRect& cell = items[std::size_t(k)].rect;
    // Each cell ends one pixel before the next one's start, computed from the same product, so
    // neither gaps nor overlaps appear. A width of 100 from 0 in three columns gives 0..32, 33..65
    // and 66..99. The products are taken in 64 bits so that they cannot overflow.
    cell.left = std::int32_t(frame.left + width * c / cols);
    cell.right = std::int32_t(frame.left - 1 + width * (c + 1) / cols);
    cell.top = std::int32_t(frame.top + height * r / rows);
    cell.bottom = std::int32_t(frame.top - 1 + height * (r + 1) / rows);
  }
}

std::uint32_t YSelector::GradientMiddleColor(std::uint32_t highlight, std::int32_t amount) {
  YColor color = YColor::FromARGB(highlight);
  const std::int32_t m = std::max({color.r, color.g, color.b});
  // With amount 40 the light colour (200, 100, 50) is scaled by 160/200 to (160, 80, 40), and the
  // dark (100, 50, 0) by 140/100 to (140, 70, 0). Black has no channel to scale and would divide
  // by zero, so it becomes a grey of the amount.
  if (m >= 128) return ScaledChannels(color, std::max(m - amount, 0), m);
  if (m > 0) return ScaledChannels(color, std::min(m + amount, 255), m);
  color.r = color.g = color.b = std::uint8_t(std::clamp(amount, 0, 255));
  return color.ToARGB();
}

std::uint32_t YSelector::HoverColor(std::uint32_t highlight) {
  YColor color = YColor::FromARGB(highlight);
  // An opaque highlight gets (255 x 30 + 30) / 256 = 30 as alpha; a fully transparent one stays at
  // 0.
  color.a = std::uint8_t((color.a * 30 + 30) / 256);
  return color.ToARGB();
}

void YSelector::Paint(YDrawer& drawer) {
  YStyle* scaled = GetStyle();
  if (scaled == nullptr) return;
  const std::uint32_t highlight = scaled->GetSelectorColor(*this);
  const std::int32_t amount = scaled->GetMetric(kMetricSelectorGradient);
  for (std::int32_t k = 0; k < GetItemCount(); ++k) {
    const YSelectorItem& item = items[std::size_t(k)];
    if (item.rect.right < item.rect.left || item.rect.bottom < item.rect.top) continue;
    if (k == selected) {
      // With amount 0 the middle colour equals the highlight, so a flat fill gives the same
      // picture.
      if (amount == 0) {
        drawer.FillRectangle(item.rect, highlight, kPaintAlphaBlend);
      } else {
        drawer.FillDoubleGradient(item.rect, highlight, GradientMiddleColor(highlight, amount), 2, kPaintAlphaBlend);
      }
    } else if (k == hovered) {
      drawer.FillRectangle(item.rect, HoverColor(highlight), kPaintAlphaBlend);
    }
    // Painted after the highlight, which would otherwise cover the text.
    YCaption::Paint(item.caption, drawer, item.rect);
  }
}

void YSelector::Actualise() {
  YValueEditor::Actualise();
  YValue* linked = GetValue();
  if (linked == nullptr) return;
  const std::int32_t step = StepOf(*linked);
  // Placement calls this method twice and Apply asks for a new layout, so without this test each
  // placement would request another one.
  if (step == selected) return;
  Apply(step);
}

std::int32_t YSelector::HitTest(YPoint point) const {
  for (std::int32_t k = 0; k < GetItemCount(); ++k) {
    // Both edges belong to the cell. An unplaced cell has its right edge before its left one and
    // matches no point.
    const YRect& cell = items[std::size_t(k)].rect;
    if (point.x >= cell.left && point.x <= cell.right && point.y >= cell.top && point.y <= cell.bottom) return k;
  }
  return -1;
}

void YSelector::SetHovered(std::int32_t index) {
  if (index == hovered) return;
  hovered = index;
  Invalidate();
}

std::int32_t YSelector::OnEvent(YInputEvent* event) {
  const YPoint origin = GetWindowPosition();
  // The cells and the frame are in the control's own coordinates, the event in the window's.
  const YPoint point{event->x - origin.x, event->y - origin.y};
  switch (event->type) {
    case YInputEvent::kLeftDown: {
      const YRect& frame = GetFrameRect();
      const bool inFrame =
          point.x >= frame.left && point.x <= frame.right && point.y >= frame.top && point.y <= frame.bottom;
      const std::int32_t hit = HitTest(point);
      if (inFrame && hit >= 0) Select(hit, true);
      // Tested again because Select may have caused a new layout that moved the cells.
      SetHovered(HitTest(point));
      return 1;
    }
    case YInputEvent::kMouseMove:
      SetHovered(HitTest(point));
      return 1;
    case YInputEvent::kRightUp:
      if (ResetOrShowMenu(event))
        if (YValue* linked = GetValue()) Select(StepOf(*linked), true);
      return 1;
    case YInputEvent::kMouseLeave:
      SetHovered(-1);
      return 1;
    case YInputEvent::kKeyDown:
      if (event->key == virtual_keys::kRight) {
        // There is no wrapping at the ends, but the key still counts as handled.
        if (selected + 1 < GetItemCount()) Select(selected + 1, true);
        return 1;
      }
      if (event->key == virtual_keys::kLeft) {
        if (selected > 0) Select(selected - 1, true);
        return 1;
      }
      break;
    case YInputEvent::kKeyUp:
      // The releases belong to presses taken above and are taken too.
      if (event->key == virtual_keys::kRight || event->key == virtual_keys::kLeft) return 1;
      break;
    default: break;
  }
  return YControl::OnEvent(event);
}

bool YSelector::SaveState(YXMLItem& node) {
  // Goes past the value editor's own state; LoadState tells the two forms apart by the "selected"
  // attribute.
  YControl::SaveState(node);
  YVariant index;
  index.SetInt32(selected);
  node.SetAttribute("selected", index);
  return true;
}

void YSelector::LoadState(YXMLItem& node) {
  if (!node.HasAttribute("selected")) {
    YValueEditor::LoadState(node);
    return;
  }
  YControl::LoadState(node);
  // The base read attributes of its own: make "selected" the current one again.
  node.HasAttribute("selected");
  // Clamped before the comparison: a saved 7 with only four items becomes 3, and nothing happens
  // if 3 is selected already. No event is posted.
  const std::int32_t index = Clamped(node.GetAttribute().AsInt32());
  if (index != selected) Apply(index);
}

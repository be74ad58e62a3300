/*
 * Shows a permutation of items as bands along one axis and lets the user reorder them with the
 * pointer. The record maps positions to item indices, while rects, captions and on/off parameters
 * go by item index, so a position passes through ItemAt first. Paint reads the order value into
 * the record, lays out the rects and draws them; HitTest later looks the pointer up in those same
 * rects. A press sets the grab offset and the start edge in dragPosition, where -1 stands for no
 * drag, and each move onto another item's band writes the new order back at once.
 */
#include "gui/binding/YOrderEditor.h"

#include <algorithm>

#include "foundation/graphics/YColor.h"
#include "gui/controls/base/VirtualKeys.h"
#include "gui/controls/base/YControlFlags.h"
#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YDrawer.h"
#include "gui/drawing/drawer/YFrameShape.h"
#include "gui/styles/StyleVocabulary.h"
#include "gui/styles/YStyle.h"
#include "plugin/multiparameters/YMultiParameter.h"
#include "plugin/parameters/YParameterBase.h"
#include "plugin/parameters/YParameterOwner.h"
#include "values/YValue.h"

namespace {

constexpr std::uint8_t kCentred = 0;

// Equal channels mean the item has no hue of its own; PaintItem then takes the style's shape
// colour instead.
bool IsGrey(std::uint32_t color) {
  const YColor c = YColor::FromARGB(color);
  return c.r == c.g && c.g == c.b;
}

}  // namespace

// The order value is kept here and not handed to the base editor. It may be null: the order then
// lives in the record alone. It is held as a plain pointer and not deleted here.
YOrderEditor::YOrderEditor(YControl* parent, const YString& name, YValue* orderValue)
    : YValueEditor(parent, name, nullptr, false, nullptr, false), orderValue(orderValue) {
  SetControlType(style::kLookDisplay);
  SetFlag(flags::kShowsPressed, true);
}

YOrderEditor::~YOrderEditor() = default;

// The item's index is its place in the sequence of calls. The record's count is not raised, so
// SetCount has to cover the new item before it can get a band.
void YOrderEditor::AddItem(const YCaptionRef& caption, std::uint32_t color) {
  auto item = std::make_unique<YOrderItem>(caption, color);
  // Its own copy, so the placement is not forced on the caller's caption.
  item->caption.Edit().ContentPlacement = kCentred;
  items.push_back(std::move(item));
}

void YOrderEditor::ReadValue() {
  if (orderValue == nullptr) return;
  // The number has to be set before Decode, which rebuilds the order from it.
  record->number = YPermutationOrder::NumberFromNormalized(orderValue->GetNormalized());
  record->Decode();
}

void YOrderEditor::WriteValue() {
  if (orderValue != nullptr) orderValue->SetNormalized(record->GetNormalized());
}

// Leaves the highlighted position where it is and does not fire OrderChanged; the drag in OnEvent
// does both itself.
void YOrderEditor::MoveItem(std::int32_t from, std::int32_t to) {
  record->MoveItem(from, to);
  WriteValue();
}

// With 12 items a value of 20 gives 11. With none the outer max still gives 0, so the stored
// position is never negative. Setting the position it already has neither repaints nor posts.
void YOrderEditor::SetCurrentPosition(std::int32_t value, bool notify) {
  if (*currentPosition == value) return;
  *currentPosition = std::max(0, std::min(record->GetCount() - 1, value));
  Invalidate();
  if (notify) Post(Events().Changed);
}

// The editor takes over the number found at the new place and does not carry its old position
// there. The clamped result is written into the owner's variable at once, and that variable must
// stay alive for as long as the editor points at it.
void YOrderEditor::PointCurrentPositionAt(std::int32_t* external) {
  std::int32_t* target = external != nullptr ? external : &ownPosition;
  if (currentPosition == target) return;
  currentPosition = target;
  *currentPosition = std::max(0, std::min(record->GetCount() - 1, *currentPosition));
  Invalidate();
}

// An item without a parameter counts as on, so an editor with no on/off parameters draws
// everything at full strength.
bool YOrderEditor::IsItemOn(std::int32_t position) {
  const std::int32_t i = record->ItemAt(position);
  if (i < 0 || i >= std::int32_t(onOffParameters.size()) || onOffParameters[std::size_t(i)] == nullptr) return true;
  return onOffParameters[std::size_t(i)]->GetNormalized() >= 0.5;
}

// The result steers the double click: true ends it there, false lets it go on as an ordinary
// press. A null entry gives true, an item beyond the end of the list gives false.
bool YOrderEditor::SetItemOn(std::int32_t position, bool on) {
  const std::int32_t i = record->ItemAt(position);
  if (i < 0 || i >= std::int32_t(onOffParameters.size())) return false;
  YParameterBase* parameter = onOffParameters[std::size_t(i)];
  if (parameter == nullptr) return true;
  if ((parameter->GetNormalized() >= 0.5) == on) return false;
  parameter->SetNormalized(on ? 1.0 : 0.0);
  // SetNormalized only stores the new state; this call applies it and tells the listeners, so it
  // comes second and before the linked controls are refreshed.
  parameter->SetValueAndNotify(true, false, true);
  if (linkedCollection != nullptr) {
    // A switch may enable or show other multiparameters' controls.
    for (std::int32_t m = 0; m < linkedCollection->GetMultiParameterCount(); ++m)
      if (YMultiParameter* multiParameter = linkedCollection->GetMultiParameter(m)) multiParameter->UpdateGUIValue(true);
    linkedCollection->RelayoutEditor();
  }
  return true;
}

// Rect edges are inclusive, hence the -1 terms. Example: a width of 101 with 3 items and a gap of
// 2 leaves 97 to share; the bands are 32, 32 and 33 wide and cover 0..31, 34..65 and 68..100,
// ending exactly at the control's edge.
void YOrderEditor::LayOut() {
  const std::int32_t count = std::min(record->GetCount(), GetItemCount());
  if (count < 1) return;
  const YSize size = GetSize();
  YStyle* style = GetStyle();
  const bool vertical = IsVertical();
  const std::int32_t gap = style == nullptr ? spacing : vertical ? style->ScaleY(spacing) : style->ScaleX(spacing);
  std::int32_t free = (vertical ? size.height : size.width) - (count - 1) * gap;
  std::int32_t start = 0;
  for (std::int32_t p = 0; p < count; ++p) {
    // Earlier items get the rounded-down share, the last ones the remainder.
    const std::int32_t band = free / (count - p);
    const std::int32_t index = record->ItemAt(p);
    // The record may name an item that was not added. Its band is still used up below, so the
    // other items keep their places and a blank remains.
    if (index >= 0 && index < GetItemCount()) {
      YRect& rect = items[std::size_t(index)]->rect;
      rect = vertical ? YRect{0, start, size.width - 1, start + band - 1} : YRect{start, 0, start + band - 1, size.height - 1};
    }
    start += band + gap;
    free -= band;
  }
}

void YOrderEditor::UpdatePlacement() {
  YValueEditor::UpdatePlacement();
  Actualise();
  Actualise();
}

// The largest caption sets the size of every band. Example without scaling: 3 items with captions
// up to 40 x 16 have a padding of 12, so a row needs 3 * 52 + 2 * 8 = 172 by 16 + 12 + 8 = 36.
// Without a measuring drawer only the padding and the gaps count.
void YOrderEditor::GetContentSize(std::int32_t& width, std::int32_t& height) {
  std::unique_ptr<YDrawer> drawer = AcquireMeasuringDrawer();
  std::int32_t w = 0;
  std::int32_t h = 0;
  if (drawer != nullptr)
    for (const auto& item : items) {
      const YSize size = YCaption::GetSize(item->caption, *drawer);
      w = std::max(w, size.width);
      h = std::max(h, size.height);
    }
  // The drawer was borrowed for measuring and goes back once the last caption is measured.
  if (drawer != nullptr) ReleaseMeasuringDrawer(std::move(drawer));
  YStyle* style = GetStyle();
  const auto sx = [style](std::int32_t n) { return style != nullptr ? style->ScaleX(n) : n; };
  const auto sy = [style](std::int32_t n) { return style != nullptr ? style->ScaleY(n) : n; };
  const std::int32_t count = GetItemCount();
  const std::int32_t pad = 3 * sx(4);
  if (IsVertical()) {
    width = w + pad + sx(8);
    height = count * (h + pad) + std::max(0, count - 1) * sy(8);
  } else {
    width = count * (w + pad) + std::max(0, count - 1) * sx(8);
    height = h + pad + sy(8);
  }
}

void YOrderEditor::PaintItem(YDrawer& drawer, std::int32_t position, std::int32_t index, const YRect& rect,
                             bool highlighted) {
  const bool on = IsItemOn(position);
  YOrderItem& item = *items[std::size_t(index)];
  std::uint32_t color = IsGrey(item.color) ? drawer.GetStyleColor(style::kColorShape) : item.color;
  // Off items keep 80/256 of their opacity, then the editor's opacity is applied on top. With a
  // colour alpha of 255 and an opacity of 160, an item that is on fills with 160, one that is off
  // with (81 * 160) / 256 = 50.
  const std::uint32_t a = on ? color >> 24 : (((color >> 24) + 1) * 80) / 256;
  const std::uint32_t fill = ((a + 1) * (highlighted ? alphaSelected : alpha)) / 256;
  drawer.FillRectangle(rect, (color & 0x00FFFFFFu) | (fill << 24), kPaintAlphaBlend);
  if (highlighted && (orderFlags & kFramesHighlighted) != 0) {
    YColor frame = YColor::FromARGB(color);
    std::uint8_t hue, saturation, value;
    RGBToHSV(frame, hue, saturation, value);
    // Moves the brightness towards the middle so that the frame stands out from the fill: 100
    // becomes 160 and 200 becomes 140. Splitting at 128 keeps the result within a byte.
    HSVToRGB(frame, hue, saturation, std::uint8_t(value < 128 ? value + 60 : value - 60));
    YFrameShape shape;
    shape.rect = rect;
    shape.borderWidth = drawer.ScaleX(4);
    shape.borderColor = frame.ToARGB();
    shape.fillColor = 0;
    drawer.PaintShape(shape);
  }
  // The opacities are set at each painting, so a switched parameter shows without anyone touching
  // the caption.
  YCaption& caption = item.caption.Edit();
  caption.TextOpacity = on ? 255 : 80;
  caption.IconOpacity = on ? 255 : 80;
  YCaption::Paint(item.caption, drawer, rect, -1, 255);
}

void YOrderEditor::Paint(YDrawer& drawer) {
  const std::int32_t count = std::min(record->GetCount(), GetItemCount());
  if (count < 1) return;
  // Reading first lets automation show up, and LayOut needs the order just read.
  ReadValue();
  LayOut();
  const std::int32_t current = *currentPosition;
  for (std::int32_t p = 0; p < count; ++p) {
    const std::int32_t index = record->ItemAt(p);
    // The highlighted item is left for last so that it lies over its neighbours while it is
    // dragged.
    if (p == current || index < 0 || index >= GetItemCount() || items[std::size_t(index)]->rect.IsEmpty()) continue;
    PaintItem(drawer, p, index, items[std::size_t(index)]->rect, false);
  }
  const std::int32_t index = record->ItemAt(current);
  if (index < 0 || index >= GetItemCount() || items[std::size_t(index)]->rect.IsEmpty()) return;
  // A copy: shifting it must not alter the stored band that HitTest reads.
  YRect rect = items[std::size_t(index)]->rect;
  if (dragPosition >= 0) {
    // The dragged item follows the pointer but stays inside the control.
    const YSize size = GetSize();
    const bool vertical = IsVertical();
    std::int32_t& lo = vertical ? rect.top : rect.left;
    std::int32_t& hi = vertical ? rect.bottom : rect.right;
    const std::int32_t limit = (vertical ? size.height : size.width) - 1;
    // The far edge moves by the same distance as the near one and has to be computed while lo
    // still holds the old start.
    hi += dragPosition - lo;
    lo = dragPosition;
    if (hi > limit) {
      lo -= hi - limit;
      hi = limit;
    }
    // Checked after the far edge, so an item longer than the control keeps its start in view.
    if (lo < 0) {
      hi -= lo;
      lo = 0;
    }
  }
  PaintItem(drawer, current, index, rect, true);
}

// Uses the rects of the last LayOut. A coordinate in the gap between two bands hits nothing.
std::int32_t YOrderEditor::HitTest(std::int32_t along) const {
  const std::int32_t count = std::min(record->GetCount(), GetItemCount());
  for (std::int32_t p = 0; p < count; ++p) {
    const std::int32_t index = record->ItemAt(p);
    if (index < 0 || index >= GetItemCount()) continue;
    const YRect& rect = items[std::size_t(index)]->rect;
    const std::int32_t lo = IsVertical() ? rect.top : rect.left;
    const std::int32_t hi = IsVertical() ? rect.bottom : rect.right;
    if (along >= lo && along <= hi) return p;
  }
  return -1;
}

// The position must come from HitTest, since its item is used unchecked.
std::int32_t YOrderEditor::OnLeftDown(std::int32_t position, std::int32_t along) {
  SetCurrentPosition(position, true);
  if (dragPosition >= 0) return 1;
  dragPosition = Start(items[std::size_t(record->ItemAt(position))]->rect);
  // Keeps the item from jumping to the pointer: an item starting at 34 and pressed at 40 gives -6,
  // so a pointer at 50 puts its start at 44.
  grabOffset = dragPosition - along;
  return 1;
}

std::int32_t YOrderEditor::OnEvent(YInputEvent* event) {
  const YPoint origin = GetWindowPosition();
  // Event coordinates are relative to the window; the rects are relative to the control.
  const YPoint point{event->x - origin.x, event->y - origin.y};
  const YSize size = GetSize();
  const bool inside = point.x >= 0 && point.y >= 0 && point.x < size.width && point.y < size.height;
  const std::int32_t along = IsVertical() ? point.y : point.x;
  switch (event->type) {
    case YInputEvent::kLeftDown: {
      const std::int32_t hit = inside ? HitTest(along) : -1;
      if (hit < 0) return YValueEditor::OnEvent(event);
      return OnLeftDown(hit, along);
    }
    case YInputEvent::kLeftDoubleClick: {
      const std::int32_t hit = inside ? HitTest(along) : -1;
      if (hit < 0) return YValueEditor::OnEvent(event);
      if (SetItemOn(hit, !IsItemOn(hit))) {
        // A switch cancels the drag that the first press of the double click may have begun.
        grabOffset = 0;
        dragPosition = -1;
        Post(Events().Changed);
        Invalidate();
        return 1;
      }
      return OnLeftDown(hit, along);
    }
    case YInputEvent::kMouseMove: {
      if (!HasFlag(flags::kLeftHeld) || dragPosition < 0) return 1;
      dragPosition = along + grabOffset;
      // The pointer decides the target position, not the edge of the dragged item.
      const std::int32_t hit = HitTest(along);
      const std::int32_t current = *currentPosition;
      if (hit >= 0 && hit != current) {
        record->MoveItem(current, hit);
        // No Changed event here; listeners to a reorder get OrderChanged instead, after the value
        // is written, so they can read the new order from it.
        SetCurrentPosition(hit, false);
        // Has to happen before the next Paint, which reads the record back from the order value
        // and would otherwise undo the move.
        WriteValue();
        YControlEventArgs args;
        args.control = this;
        OrderChanged.ExecuteImmediately(args);
      }
      Invalidate();
      return 1;
    }
    case YInputEvent::kLeftUp:
      // Nothing is left to store, as each move already wrote its order.
      grabOffset = 0;
      dragPosition = -1;
      Invalidate();
      return YValueEditor::OnEvent(event);
    case YInputEvent::kKeyDown: {
      // The arrow keys move the highlight, not the item, and do so in a column too. At either end
      // the position stays and the key is still consumed.
      std::int32_t position = *currentPosition;
      if (event->key == virtual_keys::kRight) {
        if (position < record->GetCount() - 1) ++position;
      } else if (event->key == virtual_keys::kLeft) {
        if (position >= 1) --position;
      } else {
        return YValueEditor::OnEvent(event);
      }
      SetCurrentPosition(position, true);
      return 1;
    }
    case YInputEvent::kKeyUp:
      if (event->key == virtual_keys::kRight || event->key == virtual_keys::kLeft) return 1;
      return YValueEditor::OnEvent(event);
    default: return YValueEditor::OnEvent(event);
  }
}

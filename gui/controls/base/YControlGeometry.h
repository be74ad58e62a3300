#pragma once

#include <algorithm>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "foundation/graphics/YPoint.h"
#include "foundation/graphics/YRect.h"
#include "foundation/graphics/YSize.h"

class YLayout;

// A maximal width or height that sets no limit.
constexpr std::int32_t kUnlimitedExtent = 2147483647;

// A control's place and sizes in pixels of its window, and the layout attributes by which the
// layouts of its parent place it. The layout pass writes the places; callers set the wishes.
class YControlGeometry {
 public:
  YPoint GetPosition() const { return position; }
  void SetPosition(YPoint point) { Store(position, point); }
  // Only stores the size: for the layout pass, which places what it sizes. YControl::SetSize
  // also lays out what the change moves.
  void StoreSize(YSize newSize) { Store(size, newSize); }
  void SetCollapsedSize(YSize newSize) { Store(collapsedSize, newSize); }
  void SetMinimalSize(YSize newSize) { Store(minimalSize, newSize); }
  YSize GetMaximalSize() const { return maximalSize; }
  void SetMaximalSize(YSize newSize) { maximalSize = newSize; }
  YPoint GetWindowPosition() const { return windowPosition; }
  const YRect& GetFrameRect() const { return frameRect; }
  const YRect& GetVisibleRect() const { return visibleRect; }
  // Leans the plastic-adapt search towards wider (above 1) or taller (below 1) sizes.
  float GetAspectFactor() const { return aspectFactor; }
  void SetAspectFactor(float factor) { aspectFactor = factor; }
  const YRect& GetClientRect() const { return clientRect; }
  // Where the children sit against the client area: a scroll container's content moves by it.
  YPoint GetScrollOffset() const { return scrollOffset; }
  void SetScrollOffset(YPoint offset) { Store(scrollOffset, offset); }

  YSize GetLayoutBorder() const { return layoutBorder; }
  void SetLayoutBorder(YSize border) { Store(layoutBorder, border); }
  YSize GetEffectiveBorder() const { return effectiveBorder; }
  // 0x01 left, 0x02 right, 0x04 top, 0x08 bottom (neither of an axis: centred); 16 fills.
  std::uint8_t GetLayoutPlacement() const { return layoutPlacement; }
  void SetLayoutPlacement(std::uint8_t placement) { Store(layoutPlacement, placement); }
  std::int32_t GetLayoutRatioX() const { return layoutRatio.width; }
  std::int32_t GetLayoutRatioY() const { return layoutRatio.height; }
  // Weights of the share of free room; negative ones count as 0.
  void SetLayoutRatio(std::int32_t x, std::int32_t y) { Store(layoutRatio, YSize{std::max(0, x), std::max(0, y)}); }
  // The value the placing layout keeps in the control ("space" for side and line layouts).
  std::int32_t GetLayoutValue() const { return layoutValue; }
  void SetLayoutValue(std::int32_t value) { Store(layoutValue, value); }
  YLayout* GetPlacingLayout() const { return placingLayout; }
  // The layout the control leaves is told, as of a change of the control's inputs.
  void SetPlacingLayout(YLayout* layout);
  const std::vector<YLayout*>& GetLayouts() const { return layouts; }
  // The control owns the layout from now on; the last one added receives new controls.
  void AddLayout(YLayout* layout) { layouts.push_back(layout); }
  // "minclientsizex", "minclientsizey", in style units.
  YSize GetMinimalClientSize() const { return minimalClientSize; }
  void SetMinimalClientSize(YSize minimal) { minimalClientSize = minimal; }
  // Counts the changes of the layout inputs of the controls below (what a layout pass reads of
  // them: sizes, borders, ratios, placement, layout value, places, the flags it reads): a layout
  // whose count, area and own settings stayed may keep what it found. GUI thread only.
  std::uint32_t GetLayoutRevision() const { return layoutRevision; }
  // Counts the changes of any control's collapsed state: a collapsed byte may be shared by
  // controls of several parents. GUI thread only.
  static std::uint32_t GetCollapseChangeCount() { return collapseChanges; }

 protected:
  // The one way a layout input is written: a change counts in the revisions above the control
  // and is told to the layout that places it.
  template <class Value>
  void Store(Value& field, std::type_identity_t<Value> value) {
    if (field == value) return;
    field = value;
    LayoutInputChanged();
  }
  // A place in the parent and the window with its size, counted once when any of them changed.
  void StorePlace(YPoint inParent, YSize newSize, YPoint inWindow) {
    if (inParent == position && newSize == size && inWindow == windowPosition) return;
    position = inParent;
    size = newSize;
    windowPosition = inWindow;
    LayoutInputChanged();
  }
  void LayoutInputChanged();
  static void CollapsedStatesChanged() { ++collapseChanges; }

 private:
  friend class YControl;
  // First: what the mouse's route and hit tests read, in one cache line with the parent link;
  // right after it, what a layout pass reads and writes besides (its flags and collapsed state
  // lie with the route's other fields, at the control's own first members).
  YPoint windowPosition;
  YRect visibleRect;
  YSize size;
  YSize collapsedSize;
  YPoint position;
  YSize minimalSize;
  YSize effectiveBorder;
  YSize layoutRatio;
  std::int32_t layoutValue = 0;
  std::uint8_t layoutPlacement = 0;
  YSize maximalSize;
  YPoint scrollOffset;
  YRect frameRect;
  YSize layoutBorder;
  float aspectFactor = 1.0f;
  std::uint32_t layoutRevision = 0;
  YLayout* placingLayout = nullptr;
  YSize minimalClientSize;
  YRect clientRect{0, 0, -1, -1};
  YRect styleClientRect{0, 0, -1, -1};
  std::vector<YLayout*> layouts;
  YRect restoreRect;
  inline static std::uint32_t collapseChanges = 0;
};

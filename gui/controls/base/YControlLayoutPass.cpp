/*
 * Measures a control tree from the leaves up and then places it from the root down. MeasureTree
 * turns what layouts, client control, free children and own content need into each control's
 * minimal size; PlaceTree then fixes a control's window position before its children derive theirs
 * from it. LayoutWindow runs both for a whole window, guarded by kInLayout, and starts over when
 * the window's style object changes on the way. kMinimalSizesValid lets it skip the measuring, and
 * PlaceTree places nothing unless the window's kLaidOut is set.
 */
#include <algorithm>

#include "gui/controls/base/ControlDispatchScope.h"
#include "gui/controls/base/PaintRects.h"
#include "gui/controls/base/StretchFlags.h"
#include "gui/controls/base/YControl.h"
#include "gui/controls/base/YLayout.h"
#include "gui/controls/base/YScopedFlag.h"
#include "gui/controls/base/YWindowPaintTarget.h"
#include "gui/styles/YStyle.h"
#include "gui/windows/GPUSettings.h"
#include "gui/windows/YWindowSystem.h"

namespace {

std::int32_t AddFrame(YStyle* style, const YControl& control, bool vertical, std::int32_t length) {
  return style != nullptr ? style->AddFrame(control, vertical, length) : length;
}

std::int32_t RemoveFrame(YStyle* style, const YControl& control, bool vertical, std::int32_t length) {
  return style != nullptr ? style->RemoveFrame(control, vertical, length) : length;
}

}  // namespace

// Overlays ignore both scrolling and the client area. Other children move with the scroll offset,
// and those no layout placed also count from the client area's corner: with position 10, scroll
// -30 and client left 4, a free child starts at -16 and a layout-placed one at -20.
YPoint YControl::OriginInParent() const {
  if (parent == nullptr || HasFlag(flags::kOverlay)) return position;
  YPoint origin = position;
  if (!HasFlag(flags::kNoScroll)) {
    origin.x += parent->scrollOffset.x;
    origin.y += parent->scrollOffset.y;
  }
  if (!HasFlag(flags::kPlacedByLayout)) {
    origin.x += parent->clientRect.left;
    origin.y += parent->clientRect.top;
  }
  return origin;
}

void YControl::ComputeMinimalSizes() {
  const ControlDispatchScope pass(*this, ControlDispatchScope::kLayout);
  MeasureTree();
}

// Children come first, because the layouts and the client control step read their fresh minimal
// sizes. Hidden children are measured too; the steps below decide which of them count.
void YControl::MeasureTree() {
  YStyle* scaled = GetStyle();
  ComputeBorder(scaled);
  if (scaled != nullptr) scaled->PrepareCaption(*this);
  for (YControl* child : children) child->MeasureTree();

  YLayoutMeasure m;
  const bool layoutsMeasure = HasFlag(flags::kLayoutsMeasure);
  if (layoutsMeasure)
    for (YLayout* layout : layouts) layout->MeasureMinimal(*this, m);
  if (minimalClientSize.width != 0) {
    const std::int32_t least = scaled != nullptr ? scaled->ScaleX(minimalClientSize.width) : minimalClientSize.width;
    // What the layouts already use counts towards the minimum: with least 300 and used 40, a need
    // of 200 rises to 260.
    m.need.width = std::max({0, m.need.width, least - m.used.width});
  }
  if (minimalClientSize.height != 0) {
    const std::int32_t least = scaled != nullptr ? scaled->ScaleY(minimalClientSize.height) : minimalClientSize.height;
    m.need.height = std::max({0, m.need.height, least - m.used.height});
  }

  bool contentFree = true;
  if (layoutsMeasure && clientControl != nullptr && clientControl->HasFlag(flags::kVisible)) {
    YControl& k = *clientControl;
    if (!k.IsPlastic()) {
      const YSize least = k.IsCollapsed() ? k.collapsedSize : k.minimalSize;
      m.need.width = std::max(m.need.width, least.width);
      m.need.height = std::max(m.need.height, least.height);
    } else {
      // Two trials, from the height and from the width; the one that grows the need less wins.
      YStyle* style = k.GetStyle();
      // Each trial fixes one extent and asks for the other without the frame, which is added back
      // afterwards. Example: the need is {100, 50} and the minimum {80, 70}. If height 70 asks for
      // width 120, the first trial grows by 20 + 20 = 40; if width 100 asks for height 85, the
      // second grows by 35 and {100, 85} is taken. A tie goes to the second.
      const std::int32_t h1 = std::max(m.need.height, k.minimalSize.height);
      const std::int32_t w1 = std::max(
          m.need.width, AddFrame(style, k, false, k.ComputePlasticSize(1, RemoveFrame(style, k, true, h1))));
      const std::int32_t w2 = std::max(m.need.width, k.minimalSize.width);
      const std::int32_t h2 = std::max(
          m.need.height, AddFrame(style, k, true, k.ComputePlasticSize(0, RemoveFrame(style, k, false, w2))));
      // Summed in 64 bits, so two large growths cannot overflow.
      const std::int64_t growth1 = std::int64_t(std::max(0, w1 - m.need.width)) + std::max(0, h1 - m.need.height);
      const std::int64_t growth2 = std::int64_t(std::max(0, w2 - m.need.width)) + std::max(0, h2 - m.need.height);
      m.need = growth1 < growth2 ? YSize{w1, h1} : YSize{w2, h2};
    }
    m.need.width += 2 * k.effectiveBorder.width;
    m.need.height += 2 * k.effectiveBorder.height;
    contentFree = false;
  }

  YSize frameMinimum;
  // With several visible frame parts the last one sets the minimum.
  for (YControl* child : children)
    if (child->HasFlag(flags::kVisible) && child->HasFlag(flags::kFramePart)) frameMinimum = child->minimalSize;

  if (HasFlag(flags::kFreeChildren)) {
    for (YControl* child : children) {
      if (!child->HasFlag(flags::kVisible) || child->HasFlag(flags::kPlacedByLayout) || child->HasFlag(flags::kOverlay))
        continue;
      // The far edge counts, not just the size: a child at x 20 that is 100 wide needs 120.
      // Layout-placed children were skipped because the layouts measure for them.
      const YSize extent = child->GetEffectiveSize();
      m.need.width = std::max(m.need.width, child->position.x + extent.width);
      m.need.height = std::max(m.need.height, child->position.y + extent.height);
      contentFree = false;
    }
  }

  if (HasFlag(flags::kPlasticAdaptsSize)) {
    PlasticAdaptSize(m.need.width, m.need.height);
  } else {
    std::int32_t contentWidth = 0, contentHeight = 0;
    GetContentSize(contentWidth, contentHeight);
    m.need.width = std::max(m.need.width, contentWidth);
    m.need.height = std::max(m.need.height, contentHeight);
    if (contentWidth != 0 && contentHeight != 0) contentFree = false;
  }

  // The layouts' spare room is given back only when no client control, free child or two-sided
  // content claimed the middle. PlasticAdaptSize does not count as a claim.
  if (contentFree) {
    m.used.width -= m.spare.left + m.spare.right;
    m.used.height -= m.spare.top + m.spare.bottom;
  }
  YSize total{std::max(0, m.used.width + m.need.width), std::max(0, m.used.height + m.need.height)};
  std::int32_t w = total.width, h = total.height;
  if (scaled != nullptr) {
    // The overhang is a floor for the content, so it must be applied before the style turns the
    // content into the outer size.
    const YSize least = scaled->GetFrameOverhang(*this);
    total = {std::max(total.width, least.width), std::max(total.height, least.height)};
    const YSize outer = scaled->GetSizeForContent(*this, total, false);
    w = outer.width;
    h = outer.height;
  }
  if (IsCollapsed()) {
    if (scaled != nullptr) Store(collapsedSize, scaled->GetCollapsedSize(*this));
    w = std::max(w, collapsedSize.width);
    h = std::max(h, collapsedSize.height);
  }
  YSize measured{std::max(w, frameMinimum.width), std::max(h, frameMinimum.height)};
  AdjustMinimalSize(measured);
  // The maximum is applied last and so beats the measured size and the frame minimum. An unlimited
  // extent is tested before scaling, so that marker value is never scaled.
  if (maximalSize.width != kUnlimitedExtent)
    measured.width = std::min(measured.width, scaled != nullptr ? scaled->ScaleX(maximalSize.width) : maximalSize.width);
  if (maximalSize.height != kUnlimitedExtent)
    measured.height =
        std::min(measured.height, scaled != nullptr ? scaled->ScaleY(maximalSize.height) : maximalSize.height);

  const bool fixed = HasFlag(flags::kFixedSize);
  // An axis that is not detected, or a fixed size, keeps its stored minimum; measured takes that
  // value over because the growing step below works from it.
  if (HasFlag(flags::kDetectMinimalWidth) && !fixed) Store(minimalSize, {measured.width, minimalSize.height});
  else measured.width = minimalSize.width;
  if (HasFlag(flags::kDetectMinimalHeight) && !fixed) Store(minimalSize, {minimalSize.width, measured.height});
  else measured.height = minimalSize.height;
  // Free room is then shared in proportion to the minimal sizes: widths of 100 and 50 weigh two to
  // one.
  if (HasFlag(flags::kRatiosFollowMinimal)) Store(layoutRatio, minimalSize);

  if (HasFlag(flags::kGrowToMinimal)) {
    // An exact axis may also shrink: a size of 200 measured at 150 becomes 150, but stays 200
    // without the exact flag.
    YSize grown{HasFlag(flags::kExactMinimalWidth) ? measured.width : std::max(size.width, measured.width),
                HasFlag(flags::kExactMinimalHeight) ? measured.height : std::max(size.height, measured.height)};
    // On an axis its content cannot stretch, such a window takes the measured extent even if it
    // was larger before.
    if (IsWindow() && !HasFlag(flags::kKeepsBothAxes) && HasFlag(flags::kAskStretchFlags)) {
      const std::uint8_t stretch = GetCustomGUIFlags();
      if ((stretch & kStretchesWidth) == 0) grown.width = measured.width;
      if ((stretch & kStretchesHeight) == 0) grown.height = measured.height;
    }
    Store(size, grown);
  }
}

void YControl::ArrangeChildren() { ArrangeChildren(GetStyle()); }

void YControl::ArrangeChildren(YStyle* scaled) {
  if (!HasFlag(flags::kVisible)) return;
  const YSize effective = GetEffectiveSize();
  // Rectangles include their last pixel: a width of 200 runs from 0 to 199.
  const YRect whole{0, 0, effective.width - 1, effective.height - 1};
  frameRect = whole;
  clientRect = whole;
  if (scaled != nullptr) scaled->GetContentRect(*this, frameRect, clientRect);
  // Kept before the layouts cut clientRect down: layout-placed children lie in the parts cut off,
  // and UpdatePlacement clips them against this larger rectangle.
  styleClientRect = clientRect;
  ForgetPaintPlace();
  if (parent == nullptr) {
    Store(windowPosition, {});
  } else {
    const YPoint origin = OriginInParent();
    // The parent's window position must already be current, which is why trees are placed from the
    // top down.
    Store(windowPosition, {parent->windowPosition.x + origin.x, parent->windowPosition.y + origin.y});
    HitRectChanged();
  }
  // Collapsed sizes are refreshed before the layouts run, so that they don't arrange with outdated
  // ones.
  for (YControl* child : children) {
    if (!child->IsCollapsed()) continue;
    if (YStyle* scaled = child->GetStyle()) child->SetCollapsedSize(scaled->GetCollapsedSize(*child));
  }
  YRect area = clientRect;
  // Each layout gets the area the one before it left, so their order matters; the client control
  // fills what remains after the last.
  for (YLayout* layout : layouts) area = layout->Arrange(*this, area);
  clientRect = area;
  frameRect = paint_rects::Intersect(frameRect, clientRect);
  if (clientControl != nullptr) clientControl->PlaceInRect(clientRect);
}

void YControl::UpdatePlacement() {
  ComputeBorder();
  for (const std::unique_ptr<YAttachedObject>& object : attachedObjects) object->UpdatePlacement();
  YStyle* scaled = GetStyle();
  if (scaled != nullptr) scaled->PrepareCaption(*this);
  if (YWindowPaintTarget* target = GetPaintTarget()) target->OnControlPlaced(*this);
  SetFlag(flags::kPlacementChanged, true);
  ArrangeChildren(scaled);
  ForgetPaintPlace();
  const YSize effective = GetEffectiveSize();
  if (parent == nullptr) {
    visibleRect = {0, 0, effective.width - 1, effective.height - 1};
    return;
  }
  const YPoint origin = OriginInParent();
  // Clipped in the parent's coordinates, then moved into the control's own: a control 100 wide at
  // x 150 in a parent visible from 0 to 199 shows 150 to 199, stored as 0 to 49. Overlays are held
  // only by the parent's visible part, not by its client area.
  YRect visible = paint_rects::Intersect(
      {origin.x, origin.y, origin.x + effective.width - 1, origin.y + effective.height - 1}, parent->visibleRect);
  if (!HasFlag(flags::kOverlay))
    visible = paint_rects::Intersect(visible, HasFlag(flags::kPlacedByLayout) ? parent->styleClientRect : parent->clientRect);
  visibleRect = paint_rects::Moved(visible, -origin.x, -origin.y);
  HitRectChanged();
}

void YControl::UpdatePlacementTree() {
  const ControlDispatchScope pass(*this, ControlDispatchScope::kLayout);
  PlaceTree();
}

void YControl::PlaceTree() {
  // Tested at every level, so the walk stops descending once the flag is cleared during the pass.
  if (!window->HasFlag(flags::kLaidOut)) return;
  UpdatePlacement();
  for (YControl* child : children)
    if (child->HasFlag(flags::kVisible)) child->PlaceTree();
  SetFlag(flags::kPlaced, true);
}

void YControl::ResetLayoutSizes() {
  // Growing never shrinks an axis that isn't exact, so the old size has to go first: a leftover
  // width of 200 would outlast a new minimum of 120.
  if (HasFlag(flags::kPlacedByLayout) && HasFlag(flags::kGrowToMinimal)) Store(size, {});
  for (YControl* child : children) child->ResetLayoutSizes();
}

void YControl::MoveToScreenCentre() {
  if (!HasNativeWindow()) return;
  const YRect area = GetLayoutWorkArea(ownerWindow);
  const YSize effective = GetEffectiveSize();
  const std::int32_t centreX = (area.left + area.right) / 2, centreY = (area.top + area.bottom) / 2;
  // For a work area from 0 to 1919 the centre is 959, and a window 800 wide starts at 559. One
  // larger than the area is held at 0, so its top left corner stays reachable.
  screenPosition = {std::max(0, centreX - effective.width / 2), std::max(0, centreY - effective.height / 2)};
}

void YControl::LayoutWindow() {
  YControl& w = *window;
  // A layout asked for from within a running pass is dropped here.
  if (w.HasFlag(flags::kInLayout)) return;
  // The in-layout flag is cleared on every path, so a failed pass lays out again next time.
  struct InLayout {
    YControl& window;
    ~InLayout() { window.SetFlag(flags::kInLayout, false); }
  };
  // Whether this pass read the auto-saved state: only then may it keep the window off the centre.
  bool loadedState = false;
  // A further round runs only when the style changed during the pass; four rounds bound it, so a
  // scale that keeps changing cannot loop forever.
  for (std::int32_t round = 0; round < 4; ++round) {
    w.SetFlag(flags::kLaidOut, false);
    w.SetFlag(flags::kInLayout, true);
    InLayout holder{w};
    // The monitor's scale may have changed since the last pass; a change rescales at once.
    if (w.HasNativeWindow())
      if (YWindowSystem* system = w.GetWindowSystem()) system->UpdateWindowScale(w, GetGPUSettings().highDpi);
    const std::int32_t type = w.controlType;
    if (type != 1 && type != 2 && type != 23) w.controlType = 2;
    if (w.HasFlag(flags::kAutoSaveState) && !w.HasFlag(flags::kAutoStateLoaded)) {
      // Set before the load, so the state is read only once, even if loading leads back here.
      w.SetFlag(flags::kAutoStateLoaded, true);
      w.LoadWindowStateFile();
      loadedState = true;
    }
    YStyle* scaled = w.GetStyle();
    if (w.IsCollapsed() && scaled != nullptr) w.SetCollapsedSize(scaled->GetCollapsedSize(w));
    w.BuildTabRing();
    if ((w.HasFlag(flags::kDetectMinimalWidth) || w.HasFlag(flags::kDetectMinimalHeight)) &&
        !w.HasFlag(flags::kMinimalSizesValid)) {
      // Old grown sizes must be cleared before measuring, or the window's content could never get
      // smaller.
      w.ResetLayoutSizes();
      w.ComputeMinimalSizes();
      w.SetFlag(flags::kMinimalSizesValid, true);
      if (w.HasFlag(flags::kAskStretchFlags)) {
        const std::uint8_t stretch = w.GetCustomGUIFlags();
        w.SetFlag(flags::kResizableX, (stretch & kStretchesWidth) != 0);
        w.SetFlag(flags::kResizableY, (stretch & kStretchesHeight) != 0);
      }
    }
    // PlaceTree returns at once without this flag, so it has to be set before the placing below.
    w.SetFlag(flags::kLaidOut, true);
    // A maximised window that can no longer stay so gets its former rectangle back.
    if (w.IsWindowMaximized() &&
        ((w.captionBarButtons & 0x02) == 0 || w.IsCollapsed() ||
         !(w.HasFlag(flags::kResizableX) && w.HasFlag(flags::kResizableY))))
      w.ApplyMaximized(false);
    if (w.HasFlag(flags::kMoveToScreenCentre)) {
      if (!(loadedState && w.HasFlag(flags::kStateLoaded))) w.MoveToScreenCentre();
      w.SetFlag(flags::kMoveToScreenCentre, false);
    }
    // The layout changed the window's scale: measure again before placing.
    if (w.GetStyle() != scaled) {
      w.SetFlag(flags::kMinimalSizesValid, false);
      continue;
    }
    w.UpdatePlacementTree();
    // Cleared before the window rectangle is applied: while it is set, a layout started from the
    // calls below would return without doing anything.
    w.SetFlag(flags::kInLayout, false);
    w.Invalidate();
    w.ApplyWindowRect();
    w.UpdateMouseHover();
    return;
  }
}

// Does nothing before the first layout. A window gets the full pass, measuring included where
// needed; any other shown control only has its own subtree placed again, with the sizes already
// known.
void YControl::RefreshLayout() {
  if (!window->HasFlag(flags::kLaidOut)) return;
  if (IsWindow()) {
    LayoutWindow();
  } else if (IsShown()) {
    Invalidate();
    UpdatePlacementTree();
  }
}

void YControl::InvalidateLayout() {
  if (HasFlag(flags::kGrowToMinimal)) Store(size, {});
  if (!window->HasFlag(flags::kLaidOut)) {
    ComputeMinimalSizes();
    return;
  }
  // Both flags go, because LayoutWindow looks at the window's own flag to decide whether to
  // measure.
  SetFlag(flags::kMinimalSizesValid, false);
  window->SetFlag(flags::kMinimalSizesValid, false);
  RefreshLayout();
}

void YControl::GrowToMinimalSize(bool grow) {
  const YSize before = GetEffectiveSize();
  if (HasFlag(flags::kGrowToMinimal)) Store(size, {});
  SetFlag(flags::kMinimalSizesValid, false);
  // With the flag off, RefreshLayout and PlaceTree return at once, so measuring cannot set off a
  // placement.
  const YScopedFlag layoutSuspended(*window, flags::kLaidOut, false);
  ComputeMinimalSizes();
  if (grow) {
    const YSize after = GetEffectiveSize();
    // Neither axis ends up smaller than before: 200 by 50 with a measured 150 by 80 gives 200 by
    // 80.
    Store(size, {std::max(before.width, after.width), std::max(before.height, after.height)});
  }
}

void YControl::Rescale(double oldScale, double newScale) {
  // The scaled style a walk kept is of the old scale.
  ControlDispatchScope::ForgetStyles();
  ClearInputState();
  CommitPlacement();
  if (HasNativeWindow())
    if (YWindowSystem* system = GetWindowSystem()) {
      const YRect placed = system->GetWindowRect(*this);
      // The corner is read back from the real window and not scaled; only the size follows the new
      // scale.
      screenPosition = {placed.left, placed.top};
    }
  // Written as a negated test so that NaN also falls back to 1, along with zero and negative
  // scales; this keeps the division below defined.
  if (!(oldScale > 0)) oldScale = 1;
  if (!(newScale > 0)) newScale = 1;
  const YSize effective = GetEffectiveSize();
  // Fractions are cut off: 101 pixels going from scale 1 to 1.25 become 126.
  const YSize scaledSize{std::int32_t(effective.width * newScale / oldScale),
                         std::int32_t(effective.height * newScale / oldScale)};
  Store(size, scaledSize);
  SetFlag(flags::kMinimalSizesValid, false);
  RefreshLayout();
  // Both sizes are passed on because the layout may have settled on another size than the scaled
  // one.
  OnSizeChanged(scaledSize, GetEffectiveSize());
}

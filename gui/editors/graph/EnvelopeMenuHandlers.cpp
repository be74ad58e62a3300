/*
 * Applies the menu's choices to the envelope. Point edits pass a small function to ChangePoints or
 * ChangeTargets, which lock the envelope, run it, find the targeted points again and report. The
 * shared state is targets, a list of point indices that is pruned before an edit and rewritten
 * after it. The general settings, the grid divisions and the step sequencer, which builds a new
 * set of points, take their own paths.
 */
#include <algorithm>
#include <memory>
#include <unordered_map>

#include "foundation/math/SharedRandomState.h"
#include "foundation/system/Guard.h"
#include "foundation/text/YFormatter.h"
#include "foundation/threads/YLocker.h"
#include "gui/controls/base/YControlServices.h"
#include "gui/controls/standard/YSelector.h"
#include "gui/editors/graph/EnvelopeMenuItems.h"
#include "gui/editors/graph/EnvelopePoints.h"
#include "gui/editors/graph/YEnvelopeGraphMenu.h"

// What the menu's items do to the envelope. Points change under the envelope's exclusive lock; the
// change is reported after it was released.
namespace {

void SetPointFlag(YControlPoint& point, std::uint8_t flag, bool on) {
  // The operands are promoted to int, so the result is cut back to eight bits. Clearing 0x04 in
  // 0x05 leaves 0x01.
  point.Flags = std::uint8_t(on ? point.Flags | flag : point.Flags & ~flag);
}


// A draw of the shared generator in -1 to 1.
double NextSignedUnit() {
  std::uint32_t v = NextSharedRandom();
  // The largest draw is folded to 0, which gives -1; 0x80000000 gives 0 and 0xFFFFFFFE a value
  // just below 1, so 1 itself is not reached.
  if (v == 0xFFFFFFFFu) v = 0;
  return v * (1.0 / 2147483648.0) - 1.0;
}

}  // namespace

void YEnvelopeGraphMenu::DropStaleTargets() {
  const std::int32_t count = envelope != nullptr ? envelope->GetCount() : 0;
  // With 5 points, targets {0, 4, 7} become {0, 4}; without an envelope the list empties.
  // ChangePoints does this before it looks up any target.
  std::erase_if(targets, [count](std::int32_t index) { return index < 0 || index >= count; });
}

void YEnvelopeGraphMenu::RebuildTargets() {
  // Callers must have an envelope and must not hold its lock, because it is taken here.
  YLocker locker = YLocker::Shared(envelope->Lock);
  view->CollectTargets(targets);
}

void YEnvelopeGraphMenu::Report() {
  view->NotifyChanged();
  owner->Invalidate();
}

// Remembers the targets as pointers, runs change under the exclusive lock, then turns the pointers
// back into indices. The entries keep their order of points, not of indices: mirroring three
// freely movable points in x turns {0, 1, 2} into {2, 1, 0}. The function given must not take the
// lock again or report by itself.
template <class Change>
void YEnvelopeGraphMenu::ChangePoints(const char* label, Change&& change) {
  if (envelope == nullptr) return;
  Guarded(label, [&] {
    {
      YLocker locker(envelope->Lock);
      DropStaleTargets();
      // The targets follow their points through a sort.
      std::vector<YControlPoint*> points;
      points.reserve(targets.size());
      for (const std::int32_t index : targets) points.push_back(&envelope->GetPoint(index));
      change();
      // A map from address to new index finds the targets in one pass over the points instead of
      // one search per target.
      std::unordered_map<const YControlPoint*, std::int32_t> at;
      at.reserve(std::size_t(envelope->GetCount()));
      for (std::int32_t i = 0; i < envelope->GetCount(); ++i) at.emplace(&envelope->GetPoint(i), i);
      targets.clear();
      // The saved pointers are only compared here, not followed, so a point that change removed
      // just drops out of the targets.
      for (const YControlPoint* point : points)
        if (const auto found = at.find(point); found != at.end()) targets.push_back(found->second);
    }
    Report();
  });
}

// Neither sorts nor updates the envelope, so it suits changes that leave x alone; edits that move
// points in x use ChangePoints and sort themselves.
template <class PointChange>
void YEnvelopeGraphMenu::ChangeTargets(const char* label, PointChange&& change) {
  ChangePoints(label, [&] {
    for (const std::int32_t index : targets) change(envelope->GetPoint(index));
  });
}

std::int32_t YEnvelopeGraphMenu::OnGlobalChange(YControlEventArgs&) {
  if (envelope == nullptr) return 0;
  // A missing drawing mode box turns the mode off, whereas the snap settings stay as they are
  // unless both of their boxes exist.
  envelope->DrawingMode = DrawingModeBox != nullptr && DrawingModeBox->GetCheck() != 0;
  if (SnapXBox != nullptr && SnapYBox != nullptr) {
    envelope->SnapToGridX = SnapXBox->GetCheck() != 0;
    envelope->SnapToGridY = SnapYBox->GetCheck() != 0;
  }
  Guarded("YEnvelopeGraphMenu::OnGlobalChange", [&] {
    owner->Invalidate();
    RebuildTargets();
  });
  return 0;
}

std::int32_t YEnvelopeGraphMenu::OnLockChange(YControlEventArgs&) {
  const bool locked = LockedBox != nullptr && LockedBox->GetCheck() != 0;
  ChangeTargets("YEnvelopeGraphMenu::OnLockChange",
                [&](YControlPoint& point) { SetPointFlag(point, YControlPoint::Locked, locked); });
  return 0;
}

std::int32_t YEnvelopeGraphMenu::OnCurvatureChange(YControlEventArgs&) {
  if (CurvatureSelector == nullptr) return 0;
  // The selector's index is the type number itself; an index outside the list goes to the nearest
  // end, so -1 becomes 0.
  const std::int32_t type = std::clamp(CurvatureSelector->GetSelectedIndex(), 0, YControlPoint::TypeCount - 1);
  ChangeTargets("YEnvelopeGraphMenu::OnCurvatureChange", [&](YControlPoint& point) { point.Type = type; });
  return 0;
}

std::int32_t YEnvelopeGraphMenu::OnClearCurvature(YControlEventArgs&) {
  ChangeTargets("YEnvelopeGraphMenu::OnClearCurvature", [&](YControlPoint& point) {
    point.CurvatureX = 0.0;
    point.Curvature = 0.0;
  });
  return 0;
}

std::int32_t YEnvelopeGraphMenu::OnIntegralCurvature(YControlEventArgs&) {
  ChangeTargets("YEnvelopeGraphMenu::OnIntegralCurvature", [&](YControlPoint& point) {
    // The qualified name is the point's flag bit, the plain one the menu's own value. The two
    // handlers below follow the same pattern.
    SetPointFlag(point, YControlPoint::IntegralCurvature, IntegralCurvature != 0);
  });
  return 0;
}

std::int32_t YEnvelopeGraphMenu::OnLockSidesChange(YControlEventArgs&) {
  ChangeTargets("YEnvelopeGraphMenu::OnLockSidesChange",
                [&](YControlPoint& point) { SetPointFlag(point, YControlPoint::LockSides, LockSides != 0); });
  return 0;
}

std::int32_t YEnvelopeGraphMenu::OnProportionalChange(YControlEventArgs&) {
  ChangeTargets("YEnvelopeGraphMenu::OnProportionalChange",
                [&](YControlPoint& point) { SetPointFlag(point, YControlPoint::Proportional, Proportional != 0); });
  return 0;
}

std::int32_t YEnvelopeGraphMenu::OnSmoothnessCheckChange(YControlEventArgs&) {
  const std::int32_t type = FasterSmoothing != 0 ? 1 : 0;
  ChangeTargets("YEnvelopeGraphMenu::OnSmoothnessCheckChange",
                [&](YControlPoint& point) { point.SmoothingType = type; });
  return 0;
}

std::int32_t YEnvelopeGraphMenu::OnClearSmoothing(YControlEventArgs&) {
  ChangeTargets("YEnvelopeGraphMenu::OnClearSmoothing", [&](YControlPoint& point) {
    point.SmoothX1 = 0.0;
    point.SmoothX2 = 0.0;
  });
  return 0;
}

std::int32_t YEnvelopeGraphMenu::OnDistribute(YControlEventArgs&) {
  ChangePoints("YEnvelopeGraphMenu::OnDistribute", [&] {
    const auto n = static_cast<std::int32_t>(targets.size());
    // Two or fewer targets have nothing between them to space out.
    if (n <= 2) return;
    const double a = envelope->GetPoint(targets.front()).X;
    const double b = envelope->GetPoint(targets.back()).X;
    // The first and last targets stay put. Five targets from 0 to 1 place the inner three at 0.25,
    // 0.5 and 0.75.
    for (std::int32_t i = 1; i <= n - 2; ++i) envelope->GetPoint(targets[std::size_t(i)]).X = a + i * (b - a) * (1.0 / (n - 1));
    // A moved point can pass one that is not a target, so the list order has to be restored.
    envelope->SortPoints();
  });
  return 0;
}

std::int32_t YEnvelopeGraphMenu::OnRandomize(YControlEventArgs&) {
  ChangePoints("YEnvelopeGraphMenu::OnRandomize", [&] {
    // A point moves by at most a tenth of the y range either way: 0.1 for a range of 0 to 1. This
    // applies to the whole envelope, not just to the targets.
    const double span = (envelope->MaxY - envelope->MinY) * 0.1;
    for (YControlPoint* point : envelope->Points)
      if (!point->HasAnyFlag(YControlPoint::FixedY)) point->Y += span * NextSignedUnit();
    envelope->SortPoints();
    envelope->Update();
  });
  return 0;
}

std::int32_t YEnvelopeGraphMenu::OnInvertX(YControlEventArgs& args) {
  ChangePoints("YEnvelopeGraphMenu::OnInvertX", [&] {
    for (const std::int32_t index : targets) {
      YControlPoint& point = envelope->GetPoint(index);
      // Mirrors about the middle of the range: with a range of 2 to 10, x = 3 becomes 10 - 3 + 2 =
      // 9.
      if (!point.HasAnyFlag(YControlPoint::FixedX)) point.X = envelope->MaxX - point.X + envelope->MinX;
    }
    if (targets.size() >= 2) {
      YControlPoint& first = envelope->GetPoint(targets.front());
      YControlPoint& last = envelope->GetPoint(targets.back());
      // Ends pinned in x keep their places and trade their values.
      if (first.HasAnyFlag(YControlPoint::FixedX) && last.HasAnyFlag(YControlPoint::FixedX)) std::swap(first.Y, last.Y);
    }
    envelope->SortPoints();
    envelope->Update();
  });
  // Stays outside the function above, because it collects the targets and so takes the lock
  // itself.
  OnGlobalChange(args);
  return 0;
}

std::int32_t YEnvelopeGraphMenu::OnInvertY(YControlEventArgs&) {
  ChangeTargets("YEnvelopeGraphMenu::OnInvertY", [&](YControlPoint& point) {
    if (!point.HasAnyFlag(YControlPoint::FixedY)) point.Y = envelope->MaxY - point.Y + envelope->MinY;
  });
  return 0;
}

std::int32_t YEnvelopeGraphMenu::OnStepSequencer(YControlEventArgs&) {
  YStepSequenceDialog* dialog = GetStepSequenceDialog();
  if (envelope == nullptr || dialog == nullptr) return 0;
  Guarded("YEnvelopeGraphMenu::OnStepSequencer", [&] {
    // A negative count means no steps have been set for this view yet, so it starts with eight at
    // the base value.
    if (view->StepCount < 0) {
      view->StepCount = 8;
      std::fill(std::begin(view->StepValues), std::end(view->StepValues), double(float(envelope->BaseValue)));
    }
    // No lock is held while the editor runs.
    if (!dialog->Edit(*this, view->StepCount, view->StepValues, envelope->MinY, envelope->MaxY, envelope->BaseValue))
      return;
    // At least one step is needed, since n divides the x range below.
    view->StepCount = std::clamp(view->StepCount, 1, 32);
    const std::int32_t n = view->StepCount;
    // Made and freed outside the lock; only the pointers change under it.
    std::vector<std::unique_ptr<YControlPoint>> fresh;
    // n steps need n + 1 points: the extra one closes the last step at MaxX and repeats its value.
    // For n = 4 the values used are 0, 1, 2, 3, 3.
    for (std::int32_t i = 0; i <= n; ++i) {
      fresh.push_back(std::make_unique<YControlPoint>());
      fresh.back()->Init(0.0, view->StepValues[std::min(i, n - 1)], 0.0);
      fresh.back()->Type = 8;
    }
    const std::int32_t count = envelope->GetCount();
    // The pinning of the old ends is read before PutPoints frees them, and is carried over to the
    // new ends.
    const bool firstPinned = count >= 2 && envelope->GetPoint(0).HasAnyFlag(YControlPoint::FixedX);
    const bool lastPinned = count >= 2 && envelope->GetPoint(count - 1).HasAnyFlag(YControlPoint::FixedX);
    for (std::int32_t i = 0; i <= n; ++i)
      fresh[std::size_t(i)]->X = envelope->MinX + i * (envelope->MaxX - envelope->MinX) / n;
    SetPointFlag(*fresh.front(), YControlPoint::FixedX, firstPinned);
    SetPointFlag(*fresh.back(), YControlPoint::FixedX, lastPinned);
    // The points were made in x order, so PutPoints is told to skip sorting and only move the
    // change stamp.
    PutPoints(*envelope, fresh, true, false);
    Report();
    RebuildTargets();
    EndModal(1);
  });
  return 0;
}

std::int32_t YEnvelopeGraphMenu::OnGridDivisions(YControlEventArgs& args) {
  // The sender's name alone tells the axes apart; without a control, or with another name, x is
  // meant.
  ChooseGridDivisions(args.control != nullptr && args.control->GetName() == YString::Literal("SnapY") ? 1 : 0);
  return 0;
}

void YEnvelopeGraphMenu::ChooseGridDivisions(std::int32_t axis) {
  YControlMenuService* menus = GetControlMenuService();
  if (envelope == nullptr || menus == nullptr) return;
  // A reference, so the choice below is written straight into the setting of the chosen axis.
  std::int32_t& units = axis == 0 ? envelope->OverrideUnitsX : envelope->OverrideUnitsY;
  std::vector<YControlMenuItem> items;
  YControlMenuItem disable;
  disable.caption = YString::Literal("Disable");
  disable.command = 0;
  disable.current = units == 0;
  items.push_back(disable);
  for (std::int32_t value = 3; value <= 16; ++value) {
    YControlMenuItem item;
    item.caption = StartFormat(YString::Literal("{0}")).ArgInt(value).GetResult();
    item.command = value;
    item.current = units == value;
    items.push_back(item);
  }
  const std::int32_t chosen = menus->ShowMenu(*this, items);
  if (chosen < 0) return;
  // The menu offers 0 and 3 to 16, and 0 turns the override off. A negative result has already
  // left the setting unchanged.
  units = chosen < 3 ? 0 : std::min(chosen, 16);
  view->UpdateAxes(*owner);
  owner->Invalidate();
}

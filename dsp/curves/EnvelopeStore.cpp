// The stored form of envelopes and their control points.

#include <algorithm>
#include <cmath>

#include "dsp/curves/ControlPointKeywords.h"
#include "dsp/curves/YControlPoint.h"
#include "dsp/curves/YEnvelope.h"
#include "foundation/threads/YLocker.h"
#include "storage/store/PresetTreeMark.h"
#include "storage/store/StoreSettings.h"
#include "storage/store/YStoreContext.h"
#include "storage/tree/YSubItemIterator.h"
#include "storage/tree/YXMLItem.h"

namespace {

// The type a point has when its item names none: curved points were written by older versions
// without a type and meant "Mode 3".
std::int32_t DefaultTypeFor(double curvature) { return std::fabs(curvature) >= 1e-10 ? 2 : YControlPoint::DefaultType; }

void SetText(YXMLItem& item, const YHashedName& key, const char* text) {
  YVariant value;
  value.SetString(YShortString::Literal(text));
  item.SetAttribute(key, value);
}

// The codes of the compact form: 0 MinY, 1 the middle, 2 MaxY; -1 for any other value.
std::int32_t LevelCode(double y, double minY, double maxY) {
  // The lower bound is tested first, so a range of zero height gives 0. In a range of -1 to 1, the
  // value 0 gives 1.
  if (std::fabs(y - minY) < 1e-8) return 0;
  if (std::fabs(y - maxY) < 1e-8) return 2;
  if (std::fabs(y - (minY + maxY) * 0.5) < 1e-8) return 1;
  return -1;
}

// Codes 1 and 3 both give the middle, so any two-bit value decodes to a level inside the range.
double LevelOfCode(std::int32_t code, double minY, double maxY) {
  if (code == 0) return minY;
  if (code == 2) return maxY;
  return (minY + maxY) * 0.5;
}

bool NoSmoothing(const YControlPoint& point) {
  return std::fabs(point.SmoothX1) < 1e-10 && std::fabs(point.SmoothX2) < 1e-10 && point.SmoothingType == 0;
}

// The stored range of one axis, when it can be mapped from.
bool UsableRange(double low, double high) {
  // A reversed range passes, since just the size of the width counts. Zero, infinite and NaN
  // widths are refused because the mapping divides by the width.
  const double width = high - low;
  return std::isfinite(width) && std::fabs(width) >= 1e-10;
}

}  // namespace

// Serves both directions, and the order matters when loading: the curvature decides the default
// type, and the flags decide whether SmoothX2 is read.
void YControlPoint::Store(const YStoreContext& context) {
  YXMLItem& item = *context.item;
  StoreDouble(context, "x", X, 0.0);
  StoreDouble(context, "y", Y, 0.0);
  StoreDouble(context, "c", Curvature, 0.0);
  StoreDouble(context, "cx", CurvatureX, 0.0);
  const std::int32_t defaultType = DefaultTypeFor(Curvature);
  if (context.IsSaving()) {
    // The type is left out when loading would derive the same one from the curvature. A point with
    // curvature 0.5 and type 2 stores no type; with type 3 it stores "Free 1".
    if (Type != defaultType) SetText(item, "Type", ControlPointTypeKeywords.GetKeyword(Type));
    YVariant flags;
    // Flags above 127 turn negative here, and the cast to an unsigned byte on loading restores
    // them: 129 is stored as -127 and read as 129.
    flags.SetInt8(static_cast<std::int8_t>(Flags));
    item.SetAttribute("FlagsB", flags);
    if (SmoothingType != 0) SetText(item, "SmoothingType", ControlPointSmoothingKeywords.GetKeyword(1));
  } else {
    Curvature = std::clamp(Curvature, -1.0, 1.0);
    CurvatureX = std::clamp(CurvatureX, -1.0, 1.0);
    if (item.HasAttribute("Type")) {
      // GetAttribute() takes no key and reads what the preceding HasAttribute found, so no other
      // lookup may come between them. An unknown word gives DefaultType, whatever the curvature.
      const std::int32_t type = ControlPointTypeKeywords.Lookup(item.GetAttribute().AsString());
      Type = type >= 0 ? type : DefaultType;
    } else {
      Type = DefaultTypeFor(Curvature);
    }
    // Three stored forms are tried in turn. "FlagsB" is taken as it is, "Flags" gains
    // IntegralCurvature, and "fixed", or nothing at all, gains LockSides and Proportional.
    if (item.HasAttribute("FlagsB")) {
      Flags = static_cast<std::uint8_t>(item.GetAttribute().AsInt32());
    } else if (item.HasAttribute("Flags")) {
      Flags = static_cast<std::uint8_t>(item.GetAttribute().AsInt32()) | IntegralCurvature;
    } else {
      const std::int16_t fixed = item.HasAttribute("fixed") ? item.GetAttribute().AsInt16() : 0;
      Flags = static_cast<std::uint8_t>(fixed) | LockSides | Proportional;
    }
    SmoothingType = item.HasAttribute("SmoothingType")
                        ? std::max(ControlPointSmoothingKeywords.Lookup(item.GetAttribute().AsString()), 0)
                        : 0;
  }
  StoreDouble(context, "SmoothX1", SmoothX1, 0.0);
  // Needs the flags already loaded. A locked point stores one amount, and SmoothX2 follows it in
  // memory when saving too.
  const bool locked = (Flags & LockSides) != 0;
  if (locked) {
    SmoothX2 = SmoothX1;
  } else {
    StoreDouble(context, "SmoothX2", SmoothX2, 0.0);
  }
  if (!context.IsSaving()) {
    // Amounts beyond 1 would push a smoothing window past the neighbouring points.
    SmoothX1 = std::clamp(SmoothX1, 0.0, 1.0);
    SmoothX2 = locked ? SmoothX1 : std::clamp(SmoothX2, 0.0, 1.0);
  }
}

// Writes one sub-item per point, in list order. When loading, replace decides whether the read
// points take the place of the present ones or are added to them.
void YEnvelope::StorePoints(const YStoreContext& context, const YString& key, bool replace) {
  if (context.IsSaving()) {
    for (YControlPoint* point : Points) point->Store(context.WithItem(context.item->AddSubItem(key)));
    return;
  }
  if (replace) DeletePoints();
  YSubItemIterator children;
  for (children.Begin(context.item, key); children.Next();) {
    // The zero coordinates are placeholders that the point's own Store overwrites.
    AddPoint(0.0, 0.0)->Store(context.WithItem(children.GetCurrent()));
  }
}

void YEnvelope::Store(const YStoreContext& context, bool update) {
  const bool saving = context.IsSaving();
  YLocker locker(Lock, true, !saving);
  YXMLItem& item = *context.item;
  StoreBool(context, "Assignable", Assignable, true);
  if (saving) {
    const std::int32_t count = GetCount();
    // A plain line between two points, each at the bottom, middle or top of the range, is stored
    // as a single number. Everything that number cannot hold has to be at its default, otherwise
    // the full form below is written.
    if ((Flags & StoreRanges) == 0 && count == 2 && !DrawingMode && !SnapToGridX && !SnapToGridY &&
        OverrideUnitsX == 0 && OverrideUnitsY == 0) {
      const YControlPoint& first = *Points[0];
      const YControlPoint& second = *Points[1];
      constexpr std::uint8_t firstShape = YControlPoint::Proportional | YControlPoint::IntegralCurvature;
      const std::int32_t firstCode = LevelCode(first.Y, MinY, MaxY);
      const std::int32_t secondCode = LevelCode(second.Y, MinY, MaxY);
      if (std::fabs(first.X - MinX) < 1e-8 && std::fabs(first.CurvatureX) < 1e-10 && std::fabs(first.Curvature) < 1e-10 &&
          NoSmoothing(first) && first.Type == YControlPoint::DefaultType && (first.Flags & firstShape) == firstShape &&
          std::fabs(second.X - MaxX) < 1e-8 && NoSmoothing(second) &&
          (second.Flags & YControlPoint::Proportional) != 0 && firstCode >= 0 && secondCode >= 0) {
        YVariant code;
        // Two bits per end. A line rising from MinY to MaxY has the codes 0 and 2 and is stored as
        // 0 + 4 * 2 = 8; loading takes 8 & 3 = 0 and (8 >> 2) & 3 = 2.
        code.SetInt32(firstCode + 4 * secondCode);
        item.SetAttribute("ENVPRESET", code);
        return;
      }
    }
  } else if (item.HasAttribute("ENVPRESET")) {
    const std::int32_t code = item.GetAttribute().AsInt32();
    const double y0 = LevelOfCode(code & 3, MinY, MaxY);
    const double y1 = LevelOfCode((code >> 2) & 3, MinY, MaxY);
    DeletePoints();
    BumpChangeStamp();
    SetLine(y0, y1);
    // The compact form is written only with these settings at their defaults, so loading resets
    // them; otherwise the envelope would keep its previous ones.
    OverrideUnitsX = 0;
    OverrideUnitsY = 0;
    SnapToGridX = false;
    SnapToGridY = false;
    DrawingMode = false;
    FinishLoading(update);
    return;
  }
  StoreBool(context, "DrawingMode", DrawingMode, false);
  StoreBool(context, "SnapToGridX", SnapToGridX, false);
  StoreBool(context, "SnapToGridY", SnapToGridY, false);
  StoreInt32(context, "OverrideUnitsX", OverrideUnitsX, 0);
  StoreInt32(context, "OverrideUnitsY", OverrideUnitsY, 0);
  if ((Flags & StoreRanges) != 0) {
    StoreDouble(context, "MinX", MinX, 0.0);
    StoreDouble(context, "MinY", MinY, 0.0);
    StoreDouble(context, "MaxX", MaxX, 1.0);
    StoreDouble(context, "MaxY", MaxY, 1.0);
  }
  StorePoints(context, "Point", true);
  if (saving) return;
  if ((Flags & StoreRanges) == 0 && IsInPresetTree(item)) {
    // A preset made for other ranges: its points are mapped from the ranges it was saved with.
    double storedMinX = MinX;
    double storedMaxX = MaxX;
    double storedMinY = MinY;
    double storedMaxY = MaxY;
    // A bound missing from the item defaults to the current one, and if all are missing the
    // mapping changes nothing.
    StoreDouble(context, "MinX", storedMinX, MinX);
    StoreDouble(context, "MaxX", storedMaxX, MaxX);
    StoreDouble(context, "MinY", storedMinY, MinY);
    StoreDouble(context, "MaxY", storedMaxY, MaxY);
    const bool mapX = UsableRange(storedMinX, storedMaxX);
    const bool mapY = UsableRange(storedMinY, storedMaxY);
    for (YControlPoint* point : Points) {
      // With a stored range of 0 to 2 and a current one of 0 to 1, X = 1.5 becomes 0.75. This
      // comes before FinishLoading, so clamping sees the mapped values.
      if (mapX) point->X = (point->X - storedMinX) * (MaxX - MinX) / (storedMaxX - storedMinX) + MinX;
      if (mapY) point->Y = (point->Y - storedMinY) * (MaxY - MinY) / (storedMaxY - storedMinY) + MinY;
    }
  }
  FinishLoading(update);
}

void YEnvelope::FinishLoading(bool update) {
  if (update) {
    // Sorting comes before the merge below, which compares neighbours only. Without update the
    // points keep their stored order.
    ClampAndSort();
    RefreshSnapshot();
    BumpChangeStamp();
  }
  if ((Flags & PointParameters) == 0) {
    // Two copies of one point, as older editors could leave them, are one point.
    constexpr std::uint8_t pins = YControlPoint::FixedX | YControlPoint::FixedY;
    // The count is read again on each pass because points are removed inside; an empty or
    // single-point envelope skips the loop.
    for (std::int32_t i = 0; i + 1 < GetCount(); ++i) {
      const YControlPoint& point = *Points[i];
      // Keeps comparing with the same point until a different one follows, so three copies shrink
      // to the first. next is fetched anew each time, as RemovePoint takes that point out of the
      // list.
      while (i + 1 < GetCount()) {
        const YControlPoint& next = *Points[i + 1];
        if (!(std::fabs(next.X - point.X) < 1e-10 && std::fabs(next.Y - point.Y) < 1e-10 &&
              (next.Flags & pins) == (point.Flags & pins))) {
          break;
        }
        RemovePoint(i + 1, false, true);
      }
    }
  }
  // Runs with or without update, so every load changes the stamp.
  BumpChangeStamp();
}

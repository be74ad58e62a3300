/*
 * Sets up point records, copies shape settings between them and turns Curvature into an item count
 * or display text. The text for the repeating types applies the same formula and limits as
 * GetItemCount, so a change to one must be made in both.
 */
#include "dsp/curves/YControlPoint.h"

#include <algorithm>
#include <cmath>

#include "foundation/math/Rounding.h"
#include "foundation/text/YFormatter.h"

void YControlPoint::Init(double x, double y, double curvature) {
  X = x;
  Y = y;
  Curvature = curvature;
  Flags = DefaultFlags;
  CurvatureX = 0.0;
  SmoothX1 = 0.0;
  SmoothX2 = 0.0;
  Type = DefaultType;
  SmoothingType = 0;
}

void YControlPoint::CopyShape(const YControlPoint& other) {
  constexpr std::uint8_t shapeBits = LockSides | Proportional | IntegralCurvature;
  Type = other.Type;
  SmoothingType = other.SmoothingType;
  // Clears the three shape bits before merging, so pinning and selection on this point survive the
  // copy.
  Flags = static_cast<std::uint8_t>((Flags & ~shapeBits) | (other.Flags & shapeBits));
}

double YControlPoint::GetItemCount() const {
  // Squaring drops the sign: a curvature of 0.3 or -0.3 gives 5.76 items, or 6 with
  // IntegralCurvature.
  const double t = 64.0 * Curvature * Curvature;
  if ((Flags & IntegralCurvature) != 0) return std::max(std::floor(t + 0.5), 1.0);
  return std::max(t, 0.5);
}

namespace {

YString Percent(double fraction) {
  YString text = FormatInteger(RoundToInt32(fraction * 100.0), 10, 0, u' ');
  text.Append(u'%');
  return text;
}

struct CountWords {
  const char* singular;
  const char* pluralSuffix;
};

constexpr CountWords kCountWords[] = {
    {"1 stair", " stairs"}, {"1 pulse", " pulses"}, {"1 tooth", " teeth"}, {"1 triangle", " triangles"}, {"1 wave", " waves"}};

}  // namespace

YString YControlPoint::GetCurvatureText() const {
  switch (Type) {
    case 0:
    case 1:
    case 2:
    case 4:
    case 5:
      return Percent(Curvature);
    case 3:
      return StartFormat("{0}% x {1}%")
          .ArgInt(RoundToInt32(CurvatureX * 100.0))
          .ArgInt(RoundToInt32(Curvature * 100.0))
          .GetResult();
    case 8:
    case 9:
    case 10:
    case 11:
    case 12: {
      const double t = 64.0 * Curvature * Curvature;
      const std::int32_t count = (Flags & IntegralCurvature) != 0
                                     ? RoundToInt32(std::max(std::floor(t + 0.5), 1.0))
                                     : RoundToInt32(std::max(t, 0.5));
      // The case labels keep Type - 8 within 0 to 4, matching the table order.
      const CountWords& words = kCountWords[Type - 8];
      // The singular entry already contains its number, so a fractional count that rounds below 2
      // also reads as one item.
      if (count < 2) return YString::Literal(words.singular);
      YString text = FormatInteger(count, 10, 0, u' ');
      text.Append(YString::Literal(words.pluralSuffix));
      return text;
    }
    default:
      return YString();
  }
}

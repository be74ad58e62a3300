/*
 * Draws the small curve pictures into an alpha mask. DrawCurvatureIcon clears the mask, then
 * either strokes a fixed list of corners (types 8 and 9) or samples IconHeight at steps 1 to 41
 * and joins the samples with a Pen, which remembers where its last line ended. Heights grow upward
 * while mask rows grow downward, so each height is flipped when it becomes a y.
 */
#include <cmath>
#include <numbers>

#include "gui/editors/graph/YEnvelopeGraphMenu.h"

// The pictures of the 13 segment types, 48 x 48 coverage: a curve from (3, 45) up to (45, 3),
// with a dot where the type's curvature handle sits.
namespace {

constexpr double kSpan = 42.0;

double Fraction(double v) { return v - std::floor(v); }

// The height 0 to 1 of a type's picture at step j of 41 (t = j / 42).
double IconHeight(std::int32_t type, std::int32_t j) {
  const double t = j / kSpan;
  switch (type) {
    case 0:
      return t * t;
    case 1:
      return t * t * t * t;
    case 2:
      // A negative base with a fractional exponent makes pow return NaN, hence the max with zero.
      return 1.0 - std::pow(std::max(0.0, 1.0 - std::pow(t, 14.879731724872837)), 0.06720551273974976);
    case 3: {
      const double u = 1.0 - std::sqrt(1.0 - t);
      return 1.2 * u - 0.2 * u * u;
    }
    case 4: {
      // The halves join without a jump: at t = 0.5 this gives 7.2 * 0.0625 + 0.05 = 0.5, the
      // constant term of the second formula.
      if (t < 0.5) return 7.2 * t * t * t * t + 0.1 * t;
      const double l = t - 0.5;
      return -7.2 * l * l * l * l + 14.4 * l * l * l - 10.8 * l * l + 3.7 * l + 0.5;
    }
    case 5:
      if (t < 0.5) return 0.5 * (1.0 - std::pow(std::max(0.0, 1.0 - std::pow(2 * t, 6.578813478960581)), 0.15200309344505006));
      return 0.5 + 0.5 * (1.0 - std::pow(std::max(0.0, 1.0 - std::pow(2 * t - 1, 0.30102999566398114)), 3.321928094887363));
    case 6:
    case 7:
      return 3 * t * t * t - 4 * t * t + 2 * t;
    case 10:
      // Three saw teeth: the fraction falls back to 0 at j = 14 and j = 28.
      return Fraction(j / 14.0);
    case 11:
      return 1.0 - std::fabs(2.0 * Fraction(j * 5.0 / 84.0) - 1.0);
    case 12:
      return 0.5 + 0.5 * std::sin(j * 2.0 * std::numbers::pi * 5.0 / 84.0 - std::numbers::pi / 2.0);
    default:
      return 0.0;
  }
}

struct Pen {
  YAlphaMask& mask;
  YPointF at{3.0, 45.0};
  void LineTo(double x, double y) {
    YPointF from = at;
    YPointF to{x, y};
    at = to;
    mask.LineF(from, to, 255);
  }
  template <std::size_t N>
  void Polyline(const double (&points)[N][2]) {
    for (const auto& point : points) LineTo(point[0], point[1]);
  }
};

}  // namespace

void YEnvelopeGraphMenu::DrawCurvatureIcon(YAlphaMask& mask, std::int32_t type) {
  mask.SetSize({IconSize, IconSize});
  mask.Fill(0);
  Pen pen{mask};
  if (type == 8) {
    static const double kStairs[][2] = {{13.5, 45}, {13.5, 31.14}, {24, 31.14}, {24, 17.28}, {34.5, 17.28}, {34.5, 3}, {45, 3}};
    pen.Polyline(kStairs);
    return;
  }
  if (type == 9) {
    static const double kPulses[][2] = {{3, 3},   {13.5, 3},  {13.5, 45}, {24, 45}, {24, 3},
                                        {34.5, 3}, {34.5, 45}, {45, 45},  {45, 3}};
    pen.Polyline(kPulses);
    return;
  }
  const bool dotted = type <= 2 || type == 4 || type == 5;
  for (std::int32_t j = 1; j <= 41; ++j) {
    const double f = IconHeight(type, j);
    const double x = j + 3.0;
    const double y = 45.0 - kSpan * f;
    if (std::fabs(x - pen.at.x) >= 1e-10 || std::fabs(y - pen.at.y) >= 1e-10) pen.LineTo(x, y);
    // Step 21 is t = 0.5, so x is 24. For type 0 the height 0.25 gives y = 34.5, cut to 34.
    if (dotted && j == 21) mask.AddCircle(24, static_cast<std::int32_t>(45.0 - kSpan * f), 2, 255);
  }
  // The loop ends at x = 44, where this type has only reached a height of about 0.08; the steep
  // rest is this stroke.
  if (type == 2) pen.LineTo(45, 3);
  if (type == 3) mask.AddCircle(45, 37, 2, 255);
}

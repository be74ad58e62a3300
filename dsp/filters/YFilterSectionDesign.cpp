/*
 * Turns a type, gain, frequency, sample rate and Q into section coefficients already divided by
 * a0, with the feedback terms stored negated. Design keeps its inputs, computes the first-order
 * types directly from w0 and sends the others to ComputeBiquad. That one works from the stored
 * type, cosW0 and alpha, so a caller can change the gain alone by calling it again after a biquad
 * design. PeakAnalog also needs w0 and q and goes through ComputePeakAnalog.
 */
#include "dsp/filters/YFilterSectionDesign.h"

#include <algorithm>
#include <cmath>

#include "foundation/math/Decibels.h"
#include "foundation/system/YException.h"

namespace {

constexpr double TwoPi = 6.283185307179586;
// A shelf or peak gain in decibels times this is the logarithm of the square root of its amplitude.
constexpr double Ln10Over40 = kNepersPerDecibel / 2;
constexpr double PiSquared = 9.869604401089358;

[[noreturn]] void RaiseInvalidType() {
  throw YException("Invalid filter type.", kErrorInvalidArgument);
}

// √x for x > 0, else 0: rounding must not turn a vanishing quantity into NaN.
double GuardedRoot(double x) { return x > 0.0 ? std::sqrt(x) : 0.0; }

void SetCoefficients(YFilterSectionDesign& s, double b0, double b1, double b2, double c1, double c2) {
  s.b0 = b0;
  s.b1 = b1;
  s.b2 = b2;
  s.c1 = c1;
  s.c2 = c2;
}

// Table values of b0, b1, b2, c1, c2, each still times a0.
void SetScaled(YFilterSectionDesign& s, double a0, double b0, double b1, double b2, double c1, double c2) {
  const double r = 1.0 / a0;
  SetCoefficients(s, b0 * r, b1 * r, b2 * r, c1 * r, c2 * r);
}

}  // namespace

void YFilterSectionDesign::Design(std::int32_t newType, double newGain, double newFrequency, double newSampleRate,
                                  double newQ) {
  type = newType;
  frequency = newFrequency;
  sampleRate = newSampleRate;
  q = newQ;
  w0 = newFrequency * TwoPi / newSampleRate;
  const double e = std::exp(-w0);
  switch (newType) {
    case LowPass6:
      changed = 1;
      // The pole lies at e, and 1 − e cancels the denominator at 0 Hz, so the gain there is 1.
      return SetCoefficients(*this, 1.0 - e, 0.0, 0.0, e, 0.0);
    case HighPass6: {
      changed = 1;
      // At Nyquist the numerator is 2b = 1 + e, equal to the denominator, so the gain is 1; at 0
      // Hz b and −b cancel.
      const double b = e * 0.5 + 0.5;
      return SetCoefficients(*this, b, -b, 0.0, e, 0.0);
    }
    case AllPass6:
      changed = 1;
      // The numerator mirrors the denominator, so only the phase changes: the response runs from
      // −1 at 0 Hz to 1 at Nyquist.
      return SetCoefficients(*this, e, -1.0, 0.0, e, 0.0);
    case LowPassFixedZero:
    case HighPassFixedZero: {
      changed = 1;
      // Unit gain at 0 Hz with a zero at z = −0.13015964383300485; the high-pass is its complement.
      const double b0 = 0.8848307453347383 - e * 0.8848307453347383;
      const double b1 = b0 * 0.13015964383300485;
      if (newType == LowPassFixedZero) return SetCoefficients(*this, b0, b1, 0.0, e, 0.0);
      // The first value is 1 − b0 multiplied out. Low-pass and high-pass share the pole, so their
      // outputs add up to the input.
      return SetCoefficients(*this, e * 0.8848307453347383 + 0.11516925466526173, -(b1 + e), 0.0, e, 0.0);
    }
    case LowPassBilinear:
    case HighPassBilinear: {
      changed = 1;
      // tan(w0/2) = s / (1 + c).
      const double s = std::sin(w0);
      const double c = std::cos(w0);
      // Multiplying through by 1 + c spares the tangent. For w0 = π/2, s = 1 and c = 0 give d =
      // 0.5 and a pole at 0, so the low-pass is the mean of two samples.
      const double d = 1.0 / (s + 1.0 + c);
      const double pole = (1.0 - s + c) * d;
      if (newType == LowPassBilinear) return SetCoefficients(*this, s * d, s * d, 0.0, pole, 0.0);
      return SetCoefficients(*this, 1.0 - s * d, -(pole + s * d), 0.0, pole, 0.0);
    }
    default:
      cosW0 = std::cos(w0);
      alpha = std::sin(w0) / (2.0 * newQ);
      gain = newGain;
      // Half the decibels are used because the formulas apply the factor twice: 12 dB gives about
      // 1.995, whose square 3.98 is the full gain.
      ComputeBiquad(std::exp(newGain * Ln10Over40));
  }
}

void YFilterSectionDesign::ComputeBiquad(double a) {
  // Set before the type is examined, so the section counts as changed even when the call raises.
  changed = 1;
  const double c = cosW0;
  const double al = alpha;
  switch (static_cast<std::uint32_t>(type)) {
    case Peak:
      // At the centre frequency the response is al·a over al/a, which is a².
      return SetScaled(*this, 1.0 + al / a, 1.0 + al * a, -2.0 * c, 1.0 - al * a, 2.0 * c, -(1.0 - al / a));
    case PeakAnalog:
      // Near unity gain the level differences in ComputePeakAnalog shrink towards 0/0, so the
      // plain peak takes over. The limit corresponds to about 0.00017 dB.
      if (std::fabs(a - 1.0) <= 1e-5) {
        return SetScaled(*this, 1.0 + al / a, 1.0 + al * a, -2.0 * c, 1.0 - al * a, 2.0 * c, -(1.0 - al / a));
      }
      return ComputePeakAnalog(a);
    case LowShelf: {
      // The shelf reaches a² at 0 Hz and returns to 1 at Nyquist.
      const double root = 2.0 * std::sqrt(a) * al;
      return SetScaled(*this, (a + 1.0) + (a - 1.0) * c + root, a * ((a + 1.0) - (a - 1.0) * c + root),
                       2.0 * a * ((a - 1.0) - (a + 1.0) * c), a * ((a + 1.0) - (a - 1.0) * c - root),
                       2.0 * ((a - 1.0) + (a + 1.0) * c), -((a + 1.0) + (a - 1.0) * c - root));
    }
    case HighShelf: {
      // Mirrors the low shelf by turning the sign of c and of the one-sample terms, which gives 1
      // at 0 Hz and a² at Nyquist.
      const double root = 2.0 * std::sqrt(a) * al;
      return SetScaled(*this, (a + 1.0) - (a - 1.0) * c + root, a * ((a + 1.0) + (a - 1.0) * c + root),
                       -2.0 * a * ((a - 1.0) + (a + 1.0) * c), a * ((a + 1.0) + (a - 1.0) * c - root),
                       -2.0 * ((a - 1.0) - (a + 1.0) * c), -((a + 1.0) - (a - 1.0) * c - root));
    }
    case LowPass:
      // With c = 0 and al = 1, a0 is 2 and the b values become 0.25, 0.5, 0.25 without feedback;
      // they sum to 1, the gain at 0 Hz.
      return SetScaled(*this, 1.0 + al, (1.0 - c) / 2.0, 1.0 - c, (1.0 - c) / 2.0, 2.0 * c, -(1.0 - al));
    case HighPass:
      return SetScaled(*this, 1.0 + al, (1.0 + c) / 2.0, -(1.0 + c), (1.0 + c) / 2.0, 2.0 * c, -(1.0 - al));
    case BandPass:
      return SetScaled(*this, 1.0 + al, al, 0.0, -al, 2.0 * c, -(1.0 - al));
    case Notch:
      return SetScaled(*this, 1.0 + al, 1.0, -2.0 * c, 1.0, 2.0 * c, -(1.0 - al));
    case AllPass:
      // The numerator is the denominator in reverse order, which keeps the magnitude at 1.
      return SetScaled(*this, 1.0 + al, 1.0 - al, -2.0 * c, 1.0 + al, 2.0 * c, -(1.0 - al));
    default:
      RaiseInvalidType();
  }
}

// The parametric peak with a prescribed gain at the Nyquist frequency (reference gain 1): that
// gain is the analog prototype's (s² + s·A·w0/Q + w0²) / (s² + s·w0/(A·Q) + w0²) at Nyquist, and
// the bandwidth follows from Q at the gain level GB.
void YFilterSectionDesign::ComputePeakAnalog(double a) {
  constexpr double Epsilon = 1e-8;
  const double g = a * a;  // linear peak gain
  const double w = w0;
  const double offset = (w * w - PiSquared) * (w * w - PiSquared);
  // The squared gain at Nyquist. As w nears π, offset vanishes and r tends to g²: a peak gain of 4
  // gives 16.
  const double r = (offset + PiSquared * w * w * g / (q * q)) / (offset + PiSquared * w * w / (q * q * g));
  const double g1 = GuardedRoot(r);
  const double g1Squared = std::max(r, 0.0);
  // The bandwidth level GB is the geometric mean of the peak gain and the Nyquist gain, so it lies
  // between them.
  const double gbSquared = std::max(g1 * g, 0.0);
  const double gSquared = g * g;
  // Epsilon keeps the divisors below above zero where two levels coincide, as the peak and Nyquist
  // gains do for w near π.
  const double f = std::fabs(gSquared - gbSquared) + Epsilon;
  const double g00 = std::fabs(gSquared - 1.0) + Epsilon;
  const double f00 = std::fabs(gbSquared - 1.0) + Epsilon;
  const double g01 = std::fabs(gSquared - g1) + Epsilon;
  const double g11 = std::fabs(gSquared - g1Squared) + Epsilon;
  const double f01 = std::fabs(gbSquared - g1) + Epsilon;
  const double f11 = std::fabs(gbSquared - g1Squared) + Epsilon;
  const double halfTan = std::tan(w / 2.0);
  const double w2 = GuardedRoot(g11 / g00) * halfTan * halfTan;
  // The root is the analog peak's width at level GB, relative to w/(q·a). Its two differences are
  // both negative for a boost and both positive for a cut, so the quotient is positive either way.
  const double dw = (1.0 + GuardedRoot(f00 / f11) * w2) *
                    std::tan(GuardedRoot((gbSquared - gSquared) / (1.0 - gbSquared)) * w / (2.0 * q * a));
  const double cc = f11 * dw * dw + 2.0 * w2 * (std::sqrt(f00 * f11) - f01);
  const double dd = 2.0 * w2 * (g01 - std::sqrt(g00 * g11));
  const double p = GuardedRoot((cc + dd) / f);
  const double s = GuardedRoot((gSquared * cc + gbSquared * dd) / f);
  const double a0 = 1.0 + w2 + p;
  // At 0 Hz numerator and denominator both sum to 4·w2/a0, a gain of 1; at Nyquist they give
  // 4·g1/a0 and 4/a0, the prescribed g1.
  SetCoefficients(*this, (g1 + w2 + s) / a0, -2.0 * (g1 - w2) / a0, (g1 + w2 - s) / a0, 2.0 * (1.0 - w2) / a0,
                  -(1.0 + w2 - p) / a0);
}

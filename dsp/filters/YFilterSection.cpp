#include "dsp/filters/YFilterSection.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "dsp/filters/SectionStep.h"
#include "dsp/kernels/SimdKernelTable.h"
#include "foundation/system/YException.h"

namespace {

constexpr double TwoPi = 6.283185307179586;
constexpr double Ln10Over40 = 0.05756462732485114;
constexpr double PiSquared = 9.869604401089358;

[[noreturn]] void RaiseInvalidType() {
  throw YException("Invalid filter type.", kErrorInvalidArgument);
}

// √x for x > 0, else 0: rounding must not turn a vanishing quantity into NaN.
double GuardedRoot(double x) { return x > 0.0 ? std::sqrt(x) : 0.0; }

void SetCoefficients(YFilterSection& s, double b0, double b1, double b2, double c1, double c2) {
  s.b0 = b0;
  s.b1 = b1;
  s.b2 = b2;
  s.c1 = c1;
  s.c2 = c2;
}

// Table values of b0, b1, b2, c1, c2, each still times a0.
void SetScaled(YFilterSection& s, double a0, double b0, double b1, double b2, double c1, double c2) {
  const double r = 1.0 / a0;
  SetCoefficients(s, b0 * r, b1 * r, b2 * r, c1 * r, c2 * r);
}

}  // namespace

YFilterSection::YFilterSection(const YFilterSection& other) { CopyDesign(other); }

YFilterSection& YFilterSection::operator=(const YFilterSection& other) {
  if (this != &other) CopyDesign(other);
  return *this;
}

void YFilterSection::CopyDesign(const YFilterSection& other) {
  gain = other.gain;
  frequency = other.frequency;
  sampleRate = other.sampleRate;
  q = other.q;
  SetCoefficients(*this, other.b0, other.b1, other.b2, other.c1, other.c2);
  changed = 1;
  pairingAllowed = other.pairingAllowed;
  type = other.type;
  cosW0 = other.cosW0;
  alpha = other.alpha;
  w0 = other.w0;
  blockTable = nullptr;
  pair.blockTable = nullptr;
  pairCombined = 0;
  pairFormInUse = 0;
}

void YFilterSection::Design(std::int32_t newType, double newGain, double newFrequency, double newSampleRate,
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
      return SetCoefficients(*this, 1.0 - e, 0.0, 0.0, e, 0.0);
    case HighPass6: {
      changed = 1;
      const double b = e * 0.5 + 0.5;
      return SetCoefficients(*this, b, -b, 0.0, e, 0.0);
    }
    case AllPass6:
      changed = 1;
      return SetCoefficients(*this, e, -1.0, 0.0, e, 0.0);
    case LowPassFixedZero:
    case HighPassFixedZero: {
      changed = 1;
      // Unit gain at 0 Hz with a zero at z = −0.13015964383300485; the high-pass is its complement.
      const double b0 = 0.8848307453347383 - e * 0.8848307453347383;
      const double b1 = b0 * 0.13015964383300485;
      if (newType == LowPassFixedZero) return SetCoefficients(*this, b0, b1, 0.0, e, 0.0);
      return SetCoefficients(*this, e * 0.8848307453347383 + 0.11516925466526173, -(b1 + e), 0.0, e, 0.0);
    }
    case LowPassBilinear:
    case HighPassBilinear: {
      changed = 1;
      // tan(w0/2) = s / (1 + c).
      const double s = std::sin(w0);
      const double c = std::cos(w0);
      const double d = 1.0 / (s + 1.0 + c);
      const double pole = (1.0 - s + c) * d;
      if (newType == LowPassBilinear) return SetCoefficients(*this, s * d, s * d, 0.0, pole, 0.0);
      return SetCoefficients(*this, 1.0 - s * d, -(pole + s * d), 0.0, pole, 0.0);
    }
    default:
      cosW0 = std::cos(w0);
      alpha = std::sin(w0) / (2.0 * newQ);
      gain = newGain;
      ComputeBiquad(std::exp(newGain * Ln10Over40));
  }
}

void YFilterSection::ComputeBiquad(double a) {
  changed = 1;
  const double c = cosW0;
  const double al = alpha;
  switch (static_cast<std::uint32_t>(type)) {
    case Peak:
      return SetScaled(*this, 1.0 + al / a, 1.0 + al * a, -2.0 * c, 1.0 - al * a, 2.0 * c, -(1.0 - al / a));
    case PeakAnalog:
      if (std::fabs(a - 1.0) <= 1e-5) {
        return SetScaled(*this, 1.0 + al / a, 1.0 + al * a, -2.0 * c, 1.0 - al * a, 2.0 * c, -(1.0 - al / a));
      }
      return ComputePeakAnalog(a);
    case LowShelf: {
      const double root = 2.0 * std::sqrt(a) * al;
      return SetScaled(*this, (a + 1.0) + (a - 1.0) * c + root, a * ((a + 1.0) - (a - 1.0) * c + root),
                       2.0 * a * ((a - 1.0) - (a + 1.0) * c), a * ((a + 1.0) - (a - 1.0) * c - root),
                       2.0 * ((a - 1.0) + (a + 1.0) * c), -((a + 1.0) + (a - 1.0) * c - root));
    }
    case HighShelf: {
      const double root = 2.0 * std::sqrt(a) * al;
      return SetScaled(*this, (a + 1.0) - (a - 1.0) * c + root, a * ((a + 1.0) + (a - 1.0) * c + root),
                       -2.0 * a * ((a - 1.0) + (a + 1.0) * c), a * ((a + 1.0) + (a - 1.0) * c - root),
                       -2.0 * ((a - 1.0) - (a + 1.0) * c), -((a + 1.0) - (a - 1.0) * c - root));
    }
    case LowPass:
      return SetScaled(*this, 1.0 + al, (1.0 - c) / 2.0, 1.0 - c, (1.0 - c) / 2.0, 2.0 * c, -(1.0 - al));
    case HighPass:
      return SetScaled(*this, 1.0 + al, (1.0 + c) / 2.0, -(1.0 + c), (1.0 + c) / 2.0, 2.0 * c, -(1.0 - al));
    case BandPass:
      return SetScaled(*this, 1.0 + al, al, 0.0, -al, 2.0 * c, -(1.0 - al));
    case Notch:
      return SetScaled(*this, 1.0 + al, 1.0, -2.0 * c, 1.0, 2.0 * c, -(1.0 - al));
    case AllPass:
      return SetScaled(*this, 1.0 + al, 1.0 - al, -2.0 * c, 1.0 + al, 2.0 * c, -(1.0 - al));
    default:
      RaiseInvalidType();
  }
}

// The parametric peak with a prescribed gain at the Nyquist frequency (reference gain 1): that
// gain is the analog prototype's (s² + s·A·w0/Q + w0²) / (s² + s·w0/(A·Q) + w0²) at Nyquist, and
// the bandwidth follows from Q at the gain level GB.
void YFilterSection::ComputePeakAnalog(double a) {
  constexpr double Epsilon = 1e-8;
  const double g = a * a;  // linear peak gain
  const double w = w0;
  const double offset = (w * w - PiSquared) * (w * w - PiSquared);
  const double r = (offset + PiSquared * w * w * g / (q * q)) / (offset + PiSquared * w * w / (q * q * g));
  const double g1 = GuardedRoot(r);
  const double g1Squared = std::max(r, 0.0);
  const double gbSquared = std::max(g1 * g, 0.0);
  const double gSquared = g * g;
  const double f = std::fabs(gSquared - gbSquared) + Epsilon;
  const double g00 = std::fabs(gSquared - 1.0) + Epsilon;
  const double f00 = std::fabs(gbSquared - 1.0) + Epsilon;
  const double g01 = std::fabs(gSquared - g1) + Epsilon;
  const double g11 = std::fabs(gSquared - g1Squared) + Epsilon;
  const double f01 = std::fabs(gbSquared - g1) + Epsilon;
  const double f11 = std::fabs(gbSquared - g1Squared) + Epsilon;
  const double halfTan = std::tan(w / 2.0);
  const double w2 = GuardedRoot(g11 / g00) * halfTan * halfTan;
  const double dw = (1.0 + GuardedRoot(f00 / f11) * w2) *
                    std::tan(GuardedRoot((gbSquared - gSquared) / (1.0 - gbSquared)) * w / (2.0 * q * a));
  const double cc = f11 * dw * dw + 2.0 * w2 * (std::sqrt(f00 * f11) - f01);
  const double dd = 2.0 * w2 * (g01 - std::sqrt(g00 * g11));
  const double p = GuardedRoot((cc + dd) / f);
  const double s = GuardedRoot((gSquared * cc + gbSquared * dd) / f);
  const double a0 = 1.0 + w2 + p;
  SetCoefficients(*this, (g1 + w2 + s) / a0, -2.0 * (g1 - w2) / a0, (g1 + w2 - s) / a0, 2.0 * (1.0 - w2) / a0,
                  -(1.0 + w2 - p) / a0);
}

YFilterSectionPair* YFilterSection::GetPair(YFilterSection& next, YFilterSectionState* firstState,
                                            YFilterSectionState* secondState) {
  if (!changed && !next.changed && pairCombined) return &pair;
  if (!pairCombined) {
    // The cascade keeps the pair's memory in the two section states, which mean nothing to it yet.
    if (firstState != nullptr) *firstState = {};
    if (secondState != nullptr) *secondState = {};
  }
  if (blockTable == nullptr || changed) SimdKernelTable::Get<KernelSlot::SectionBlockTablePrepare>()(this);
  if (next.blockTable == nullptr || next.changed) SimdKernelTable::Get<KernelSlot::SectionBlockTablePrepare>()(&next);
  SimdKernelTable::Get<KernelSlot::SectionPairCombine>()(&pair, this, &next);
  SimdKernelTable::Get<KernelSlot::SectionPairBlockTablePrepare>()(&pair);
  pairCombined = 1;
  return &pair;
}

void YFilterSection::PrepareCascade(YFilterSection* sections, int sectionCount) {
  if (sectionCount < 1) return;
  const bool paired = sections[0].pairingAllowed != 0;
  int i = 0;
  if (paired) {
    for (; i + 1 < sectionCount; i += 2) sections[i].GetPair(sections[i + 1], nullptr, nullptr);
  }
  for (; i < sectionCount; ++i) {
    YFilterSection& s = sections[i];
    if (s.blockTable == nullptr || s.changed) SimdKernelTable::Get<KernelSlot::SectionBlockTablePrepare>()(&s);
  }
}

void YFilterSection::EnterForm(YFilterSection* sections, YFilterSectionState* states, int sectionCount,
                               bool pairForm) {
  if (sectionCount < 1 || (sections[0].pairFormInUse != 0) == pairForm) return;
  sections[0].pairFormInUse = pairForm ? 1 : 0;
  // One section runs alike in both forms; from two on, the pairs' memory is laid out differently.
  if (sectionCount >= 2) {
    for (int i = 0; i < sectionCount; ++i) states[i] = {};
  }
}

namespace {

// One sample through a pair, unlimited. The pair's memory lives in the two section states of its
// sections: x[n−1], x[n−2] in the first's x1, x2, x[n−3], x[n−4] in the second's, and likewise y.
double PairStep(const YFilterSectionPair& k, YFilterSectionState& u, YFilterSectionState& v, double input) {
  const double x = section::Finite(input);
  const double y = k.B0 * x + k.B1 * u.x1 + k.B2 * u.x2 + k.B3 * v.x1 + k.B4 * v.x2 + k.C4 * v.y2 + k.C3 * v.y1 +
                   k.C2 * u.y2 + k.C1 * u.y1;
  v = {u.y2, u.x2, v.y1, v.x1};
  u = {y, x, u.y1, u.x1};
  return y;
}

}  // namespace

void YFilterSection::ProcessChainPerSample(YFilterSection* sections, YFilterSectionState* states, int sectionCount,
                                           const float* input, float* output, int count, bool combine) {
  if (count <= 0 || sectionCount < 1) return;
  EnterForm(sections, states, sectionCount, combine);
  const int paired = combine ? sectionCount & ~1 : 0;
  for (int s = 0; s < paired; s += 2) sections[s].GetPair(sections[s + 1], &states[s], &states[s + 1]);
  // The signal stays in double from the first section to the last, as in the block kernels, so a
  // cascade gives the same samples whichever way a block is cut.
  for (int i = 0; i < count; ++i) {
    double y = input[i];
    for (int s = 0; s < paired; s += 2) y = PairStep(sections[s].pair, states[s], states[s + 1], y);
    for (int s = paired; s < sectionCount; ++s) y = section::SectionStep(sections[s], states[s], y);
    output[i] = static_cast<float>(y);
  }
}

void DesignAllPassNetwork(YFilterSection* sections, int row) {
  struct Point {
    double frequency;
    double q;
  };
  // Pairs 1 to 4 of a row go to the even sections, pairs 5 to 8 to the odd ones.
  static constexpr Point Rows[4][8] = {
      {{11629.519168, 0.089854}, {13678.52373, 0.282245}, {10391.091572, 0.365443}, {72.411621, 0.289566},
       {14284.124297, 0.186869}, {16529.744963, 0.106929}, {15265.468762, 0.432385}, {222.787805, 0.342432}},
      {{3653.41648, 0.581283}, {14245.116716, 0.410442}, {90.659485, 0.26767}, {3269.131597, 0.781633},
       {5442.672761, 0.558864}, {18588.652068, 0.356319}, {313.151032, 0.308785}, {3217.662235, 0.936966}},
      {{3586.494248, 0.576997}, {13956.144219, 0.407778}, {88.003961, 0.278659}, {3450.337761, 0.764502},
       {5114.922844, 0.549216}, {18717.670741, 0.344937}, {296.397423, 0.332946}, {3492.548474, 0.966604}},
      {{3841.563842, 0.573919}, {13864.172427, 0.427956}, {202.512405, 0.237361}, {3045.122682, 0.791918},
       {4423.872157, 0.555974}, {18558.467804, 0.348683}, {592.129864, 0.440726}, {3797.800371, 0.986079}},
  };
  if (row < 0 || row > 3) {
    throw YException("Invalid all-pass network row.", kErrorInvalidArgument);
  }
  for (int i = 0; i < 4; ++i) {
    sections[2 * i].Design(YFilterSection::AllPass, 0.0, Rows[row][i].frequency, 44100.0, Rows[row][i].q);
    sections[2 * i + 1].Design(YFilterSection::AllPass, 0.0, Rows[row][i + 4].frequency, 44100.0, Rows[row][i + 4].q);
  }
}

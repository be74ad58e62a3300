#include "product/pellary/YFilterCascade.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "dsp/primitives/ComplexDivide.h"
#include "dsp/filters/ButterworthQTable.h"
#include "foundation/math/Decibels.h"
#include "product/pellary/PellaryBandType.h"

namespace {

constexpr double TwoPi = 6.283185307179586;
constexpr double HalfRoot2 = 0.7071067811865476;
constexpr double Root2 = 1.41421356234619;
// Added to the Q of a single low-Q section per unit of fractional steepness: from 0.38 towards 1/√2.
constexpr double SteepnessQSpan = 0.32710678118654757;
// log2(10√2) and log2(20000√2): the octaves of a slope are counted from these.
constexpr double LowSlopeOrigin = 3.8219280948873626;
constexpr double HighSlopeOrigin = 14.787712379549449;
// 2π × 20 Hz and 2π × 20 kHz, where the slopes are brought to the band's gain.
constexpr double LowSlopeCheckAngle = 125.66370614359172;
constexpr double HighSlopeCheckAngle = 125663.70614359173;
// A slope's octave count for a frequency no caller passes (0, negative, not a number, infinite)
// stops here instead of never.
constexpr int MaxSlopeOctaves = 64;

constexpr std::int32_t ClampRow(std::int32_t row) { return std::clamp(row, 0, ButterworthQTableRows - 1); }

// A pass order is a row index to the nearest integer; a stored value outside the table, or one
// that is not a number, designs the nearest row.
std::int32_t RowOfOrder(double order) {
  if (!(order > 0.0)) return 0;
  return ClampRow(static_cast<std::int32_t>(std::min(std::round(order), 9.0)));
}

// How a kind is built: what both the design and its most sections follow.
enum class Build { OneSection, PassOrder, ShelfSteepness, PassSteepness, BandShelf, BandPass, Slope, Nothing };

// A kind's build and, for the kinds built from one section type, that type.
struct KindBuild {
  FilterKind kind;
  Build build;
  std::int32_t sectionType;
};

// Every kind, in the order of the enum.
constexpr KindBuild kKindBuilds[] = {
    {FilterKind::Peak, Build::OneSection, YFilterSection::Peak},
    {FilterKind::PeakAnalog, Build::OneSection, YFilterSection::PeakAnalog},
    {FilterKind::BandShelfHO, Build::BandShelf, YFilterSection::AllPass},
    {FilterKind::BandShelfOrderHO, Build::BandShelf, YFilterSection::AllPass},
    {FilterKind::LowShelfHO, Build::ShelfSteepness, YFilterSection::LowShelf},
    {FilterKind::HighShelfHO, Build::ShelfSteepness, YFilterSection::HighShelf},
    {FilterKind::LowSlope, Build::Slope, YFilterSection::AllPass},
    {FilterKind::HighSlope, Build::Slope, YFilterSection::AllPass},
    {FilterKind::LowPassHO, Build::PassSteepness, YFilterSection::LowPass},
    {FilterKind::HighPassHO, Build::PassSteepness, YFilterSection::HighPass},
    {FilterKind::BandPassHO, Build::BandPass, YFilterSection::AllPass},
    {FilterKind::LowShelf, Build::OneSection, YFilterSection::LowShelf},
    {FilterKind::HighShelf, Build::OneSection, YFilterSection::HighShelf},
    {FilterKind::LowPass, Build::PassOrder, YFilterSection::LowPass},
    {FilterKind::HighPass, Build::PassOrder, YFilterSection::HighPass},
    {FilterKind::BandPass, Build::OneSection, YFilterSection::BandPass},
    {FilterKind::Notch, Build::OneSection, YFilterSection::Notch},
    {FilterKind::AllPass, Build::PassOrder, YFilterSection::AllPass},
};

constexpr bool BuildsFollowTheEnum() {
  std::int32_t i = 0;
  for (const KindBuild& row : kKindBuilds) {
    if (static_cast<std::int32_t>(row.kind) != i++) return false;
  }
  return i == FilterKindCount;
}
static_assert(BuildsFollowTheEnum(), "a row of kKindBuilds out of the enum's order");

// A kind outside the list builds nothing.
constexpr KindBuild BuildOf(FilterKind kind) {
  const auto k = static_cast<std::int32_t>(kind);
  if (k < 0 || k >= FilterKindCount) return {kind, Build::Nothing, YFilterSection::AllPass};
  return kKindBuilds[k];
}

// The section type a kind is built from, for the kinds built from one type.
std::int32_t SectionTypeOf(FilterKind kind) { return BuildOf(kind).sectionType; }

}  // namespace

std::int32_t YFilterCascade::MostSections(FilterKind kind, double order, double sampleRate) {
  // Two Butterworth groups of a blended steepness: rows n − 1 and n, at most 9 + 10 sections.
  constexpr std::int32_t BlendedShelf = 19;
  constexpr std::int32_t SteepestPass = ButterworthQTableRows;
  switch (BuildOf(kind).build) {
    case Build::OneSection:
      return 1;
    case Build::PassOrder:
      return RowOfOrder(order) + 1;
    case Build::ShelfSteepness:
      return BlendedShelf;
    case Build::PassSteepness:
      return SteepestPass;
    case Build::BandShelf:
      return 2 * BlendedShelf;
    case Build::BandPass:
      return 2 * SteepestPass;
    case Build::Slope: {
      // One shelf per octave between 10 Hz (or the band) and the band (or 44 kHz, or half the rate).
      if (!(sampleRate >= 40.0)) return MaxSlopeOctaves;
      const auto octaves = static_cast<std::int32_t>(std::log2(std::min(sampleRate, 1e12) / 20.0));
      return std::min(3 + octaves, MaxSlopeOctaves);
    }
    case Build::Nothing:
      break;
  }
  return 0;
}

std::int32_t YFilterCascade::MostSelectiveSections(FilterKind kind, double order, double sampleRate) {
  if (kind == FilterKind::LowSlope || kind == FilterKind::HighSlope) return 1;
  return MostSections(kind, order, sampleRate);
}

void YFilterCascade::Reserve(std::int32_t n) {
  sections.Grow(n);
  if (n > weights.GetCount()) weights.SetCount(n);
}

void YFilterCascade::ReserveSections(std::int32_t n) {
  sections.GrowExactly(n);
  if (n > weights.GetCount()) weights.SetCount(n);
}

void YFilterCascade::AddSection(std::int32_t sectionType, double gain, double frequency, double sampleRate, double q,
                                double weight) {
  const std::int32_t i = count;
  Reserve(i + 1);
  count = i + 1;
  ranSinceDesign.ran = false;
  sections.GetItems()[i].Design(sectionType, gain, frequency, sampleRate, q);
  weights.GetItems()[i] = weight;
}

void YFilterCascade::AddOrderGroup(std::int32_t sectionType, double gain, double frequency, double sampleRate,
                                   std::int32_t row, double weight) {
  row = ClampRow(row);
  const std::int32_t n = row + 1;
  const bool carriesGain = YFilterSection::CarriesGain(sectionType);
  const double sectionGain = carriesGain ? gain / n : 0.0;
  const double firstWeight = carriesGain ? weight / n : 0.0;
  for (std::int32_t j = 0; j < n; ++j) {
    AddSection(sectionType, sectionGain, frequency, sampleRate, ButterworthQTable[row][j], j == 0 ? firstWeight : 0.0);
  }
}

void YFilterCascade::AddPassOrder(std::int32_t sectionType, double gain, double frequency, double sampleRate, double q,
                                  std::int32_t row, double weight) {
  row = ClampRow(row);
  AddSection(sectionType, gain, frequency, sampleRate, q * Root2 * ButterworthQTable[row][0], weight);
  for (std::int32_t j = 1; j <= row; ++j) {
    AddSection(sectionType, gain, frequency, sampleRate, ButterworthQTable[row][j], 0.0);
  }
}

void YFilterCascade::AddSteepness(std::int32_t sectionType, double gain, double frequency, double sampleRate,
                                  double steepness, double weight) {
  // Beyond the table the steepest row is used; a value that is not a number designs row 0.
  if (steepness != steepness) steepness = 1.0;
  steepness = std::clamp(steepness, -1e9, 10.0);
  const double whole = std::trunc(steepness);
  const auto n = static_cast<std::int32_t>(whole);
  const double fraction = steepness - whole;
  if (n <= 0) {
    return AddSection(sectionType, gain, frequency, sampleRate, 0.38 + fraction * SteepnessQSpan, weight);
  }
  if (n <= 9 && YFilterSection::CarriesGain(sectionType) && std::fabs(steepness - std::round(steepness)) > 1e-5) {
    AddOrderGroup(sectionType, gain * (1.0 - fraction), frequency, sampleRate, n - 1, weight * (1.0 - fraction));
    return AddOrderGroup(sectionType, gain * fraction, frequency, sampleRate, n, weight * fraction);
  }
  AddOrderGroup(sectionType, gain, frequency, sampleRate, n - 1, weight);
}

void YFilterCascade::SetOctaveShelves(std::int32_t sectionType, double shelfGain, double slope,
                                      double startFrequency, double sampleRate, std::int32_t maxCount) {
  count = 0;
  ranSinceDesign.ran = false;
  if (maxCount < 1) return;
  Reserve(maxCount);
  YFilterSectionDesign* s = sections.GetItems();
  double* w = weights.GetItems();
  s[0].Design(sectionType, shelfGain, startFrequency, sampleRate, HalfRoot2);
  w[0] = slope;
  count = 1;
  double f = 2.0 * startFrequency;
  for (; count < maxCount && f < sampleRate / 2.0; ++count, f *= 2.0) {
    s[count].Design(sectionType, shelfGain, f, sampleRate, HalfRoot2);
    w[count] = 0.0;
  }
}

double YFilterCascade::MagnitudeDbAt(double frequency, double sampleRate) const {
  return MagnitudeDbAtAngle(TwoPi * frequency / sampleRate);
}

double YFilterCascade::MagnitudeDbAtAngle(double w) const {
  // A frequency or rate that is not a number has no response; this keeps the divisions below
  // from raising.
  if (!std::isfinite(w)) return std::numeric_limits<double>::quiet_NaN();
  const double c = std::cos(w);
  const double s = std::sin(w);
  double z1[2] = {1.0, 0.0};
  const double e1[2] = {c, s};
  ComplexDivide(z1, e1);
  double z2[2] = {1.0, 0.0};
  const double e2[2] = {c * c - s * s, 2.0 * s * c};
  ComplexDivide(z2, e2);
  // ln|H| as the sum over sections of ln|numerator| − ln|denominator|: a zero of the response
  // gives −∞ and a pole on the circle +∞ instead of a division by zero.
  double nepers = 0.0;
  const YFilterSectionDesign* k = sections.GetItems();
  for (std::int32_t i = 0; i < count; ++i) {
    const double numerator = std::hypot(k[i].b0 + k[i].b1 * z1[0] + k[i].b2 * z2[0], k[i].b1 * z1[1] + k[i].b2 * z2[1]);
    const double denominator = std::hypot(1.0 - k[i].c1 * z1[0] - k[i].c2 * z2[0], -k[i].c1 * z1[1] - k[i].c2 * z2[1]);
    nepers += std::log(numerator) - std::log(denominator);
  }
  return nepers * kDecibelsPerNeper;
}

void YFilterCascade::DesignLowSlope(double gain, double frequency, double sampleRate) {
  std::int32_t octaves = 1;
  double lowest = frequency;
  for (; lowest > 10.0 && octaves < MaxSlopeOctaves; ++octaves) lowest /= 2.0;
  // Each shelf carries the gain over the number of octaves between 10√2 Hz and the band; a band
  // at 10√2 Hz itself spans none and is one shelf with the whole gain, rescaled below.
  const double span = std::log2(frequency) - LowSlopeOrigin;
  double slope;
  if (std::fabs(span) < 1e-9) {
    octaves = 1;
    lowest = frequency;
    slope = 1.0;
  } else {
    slope = 1.0 / span;
  }
  SetOctaveShelves(YFilterSection::LowShelf, gain * slope, slope, lowest, sampleRate, octaves);
  if (frequency < 40.0) {
    // Few octaves fit below a low band: bring 20 Hz to the band's gain.
    const double reached = MagnitudeDbAtAngle(LowSlopeCheckAngle / sampleRate);
    if (std::fabs(reached) >= 1e-10) {
      slope = gain * slope / reached;
      SetOctaveShelves(YFilterSection::LowShelf, gain * slope, slope, lowest, sampleRate, octaves);
    }
  }
}

void YFilterCascade::DesignHighSlope(double gain, double frequency, double sampleRate) {
  const double limit = std::min(sampleRate / 2.0, 44000.0);
  std::int32_t octaves = 0;
  double f = frequency;
  do {
    f *= 2.0;
    ++octaves;
  } while (f < limit && octaves < MaxSlopeOctaves);
  if (octaves == 1) return AddSection(YFilterSection::HighShelf, gain, frequency, sampleRate, HalfRoot2, 1.0);
  double slope = 1.0 / (HighSlopeOrigin - std::log2(frequency));
  SetOctaveShelves(YFilterSection::HighShelf, gain * slope, slope, frequency, sampleRate, octaves);
  if (frequency > 10000.0) {
    // Few octaves fit above a high band: bring 20 kHz to the band's gain.
    const double reached = MagnitudeDbAtAngle(HighSlopeCheckAngle / sampleRate);
    if (std::fabs(reached) >= 1e-10) {
      slope = gain * slope / reached;
      SetOctaveShelves(YFilterSection::HighShelf, gain * slope, slope, frequency, sampleRate, octaves);
    }
  }
}

void YFilterCascade::Design(FilterKind newKind, double gain, double frequency, double sampleRate, double q,
                            double width, double order) {
  count = 0;
  ranSinceDesign.ran = false;
  kind = newKind;
  // The plateau of a band shelf spans F / E to F × E; the steepness follows the width.
  const double e = std::exp(width * 2.0794415416798357) + 0.1;  // 8^width + 0.1
  const double shelfSteepness = 10.0 * (1.0 - width) * (1.0 - width);
  const double bandRoot = 1.0 - 0.7 * std::sqrt(width);
  const double bandSteepness = 10.0 * bandRoot * bandRoot;
  const double highest = sampleRate / 2.0 - 1.0;
  using S = YFilterSection;
  switch (BuildOf(newKind).build) {
    case Build::OneSection:
      AddSection(SectionTypeOf(newKind), gain, frequency, sampleRate, q, 1.0);
      break;
    case Build::PassOrder:
      AddPassOrder(SectionTypeOf(newKind), gain, frequency, sampleRate, q, RowOfOrder(order), 1.0);
      break;
    case Build::ShelfSteepness:
    case Build::PassSteepness:
      AddSteepness(SectionTypeOf(newKind), KindCarriesGain(newKind) ? gain : 0.0, frequency, sampleRate,
                   shelfSteepness, 1.0);
      break;
    case Build::BandShelf: {
      // A rising high shelf below the band and a falling one above it.
      const double steepness = newKind == FilterKind::BandShelfHO ? bandSteepness : order;
      AddSteepness(S::HighShelf, gain, std::min(frequency / e, highest), sampleRate, steepness, 1.0);
      AddSteepness(S::HighShelf, -gain, std::min(frequency * e, highest), sampleRate, steepness, -1.0);
      break;
    }
    case Build::BandPass:
      AddSteepness(S::HighPass, 0.0, std::min(frequency / e, highest), sampleRate, order, 1.0);
      AddSteepness(S::LowPass, 0.0, std::min(frequency * e, highest), sampleRate, order, 1.0);
      break;
    case Build::Slope:
      if (newKind == FilterKind::LowSlope) {
        DesignLowSlope(gain, frequency, sampleRate);
      } else {
        DesignHighSlope(gain, frequency, sampleRate);
      }
      break;
    case Build::Nothing:
      break;
  }
  // The processing reads the first weight as the band's own share; it is never left negative.
  if (weights.GetCount() > 0 && weights.GetItems()[0] < 0.0) weights.GetItems()[0] = 1.0;
}

void YFilterCascade::DesignBandSelective(FilterKind newKind, double gain, double frequency, double sampleRate,
                                         double q, double width, double order, bool complement) {
  count = 0;
  ranSinceDesign.ran = false;
  kind = newKind;
  const double amplitude = std::exp(gain * kNepersPerDecibel);  // 10^(gain/20)
  const double e = std::exp(width * 2.0794415416798357) + 0.1;
  const double shelfSteepness = 10.0 * (1.0 - width) * (1.0 - width);
  const double highest = sampleRate / 2.0 - 1.0;
  using S = YFilterSection;
  // Multiplies the first section's numerator, so the selection passes at the band's own level.
  const auto scaleFirst = [&] {
    YFilterSectionDesign& first = sections.GetItems()[0];
    first.b0 *= amplitude;
    first.b1 *= amplitude;
    first.b2 *= amplitude;
    first.changed = 1;
  };
  switch (newKind) {
    case FilterKind::Peak:
    case FilterKind::PeakAnalog:
    case FilterKind::LowShelf:
    case FilterKind::HighShelf: {
      // The band at 20 log10(A + 1) dB minus the dry signal leaves A where the band acts and 0
      // where it does not.
      const double sectionGain =
          std::fabs(gain) >= 1e-10 ? std::log(amplitude + 1.0) * kDecibelsPerNeper : 6.02059991327;
      AddSection(SectionTypeOf(newKind), sectionGain, frequency, sampleRate, q, 1.0);
      YFilterSectionDesign& first = sections.GetItems()[0];
      first.b0 -= 1.0;
      first.b1 += first.c1;
      first.b2 += first.c2;
      first.changed = 1;
      break;
    }
    case FilterKind::BandShelfHO:
    case FilterKind::BandShelfOrderHO: {
      const double steepness = newKind == FilterKind::BandShelfHO ? shelfSteepness : order;
      AddSteepness(S::HighPass, 0.0, std::min(frequency / e, highest), sampleRate, steepness, 1.0);
      AddSteepness(S::LowPass, 0.0, std::min(frequency * e, highest), sampleRate, steepness, 1.0);
      scaleFirst();
      break;
    }
    case FilterKind::LowShelfHO:
    case FilterKind::HighShelfHO:
      AddSteepness(newKind == FilterKind::LowShelfHO ? S::LowPass : S::HighPass, 0.0, frequency, sampleRate,
                   shelfSteepness, 1.0);
      scaleFirst();
      break;
    case FilterKind::LowSlope:
    case FilterKind::HighSlope:
      AddSection(newKind == FilterKind::LowSlope ? S::LowPass : S::HighPass, 0.0, frequency, sampleRate, HalfRoot2,
                 1.0);
      break;
    case FilterKind::LowPassHO:
    case FilterKind::HighPassHO:
      if (complement) newKind = newKind == FilterKind::LowPassHO ? FilterKind::HighPassHO : FilterKind::LowPassHO;
      Design(newKind, 0.0, frequency, sampleRate, q, width, order);
      break;
    case FilterKind::LowPass:
    case FilterKind::HighPass:
      if (complement) newKind = newKind == FilterKind::LowPass ? FilterKind::HighPass : FilterKind::LowPass;
      Design(newKind, 0.0, frequency, sampleRate, q, width, order);
      break;
    default:
      Design(newKind, 0.0, frequency, sampleRate, q, width, order);
      break;
  }
}

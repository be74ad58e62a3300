/*
 * Turns a band's settings into the cascades and values of one filter record, in one of three
 * forms: dynamic, listened to, or static. SetDynamic designs the cascades first and goes on to the
 * detector, side chain, transients and gain shape only when the band has a usable depth. SetListen
 * and SetStatic start from SetPlain, which resets the record to one shared cascade without
 * dynamics. Reserve, MakeGainShapeCurve and KeepForms prepare storage ahead, so that later designs
 * can reuse it. KeepForms and FormsCover depend on FormSections, which each of the three designs
 * sets.
 */
#include "product/pellary/YEqBandFilter.h"

#include <algorithm>
#include <cmath>

#include "dsp/filters/BandWidth.h"
#include "foundation/math/Bounded.h"
#include "foundation/math/LogFrequencyRange.h"
#include "foundation/threads/RelaxedAccess.h"
#include "product/pellary/PellaryBand.h"
#include "product/pellary/PellaryBandType.h"
#include "product/pellary/PellaryDynamicsValues.h"

namespace {

constexpr double Log10Of20 = kLogFrequencyLow;
// Where the side-chain low-pass counts as open. Stored settings were made against this value,
// a hair below log10 20000.
constexpr double SideChainLowPassOpen = 4.301029995563981;
// The detector's share of the band's level falls with frequency below the band and rises above
// it: 1 + 0.3 log10 20000 and 1 − 0.45 log10 20 make both 1 at the ends of the audio range.
constexpr double LowCompensationBase = 2.290308998699194;
// At 20 Hz the low formula gives 2.2903 − 0.3 · 1.3010 = 1.9, and at 20000 Hz it gives 1.
constexpr double LowCompensationSlope = 0.3;
constexpr double HighCompensationBase = 0.4145365019512084;
// At 20 Hz the high formula gives 1, and at 20000 Hz it gives 0.4145 + 0.45 · 4.3010 = 2.35.
constexpr double HighCompensationSlope = 0.45;

bool IsLowSided(PellaryBandType type) {
  return type == PellaryBandType::LowShelfHO || type == PellaryBandType::LowShelf ||
         type == PellaryBandType::LowSlope;
}

bool IsHighSided(PellaryBandType type) {
  return type == PellaryBandType::HighShelfHO || type == PellaryBandType::HighShelf ||
         type == PellaryBandType::HighSlope;
}

// Stored side-chain widths outside [0, 1] design the nearest width.
double QOfStoredWidth(double width) { return BandWidthToQ(Bounded(width, 0.0, 1.0)); }

// The compensation of the depth for how much of the band's level the detector's filter passes.
double DetectorCompensation(std::int32_t typeIndex, double detectorFrequency, double detectorQ) {
  const auto type = static_cast<PellaryBandType>(typeIndex);
  if (type == PellaryBandType::Peak || type == PellaryBandType::PeakAnalog) {
    // The lower bound on Q keeps the factor at 1 or more: Q 0.25 gives 1, Q 1 gives 2 and Q 4
    // gives 4.
    return 2.0 * std::sqrt(std::max(detectorQ, 0.25));
  }
  if (IsLowSided(type)) return LowCompensationBase - LowCompensationSlope * std::log10(detectorFrequency);
  if (IsHighSided(type)) return HighCompensationSlope * std::log10(detectorFrequency) + HighCompensationBase;
  return 1.0;
}

// Brings the threshold into the domain the shape works in. A threshold of 0.1 becomes ln 0.01,
// about −4.605, for Logarithmic, 0.1 for Squared and 0.01 for the default.
float ThresholdInShape(double threshold, PellaryDynamicsShape shape) {
  const auto squared = static_cast<float>(threshold * threshold);
  switch (shape) {
    case PellaryDynamicsShape::Logarithmic:
      // The clamp keeps the logarithm finite for a threshold of 0 and strictly below 0 for a
      // threshold of 1 or more.
      return std::log(std::clamp(squared, 1e-10f, 0.99999f));
    case PellaryDynamicsShape::Squared:
      return std::sqrt(squared);
    default:
      return squared;
  }
}

// The forms a filter of a kind keeps: as many as its steepest order makes, so that a host moving
// the order never leaves the filter short of them.
std::int32_t FormSectionsOf(FilterKind kind, double sampleRate) {
  constexpr double SteepestOrder = 10.0;
  return YFilterCascade::MostSections(kind, SteepestOrder, sampleRate);
}

}  // namespace

YEqBandFilter::YEqBandFilter() { SideChainHighPass = SideChainLowPass = YFilterSectionDesign(); }

void YEqBandFilter::ClearCascades() {
  Cascades.Clear(false, true);
  DetectorCascade = YFilterCascade();
}

void YEqBandFilter::SetCascadeCount(std::int32_t n) {
  if (n < Cascades.GetCount()) {
    Cascades.Truncate(n, true);
  } else {
    Cascades.SetCount(n);
  }
}

void YEqBandFilter::PadLinkGrid(std::int32_t rows, std::int32_t columns) {
  if (rows > LinkGrid.GetCount()) LinkGrid.SetCount(rows);
  for (PellaryBandDynamics::LinkGridRow& row : LinkGrid) {
    const std::int32_t had = row.GetCount();
    // A row that is already wide enough is left alone, so rows may differ in width and nothing is
    // cut.
    if (columns <= had) continue;
    row.SetCount(columns);
    for (std::int32_t c = had; c < columns; ++c) row[c] = 1.0f;
  }
}

void YEqBandFilter::CopyLinkGrid(const YArray<PellaryBandDynamics::LinkGridRow, 2>& grid) {
  std::int32_t columns = 0;
  for (const PellaryBandDynamics::LinkGridRow& row : grid) columns = std::max(columns, row.GetCount());
  PadLinkGrid(grid.GetCount(), columns);
  for (std::int32_t r = 0; r < LinkGrid.GetCount(); ++r) {
    PellaryBandDynamics::LinkGridRow& row = LinkGrid[r];
    // Every stored cell is rewritten, so nothing of a larger earlier grid survives. A 1 × 1 grid
    // holding 0.5, copied into 2 × 2 storage, reads 0.5, 1 in the first row and 1, 1 in the
    // second.
    const std::int32_t given = r < grid.GetCount() ? grid[r].GetCount() : 0;
    for (std::int32_t c = 0; c < row.GetCount(); ++c) row[c] = c < given ? grid[r][c] : 1.0f;
  }
}

void YEqBandFilter::Reserve(const PellaryLayoutNeeds& needs, std::int32_t place, double sampleRate) {
  const std::int32_t sections = needs.Sections.At(place);
  const std::int32_t used = Cascades.GetCount();
  // The list is widened for a moment so that the loop also reaches the spare cascades, then cut
  // back to the count in use. With 1 used, 2 constructed and 2 needed, it goes to 2 and returns to
  // 1.
  Cascades.SetCount(std::max({used, Cascades.GetConstructedCount(), needs.Cascades}));
  for (YFilterCascade& cascade : Cascades) cascade.ReserveSections(sections);
  Cascades.Truncate(used, true);
  // A band listened to is built alone, at the first place, with its cascade copied here.
  DetectorCascade.ReserveSections(place == 0 ? sections : needs.DetectorSections.At(place));
  PadLinkGrid(needs.GridRows, needs.GridColumns);
  if (needs.ShapePoints > 0) {
    MakeGainShapeCurve();
    GainShapeCurve->Reserve(needs.ShapePoints);
  }
  if (sampleRate >= 1.0 && needs.Transients) Transient.SetTimes(sampleRate, TransientTime);
}

void YEqBandFilter::MakeGainShapeCurve() {
  if (!GainShapeCurve) GainShapeCurve = std::make_unique<YEnvelopeCurve>();
}

void YEqBandFilter::KeepForms() {
  const std::int32_t used = Cascades.GetCount();
  // Spare cascades get forms as well, so a later switch to unlinked channels finds them prepared.
  Cascades.SetCount(std::max(used, Cascades.GetConstructedCount()));
  for (YFilterCascade& cascade : Cascades) cascade.KeepForms(FormSections);
  Cascades.Truncate(used, true);
  DetectorCascade.KeepForms(FormSections);
}

bool YEqBandFilter::FormsCover() const {
  // Only the cascades in use are checked; spare ones beyond the count do not make this false.
  if (DetectorCascade.GetFormCount() < FormSections) return false;
  return std::all_of(Cascades.begin(), Cascades.end(),
                     [&](const YFilterCascade& cascade) { return cascade.GetFormCount() >= FormSections; });
}

void YEqBandFilter::SetDynamic(const PellaryBandDynamics& dynamics, const YEqBandFilterDesign& design) {
  Mode = dynamics.Mode;
  Shape = dynamics.Shape;
  Gain = design.Gain;
  // The fields a host parameter writes are read relaxed: the host's thread sets them outside the
  // band lock, while the design runs on the audio thread.
  LinkChannels = RelaxedLoad(dynamics.LinkChannels);
  LinkGridOn = dynamics.LinkGridEnabled;
  if (LinkGridOn) CopyLinkGrid(dynamics.LinkGrid);
  ChannelEnabled[0] = design.ChannelFlags[0];
  ChannelEnabled[1] = design.ChannelFlags[1];
  // This has to follow the link fields and precede the cascade count, which is derived from it.
  Unlinked = RunsChannelsApart(LinkGridOn, LinkChannels);
  const double rate = design.SampleRate;
  // Up to a second of look-behind; a stored delay out of range designs the nearest.
  DetectorDelay = static_cast<std::int32_t>(
      Bounded(RelaxedLoad(dynamics.DetectorDelay), 0.0, PellaryLongestDetectorTimes::DetectorDelay) * rate);
  Band = dynamics.Band;

  const FilterKind kind = KindOfBandType(design.TypeIndex);
  FormSections = FormSectionsOf(kind, rate);
  const bool gainKind = KindCarriesGain(kind);
  const double depth = gainKind ? design.Depth : 0.0;
  // ScaledDepth restarts from the plain depth at each design, because the steps below multiply
  // compensations into it and would otherwise pile up from one design to the next.
  ScaledDepth = Depth = depth;
  // A depth under 0.0001 dB counts as none, and the band is then designed as a fixed filter at its
  // full gain.
  Dynamic = gainKind && std::fabs(depth) >= 1e-4;
  const double designGain = Dynamic ? design.DesignGain : design.Gain;
  const double* table = Dynamic ? design.GainTable : nullptr;

  Threshold = ThresholdInShape(RelaxedLoad(dynamics.Threshold), Shape);
  Listen = false;
  SideChain = dynamics.SideChain;
  InputMeasurement = dynamics.InputMeasurement;

  const std::int32_t cascadeCount = Unlinked ? std::max(design.ChannelCount, 1) : 1;
  SetCascadeCount(cascadeCount);
  // The first cascade takes designGain. The table is read from index 1 on and must hold an entry
  // for each further channel.
  Cascades[0].Design(kind, designGain, design.Frequency, rate, design.Q, design.Width, design.Order);
  for (std::int32_t k = 1; k < cascadeCount; ++k) {
    if (table != nullptr) {
      Cascades[k].Design(kind, table[k], design.Frequency, rate, design.Q, design.Width, design.Order);
    } else {
      // Without a table the channels share one gain, so a copy replaces a second design.
      Cascades[k] = Cascades[0];
    }
  }
  // Past this point the fields are written only for a dynamic filter; otherwise they keep what an
  // earlier design left.
  if (!Dynamic) return;

  const double levelGain = RelaxedLoad(dynamics.LevelGain);
  LevelGainOn = std::fabs(levelGain) >= 1e-10;
  // 6 dB gives a factor of about 1.995. The factor is not reset when the gain is off, so
  // LevelGainOn decides whether it counts.
  if (LevelGainOn) LevelGain = static_cast<float>(std::pow(10.0, levelGain / 20.0));
  if (Mode != PellaryDynamicsMode::EntireSpectrum) {
    DetectorCascade.DesignBandSelective(kind, 0.0, design.DetectorFrequency, rate, design.DetectorQ,
                                        design.DetectorWidth, design.Order, false);
    if (Mode == PellaryDynamicsMode::FilteredCompensated) {
      ScaledDepth *= DetectorCompensation(design.TypeIndex, design.DetectorFrequency, design.DetectorQ);
    }
  }

  SideChainHighPassOn = SideChainLowPassOn = false;
  if (dynamics.BandPassEnabled) {
    // The cutoffs stay 1 Hz below half the rate, at most 22049 Hz for 44100 Hz.
    const double highest = rate / 2.0 - 1.0;
    SideChainHighPassOn = dynamics.HighPass - 1e-10 > Log10Of20;
    if (SideChainHighPassOn) {
      const double frequency = Bounded(std::pow(10.0, dynamics.HighPass), 20.0, highest);
      SideChainHighPass.Design(YFilterSection::HighPass, 0.0, frequency, rate, QOfStoredWidth(dynamics.HighPassWidth));
      // The side-chain factors multiply with the detector's. A high-pass at 1000 Hz, stored as 3,
      // gives 0.45 · 3 + 0.4145 = 1.7645; a low-pass there gives 2.2903 − 0.3 · 3 = 1.3903.
      ScaledDepth *= HighCompensationSlope * dynamics.HighPass + HighCompensationBase;
    }
    SideChainLowPassOn = dynamics.LowPass < SideChainLowPassOpen;
    if (SideChainLowPassOn) {
      const double frequency = Bounded(std::pow(10.0, dynamics.LowPass), 20.0, highest);
      SideChainLowPass.Design(YFilterSection::LowPass, 0.0, frequency, rate, QOfStoredWidth(dynamics.LowPassWidth));
      ScaledDepth *= LowCompensationBase - LowCompensationSlope * dynamics.LowPass;
    }
  }

  TransientAmount = static_cast<float>(RelaxedLoad(dynamics.Transient));
  TransientOn = DetectsTransients(TransientAmount) && (design.MayGrow || Transient.HasWindows(rate, TransientTime));
  if (TransientOn) Transient.SetTimes(rate, TransientTime);

  GainShapeOn = dynamics.GainShapeEnabled && GainShapeCurve != nullptr;
  // GainShapeOn already includes the test for a curve, which CompileGainShape dereferences
  // unchecked.
  if (GainShapeOn) CompileGainShape(dynamics);
}

void YEqBandFilter::CompileGainShape(const PellaryBandDynamics& dynamics) {
  const YEnvelope& source = dynamics.GainShape;
  const double shift = dynamics.GainShapeShift;
  const double scale = dynamics.GainShapeScale;
  if (!(std::fabs(shift) >= 1e-10 || std::fabs(scale - 1.0) >= 1e-10)) {
    // The curve is about to hold the unshifted shape, so the remembered key has to go. If it
    // stayed, a return to the earlier shift and scale would match it and keep the wrong curve.
    shiftedSource = nullptr;
    GainShapeCurve->Build(source, false, false);
    return;
  }
  // All four parts must match exactly; the stamp catches edits made to the same envelope object.
  if (shiftedSource == &source && shiftedStamp == source.ChangeStamp && shiftedBy == shift && scaledBy == scale) {
    return;
  }
  // Compiled from the shape itself: a shifted copy would allocate its points on the audio thread.
  GainShapeCurve->BuildShifted(source, shift, scale);
  shiftedSource = &source;
  shiftedStamp = source.ChangeStamp;
  shiftedBy = shift;
  scaledBy = scale;
}

void YEqBandFilter::SetListen(const PellaryBandDynamics& dynamics, std::int32_t typeIndex, double gain,
                              double frequency, double sampleRate, double q, double width, double order) {
  // SetPlain comes first: it makes sure there is one cascade to design and clears Listen, which is
  // raised again below.
  SetPlain(gain, dynamics.SideChain);
  FormSections = FormSectionsOf(KindOfBandType(typeIndex), sampleRate);
  Listen = true;
  Cascades[0].DesignBandSelective(KindOfBandType(typeIndex), gain, frequency, sampleRate, q, width, order, true);
  DetectorCascade = Cascades[0];
}

void YEqBandFilter::SetStatic(bool sideChain, FilterKind kind, double gain, double frequency, double sampleRate,
                              double q, double width, double order) {
  SetPlain(gain, sideChain);
  FormSections = FormSectionsOf(kind, sampleRate);
  Cascades[0].Design(kind, gain, frequency, sampleRate, q, width, order);
  DetectorCascade = Cascades[0];
}

void YEqBandFilter::SetPlain(double gain, bool sideChain) {
  Gain = gain;
  ScaledDepth = Depth = 0.0;
  // Full linking agrees with Unlinked being false below, as RunsChannelsApart would answer for
  // these values.
  LinkChannels = 1.0;
  ChannelEnabled[0] = ChannelEnabled[1] = true;
  LinkGridOn = false;
  Listen = false;
  SideChain = sideChain;
  InputMeasurement = false;
  Dynamic = false;
  SetCascadeCount(1);
  Unlinked = false;
  SideChainHighPassOn = SideChainLowPassOn = false;
  GainShapeOn = false;
}

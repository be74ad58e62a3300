/*
 * Holds one band's settings, resets them and moves them to and from a store. Store runs the same
 * field calls in both directions; saving returns after them, while loading goes on to repair bad
 * values and refresh the applied copies.
 */
#include "product/saldrey/SaldreyBand.h"

#include <algorithm>
#include <cmath>

#include "dsp/filters/YFilterSection.h"
#include "foundation/text/YKeywordTable.h"
#include "foundation/threads/RelaxedAccess.h"
#include "gui/editors/equalizer/StoreBandKeys.h"
#include "storage/store/StoreKeyword.h"
#include "storage/store/StoreSettings.h"

namespace {

// The types a band offers, Peak to Notch; an all-pass name reads as Peak.
constexpr const char* kBandTypeNames[] = {"Peak",     "PeakAnalog", "LowShelf",  "HighShelf", "LowPass",
                                          "HighPass", "LowPass6",   "HighPass6", "BandPass",  "Notch"};
YKeywordTable<10> bandTypes(kBandTypeNames);

// Catches NaN as well as both infinities; a range clamp alone would let NaN through.
double FiniteOr(double value, double fallback) { return std::isfinite(value) ? value : fallback; }

}  // namespace

SaldreyBand::SaldreyBand() {
  std::fill(std::begin(HarmonicSwitches), std::end(HarmonicSwitches), true);
}

// What the band inherits from EqGraphPoint is left alone, so a reset band stays at its X and Y.
void SaldreyBand::ResetToDefaults() {
  Width = DefaultBandWidth;
  Type = YFilterSection::Peak;
  Order = 0;
  L = R = true;
  Mute = false;
  HarmonicsDepth = 0.0;
  HarmonicsMaxCount = kHarmonicCount;
  HarmonicsSemitones = 12.0;
  std::fill(std::begin(HarmonicSwitches), std::end(HarmonicSwitches), true);
  HarmonicsLinear = false;
  RefreshProcessingValues();
}

void SaldreyBand::RefreshProcessingValues() {
  AppliedX = X;
  AppliedY = Y;
  AppliedWidth = Width;
}

void SaldreyBand::Store(const YStoreContext& context) {
  EqGraphPoint::Store(context);
  StoreBandQ(context, Width);
  if (context.IsSaving()) {
    // One atomic read: a host may set the type while it is saved.
    const std::int32_t current = RelaxedLoad(Type);
    if (current != YFilterSection::Peak) {
      // Clamped before it indexes the name table, so a type out of range still picks an existing
      // name: -1 is written as the name at index 0.
      const std::int32_t type = std::clamp(current, 0, static_cast<std::int32_t>(YFilterSection::AllPass6));
      StoreKeywordDetail::Write(*context.item, "type", YFilterSection::SectionTypeNames[type]);
    }
  } else {
    StoreKeyword(context, "type", Type, bandTypes, 0, 0);
  }
  StoreInt32(context, "Order", Order, 0);
  StoreDouble(context, "Harmonics.Depth", HarmonicsDepth, 0.0);
  StoreInt32(context, "Harmonics.MaxCount", HarmonicsMaxCount, kHarmonicCount);
  StoreDouble(context, "Harmonics.Semitones", HarmonicsSemitones, 12.0);
  StoreBool(context, "Harmonics.Linear", HarmonicsLinear, false);
  StoreBool(context, "L", L, true);
  StoreBool(context, "R", R, true);
  StoreBool(context, "Mute", Mute, false);
  StoreHarmonicSwitches(context, HarmonicSwitches, kHarmonicCount);
  if (context.IsSaving()) return;
  HarmonicsDepth = FiniteOr(HarmonicsDepth, 0.0);
  HarmonicsSemitones = FiniteOr(HarmonicsSemitones, 12.0);
  // A negative order from a store becomes 0; there is no upper limit here.
  Order = std::max(Order, 0);
  // Comes last so that the applied copies take the loaded X, Y and Width, not the ones from before
  // the load.
  RefreshProcessingValues();
}

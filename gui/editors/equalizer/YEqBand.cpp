/*
 * Keeps two sets of a band's values: those the GUI edits, and the applied copies shared with the
 * audio thread. Edits to X, Width and the like reach the copies through RefreshProcessingValues,
 * which construction, a reset and a load run themselves; after a direct change to a field the
 * caller has to run it.
 */
#include "gui/editors/equalizer/YEqBand.h"

#include <algorithm>

#include "foundation/threads/RelaxedAccess.h"
#include "gui/editors/equalizer/StoreBandKeys.h"
#include "storage/store/StoreSettings.h"

YEqBandAppliedValues::YEqBandAppliedValues(const YEqBandAppliedValues& other) { *this = other; }

YEqBandAppliedValues& YEqBandAppliedValues::operator=(const YEqBandAppliedValues& other) {
  // Each double gets its own relaxed load and store; a field missing from this list would not be
  // copied.
  for (double YEqBandAppliedValues::*field :
       {&YEqBandAppliedValues::AppliedX, &YEqBandAppliedValues::AppliedY, &YEqBandAppliedValues::AppliedWidth,
        &YEqBandAppliedValues::AppliedDynamicGain, &YEqBandAppliedValues::AppliedHarmonicsDepth,
        &YEqBandAppliedValues::AppliedHarmonicsSemitones}) {
    RelaxedStore(this->*field, RelaxedLoad(other.*field));
  }
  return *this;
}

YEqBand::YEqBand() {
  // The switches have no initialiser in the class, so without this they would be indeterminate.
  std::fill(std::begin(HarmonicSwitches), std::end(HarmonicSwitches), true);
  RefreshProcessingValues();
}

void YEqBand::RefreshProcessingValues() {
  // Host automation writes the applied copies on the audio thread meanwhile (relaxed atomics).
  RelaxedStore(AppliedX, X);
  RelaxedStore(AppliedY, Y);
  RelaxedStore(AppliedWidth, Width);
  RelaxedStore(AppliedDynamicGain, DynamicsPart.Gain);
  RelaxedStore(AppliedHarmonicsDepth, HarmonicsDepth);
  RelaxedStore(AppliedHarmonicsSemitones, HarmonicsSemitones);
}

void YEqBand::ResetToDefaults() {
  Type = 0;
  Width = DefaultBandWidth;
  L = R = true;
  Mute = false;
  HarmonicsDepth = 0.0;
  HarmonicsMaxCount = kHarmonicCount;
  HarmonicsSemitones = 12.0;
  std::fill(std::begin(HarmonicSwitches), std::end(HarmonicSwitches), true);
  HarmonicsLinear = false;
  RefreshProcessingValues();
}

void YEqBand::Store(const YStoreContext& context) {
  StorePosition(context);
  StoreBandQ(context, Width);
  StoreBandType(context, Type);
  StoreInt32(context, "Order", Order, 0);
  StoreBandHarmonicsAndChannels(context, *this, L, R);
  // Store runs both ways, and only a load brings in new values.
  if (!context.IsSaving()) RefreshProcessingValues();
}

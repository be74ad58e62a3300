/*
 * Builds, resets and stores one equalizer band. Each path that changes the settings as a whole
 * ends in RefreshProcessingValues, so the filter design sees the new values.
 */
#include "product/pellary/PellaryBand.h"

#include <algorithm>
#include <cmath>

#include "gui/editors/equalizer/StoreBandKeys.h"
#include "product/pellary/PellaryBandType.h"
#include "storage/store/StoreKeyword.h"
#include "storage/store/StoreSettings.h"
#include "storage/store/YStoreContext.h"

PellaryBand::PellaryBand() {
  // The switches have no initializer in the class, so they would be indeterminate without this
  // fill.
  std::fill(std::begin(HarmonicSwitches), std::end(HarmonicSwitches), true);
  Curve.Band = this;
  RefreshProcessingValues();
}

PellaryBand::~PellaryBand() = default;

void PellaryBand::ResetToDefaults() {
  Width = DefaultBandWidth;
  Type = PellaryBandType::Peak;
  Order = 5;
  HarmonicsDepth = 0.0;
  HarmonicsMaxCount = HarmonicCount;
  HarmonicsSemitones = 12.0;
  std::fill(std::begin(HarmonicSwitches), std::end(HarmonicSwitches), true);
  HarmonicsLinear = false;
  Left = true;
  Right = true;
  Mute = false;
  Curve.Band = this;
  Dynamics.Reset(DefaultBandWidth);
  // Has to follow Dynamics.Reset, whose Depth it copies; X and Y are copied as they stand.
  RefreshProcessingValues();
}

void PellaryBand::RefreshProcessingValues() {
  ProcessingFrequency = X;
  ProcessingGain = Y;
  ProcessingWidth = Width;
  ProcessingDepth = Dynamics.Depth;
}

void PellaryBand::Store(const YStoreContext& context) {
  EqGraphPoint::Store(context);
  StoreBandQ(context, Width);
  StoreKeyword(context, "type", Type, PellaryBandTypeKeywords, PellaryBandType::Peak, PellaryBandType::Peak);
  StoreInt32(context, "Order", Order, 5);
  StoreBandHarmonicsAndChannels(context, *this, Left, Right);
  Dynamics.Store(context, DefaultBandWidth);
  // Saving changes no setting, so values the host parameters wrote stay in place.
  if (!context.IsSaving()) RefreshProcessingValues();
}

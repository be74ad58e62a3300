#pragma once

#include <cstdint>

#include "dsp/filters/BandWidth.h"
#include "gui/editors/equalizer/EqGraphPoint.h"
#include "product/pellary/PellaryShapeGraph.h"
#include "product/pellary/PellaryBandDynamics.h"
#include "product/pellary/PellaryBandType.h"

struct YStoreContext;

// One band of the dynamic equalizer: a filter of one of the 15 types placed on the frequency
// graph, X the decimal logarithm of its frequency in Hz and Y its gain in dB, with its dynamics and
// harmonics. Whoever holds bands (the module's array, the editor's band list) holds them through
// pointers and deletes them through the virtual destructor.
//
// The processing values are what the filter design reads: the band's host parameters write them
// as well, and the band refreshes them from X, Y, width and the dynamics depth when it is built,
// loaded or reset.
class PellaryBand : public EqGraphPoint {
 public:
  static constexpr std::int32_t HarmonicCount = 16;

  PellaryBand();
  // The curve points at its own band.
  PellaryBand(const PellaryBand&) = delete;
  PellaryBand& operator=(const PellaryBand&) = delete;
  virtual ~PellaryBand();

  // Every setting but the graph point (X, Y, Enabled, Selected) back to its default.
  void ResetToDefaults();
  // The two-way store into the band's own item, a child named "point" of its holder's item.
  // Loading limits width to [0, 1] and type to the 15 types; a "Harmonics" child whose switch
  // item has no "value" raises, leaving what was loaded before it.
  void Store(const YStoreContext& context);
  void RefreshProcessingValues();

  double Width = DefaultBandWidth;
  PellaryBandType Type = PellaryBandType::Peak;
  // The filter order of the types that have one; kept as stored, the filter design limits it.
  std::int32_t Order = 5;
  bool Left = true;
  bool Right = true;
  bool Mute = false;
  PellaryShapeGraph Curve;
  double ProcessingFrequency = 0.0;
  double ProcessingGain = 0.0;
  double ProcessingWidth = DefaultBandWidth;
  double ProcessingDepth = 0.0;
  double HarmonicsDepth = 0.0;
  // Kept as stored; the processing uses at most HarmonicCount.
  std::int32_t HarmonicsMaxCount = HarmonicCount;
  double HarmonicsSemitones = 12.0;
  bool HarmonicSwitches[HarmonicCount];
  bool HarmonicsLinear = false;
  PellaryBandDynamics Dynamics;
};

#pragma once

#include <cstdint>

#include "dsp/filters/BandWidth.h"
#include "gui/editors/equalizer/EqGraphPoint.h"

class YBitmap;

// The values of a band that host automation writes on the audio thread while the GUI thread reads
// them: every access is a relaxed atomic one, a copy too, so copying a band races with nothing.
struct YEqBandAppliedValues {
  YEqBandAppliedValues() = default;
  YEqBandAppliedValues(const YEqBandAppliedValues& other);
  YEqBandAppliedValues& operator=(const YEqBandAppliedValues& other);

  double AppliedX = 0.0;
  double AppliedY = 0.0;
  double AppliedWidth = DefaultBandWidth;
  double AppliedDynamicGain = 0.0;
  double AppliedHarmonicsDepth = 0.0;
  double AppliedHarmonicsSemitones = 12.0;
};

// One band of the equalizer graph: a point of the response curve (EqGraphPoint: X the decimal
// logarithm of its frequency, Y its gain in dB) with a filter-section type, a width, further
// sections, channel and mute switches and harmonic copies of itself. The editor layer drags it;
// the response view designs its sections from the applied values, which lag behind X, Y, the
// width and the harmonics' depth and semitones until the owner applies them. GUI thread, except
// for the applied values, which host automation writes on the audio thread.
class YEqBand : public EqGraphPoint, public YEqBandAppliedValues {
 public:
  static constexpr std::int32_t kHarmonicCount = 16;

  // The dynamics part the editor shows: its switch and its dynamic gain in dB (−24 … 24).
  struct Dynamics {
    bool Enabled = false;
    double Gain = 0.0;
  };

  YEqBand();
  virtual ~YEqBand() = default;

  // X, Y and Enabled: the shared first keys of every band's Store.
  void StorePosition(const YStoreContext& context) { EqGraphPoint::Store(context); }
  // Both ways: the position, "q", "type", "Order", "Harmonics.Depth", "Harmonics.MaxCount",
  // "Harmonics.Semitones", "Harmonics.Linear", "L", "R", "Mute", each written only when it differs
  // from its default, and the child "Harmonics" with the switches that are off. A missing key, and
  // a number that is not finite, loads as the default; "Order" loads as stored. After a load the
  // applied values follow. A switch child without "value" raises the required-attribute error.
  void Store(const YStoreContext& context);
  // The applied values, which the processing reads, from X, Y, the width, the dynamic gain and the
  // harmonics' depth and semitones.
  void RefreshProcessingValues();
  // Type Peak, the default width, both channels, no mute, the default harmonics, then the applied
  // values; position, order and dynamics stay.
  void ResetToDefaults();

  double Width = DefaultBandWidth;
  // A YFilterSection type.
  std::int32_t Type = 0;
  // Further identical sections of the pass and band types.
  std::int32_t Order = 0;
  bool L = true;
  bool R = true;
  // Drawn for the band's point when set; not owned.
  const YBitmap* PointImage = nullptr;
  bool Mute = false;
  double HarmonicsDepth = 0.0;
  std::int32_t HarmonicsMaxCount = kHarmonicCount;
  double HarmonicsSemitones = 12.0;
  bool HarmonicSwitches[kHarmonicCount];
  bool HarmonicsLinear = false;
  Dynamics DynamicsPart;
};

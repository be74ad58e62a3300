#pragma once

#include <cstdint>
#include <type_traits>

#include "storage/store/StoreSettings.h"
#include "storage/store/YStoreContext.h"

// Keys that every equalizer band stores the same way.

// "q": the band's Q, 20 − 19.95·w^(1/4), written when it lies more than 1e-5 from 1/√2; loading
// turns it back into the width w (limited to 0 … 1), a missing or non-finite Q giving Q 1/√2.
void StoreBandQ(const YStoreContext& context, double& width);

// "type": the name of a filter-section type, written when the type is not Peak (0); loading looks
// the name up without regard to case among Peak … Notch and "AllPass", which reads as the
// second-order all-pass (10). A missing key gives Peak, and so do an empty text and an unknown name.
void StoreBandType(const YStoreContext& context, std::int32_t& type);

// The child "Harmonics" with one switch per harmonic ("Item0", "Item1", ..., default on): saving
// removes it again when every switch is on; loading without it keeps the switches.
void StoreHarmonicSwitches(const YStoreContext& context, bool* switches, std::int32_t count);

// "Harmonics.Depth" (default 0), "Harmonics.MaxCount" (default the number of switches),
// "Harmonics.Semitones" (12), "Harmonics.Linear" (off), the channel switches as "L" and "R" (on),
// "Mute" (off), each written only when it differs from its default, then the harmonic switches.
// For a band with the fields HarmonicsDepth, HarmonicsMaxCount, HarmonicsSemitones,
// HarmonicsLinear, Mute and the array HarmonicSwitches.
template <class Band>
void StoreBandHarmonicsAndChannels(const YStoreContext& context, Band& band, bool& left, bool& right) {
  constexpr auto count = static_cast<std::int32_t>(std::extent_v<decltype(Band::HarmonicSwitches)>);
  StoreDouble(context, "Harmonics.Depth", band.HarmonicsDepth, 0.0);
  StoreInt32(context, "Harmonics.MaxCount", band.HarmonicsMaxCount, count);
  StoreDouble(context, "Harmonics.Semitones", band.HarmonicsSemitones, 12.0);
  StoreBool(context, "Harmonics.Linear", band.HarmonicsLinear, false);
  StoreBool(context, "L", left, true);
  StoreBool(context, "R", right, true);
  StoreBool(context, "Mute", band.Mute, false);
  StoreHarmonicSwitches(context, band.HarmonicSwitches, count);
}

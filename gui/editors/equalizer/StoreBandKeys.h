#pragma once

#include <cstdint>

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

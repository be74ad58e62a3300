#pragma once

#include <cstdint>

#include "product/autoeq/PellaryAutoEqEngine.h"

class SaldreyEqualizer;

// The auto-equalizer's auto-EQ engine: the dynamic-EQ module's engine in every setting and store,
// but its fits are single filter sections written into the module's ten-band equalizer.
class SaldreyAutoEqEngine : public PellaryAutoEqEngine {
 public:
  // Switches the equalizer's filters and shape graph off while a capture runs.
  bool UpdateEqualizerState() override;
  // Fits single sections (at most MaxAdaptionBars) and writes them into the first bands; every
  // other band is turned off. A failed fit raises and leaves the bands as they were.
  void Equalize(float* curve) override;
  // Cut bands of Q 10 on the highest resonance peaks: Notch, or Peak with ResonancePeakFilters.
  void EqualizeResonances(float* curve, std::int32_t n) override;

  SaldreyEqualizer* equalizer = nullptr;

 private:
  // Under the owner's settings lock: every band reset, the first count placed by place(band, i),
  // the others off; then the equalizer designs them with its next block.
  template <class Place>
  void WriteBands(std::int32_t count, Place place);
};

#pragma once

#include <cstdint>
#include <vector>

#include "product/autoeq/YAdaptionAlgorithmValue.h"
#include "product/autoeq/YAutoEqEngine.h"
#include "product/autoeq/YAutoEqFilterLibrary.h"
#include "values/YIntValue.h"

// The dynamic-EQ module's auto-EQ engine (the module's AutoEqEngine): it fits the module's bands
// to the correction curve, at most MaxAdaptionBars of them, and writes them into its band set.
class PellaryAutoEqEngine : public YAutoEqEngine {
 public:
  static constexpr std::int32_t kMaxAdaptionBars = 32;
  // Q 10 as a band width, for the resonance cuts.
  static constexpr double kResonanceWidth = 0.06312892586704234;
  static constexpr double kResonanceGain = -18.0;

  PellaryAutoEqEngine();
  ~PellaryAutoEqEngine() override;

  bool UpdateEqualizerState() override;
  void Equalize(float* curve) override;
  // Places cut bands of Q 10 on the n (at most 1024) points' highest resonance peaks.
  void EqualizeResonances(float* curve, std::int32_t n) override;
  void Store(const YStoreContext& context) override { StoreSettings(context); }
  // "MaxAdaptionBars" (validated into 1 … 32), "DisablePassNotch", "ResonancePeakFilters",
  // "AdaptionAlgorithm", then the base keys.
  void StoreSettings(const YStoreContext& context);

  bool hidePassNotch = false;
  bool disablePassNotch = false;
  bool resonancePeakFilters = false;
  YAutoEqFilterLibrary library;
  std::int32_t maxAdaptionBarsValue = 4;
  YIntValue maxAdaptionBars{maxAdaptionBarsValue};
  std::int32_t adaptionAlgorithmIndex = 0;
  YAdaptionAlgorithmValue adaptionAlgorithm{adaptionAlgorithmIndex};
  YAutoEqBandSet* bandSet = nullptr;
  // The bands of the last fit, kept so a fit allocates only when it needs more.
  std::vector<YAutoEqBand> fitted;

 protected:
  struct ResonancePeak {
    float level;
    double logFrequency;
  };
  // The highest resonance peaks of the first n (at most 1024) points of the curve, at most limit
  // of them searched and MaxAdaptionBars kept, the highest first (equal levels in the order found).
  // The curve is used up.
  std::vector<ResonancePeak> FindResonancePeaks(float* curve, std::int32_t n, std::int32_t limit);

 private:
  // Every band the default, the first count written by write(band, index), the others inactive;
  // under the owner's settings lock, then the owner hears of it.
  template <class Write>
  void WriteBands(std::int32_t count, Write write);
};

/*
 * Turns an analysed curve into equalizer bands. Equalize fits filter sections to the curve and
 * EqualizeResonances picks its peaks; both hand their results to WriteBands, which edits the bands
 * and marks the equalizer for an update rather than designing filters itself.
 */
#include "product/saldrey/SaldreyAutoEqEngine.h"

#include <algorithm>
#include <cmath>

#include "dsp/filters/BandWidth.h"
#include "dsp/filters/YFilterSection.h"
#include "foundation/threads/YLocker.h"
#include "product/autoeq/PlaceAutoEqBand.h"
#include "product/saldrey/SaldreyEqualizer.h"

bool SaldreyAutoEqEngine::UpdateEqualizerState() {
  const bool running = IsCapturing();
  if (equalizer != nullptr) {
    equalizer->model.FilteringEnabled.store(!running, std::memory_order_relaxed);
    equalizer->model.ShapeGraphEnabled = !running;
    equalizer->MarkForUpdate();
  }
  return running;
}

// Calls place only for indices below both count and the model's band count: with ten bands and
// twelve results, the last two are dropped.
template <class Place>
void SaldreyAutoEqEngine::WriteBands(std::int32_t count, Place place) {
  if (equalizer == nullptr) return;
  YLocker locker(owner != nullptr ? owner->GetSettingsLock() : nullptr);
  equalizer->bands.ResetBands(0);
  SaldreyBandModel& model = equalizer->model;
  for (std::int32_t i = 0; i < model.GetBandCount(); ++i) {
    YEqBand& band = model.GetBand(i);
    if (i < count) {
      place(band, i);
    } else {
      band.Enabled = false;
    }
  }
  equalizer->MarkForUpdate();
  if (owner != nullptr) owner->OnBandsWritten();
}

void SaldreyAutoEqEngine::Equalize(float* curve) {
  PrepareTargetCurve(curve, 0.0f);
  fitted.clear();
  // The fit finishes before WriteBands takes the settings lock, so the lock is held only while
  // bands are written.
  library.FitSections(curve, sampleRate, fitted, maxAdaptionBarsValue, !disablePassNotch, adaptionAlgorithm.Get(), 20.0);
  WriteBands(static_cast<std::int32_t>(fitted.size()), [&](YEqBand& band, std::int32_t i) {
    const YAutoEqBand& b = fitted[static_cast<std::size_t>(i)];
    // The fit gives Hz and a Q, while a band holds log10 Hz and a width: 1000 Hz is stored as 3.
    PlaceAutoEqBand(band, b.type, b.gain, std::log10(b.frequency), BandQToWidth(b.width), 0);
  });
}

void SaldreyAutoEqEngine::EqualizeResonances(float* curve, std::int32_t n) {
  const std::int32_t bands = equalizer != nullptr ? equalizer->model.GetBandCount() : 0;
  const std::vector<ResonancePeak> peaks = FindResonancePeaks(curve, n, bands);
  const std::int32_t type = resonancePeakFilters ? YFilterSection::Peak : YFilterSection::Notch;
  WriteBands(static_cast<std::int32_t>(peaks.size()), [&](YEqBand& band, std::int32_t i) {
    PlaceAutoEqBand(band, type, kResonanceGain, peaks[static_cast<std::size_t>(i)].logFrequency, kResonanceWidth, 0);
  });
}

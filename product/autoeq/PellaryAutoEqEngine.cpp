/*
 * Turns a correction curve into settings of the dynamic equalizer's bands. Equalize() fits filter
 * shapes from the library to the curve, while EqualizeResonances() looks for its highest hills and
 * cuts them. Both first pass the curve through PrepareTargetCurve(), which changes it in place,
 * and both write their result through WriteBands() under the owner's settings lock. While a
 * capture runs, UpdateEqualizerState() switches the bands' filtering off.
 */
#include "product/autoeq/PellaryAutoEqEngine.h"

#include <algorithm>
#include <cmath>

#include "dsp/filters/BandWidth.h"
#include "foundation/threads/YLocker.h"
#include "platform/vector/PlatformVectorAnalysis.h"
#include "product/autoeq/PlaceAutoEqBand.h"
#include "product/pellary/PellaryBand.h"
#include "storage/tree/YXMLItem.h"
#include "storage/values/YVariant.h"

namespace {

// The order of the bands the engine places.
constexpr std::int32_t kPlacedOrder = 5;

}  // namespace

PellaryAutoEqEngine::PellaryAutoEqEngine() {
  maxAdaptionBars.Min = 1;
  maxAdaptionBars.Max = kMaxAdaptionBars;
  maxAdaptionBars.Inc = 1;
  maxAdaptionBars.MaxInc = 10;
  maxAdaptionBars.Default = 4;
}

PellaryAutoEqEngine::~PellaryAutoEqEngine() { library.Clear(); }

bool PellaryAutoEqEngine::UpdateEqualizerState() {
  const bool running = IsCapturing();
  if (bandSet != nullptr) {
    bandSet->SetFilteringEnabled(!running);
    bandSet->SetShapeGraphEnabled(!running);
  }
  return running;
}

void PellaryAutoEqEngine::StoreSettings(const YStoreContext& context) {
  YXMLItem& item = *context.item;
  if (context.IsSaving()) {
    YVariant bars;
    // The bound variable is written, not the YIntValue; loading goes through the value object so
    // that its limits apply.
    bars.SetInt32(maxAdaptionBarsValue);
    item.SetAttribute("MaxAdaptionBars", bars);
  } else {
    // A stored count outside 1 … 32 would make the fit run away or do nothing; it is validated.
    maxAdaptionBars.Assign(item.HasAttribute("MaxAdaptionBars") ? item.GetAttribute().AsInt32() : 4);
  }
  // With the option hidden, the key is neither written nor read, so disablePassNotch keeps its
  // present value.
  if (!hidePassNotch) {
    if (context.IsSaving()) {
      YVariant flag;
      flag.SetBool(disablePassNotch);
      item.SetAttribute("DisablePassNotch", flag);
    } else if (item.HasAttribute("DisablePassNotch")) {
      disablePassNotch = item.GetAttribute().AsBool();
    }
  }
  StoreBool(context, "ResonancePeakFilters", resonancePeakFilters, false);
  if (context.IsSaving()) {
    item.SetAttributeString("AdaptionAlgorithm", adaptionAlgorithm.GetText());
  } else if (item.HasAttribute("AdaptionAlgorithm")) {
    adaptionAlgorithm.SetIndex(YAdaptionAlgorithmValue::Lookup(item.GetAttribute().AsString()));
  }
  // The qualified call is required: Store() is virtual and leads back to this method, so a plain
  // call would recurse without end.
  YAutoEqEngine::Store(context);
}

template <class Write>
void PellaryAutoEqEngine::WriteBands(std::int32_t count, Write write) {
  // The caller must hold the owner's settings lock. Bands from count on are only disabled and keep
  // their other settings; entries beyond the number of bands are not written.
  if (bandSet == nullptr) return;
  bandSet->EnsureBands();
  const std::int32_t bands = bandSet->GetBandCount();
  for (std::int32_t i = 0; i < bands; ++i) {
    PellaryBand& band = bandSet->GetBand(i);
    if (i < count) {
      write(band, i);
    } else {
      band.Enabled = false;
    }
  }
  if (owner != nullptr) owner->OnBandsWritten();
}

void PellaryAutoEqEngine::Equalize(float* curve) {
  // Points outside the adaption range are filled with 0 dB, which asks for no correction there.
  PrepareTargetCurve(curve, 0.0f);
  fitted.clear();
  library.Fit(curve, sampleRate, fitted, maxAdaptionBarsValue, !disablePassNotch, adaptionAlgorithm.Get(), 20.0);
  // The fit above runs without the lock, so the settings are held only while the bands are
  // written.
  YLocker locker(owner != nullptr ? owner->GetSettingsLock() : nullptr);
  const std::int32_t count = static_cast<std::int32_t>(fitted.size());
  WriteBands(count, [&](PellaryBand& band, std::int32_t i) {
    const YAutoEqBand& b = fitted[static_cast<std::size_t>(i)];
    // The fitter gives frequency in Hz and width as Q, while a band takes log10 of the frequency
    // and a band width. 1000 Hz becomes 3.0.
    PlaceAutoEqBand(band, static_cast<PellaryBandType>(b.type), b.gain, std::log10(b.frequency), BandQToWidth(b.width),
                    kPlacedOrder);
  });
}

std::vector<PellaryAutoEqEngine::ResonancePeak> PellaryAutoEqEngine::FindResonancePeaks(float* curve, std::int32_t n,
                                                                                       std::int32_t limit) {
  // The fill lies far below the −100 limit of the search, so no peak is found outside the adaption
  // range. The curve must hold kPoints values even when n is smaller, because the whole grid is
  // prepared.
  PrepareTargetCurve(curve, -1000.0f);
  curve[0] = -1000.0f;
  n = std::clamp(n, 0, kPoints);
  const float* f = workGrid.GetFrequencies();
  auto logF = [&](std::int32_t i) { return std::log10(static_cast<double>(f[i])); };
  std::vector<ResonancePeak> peaks;
  while (n >= 3 && static_cast<std::int32_t>(peaks.size()) < limit) {
    float y = 0.0f;
    int k = 0;
    // Only points 1 to n − 2 are searched, so both neighbours of a maximum exist for the
    // interpolation below.
    platform::VectorMaxIndex(curve + 1, n - 2, &y, &k);
    k += 1;
    // The negated comparison also ends the search on NaN.
    if (!(y >= -100.0f)) break;
    const double a = curve[k - 1];
    const double c = curve[k + 1];
    const double d = a - 2.0 * y + c;
    // Vertex of the parabola through three points, as a fraction of a grid step. For −4, −1, −2, d
    // is −4 and delta is −2 / −8 = 0.25, a quarter step towards k + 1. A nearly flat top would
    // divide by almost zero and keeps the grid point.
    const double delta = std::fabs(d / 2.0) < 1e-10 ? 0.0 : (a - c) / (2.0 * d);
    const double at = delta >= 0.0 ? logF(k) + delta * (logF(k + 1) - logF(k)) : logF(k) - delta * (logF(k - 1) - logF(k));
    std::int32_t left = k;
    while (left > 0 && curve[left - 1] - 1e-10 <= curve[left]) --left;
    std::int32_t right = k;
    while (right < n - 1 && curve[right + 1] - 1e-10 <= curve[right]) ++right;
    // The whole hill is wiped, down to where the curve rises again on either side. Otherwise the
    // next round would find its flank as another peak.
    std::fill(curve + left, curve + right + 1, -1000.0f);
    peaks.push_back({y, at});
  }
  // The highest peaks win; peaks of equal level keep the order they were found in.
  std::stable_sort(peaks.begin(), peaks.end(),
                   [](const ResonancePeak& p, const ResonancePeak& q) { return p.level > q.level; });
  // Must follow the sort, so that the lowest peaks are the ones dropped.
  peaks.resize(static_cast<std::size_t>(std::min(static_cast<std::int32_t>(peaks.size()), maxAdaptionBarsValue)));
  return peaks;
}

void PellaryAutoEqEngine::EqualizeResonances(float* curve, std::int32_t n) {
  // Taken before the search, so the band count that limits it is read under the same lock as the
  // writing.
  YLocker locker(owner != nullptr ? owner->GetSettingsLock() : nullptr);
  const std::vector<ResonancePeak> peaks = FindResonancePeaks(curve, n, bandSet != nullptr ? bandSet->GetBandCount() : 0);
  const PellaryBandType type = resonancePeakFilters ? PellaryBandType::Peak : PellaryBandType::Notch;
  WriteBands(static_cast<std::int32_t>(peaks.size()), [&](PellaryBand& band, std::int32_t i) {
    PlaceAutoEqBand(band, type, kResonanceGain, peaks[static_cast<std::size_t>(i)].logFrequency, kResonanceWidth,
                    kPlacedOrder);
  });
}

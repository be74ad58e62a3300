/*
 * Separates copying from evaluation: TakeSnapshot fills the members under the view's lock, and
 * LevelAt reads those members alone, so it takes no lock. LevelAt combines the sections as a
 * product of squared magnitudes in series or as a complex sum in parallel, multiplies in the pass
 * filters and converts to decibels at the end.
 */
#include "gui/editors/equalizer/YEqSectionSnapshot.h"

#include <cmath>
#include <numbers>

#include "foundation/threads/YLocker.h"
#include "gui/editors/equalizer/YEqResponseView.h"
#include "gui/editors/equalizer/YEqSectionResponse.h"

namespace {

void CopyPass(PassFilter& to, const PassFilter& from) {
  to.On = from.On;
  to.Count = std::clamp(from.Count, 0, PassFilter::SectionCapacity);
  for (std::int32_t i = 0; i < to.Count; ++i) to.Sections[i] = from.Sections[i];
}

// Multiplies the squared magnitudes of the pass sections into the product; false at a vanishing
// denominator.
bool MultiplyPass(const PassFilter& filter, const YEqSectionResponse& z, YEqMagnitudeProduct& product) {
  for (std::int32_t i = 0; i < filter.Count; ++i) {
    double m = 0.0;
    if (!z.SquaredMagnitude(filter.Sections[i], m)) return false;
    product.Multiply(m);
  }
  return true;
}

}  // namespace

void YEqSectionSnapshot::TakeSnapshot() {
  if (View == nullptr || !(View->SampleRate >= 1.0)) return;
  Rate = View->SampleRate;
  // The flag is cleared before the design, so a change made meanwhile raises it again for the next
  // snapshot. ComputeCurve takes Lock itself and therefore runs ahead of the shared lock.
  if (View->ProcessingDirty.exchange(false)) View->ComputeCurve();
  YLocker locker = YLocker::Shared(View->Lock);
  LogNyquist = std::log10(Rate / 2.0);
  const std::int32_t available = std::min(View->SectionCount, View->Sections.GetCount());
  if (Copies.size() < static_cast<std::size_t>(available)) Copies.resize(static_cast<std::size_t>(available));
  Count = 0;
  const bool soloShown = SoloBand == nullptr || (SoloBand->Enabled && !SoloBand->Mute);
  for (std::int32_t i = 0; i < available && soloShown; ++i) {
    const YEqDisplaySection& section = View->Sections[i];
    // Mute is read from the live band, so muting hides its sections without a new design. The
    // mouse-listening section has no band: it shows in the full curve but not in a solo one.
    if (SoloBand != nullptr ? section.band != SoloBand : (section.band != nullptr && section.band->Mute)) continue;
    YEqDisplaySection& copy = Copies[static_cast<std::size_t>(Count++)];
    copy = section;
    copy.valid = true;
  }
  Parallel = View->Parallel;
  if (Parallel) ParallelMode = View->ParallelMode;
  HighPassOn = SoloBand == nullptr && View->HighPass.On;
  LowPassOn = SoloBand == nullptr && View->LowPass.On;
  if (HighPassOn) CopyPass(HighPass, View->HighPass);
  if (LowPassOn) CopyPass(LowPass, View->LowPass);
  AnyPassOn = HighPassOn || LowPassOn;
}

double YEqSectionSnapshot::LevelAt(double x) const {
  // Comes before the rate limit so that an empty solo curve is 0 dB along the whole axis.
  if (SoloBand != nullptr && Count == 0) return 0.0;
  if (!(x < LogNyquist)) return -200.0;
  if (Count == 0 && !AnyPassOn) return 0.0;
  const YEqSectionResponse z(2.0 * std::numbers::pi * std::pow(10.0, x) / Rate);
  const std::int32_t flag = Channel & 1;
  YEqMagnitudeProduct product;
  if (Parallel && ParallelMode != 0 && Count > 0) {
    double re = 0.0, im = 0.0;
    for (std::int32_t i = 0; i < Count; ++i) {
      const YEqDisplaySection& copy = Copies[static_cast<std::size_t>(i)];
      // A band not on this channel passes the signal unchanged and so adds 1 to the sum.
      double hr = 1.0, hi = 0.0;
      if (copy.channels[flag] && !z.At(copy.section, hr, hi)) return HUGE_VAL;
      re += hr, im += hi;
    }
    double a = re * re + im * im;
    // The sum is already squared, hence Count twice: two flat bands give 4, which is 6.02 dB in
    // mode 2 and 0 dB once divided by 4.
    if (ParallelMode != 2) a /= static_cast<double>(Count) * Count;
    product.Multiply(a);
  } else {
    for (std::int32_t i = 0; i < Count; ++i) {
      const YEqDisplaySection& copy = Copies[static_cast<std::size_t>(i)];
      if (!copy.channels[flag]) continue;
      double m = 0.0;
      if (!z.SquaredMagnitude(copy.section, m)) return HUGE_VAL;
      product.Multiply(m);
    }
  }
  if (HighPassOn && !MultiplyPass(HighPass, z, product)) return HUGE_VAL;
  if (LowPassOn && !MultiplyPass(LowPass, z, product)) return HUGE_VAL;
  return product.SquaredToDb();
}

void YEqSectionSnapshot::GetLevelRange(double& low, double& high) const {
  if (View != nullptr) {
    View->GetLevelRange(low, high);
  } else {
    low = -24.0, high = 24.0;
  }
}

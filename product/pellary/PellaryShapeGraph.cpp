/*
 * Copies the filters a band set has designed and evaluates their combined response in decibels,
 * one frequency at a time. TakeSnapshot fills the copies under the set's lock; ResponseAt takes no
 * lock and reads only what the snapshot left. Each section multiplies its squared magnitude into
 * one product, which is turned into decibels once at the end. SampleRate and Nyquist come from the
 * snapshot too, so one has to be taken before the curve shows anything but 0 dB.
 */
#include "product/pellary/PellaryShapeGraph.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/threads/YLocker.h"
#include "gui/editors/equalizer/YEqSectionResponse.h"
#include "product/pellary/PellaryBandSet.h"

namespace {

void CopyPass(const PassFilter& from, bool& on, YFilterSectionDesign* sections, std::int32_t& count) {
  on = from.On;
  // A pass filter that is off leaves the old sections and count in place, so its flag has to be
  // tested before either is used.
  if (!on) return;
  count = std::clamp(from.Count, 0, PassFilter::SectionCapacity);
  for (std::int32_t i = 0; i < count; ++i) sections[i] = from.Sections[i];
}

// False at a vanishing denominator.
bool MultiplySections(const YFilterSectionDesign* sections, std::int32_t count, const YEqSectionResponse& z,
                      YEqMagnitudeProduct& product) {
  for (std::int32_t i = 0; i < count; ++i) {
    double m = 0.0;
    if (!z.SquaredMagnitude(sections[i], m)) return false;
    product.Multiply(m);
  }
  return true;
}

}  // namespace

PellaryShapeGraph::~PellaryShapeGraph() {
  GainTables.Clear();
  for (YEqBandCascades* copy : Copies) {
    if (copy != nullptr) copy->Cascades.Clear(false, true);
  }
  Copies.Clear();
}

void PellaryShapeGraph::TakeSnapshot() {
  if (BandSet == nullptr || !(BandSet->SampleRate >= 1.0)) return;
  PellaryBandSet& set = *BandSet;
  // Outside the lock: the design tries it itself, and puts the flag back when it was busy.
  if (set.Changed.exchange(false)) set.UpdateFilters();
  YLocker locker(set.Lock);
  // The added one keeps a real stamp from equalling the initial 0, so the first call copies even
  // at design count 0.
  const std::uint64_t stamp = std::uint64_t{set.DesignCount.load(std::memory_order_acquire)} + 1;
  if (stamp == snapshotStamp && SampleRate == set.SampleRate) return;
  snapshotStamp = stamp;
  SampleRate = set.SampleRate;
  Nyquist = std::log10(SampleRate * 0.5);
  const std::int32_t n = std::min(set.Processors.FilterCount, set.Processors.Filters.GetCount());
  while (Copies.GetCount() < n) Copies.Append(new YEqBandCascades);
  const auto* solo = static_cast<const PellaryBand*>(Band);
  Used = 0;
  for (std::int32_t u = 0; u < n; ++u) {
    const YEqBandFilter& filter = set.Processors.Filters[u];
    if (filter.Band == nullptr || filter.Band->Mute) continue;
    if (solo != nullptr && (filter.Band != solo || !solo->Enabled)) continue;
    // Used advances only for filters that are kept, so the copies stay packed: if filters 0 and 2
    // pass the tests, they land in copies 0 and 1.
    YEqBandCascades& copy = *Copies[Used++];
    copy.Unlinked = filter.Unlinked;
    copy.Cascades.Assign(filter.Cascades);
    copy.ChannelEnabled[0] = filter.ChannelEnabled[0];
    copy.ChannelEnabled[1] = filter.ChannelEnabled[1];
  }
  HighPassOn = LowPassOn = false;
  if (solo == nullptr) {
    CopyPass(set.HighPass, HighPassOn, HighPassSections, HighPassCount);
    CopyPass(set.LowPass, LowPassOn, LowPassSections, LowPassCount);
  }
  PassFiltersOn = HighPassOn || LowPassOn;
}

double PellaryShapeGraph::ResponseAt(double x) const {
  if (Band != nullptr && Used == 0) return 0.0;
  // Before the host gives a rate nothing filters yet: the set passes the signal unchanged.
  if (!(SampleRate >= 1.0)) return 0.0;
  // The negated test also sends a NaN position to the floor. At 44100 Hz the limit is log10 22050,
  // about 4.343.
  if (!(x < Nyquist)) return -200.0;
  if (Used == 0 && !PassFiltersOn) return 0.0;
  // Angle in radians per sample: x = 3 at 44100 Hz gives 2π · 1000 / 44100, about 0.1425.
  const YEqSectionResponse z(2.0 * std::numbers::pi * std::pow(10.0, x) / SampleRate);
  const std::int32_t flag = Channel & 1;
  YEqMagnitudeProduct product;
  for (std::int32_t k = 0; k < Used; ++k) {
    const YEqBandCascades& copy = *Copies[k];
    if (!copy.ChannelEnabled[flag] || copy.Cascades.GetCount() == 0) continue;
    // A mono module's unlinked filter has one cascade.
    const std::int32_t index = copy.Unlinked && Channel < copy.Cascades.GetCount() ? Channel : 0;
    const YFilterCascade& cascade = copy.Cascades[index];
    if (!MultiplySections(cascade.GetSections(), cascade.GetCount(), z, product)) return HUGE_VAL;
  }
  if (HighPassOn && !MultiplySections(HighPassSections, HighPassCount, z, product)) return HUGE_VAL;
  if (LowPassOn && !MultiplySections(LowPassSections, LowPassCount, z, product)) return HUGE_VAL;
  return product.SquaredToDb();
}

void PellaryShapeGraph::GetLevelRange(double& low, double& high) const {
  low = PellaryResponseView::MinGain;
  high = PellaryResponseView::MaxGain;
}

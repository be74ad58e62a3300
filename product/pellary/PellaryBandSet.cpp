#include "product/pellary/PellaryBandSet.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "dsp/filters/BandWidth.h"
#include "foundation/math/Bounded.h"
#include "foundation/threads/YLocker.h"
#include "product/pellary/PellaryChannelState.h"

namespace {

// Releases a lock that Lock(false, true) took.
struct TriedLock {
  YLockable* lock;
  ~TriedLock() {
    if (lock != nullptr) lock->Unlock(true);
  }
};

}  // namespace

void PellaryBandSet::SetFormat(std::int32_t channels, double sampleRate) {
  PellaryResponseView::SetFormat(channels, sampleRate);
  if (!(sampleRate >= 1.0)) return;
  YLocker locker(Lock);
  Design();
}

bool PellaryBandSet::UpdateFilters() {
  if (!(SampleRate >= 1.0)) return false;
  if (Lock != nullptr && !Lock->Lock(false, true)) {
    // The editor holds the bands: this block keeps the filters it has, the next one designs.
    Changed.store(true);
    return false;
  }
  TriedLock held{Lock};
  Design();
  return true;
}

bool PellaryBandSet::NeedsSeparateChannels(const PellaryBand& band) {
  if (!band.Left || !band.Right) return true;
  const PellaryBandDynamics& dynamics = band.Dynamics;
  return std::fabs(dynamics.Depth) >= 1e-4 &&
         (dynamics.LinkGridEnabled || std::fabs(dynamics.LinkChannels - 1.0) >= 1e-10);
}

void PellaryBandSet::Design() {
  PellaryResponseView::UpdateFilters();
  Layer.Lock = Lock;
  LongSectionCount = 0;
  MarkedCounts[0] = MarkedCounts[1] = -1;
  InputMeasurement = false;
  std::uint8_t flags = 0;
  bool separate = false;
  Processors.SampleRate = SampleRate;
  Processors.ChannelCount = ChannelCount;
  Processors.ListenBand = AutoListen || WidthDragged;
  Processors.ListenedBand = EditedBand;
  Processors.FilterCount = 0;
  if (ListenFilterOn) {
    const double frequency = std::min(0.499 * SampleRate, ListenFrequency);
    const double width = Bounded(ListenWidth, 0.0, 1.0);
    ListenFilter.SetStatic(false, FilterKind::BandPass, 0.0, frequency, SampleRate, BandWidthToQ(width), width, 5.0);
    LongSectionCount = 1;
  } else {
    const YOwnedPointerArray<PellaryBand>& bands = Layer.Bands.Bands;
    const std::int32_t count = std::min(BandCount, bands.GetCount());
    std::int32_t first = 0;
    std::int32_t last = count - 1;
    if (IsListeningToBand()) first = last = EditedBand;
    if (Amount > 1e-10f) {
      for (std::int32_t i = first; i <= last && i < count; ++i) {
        for (std::int32_t m = 0; m < 2; ++m) {
          if (BandMarks[m] == i) MarkedCounts[m] = LongSectionCount;
        }
        PellaryBand& band = *bands[i];
        if (band.Enabled && !band.Mute) {
          if (Processors.BuildBand(band, Amount)) flags |= SomeBandDynamic;
          LongSectionCount = Processors.FilterCount;
        }
        if (band.Dynamics.InputMeasurement) InputMeasurement = true;
        if (ChannelCount >= 2 && NeedsSeparateChannels(band)) separate = true;
      }
    }
  }
  Redesigned.store(true);
  SeparateChannels = separate;
  DesignFlags = flags;
}

const YFilterCascade* PellaryBandSet::CascadeFor(std::int32_t filter, std::int32_t channel) const {
  const YFilterCascadeList& cascades = Processors.Filters[filter].Cascades;
  const std::int32_t count = cascades.GetCount();
  if (count == 0) return nullptr;
  return &cascades[std::clamp(channel, 0, count - 1)];
}

void PellaryBandSet::ResetContext(PellaryChannelState& context) {
  ClearContext(context);
  context.FilterStates.Clear();
  context.DetectorStates.Clear();
  context.SideChainHighPassState = context.SideChainLowPassState = YFilterSectionState();
  context.SaturationState = YSaturatorState();
  PrepareContext(context);
}

void PellaryBandSet::PrepareContext(PellaryChannelState& context) {
  const std::int32_t filters = Processors.FilterCount;
  context.FilterStates.SetCount(filters);
  context.DetectorStates.SetCount(std::min(context.DetectorStates.GetCount(), filters), false);
  while (context.DetectorStates.GetCount() < filters) {
    auto made = std::make_unique<PellaryChannelState::DetectorState>();
    context.DetectorStates.Append(made.get());
    made.release();
  }
  ResizeStates(context.ListenStates, ListenFilter.Cascades.GetCount() > 0 ? ListenFilter.Cascades[0].GetCount() : 0);
  for (std::int32_t i = 0; i < filters; ++i) {
    const YFilterCascade* cascade = CascadeFor(i, context.Channel);
    ResizeStates(context.FilterStates[i], cascade != nullptr ? cascade->GetCount() : 0);
    YEqBandFilter& filter = Processors.Filters[i];
    PellaryChannelState::DetectorState& detector = *context.DetectorStates[i];
    if (!filter.Dynamic || i >= Processors.Detectors.GetCount()) continue;
    // The design prepared the detector again; its state follows it, keeping its level.
    Processors.Detectors[i].BindState(detector.follower);
    // A new length starts the line from silence.
    detector.delay.SetLength(filter.DetectorDelay);
    ResizeStates(detector.cascade, filter.DetectorCascade.GetCount());
  }
}

void PellaryBandSet::ResizeStates(PellaryChannelState::SectionStates& states, std::int32_t sections) {
  if (states.GetCount() == sections) return;
  states.SetCount(sections);
  std::fill(states.begin(), states.end(), YFilterSectionState());
}

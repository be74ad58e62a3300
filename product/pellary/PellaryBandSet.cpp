#include "product/pellary/PellaryBandSet.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "dsp/filters/BandWidth.h"
#include "foundation/math/Bounded.h"
#include "foundation/threads/RelaxedAccess.h"
#include "foundation/threads/YLocker.h"
#include "modulation/modulators/YLevelDetector.h"
#include "product/pellary/PellaryBand.h"
#include "product/pellary/PellaryBandType.h"
#include "product/pellary/PellaryChannelState.h"
#include "product/pellary/PellaryDynamicsValues.h"
#include "product/pellary/FilterKind.h"

void PellaryBandSet::SetFormat(std::int32_t channels, double sampleRate) {
  PellaryResponseView::SetFormat(channels, sampleRate);
  if (!(sampleRate >= 1.0)) return;
  YLocker locker(Lock);
  const PellaryLayoutNeeds needs = MeasureNeeds();
  // The format of the last set-up again (the block-size step after the rate step): its room stays.
  const bool sameFormat = Processors.SampleRate == SampleRate && Processors.ChannelCount == ChannelCount &&
                          Reserved.Covers(needs);
  Processors.SampleRate = SampleRate;
  Processors.ChannelCount = ChannelCount;
  if (!sameFormat) {
    // Room for the format's layouts from scratch: the channel count shapes every need.
    Reserved = PellaryLayoutNeeds();
    ReserveFilters(needs);
  }
  Design();
}

PellaryBandSet::TriedBandLock::TriedBandLock(PellaryBandSet& set)
    : lock(set.Lock), held(lock == nullptr || lock->Lock(false, true)) {
  // The editor holds the bands: this block keeps the filters it has, the next one designs.
  if (!held) set.Changed.store(true);
}

PellaryBandSet::TriedBandLock::~TriedBandLock() {
  if (held && lock != nullptr) lock->Unlock(true);
}

bool PellaryBandSet::TryDesign(bool reservedOnly) {
  if (!(SampleRate >= 1.0)) return false;
  const TriedBandLock bands(*this);
  if (!bands) return false;
  // A delay or window without room waits in the memories instead (PrepareMemories).
  if (reservedOnly && !Reserved.CoversFilters(MeasureNeeds())) {
    // The update step adds the storage; until then the filters stay as they are.
    StorageShort.store(true);
    Changed.store(true);
    return false;
  }
  Processors.RoomShort = false;
  Processors.MayGrow = !reservedOnly;
  Design();
  DesignCount.fetch_add(1, std::memory_order_release);
  Processors.MayGrow = true;
  if (Processors.RoomShort) {
    StorageShort.store(true);
    Changed.store(true);
  }
  // Filters short of forms sound as they should: the storage step alone follows.
  if (Processors.FormsShort) StorageShort.store(true);
  return true;
}

namespace {

// The window lengths a detector binds into a state: its mean's and its sliding hold's.
std::int32_t AveragingOf(const YLevelDetector& detector) {
  if (detector.NoAveraging || !detector.TrueRMS) return 0;
  return static_cast<std::int32_t>(std::max(detector.AveragingLength, 1.0));
}

std::int32_t HoldOf(const YLevelDetector& detector) { return detector.SlidingHold ? detector.HoldLength + 1 : 0; }

// Bounds of AveragingOf and HoldOf for a detector prepared from a band's times at the rate.
std::int32_t AveragingFor(double rmsLength, double rate) {
  return static_cast<std::int32_t>(std::ceil(Bounded(rmsLength, 0.0, PellaryLongestDetectorTimes::RMSLength) * rate));
}

std::int32_t HoldFor(double peakHold, double rate) {
  const double samples = Bounded(peakHold, 0.0, PellaryLongestDetectorTimes::PeakHold) * rate;
  return samples > 0.0 ? static_cast<std::int32_t>(std::ceil(samples)) + 1 : 0;
}

// A detector path's memories at rest, in the storage they have.
void RestDetector(PellaryChannelState::DetectorState& detector) {
  YLevelDetector::ResetState(detector.follower);
  detector.follower.Detector = nullptr;
  detector.delay.Clear();
  detector.cascade.Resize(0, false);
}

// The filter kind of the band's type as a host row last set it; a type outside the types reads as
// the nearest.
FilterKind KindOf(const PellaryBand& band) {
  const auto type = static_cast<std::int32_t>(RelaxedLoad(band.Type));
  return KindOfBandType(std::clamp(type, 0, BandTypeCount - 1));
}

// The sections the band's type needs at its order. A host's type row takes effect on the audio
// thread, where the filters cannot grow: a steeper type than any reserved waits in the band's old
// filters for the storage step.
std::int32_t MostSectionsOfItsType(const PellaryBand& band, double sampleRate) {
  return YFilterCascade::MostSections(KindOf(band), band.Order, sampleRate);
}

// The same for its detector's selection.
std::int32_t MostDetectorSections(const PellaryBand& band, double sampleRate) {
  return YFilterCascade::MostSelectiveSections(KindOf(band), band.Order, sampleRate);
}

// Whether the band's filters can run their detectors at its settings: the band on and not muted,
// its dynamics on, a depth other than 0 (the builder scales it, never making 0 anything else) and a
// type with gain.
bool CanDetect(const PellaryBand& band) {
  return RelaxedLoad(band.Enabled) && !band.Mute && band.Dynamics.Enabled &&
         RelaxedLoad(band.ProcessingDepth) != 0.0 && KindCarriesGain(KindOf(band));
}

}  // namespace

PellaryLayoutNeeds PellaryBandSet::MeasureNeeds() const {
  PellaryLayoutNeeds needs;
  const double rate = SampleRate;
  // A cascade for each channel only once some band runs its channels apart; most are linked.
  needs.Cascades = 1;
  const YOwnedPointerArray<PellaryBand>& bands = Layer.Bands.Bands;
  const std::int32_t count = std::min(BandCount, bands.GetCount());
  for (std::int32_t i = 0; i < count; ++i) {
    const PellaryBand& band = *bands[i];
    // Every band counts, enabled or not: switching one on is a change of a continuous kind.
    // A band without harmonic depth builds its fundamental alone; the harmonics' filters are made
    // on the update step once the depth leaves 0 (ReserveStorage), 16 times less held meanwhile.
    std::int32_t filters = 1;
    const std::int32_t harmonics = RelaxedLoad(band.HarmonicsDepth) != 0.0
                                       ? std::clamp(band.HarmonicsMaxCount, 0, PellaryBand::HarmonicCount)
                                       : 0;
    for (std::int32_t h = 0; h < harmonics; ++h) filters += band.HarmonicSwitches[h] ? 1 : 0;
    needs.Filters += filters;
    // The fields a host parameter writes are read relaxed: the host's thread sets them outside the
    // band lock. The band's filters reach every place before their last one.
    needs.Sections.RaiseBefore(needs.Filters, MostSectionsOfItsType(band, rate));
    const PellaryBandDynamics& dynamics = band.Dynamics;
    if (CanDetect(band)) {
      // The times as a host row last set them; a longer one than reserved is a new layout.
      const double delay =
          Bounded(RelaxedLoad(dynamics.DetectorDelay), 0.0, PellaryLongestDetectorTimes::DetectorDelay);
      needs.DetectorSections.RaiseBefore(needs.Filters, MostDetectorSections(band, rate));
      needs.Delay.RaiseBefore(needs.Filters, static_cast<std::int32_t>(delay * rate));
      needs.Averaging.RaiseBefore(needs.Filters, AveragingFor(RelaxedLoad(dynamics.RMSLength), rate));
      needs.Hold.RaiseBefore(needs.Filters, HoldFor(RelaxedLoad(dynamics.PeakHold), rate));
    }
    needs.GridRows = std::max(needs.GridRows, dynamics.LinkGrid.GetCount());
    for (const PellaryBandDynamics::LinkGridRow& row : dynamics.LinkGrid) {
      needs.GridColumns = std::max(needs.GridColumns, row.GetCount());
    }
    // Only a shape that is on needs its curve (an empty one too): most bands have none.
    if (dynamics.GainShapeEnabled) {
      needs.ShapePoints = std::max({needs.ShapePoints, dynamics.GainShape.GetCount(), 1});
    }
    if (YEqBandFilter::RunsChannelsApart(dynamics.LinkGridEnabled, RelaxedLoad(dynamics.LinkChannels))) {
      needs.Cascades = std::max(ChannelCount, 1);
    }
    // Only a detection that is on needs its windows: no factory band has one.
    if (YEqBandFilter::DetectsTransients(RelaxedLoad(dynamics.Transient))) needs.Transients = true;
  }
  // A filter listened to is a band pass.
  needs.Sections.RaiseBefore(needs.Filters, 1);
  return needs;
}

void PellaryBandSet::ReserveFilters(const PellaryLayoutNeeds& needs) {
  Processors.Reserve(needs);
  Reserved.Raise(needs);
}

void PellaryBandSet::ReserveContext(PellaryChannelState& context, const PellaryLayoutNeeds& needs) const {
  const std::int32_t filters = context.FilterStates.GetCount();
  context.FilterStates.SetCount(std::max(filters, needs.Filters), false);
  for (std::int32_t i = 0; i < context.FilterStates.GetCount(); ++i) {
    context.FilterStates[i].Reserve(needs.Sections.At(i));
  }
  context.FilterStates.SetCount(filters, true);
  context.ListenStates.Reserve(1);

  const std::int32_t detectors = context.DetectorStates.GetCount();
  context.DetectorStates.SetCount(std::max(detectors, needs.Filters), false);
  for (std::int32_t i = 0; i < context.DetectorStates.GetCount(); ++i) {
    PellaryChannelState::DetectorState& state = context.DetectorStates[i];
    state.cascade.Reserve(needs.DetectorSections.At(i));
    state.delay.Reserve(needs.Delay.At(i));
    const auto [averaging, hold] = WindowsAt(i, needs);
    // Room only: what the windows hold stays, and storage they have is not made again.
    state.follower.Average.Reserve(averaging);
    state.follower.Maximum.Reserve(hold);
  }
  context.DetectorStates.SetCount(detectors, true);
}

void PellaryBandSet::PrepareContextRoom(const PellaryChannelState& context, const PellaryLayoutNeeds& needs,
                                        PellaryChannelState& room) const {
  const std::int32_t filters = std::max(context.FilterStates.GetBuiltCount(), needs.Filters);
  room.FilterStates.SetCount(filters, false);
  for (std::int32_t i = 0; i < filters; ++i) {
    const bool built = i < context.FilterStates.GetBuiltCount();
    const std::int32_t sections = needs.Sections.At(i);
    if (!built || context.FilterStates.GetBuilt(i).GetCapacity() < sections) room.FilterStates[i].Reserve(sections);
  }
  if (context.ListenStates.GetCapacity() < 1) room.ListenStates.Reserve(1);

  const std::int32_t detectors = std::max(context.DetectorStates.GetBuiltCount(), needs.Filters);
  room.DetectorStates.SetCount(detectors, false);
  for (std::int32_t i = 0; i < detectors; ++i) {
    PellaryChannelState::DetectorState& roomy = room.DetectorStates[i];
    const bool built = i < context.DetectorStates.GetBuiltCount();
    const PellaryChannelState::DetectorState* own = built ? &context.DetectorStates.GetBuilt(i) : nullptr;
    const std::int32_t sections = needs.DetectorSections.At(i);
    const std::int32_t delay = needs.Delay.At(i);
    if (own == nullptr || own->cascade.GetCapacity() < sections) roomy.cascade.Reserve(sections);
    if (own == nullptr || own->delay.GetCapacity() < delay) roomy.delay.Reserve(delay);
    const DetectorWindows windows = WindowsAt(i, needs);
    if (windows.averaging > (own != nullptr ? own->follower.Average.GetCapacity() : 0)) {
      roomy.follower.Average.Reserve(windows.averaging);
    }
    if (windows.hold > (own != nullptr ? own->follower.Maximum.GetCapacity() : 0)) {
      roomy.follower.Maximum.Reserve(windows.hold);
    }
  }
}

void PellaryBandSet::TakeContextRoom(PellaryChannelState& context, PellaryChannelState& room) {
  const std::int32_t filters = std::min(context.FilterStates.GetBuiltCount(), room.FilterStates.GetBuiltCount());
  for (std::int32_t i = 0; i < filters; ++i) context.FilterStates.GetBuilt(i).TakeStorage(room.FilterStates.GetBuilt(i));
  context.FilterStates.TakeObjectsBeyond(room.FilterStates);
  context.ListenStates.TakeStorage(room.ListenStates);

  const std::int32_t detectors = std::min(context.DetectorStates.GetBuiltCount(), room.DetectorStates.GetBuiltCount());
  for (std::int32_t i = 0; i < detectors; ++i) {
    PellaryChannelState::DetectorState& own = context.DetectorStates.GetBuilt(i);
    PellaryChannelState::DetectorState& roomy = room.DetectorStates.GetBuilt(i);
    own.cascade.TakeStorage(roomy.cascade);
    own.delay.TakeStorage(roomy.delay);
    own.follower.Average.TakeStorage(roomy.follower.Average);
    own.follower.Maximum.TakeStorage(roomy.follower.Maximum);
  }
  context.DetectorStates.TakeObjectsBeyond(room.DetectorStates);
}

PellaryBandSet::DetectorWindows PellaryBandSet::WindowsAt(std::int32_t i, const PellaryLayoutNeeds& needs) const {
  DetectorWindows windows{needs.Averaging.At(i), needs.Hold.At(i)};
  // A host may have lengthened the band's times since the needs were measured.
  if (i < Processors.FilterCount && Processors.Filters[i].Dynamic && i < Processors.Detectors.GetCount()) {
    windows.averaging = std::max(windows.averaging, AveragingOf(Processors.Detectors[i]));
    windows.hold = std::max(windows.hold, HoldOf(Processors.Detectors[i]));
  }
  return windows;
}

bool PellaryBandSet::NeedsSeparateChannels(const PellaryBand& band) {
  if (!band.Left || !band.Right) return true;
  const PellaryBandDynamics& dynamics = band.Dynamics;
  return std::fabs(RelaxedLoad(dynamics.Depth)) >= 1e-4 &&
         (dynamics.LinkGridEnabled || std::fabs(RelaxedLoad(dynamics.LinkChannels) - 1.0) >= 1e-10);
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
  Processors.FormsShort = false;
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
        if (RelaxedLoad(band.Enabled) && !band.Mute) {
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
  // Read by the update step on the GUI thread.
  RelaxedStore(DesignFlags, flags);
}

const YFilterCascade* PellaryBandSet::CascadeFor(std::int32_t filter, std::int32_t channel) const {
  const YFilterCascadeList& cascades = Processors.Filters[filter].Cascades;
  const std::int32_t count = cascades.GetCount();
  if (count == 0) return nullptr;
  return &cascades[std::clamp(channel, 0, count - 1)];
}

void PellaryBandSet::ResetContext(PellaryChannelState& context) {
  ClearContext(context);
  // Every record built goes back to rest in the storage it has: each set-up reserves that storage
  // again at once, and freeing it only to make it again was most of what a set-up took.
  const std::int32_t filters = context.FilterStates.GetBuiltCount();
  context.FilterStates.SetCount(filters, false);
  for (std::int32_t i = 0; i < filters; ++i) context.FilterStates[i].Resize(0, false);
  context.FilterStates.SetCount(0, true);
  const std::int32_t detectors = context.DetectorStates.GetBuiltCount();
  context.DetectorStates.SetCount(detectors, false);
  for (std::int32_t i = 0; i < detectors; ++i) {
    // The preparation below rests the memories of every filter with a band again (they belong to
    // none now), and a rest clears lines and windows of up to seconds: only the others rest here.
    if (i >= Processors.FilterCount || Processors.Filters[i].Band == nullptr) RestDetector(context.DetectorStates[i]);
    context.DetectorStates[i].band = nullptr;
  }
  context.DetectorStates.SetCount(0, true);
  context.ListenStates.Resize(0, false);
  context.SideChainHighPassState = context.SideChainLowPassState = YFilterSectionState();
  context.SaturationState = YSaturatorState();
  PrepareMemories(context, true);
}

void PellaryBandSet::FollowFilters(PellaryChannelState& context, std::int32_t held) const {
  const std::int32_t built = std::min(context.FilterStates.GetBuiltCount(), context.DetectorStates.GetBuiltCount());
  for (std::int32_t i = 0; i < held; ++i) {
    const YEqBandFilter& filter = Processors.Filters[i];
    PellaryChannelState::DetectorState& detector = context.DetectorStates[i];
    if (detector.band == filter.Band && detector.harmonic == filter.Harmonic) continue;
    context.FilterStates[i].Resize(0, false);
    RestDetector(detector);
    detector.band = filter.Band;
    detector.harmonic = filter.Harmonic;
  }
  // Memories out of use belong to no filter: one that takes them again starts at rest.
  for (std::int32_t k = held; k < built; ++k) context.DetectorStates.GetBuilt(k).band = nullptr;
}

bool PellaryBandSet::PrepareMemories(PellaryChannelState& context, bool mayGrow) {
  const std::int32_t filters = Processors.FilterCount;
  std::int32_t held = filters;
  if (!mayGrow) {
    held = std::min({filters, context.FilterStates.GetBuiltCount(), context.DetectorStates.GetBuiltCount()});
  }
  bool complete = held == filters;
  context.FilterStates.SetCount(held, true);
  context.DetectorStates.SetCount(held, true);
  FollowFilters(context, held);
  const std::int32_t listen = ListenFilter.Cascades.GetCount() > 0 ? ListenFilter.Cascades[0].GetCount() : 0;
  complete = context.ListenStates.Resize(listen, mayGrow) && complete;
  for (std::int32_t i = 0; i < held; ++i) {
    const YFilterCascade* cascade = CascadeFor(i, context.Channel);
    complete = context.FilterStates[i].Resize(cascade != nullptr ? cascade->GetCount() : 0, mayGrow) && complete;
    YEqBandFilter& filter = Processors.Filters[i];
    PellaryChannelState::DetectorState& detector = context.DetectorStates[i];
    if (!filter.Dynamic || i >= Processors.Detectors.GetCount()) continue;
    YLevelDetector& levels = Processors.Detectors[i];
    const std::int32_t averaging = AveragingOf(levels);
    const std::int32_t hold = HoldOf(levels);
    const YLevelDetectorState& follower = detector.follower;
    if (mayGrow || (averaging <= follower.Average.GetCapacity() && hold <= follower.Maximum.GetCapacity())) {
      // The design prepared the detector again; its state follows it, keeping its level.
      levels.BindState(detector.follower);
    } else {
      complete = false;
    }
    if (mayGrow || filter.DetectorDelay <= detector.delay.GetCapacity()) {
      // A new length starts the line from silence.
      detector.delay.SetLengthSilenced(filter.DetectorDelay);
    } else {
      complete = false;
    }
    complete = detector.cascade.Resize(filter.DetectorCascade.GetCount(), mayGrow) && complete;
  }
  return complete;
}

#include "product/pellary/PellaryBandFilterSet.h"

#include <algorithm>
#include <cmath>

#include "dsp/filters/BandWidth.h"
#include "foundation/math/Bounded.h"
#include "foundation/threads/RelaxedAccess.h"
#include "product/pellary/PellaryBand.h"
#include "product/pellary/PellaryBandType.h"

namespace {

constexpr double Ln2Over12 = 0.057762265046662105;  // a semitone is e^(s × this)

// A band that tracks level needs a settling time of about one period of the lowest frequency it
// acts on; shelves below the band act an octave lower than their frequency.
double AutomaticAttack(PellaryBandType type, double frequency) {
  const bool lowSided = type == PellaryBandType::LowShelfHO || type == PellaryBandType::LowShelf ||
                        type == PellaryBandType::LowSlope;
  return 1.0 / std::clamp(lowSided ? frequency / 2.0 : frequency, 40.0, 1000.0);
}

// New detectors start prepared at the rate.
void PrepareAtRate(YBandDetectorList& detectors, std::int32_t from, std::int32_t to, double rate) {
  YLevelDetectorSettings settings;
  settings.SampleRate = rate;
  for (std::int32_t i = from; i < to; ++i) detectors[i].Prepare(settings);
}

}  // namespace

double PellaryBandFilterSet::InterpretGain(double gain, float dryWet) const {
  const double c = NonlinearGain;
  if (c == 0.0) return gain * dryWet;
  const double x = std::fabs(gain) / 24.0;
  const double y = 24.0 * ((1.0 - c) * x + c * x * x * x * x);
  return std::copysign(y, gain) * dryWet;
}

void PellaryBandFilterSet::Reserve(const PellaryLayoutNeeds& needs) {
  const std::int32_t filters = Filters.GetCount();
  Filters.SetCount(std::max({filters, Filters.GetBuiltCount(), needs.Filters}), false);
  for (std::int32_t i = 0; i < Filters.GetCount(); ++i) Filters[i].Reserve(needs, i, SampleRate);
  Filters.SetCount(filters, true);

  const std::int32_t detectors = Detectors.GetCount();
  const std::int32_t built = Detectors.GetBuiltCount();
  if (needs.Filters > built) {
    Detectors.SetCount(needs.Filters, false);
    PrepareAtRate(Detectors, built, needs.Filters, SampleRate);
    Detectors.SetCount(detectors, true);
  }

  // The count the design compares the tables with.
  if (GainTables.GetCount() < needs.Filters ||
      (GainTables.GetCount() > 0 && GainTables[0].GetCount() != ChannelCount)) {
    GainTables.SetCount(std::max(GainTables.GetCount(), needs.Filters), ChannelCount);
  }
}

void PellaryBandFilterSet::PrepareRoom(const PellaryLayoutNeeds& needs, bool recordsShort,
                                       PellaryBandFilterSet& room) const {
  room.SampleRate = SampleRate;
  room.ChannelCount = ChannelCount;
  // Blocks read the records in use: their storage is made anew, every record whole, in the room.
  if (recordsShort || FormsShort) {
    const std::int32_t built = std::max(Filters.GetBuiltCount(), needs.Filters);
    room.Filters.SetCount(built, false);
    for (std::int32_t i = 0; i < built; ++i) {
      YEqBandFilter& roomy = room.Filters[i];
      roomy.Reserve(needs, i, SampleRate);
      // The next design puts the same bands in the same records while they stay as they are.
      if (i < FilterCount) {
        roomy.FormSections = Filters.GetBuilt(i).FormSections;
        roomy.KeepForms();
      }
    }
    room.Filters.SetCount(Filters.GetCount(), true);
  }
  const std::int32_t detectors = Detectors.GetBuiltCount();
  if (needs.Filters > detectors) {
    // Only those beyond the built ones join; the first ones stand in for them.
    room.Detectors.SetCount(needs.Filters, false);
    PrepareAtRate(room.Detectors, detectors, needs.Filters, SampleRate);
  }
  if (GainTables.GetCount() < needs.Filters ||
      (GainTables.GetCount() > 0 && GainTables[0].GetCount() != ChannelCount)) {
    room.GainTables.SetCount(std::max(GainTables.GetCount(), needs.Filters), ChannelCount);
  }
}

bool PellaryBandFilterSet::SwapFilters(PellaryBandFilterSet& room) noexcept {
  if (room.Filters.GetBuiltCount() == 0) return false;
  Filters.Swap(room.Filters);
  const std::int32_t kept = std::min(Filters.GetCount(), room.Filters.GetCount());
  // The running detectors keep their history, unless only the new record has windows.
  for (std::int32_t i = 0; i < kept; ++i) {
    YTransientDetector& made = Filters[i].Transient;
    YTransientDetector& running = room.Filters[i].Transient;
    const double time = YEqBandFilter::TransientTime;
    if (running.HasWindows(SampleRate, time) || !made.HasWindows(SampleRate, time)) made.Swap(running);
  }
  return true;
}

void PellaryBandFilterSet::TakeRoom(PellaryBandFilterSet& room) {
  SwapFilters(room);
  Detectors.TakeObjectsBeyond(room.Detectors);
  if (room.GainTables.GetCount() > 0) {
    // The tables carry the filters' current gains on.
    const std::int32_t tables = std::min(GainTables.GetCount(), room.GainTables.GetCount());
    for (std::int32_t i = 0; i < tables; ++i) {
      const std::int32_t values = std::min(GainTables[i].GetCount(), room.GainTables[i].GetCount());
      std::copy(GainTables[i].GetItems(), GainTables[i].GetItems() + values, room.GainTables[i].GetItems());
    }
    GainTables.Swap(room.GainTables);
  }
}

void PellaryBandFilterSet::KeepForms(YEqBandFilter& filter) {
  if (MayGrow) {
    filter.KeepForms();
  } else if (!filter.FormsCover()) {
    FormsShort = true;
  }
}

bool PellaryBandFilterSet::BuildBand(PellaryBand& band, float dryWet) {
  // The fields a host parameter writes are read relaxed: the host's thread sets them outside the
  // band lock, while this runs on the audio thread.
  PellaryBandDynamics& dynamics = band.Dynamics;
  double gain = InterpretGain(RelaxedLoad(band.ProcessingGain), dryWet);
  double depth = dynamics.Enabled ? InterpretGain(RelaxedLoad(band.ProcessingDepth), dryWet) : 0.0;
  const PellaryBandType type = RelaxedLoad(band.Type);
  const auto typeIndex = static_cast<std::int32_t>(type);
  const FilterKind kind = KindOfBandType(typeIndex);
  const bool gainKind = KindCarriesGain(kind);
  const bool dynamic = std::fabs(depth) >= 1e-10;
  const bool listening = IsListening();
  if (gainKind && std::fabs(gain) < 1e-10 && !dynamic && !listening) return false;
  // Without MayGrow, a value that a host wrote after the design measured the bands (a type, the
  // harmonics' depth) may ask for more than the records hold: the band builds no more filters this
  // time, and the design says the storage is short.
  const std::int32_t sections = YFilterCascade::MostSections(kind, band.Order, SampleRate);
  // A band listened to copies its cascade into the detector's.
  const std::int32_t detectorSections =
      listening ? sections : YFilterCascade::MostSelectiveSections(kind, band.Order, SampleRate);
  const std::int32_t cascades =
      YEqBandFilter::RunsChannelsApart(dynamics.LinkGridEnabled, RelaxedLoad(dynamics.LinkChannels)) ? ChannelCount : 1;
  // Read at each filter: a harmonic's depth is its own. Only a filter that detects (as SetDynamic
  // decides) or is listened to designs its detector cascade.
  const auto hasRoom = [&] {
    if (MayGrow) return true;
    const bool detects = listening || (gainKind && std::fabs(depth) >= 1e-4);
    if (FilterCount < Filters.GetBuiltCount() &&
        (!detects || detectorSections <= Filters.GetBuilt(FilterCount).DetectorCascade.GetSectionCapacity()) &&
        Filters.GetBuilt(FilterCount).Cascades.HoldsSections(cascades, sections)) {
      return true;
    }
    RoomShort = true;
    return false;
  };

  const double rate = SampleRate;
  double frequency = std::pow(10.0, RelaxedLoad(band.ProcessingFrequency)) * FrequencyFactor;
  // A width from a host or a file outside [0, 1] designs the nearest one.
  const double width = Bounded(RelaxedLoad(band.ProcessingWidth), 0.0, 1.0);
  dynamics.Band = &band;
  const double q = BandWidthToQ(width);
  frequency = Bounded(frequency, 20.0, rate / 2.0 - 1.0);

  YLevelDetectorSettings settings;
  bool result = false;
  if (gainKind) {
    result = dynamic;
    settings.SampleRate = rate;
    settings.RMSLength = RelaxedLoad(dynamics.RMSLength);
    settings.PeakHold = RelaxedLoad(dynamics.PeakHold);
    settings.Attack = RelaxedLoad(dynamics.Attack);
    if (std::fabs(settings.Attack) < 1e-10) settings.Attack = AutomaticAttack(type, frequency);
    settings.Release = RelaxedLoad(dynamics.Release);
    if (std::fabs(settings.Release) < 1e-10) {
      settings.Release = 5.0 * std::max(settings.Attack, 0.001);
      settings.Threshold = 0.0;
      settings.ReleaseTimeMode = YLevelDetectorSettings::Opto;
    }
  }

  if (listening) {
    if (!hasRoom()) return false;
    Filters.SetCount(FilterCount + 1, true);
    Filters[FilterCount].SetListen(dynamics, typeIndex, gain, frequency, rate, q, width, band.Order);
    Filters[FilterCount].Harmonic = -1;
    KeepForms(Filters[FilterCount]);
    ++FilterCount;
    return result;
  }

  const std::int32_t harmonics = std::clamp(band.HarmonicsMaxCount, 0, PellaryBand::HarmonicCount);
  // A gainless band's series runs on a token gain, so that the stop test below follows the
  // harmonics' depth factor instead of ending the series at once.
  if (!gainKind) gain = 0.01;
  YEqBandFilterDesign design;
  design.TypeIndex = typeIndex;
  design.ChannelCount = ChannelCount;
  design.SampleRate = rate;
  design.Order = band.Order;
  design.ChannelFlags[0] = band.Left;
  design.ChannelFlags[1] = band.Right;
  design.Frequency = design.DetectorFrequency = frequency;
  design.Q = design.DetectorQ = q;
  design.Width = design.DetectorWidth = width;
  design.MayGrow = MayGrow;
  const double semitones = RelaxedLoad(band.HarmonicsSemitones);
  const double harmonicsDepth = RelaxedLoad(band.HarmonicsDepth);
  const bool octaves = std::fabs(semitones - 12.0) < 1e-10;
  for (std::int32_t i = 0; i <= harmonics; ++i) {
    if (i == 0 || band.HarmonicSwitches[i - 1]) {
      if (!hasRoom()) break;
      Filters.SetCount(FilterCount + 1, true);
      if (GainTables.GetCount() <= FilterCount || GainTables[0].GetCount() != ChannelCount) {
        GainTables.SetCount(FilterCount + 1, ChannelCount);
        for (YAlignedArray<double, 2>& table : GainTables) std::fill(table.begin(), table.end(), 0.0);
      }
      design.Gain = gain;
      design.Depth = depth;
      if (GainTablesValid) {
        design.GainTable = GainTables[FilterCount].GetItems();
        design.DesignGain = design.GainTable[0];
      } else {
        design.GainTable = nullptr;
        design.DesignGain = gain;
      }
      YEqBandFilter& filter = Filters[FilterCount];
      if (dynamics.GainShapeEnabled && !filter.GainShapeCurve) {
        // Records made before any shape was on: a block builds the band without its shape until
        // the storage step gives it records with the curve.
        if (MayGrow) {
          filter.MakeGainShapeCurve();
        } else {
          FormsShort = true;
        }
      }
      filter.SetDynamic(dynamics, design);
      if (filter.Dynamic && !filter.TransientOn && YEqBandFilter::DetectsTransients(filter.TransientAmount)) {
        RoomShort = true;
      }
      filter.Harmonic = i;
      KeepForms(filter);
      if (gainKind) {
        Detectors.SetCount(FilterCount + 1, true);
        Detectors[FilterCount].Prepare(settings);
      }
      ++FilterCount;
    }

    gain *= harmonicsDepth;
    depth *= harmonicsDepth;
    // Written so that a factor that is not a number ends the series too.
    if (!(std::fabs(gain) >= 0.001 || std::fabs(depth) >= 0.001)) break;
    if (band.HarmonicsLinear) {
      const double ratio = octaves ? i + 2.0 : std::pow(i + 2.0, 0.5 * std::exp(semitones * Ln2Over12));
      design.Frequency = frequency * ratio;
      const double nextQ = design.Q - 0.1 * design.Q + 2.0;
      design.Width = std::max(design.Width * design.Q / nextQ, 0.0);
      design.Q = nextQ;
    } else {
      design.Frequency *= octaves ? 2.0 : std::exp(semitones * Ln2Over12);
    }
    if (!(design.Frequency < rate / 2.0)) break;
    if (!dynamics.HarmonicsByFundamental) {
      design.DetectorFrequency = design.Frequency;
      design.DetectorQ = design.Q;
      design.DetectorWidth = design.Width;
    }
  }
  return result;
}

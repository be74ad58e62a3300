/*
 * Gives each band of a response view a set of host parameters that write straight into the band's
 * fields. Create makes the sets with their ranges, names, versions and flags, Bind then points set
 * i at band i, and AddHostRows registers the parameters with the plugin, one group per set. The
 * index order of GetParameter ties these steps together, since versions, scheduling and row order
 * all follow it. The width parameter also looks at its band's type to choose between Q and
 * percent.
 */
#include "product/pellary/PellaryBandParameters.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <type_traits>

#include "foundation/math/LogFrequencyRange.h"
#include "foundation/text/ValueTexts.h"
#include "foundation/text/YFormatter.h"
#include "foundation/threads/RelaxedAccess.h"
#include "plugin/parameters/YFormattedParameterMembers.h"
#include "product/pellary/PellaryBand.h"
#include "product/pellary/PellaryBandType.h"
#include "product/pellary/PellaryResponseView.h"

namespace {

constexpr double MinX = kLogFrequencyLow;
constexpr double MaxX = kLogFrequencyHigh;

// The band's type as the list parameter reads it: its int32 view.
static_assert(std::is_same_v<std::underlying_type_t<PellaryBandType>, std::int32_t>);

const char* const* BandTypeNames() { return pellary_band_types::kKeywords.words; }

// The scheduling a parameter's host changes get.
enum class HostChanges { Scheduled, AtOnce };

// The two flags are written together as opposites, so a parameter is either scheduled or stepped,
// never both.
void SetScheduling(YParameter& parameter, HostChanges changes) {
  parameter.SetFlags(YParameterBase::ShortSubBlocks, changes == HostChanges::Scheduled);
  parameter.SetFlags(YParameterBase::Stepped, changes == HostChanges::AtOnce);
}

// A new range: the steps follow it, the default becomes the value.
template <class Parameter>
void SetRange(Parameter& parameter, double min, double max, double value) {
  parameter.Value.Min = min;
  parameter.Value.Max = max;
  parameter.Value.Default = value;
  parameter.Value.Put(value);
  parameter.Value.UpdateSteps();
}

// stored is the field that holds the parameter's value, applied the one the processing reads. A
// pointer is written only when it differs, so binding again to the same band changes nothing.
template <class Parameter>
void Point(Parameter& parameter, double& stored, double& applied) {
  if (parameter.Value.Target != &stored) parameter.Value.Target = &stored;
  if (parameter.Applied != &applied) parameter.Applied = &applied;
}

// For a field without a separate processing copy: one address serves as both.
template <class Parameter>
void Point(Parameter& parameter, double& field) {
  Point(parameter, field, field);
}

}  // namespace

// Chooses the notation of the width for both directions, so that a text is parsed the way it was
// shown. The type is read at each call, so the notation changes with the band's type; without a
// band it is Q.
bool PellaryBandQValue::ShowsPercent(const PellaryBand* band) {
  if (band == nullptr) return false;
  // A host set writes the type on another thread.
  switch (RelaxedLoad(band->Type)) {
    case PellaryBandType::BandShelfHO:
    case PellaryBandType::BandShelfOrderHO:
    case PellaryBandType::LowShelfHO:
    case PellaryBandType::HighShelfHO:
      return true;
    default:
      return false;
  }
}

YString PellaryBandQValue::TextOf(double value) const {
  return ShowsPercent(Band) ? PercentToText(value) : QText(value);
}

double PellaryBandQValue::ParseWidth(const YString& text) const {
  if (!ShowsPercent(Band)) return ParseQ(text);
  const double width = StringToDouble(text) * 0.01;
  // A number read as 45 gives 0.45, and 150 gives 1.5, clamped to 1. The finite test is needed
  // because clamp lets a NaN through; an infinity also ends as 0, not as 1.
  return std::isfinite(width) ? std::clamp(width, 0.0, 1.0) : 0.0;
}

double PellaryBandQValue::ParseNormalized(const YString& text) const { return ToNormalized(ParseWidth(text)); }

// No text is refused: ParseWidth has a value for each one, so the result is true even for text
// without a number.
bool PellaryBandQValue::ParseFormatted(const YString& text, double& value) const {
  value = ParseWidth(text);
  return true;
}

template class YFormattedParameterOf<PellaryBandQValue>;

PellaryBandParameterSet::PellaryBandParameterSet() {
  // The ranges and defaults that the constructors do not give.
  harmonics.Value.Min = -1.0;
  // The steps depend on the range and are recomputed for the new minimum. A negative depth makes
  // the gain change sign from one harmonic to the next, because BuildBand multiplies by it at each
  // step.
  harmonics.Value.UpdateSteps();
  semitones.Value.Format = "{0.2}";
  attack.Value.BottomText = "Auto";
  release.Value.BottomText = "Auto";
  linkChannels.Value.Default = 1.0;
  type.Value.SetItems(BandTypeNames(), BandTypeCount);
}

// Index 0 is the set itself, which is the band's enable switch. Create picks versions, scheduling
// and one host name by these numbers, so inserting or moving an entry means changing the numbers
// there too.
YParameter& PellaryBandParameterSet::GetParameter(std::int32_t index) {
  YParameter* const members[Count] = {this,      &frequency,  &gain,      &q,         &type,         &harmonics,
                                      &semitones, &dynamics,  &attack,    &release,   &rmsLength,    &peakHold,
                                      &threshold, &levelGain, &linkChannels, &detectorDelay, &transient};
  // An index outside the table gives the nearest end: -1 the enable switch, Count the last
  // parameter.
  return *members[std::clamp(index, 0, Count - 1)];
}

// The set and each of its member parameters hold the link separately, so a new member has to be
// added here as well.
void PellaryBandParameterSet::SetBandSet(YBandSetLink* link) {
  BandSet = link;
  frequency.BandSet = gain.BandSet = q.BandSet = type.BandSet = harmonics.BandSet = link;
  semitones.BandSet = dynamics.BandSet = attack.BandSet = release.BandSet = rmsLength.BandSet = link;
  peakHold.BandSet = threshold.BandSet = levelGain.BandSet = linkChannels.BandSet = link;
  detectorDelay.BandSet = transient.BandSet = link;
}

// The addresses point into the band and last only as long as it does. PellaryBandList::Store
// replaces the bands when loading, so the sets must be bound again after it; StoreKeepingCount
// keeps the bands and with them the addresses.
void PellaryBandParameterSet::Bind(PellaryBand& band) {
  if (Target != &band.Enabled) Target = &band.Enabled;
  // Frequency, gain, width and dynamics depth have two fields each: the edited value and the
  // processing value from which BuildBand designs the filters.
  Point(frequency, band.X, band.ProcessingFrequency);
  Point(gain, band.Y, band.ProcessingGain);
  Point(q, band.Width, band.ProcessingWidth);
  q.Value.Band = &band;
  auto* typeIndex = reinterpret_cast<std::int32_t*>(&band.Type);
  if (type.Value.Target != typeIndex) type.Value.Target = typeIndex;
  Point(harmonics, band.HarmonicsDepth);
  Point(semitones, band.HarmonicsSemitones);
  PellaryBandDynamics& dynamicsBlock = band.Dynamics;
  Point(dynamics, dynamicsBlock.Depth, band.ProcessingDepth);
  Point(attack, dynamicsBlock.Attack);
  Point(release, dynamicsBlock.Release);
  Point(rmsLength, dynamicsBlock.RMSLength);
  Point(peakHold, dynamicsBlock.PeakHold);
  Point(threshold, dynamicsBlock.Threshold);
  Point(levelGain, dynamicsBlock.LevelGain);
  Point(linkChannels, dynamicsBlock.LinkChannels);
  Point(detectorDelay, dynamicsBlock.DetectorDelay);
  Point(transient, dynamicsBlock.Transient);
}

// Called in the destructor's body, while the sets and the other members still exist.
PellaryBandParameters::~PellaryBandParameters() { NotifyDestroyed(); }

void PellaryBandParameters::Create(PellaryResponseView& view, YBandSetLink* link, const YString& prefix) {
  View = &view;
  if (!prefix.IsEmpty()) Prefix = prefix;
  const std::int32_t s0 = Version;
  // The two groups with a stamp of their own never get a version below the common one: with
  // Version 3 and RmsStamp 2, s1 is 3.
  const std::int32_t s1 = std::max(s0, RmsStamp);
  const std::int32_t s2 = std::max(s0, TransientStamp);
  // A repeated call destroys the earlier sets, and AddHostRows hands out addresses of their
  // parameters, so it has to come after the last Create.
  Sets.Clear();
  const std::int32_t bands = view.BandCount;
  for (std::int32_t n = 1; n <= bands; ++n) {
    YString suffix(" ");
    suffix.Append(FormatInteger(n, 10, 0, u' '));
    auto set = std::make_unique<PellaryBandParameterSet>();
    set->SetBandSet(link);
    PellaryBandParameterSet& s = *set;
    // Spreads the default frequencies evenly over the logarithmic range, clear of both ends: three
    // bands start at 1/4, 1/2 and 3/4 of it.
    SetRange(s.frequency, MinX, MaxX, MinX + (MaxX - MinX) * n / (bands + 1));

    const auto name = [&](const char* kind) {
      YString text = YString::Literal(kind);
      text.Append(suffix);
      return text;
    };
    const YString none("~");
    const YString help;
    s.SetupBoolParameter(nullptr, name("Enable"), none, help, true, 0, false);
    s.type.SetupEnumParameter(nullptr, name("Type"), none, help, 0);
    const auto continuous = [&](auto& parameter, const char* kind) {
      parameter.SetupContinuousParameter(nullptr, name(kind), none, help);
    };
    continuous(s.frequency, "Frequency");
    continuous(s.gain, "Gain");
    continuous(s.q, "Q");
    continuous(s.harmonics, "Harmonics");
    continuous(s.semitones, "Harmonics semitones");
    continuous(s.dynamics, "Dynamics");
    continuous(s.attack, "Attack");
    continuous(s.release, "Release");
    continuous(s.rmsLength, "RMS Length");
    continuous(s.peakHold, "Peak hold");
    continuous(s.threshold, "Threshold");
    continuous(s.levelGain, "Level gain");
    continuous(s.linkChannels, "Link channels");
    continuous(s.detectorDelay, "Detector delay");
    continuous(s.transient, "Transient");

    for (std::int32_t i = 0; i < PellaryBandParameterSet::Count; ++i) {
      YParameter& parameter = s.GetParameter(i);
      // The kind text alone.
      YString alternate(parameter.Name);
      // Cuts by the suffix's length, which grows with the band number: "Gain 12" loses three
      // characters, "Gain 3" two.
      alternate = alternate.Mid(0, alternate.GetLength() - suffix.GetLength());
      parameter.HostName = i == 6 ? YString("Semitones") : alternate;
      // RMS length, peak hold, level gain, link channels and detector delay (10, 11, 13, 14, 15)
      // take s1 and transient (16) takes s2; threshold (12) stays with the rest at s0.
      parameter.Version = i >= 10 && i <= 15 && i != 12 ? s1 : (i == 16 ? s2 : s0);
      // Only the four the filters are built from are ramped.
      SetScheduling(parameter, i == 1 || i == 2 || i == 3 || i == 7 ? HostChanges::Scheduled : HostChanges::AtOnce);
      parameter.SetFlags(YParameterBase::Counted, HostFlag);
    }
    s.rmsLength.ContinuousFlags |= 0x01;
    s.peakHold.ContinuousFlags |= 0x01;
    s.detectorDelay.ContinuousFlags |= 0x01;
    s.threshold.ContinuousFlags |= 0x01;
    s.levelGain.ContinuousFlags |= 0x01;
    s.linkChannels.ContinuousFlags |= 0x01;
    // The set is released only after the list has taken it, so a throw from Append does not leak
    // it.
    Sets.Append(set.get());
    set.release();
  }
}

void PellaryBandParameters::Bind() {
  if (View == nullptr) return;
  PellaryBandList& list = View->GetBandList();
  // Stops at the shorter of the two lists, so sets beyond the last band keep the addresses they
  // had.
  const std::int32_t count = std::min(Sets.GetCount(), list.Bands.GetCount());
  for (std::int32_t i = 0; i < count; ++i) Sets[i]->Bind(*list.Bands[i]);
}

void PellaryBandParameters::AddHostRows(YAudioPluginBase& plugin) {
  Registered = true;
  for (std::int32_t i = 0; i < Sets.GetCount(); ++i) {
    YString group("EQ ");
    // Groups count from 1 like the parameter names, so set 0, whose gain is "Gain 1", goes under
    // "EQ 1".
    group.Append(FormatInteger(i + 1, 10, 0, u' '));
    if (!Prefix.IsEmpty()) group = YString::AppendWithDash(Prefix, group);
    for (std::int32_t k = 0; k < PellaryBandParameterSet::Count; ++k) {
      plugin.AddParameterRow(&Sets[i]->GetParameter(k), group);
    }
  }
}

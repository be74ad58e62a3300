// The modulator's host rows. Their order and versions are a contract with hosts and stored
// automation: rows are only ever added at the end of a group's list, never moved.

#include <algorithm>

#include "foundation/text/YFormatter.h"
#include "modulation/modulators/YLFO.h"
#include "modulation/parameters/RegisterParameterForHost.h"
#include "plugin/base/YAudioPlugin.h"
#include "plugin/multiparameters/YMultiParameterTargetProxies.h"

YParameter* YLFO::GetHostParameter(std::int32_t index) const {
  return index >= 0 && index < GetHostParameterCount() ? hostRows[static_cast<std::size_t>(index)].parameter : nullptr;
}

YString YLFO::GetHostParameterGroup(std::int32_t index) const {
  return index >= 0 && index < GetHostParameterCount() ? hostRows[static_cast<std::size_t>(index)].group : YString();
}

void YLFO::RegisterParameters() {
  hostRows.clear();
  const std::int32_t c = VersionBase;
  YString name("Mod ");
  name.Append(FormatInteger(Index + 1, 10, 0, u' '));
  const YString root = YString::AppendWithDash(YString("Modulators"), name);
  const auto group = [&root](const YString& mode) { return YString::AppendWithDash(root, mode); };
  const auto set = [&](YParameter& p, std::int32_t version, const YString& where) {
    p.Version = version;
    hostRows.push_back(HostRow{&p, where});
  };
  // Raising never lowers a version the parameter has already.
  const auto raise = [&](YParameter& p, std::int32_t version, const YString& where) {
    if (version >= p.Version) p.Version = version;
    hostRows.push_back(HostRow{&p, where});
  };
  const auto atLeast = [c](std::int32_t k) { return std::max(c, k); };

  set(Enabled, c, root);
  if (RangeParameters) {
    for (std::int32_t t = 0; t < YMultiParameterTargetProxies::kTargets; ++t) {
      for (std::int32_t selector = 0; selector < 3; ++selector) {
        const std::int32_t version = t > 0 ? atLeast(71) : selector == 1 ? atLeast(3) : c;
        set(RangeParameters->Proxies[t][selector], version, root);
      }
    }
  }
  raise(Frequency, c, root);
  raise(Sync.Enabled, atLeast(110000), root);
  raise(Sync.Length, atLeast(75), root);
  raise(Sync.Type, atLeast(75), root);
  raise(Sync.Phase, atLeast(75), root);
  set(Sync.Count, atLeast(100200), root);
  raise(MIDIResetParameter, 120000, root);
  // The shape parameters under "Shape" and their section texts; the point sections only where the
  // plug-in's options ask for them.
  const YString shape = group(YString("Shape"));
  YGeneratorParameterBuilder& shapes = *ShapeParameters;
  const auto graphs = YGeneratorParameterBuilder::RegistersGraphSections;
  shapes.Flags = static_cast<std::uint8_t>(Plugin.GetFeatures().shapeAutomation.modulatorShape != 0
                                               ? shapes.Flags | graphs
                                               : shapes.Flags & ~graphs);
  shapes.RegisterSections([&](YParameter& p, const YString& section) {
    raise(p, std::max(p.Version, shapes.VersionBase), YString::AppendWithDash(shape, section));
  });

  const bool audio = HasAudioInputs();
  if (audio) {
    raise(SideChain, atLeast(120000), root);
    const YString f = group(YString("Follower"));
    YLFOFollower& follower = FollowerPart;
    const std::pair<YParameter*, std::int32_t> rows[] = {
        {&follower.LFOModulation, 10}, {&follower.Attack, 5},      {&follower.Release, 5},
        {&follower.Hold, 62},          {&follower.RMSLength, 62},  {&follower.Delay, 100300},
        {&follower.Phase, 5},          {&follower.IntervalSize, 5}, {&follower.Threshold, 5},
        {&follower.LevelMin, 9},       {&follower.LevelMax, 9},    {&follower.BandpassMin, 6},
        {&follower.BandpassMax, 6},    {&follower.BandpassQ, 6}};
    for (const auto& [p, k] : rows) raise(*p, atLeast(k), f);
    raise(PitchModulation, atLeast(90000), root);
    raise(TransientModulation, atLeast(90000), root);
  }

  const YString e = group(YString("Envelope"));
  YLFOEnvelope& envelope = EnvelopePart;
  raise(envelope.LFOModulation, atLeast(10), e);
  raise(envelope.Trigger, atLeast(140000), e);
  if (audio) {
    const std::pair<YParameter*, std::int32_t> rows[] = {
        {&envelope.ThresholdOn, 5},          {&envelope.ThresholdOff, 5},         {&envelope.DetectorAttack, 90000},
        {&envelope.DetectorRelease, 90000},  {&envelope.DetectorHold, 90000},     {&envelope.RMSLength, 5},
        {&envelope.BandpassMin, 90000},      {&envelope.BandpassMax, 90000},      {&envelope.BandpassQ, 90000}};
    for (const auto& [p, k] : rows) raise(*p, atLeast(k), e);
  }
  raise(envelope.Phase, atLeast(5), e);
  raise(envelope.IntervalSize, atLeast(5), e);
  envelope.GeneratorParameters.GroupName = e;
  for (YParameter* p : envelope.GeneratorParameters.GetHostOrder()) {
    const std::int32_t version = p->Version;
    ForEachHostRow(*p, [&](YParameter& row) { raise(row, version, e); });
  }

  const YString r = group(YString("Randomizer"));
  YLFORandomizer& randomizer = RandomizerPart;
  for (YParameter* p : std::initializer_list<YParameter*>{&randomizer.LFOModulation, &randomizer.Speed,
                                                          &randomizer.Smoothness, &randomizer.Phase,
                                                          &randomizer.IntervalSize}) {
    raise(*p, atLeast(10), r);
  }

  if (audio) {
    const YString p = group(YString("Pitch"));
    YLFOPitch& pitch = PitchPart;
    const std::pair<YParameter*, std::int32_t> rows[] = {
        {&pitch.LFOModulation, 50},          {&pitch.Shift.Octaves, 50},           {&pitch.Shift.Semitones, 50},
        {&pitch.Shift.Cents, 50},            {&pitch.MinFrequency, 50},            {&pitch.MaxFrequency, 50},
        {&pitch.MinRecognizedFrequency, 54}, {&pitch.MaxRecognizedFrequency, 54}};
    for (const auto& [parameter, k] : rows) raise(*parameter, atLeast(k), p);
    raise(pitch.DetectionMode, 160500, p);
    const std::pair<YParameter*, std::int32_t> rest[] = {
        {&pitch.Stabilization, 55},     {&pitch.Speed, 74},          {&pitch.Threshold, 51},
        {&pitch.DetectionAccuracy, 51}, {&pitch.FFTSize, 150000},    {&pitch.AutoTuneSpeed, 50},
        {&pitch.AutoTuneDepth, 50}};
    for (const auto& [parameter, k] : rest) raise(*parameter, atLeast(k), p);
  }
}

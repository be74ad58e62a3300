/*
 * Sets up the parameters of one band and connects them to a band's fields. The constructor gives
 * the host parameters their ranges and defaults over their own variables; Bind later swaps those
 * variables for the fields of a YEqBand, and Link names the band set that hears of changes. The
 * dynamic slots are made on demand and pick up the link stored by then.
 */
#include "gui/editors/equalizer/YEqBandParameters.h"

#include "dsp/filters/BandWidth.h"
#include "gui/editors/equalizer/YEqBand.h"

namespace {

constexpr double kMinX = 1.3010299956639813;  // log10 20
constexpr double kMaxX = 4.301029995663981;   // log10 20000
constexpr double kX440 = 2.6434526764861874;

// The default is also written as the current value, so the parameter shows it before a band is
// bound.
template <class Parameter>
void SetRange(Parameter& parameter, double min, double max, double defaultValue) {
  parameter.Value.Min = min;
  parameter.Value.Max = max;
  parameter.Value.Default = defaultValue;
  parameter.Value.Put(defaultValue);
}

// A time over 0 … 1 s that shows "Auto" at its minimum; fine steps of a 4000th of the range.
void MakeAutoTime(YTimeParameter& parameter) {
  parameter.Value.Shape = YTimeValue::Curve::Linear;
  parameter.Value.BottomText = "Auto";
  const double span = parameter.Value.Max - parameter.Value.Min;
  // A range of 0 … 1 gives an Inc of 0.00025 and a MaxInc of 0.0025. An empty range would give a
  // step of zero, so 1.0 takes its place.
  parameter.Value.Inc = span * 0.00025 > 0.0 ? span * 0.00025 : 1.0;
  parameter.Value.MaxInc = 10.0 * parameter.Value.Inc;
}

// Points a continuous parameter at a value and an applied copy; marks the value as changed and,
// when the applied pointer moved, the applied copy too.
template <class Parameter>
void BindContinuous(Parameter& parameter, double& value, double& applied) {
  parameter.Value.Target = &value;
  // Marked even when the target stays the same, since the value behind the pointer can differ from
  // the one last read.
  parameter.Value.Changed = true;
  if (parameter.Applied != &applied) {
    parameter.Applied = &applied;
    parameter.AppliedChanged = true;
  }
}

}  // namespace

YEqBandParameters::DynamicSlots::DynamicSlots()
    : DynamicGain(values[0], -24.0, 24.0),
      AutoAttack(values[1], 0.0, 1.0),
      AutoRelease(values[2], 0.0, 1.0),
      TimeA(values[3], 0.0, 1.0),
      TimeB(values[4], 0.0, 1.0),
      Level(values[5], 0.0, 1.0),
      Range(values[6], -24.0, 24.0),
      DepthA(values[7]),
      TimeC(values[8], 0.0, 1.0),
      DepthB(values[9]) {
  DynamicGain.Value.Format = "{+0.2} dB";
  Range.Value.Format = "{+0.2} dB";
  MakeAutoTime(AutoAttack);
  MakeAutoTime(AutoRelease);
  SetRange(Level, 0.0, 1.0, 1.0);
  SetRange(TimeC, 0.0, 1.0, 1.0);
}

YEqBandParameters::YEqBandParameters() {
  SetRange(Frequency, kMinX, kMaxX, kX440);
  // A 4000th of the range: three decades / 4000 = 0.00075, with ten times that as the largest
  // step. Q below follows the same rule over its range of 1.
  Frequency.Value.Inc = 0.00075;
  Frequency.Value.MaxInc = 0.0075;
  SetRange(Gain, -24.0, 24.0, 0.0);
  // Steps of a 4000th of the range, as a gain made over it has.
  Gain.Value.UpdateSteps();
  Gain.Value.Format = "{+0.2} dB";
  SetRange(Q, 0.0, 1.0, DefaultBandWidth);
  Q.Value.Inc = 0.00025;
  Q.Value.MaxInc = 0.0025;
  SetRange(Harmonics, -1.0, 1.0, 0.0);
  // The default of 12 semitones is an octave, which DesignBandSections treats as an exact
  // doubling.
  SetRange(Semitones, 1.0, 48.0, 12.0);
  Semitones.Value.Format = "{0.2}";
  Enable.Default = true;
  *Enable.Target = true;
}

// Host slots return before Dynamics is reached, so asking for them allocates nothing. Slot 7 is
// DynamicGain and slot 16 is DepthB; the index is not checked, so it must stay within 0 … 16.
YParameter& YEqBandParameters::Get(std::int32_t slot) {
  YParameter* const host[kHostCount] = {&Enable, &Frequency, &Gain, &Q, &Type, &Harmonics, &Semitones};
  if (slot < kHostCount) return *host[slot];
  DynamicSlots& d = Dynamics();
  YParameter* const dynamic[kSlotCount - kHostCount] = {&d.DynamicGain, &d.AutoAttack, &d.AutoRelease, &d.TimeA,
                                                        &d.TimeB,       &d.Level,      &d.Range,       &d.DepthA,
                                                        &d.TimeC,       &d.DepthB};
  return *dynamic[slot - kHostCount];
}

YEqBandParameters::DynamicSlots& YEqBandParameters::Dynamics() {
  if (dynamics == nullptr) {
    dynamics = std::make_unique<DynamicSlots>();
    // Runs after the slots are stored, because Link returns before the dynamic part while dynamics
    // is null.
    Link(link);
  }
  return *dynamics;
}

void YEqBandParameters::Link(YBandSetLink* set) {
  // Kept so that Dynamics can link slots that do not exist yet.
  link = set;
  Enable.BandSet = Frequency.BandSet = Gain.BandSet = Q.BandSet = Type.BandSet = Harmonics.BandSet =
      Semitones.BandSet = set;
  if (dynamics == nullptr) return;
  DynamicSlots& d = *dynamics;
  d.DynamicGain.BandSet = d.AutoAttack.BandSet = d.AutoRelease.BandSet = d.TimeA.BandSet = d.TimeB.BandSet =
      d.Level.BandSet = d.Range.BandSet = d.DepthA.BandSet = d.TimeC.BandSet = d.DepthB.BandSet = set;
}

// Covers the host parameters only; the dynamic slots stay on their own variables. The band must
// outlive the binding, as the parameters hold raw pointers into it. Enable is marked as changed
// only when its target moves, while the others are marked on every call.
void YEqBandParameters::Bind(YEqBand& band) {
  if (Enable.Target != &band.Enabled) {
    Enable.Target = &band.Enabled;
    Enable.Changed = true;
  }
  BindContinuous(Frequency, band.X, band.AppliedX);
  BindContinuous(Gain, band.Y, band.AppliedY);
  BindContinuous(Q, band.Width, band.AppliedWidth);
  Type.Value.Target = &band.Type;
  Type.Value.Changed = true;
  BindContinuous(Harmonics, band.HarmonicsDepth, band.AppliedHarmonicsDepth);
  BindContinuous(Semitones, band.HarmonicsSemitones, band.AppliedHarmonicsSemitones);
}

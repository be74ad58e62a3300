/*
 * Sets up the module's parameters: the equalizer's first, then the auto-EQ engine's, then the
 * retired ones. Handlers attached here carry changes onward: those of the equalizer mark its
 * design for an update that the next processed block makes, while a new averaging time only raises
 * a flag for the GUI update step. InitializePlugin runs this before the base's own initialization.
 */
#include "foundation/system/YLibraryGlobals.h"
#include "product/saldrey/SaldreyPlugin.h"

namespace {

// The order is part of the stored format: channelModeValue starts at 2, which is "Mix" counting
// from 0. The count passed to SetItems has to match this array.
const char* const kChannelModes[] = {"Left", "Right", "Mix", "Left and right"};

// A label gives the host a different name from the editor's, as with "Gain" shown as "Output". It
// is written after the setup call; without one, the host name stays as that call left it.
template <class Parameter>
void NameParameter(Parameter& parameter, YAudioPluginBase* plugin, const char* name, const char* key, const YString& help,
                   const char* label = nullptr) {
  parameter.SetupContinuousParameter(plugin, YString::Literal(name), YString::Literal(key), help);
  if (label != nullptr) parameter.HostName = YTinyString(YString::Literal(label));
}

}  // namespace

void SaldreyPlugin::CreateParameters() {
  // A repeated call must not register the rows or attach their handlers a second time.
  if (parametersCreated) return;
  parametersCreated = true;
  ParameterListChanged();
  equalizer.Attach(this, kBandCount, false);

  NameParameter(equalizer.dryWet, this, "Dry/Wet", "Depth", YLibraryGlobals::Get().GetText(YString("E_DryWet")));
  equalizer.dryWet.AppliedEvent.AddHandler(this, &SaldreyPlugin::MarkEqualizerForUpdate);
  // In semitones, so 24 is two octaves: a band at 1000 Hz can sound anywhere from 250 Hz to 4000
  // Hz.
  equalizer.shift.Value.Min = -24.0;
  equalizer.shift.Value.Max = 24.0;
  NameParameter(equalizer.shift, this, "Shift", "Shift",
       YString("<name>Shift</name> lets you pitch shift all bands by specified number of semitones. It doesn't "
               "change the actual band points, but changes the resulting EQ shape appropriately."));
  equalizer.shift.Version = 150200;
  equalizer.shift.AppliedEvent.AddHandler(this, &SaldreyPlugin::MarkEqualizerForUpdate);
  // Gain and saturation get no handler here, unlike the rows that change the band design.
  NameParameter(equalizer.gain, this, "Gain", "Gain",
       YString("<name>Output gain</name> defines output gain applied after the equalization."), "Output");
  equalizer.gain.SetFlags(YParameterBase::MarksPluginChanged, false);
  NameParameter(equalizer.saturation, this, "Soft saturation", "SoftSaturation",
       YString("<name>Soft saturation</name> defines amount of saturation simulating analog equalizers."),
       "Saturation");

  autoEq.Initialize(this, true);
  // This module has ten bands to place.
  autoEq.maxAdaptionBars.Max = kBandCount;
  // Lowering the maximum does not by itself move the current value, so a 12 would be brought down
  // to 10 here.
  autoEq.maxAdaptionBars.Clamp();
  // Points at a sibling member, not an owned object; autoEq is declared after equalizer and so is
  // destroyed before it.
  autoEq.equalizer = &equalizer;
  autoEq.hidePassNotch = false;
  autoEq.disablePassNotch = true;

  autoEq.smoothness.Value.Min = 0.0;
  autoEq.smoothness.Value.Max = 0.2;
  // The default and the current value are separate, so both are set for a new instance to start at
  // its default.
  autoEq.smoothness.Value.Default = 0.05;
  autoEq.smoothness.Value.Put(0.05);
  NameParameter(autoEq.smoothness, this, "Smoothness", "smooth", YString());
  autoEq.averagingTime.Value.Min = 0.0;
  autoEq.averagingTime.Value.Max = 5.0;
  autoEq.averagingTime.Value.Default = 0.3;
  autoEq.averagingTime.Value.Put(0.3);
  NameParameter(autoEq.averagingTime, this, "Average length", "average",
       YString("<name>Averaging</name> makes the analyser show mean values over a specified period of time, which "
               "makes the values \"jump up and down\" less and displays a more user-friendly value, which, of "
               "course, is not so accurate in the time-domain."),
       "Averaging");
  // Changes arriving between two GUI updates collapse into one analyzer set-up, since the flag is
  // taken and cleared together.
  autoEq.averagingTime.AppliedEvent.AddHandler(this, &SaldreyPlugin::OnAveragingChanged);

  NameParameter(equalizer.nonlinearGain, this, "Nonlinear gain", "NonlinearGain",
       YString("<name>Nonlinear gain</name> changes the way the band gain is interpreted. Normally the gain is "
               "assumed to be exactly as you set it. But in some cases, e.g. during mastering, you may focus on "
               "very small gains and that's exactly what this feature does."));
  equalizer.nonlinearGain.Version = 160700;
  equalizer.nonlinearGain.AppliedEvent.AddHandler(this, &SaldreyPlugin::MarkEqualizerForUpdate);

  // Only the displayed name is neutral; the key stays "slope" because older states hold the value
  // under it.
  NameParameter(retiredSlope, this, "RESERVED1", "slope", YString());
  NameParameter(retiredOverlap, this, "RESERVED2", "overlap", YString());
  retiredChannelMode.Value.SetItems(kChannelModes, 4);
  retiredChannelMode.SetupEnumParameter(this, YString("RESERVED3"), YString("channelmode"), YString(), 2);
  NameParameter(retiredAnalyzerGain, this, "RESERVED4", "analyzergain", YString());
  retiredPsychoacoustics.SetupBoolParameter(this, YString("RESERVED5"), YString("psychoacousticsimulation"), YString(),
                                            false, 0, true);

  // The retired rows keep their ids and stored values for older states; no user sets them.
  for (YParameter* parameter :
       {static_cast<YParameter*>(&retiredSlope), static_cast<YParameter*>(&retiredOverlap),
        static_cast<YParameter*>(&retiredChannelMode), static_cast<YParameter*>(&retiredAnalyzerGain),
        static_cast<YParameter*>(&retiredPsychoacoustics)})
    parameter->Access = YParameterBase::HostAccess::Hidden;

  // The analysis settings and the retired rows take a host change at once, not at its sample offset.
  for (YParameter* parameter : {static_cast<YParameter*>(&autoEq.smoothness), static_cast<YParameter*>(&autoEq.averagingTime),
                                static_cast<YParameter*>(&retiredSlope), static_cast<YParameter*>(&retiredOverlap),
                                static_cast<YParameter*>(&retiredAnalyzerGain)}) {
    parameter->SetFlags(YParameterBase::Stepped, true);
  }

  // Both values equal the fallbacks Store passes for these two switches, so keep them in step.
  collapsedBandsPanel = true;
  collapsedSaldreyPanel = false;
}

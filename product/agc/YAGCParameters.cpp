/*
 * Sets up the AGC plugin's parameters and does so before the base class initializes.
 * InitializePlugin() calls CreateParameters(), which does its work once per instance, guarded by
 * parametersCreated. The two gains and the range go through SetupGain(), while the speed and the
 * three switches are set up directly. The last step decides which parameters have the
 * MarksPluginChanged flag cleared.
 */
#include "foundation/system/YLibraryGlobals.h"
#include "product/agc/YAGC.h"

namespace {

// The settings versions that introduced the two switches.
constexpr std::int32_t kSetVersion = 141500;
constexpr std::int32_t kSideChainListenVersion = 150000;

// The texts are wrapped with YString::Literal, so callers pass string literals. A null label, as
// for the range, leaves HostName as the set-up made it.
void SetupGain(YGainParameter& parameter, YAudioPluginBase* plugin, const char* name, const char* key,
               const char* label, const char* help) {
  parameter.SetupContinuousParameter(plugin, YString::Literal(name), YString::Literal(key), YString::Literal(help));
  if (label != nullptr) parameter.HostName = YTinyString(YString::Literal(label));
}

}  // namespace

void YAGC::InitializePlugin() {
  // The parameters come first, so the base initialization runs with them already in place.
  CreateParameters();
  YAudioPlugin::InitializePlugin();
}

void YAGC::CreateParameters() {
  // A second call returns here, so it neither repeats the set-up nor announces the parameter list
  // again.
  if (parametersCreated) return;
  parametersCreated = true;
  ParameterListChanged();
  SetupGain(gainIn, this, "Gain In", "GainIn", "Input",
            "<name>Input gain</name> defines the input gain, power modification applied to the input signal, but "
            "not the side-chain.");
  SetupGain(gainOut, this, "Gain Out", "GainOut", "Output",
            "<name>Output gain</name> defines the power modification applied to the output signal.");
  SetupGain(range, this, "Range", "", nullptr, "<name>Range</name> controls the maximum gain the plugin can perform.");
  speed.SetupContinuousParameter(this, YString("Speed"), YString(),
                                 YString("<name>Speed</name> defines the time response of the plugin."));
  psychoAcousticPrefiltering.SetupBoolParameter(this, YString("Psycho-acoustic prefiltering"),
                                                YString("PsychoAcousticPrefiltering"),
                                                YLibraryGlobals::Get().GetText(YString("D_PsychoAcousticPrefiltering")),
                                                false, 0, true);
  set.SetupBoolParameter(this, YString("Set output gain"), YString("Set"),
                         YString("<name>Set output gain</name> when enabled takes the current level compensation and "
                                 "sets it as output gain. It also stops processing, so while Set is enabled, the level "
                                 "is kept stable."),
                         false, 0, true);
  sideChainListen.SetupBoolParameter(this, YString("Side-chain listen"), YString("SideChainListen"),
                                     YString("<name>Side-chain listen</name> replaces the output with the side-chain "
                                             "signal. It is useful to monitor if the signal driving the processor is "
                                             "the correct one."),
                                     false, 0, true);
  set.Version = kSetVersion;
  sideChainListen.Version = kSideChainListenVersion;
  // Only a Speed change asks for the pending update (the windows' new length); the others act
  // through the block path alone.
  YParameterBase* const blockOnly[] = {&gainIn, &gainOut, &range, &psychoAcousticPrefiltering, &set, &sideChainListen};
  // Speed is missing from the list on purpose of the rule above: its flag stays as its set-up left
  // it. A new parameter whose change needs the pending update must stay off the list too.
  for (YParameterBase* parameter : blockOnly) parameter->SetFlags(YParameterBase::MarksPluginChanged, false);
}

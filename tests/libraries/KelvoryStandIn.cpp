/*
 * Sets up the small gain plug-in of the host tests and renders its audio, scaling the input by a
 * gain that moves sample by sample.
 */
#include "libraries/KelvoryStandIn.h"

#include "host/module/YPluginInstanceFactory.h"

KelvoryStandIn::KelvoryStandIn(const YPluginCreationInfo& info) : YAudioPlugin(info) {
  SetPluginName(YString("Kelvory"), YString("Kelvory"));
  features.minimumChannelCount = 2;
  features.maximumChannelCount = 2;
  features.controllerCount = 0;
  features.multiParameterCount = 0;
  // The gain is the one row hosts see.
  parameterList.Clear();
  outputGain.SetupContinuousParameter(this, YString("Output gain"), YString("Gain"), YString("The level of the output."));
  outputGain.SetFlags(YParameterBase::Counted, true);
}

void KelvoryStandIn::InitializePlugin() {
  // Runs first, because the base sets the receiving flag that is cleared below.
  YAudioPlugin::InitializePlugin();
  // An effect without MIDI in or out: the base marks every plug-in as receiving.
  features.roleFlags &= static_cast<std::uint8_t>(~(FeatureSettings::ReceivesMIDI | FeatureSettings::SendsMIDI));
}

void KelvoryStandIn::ProcessSignal(float** inputs, float** outputs, std::int32_t samples) {
  double gain = 1.0;
  double step = 0.0;
  outputGain.GetRamp(samples, gain, step, 1.0);
  const std::int32_t stride = channelStride;
  for (std::int32_t c = 0; c < processChannelCount && c < stride; ++c) {
    // A missing output is skipped, while a missing input is rendered as silence.
    float* out = outputs[c];
    const float* in = inputs != nullptr ? inputs[c] : nullptr;
    if (out == nullptr) continue;
    for (std::int32_t i = 0; i < samples; ++i) {
      const float x = in != nullptr ? in[i] : 0.0f;
      // With a gain of 1.0 and a step of 0.25, samples 0, 1 and 2 are scaled by 1.0, 1.25 and 1.5.
      out[i] = static_cast<float>(x * (gain + step * i));
    }
  }
}

YAudioPlugin* CreatePluginInstance(const YPluginCreationInfo& info) { return new KelvoryStandIn(info); }

/*
 * Runs audio through the band set, then a ramped saturation, then the output gain. Attach sets the
 * band count, SetRateAndChannels sizes the filter memories by it, and Process works on whichever
 * memories it is given. Parameter changes only raise a flag; Update clears it, passes the settings
 * to the model and designs every section again.
 */
#include "product/saldrey/SaldreyEqualizer.h"

#include <algorithm>
#include <cmath>

#include "plugin/base/YAudioPlugin.h"

namespace {

// A parameter without a plug-in has not been set up. Callers then use a neutral value or skip the
// stage, so the equalizer also works without that parameter.
bool IsSetUp(const YParameterBase& parameter) { return parameter.Plugin != nullptr; }

void SetUpSaturator(YSaturator& saturator) { saturator.Setup(0, 0.0, true, false); }

}  // namespace

void EqChannelStates::Resize(const YEqualizer& equalizer, std::int32_t count) {
  const auto n = static_cast<std::size_t>(std::max(count, 0));
  const std::size_t old = Channels.size();
  // Only the channel records are resized; Saturators keeps its size, which is why Process limits
  // its saturation loop by that list as well.
  Channels.resize(n);
  for (std::size_t i = old; i < n; ++i) equalizer.PrepareChannel(Channels[i]);
  // A band count that changed since the set-up: every record gets room for each band once.
  for (YEqualizerChannelState& channel : Channels) {
    if (channel.Bands.GetCount() != equalizer.GetBandCount()) equalizer.PrepareChannel(channel);
  }
}

void EqChannelStates::ResizeAndReset(const YEqualizer& equalizer, std::int32_t count) {
  const auto n = static_cast<std::size_t>(std::max(count, 0));
  Channels.resize(n);
  for (YEqualizerChannelState& channel : Channels) equalizer.PrepareChannel(channel);
  Saturators.assign(n, YSaturatorState{});
}

SaldreyEqualizer::SaldreyEqualizer() {
  // The band set and the parameter list now point into this object, so a copy would be left
  // pointing at the original.
  bands.Model = &model;
  model.View.BandParameters.Listener = this;
  SetUpSaturator(ownSaturator);
  SetUpSaturator(contextSaturator);
}

void SaldreyEqualizer::Attach(YAudioPlugin* owner, std::int32_t bandCount, bool) {
  plugin = owner;
  // Each band owns a run of sections of the band set.
  bands.BandCount = SaldreyBandModel::SectionsFor(bandCount);
  // Its repeats and harmonics run only while the band has them: the fundamental alone keeps a form.
  bands.FormStride = SaldreyBandModel::kSectionsPerBand;
  // The auto-equalizer's bands are its only filters.
  bands.HasHighPass = bands.HasLowPass = false;
  model.CreateBandParameters(bands, bandCount);
  // The plug-in owns the band parameters without listing them among its own: they take their
  // host rows after the module's own.
  for (std::int32_t i = 0; i < model.View.BandParameters.GetCount(); ++i) {
    for (std::int32_t slot = 0; slot < YEqBandParameters::kHostCount; ++slot) {
      model.GetParameters(i).Get(slot).Plugin = owner;
    }
  }
  bands.ResetBands(0);
  // Through this entry the plug-in reaches the model's AddHostRows, so the model must live as long
  // as the plug-in uses its row providers.
  if (owner != nullptr) owner->GetRowProviders()[0].Append(&model);
  SetUpSaturator(ownSaturator);
  ownSaturator.scale = static_cast<float>(kSaturatorScale);
}

void SaldreyEqualizer::SetRateAndChannels(std::int32_t channels, double rate) {
  channelCount = std::max(channels, 0);
  bands.SampleRate = rate;
  // False for a NaN rate too, since the comparison then fails.
  bands.SampleRateValid = rate >= 1.0;
  // Starts the ramp at the present amount, so the first block after a set-up does not glide from
  // an old one.
  lastSaturation = saturation.GetApplied();
  // The bands jump to their settings instead of gliding from where they were.
  model.RefreshProcessingValues();
  MarkForUpdate();
  channelStates.ResizeAndReset(bands, channelCount);
}

void SaldreyEqualizer::TakeOverBandValues() {
  // The parameter list has refreshed the bands' applied values already.
  MarkForUpdate();
}

double SaldreyEqualizer::ShiftRatio(double semitones) {
  // The factor is ln 2 / 12: 12 semitones give 2, and 7 give about 1.498.
  return static_cast<double>(static_cast<float>(std::exp(semitones * 0.057762265046662105)));
}

SaldreyEqualizer::DesignSettings SaldreyEqualizer::GetDesignSettings() const {
  DesignSettings settings;
  // Depth and nonlinear gain are rounded to float because the view holds them as floats; the
  // blocks then design with exactly the values the view draws.
  settings.depth = IsSetUp(dryWet) ? static_cast<double>(static_cast<float>(dryWet.GetApplied())) : 1.0;
  settings.frequencyRatio = IsSetUp(shift) ? ShiftRatio(shift.GetApplied()) : 1.0;
  settings.nonlinearGain =
      IsSetUp(nonlinearGain) ? static_cast<double>(static_cast<float>(nonlinearGain.GetApplied())) : 0.0;
  return settings;
}

void SaldreyEqualizer::ShowDesignInView() {
  const DesignSettings settings = GetDesignSettings();
  YEqResponseView& view = model.View;
  view.Amount = static_cast<float>(settings.depth);
  view.FrequencyMultiplier = settings.frequencyRatio;
  view.GainShaping = static_cast<float>(settings.nonlinearGain);
}

void SaldreyEqualizer::Update() {
  // Cleared before the settings are read. A change that arrives during the design raises the flag
  // again and gets its own update; clearing it at the end would lose that change.
  needsUpdate.store(false, std::memory_order_release);
  const DesignSettings settings = GetDesignSettings();
  model.Depth = settings.depth;
  model.FrequencyRatio = settings.frequencyRatio;
  model.NonlinearGain = settings.nonlinearGain;
  model.UpdateCurve(bands);
  // Follows the design so that each channel has room for every section before the next block runs.
  channelStates.Resize(bands, channelCount);
  ++designGeneration;
  curveChanged.store(true, std::memory_order_relaxed);
}

void SaldreyEqualizer::Process(const float* const* inputs, float* const* outputs, std::int32_t channels,
                               std::int32_t n, EqChannelStates& states, YSaturator& saturator) {
  if (outputs == nullptr || inputs == nullptr || n <= 0) return;
  // A channel without a state record has no filter memory, so the bands skip it: six channels with
  // two records filter two.
  const std::int32_t count = std::min(channels, static_cast<std::int32_t>(states.Channels.size()));
  // Only a stereo signal has two sides; every other layout runs side 0 on each channel.
  const bool stereo = channels == 2;
  // The two-channel call needs both records and all four buffers; if one is missing, the loop
  // below handles the channels that are complete.
  const bool pair = stereo && count == 2 && inputs[0] != nullptr && inputs[1] != nullptr && outputs[0] != nullptr &&
                    outputs[1] != nullptr;
  if (pair) {
    YEqualizerChannelState* const sides[2] = {&states.Channels[0], &states.Channels[1]};
    bands.ProcessTwoChannels(sides, inputs, outputs, n);
  }
  for (std::int32_t c = 0; c < count && !pair; ++c) {
    if (inputs[c] == nullptr || outputs[c] == nullptr) continue;
    bands.ProcessChannel(stereo ? c : 0, states.Channels[static_cast<std::size_t>(c)], inputs[c], outputs[c], n);
  }
  if (IsSetUp(saturation)) {
    const double target = std::clamp(saturation.GetApplied(), 0.0, 1.0);
    const double start = std::isfinite(lastSaturation) ? std::clamp(lastSaturation, 0.0, 1.0) : target;
    // The step is per sample: going from 0.2 to 0.6 over 400 samples gives 0.001. For a change
    // below 1e-10 it stays 0 and lastSaturation is kept, so tiny changes add up until they count.
    double step = 0.0;
    if (std::fabs(target - start) >= 1e-10) {
      step = (target - start) / static_cast<double>(n);
      lastSaturation = target;
    }
    // A fade to 0 still has a step and must play out its ramp; the next block, with no step and no
    // amount, skips the saturator.
    if (step != 0.0 || target > 1e-10) {
      // Attach sets the scale of ownSaturator only, so the other one is prepared here before use.
      // The per-channel memories lie in states, outside the saturator.
      if (&saturator == &contextSaturator) {
        SetUpSaturator(contextSaturator);
        contextSaturator.scale = static_cast<float>(kSaturatorScale);
      }
      const std::int32_t saturated = std::min(count, static_cast<std::int32_t>(states.Saturators.size()));
      // All channels share one start and step, so they ramp together.
      for (std::int32_t c = 0; c < saturated; ++c) {
        if (outputs[c] == nullptr) continue;
        saturator.ProcessRamp(&states.Saturators[static_cast<std::size_t>(c)], outputs[c], outputs[c], n, start,
                              step);
      }
    }
  }
  // Last in the chain, so it scales the saturated signal and does not change how hard the
  // saturator is driven.
  if (plugin != nullptr && IsSetUp(gain)) plugin->ApplyGainInPlace(gain, outputs, n, 1.0);
}

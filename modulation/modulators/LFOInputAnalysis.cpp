// What the audio-driven modes read of the input: the follower level with its pitch and transient
// blends, and the detected pitch. Audio thread, under the plug-in's processing lock; the engine's
// blocks were sized by the set-up, so nothing here allocates for blocks up to that length.

#include <algorithm>
#include <cmath>

#include "modulation/modulators/YLFO.h"
#include "plugin/base/YAudioPlugin.h"

namespace {

// Keeps the logarithms below finite; read as an amplitude it is about -80 dB.
constexpr float kLevelFloor = 9.999999747378752e-05f;
constexpr double kTolerance = 1e-10;
// The decimal logarithms of 20 and 20000 Hz, the range used when the user's own is empty or
// reversed.
constexpr double kLowest = 1.3010299956639813;
constexpr double kHighest = 4.301029995663981;

// Negated so that NaN counts as different.
bool Differs(double a, double b) { return !(std::fabs(a - b) < kTolerance); }

void Floor(float* values, std::int32_t n) {
  for (std::int32_t i = 0; i < n; ++i) values[i] = std::max(values[i], kLevelFloor);
}

}  // namespace

float* YLFO::AnalyseFollowerInput(float** inputs, std::int32_t n, std::int32_t c, bool direct, double bandpassMin,
                                  double bandpassMax, double bandpassQ, bool maximize) {
  if (n <= 0 || inputs == nullptr || c <= 0 || !followerEngine) return nullptr;
  YFollowerEngine& engine = *followerEngine;
  YSideChainFilter& filter = engine.SideChain;
  bool redesign = false;
  // Copies a setting into the filter and notes whether it changed; the filter is redesigned once
  // after all four, and not at all while they stand still.
  const auto take = [&](double& field, double value) {
    if (Differs(field, value)) {
      field = value;
      redesign = true;
    }
  };
  take(filter.SideChainMinF, bandpassMin);
  take(filter.SideChainMaxF, bandpassMax);
  take(filter.SideChainResonance, bandpassQ);
  take(filter.SideChainMaxQ, bandpassQ);
  if (redesign) filter.UpdateLowHighPass(Plugin.GetSampleRate());
  // The channel states are indexed below, so the count must not exceed what the engine holds.
  c = std::min(c, engine.GetChannelCount());
  if (c <= 0) return nullptr;
  if (engine.Output.GetCapacity() < n) engine.ReserveBlocks(n, c);
  engine.Output.SetLength(n);
  float* out = engine.Output.GetData();
  // The channel signals: the filtered copies while the side-chain filter runs.
  const float* signals[64];
  c = std::min(c, 64);
  if (filter.IsActive()) {
    if (engine.Scratch.GetCapacity() < n * c) engine.ReserveBlocks(n, c);
    engine.Scratch.SetLength(n * c);
    for (std::int32_t ch = 0; ch < c; ++ch) {
      // Channels lie one after another, n samples each: with n = 64, channel 1 starts at 64.
      float* filtered = engine.Scratch.GetData() + static_cast<std::ptrdiff_t>(ch) * n;
      filter.ProcessChannel(engine.Channels[static_cast<std::size_t>(ch)], inputs[ch], filtered, n, true);
      signals[ch] = filtered;
    }
  } else {
    for (std::int32_t ch = 0; ch < c; ++ch) signals[ch] = inputs[ch];
  }
  if (direct) {
    float low = signals[0][0];
    float high = signals[0][0];
    for (std::int32_t ch = 0; ch < c; ++ch) {
      for (std::int32_t i = 0; i < n; ++i) {
        low = std::min(low, signals[ch][i]);
        high = std::max(high, signals[ch][i]);
      }
    }
    // The midpoint of the extremes over all channels: -0.2 and 0.6 give 0.2. There are no
    // per-sample levels in this mode, hence the null result, and the caller reads FollowerValue
    // instead.
    FollowerValue = std::isfinite(low + high) ? (static_cast<double>(low) + high) / 2.0 : 0.0;
    return nullptr;
  }
  for (std::int32_t i = 0; i < n; ++i) {
    float sum = 0.0f;
    for (std::int32_t ch = 0; ch < c; ++ch) sum += signals[ch][i] * signals[ch][i];
    out[i] = sum;
  }
  if (maximize) {
    // The threshold, a linear gain, is compared with the sum of squares as it stands.
    const float threshold = static_cast<float>(FollowerPart.Threshold.GetApplied());
    for (std::int32_t i = 0; i < n; ++i) out[i] = out[i] < threshold ? 0.0f : 1.0f;
  }
  const float mean = 1.0f / static_cast<float>(c);
  for (std::int32_t i = 0; i < n; ++i) out[i] *= mean;
  // Gets the original inputs, not the filtered signals, so the side-chain filter doesn't affect
  // the pitch. Blending comes before the detector, which then processes the combined signal.
  const bool transients = BlendPitchAndTransients(inputs, n, out);
  engine.Detector.Process(engine.DetectorState, out, n);
  engine.Delay.ProcessInPlace(out, n);
  if (transients) {
    for (std::int32_t i = 0; i < n; ++i) out[i] *= out[i];
  }
  // The last sample stands for the whole sub-block. The returned array is the engine's own buffer
  // and is overwritten by the next analysis.
  FollowerValue = std::isfinite(out[n - 1]) ? out[n - 1] : 0.0;
  return out;
}

bool YLFO::BlendPitchAndTransients(float** inputs, std::int32_t n, float* levels) {
  const double b = PitchModulation.GetApplied();
  if (!(std::fabs(b) < kTolerance)) {
    const double t = AnalysePitch(inputs, n, true);
    if (t >= 0.0) {
      // Squared because the levels are mean squares at this point.
      const double p = t * t;
      if (Differs(b, 1.0)) {
        const float factor = static_cast<float>(1.0 - b);
        const float addend = static_cast<float>(b * std::log(std::max(p, 1e-4)));
        Floor(levels, n);
        // A geometric blend, level^(1 - b) * p^b: at b = 0.5 a level of 0.04 and a p of 0.25 give
        // 0.1. Both are floored first, since the logarithm of zero would spoil it.
        for (std::int32_t i = 0; i < n; ++i) levels[i] = std::exp(std::log(levels[i]) * factor + addend);
      } else {
        std::fill(levels, levels + n, static_cast<float>(p));
      }
    }
  }
  const double d = TransientModulation.GetApplied();
  if (std::fabs(d) < kTolerance || !followerEngine) return false;
  YFollowerEngine& engine = *followerEngine;
  const bool whole = !Differs(d, 1.0);
  // At full strength the result replaces the levels in place; otherwise it goes to its own buffer,
  // because the blend below still needs the untouched levels.
  float* result = levels;
  if (!whole) {
    if (engine.TransientOutput.GetCapacity() < n) engine.ReserveBlocks(n, Plugin.GetProcessChannelCount());
    engine.TransientOutput.SetLength(n);
    result = engine.TransientOutput.GetData();
  }
  switch (TransientMode) {
    case 0:
      engine.Transients.ProcessBoth(levels, result, n, true);
      break;
    case 1:
      engine.Transients.ProcessBoth(levels, result, n, false);
      break;
    case 2:
      engine.Transients.ProcessAttack(levels, result, n, true);
      break;
    case 3:
      engine.Transients.ProcessAttack(levels, result, n, false);
      break;
    default:
      // An unknown mode leaves the levels as the pitch blend left them, and false tells the caller
      // not to square them.
      return false;
  }
  Floor(levels, n);
  if (!whole) {
    Floor(result, n);
    const float keep = static_cast<float>(1.0 - d);
    const float take = static_cast<float>(d);
    for (std::int32_t i = 0; i < n; ++i) levels[i] = std::exp(std::log(levels[i]) * keep + take * std::log(result[i]));
  }
  return true;
}

double YLFO::AnalysePitch(float** inputs, std::int32_t n, bool linear) {
  YLFOPitch& p = PitchPart;
  const double rate = Plugin.GetSampleRate();
  // Only a tracker that neither the set-up nor the storage step made is made and set up here. A
  // new window or overlap waits for the storage step, and the tracker in place runs meanwhile.
  if (!p.Tracker) p.Tracker = std::make_unique<YPitchTracker>();
  YPitchTracker& tracker = *p.Tracker;
  YPitchDetector& detector = tracker.detector;
  // A block size of 0 marks a tracker that isn't configured yet. Without a usable rate it stays so
  // and is not run below.
  if (rate >= 1.0 && tracker.GetBlockSize() == 0) ConfigurePitchTracker(tracker, rate);
  const double threshold = p.Threshold.GetApplied();
  detector.levelThreshold = threshold * threshold;
  // The frequency settings hold decimal logarithms: 3.0 means 1000 Hz.
  detector.minFrequency = std::pow(10.0, p.MinRecognizedFrequency.GetApplied());
  detector.maxFrequency = std::pow(10.0, p.MaxRecognizedFrequency.GetApplied());
  detector.mode = p.DetectionMode.Value.Get();
  // The names cross over: the Stabilization setting drives the detector's averaging time, and the
  // Speed setting drives its stabilization. Derived values are updated on a change alone.
  if (Differs(p.Stabilization.GetApplied(), detector.averagingTime)) {
    detector.averagingTime = p.Stabilization.GetApplied();
    detector.UpdateAveragingCount();
  }
  if (Differs(p.Speed.GetApplied(), detector.stabilization)) {
    detector.stabilization = p.Speed.GetApplied();
    detector.UpdateStabilization();
  }
  if (n > 0 && inputs != nullptr && inputs[0] != nullptr && tracker.GetBlockSize() > 0) tracker.Process(inputs[0], n);
  double f = detector.pitch;
  // Below 20 Hz, or NaN, there is no usable pitch, and the last result is held so that targets
  // don't jump.
  if (!(f >= 20.0)) return p.LastPitch;
  if (p.AutoTuneEnable) {
    YPitchSnapper& snapper = p.Snapper;
    const double depth = p.AutoTuneDepth.GetApplied();
    const double speed = p.AutoTuneSpeed.GetApplied();
    if (Differs(depth, snapper.Smoothness) || Differs(speed, snapper.Speed)) {
      snapper.Smoothness = depth;
      snapper.Speed = speed;
      snapper.UpdateCoefficients();
    }
    // The snapper works in semitones with 440 Hz at 69; the factor is 12 / ln 2. 880 Hz goes in as
    // 81, and the next line turns 81 back into 880.
    snapper.Process(std::log(f / 440.0) * 17.31234049066756 + 69.0, n);
    f = 440.0 * std::exp2(snapper.Output / 12.0 - 5.75);
  }
  // The three shifts add up as octaves: one octave up and twelve semitones down cancel out.
  f *= std::exp2(p.Shift.Octaves.Value.Get() + p.Shift.Semitones.Value.Get() / 12.0 + p.Shift.Cents.GetApplied() / 1200.0);
  double lo = p.MinFrequency.GetApplied();
  double hi = p.MaxFrequency.GetApplied();
  if (!(hi > lo + kTolerance)) {
    lo = kLowest;
    hi = kHighest;
  }
  double v;
  if (linear) {
    const double low = std::pow(10.0, lo);
    const double high = std::pow(10.0, hi);
    // Linear in hertz, from about 0.0001 at the low end to 1 at the high end, so the caller can
    // square it and use it as a level.
    v = std::clamp((f - low) * 0.9998999834060669 / (std::max(low + 1e-5, high) - low) + 9.999999747378752e-05, 0.0,
                   1.0);
  } else {
    // Logarithmic: between 20 and 20000 Hz, about 632 Hz lies in the middle and gives 0.
    v = 2.0 * std::clamp((std::log10(f) - lo) / (hi - lo), 0.0, 1.0) - 1.0;
  }
  if (!std::isfinite(v)) return p.LastPitch;
  p.LastPitch = v;
  return v;
}

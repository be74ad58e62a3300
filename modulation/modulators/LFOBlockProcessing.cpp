// A modulator's sub-block on the audio thread: the time base, the mode's value and the targets.

#include <algorithm>
#include <atomic>
#include <cmath>

#include "foundation/math/Decibels.h"
#include "foundation/math/SharedRandomState.h"
#include "foundation/threads/YLocker.h"
#include "modulation/modulators/YLFO.h"
#include "plugin/base/YAudioPlugin.h"
#include "plugin/links/YParameterLink.h"

namespace {

constexpr std::int32_t kWaveLength = 8192;
constexpr std::int32_t kSlots = 64;

double DecibelsToAmplitude(double dB) { return std::exp(dB * kNepersPerDecibel); }

// The wave at x ≥ 0, interpolated in single precision; 0 without a table.
double WaveAt(const float* table, double x) {
  // The negated comparison also turns away NaN, which would pass a plain x < 0 test.
  if (table == nullptr || !(x >= 0.0) || !std::isfinite(x)) return 0.0;
  const double scaled = kWaveLength * x;
  const double whole = std::floor(scaled);
  const float fraction = static_cast<float>(scaled - whole);
  // The wrap is done in floating point before the cast, so a large x can't overflow the integer. x
  // = 1.25 gives 10240 and then index 2048; x = 1 gives index 0. Index k + 1 reaches 8192, so the
  // table needs one entry beyond the wave.
  const std::int64_t k = static_cast<std::int64_t>(std::fmod(whole, static_cast<double>(kWaveLength)));
  const float a = table[k];
  const float b = table[k + 1];
  return static_cast<double>(a + fraction * (b - a));
}

// The randomizer's hash of a step key, 0 to 65535.
std::uint32_t Hash(std::uint64_t k) {
  // The product wraps modulo 2^64 and its higher bits are folded into the low 16. Equal keys give
  // equal results, which lets the randomizer repeat itself at the same position; key 0 gives 0.
  const std::uint64_t p = k * 0x7F902C850237D73Dull;
  return static_cast<std::uint32_t>((p ^ (p >> 19) ^ (p >> 37)) & 0xFFFF);
}

// NaN comes out as low, because both comparisons fail; low also wins if the bounds are crossed.
double Limit(double v, double low, double high) { return std::max(low, std::min(v, high)); }

}  // namespace

void YLFO::ProcessBlock(float** inputs, std::int32_t samples, std::int32_t channels) {
  // Point values automation could not write while the GUI held an envelope: before the wave is read.
  ShapeParameters->ApplyPending();
  const std::int32_t n = std::max(samples, 0);
  const double rate = Plugin.GetSampleRate();
  // 1. The time base. A rate that is no usable number moves nothing.
  const double frequency = Frequency.GetApplied();
  // Cycles per sample: 2 Hz at 48000 gives about 0.0000417. The sync below may replace it.
  double increment = rate >= 1.0 && std::isfinite(frequency) ? frequency / rate : 0.0;
  Sync.UpdateRate();
  // ComputeRandomValue is what fills the slots, so this flag must imply Random mode; otherwise
  // WriteTargets would read uninitialised values.
  const bool perTarget = Mode == Random && RandomizerPart.EachTargetDifferent;
  // 2. The phase. The plug-in keeps no phase-sync table, so a group changes nothing here.
  const YTransportRecord& transport = Plugin.transportRecord;
  if (TriggerEnabled) {
    // The sync gets a copy of the phase here, so that the reset and the advance below stay in
    // charge of Phase itself.
    double copy = Phase;
    Sync.GetPhaseAndIncrement(transport, copy, increment, rate);
    const bool reset = MIDIResetParameter.Get();
    // Acts on the change from off to on, so a switch that stays on doesn't pin the phase. The
    // qualified name is the start phase from the trigger settings, which the modulator's own
    // running Phase hides.
    if (reset && !PreviousMIDIReset) Phase = YMIDITrigger::Phase;
    PreviousMIDIReset = reset;
  } else {
    Sync.GetPhaseAndIncrement(transport, Phase, increment, rate);
  }
  // 1.0 wraps to the start of a looping wave and counts as finished for a single shot.
  if (!std::isfinite(Phase)) Phase = 1.0;
  // 3. The wave.
  Generator.TakePreparedTable();
  double x = Phase - std::floor(Phase);
  // A single shot isn't wrapped: Phase runs on past the end and x stays there until a reset moves
  // Phase back.
  if (TriggerEnabled && SingleShot) x = std::max(0.0, std::min(GetSingleShotEnd(), Phase));
  const double wave = WaveAt(Generator.GetTable(), x);
  HighlightPosition = x;
  // 4 and 5. The mode's value.
  double slots[kSlots];
  const double m = ComputeModeValue(inputs, n, std::max(channels, 0), wave, slots);
  // 6. The phase moves on.
  Phase += n * increment;
  // 7. The targets.
  WriteTargets(m, slots, perTarget);
}

double YLFO::ComputeModeValue(float** inputs, std::int32_t n, std::int32_t c, double wave, double* slots) {
  const bool audio = HasAudioInputs();
  // Without inputs the analysing modes turn into the shape mode for good.
  if (!audio && (Mode == Follower || Mode == Pitch)) Mode = Normal;
  // Declared at function level because inputs may point to it until the method returns.
  float* sideChained[64];
  if (audio && inputs != nullptr && SideChain.Get() && Plugin.GetInputBusCount() >= 2 && c >= 1) {
    // The side-chain bus follows the main bus's channels.
    const std::int32_t stride = std::max(Plugin.GetChannelStride(), 1);
    const std::int32_t count = std::min(c, 64);
    for (std::int32_t i = 0; i < count; ++i) sideChained[i] = inputs[stride + i];
    inputs = sideChained;
  }
  if (audio && (Mode == Follower || Mode == Envelope || Mode == Pitch) && !followerEngine) {
    // Set-up and loads make it; this is the fallback.
    CreateFollowerEngine();
    UpdateDetectorSettings();
  }
  // Turns a 0 to 1 value into -1 to 1, either linearly (0.5 gives 0) or by reading the wave
  // between Phase and Phase plus interval. With 0.75 and 0.5, the values 0 and 1 read the wave at
  // 0.75 and 1.25, and the latter wraps to 0.25.
  const auto project = [&](double v, bool on, const YPhaseParameter& phase, const YPhaseParameter& interval) {
    if (on) return WaveAt(Generator.GetTable(), std::max(0.0, v * interval.GetApplied() + phase.GetApplied()));
    return Limit(2.0 * v - 1.0, -1.0, 1.0);
  };
  const auto blend = [](double s, double w, double amount) { return s + (w - s) * amount; };
  switch (Mode) {
    case Normal:
      return wave;
    case Follower: {
      YLFOFollower& f = FollowerPart;
      // Read before the analysis below overwrites FollowerValue, so the output follows the input
      // one sub-block late.
      const double s = project(FollowerValue, f.Project, f.Phase, f.IntervalSize);
      const double m = blend(s, wave, f.LFOModulation.GetApplied());
      // The flag is cleared before the settings are read, so a change arriving meanwhile raises it
      // again for the next sub-block.
      if (FollowerChanged.exchange(false)) UpdateDetectorSettings();
      if (n >= 1 && inputs != nullptr && c >= 1) {
        AnalyseFollowerInput(inputs, n, c, f.FollowerMode == 3, f.BandpassMin.GetApplied(),
                             f.BandpassMax.GetApplied(), f.BandpassQ.GetApplied(), f.Maximize);
      }
      const double lowDB = f.LevelMin.GetApplied();
      // At least 1 dB above the lower end, which keeps the divisors below from reaching zero.
      const double highDB = std::max(f.LevelMax.GetApplied(), lowDB + 1.0);
      const double k = DecibelsToAmplitude(lowDB);
      const double l = DecibelsToAmplitude(highDB);
      double& v = FollowerValue;
      switch (f.FollowerMode) {
        case 0:
          v = Limit((v - k) / (l - k), 0.0, 1.0);
          break;
        case 1:
          v = std::sqrt(Limit((v - k) / (l - k), 0.0, 1.0));
          break;
        case 2:
          // Linear in decibels: with ends of -50 and 0 dB, a level of -25 dB gives 0.5. The inner
          // limit keeps the logarithm away from zero.
          v = Limit((kDecibelsPerNeper * std::log(Limit(v, k, l)) - lowDB) / (highDB - lowDB), 0.0, 1.0);
          break;
        case 3:
          v = Limit((v + k) / (l + k), 0.0, 1.0);
          break;
        default:
          break;
      }
      if (!std::isfinite(v)) v = 0.0;
      return m;
    }
    case Envelope: {
      YLFOEnvelope& e = EnvelopePart;
      if (e.ADSR.Changed.exchange(false)) e.ADSR.Update();
      if (EnvelopeChanged.exchange(false)) {
        e.ADSR.Update();
        UpdateDetectorSettings();
      }
      if (n >= 1 && audio && e.TriggerSource == YLFOEnvelope::Audio && inputs != nullptr && c >= 1) {
        ProcessAudioGate(inputs, n, c);
      }
      const bool trigger = e.Trigger.Get();
      // Both edges count: switching on runs ActionOn, switching off runs ActionOff, and a steady
      // switch does nothing.
      if (trigger != e.PreviousTrigger) {
        ApplyEnvelopeAction(trigger ? e.ActionOn : e.ActionOff, 0);
        e.PreviousTrigger = trigger;
      }
      e.ADSR.SetTempo(e.Voice, Plugin.transportRecord.tempo);
      // Checked a second time so that a change marked since the first check, the tempo included,
      // is in force before the voice steps.
      if (e.ADSR.Changed.exchange(false)) e.ADSR.Update();
      // The level before the move, as the voice step gives it.
      EnvelopeValue = Limit(e.ADSR.StepVoice(e.Voice, n), 0.0, 1.0);
      if (!std::isfinite(EnvelopeValue)) EnvelopeValue = 0.0;
      const double s = project(EnvelopeValue, e.Project, e.Phase, e.IntervalSize);
      return blend(s, wave, e.LFOModulation.GetApplied());
    }
    case Random:
      return ComputeRandomValue(n, wave, slots);
    case Pitch: {
      // With linear false the result already lies in -1 to 1, so it is blended with the wave
      // without a projection.
      const double t = AnalysePitch(inputs, n, false);
      return t + (wave - t) * PitchPart.LFOModulation.GetApplied();
    }
    default:
      return 0.0;
  }
}

void YLFO::ProcessAudioGate(float** inputs, std::int32_t n, std::int32_t c) {
  YLFOEnvelope& e = EnvelopePart;
  // For the audio gate HeldNotes is the open state, carried from one sub-block to the next.
  const bool wasOpen = e.HeldNotes > 0;
  const double on = DecibelsToAmplitude(e.ThresholdOn.GetApplied());
  const double off = DecibelsToAmplitude(e.ThresholdOff.GetApplied());
  const float* levels = AnalyseFollowerInput(inputs, n, c, false, e.BandpassMin.GetApplied(),
                                             e.BandpassMax.GetApplied(), e.BandpassQ.GetApplied(), false);
  if (levels == nullptr) return;
  bool open = wasOpen;
  for (std::int32_t i = 0; i < n; ++i) {
    // An open gate waits for the off level, a closed one for the on level. At -40 and -60 dB (0.01
    // and 0.001), 0.02 opens it, 0.005 keeps it open and 0.0005 closes it. The first crossing ends
    // the scan, so a sub-block causes at most one action.
    if (open ? levels[i] < off : levels[i] > on) {
      open = !open;
      break;
    }
  }
  if (open != wasOpen) ApplyEnvelopeAction(open ? e.ActionOn : e.ActionOff, 0);
  e.HeldNotes = open ? 1 : 0;
}

double YLFO::ComputeRandomValue(std::int32_t n, double wave, double* slots) {
  YLFORandomizer& r = RandomizerPart;
  const bool perTarget = r.EachTargetDifferent;
  const std::int32_t count = perTarget ? std::clamp(GetLinkCount(), 1, kSlots) : 1;
  // All slots get a value, because WriteTargets counts the links again under its lock and may find
  // more than were counted here.
  for (std::int32_t i = 0; i < kSlots; ++i) slots[i] = r.CurrentValue;
  if (r.RandomMode == YLFORandomizer::ChangeOnNote) {
    if (perTarget && count >= 2) {
      // The current value becomes an integer key, from which the other targets derive theirs; slot
      // 0 keeps the value itself. 0.5 gives 1073741824, and slot 1 hashes that plus 256.
      const auto base = static_cast<std::uint64_t>(std::llround(r.CurrentValue * 2147483647.0));
      for (std::int32_t i = 1; i < count; ++i) slots[i] = Hash(base + 256u * static_cast<std::uint64_t>(i)) / 65535.0;
    }
  } else {
    const double speed = r.Speed.GetApplied();
    const YTransportRecord& t = Plugin.transportRecord;
    double p;
    if (r.SyncToLFO) {
      // At speed 0 this makes two steps per LFO cycle; each further unit of speed doubles the
      // rate.
      p = Phase * std::exp2(speed + 1.0);
    } else if (t.position >= 0.0) {
      p = t.position * std::exp2(speed);
    } else {
      p = std::max(r.Position, 0.0) * std::exp2(speed);
      const double rate = Plugin.GetSampleRate();
      // Without a transport position a private one advances by two units a second: 64 samples at
      // 48000 add about 0.00267.
      if (rate >= 1.0) r.Position += n / (rate / 2.0);
    }
    if (!std::isfinite(p) || p < 0.0) p = 0.0;
    const double whole = std::floor(p);
    // Just below 2^64, beyond which the conversion would be undefined.
    const std::uint64_t step = whole < 1.8e19 ? static_cast<std::uint64_t>(whole) : 0;
    const double fraction = p - whole;
    std::uint64_t keys[4];
    if (!r.TrueRandom) {
      for (std::int32_t j = 0; j < 4; ++j) keys[j] = step + static_cast<std::uint64_t>(j);
    } else {
      if (static_cast<std::int64_t>(step) != r.LastStep) {
        r.LastStep = static_cast<std::int64_t>(step);
        // The window slides by one key, so the old v[2] becomes the new v[1] and the curve goes on
        // where it ended.
        for (std::int32_t j = 0; j < 3; ++j) r.StepKeys[j] = r.StepKeys[j + 1];
        const std::uint32_t draw = NextSharedRandom();
        r.StepKeys[3] = draw == 0xFFFFFFFFu ? 0 : draw;
      }
      for (std::int32_t j = 0; j < 4; ++j) keys[j] = static_cast<std::uint64_t>(r.StepKeys[j]);
    }
    const double smoothness = r.Smoothness.GetApplied();
    for (std::int32_t i = 0; i < count; ++i) {
      double v[4];
      for (std::int32_t j = 0; j < 4; ++j) v[j] = Hash(keys[j] + 256u * static_cast<std::uint64_t>(i)) / 65535.0;
      double value;
      if (r.RandomMode == YLFORandomizer::Steps) {
        value = v[0];
        if (std::fabs(smoothness - 1.0) >= 1e-10) {
          double levels = std::round(100.0 * smoothness);
          // At least two levels, or the division below would be by zero. Smoothness 0.05 gives
          // five levels, so 0.6 becomes round(2.4) / 4 = 0.5.
          if (levels < 3.0) levels = 2.0;
          levels -= 1.0;
          value = std::round(v[0] * levels) / levels;
        }
      } else {
        const double t3 = fraction;
        // A Catmull-Rom cubic through the four values, as an offset from v[1]: 0 at the start of
        // the step, v[2] - v[1] at its end. It can overshoot: values 1, 0, 0, 1 give -0.125
        // halfway, hence the lower bound below.
        const double curve =
            t3 * ((v[2] - v[0]) / 2.0 +
                  t3 * (2.0 * v[2] + v[0] + (-5.0 * v[1] - v[3] + t3 * (3.0 * (v[1] - v[2]) + v[3] - v[0])) / 2.0));
        const double line = t3 * (v[2] - v[1]);
        value = std::max(v[1] + line + smoothness * (curve - line), 0.0);
      }
      slots[i] = value;
    }
  }
  const auto project = [&](double v) {
    if (r.Project) {
      return WaveAt(Generator.GetTable(), std::max(0.0, v * r.IntervalSize.GetApplied() + r.Phase.GetApplied()));
    }
    return Limit(2.0 * v - 1.0, -1.0, 1.0);
  };
  const double amount = r.LFOModulation.GetApplied();
  for (std::int32_t i = 0; i < kSlots; ++i) {
    const double s = project(slots[i]);
    slots[i] = s + (wave - s) * amount;
  }
  return slots[0];
}

void YLFO::WriteTargets(double value, const double* slots, bool perTarget) {
  // A list being edited elsewhere gets this sub-block's values from the next one.
  const YTryLocker locker(&ListLock);
  if (!locker.IsHeld()) return;
  const std::int32_t count = GetLinkCount();
  YParameterLink* const* links = Links.GetItems();
  for (std::int32_t i = 0; i < count; ++i) {
    YParameterLink& link = *links[i];
    if (!link.ParameterEnabled) continue;
    // Targets beyond the 64th share slots: link 64 reads slot 0 again.
    double v = perTarget ? slots[i % kSlots] : value;
    if (!std::isfinite(v)) v = 0.0;
    // The shape works on 0 to 1, so the value is converted there and back.
    if (link.IsShapeEnabled()) v = 2.0 * link.ApplyShape(0.5 + 0.5 * v) - 1.0;
    const YParameterLink& ranges = i > 0 && link.UseFirstRange ? *links[0] : link;
    // The range modes invert with the link's own switch.
    double u = link.MapRange(0.5 + 0.5 * v, ranges);
    if (!std::isfinite(u)) u = 0.0;
    u = std::min(u, 1.0);
    const std::int32_t row = link.ParameterIndex;
    if (row < 0 || row >= Owner->GetHostRowCount()) continue;
    link.Send(std::max(u, 0.0));
  }
}

// The evaluation of a voice modulation, on the audio thread: no allocation, no waiting.

#include <algorithm>
#include <cmath>

#include "foundation/threads/YLocker.h"
#include "modulation/parameters/YParameterModulation.h"

namespace {

// The next draw of the voice's 48-bit generator, in 0 to 1 excluding 1.
double NextUniform(std::uint64_t& state) {
  constexpr std::uint64_t kMask = (std::uint64_t{1} << 48) - 1;
  // The product may wrap at 64 bits without harm, because the mask keeps only the low 48.
  state = (state * 25214903917ULL + 11ULL) & kMask;
  const std::uint32_t k = static_cast<std::uint32_t>(state >> 16);
  // The largest k would give exactly 1, so it is mapped to 0 instead.
  return k == 0xFFFFFFFFu ? 0.0 : static_cast<double>(k) / 4294967295.0;
}

}  // namespace

bool YParameterModulation::IsAnalogDriftActive() const {
  if (sources == nullptr) return false;
  const YAnalogDriftSettings drift = sources->GetAnalogDrift();
  if (!drift.On || drift.Suspended) return false;
  return matrix.AnalogDrift.GetApplied() > 1e-8;
}

// A lock that is taken clears ok and returns x without the curve; ok is never set back to true, so
// one miss among many slots still reaches SumRows' result.
double YParameterModulation::Slot::Transform(double x, bool& ok) {
  if (Invert) x = 1.0 - x;
  if (!TransformationEnabled) return x;
  YTryLocker locker(&Lock);
  if (!locker.IsHeld()) {
    ok = false;
    return x;
  }
  // The switch is read again because the first test ran without the lock.
  if (TransformationEnabled && TransformationCurve && TransformationCurve->GetSegmentCount() > 0) {
    return TransformationCurve->GetValue(x);
  }
  return x;
}

// Adds up the rows, each of which runs from its first slot through the others in order. A source
// index out of range in a used slot ends the whole sum with NoSource, whereas a lock miss is only
// reported at the end.
YParameterModulation::RowsResult YParameterModulation::SumRows(YModulationVoice& voice, std::int32_t position,
                                                              double& sum) {
  sum = 0.0;
  const std::int32_t count = sources->GetSourceCount();
  const auto value = [&](Slot& slot, bool& ok) {
    const double raw = sources->GetValue(slot.Source, voice, voice.GetSourceState(slot.Source), target, position);
    return slot.Transform(raw, ok);
  };
  bool ok = true;
  const std::int32_t rows = std::clamp(RowCount, 0, kRows);
  for (std::int32_t r = 0; r < rows; ++r) {
    Slot* slots = matrix.Slots[r];
    Slot& first = slots[0];
    if (first.Source < 0 || first.Source >= count) {
      return NoSource;
    }
    // A switched-off first source drops its whole row; further down, a switched-off source drops
    // only its own slot.
    if (sources->IsSwitchedOff(first.Source)) continue;
    double o = value(first, ok);
    // Moves the range 0 to 1 onto -1 to 1, so that 0.5 means no modulation.
    if (matrix.UpAndDown[r]) o = 2.0 * o - 1.0;
    double u = o * first.Amount.GetApplied();
    const std::int32_t used = std::clamp(SlotCounts[r], 0, kSlots);
    for (std::int32_t j = 1; j < used; ++j) {
      Slot& slot = slots[j];
      if (slot.Source < 0 || slot.Source >= count) {
        return NoSource;
      }
      if (sources->IsSwitchedOff(slot.Source)) continue;
      const double e = value(slot, ok);
      const double f = slot.Amount.GetApplied();
      switch (slot.Operation) {
        case Mul:
          // The amount f blends between the old u and the full result: with u = 0.8, e = 0.5 and f
          // = 0.5, u becomes 0.8 + 0.5 * (0.4 - 0.8) = 0.6. Max and Min blend in the same way.
          u += f * (e * u - u);
          break;
        case Add:
          u += f * e;
          break;
        case Sub:
          u -= f * e;
          break;
        case Max:
          u += f * (std::max(e, u) - u);
          break;
        case Min:
          u += f * (std::min(e, u) - u);
          break;
        default:
          break;
      }
    }
    sum += u;
  }
  return ok ? Summed : LockTaken;
}

double YParameterModulation::ComputeModulation(YModulationVoice& voice, std::int32_t position) {
  if (sources == nullptr) return 0.0;
  YTryLocker locker(&Lock);
  if (!locker.IsHeld()) {
    LockMisses.fetch_add(1, std::memory_order_relaxed);
    return 0.0;
  }
  const bool rows = Enabled && RowCount >= 1;
  const bool drift = IsAnalogDriftActive();
  if (!rows && !drift) return 0.0;
  double sum = 0.0;
  if (rows) {
    const RowsResult result = SumRows(voice, position, sum);
    // This leaves before the drift is added, so an invalid source gives 0 for the drift as well.
    if (result == NoSource) return 0.0;
    if (result == LockTaken) {
      LockMisses.fetch_add(1, std::memory_order_relaxed);
      return 0.0;
    }
    if (TransformationEnabled && TransformationCurve.GetSegmentCount() > 0) sum = TransformationCurve.GetValue(sum);
    sum *= matrix.Depth.GetApplied();
  }
  if (drift) {
    const double amount = sources->GetAnalogDrift().Amount;
    // The draw is centred on zero: with AnalogDrift at 0.5 and Amount at 0.2 the drift stays
    // within -0.1 to 0.1. Each call draws anew and advances the voice's state.
    sum += matrix.AnalogDrift.GetApplied() * 2.0 * amount * (NextUniform(voice.RandomState) - 0.5);
  }
  return sum;
}

double YParameterModulation::Apply(double n, YModulationVoice& voice, std::int32_t position) {
  // Domain and Circular are read under the lock too; the evaluation takes it again.
  YTryLocker locker(&Lock);
  if (!locker.IsHeld()) {
    LockMisses.fetch_add(1, std::memory_order_relaxed);
    return std::isfinite(n) ? std::clamp(n, 0.0, 1.0) : 0.0;
  }
  // Lock is already held by this thread here, so it has to remain a lock that its holder can take
  // again.
  const double m = ComputeModulation(voice, position);
  double r = n + m;
  if (Domain == LinearFrequency) {
    constexpr double kLogRange = 6.907755278982137;  // ln 1000
    constexpr double kLogLowest = 2.995732273553991;  // ln 20
    // The modulation is added in Hz, not along the logarithmic scale: n = 0.5 is about 632 Hz, m =
    // 0.1 adds 1000 Hz, and the next line turns 1632 Hz back into about 0.637.
    const double f = std::clamp(std::exp(n * kLogRange + kLogLowest) + m * 10000.0, 20.0, 20000.0);
    r = std::log(f) * 0.14476482730108395 - 0.4336766652213271;
  }
  // A modulation that is not finite is dropped in favour of the plain value.
  if (!std::isfinite(r)) r = n;
  if (!std::isfinite(r)) return 0.0;
  // Keeps the fractional part, so the value wraps round: -0.25 becomes 0.75 and 1 becomes 0.
  if (Circular) return (r + 10.0) - std::floor(r + 10.0);
  return std::clamp(r, 0.0, 1.0);
}

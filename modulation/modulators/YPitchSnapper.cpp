/*
 * Corrects a note number towards the nearest enabled note. Process picks the note, restarts the
 * fade when it differs from Target, smooths the deviation and subtracts the faded part of it.
 * UpdateCoefficients has to run after Speed, Smoothness or SampleRate changes, as Process reads
 * only its results.
 */
#include "modulation/modulators/YPitchSnapper.h"

#include <algorithm>
#include <cmath>

namespace {

double FourthPower(double x) { return x * x * x * x; }

}  // namespace

void YPitchSnapper::UpdateCoefficients() {
  // Speed 1 gives a step of 1, a fade of one sample; Speed 0.5 at 48000 Hz gives 1/3001, about 63
  // ms.
  ProgressStep = 1.0 / (FourthPower(1.0 - Speed) * SampleRate + 1.0);
  SmoothingTime = FourthPower(1.0 - Smoothness) * SampleRate;
}

std::int32_t YPitchSnapper::NearestEnabledNote(double x) const {
  if (!std::isfinite(x) || x > 1e9) return -1;
  const auto r = static_cast<std::int64_t>(std::llround(x));
  if (r < 0) return -1;
  const auto enabled = [this](std::int64_t note) { return Enabled[((note % 12) + 12) % 12]; };
  if (enabled(r)) return static_cast<std::int32_t>(r);
  const std::int64_t s = x <= static_cast<double>(r) ? -1 : 1;
  for (std::int64_t k = 1; k <= 6; ++k) {
    if (enabled(r + k * s)) return static_cast<std::int32_t>(r + k * s);
    // Six notes up and six down are the same pitch class, so the last round tests one side only.
    if (k < 6 && enabled(r - k * s)) return static_cast<std::int32_t>(r - k * s);
  }
  return -1;
}

void YPitchSnapper::Process(double x, std::int32_t n) {
  Input = x;
  const std::int32_t b = NearestEnabledNote(x);
  if (b < 0) {
    Output = x;
    Target = -1;
    return;
  }
  if (b != Target) {
    Progress = 0.0;
    Deviation = 0.0;
    Target = b;
  }
  const double d = x - b;
  // No time passes in a call without samples: the deviation and the fade stay.
  double e = 1.0;
  if (n > 0) {
    const double time = SmoothingTime / n;
    e = std::fabs(time) < 1e-10 ? 0.0 : std::exp(-1.0 / time);
  }
  Deviation = (Deviation - d) * e + d;
  // Progress advances after this use, so the first call on a new note returns x uncorrected.
  Output = x - Deviation * Progress;
  if (n > 0) Progress = std::min(Progress + n * ProgressStep, 1.0);
}

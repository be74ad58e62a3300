/*
 * Turns a stretch of a loaded recording into a single-cycle table and its harmonics. The pitch
 * found near the chosen position gives a first guess of the period, and upward crossings of one
 * signal level then mark where each period really ends. Each period is stretched to the table
 * length and summed, and the sum is normalised before it is stored and analysed. The lock is held
 * from the first check to the last result. A failed check sets only the message and the
 * availability flag, so earlier results stay as they were.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "dsp/pitch/YPitchTracker.h"
#include "dsp/samples/ResampleSampleBuffer.h"
#include "dsp/samples/YSampleBuffer.h"
#include "foundation/text/ValueTexts.h"
#include "foundation/text/YFormatter.h"
#include "foundation/threads/YLocker.h"
#include "modulation/generator/PeriodResampling.h"
#include "modulation/generator/YSignalGenerator.h"

namespace {

constexpr std::int32_t kTableLength = YSignalGenerator::kLength;

// The pitch of the recording x (R samples at rate r), 0 when none lies above 10 Hz.
double DetectPitch(const float* x, std::int32_t R, double r) {
  YPitchTracker tracker;
  tracker.detector.minFrequency = 20.0;
  tracker.SetSampleRate(r);
  // At most one second is tracked, but never less than a table length: a rate of 8000 gives 8192
  // samples. The caller leaves at least that many after x, so the raised count stays inside the
  // recording.
  std::int32_t n = static_cast<std::int32_t>(std::min<double>(std::nearbyint(r), R));
  if (n <= kTableLength) n = kTableLength;
  tracker.Process(x, n);
  const double f = tracker.detector.pitch;
  return std::isfinite(f) && f > 10.0 ? f : 0.0;
}

// The L samples of one period at x read over the 8192 entries of out through the windowed-sinc
// resampler; work is reused from period to period.
void StretchPeriod(const float* x, std::int32_t L, YSampleBuffer& work, float* out) {
  // Allocated anew for each period, since the resampler left the buffer at the table length.
  work.Allocate(1, L);
  std::copy(x, x + L, work.GetChannel(0));
  ResampleSampleBuffer(work, kTableLength);
  std::copy(work.GetChannel(0), work.GetChannel(0) + kTableLength, out);
}

}  // namespace

void YSignalGenerator::AnalyzeSample() {
  YLocker locker(Lock);
  const std::int32_t frames = AnalysisSample.GetLength();
  if (frames < kTableLength || AnalysisSample.GetChannelCount() < 1 || AnalysisSample.GetChannel(0) == nullptr) {
    AnalysisMessage = YString("Sample was not loaded or is too short.");
    SampleAvailable = false;
    return;
  }
  const double position = std::isfinite(SamplePosition) ? SamplePosition : 0.0;
  // Keeps 16384 samples after the start where the recording has them: with 20000 frames and
  // position 0.5 the start is 3616, not 10000. A shorter recording is read from 0.
  const double start = std::max(0.0, std::min(std::floor(frames * position), frames - 16384.0));
  const float* x = AnalysisSample.GetChannel(0) + static_cast<std::int32_t>(start);
  const std::int32_t R = frames - static_cast<std::int32_t>(start);
  const double r = AnalysisSample.GetSampleRate();
  const double f = r >= 1.0 && std::isfinite(r) ? DetectPitch(x, R, r) : 0.0;
  if (f <= 0.0) {
    AnalysisMessage = YString("Unable to detect the sample pitch.");
    SampleAvailable = false;
    return;
  }
  // The whole samples in a period: 44100 Hz and a pitch of 441 Hz give 100.
  const std::int32_t P = static_cast<std::int32_t>(std::min(std::floor(r / f), static_cast<double>(kTableLength)));

  std::vector<float> A(kTableLength, 0.0f);
  std::vector<float> W(kTableLength);
  YSampleBuffer period;
  std::int32_t B = P - 2;
  std::int32_t c = 0;
  std::int32_t l = 1;
  while (l < R && !(x[l - 1] < 0.0f && x[l] >= 0.0f)) ++l;
  if (l < R) {
    // The level at the first upward zero crossing; later periods are cut where the signal rises
    // through this level again, not through zero.
    const float m = x[l];
    // The number of periods to sum, with a fractional end: 2.5 gives the weights 1, 1 and 0.5, and
    // a rest of 0.1 or less is dropped.
    double a = SampleAveraging;
    // A period under 4 samples has no crossing to look for before it.
    while (a > 0.1 && P >= 4) {
      if (l + P - 1 >= R) {
        B = P - 2;
        break;
      }
      // The search begins two samples short of the expected length, so a period slightly shorter
      // than the guess is still found: for P = 100 the smallest L is 98.
      std::int32_t j = P;
      while (l + j - 2 <= R - 2 && !(x[l + j - 3] < m && m <= x[l + j - 2])) ++j;
      if (l + j - 2 > R - 2) {
        B = R - 1 - l;
        break;
      }
      const std::int32_t L = j - 2;
      if (L < 2) break;
      if (DetectionMode == 0) {
        StretchPeriod(x + l, L, period, W.data());
      } else if (DetectionMode == 1) {
        ResamplePeriodCubic(x + l, L, W.data(), static_cast<float>((L + m - 1.0f) / 8191.0f));
      } else {
        ResamplePeriodCubic(x + l, L, W.data(), (r / f) / 8191.0);
      }
      const float weight = a >= 1.0 ? 1.0f : static_cast<float>(a);
      for (std::int32_t i = 0; i < kTableLength; ++i) A[i] += W[i] * weight;
      // x[l + L] is the crossing just found, so the next period starts exactly there.
      l += L;
      ++c;
      a -= 1.0;
      B = L;
    }
  }
  float peak = 0.0f;
  for (float& v : A) {
    // Cleared before the peak is taken, since one infinite entry would make the division useless
    // for the whole table.
    if (!std::isfinite(v)) v = 0.0f;
    peak = std::max(peak, std::fabs(v));
  }
  // The weights are never divided out, because this scaling sets the level anyway. A nearly silent
  // table is left alone instead of having its noise raised to full level.
  if (peak > 1e-4f) {
    for (float& v : A) v /= peak;
  }
  AnalysisResultSample.Allocate(1, kTableLength);
  AnalysisResultSample.SetSampleRate(r);
  std::copy(A.begin(), A.end(), AnalysisResultSample.GetChannel(0));
  AnalyzeToHarmonics(A.data(), SampleMagnitudes, SamplePhases);
  // Placeholders are numbered by the order of the Arg calls, so the note name is {4} although it
  // is shown second. The analysed time is the last B times the number of periods, as if all were
  // equally long.
  AnalysisMessage =
      StartFormat(YString("Sample was analyzed successfully.\nDetected pitch {0} Hz ({4}), length of a period {1} "
                          "samples ({2}), analyzed {3}"))
          .ArgDouble(f)
          .ArgInt(B)
          .ArgString(SecondsToMillisecondsText(B / r))
          .ArgString(SecondsToMillisecondsText(static_cast<double>(B) * c / r))
          .ArgString(FrequencyToNoteCentsText(f))
          .GetResult();
  SampleAvailable = true;
}

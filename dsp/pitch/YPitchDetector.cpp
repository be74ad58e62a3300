/*
 * Turns successive spectra into one smoothed pitch value. Setup must run first, since it sizes the
 * arrays and derives the hop figures the other methods divide by. For each frame AnalyzeSpectrum
 * fills the magnitudes and bin frequencies, then UpdatePitch picks a bin from them, waits for it
 * to persist and passes it to ReportPitch. EstimatePeriod is optional and comes before
 * UpdatePitch, because it leaves its guess in fundamentalBin for RefineFundamental. The work array
 * is scratch for both AnalyzeSpectrum and FindFundamental, so nothing in it outlasts a call, while
 * previousPhases links each frame to the one before.
 */
#include "dsp/pitch/YPitchDetector.h"

#include <algorithm>
#include <cmath>

#include "dsp/kernels/SimdKernelTable.h"
#include "foundation/math/Rounding.h"
#include "platform/vector/PlatformVectorAnalysis.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kInversePi = 0.3183098861837907;

// The smallest power of two at or above n, n ≥ 1.
std::int32_t PowerOfTwoAtLeast(std::int32_t n) {
  std::int32_t p = 1;
  while (p < n) p <<= 1;
  return p;
}

template <typename T>
void Zero(T* values, std::int32_t count) {
  std::fill(values, values + count, T{});
}

bool AllFinite(const float* values, std::int32_t count) {
  for (std::int32_t i = 0; i < count; ++i) {
    if (!std::isfinite(values[i])) return false;
  }
  return true;
}

// The first maximum of values[first … end − 1] as an index into values; first − 1 for an empty range.
std::int32_t FirstMaximum(const float* values, std::int32_t first, std::int32_t end) {
  if (end <= first) return first - 1;
  float maximum;
  int index;
  platform::VectorMaxIndex(values + first, end - first, &maximum, &index);
  return first + index;
}

}  // namespace

YPitchDetector::YPitchDetector() { fft.SetNormalized(true); }

void YPitchDetector::Setup(double newOverlap, double newSampleRate, std::int32_t newWindowLength) {
  const std::int32_t n = std::max(newWindowLength, 0);
  // The autocorrelation of a frame needs twice its length; preparing it here keeps the frames free
  // of allocations.
  if (n > 0) {
    const std::int32_t correlationSize = std::max(PowerOfTwoAtLeast(2 * n), 2);
    fft.SetSize(correlationSize);
    autocorrelation.SetLength(correlationSize);
  }
  overlap = newOverlap;
  sampleRate = newSampleRate;
  windowLength = n;
  fundamentalBin = -1;
  // The upper limit of n − 1 keeps the hop at one sample or more, so phaseAdvance stays above 0
  // for the division in AnalyzeSpectrum. With n = 4096 and an overlap of 0.875 this gives 3584, a
  // hop of 512.
  overlapSamples = std::clamp(TruncateToInt32(n * overlap), 0, std::max(n - 1, 0));
  overlapFraction = n > 0 ? static_cast<double>(overlapSamples) / n : 0.0;
  hopFraction = 1.0 - overlap;
  // This is 2π × hop / n, the phase a sinusoid centred on bin 1 gains in one hop; an overlap of
  // 0.875 gives π/4.
  phaseAdvance = n > 0 ? kTwoPi - kTwoPi * overlapSamples / n : 0.0;
  binWidth = n > 0 ? sampleRate / n : 0.0;
  const std::int32_t bins = n / 2;
  magnitudes.SetLength(bins);
  phases.SetLength(bins);
  work.SetLength(bins);
  binFrequencies.SetCount(bins);
  previousPhases.SetCount(bins);
  harmonics.SetCount(bins + 1);
  Zero(magnitudes.GetData(), bins);
  Zero(phases.GetData(), bins);
  Zero(work.GetData(), bins);
  Zero(binFrequencies.GetItems(), bins);
  // With no earlier frame to compare with, the first frame after a set-up measures its phase
  // advance from 0.
  Zero(previousPhases.GetItems(), bins);
  maxMagnitude = 0.0f;
  pitchBin = -1;
  pitch = -1.0;
  candidateFrequency = 0.0;
  countdown = 0;
  // The averaging count comes before the stabilization, whose step is multiplied by it.
  UpdateAveragingCount();
  UpdateStabilization();
  UpdateBinRange();
}

namespace {

// A bin position limited to low … top before it becomes an integer; NaN gives low.
std::int32_t LimitedBin(double position, std::int32_t low, std::int32_t top) {
  if (!(position >= low)) return low;
  // A window of 0 or 1 samples makes top −1; the maximum then still returns low, so no negative
  // bin comes out.
  return position >= top ? std::max(top, low) : static_cast<std::int32_t>(position);
}

}  // namespace

void YPitchDetector::UpdateBinRange() {
  if (!(sampleRate >= 1.0)) return;
  const std::int32_t top = windowLength / 2 - 1;
  // Rounding down here and up below widens the range to whole bins. At 48000 Hz and 4096 samples,
  // 20 to 1000 Hz is 1.7 to 85.3 bins, giving minBin 1 and maxBin 86. FirstMaximum treats maxBin
  // as an exclusive end, so bin 85 is the last one it searches.
  minBin = LimitedBin(std::floor(minFrequency * windowLength / sampleRate), 0, top);
  maxBin = LimitedBin(std::ceil(windowLength * maxFrequency / sampleRate), minBin, top);
}

void YPitchDetector::UpdateAveragingCount() {
  const std::int32_t hop = windowLength - overlapSamples;
  if (!(sampleRate >= 1.0) || windowLength == 0 || hop <= 0) return;
  // For example, 0.05 s at 48000 Hz with a hop of 512 is 4.69 hops, rounded to 5. A result below 1
  // makes UpdatePitch report without waiting.
  averagingCount = RoundToInt32(sampleRate * averagingTime / hop);
}

void YPitchDetector::UpdateStabilization() {
  if (!(sampleRate >= 1.0)) return;
  if (stabilization + 1e-10 < 1.0) {
    const double s2 = stabilization * stabilization;
    // The step is in decades (log10 of frequency) per hop. A stabilization of 0.5 allows 20 ×
    // 0.0625 + 0.01 = 1.26 decades per second, which is 0.01344 for a hop of 512 at 48000 Hz.
    stabilizationStep = (windowLength - overlapSamples) * (20.0 * s2 * s2 + 0.01) / sampleRate;
    // Steady candidates are reported once every averagingCount hops, so each report may move that
    // many times further. A change of the averaging time therefore calls for this update too.
    if (averagingCount > 0) stabilizationStep *= averagingCount;
    stabilizationOn = true;
  } else {
    stabilizationOn = false;
  }
}

bool YPitchDetector::AnalyzeSpectrum(const float* spectrum, std::int32_t firstBin, std::int32_t endBin) {
  const std::int32_t c = windowLength / 2;
  if (c < 1 || magnitudes.GetLength() != c || spectrum == nullptr) return false;
  // This test comes before the first write, because one NaN stored in previousPhases would spoil
  // that bin's next measurement as well.
  if (!AllFinite(spectrum, 2 * c)) return false;
  float* phase = phases.GetData();
  double* previous = previousPhases.GetItems();
  double* frequencies = binFrequencies.GetItems();
  platform::VectorPhaseComplex(spectrum, phase, c);
  const std::int32_t end = std::min(endBin, c);
  for (std::int32_t k = std::max(firstBin, 0); k < end; ++k) {
    // What remains is the phase gained beyond the advance expected of a sinusoid exactly at the
    // centre of bin k.
    double d = phase[k] - (phaseAdvance * k + previous[k]);
    // Bins outside the requested range keep their old phase and frequency, so a bin that newly
    // enters the range is first compared with a phase from more than one hop ago.
    previous[k] = phase[k];
    // Back into −π … π by whole turns.
    if (d > 0.0) {
      // For d = 4, 4/π truncates to 1 half turn and (1 + 1) / 2 removes one whole turn, leaving
      // −2.28.
      const std::int32_t turns = TruncateToInt32(d * kInversePi);
      d -= kTwoPi * ((turns + 1) / 2);
    } else {
      const std::int32_t turns = TruncateToInt32(-d * kInversePi);
      d += kTwoPi * ((turns + 1) / 2);
    }
    // Dividing by phaseAdvance turns the remaining phase into a distance in bins: with an advance
    // of π/4, a remainder of π/8 places bin 10 at 10.5 bin widths.
    frequencies[k] = (k + d / phaseAdvance) * binWidth;
  }
  float* magnitude = magnitudes.GetData();
  platform::VectorMagnitudeComplex(spectrum, magnitude, c);
  platform::VectorMax(magnitude, c, &maxMagnitude);
  float* scratch = work.GetData();
  // Each stage multiplies a bin by the pair of bins an octave above it, which favours bins that
  // have harmonics. The upper half of the result has no such pair, so the usable length halves per
  // stage.
  for (std::int32_t stage = 1; stage <= productStages && (c >> stage) > 0; ++stage) {
    const std::int32_t e = c >> stage;
    for (std::int32_t j = 0; j < e; ++j) scratch[j] = (magnitude[2 * j] + magnitude[2 * j + 1]) * magnitude[j];
    float largest;
    platform::VectorMax(scratch, e, &largest);
    // Rescaling brings the largest product back to maxMagnitude, which keeps later stages and the
    // absolute limit in FindFundamental on the same scale. The lower limit prevents a division by
    // zero for a silent frame.
    const float factor = maxMagnitude / std::max(largest, 1e-10f);
    for (std::int32_t j = 0; j < e; ++j) magnitude[j] = scratch[j] * factor;
  }
  if (productStages >= 1) {
    // Bins from here up hold no finished product and are cleared: 2048 bins and 2 stages keep bins
    // 0 to 511. The test avoids shifting by the full width of the integer, which is undefined.
    const std::int32_t from = productStages < 31 ? c >> productStages : 0;
    Zero(magnitude + from, c - from);
  }
  return true;
}

std::int32_t YPitchDetector::EstimatePeriod(std::int32_t frameLength, const float* samples) {
  if (frameLength < 2 || samples == nullptr) {
    fundamentalBin = -1;
    return -1;
  }
  // Padding with at least frameLength zeros stops the circular correlation from wrapping the end
  // of the frame onto its start.
  const std::int32_t n = std::max(PowerOfTwoAtLeast(2 * frameLength), 2);
  // Prepared by the set-up for the window length; another length sizes here.
  fft.SetSize(n);
  autocorrelation.SetLength(n);
  float* r = autocorrelation.GetData();
  std::copy(samples, samples + frameLength, r);
  Zero(r + frameLength, n - frameLength);
  fft.Forward(r);
  // The first two values are the real DC and Nyquist terms, so they are squared alone; the complex
  // pairs after them are multiplied by their own conjugates. The inverse transform of this power
  // spectrum is the autocorrelation.
  r[0] *= r[0];
  r[1] *= r[1];
  SimdKernelTable::Get<KernelSlot::MultiplyConjugateComplex>()(r + 2, r + 2, r + 2, n / 2 - 1);
  fft.Inverse(r);
  if (std::fabs(fft.GetScale() - 1.0) >= 1e-10) {
    platform::VectorMultiplyConstantInPlace(static_cast<float>(fft.GetScale()), r, n);
  }
  // r[0] is the energy of the frame. The negated comparison rejects NaN along with silence.
  if (!(r[0] > 1e-5f)) {
    fundamentalBin = -1;
    return -1;
  }
  const std::int32_t length = frameLength;
  // These two loops step over the lobe around lag 0, which would otherwise win, and the negative
  // stretch after it. For a sine of period 100 the search starts near lag 75 and finds the maximum
  // near 100.
  std::int32_t k = 1;
  while (k < length && r[k] >= 0.0f) ++k;
  while (k < length && r[k] <= 0.0f) ++k;
  const std::int32_t start = k >= 4 ? k : 3;
  std::int32_t lag;
  if (start < length) {
    float minimum;
    float maximum;
    int minimumIndex;
    int maximumIndex;
    platform::VectorMinMaxIndex(r + start, length - start, &minimum, &minimumIndex, &maximum, &maximumIndex);
    lag = start + (std::fabs(maximum) > std::fabs(minimum) ? maximumIndex : minimumIndex);
  } else {
    // Reached when the correlation does not turn positive again or the frame is very short. Since
    // start is at least 3, lag is at least 2 and the division below is valid.
    lag = start - 1;
  }
  // A period of 400 samples in a frame of 4096 gives bin 10.
  fundamentalBin = length / lag;
  return lag;
}

std::int32_t YPitchDetector::FindFundamental() {
  const std::int32_t c = windowLength / 2;
  if (windowLength < 2 || magnitudes.GetLength() != c) return -1;
  const float* magnitude = magnitudes.GetData();
  float* a = work.GetData();
  // The pruning and weighting below change only this copy; ReportPitch and the harmonic weights
  // still need the untouched magnitudes.
  std::copy(magnitude, magnitude + c, a);
  float lowest;
  float highest;
  platform::VectorMinMax(a, c, &lowest, &highest);
  if (!(highest >= 1.0f)) return -1;
  const std::int32_t p = FirstMaximum(a, minBin, maxBin);
  std::int32_t start = minBin;
  if (p > minBin + 1) {
    const float t = 0.01f * a[p];
    bool reaches = false;
    // Bin p − 1 is left out, as it is usually just the flank of the peak itself.
    for (std::int32_t k = minBin; k <= p - 2; ++k) reaches = reaches || a[k] >= t;
    if (reaches) {
      // Below the strongest peak, keep only what reaches 1 % of it, and weigh each of those bins by
      // its second and third harmonics, so a strong partial of a low fundamental loses to it.
      std::int32_t q = p;
      for (std::int32_t k = p - 1; k >= minBin; --k) {
        if (a[k] < t) {
          a[k] = 0.0f;
        } else {
          q = k;
        }
      }
      // If bins 10, 20, 30, 40 and 60 hold 0.2, 1, 0.5, 0.1 and 0.05 and the rest 0, bin 10 ends
      // at 0.2 × 1 × 0.5 = 0.1 and bin 20 at 1 × 0.1 × 0.05 = 0.005, so bin 10 wins.
      for (std::int32_t i = q; 2 * i < c - 2; ++i) a[i] *= magnitude[2 * i] + magnitude[2 * i + 1];
      std::int32_t e = q;
      for (; 3 * e < c - 3; ++e) a[e] *= magnitude[3 * e] + magnitude[3 * e + 1] + magnitude[3 * e + 2];
      // Bins without a complete third harmonic were not weighted by it, so they cannot be compared
      // with the others and are cleared.
      Zero(a + e, c - e);
      start = q;
    }
  }
  const std::int32_t top = FirstMaximum(a, start, maxBin);
  std::int32_t result;
  // This covers the empty range, where FirstMaximum returns minBin − 1, and also refuses a maximum
  // on the lowest bin.
  if (top <= minBin) {
    result = -1;
  } else if (top < 4) {
    result = top;
  } else {
    const double floor = 0.1 * a[top];
    const auto qualifies = [&](std::int32_t bin) { return a[bin] >= floor; };
    // The first of bin, bin + 1, bin − 1 that qualifies, else −1.
    const auto near = [&](std::int32_t bin) {
      if (qualifies(bin)) return bin;
      if (qualifies(bin + 1)) return bin + 1;
      if (qualifies(bin - 1)) return bin - 1;
      return -1;
    };
    // Half, a third and a quarter of the bin are tried in turn and a later match replaces an
    // earlier one, so the lowest candidate wins. Integer division loses the fraction (half of 21
    // gives 10), hence the look at the neighbouring bins. The size tests keep every bin tried at 1
    // or above.
    const std::int32_t half = near(top / 2);
    result = half >= 0 ? half : top;
    if (top >= 6) {
      const std::int32_t third = near(top / 3);
      if (third >= 0) result = third;
    }
    if (top >= 8) {
      const std::int32_t quarter = near(top / 4);
      if (quarter >= 0) result = quarter;
    }
  }
  fundamentalBin = result;
  return result;
}

std::int32_t YPitchDetector::Climb(std::int32_t bin, std::int32_t lowBin, std::int32_t high) const {
  const float* m = magnitudes.GetData();
  std::int32_t i = bin;
  // Both neighbours of i are read below, so i must lie strictly inside the limits. A start outside
  // them is returned unchanged, and RefineFundamental then clamps it.
  if (!(lowBin < i && i < high)) return i;
  for (;;) {
    const float left = m[i - 1];
    const float middle = m[i];
    const float right = m[i + 1];
    // Each move goes to a strictly larger magnitude, so the walk cannot swing back and forth, and
    // it stops on a plateau.
    if (right <= left) {
      if (left <= middle) break;
      --i;
    } else {
      if (right <= middle) break;
      ++i;
    }
    if (i <= lowBin || i >= high) break;
  }
  return i;
}

std::int32_t YPitchDetector::RefineFundamental(std::int32_t lowBin, std::int32_t highBin) {
  const std::int32_t count = magnitudes.GetLength();
  const std::int32_t high = std::min(highBin, windowLength / 2 - 1);
  const auto limit = [&](std::int32_t bin) { return std::max(std::min(bin, high), lowBin); };
  std::int32_t d = limit(Climb(fundamentalBin, lowBin, high));
  const float* m = magnitudes.GetData();
  // A fundamental of 500 Hz or more that is far weaker than its octave is the octave's sub-harmonic.
  if (d >= 0 && d < count / 2 && binFrequencies[d] >= 500.0 && m[d] < 0.0316f * m[2 * d]) {
    d = limit(Climb(2 * d, lowBin, high));
  }
  fundamentalBin = d;
  return d;
}

void YPitchDetector::UpdatePitch() {
  const std::int32_t c = windowLength / 2;
  if (c < 1 || magnitudes.GetLength() != c) return;
  // The limit scales with the number of bins: a threshold of 0.001 with 2048 bins asks for a
  // magnitude of 2.048. The default of −1 turns the test off.
  if (levelThreshold > 1e-20 && maxMagnitude < levelThreshold * c) return;
  std::int32_t bin;
  switch (mode) {
    case 0:
      bin = timeDomainValid ? RefineFundamental(minBin, maxBin) : FindFundamental();
      break;
    case 1:
      bin = FindFundamental();
      break;
    case 2:
      bin = FirstMaximum(magnitudes.GetData(), minBin, maxBin);
      break;
    default:
      return;
  }
  // Drops the −1 of a failed search as well as the DC bin, with which the harmonic loop in
  // ReportPitch would never advance.
  if (bin < 1 || bin >= c) return;
  const double f = binFrequencies[bin];
  if (!(f >= minFrequency && f <= maxFrequency)) return;
  if (averagingCount < 1) {
    ReportPitch(bin);
    return;
  }
  // The limits are reciprocal, so equal ratios up and down are tolerated. The comparison is with
  // the previous accepted frame, so a slow glide continues while a jump of an octave starts the
  // wait again.
  if (f < 0.8 * candidateFrequency || f > 1.25 * candidateFrequency) {
    candidateFrequency = f;
    countdown = averagingCount;
    return;
  }
  // With averagingCount 5, the first frame sets 5, the next four count down to 1 and the one after
  // reports; a steady tone then reports every fifth frame.
  if (countdown < 2) {
    ReportPitch(bin);
    candidateFrequency = f;
    countdown = averagingCount;
  } else {
    --countdown;
    candidateFrequency = f;
  }
}

void YPitchDetector::ReportPitch(std::int32_t bin) {
  const std::int32_t c = windowLength / 2;
  double f0 = binFrequencies[bin];
  if (f0 >= 1.0 && harmonicCount > 0) {
    double* list = harmonics.GetItems();
    std::int32_t count = 0;
    list[count++] = f0;
    const float* m = magnitudes.GetData();
    const float reference = m[bin];
    // Harmonic bins grow by bin ≥ 1 per step, so the list holds at most c values.
    for (std::int64_t h = 2; h <= static_cast<std::int64_t>(harmonicCount) + 1; ++h) {
      const std::int64_t at = h * bin;
      if (at >= c - 4) break;
      if (m[at] < 0.1f * reference) continue;
      const double v = binFrequencies[at] / static_cast<double>(h);
      if (std::fabs(v / f0 - 1.0) < 0.1) list[count++] = v;
    }
    // At least two agreeing harmonics are needed before the median replaces f0. Values of 100, 202
    // / 2 = 101 and 306 / 3 = 102 give 101, so one outlier has little effect.
    if (count > 2) {
      std::sort(list, list + count);
      f0 = list[count / 2];
    }
  }
  pitchBin = bin;
  if (stabilizationOn && pitch >= 1.0) {
    if (f0 < 1.0) return;
    const double last = std::log10(pitch);
    // The move is limited in log frequency, making it the same musical distance at any pitch. From
    // 100 Hz towards 200 Hz a step of 0.01344 gives about 103.1 Hz. The first report has no
    // earlier pitch and skips this limit.
    pitch = std::pow(10.0, std::max(std::min(std::log10(f0), last + stabilizationStep), last - stabilizationStep));
  } else {
    pitch = f0;
  }
}

void YPitchDetector::Free() {
  fft.Free();
  autocorrelation.Free();
  magnitudes.Free();
  phases.Free();
  work.Free();
  binFrequencies.Clear();
  previousPhases.Clear();
  harmonics.Clear();
  // A length of 0 makes AnalyzeSpectrum and UpdatePitch return early until the next Setup; the
  // last pitch stays readable.
  windowLength = 0;
  overlapSamples = 0;
  averagingCount = 0;
}

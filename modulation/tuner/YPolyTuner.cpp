/*
 * Turns each spectrum window into a detected flag and a deviation for the string slots in use.
 * OnSpectrum passes the window to AnalyzeWindow, which lists the strong peaks by ascending
 * frequency and then tries the slots in turn. For each slot FindCandidate looks for a peak near
 * the anchor harmonic and has Nearest find the other harmonics around it. A matched string claims
 * its peaks, so slot order matters: later strings prefer the peaks left over.
 */
#include "modulation/tuner/YPolyTuner.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "dsp/pitch/YPitchTracker.h"
#include "foundation/math/LogFrequencyRange.h"
#include "foundation/threads/YLocker.h"

namespace {

// One semitone below and above.
constexpr double kBandLow = 0.943874313;
constexpr double kBandHigh = 1.059463094;
// Low strings show their fundamental clearly; the higher ones are found on a higher harmonic.
constexpr std::int32_t kStringsAnchoredOnTheFundamental = 3;

}  // namespace

YPolyTuner::YPolyTuner(const YTunerSettings& s) : settings(s) {
  SetOverlapFraction(0.875);
  UpdateFrequencies();
}

void YPolyTuner::SetSampleRate(double rate) {
  YLocker locker(&lock);
  // Written as a negation so that a rate that is not a number returns here too.
  if (!(rate >= 1.0)) return;
  const std::int32_t n = PitchWindowLength(rate, 16384);
  SetupBlockSize(n);
  Reset();
  sampleRate = rate;
  detector.minFrequency = kAudibleLowHertz;
  detector.maxFrequency = kAudibleHighHertz;
  detector.Setup(GetOverlapFraction(), rate, n);
}

void YPolyTuner::UpdateFrequencies() {
  // YTunerEngine::ApplySettings already holds this lock when it calls here, so the lock has to let
  // its own thread in again.
  YLocker locker(&lock);
  for (std::int32_t slot = 0; slot < kStringCount; ++slot) {
    const std::int32_t note = settings.notes[slot];
    // Note 45 at a base of 440 Hz lies 24 semitones below note 69, which gives 440 / 4 = 110 Hz.
    stringFrequencies[slot] = note < 0 ? -1.0 : settings.baseFrequency * std::exp2((note - 69) / 12.0);
  }
}

void YPolyTuner::OnSpectrum(std::int32_t, const float* spectrum) { AnalyzeWindow(spectrum); }

void YPolyTuner::ClearDetected() {
  for (std::atomic<bool>& flag : detected) flag.store(false, std::memory_order_relaxed);
}

void YPolyTuner::AnalyzeWindow(const float* spectrum) {
  // A window holding a value that is not finite tells nothing; the results stay.
  if (!detector.AnalyzeSpectrum(spectrum, 0, detector.GetBinCount())) return;
  const std::int32_t found = detector.FindPeaks();
  const std::int32_t* bins = detector.GetPeakBins();
  const float* magnitudes = detector.GetMagnitudes();
  const double* frequencies = detector.GetBinFrequencies();
  float strongest = 0.0f;
  for (std::int32_t i = 0; i < found; ++i) strongest = std::max(strongest, magnitudes[bins[i]]);
  // An absolute floor: the threshold below is relative, so even in near silence the strongest peak
  // would pass it.
  if (found == 0 || strongest < 10.0f) {
    ClearDetected();
    return;
  }
  const double counted = settings.levelThreshold * strongest;
  peakCount = 0;
  // The bins ascend, so when more than kMaxPeaks peaks are strong enough, the highest ones are
  // left out.
  for (std::int32_t i = 0; i < found && peakCount < kMaxPeaks; ++i) {
    const float m = magnitudes[bins[i]];
    if (m >= counted)
      peakList[peakCount++] = Peak{frequencies[bins[i]], std::max(static_cast<double>(m) / strongest, 1e-10), false};
  }
  // Measured frequencies follow the bins but may cross where two peaks lie close.
  std::sort(peakList, peakList + peakCount, [](const Peak& a, const Peak& b) { return a.frequency < b.frequency; });
  const std::int32_t harmonics = std::clamp(settings.harmonicCount, 1, YTunerSettings::kMaxHarmonicCount);
  if (peakCount < harmonics) {
    ClearDetected();
    return;
  }
  for (std::int32_t slot = 0; slot < kStringCount; ++slot) {
    const double h = stringFrequencies[slot];
    if (!(h > 0.0)) continue;
    // With four harmonics, a string in slot 6 tuned to 329.6 Hz is looked for around 1318.5 Hz.
    const std::int32_t anchor = slot < kStringsAnchoredOnTheFundamental ? 1 : harmonics;
    Match match{};
    // An anchor peak that another string has claimed is tried only after the unclaimed ones gave
    // no match.
    if (!FindCandidate(h, anchor, harmonics, false, match) && !FindCandidate(h, anchor, harmonics, true, match)) {
      detected[slot].store(false, std::memory_order_relaxed);
      continue;
    }
    double estimates[YTunerSettings::kMaxHarmonicCount];
    for (std::int32_t k = 1; k <= harmonics; ++k) {
      Peak& peak = peakList[match.peaks[k - 1]];
      // Each harmonic gives its own estimate of the fundamental: a second harmonic at 222 Hz means
      // 111 Hz, 0.16 semitones above a string of 110 Hz.
      estimates[k - 1] = 12.0 * std::log2(peak.frequency / k / h);
      peak.claimed = true;
    }
    // At most eight values: an insertion sort.
    for (std::int32_t i = 1; i < harmonics; ++i) {
      for (std::int32_t j = i; j > 0 && estimates[j] < estimates[j - 1]; --j) std::swap(estimates[j], estimates[j - 1]);
    }
    // The middle value keeps one stray harmonic from shifting the result; an even count takes the
    // upper of the two. Estimates of 0.01, 0.02, 0.04 and 0.90 give 0.04.
    deviations[slot].store(estimates[harmonics / 2], std::memory_order_relaxed);
    detected[slot].store(true, std::memory_order_relaxed);
  }
}

bool YPolyTuner::FindCandidate(double h, std::int32_t anchor, std::int32_t harmonics, bool claimedAnchors,
                               Match& best) const {
  const double low = h * anchor * kBandLow;
  const double high = h * anchor * kBandHigh;
  const double minimumStrength = harmonics * settings.minAverageLevel;
  double bestError = std::numeric_limits<double>::infinity();
  bool found = false;
  // The list ascends in frequency, so the first peak at or above the band ends the search.
  for (std::int32_t a = 0; a < peakCount && peakList[a].frequency < high; ++a) {
    const Peak& candidate = peakList[a];
    if (candidate.frequency < low || (candidate.claimed && !claimedAnchors)) continue;
    Match match{};
    match.peaks[anchor - 1] = a;
    double error = 0.0;
    double total = candidate.strength;
    bool matched = true;
    for (std::int32_t k = 1; k <= harmonics && matched; ++k) {
      if (k == anchor) continue;
      // Expected from the candidate and not from the note, so that a detuned string still fits its
      // own harmonics. A fourth harmonic at 1320 Hz puts the third at 990 Hz, and a deviation
      // limit of 0.05 then allows less than 49.5 Hz.
      const double expected = k * candidate.frequency / anchor;
      double distance = 0.0;
      const std::int32_t nearest = Nearest(expected, distance);
      matched = nearest >= 0 && distance < settings.maxHarmonicDeviation * expected;
      if (!matched) break;
      error += distance / expected;
      total += peakList[nearest].strength;
      match.peaks[k - 1] = nearest;
    }
    // With a single harmonic the error is always 0, so the lowest candidate that is strong enough
    // wins.
    if (matched && total >= minimumStrength && error < bestError) {
      best = match;
      bestError = error;
      found = true;
    }
  }
  return found;
}

std::int32_t YPolyTuner::Nearest(double frequency, double& distance) const {
  std::int32_t nearest = -1;
  double nearestWeighted = std::numeric_limits<double>::infinity();
  for (std::int32_t i = 0; i < peakCount; ++i) {
    const double d = std::fabs(peakList[i].frequency - frequency);
    // A peak another string took is a worse match, though not excluded.
    const double weighted = peakList[i].claimed ? 2.0 * d : d;
    if (weighted < nearestWeighted) {
      nearestWeighted = weighted;
      nearest = i;
      // The plain distance, not the doubled one, so that a claimed peak meets the same tolerance
      // in FindCandidate.
      distance = d;
    }
    if (peakList[i].frequency > frequency) break;
  }
  return nearest;
}

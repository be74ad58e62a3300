// The pitch mode's tracker: sized from "FFT size" and overlapped from "Detection accuracy". Its
// set-up allocates, so blocks never run it on a tracker in use: the modulator's set-up does, and
// afterwards the interface timer makes a new tracker when the settings or the rate move.

#include <algorithm>
#include <cmath>
#include <memory>

#include "foundation/threads/YLocker.h"
#include "modulation/modulators/YLFO.h"
#include "plugin/base/YAudioPlugin.h"

namespace {

bool PitchDiffers(double a, double b) { return !(std::fabs(a - b) < 1e-10); }

}  // namespace

std::int32_t YLFO::GetPitchWindow(double rate) const {
  const std::int32_t exponent = std::clamp(PitchPart.FFTSize.Value.Get(), 8, 14);
  return PitchWindowLength(rate, 1 << exponent);
}

double YLFO::GetPitchOverlap() const {
  const double inaccuracy = 1.0 - PitchPart.DetectionAccuracy.GetApplied();
  return 0.995 - 0.295 * inaccuracy * inaccuracy;
}

bool YLFO::NeedsPitchTracker() const {
  if (!HasAudioInputs()) return false;
  if (Mode == Pitch) return true;
  return (Mode == Follower || Mode == Envelope) && PitchModulation.GetApplied() != 0.0;
}

void YLFO::ConfigurePitchTracker(YPitchTracker& tracker, double rate) const {
  const YLFOPitch& p = PitchPart;
  const std::int32_t window = GetPitchWindow(rate);
  tracker.SetOverlap(GetPitchOverlap());
  if (window != tracker.GetBlockSize()) tracker.SetupBlockSize(window);
  YPitchDetector& detector = tracker.detector;
  detector.Setup(tracker.GetOverlapFraction(), rate, window);
  detector.averagingTime = p.Stabilization.GetApplied();
  detector.UpdateAveragingCount();
  detector.stabilization = p.Speed.GetApplied();
  detector.UpdateStabilization();
  tracker.Reset();
}

void YLFO::SetupPitchTracker(double rate) {
  YPitchTracker& tracker = *PitchPart.Tracker;
  {
    YLocker locker(&tracker.GetLock());
    ConfigurePitchTracker(tracker, rate);
  }
  pitchTrackerWindow.store(tracker.GetBlockSize(), std::memory_order_relaxed);
  pitchTrackerOverlap.store(GetPitchOverlap(), std::memory_order_relaxed);
  pitchTrackerRate.store(rate, std::memory_order_relaxed);
}

void YLFO::PrepareStorage() {
  ShapeParameters->PostWaitingChanges();
  Generator.PostWaitingSettingsChanged();
  EnvelopePart.ADSR.PostWaitingTempoChanged();
  // The wave the host or an editor changed, for the next block to take.
  if (Generator.TableDirty.exchange(false, std::memory_order_acquire)) Generator.PrepareTable();
  const double rate = Plugin.GetSampleRate();
  if (!(rate >= 1.0) || !NeedsPitchTracker()) return;
  const std::int32_t window = GetPitchWindow(rate);
  const double overlap = GetPitchOverlap();
  if (window == pitchTrackerWindow.load(std::memory_order_relaxed) &&
      !PitchDiffers(overlap, pitchTrackerOverlap.load(std::memory_order_relaxed)) &&
      !PitchDiffers(rate, pitchTrackerRate.load(std::memory_order_relaxed))) {
    return;
  }
  auto made = std::make_unique<YPitchTracker>();
  ConfigurePitchTracker(*made, rate);
  Plugin.ExchangeAtBlockStart([&](bool) {
    std::swap(PitchPart.Tracker, made);
    return true;
  });
  // The tracker that ran until now goes outside the lock.
  made.reset();
  pitchTrackerWindow.store(window, std::memory_order_relaxed);
  pitchTrackerOverlap.store(overlap, std::memory_order_relaxed);
  pitchTrackerRate.store(rate, std::memory_order_relaxed);
}

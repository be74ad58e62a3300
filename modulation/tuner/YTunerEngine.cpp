#include "modulation/tuner/YTunerEngine.h"

#include "foundation/threads/YAdoptedLock.h"
#include "foundation/threads/YLocker.h"

namespace {

// Pushes the samples while the lock is free; a reconfiguration in progress costs this block.
template <class Detector>
void TryPush(Detector& detector, YLockable& lock, const float* samples, std::int32_t count) {
  if (!lock.Lock(false, true)) return;
  YAdoptedLock release(&lock);
  detector.Process(samples, count);
}

}  // namespace

YTunerEngine::YTunerEngine() : tuner(settings), polyTuner(settings) {}

void YTunerEngine::Setup(double rate, std::int32_t) {
  polyTuner.UpdateFrequencies();
  tuner.SetSampleRate(rate);
  polyTuner.SetSampleRate(rate);
}

void YTunerEngine::Feed(const float* samples, std::int32_t count) {
  if (samples == nullptr || count <= 0) return;
  const bool tunerOn = settings.tunerEnabled.load(std::memory_order_relaxed);
  if (tunerOn) TryPush(tuner, tuner.GetLock(), samples, count);
  if (settings.polyTunerEnabled.load(std::memory_order_relaxed) ||
      (tunerOn && stringsViewOff.load(std::memory_order_relaxed))) {
    TryPush(polyTuner, polyTuner.GetLock(), samples, count);
  }
}

void YTunerEngine::ApplySettings(const YTunerSettings& changed) {
  YTunerSettings next = changed;
  next.LimitValues();
  // Always this order, the single-note tuner's lock first; the feed never holds both.
  YLocker tunerLock(&tuner.GetLock());
  YLocker polyTunerLock(&polyTuner.GetLock());
  settings = next;
  tuner.ApplySettings();
  polyTuner.UpdateFrequencies();
}

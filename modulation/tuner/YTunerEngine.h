#pragma once

#include <atomic>
#include <cstdint>

#include "modulation/tuner/YPolyTuner.h"
#include "modulation/tuner/YTuner.h"
#include "modulation/tuner/YTunerSettings.h"
#include "plugin/base/YPluginFeature.h"

// The tuner of one analysis slot without its display: the settings record and the two detectors
// that read it. The plug-in sets it up for its rate and feeds it the slot's first channel at the
// end of each block; the tuner display owns it, reads its results and applies edited settings.
//
// Threads: Feed runs on the audio thread and only tries the detectors' locks, skipping a detector
// whose lock is busy; Setup and ApplySettings wait for them. The settings record is written only
// by ApplySettings, with both locks held, so the detectors read it under their own lock.
class YTunerEngine final : public YPluginFeature {
 public:
  YTunerEngine();
  YTunerEngine(const YTunerEngine&) = delete;
  YTunerEngine& operator=(const YTunerEngine&) = delete;

  // Both detectors' windows for the rate and the string frequencies; any block length will do.
  void Setup(double rate, std::int32_t maximumBlock) override;
  // The single-note tuner gets the samples while "TunerEnabled" is on; the string tuner while
  // "PolyTunerEnabled" is on, or while "TunerEnabled" is and the strings view is off.
  void Feed(const float* samples, std::int32_t count);

  // Takes a changed record (kept within the ranges the detectors work with) and re-applies it:
  // the single-note tuner's range, averaging time, mode and window, then the string frequencies.
  void ApplySettings(const YTunerSettings& changed);
  // The record in use; read it on the thread that applies settings.
  const YTunerSettings& GetSettings() const { return settings; }

  // The display's choice to show no strings view, which hands the string tuner the single-note
  // tuner's switch.
  void SetStringsViewOff(bool off) { stringsViewOff.store(off, std::memory_order_relaxed); }

  YTuner& GetTuner() { return tuner; }
  YPolyTuner& GetPolyTuner() { return polyTuner; }

 private:
  YTunerSettings settings;
  YTuner tuner;
  YPolyTuner polyTuner;
  std::atomic<bool> stringsViewOff{false};
};

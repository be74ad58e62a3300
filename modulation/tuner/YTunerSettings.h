#pragma once

#include <atomic>
#include <cstdint>

#include "storage/store/YStorableObject.h"

// The one record both tuners work from: the reference pitch, the single-note tuner's range, timing
// and detector, the string tuner's eight notes and matching thresholds, and the two switches. It
// stores itself as attributes of one item, and is the object of the "TunerSettings" presets.
//
// The switches are read by the audio thread while the editor flips them, so they are atomics
// (relaxed: they order nothing). Every other field is written only where the tuners' locks are
// held (YTunerEngine::ApplySettings), or on a record of one's own.
class YTunerSettings final : public YStorableObject {
 public:
  enum PitchDetectionModes : std::int32_t { Robust, Spectrum, LoudestFrequency };
  static constexpr std::int32_t kStringCount = 8;
  static constexpr std::int32_t kMaxHarmonicCount = 8;

  YTunerSettings() = default;
  YTunerSettings(const YTunerSettings& other) { *this = other; }
  YTunerSettings& operator=(const YTunerSettings& other);

  YString ReadPresetName(const YXMLItem& item) const override;
  // Saving writes only what differs from the value an absent key loads; "PitchDetectionMode" is
  // always written, as its name. Loading reads every key and then keeps the values in the ranges
  // the tuners can work with (LimitValues).
  void Store(const YStoreContext& context) override;

  // The ranges the tuners rely on: the base frequency within 400 to 480 Hz (440 when it is not a
  // number), 0 < minimum < maximum frequency (swapped, or back to 20 and 1000), notes −1 to 127, a
  // detection mode of 0 to 2 and a harmonic count of 1 to 8.
  void LimitValues();

  double baseFrequency = 440.0;  // Hz of the A of octave 4 (note 69)
  bool highAccuracy = true;      // the single-note tuner's shorter window; a stored record without it has it off
  double minFrequency = 20.0;
  double maxFrequency = 1000.0;
  double stabilization = 0.1;  // seconds a single-note pitch must hold before it is shown
  std::int32_t pitchDetectionMode = Robust;
  // MIDI notes of the strings, −1 for a slot not in use: E2 A2 D3 G3 B3 E4 in slots 1 to 6.
  std::int32_t notes[kStringCount] = {-1, 40, 45, 50, 55, 59, 64, -1};
  double levelThreshold = 0.0316227766016838;  // −30 dB: a peak that counts, relative to the strongest
  double minAverageLevel = 0.01;               // per harmonic, of a string's total strength
  std::int32_t harmonicCount = 4;
  double maxHarmonicDeviation = 0.05;  // fraction of the expected frequency
  std::atomic<bool> tunerEnabled{true};
  std::atomic<bool> polyTunerEnabled{true};

 protected:
  bool StorePresetHeader(YXMLItem& item) override;
};

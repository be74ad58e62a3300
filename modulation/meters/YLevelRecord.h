#pragma once

#include <cstdint>

#include "dsp/primitives/YRingBuffer.h"
#include "foundation/threads/RelaxedAccess.h"

// One channel's measured level (and the overall level of a source): the level as a power, its
// decay weights, a held level with its counter, the maximum since the last reset and a history
// ring of display values whose position is the write position. The audio thread writes the
// levels while meters read them on the GUI thread, so those are read and written relaxed atomic;
// the ring is changed only under the history lock of the source.
class YLevelRecord {
 public:
  // c = exp(−10 / 2560); the weights are 1 − c and c.
  static constexpr double kDefaultDecayComplement = 0.0038986305298824853;
  static constexpr std::int32_t kDefaultHoldLength = 256;

  YLevelRecord() = default;
  virtual ~YLevelRecord() = default;
  YLevelRecord(const YLevelRecord&) = delete;
  YLevelRecord& operator=(const YLevelRecord&) = delete;

  double GetLevelSquared() const { return RelaxedLoad(levelSquared); }
  void SetLevelSquared(double value) { RelaxedStore(levelSquared, value); }
  double GetHeld() const { return RelaxedLoad(held); }
  void SetHeld(double value) { RelaxedStore(held, value); }
  std::int32_t GetHoldCounter() const { return RelaxedLoad(holdCounter); }
  void SetHoldCounter(std::int32_t value) { RelaxedStore(holdCounter, value); }
  double GetMaximum() const { return RelaxedLoad(maximum); }
  void SetMaximum(double value) { RelaxedStore(maximum, value); }
  // The maximum becomes the larger of itself and x; only the audio thread raises it.
  void RaiseMaximum(double x) {
    if (x > GetMaximum()) SetMaximum(x);
  }

  // Level, held level and counter to 0, the maximum to floor.
  void ResetLevels(double floor) {
    SetLevelSquared(0.0);
    SetHeld(0.0);
    SetHoldCounter(0);
    SetMaximum(floor);
  }
  // The decay weights for c and the hold length.
  void SetBallistics(double c, std::int32_t holdLength) {
    DecayComplement = 1.0 - c;
    Decay = c;
    HoldLength = holdLength;
  }
  // Every entry of a non-empty history becomes floor and the write position 0.
  void ClearHistory(float floor);
  // The history emptied: length and write position 0.
  void DiscardHistory();
  // See YLevelSource::AlignHistory.
  void AlignHistory(std::int32_t position);
  // Writes value at the write position and advances it; nothing for an empty history.
  void PushHistory(float value);

  std::int32_t GetHistoryLength() const { return History.GetLength(); }
  std::int32_t GetWritePosition() const { return static_cast<std::int32_t>(History.GetPosition()); }

  double DecayComplement = kDefaultDecayComplement;
  double Decay = 1.0 - kDefaultDecayComplement;
  std::int32_t HoldLength = kDefaultHoldLength;
  YRingBuffer History;
  bool Pushed = false;

 private:
  double levelSquared = 0.0;
  double held = 0.0;
  std::int32_t holdCounter = 0;
  double maximum = 0.0;
};

#pragma once

#include <cstdint>

class YLockable;

// What the envelope parameter set needs of the envelope generator it drives: its fourteen stage
// values twice, a live block that the processing reads and an edited block that the GUI writes,
// in the order Delay, Attack, Hold, Decay, Release, Tremolo fade-in, Sustain, Smoothing, Hold
// level, Tremolo, Attack shape, Decay shape, Release shape, Tremolo rate.
class YEnvelopeValueBlocks {
 public:
  static constexpr std::int32_t kValueCount = 14;

  virtual double& GetLiveValue(std::int32_t index) = 0;
  virtual double& GetEditedValue(std::int32_t index) = 0;
  // The live values moved: the generator rebuilds its curves before it runs again.
  virtual void MarkChanged() = 0;
  // The lock under which the processing reads the live block; null for none.
  virtual YLockable* GetValueLock() const = 0;

  // Copies the whole edited block over the live block, under the value lock, and marks the
  // generator changed. GUI thread.
  void ApplyEditedValues();

 protected:
  ~YEnvelopeValueBlocks() = default;
};

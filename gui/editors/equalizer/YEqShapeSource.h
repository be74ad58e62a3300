#pragma once

#include <cstdint>

// What a response curve draws from: a snapshot taken under its owner's lock before each paint,
// then levels read from that snapshot only, so drawing never touches what other threads change.
class YEqShapeSource {
 public:
  // Refreshes the snapshot; keeps the last one when the owner has nothing to give (no rate yet).
  virtual void TakeSnapshot() = 0;
  // The response of the snapshot in dB at a decimal-log frequency (Hz). A response that cannot be
  // evaluated at this frequency (a vanishing denominator) is +infinity.
  virtual double LevelAt(double log10Frequency) const = 0;
  // The levels in dB a curve of this source shows.
  virtual void GetLevelRange(double& low, double& high) const = 0;
  // Differs between two snapshots whose responses may differ; 0 for a source that cannot tell,
  // whose curves are evaluated at every paint.
  virtual std::uint64_t GetSnapshotStamp() const { return 0; }

 protected:
  ~YEqShapeSource() = default;
};

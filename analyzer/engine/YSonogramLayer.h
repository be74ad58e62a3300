#pragma once

#include <cstdint>

#include "analyzer/engine/SpectrumListener.h"
#include "analyzer/layers/SpectrumLayer.h"
#include "foundation/containers/AlignedFloats.h"
#include "foundation/threads/YCriticalSection.h"

class YSpectrumAnalyzer;

// The sonogram's data: a ring of stored spectra, one per pixel row of the plot it was last sized
// for, and the spectra that arrived since the last paint. The GUI sizes it, takes the new spectra
// into the ring and paints the rows; the feeding thread only copies one spectrum per frame into a
// buffer the GUI made beforehand, so it never allocates, and it only tries the queue's lock: a
// frame that finds the GUI moving spectra is dropped, as is every frame while the queue is full or
// the ring was never sized. Its spectrum comes from the analyzer's read-out for the feeding
// thread, since its intake runs there with the channel's lock held.
//
// The ring has a lock of its own, which the painter holds while it sizes and reads the ring and
// Clear holds while it frees it, so a set-up on another thread that switches the sonogram off
// never frees rows under a paint. Locks are taken ring → queue; the feed takes only the queue's.
class YSonogramLayer : public YSpectrumLayer, public YSpectrumListener {
 public:
  static constexpr std::int32_t kMaxPending = 256;

  YSonogramLayer() = default;
  ~YSonogramLayer() override = default;

  // Feeding thread, with the channel's lock held.
  void OnSpectrumReady(YAnalyzerChannel&) override;
  void UpdateTransform(const YAnalyzerGraph&) override {}
  void PostProcess() override {}
  void Normalize(float*) const override {}
  float Refresh() override { return 0.0f; }
  // Kind 0 of its channel with the analyzer's deharmonizing.
  void FillSpectrum(float* spectrum) override;

  // Held by whoever sizes or reads the ring (the painter) and by Clear.
  YCriticalSection& GetRingLock() { return ringLock; }

  // GUI thread, holding the ring's lock. The ring gets rows rows (new ones silent, surviving ones
  // keep their spectra) and restarts at row 0; the first sizing also makes the queue. Storage is
  // made and freed outside the queue's lock.
  void Resize(std::int32_t rows);
  // Moves the queued spectra into the ring, oldest first; returns how many there were (with more
  // than the ring holds, the older ones are overwritten in the same pass).
  std::int32_t TakePending();
  // Frees the ring and the queue: frames are ignored until the next sizing. Any thread; it takes
  // both locks.
  void Clear();

  std::int32_t GetRowCount() const { return rowCount; }
  // Where the next row goes: the newest row is the one before it, the oldest this one.
  std::int32_t GetWriteIndex() const { return writeIndex; }
  const float* GetRow(std::int32_t row) const { return rows.GetData() + std::int64_t{row} * kPoints; }
  std::int32_t GetPendingCount();

  YSpectrumAnalyzer* analyzer = nullptr;

 private:
  YCriticalSection ringLock;
  YCriticalSection lock;
  // Under the queue's lock: the queue, its count and the row count the feed checks.
  AlignedFloats pending;
  std::int32_t pendingCount = 0;
  std::int32_t rowCount = 0;
  // Under the ring's lock; exchanged under the queue's lock as well.
  AlignedFloats rows;
  std::int32_t writeIndex = 0;
};

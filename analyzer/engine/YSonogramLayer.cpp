/*
 * Queues spectra from the feeding thread and moves them into a ring of rows for painting.
 * OnSpectrumReady appends to the queue, TakePending empties it into the ring, and Resize and Clear
 * replace the storage of both by swapping under the queue's lock.
 */
#include "analyzer/engine/YSonogramLayer.h"

#include <algorithm>

#include "analyzer/engine/SpectrumAnalyzer.h"
#include "foundation/threads/YLocker.h"
#include "platform/vector/PlatformVector.h"

void YSonogramLayer::FillSpectrum(float* s) {
  if (analyzer == nullptr || channel == nullptr) {
    platform::VectorSet(0.0f, s, kPoints);
    return;
  }
  analyzer->GetFeedSpectrum(*channel, s, 0, display.GetDeharmonize());
}

void YSonogramLayer::OnSpectrumReady(YAnalyzerChannel&) {
  YTryLocker locker(&lock);
  if (!locker.IsHeld() || rowCount < 1 || pendingCount >= kMaxPending) return;
  FillSpectrum(pending.GetData() + std::int64_t{pendingCount} * kPoints);
  ++pendingCount;
}

void YSonogramLayer::Resize(std::int32_t count) {
  // Callers may already hold this lock and Clear takes it again below, so it has to be recursive.
  YLocker ring(&ringLock);
  if (count < 1) {
    Clear();
    return;
  }
  AlignedFloats grown;
  grown.SetCapacity(count * kPoints);
  grown.SetLength(count * kPoints);
  const std::int32_t kept = std::min(count, rowCount);
  if (kept > 0) platform::VectorCopy(rows.GetData(), grown.GetData(), kept * kPoints);
  if (count > kept) platform::VectorSet(0.0f, grown.GetData() + std::int64_t{kept} * kPoints, (count - kept) * kPoints);
  // The queue has a fixed size, so it is made once and kept by later sizings; spectra already
  // waiting in it survive them.
  AlignedFloats queue;
  if (pending.GetData() == nullptr) {
    queue.SetCapacity(kMaxPending * kPoints);
    queue.SetLength(kMaxPending * kPoints);
  }
  {
    YLocker locker(&lock);
    rows.Swap(grown);
    if (queue.GetData() != nullptr) pending.Swap(queue);
    rowCount = count;
    writeIndex = 0;
  }
  // The old ring is freed here, after the lock.
}

std::int32_t YSonogramLayer::TakePending() {
  YLocker ring(&ringLock);
  YLocker locker(&lock);
  const std::int32_t taken = pendingCount;
  if (rowCount > 0) {
    // Only the newest rowCount spectra survive the pass.
    const std::int32_t skipped = std::max(taken - rowCount, 0);
    // Skipped spectra still advance the index, as if they had been written. With 100 rows, index
    // 90 and 120 taken, 20 are skipped, writing starts at row 10 and, after 100 rows, ends there
    // again.
    writeIndex = (writeIndex + skipped) % rowCount;
    for (std::int32_t i = skipped; i < taken; ++i) {
      platform::VectorCopy(pending.GetData() + std::int64_t{i} * kPoints,
                           rows.GetData() + std::int64_t{writeIndex} * kPoints, kPoints);
      writeIndex = writeIndex + 1 == rowCount ? 0 : writeIndex + 1;
    }
  }
  pendingCount = 0;
  return taken;
}

void YSonogramLayer::Clear() {
  // Declared outside the block so that the old storage is freed after the lockers below have let
  // go.
  AlignedFloats freedRows, freedQueue;
  {
    YLocker ring(&ringLock);
    YLocker locker(&lock);
    rows.Swap(freedRows);
    pending.Swap(freedQueue);
    rowCount = 0;
    writeIndex = 0;
    pendingCount = 0;
  }
}

std::int32_t YSonogramLayer::GetPendingCount() {
  YLocker locker(&lock);
  return pendingCount;
}

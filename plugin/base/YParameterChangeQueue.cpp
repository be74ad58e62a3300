/*
 * Carries parameter changes from the audio thread to the timer by two routes. Undo and host
 * records pass through rings in the order they were pushed, packed small and unpacked again when
 * popped. Display refreshes are one flag per row, so repeated changes of a row merge into one. The
 * published row count gates the flags: at zero every row is ignored, which is how a table is taken
 * out of use and brought back.
 */
#include "plugin/base/YParameterChangeQueue.h"

#include <algorithm>

namespace {

// A burst of MIDI-learned changes between two timer ticks may touch one row many times.
constexpr std::int32_t kMinimumRecords = 256;
constexpr std::int32_t kRecordsPerRow = 4;

}  // namespace

void YParameterChangeQueue::Resize(YParameterBase* const* parameters, std::int32_t rowCount, bool audioThreadRecords) {
  const std::int32_t n = parameters != nullptr ? std::max(rowCount, 0) : 0;
  // 10 rows still get 256 records, 100 rows get 400.
  const std::int32_t records = audioThreadRecords ? std::max(kMinimumRecords, n * kRecordsPerRow) : 0;
  undo.SetCapacity(records);
  host.SetCapacity(records);
  // From here marks find no row; the release store at the end publishes the count only after the
  // new arrays are filled.
  markCount.store(0, std::memory_order_release);
  marks = n > 0 ? std::make_unique<std::atomic<std::uint8_t>[]>(static_cast<std::size_t>(n)) : nullptr;
  markedParameters = n > 0 ? std::make_unique<YParameterBase*[]>(static_cast<std::size_t>(n)) : nullptr;
  for (std::int32_t i = 0; i < n; ++i) {
    marks[i].store(0, std::memory_order_relaxed);
    markedParameters[i] = parameters[i];
  }
  markRows = n;
  markCount.store(n, std::memory_order_release);
}

bool YParameterChangeQueue::PopUndo(UndoRecord& record, std::uint64_t now) {
  KeptUndo kept{};
  if (!undo.Pop(kept)) return false;
  // The unsigned difference survives a wrap of the low 32 bits: kept 0xFFFFFFFB and now ending in
  // 0x00000005 give an age of 10. Read as signed, it also allows a record slightly newer than now.
  const auto age = static_cast<std::int32_t>(static_cast<std::uint32_t>(now) - kept.time);
  record = UndoRecord{kept.row, kept.valueBefore, now - static_cast<std::uint64_t>(static_cast<std::int64_t>(age))};
  return true;
}

bool YParameterChangeQueue::PopHost(HostRecord& record) {
  KeptHost kept{};
  if (!host.Pop(kept)) return false;
  record.row = static_cast<std::int32_t>(kept.row & ~kHostSetsKnown);
  record.value = kept.value;
  record.hostSets = (kept.row & kHostSetsKnown) != 0 ? std::optional<std::uint32_t>(kept.hostSets) : std::nullopt;
  return true;
}

void YParameterChangeQueue::Suspend() {
  markCount.store(0, std::memory_order_release);
  undo.Clear();
  host.Clear();
}

void YParameterChangeQueue::Resume() {
  // Suspend does not stop pushes, so whatever arrived since then is dropped here.
  undo.Clear();
  host.Clear();
  for (std::int32_t i = 0; i < markRows; ++i) marks[i].store(0, std::memory_order_relaxed);
  markCount.store(markRows, std::memory_order_release);
}

void YParameterChangeQueue::MarkDisplay(std::int32_t row) {
  if (row < 0 || row >= markCount.load(std::memory_order_acquire)) return;
  marks[row].store(1, std::memory_order_release);
}

bool YParameterChangeQueue::IsDisplayMarked(std::int32_t row) const {
  if (row < 0 || row >= markCount.load(std::memory_order_acquire)) return false;
  return marks[row].load(std::memory_order_acquire) != 0;
}

YParameterBase* YParameterChangeQueue::TakeMarked(std::int32_t& row) {
  const std::int32_t n = markCount.load(std::memory_order_acquire);
  for (; row < n; ++row) {
    // The mark is cleared before the caller refreshes the display, so a change made during the
    // refresh marks the row again. The row index stays on the row found.
    if (marks[row].exchange(0, std::memory_order_acq_rel) != 0) return markedParameters[row];
  }
  return nullptr;
}

#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

#include "foundation/containers/YSingleProducerRing.h"
#include "foundation/threads/YCriticalSection.h"

class YParameterBase;

// What parameter changes on the audio thread leave for the interface timer, which carries them
// out on its own thread in order: the values before edits (for undo), the values the host must
// hear of, and the rows whose value display must be refreshed. The audio thread only pushes into
// rings sized at the table build and sets atomic marks; a full ring drops the record and counts
// it.
//
// Locks: lock is held by the drain while it takes records out and carries them out, and by the
// table build while it changes the rows, so the drain never sees a row array being rebuilt; it
// comes after the table and processing locks. The
// rings are resized only while the audio thread is also kept out (under the processing lock).
class YParameterChangeQueue {
 public:
  struct UndoRecord {
    std::int32_t row = 0;
    double valueBefore = 0.0;
    // The millisecond clock when the edit was made, for the joining windows.
    std::uint64_t time = 0;
  };
  struct HostRecord {
    std::int32_t row = 0;
    double value = 0.0;
    // The host's sets of the row before the value was read, when known.
    std::optional<std::uint32_t> hostSets;
  };

  // Room for the rows of a new table, whose parameters the display marks refer to; what was queued
  // is dropped, since it named rows of the old table. The rings have room for records only where
  // the audio thread pushes them (a plug-in the host talks to, not a module inside it).
  void Resize(YParameterBase* const* parameters, std::int32_t rowCount, bool audioThreadRecords);
  // Drops everything queued and forgets the rows.
  void Clear() { Resize(nullptr, 0, false); }
  // For a table whose rows wait to be taken back: drops everything queued and ignores marks as
  // Clear does, but keeps the room for the same rows until Resume, which gives it back to them
  // with nothing queued or marked.
  void Suspend();
  void Resume();

  // Audio thread; the row is one of the table's.
  bool PushUndo(const UndoRecord& record) {
    return undo.Push(KeptUndo{record.row, static_cast<std::uint32_t>(record.time), record.valueBefore});
  }
  bool PushHost(const HostRecord& record) {
    return host.Push(KeptHost{static_cast<std::uint32_t>(record.row) | (record.hostSets ? kHostSetsKnown : 0u),
                              record.hostSets.value_or(0), record.value});
  }
  // Any thread. A row outside the table is ignored.
  void MarkDisplay(std::int32_t row);
  bool IsDisplayMarked(std::int32_t row) const;

  // Drain side, under lock. A record's time is told from now, the clock at the drain (a record
  // waits far less than the 24 days its kept low bits reach either way).
  bool PopUndo(UndoRecord& record, std::uint64_t now);
  bool PopHost(HostRecord& record);
  // The parameter of the next marked row at or after row (whose mark is cleared), null when none.
  YParameterBase* TakeMarked(std::int32_t& row);

  // The records each ring has room for.
  std::int32_t GetRecordCapacity() const { return undo.GetCapacity(); }
  std::int64_t GetDroppedCount() const { return undo.GetDroppedCount() + host.GetDroppedCount(); }

  YCriticalSection lock;

 private:
  // The records as the rings keep them, 16 bytes where the records take 24: each ring holds four
  // records a row. The time's low 32 bits; the row's top bit tells whether the host's sets are known.
  struct KeptUndo {
    std::int32_t row;
    std::uint32_t time;
    double valueBefore;
  };
  struct KeptHost {
    std::uint32_t row;
    std::uint32_t hostSets;
    double value;
  };
  static_assert(sizeof(KeptUndo) == 16 && sizeof(KeptHost) == 16);
  static constexpr std::uint32_t kHostSetsKnown = 0x80000000u;

  YSingleProducerRing<KeptUndo> undo;
  YSingleProducerRing<KeptHost> host;
  std::unique_ptr<std::atomic<std::uint8_t>[]> marks;
  std::unique_ptr<YParameterBase*[]> markedParameters;
  std::atomic<std::int32_t> markCount{0};
  // The rows the marks have room for.
  std::int32_t markRows = 0;
};

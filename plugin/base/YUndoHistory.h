#pragma once

#include <cstdint>

#include "foundation/containers/YAlignedArray.h"
#include "foundation/containers/YOwnedPointerArray.h"
#include "foundation/threads/YCriticalSection.h"
#include "storage/tree/YXMLItem.h"

// One row value of a parameter entry.
struct YUndoPair {
  std::int32_t row = 0;
  double value = 0.0;
};

// One entry of the undo history: the plug-in's whole stored state (a settings snapshot), or the
// values of a few host rows. Either way it holds the values that undo or redo returns to.
class YUndoStep {
 public:
  enum Kind : std::int32_t { Settings = 0, Values = 1 };

  explicit YUndoStep(std::int32_t kind);

  // Whether a pair names the row.
  bool HasRow(std::int32_t row) const;
  void Append(std::int32_t row, double value) { pairs.Append(YUndoPair{row, value}); }

  std::int32_t kind;
  // Named "Undo"; empty for a parameter entry.
  YXMLItem tree;
  // Empty for a settings snapshot.
  YAlignedArray<YUndoPair, 0> pairs;
};

// The plug-in's undo history: at most a limit of entries, oldest first, and the position, the
// number of entries behind the present state. With the entries it keeps the join state of
// parameter edits (the open entry and the time of the last store).
//
// Threads: every reader and writer holds lock, the GUI thread and the thread that drains the
// audio thread's records alike; the audio thread never touches the history.
class YUndoHistory {
 public:
  static constexpr std::int32_t kLimit = 32;

  // Appends the entry, which the history then owns: the redo tail and the present-state snapshot
  // go first; with dropEqual a settings snapshot equal to the last one is deleted instead (false);
  // the oldest entries go beyond the limit.
  bool Push(YUndoStep* step, bool dropEqual, std::int32_t limit);
  // One entry back: the entry now before the position, null when the position became 0. Raises
  // "Undo is not available." when CanUndo is false.
  YUndoStep* StepBack();
  // The entry at the position, which then moves past it. Raises "Redo is not available." when
  // CanRedo is false.
  YUndoStep* StepForward();
  // The rule of the editor's buttons.
  bool CanUndo() const { return position > 1 || (position == 1 && entries.GetCount() == 1); }
  bool CanRedo() const { return position < entries.GetCount(); }
  // Empties the history and the join state.
  void Clear();

  std::int32_t GetCount() const { return entries.GetCount(); }
  std::int32_t GetPosition() const { return position; }
  YUndoStep* GetEntry(std::int32_t index) const { return entries[index]; }

  // The parameter entry that further edits may join, or null; the millisecond time of the last
  // store that recorded or joined, 0 after a snapshot, an undo or a redo.
  YUndoStep* openEntry = nullptr;
  std::uint64_t lastStoreTime = 0;
  // Re-entrant: an undo records the present state through the same operations.
  YCriticalSection lock;

 private:
  void DeleteFrom(std::int32_t first);

  YOwnedPointerArray<YUndoStep> entries;
  std::int32_t position = 0;
};

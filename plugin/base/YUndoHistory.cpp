/*
 * Keeps the undo entries in an owned list and walks a position through them. Push cuts the redo
 * tail, may refuse an equal snapshot, then trims the oldest entries; StepBack and StepForward only
 * move the position and hand out entries that the list still owns. Callers hold the history's
 * lock, since nothing here takes it.
 */
#include "plugin/base/YUndoHistory.h"

#include "foundation/system/YException.h"

YUndoStep::YUndoStep(std::int32_t kind) : kind(kind), tree(YString("Undo")) {}

bool YUndoStep::HasRow(std::int32_t row) const {
  for (const YUndoPair& pair : pairs) {
    if (pair.row == row) return true;
  }
  return false;
}

void YUndoHistory::DeleteFrom(std::int32_t first) {
  // Runs from the end so that a removal shifts no index still to be visited; openEntry must not
  // outlive the entry it points to.
  for (std::int32_t i = entries.GetCount() - 1; i >= first; --i) {
    if (entries[i] == openEntry) openEntry = nullptr;
    entries.RemoveAt(i, false, false);
  }
}

bool YUndoHistory::Push(YUndoStep* step, bool dropEqual, std::int32_t limit) {
  if (position != entries.GetCount()) {
    // The entry before the position is the present state, and everything after it is redo.
    DeleteFrom(position - 1 > 0 ? position - 1 : 0);
  }
  if (dropEqual && !entries.IsEmpty()) {
    const YUndoStep* last = entries[entries.GetCount() - 1];
    if (step->kind == YUndoStep::Settings && last->kind == YUndoStep::Settings && step->tree.Compare(last->tree) == 0) {
      delete step;
      // After a cut the position is stale even when the step is refused: 5 entries at position 3
      // are cut to 2.
      position = entries.GetCount();
      return false;
    }
  }
  entries.Append(step);
  while (entries.GetCount() > limit && !entries.IsEmpty()) {
    if (entries[0] == openEntry) openEntry = nullptr;
    entries.RemoveAt(0, false, false);
  }
  position = entries.GetCount();
  return true;
}

YUndoStep* YUndoHistory::StepBack() {
  if (!CanUndo()) throw YException(YString("Undo is not available."));
  --position;
  return position > 0 ? entries[position - 1] : nullptr;
}

YUndoStep* YUndoHistory::StepForward() {
  if (!CanRedo()) throw YException(YString("Redo is not available."));
  return entries[position++];
}

void YUndoHistory::Clear() {
  entries.Clear();
  position = 0;
  openEntry = nullptr;
  lastStoreTime = 0;
}

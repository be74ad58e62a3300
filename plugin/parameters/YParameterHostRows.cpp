/*
 * Holds the rows in a chain of two-place blocks, of which only the first is part of the object. A
 * linked row and its place point at each other, and whichever side goes first clears both
 * pointers. Link takes no lock itself and counts on its caller's, while Call and GetCount walk the
 * chain without one, on release stores and acquire loads.
 */
#include "plugin/parameters/YParameterHostRows.h"

#include <cassert>

#include "foundation/system/Guard.h"
#include "foundation/threads/GlobalReferenceLock.h"

YParameterHostRow::~YParameterHostRow() {
  if (slot == nullptr) return;
  GlobalReferenceLocker locker;
  // The parameter may have gone while this thread waited for the lock, so slot is tested again.
  if (slot != nullptr) slot->store(nullptr, std::memory_order_release);
  slot = nullptr;
}

YParameterHostRows::~YParameterHostRows() {
  // Most parameters go after their rows: no lock for them.
  if (GetCount() > 0) {
    GlobalReferenceLocker locker;
    for (Block* block = &first; block != nullptr; block = block->more.load(std::memory_order_acquire)) {
      for (std::atomic<YParameterHostRow*>& place : block->rows) {
        if (YParameterHostRow* row = place.load(std::memory_order_acquire)) row->slot = nullptr;
        place.store(nullptr, std::memory_order_release);
      }
    }
  }
  for (Block* block = first.more.load(std::memory_order_acquire); block != nullptr;) {
    // Read before the delete, since the pointer lies in the block.
    Block* next = block->more.load(std::memory_order_acquire);
    delete block;
    block = next;
  }
}

void YParameterHostRows::Link(YParameterHostRow& row) {
  assert(row.slot == nullptr);
  for (Block* block = &first;;) {
    for (std::atomic<YParameterHostRow*>& place : block->rows) {
      // A place that a row left is refilled first, so calls need not follow link order: with A, B
      // and C linked and A gone, D takes A's place and is called before B.
      if (place.load(std::memory_order_relaxed) != nullptr) continue;
      row.slot = &place;
      place.store(&row, std::memory_order_release);
      return;
    }
    Block* more = block->more.load(std::memory_order_relaxed);
    if (more == nullptr) {
      more = new Block;
      block->more.store(more, std::memory_order_release);
    }
    block = more;
  }
}

void YParameterHostRows::Call(YParameterHostRecord& record) {
  for (Block* block = &first; block != nullptr; block = block->more.load(std::memory_order_acquire)) {
    for (std::atomic<YParameterHostRow*>& place : block->rows) {
      YParameterHostRow* row = place.load(std::memory_order_acquire);
      if (row == nullptr) continue;
      // The guard's result is dropped, so the walk goes on to the next row whatever it is.
      Guarded("YParameterHostRows::Call", false, [&] {
        row->OnHostRecord(record);
        return true;
      });
    }
  }
}

std::int32_t YParameterHostRows::GetCount() const {
  std::int32_t count = 0;
  for (const Block* block = &first; block != nullptr; block = block->more.load(std::memory_order_acquire)) {
    for (const std::atomic<YParameterHostRow*>& place : block->rows) {
      if (place.load(std::memory_order_acquire) != nullptr) ++count;
    }
  }
  return count;
}

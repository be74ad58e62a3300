/*
 * Hands out shared blocks of zeroed sample rows; a larger request makes a new block instead of
 * resizing the old one, so row pointers already taken stay valid while their holder keeps its
 * block.
 */
#include "plugin/base/YModuleScratch.h"

#include <algorithm>

#include "foundation/threads/YLocker.h"

// SetCount makes the rows zero already.
YModuleScratch::YModuleScratch(const Size& made) : size(made) {
  floats.SetCount(size.samples * size.floatRows);
  doubles.SetCount(size.samples * size.doubleRows);
}

std::shared_ptr<YModuleScratch> YModuleScratchSlot::Take(const YModuleScratch::Size& size) {
  const YLocker locker(&lock);
  if (block != nullptr && block->GetSize().Covers(size)) return block;
  // Each dimension grows by itself: a block of 512 samples by 4 float rows, asked for 1024 by 2,
  // is replaced by one of 1024 by 4.
  YModuleScratch::Size grown = size;
  if (block != nullptr) {
    const YModuleScratch::Size& had = block->GetSize();
    grown.samples = std::max(grown.samples, had.samples);
    grown.floatRows = std::max(grown.floatRows, had.floatRows);
    grown.doubleRows = std::max(grown.doubleRows, had.doubleRows);
  }
  block = std::make_shared<YModuleScratch>(grown);
  return block;
}

void YModuleScratchSlot::Clear() {
  const YLocker locker(&lock);
  block.reset();
}

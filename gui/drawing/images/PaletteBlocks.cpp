/*
 * Puts a block and its index bytes in one allocation, so a single raw delete frees both; no
 * destructor runs.
 */
#include "gui/drawing/images/PaletteBlocks.h"

#include <new>

YPaletteBlock* AllocatePaletteBlock(std::int64_t count) {
  void* memory = ::operator new(sizeof(YPaletteBlock) + static_cast<std::size_t>(count));
  YPaletteBlock* block = new (memory) YPaletteBlock;
  block->indexes = count > 0 ? reinterpret_cast<std::uint8_t*>(block + 1) : nullptr;
  return block;
}

void FreePaletteBlock(YPaletteBlock* block) { ::operator delete(block); }

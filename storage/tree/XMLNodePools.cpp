#include "storage/tree/XMLNodePools.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <utility>

#include "foundation/memory/YSharedRecordPool.h"
#include "storage/tree/YXMLAttribute.h"
#include "storage/tree/YXMLItem.h"

namespace {

constexpr std::size_t kChunkSize = 1 << 20;

constinit YSharedRecordPool itemRecords(sizeof(YXMLItem), kChunkSize);
constinit YSharedRecordPool attributeRecords(sizeof(YXMLAttribute), kChunkSize);

// Nodes need no more than pointer alignment, so records are packed to 8 bytes, not 16.
constexpr std::size_t RecordSize(std::size_t size) { return (size + 7) / 8 * 8; }
static_assert(alignof(YXMLItem) <= 8 && alignof(YXMLAttribute) <= 8);
// A save's tree is larger than a core's cache: a node that grows makes every save slower.
static_assert(sizeof(YXMLItem) <= 296 && sizeof(YXMLAttribute) <= 136);

// A save's tree of the factory state fills about 300 KB (some 1,700 nodes): one block holds it.
constexpr std::size_t kArenaBlockSize = 1 << 20;

thread_local YXMLNodeArena* innermost = nullptr;

}  // namespace

struct YXMLNodeArena::Block {
  Block* next;
  std::byte* Begin() { return reinterpret_cast<std::byte*>(this) + RecordSize(sizeof(Block)); }
  std::byte* End() { return reinterpret_cast<std::byte*>(this) + kArenaBlockSize; }
};

namespace {

// The blocks of the last arena that gave every node back, for the next one: fresh blocks would
// cost the page faults of a megabyte at every save.
constinit std::atomic<void*> spareBlocks{nullptr};

// They go with the library: a host may load and unload it many times in one process.
struct SpareBlocksAtUnload {
  ~SpareBlocksAtUnload() { YXMLNodeArena::FreeSpareBlocks(); }
};
SpareBlocksAtUnload spareBlocksAtUnload;

}  // namespace

void* YXMLItemPool::Allocate() {
  void* storage = YXMLNodeArena::Take(RecordSize(sizeof(YXMLItem)));
  return storage != nullptr ? storage : itemRecords.Allocate();
}
void YXMLItemPool::Free(void* storage) {
  if (!YXMLNodeArena::Give(storage)) itemRecords.Free(storage);
}

void* YXMLAttributePool::Allocate() {
  void* storage = YXMLNodeArena::Take(RecordSize(sizeof(YXMLAttribute)));
  return storage != nullptr ? storage : attributeRecords.Allocate();
}
void YXMLAttributePool::Free(void* storage) {
  if (!YXMLNodeArena::Give(storage)) attributeRecords.Free(storage);
}

YXMLNodeArena::YXMLNodeArena() : outer(innermost) {
  blocks = static_cast<Block*>(spareBlocks.exchange(nullptr, std::memory_order_acquire));
  if (blocks != nullptr) {
    cursor = blocks->Begin();
    limit = blocks->End();
  }
  innermost = this;
}

YXMLNodeArena::~YXMLNodeArena() {
  innermost = outer;
  if (out != 0 || blocks == nullptr) return;
  // Kept whole for the next arena; the blocks it replaces go back to the heap.
  FreeBlocks(static_cast<Block*>(spareBlocks.exchange(blocks, std::memory_order_acq_rel)));
}

void YXMLNodeArena::FreeSpareBlocks() {
  FreeBlocks(static_cast<Block*>(spareBlocks.exchange(nullptr, std::memory_order_acq_rel)));
}

void YXMLNodeArena::FreeBlocks(Block* first) {
  while (first != nullptr) std::free(std::exchange(first, first->next));
}

void* YXMLNodeArena::Take(std::size_t size) {
  YXMLNodeArena* arena = innermost;
  if (arena == nullptr) return nullptr;
  ++arena->out;
  if (static_cast<std::size_t>(arena->limit - arena->cursor) >= size) return std::exchange(arena->cursor, arena->cursor + size);
  return arena->TakeFromBlocks(size);
}

void* YXMLNodeArena::TakeFromBlocks(std::size_t size) {
  // The spare blocks behind the first are used in turn; then new ones come from the heap. Blocks
  // in use are those up to the one holding the cursor.
  Block* block = nullptr;
  for (Block* b = blocks; b != nullptr; b = b->next) {
    if (cursor >= b->Begin() && cursor <= b->End()) block = b->next;
  }
  if (block == nullptr) {
    block = static_cast<Block*>(std::malloc(kArenaBlockSize));
    if (block == nullptr) {
      --out;
      throw std::bad_alloc();
    }
    // Appended, so that every block before it is one in use.
    block->next = nullptr;
    Block** end = &blocks;
    while (*end != nullptr) end = &(*end)->next;
    *end = block;
  }
  cursor = block->Begin();
  limit = block->End();
  return std::exchange(cursor, cursor + size);
}

bool YXMLNodeArena::Give(void* storage) {
  const auto* bytes = static_cast<const std::byte*>(storage);
  for (YXMLNodeArena* arena = innermost; arena != nullptr; arena = arena->outer) {
    for (Block* b = arena->blocks; b != nullptr; b = b->next) {
      if (bytes >= b->Begin() && bytes < b->End()) {
        --arena->out;
        return true;
      }
    }
  }
  return false;
}

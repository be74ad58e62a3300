#pragma once

#include <cstddef>

// The two process-wide pools of tree nodes, one for items and one for attributes, shared by every
// thread: 1 MiB chunks that are never returned, so building a tree costs no heap call per node once
// a chunk exists. Each hands out raw storage: construct the node there, destroy it before Free.
// While a YXMLNodeArena lives on a thread, that thread's nodes come from the arena instead.
class YXMLItemPool {
 public:
  static void* Allocate();
  static void Free(void* storage);
};

class YXMLAttributePool {
 public:
  static void* Allocate();
  static void Free(void* storage);
};

// For a tree that one thread builds, writes and destroys at once (a state save): the thread's
// nodes are handed out in order from a block of the arena's, without the pools' lock or their
// scattered free records, and a node freed is only counted. At its end the block is kept for the
// next arena if every node came back; a block with a node still out (one that went into a tree
// that outlives the arena) is never freed, so that node stays valid.
class YXMLNodeArena {
 public:
  YXMLNodeArena();
  YXMLNodeArena(const YXMLNodeArena&) = delete;
  YXMLNodeArena& operator=(const YXMLNodeArena&) = delete;
  ~YXMLNodeArena();

  // Storage of that size (a multiple of 8) from the innermost arena of this thread, or null when
  // the thread has none.
  static void* Take(std::size_t size);
  // False when the storage is no arena's of this thread.
  static bool Give(void* storage);
  // Frees the blocks kept for the next arena.
  static void FreeSpareBlocks();

 private:
  struct Block;

  void* TakeFromBlocks(std::size_t size);
  static void FreeBlocks(Block* first);

  YXMLNodeArena* outer;
  Block* blocks = nullptr;
  std::byte* cursor = nullptr;
  std::byte* limit = nullptr;
  std::size_t out = 0;
};

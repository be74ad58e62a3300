#pragma once

// The two process-wide pools of tree nodes, one for items and one for attributes, shared by every
// thread: 1 MiB chunks that are never returned, so building a tree costs no heap call per node once
// a chunk exists. Each hands out raw storage: construct the node there, destroy it before Free.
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

#pragma once

// The process-wide pool of YBuffer records, shared by every thread: 4096-byte chunks of 162
// records each. The buffers inside variants, tree attributes and file lists live in them.
class YBufferPool {
 public:
  // Raw storage for one YBuffer: construct it there, destroy it before FreeBufferRecord.
  static void* Allocate();
};

void FreeBufferRecord(void* record);

#include "foundation/memory/YBufferPool.h"

#include "foundation/memory/YBuffer.h"
#include "foundation/memory/YRecordPool.h"

static YRecordPool& BufferRecords() {
  // Never destroyed: buffers may be returned by static destructors that run after this one.
  static YRecordPool* pool = new YRecordPool(sizeof(YBuffer), 4096);
  return *pool;
}

void* YBufferPool::Allocate() { return BufferRecords().Allocate(); }

void FreeBufferRecord(void* record) { BufferRecords().Free(record); }

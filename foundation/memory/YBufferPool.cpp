#include "foundation/memory/YBufferPool.h"

#include "foundation/memory/YBuffer.h"
#include "foundation/memory/YSharedRecordPool.h"

// Buffers may be returned by static destructors: the pool outlives them.
static constinit YSharedRecordPool bufferRecords(sizeof(YBuffer), 4096);

void* YBufferPool::Allocate() { return bufferRecords.Allocate(); }

void FreeBufferRecord(void* record) { bufferRecords.Free(record); }

#include "storage/tree/XMLNodePools.h"

#include <cstddef>

#include "foundation/memory/YSharedRecordPool.h"
#include "storage/tree/YXMLAttribute.h"
#include "storage/tree/YXMLItem.h"

namespace {

constexpr std::size_t kChunkSize = 1 << 20;

constinit YSharedRecordPool itemRecords(sizeof(YXMLItem), kChunkSize);
constinit YSharedRecordPool attributeRecords(sizeof(YXMLAttribute), kChunkSize);

}  // namespace

void* YXMLItemPool::Allocate() { return itemRecords.Allocate(); }
void YXMLItemPool::Free(void* storage) { itemRecords.Free(storage); }

void* YXMLAttributePool::Allocate() { return attributeRecords.Allocate(); }
void YXMLAttributePool::Free(void* storage) { attributeRecords.Free(storage); }

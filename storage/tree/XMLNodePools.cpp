#include "storage/tree/XMLNodePools.h"

#include <cstddef>

#include "foundation/memory/YRecordPool.h"
#include "storage/tree/YXMLAttribute.h"
#include "storage/tree/YXMLItem.h"

namespace {

constexpr std::size_t kChunkSize = 1 << 20;

// Never destroyed: static trees may give their nodes back after every other destructor ran.
YRecordPool& ItemRecords() {
  static YRecordPool* pool = new YRecordPool(sizeof(YXMLItem), kChunkSize);
  return *pool;
}

YRecordPool& AttributeRecords() {
  static YRecordPool* pool = new YRecordPool(sizeof(YXMLAttribute), kChunkSize);
  return *pool;
}

}  // namespace

void* YXMLItemPool::Allocate() { return ItemRecords().Allocate(); }
void YXMLItemPool::Free(void* storage) { ItemRecords().Free(storage); }

void* YXMLAttributePool::Allocate() { return AttributeRecords().Allocate(); }
void YXMLAttributePool::Free(void* storage) { AttributeRecords().Free(storage); }

#include "foundation/memory/YBlockPool.h"

#include <new>

#include "foundation/containers/YLinkedList.h"
#include "foundation/threads/YCriticalSection.h"
#include "foundation/threads/YLocker.h"
#include "platform/PlatformMemory.h"

namespace {

struct FreeList : YLinkedList<YPoolBlock> {
  YCriticalSection lock;
};

void FreeBlocksOf(FreeList& list) {
  YLocker locker(&list.lock);
  while (list.first != nullptr) {
    YPoolBlock* block = list.Unlink(list.first);
    platform::FreeAligned(block->data);
    delete block;
  }
}

// The five class lists, then the large list; their blocks are freed at process exit.
struct FreeLists {
  FreeList lists[YBlockPool::kClassCount + 1];

  ~FreeLists() {
    for (FreeList& list : lists) FreeBlocksOf(list);
  }
  FreeList& Of(std::int32_t sizeClass) {
    return lists[sizeClass == YBlockPool::kLargeClass ? YBlockPool::kClassCount : sizeClass];
  }
};

FreeLists& Lists() {
  static FreeLists lists;
  return lists;
}

void* NewBlockData(std::int32_t size) {
  void* data = platform::AllocateAligned(static_cast<std::size_t>(size), YBlockPool::kAlignment);
  if (data == nullptr) throw std::bad_alloc();
  return data;
}

YPoolBlock* NewBlock(std::int32_t sizeClass, std::int32_t size) {
  void* data = NewBlockData(size);
  try {
    return new YPoolBlock{nullptr, nullptr, data, sizeClass, size};
  } catch (...) {
    platform::FreeAligned(data);
    throw;
  }
}

std::int32_t ClassOf(std::int32_t size) {
  std::int32_t sizeClass = 0;
  while ((YBlockPool::kSmallestBlockBytes << (2 * sizeClass)) < size) ++sizeClass;
  return sizeClass;
}

// The first block that holds the request, else the largest one grown to it, else a new one.
YPoolBlock* TakeLarge(FreeList& list, std::int32_t size) {
  if (list.first == nullptr) return NewBlock(YBlockPool::kLargeClass, size);
  YPoolBlock* largest = list.first;
  for (YPoolBlock* block = list.first; block != nullptr; block = block->next) {
    if (block->size >= size) return list.Unlink(block);
    if (block->size > largest->size) largest = block;
  }
  // Grown before it leaves the list, so a failure loses nothing.
  void* data = NewBlockData(size);
  platform::FreeAligned(largest->data);
  largest->data = data;
  largest->size = size;
  return list.Unlink(largest);
}

}  // namespace

YPoolBlock* YBlockPool::Allocate(std::int32_t size) {
  if (size > kLargestClassBytes) {
    FreeList& list = Lists().Of(kLargeClass);
    YLocker locker(&list.lock);
    return TakeLarge(list, size);
  }
  const std::int32_t sizeClass = ClassOf(size);
  FreeList& list = Lists().Of(sizeClass);
  YLocker locker(&list.lock);
  if (list.first != nullptr) return list.Unlink(list.first);
  return NewBlock(sizeClass, kSmallestBlockBytes << (2 * sizeClass));
}

void YBlockPool::Release(YPoolBlock*& block) {
  if (block == nullptr) return;
  FreeList& list = Lists().Of(block->sizeClass);
  YLocker locker(&list.lock);
  list.PushFront(block);
  block = nullptr;
}

void YBlockPool::FreeAll(std::int32_t sizeClass) {
  if (sizeClass < kLargeClass || sizeClass >= kClassCount) return;
  FreeBlocksOf(Lists().Of(sizeClass));
}

void YBlockPool::ReleaseAll() {
  for (std::int32_t sizeClass = 0; sizeClass < kClassCount; ++sizeClass) FreeAll(sizeClass);
  FreeAll(kLargeClass);
}

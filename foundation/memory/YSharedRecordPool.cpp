#include "foundation/memory/YSharedRecordPool.h"

#include "foundation/memory/YRecordPool.h"

namespace {

// The pools made so far, newest first.
constinit std::atomic<YSharedRecordPool*> made{nullptr};

// Made before every other static object of the library, so it goes after all of them, function
// statics made at first use among them: their destructors may still give records back. (A function
// marked as a destructor would run before them all.)
struct ReleaseSharedPoolsAtUnload {
  ~ReleaseSharedPoolsAtUnload() { YSharedRecordPool::ReleaseUnused(); }
};
__attribute__((init_priority(101))) ReleaseSharedPoolsAtUnload releaseAtUnload;

}  // namespace

YRecordPool& YSharedRecordPool::Make() {
  YRecordPool* current = nullptr;
  auto* fresh = new YRecordPool(recordSize, chunkSize);
  if (!pool.compare_exchange_strong(current, fresh, std::memory_order_acq_rel)) {
    delete fresh;
    return *current;
  }
  // Listed once per pool made; a pool released and made again is listed again only if it left.
  YSharedRecordPool* head = made.load(std::memory_order_acquire);
  bool listed = false;
  for (YSharedRecordPool* p = head; p != nullptr && !listed; p = p->nextMade) listed = p == this;
  if (!listed) {
    do {
      nextMade = head;
    } while (!made.compare_exchange_weak(head, this, std::memory_order_acq_rel));
  }
  return *fresh;
}

void* YSharedRecordPool::Allocate() { return Get().Allocate(); }

void YSharedRecordPool::Free(void* record) { Get().Free(record); }

void YSharedRecordPool::ReleaseUnused() {
  for (YSharedRecordPool* p = made.load(std::memory_order_acquire); p != nullptr; p = p->nextMade) {
    YRecordPool* current = p->pool.load(std::memory_order_acquire);
    if (current == nullptr || !current->IsUnused()) continue;
    p->pool.store(nullptr, std::memory_order_release);
    delete current;
  }
}

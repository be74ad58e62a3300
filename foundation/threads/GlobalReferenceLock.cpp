/*
 * Publishes one lock pointer through an atomic, which the static calls and the scope class look up
 * on each use.
 */
#include "foundation/threads/GlobalReferenceLock.h"

#include <atomic>

#include "foundation/threads/YCriticalSection.h"

namespace {

constinit std::atomic<YCriticalSection*> effectiveLock{nullptr};

}  // namespace

// The release store pairs with the acquire load in GetEffective: a thread that sees the pointer
// also sees the lock's earlier initialisation.
void GlobalReferenceLock::SetEffective(YCriticalSection* lock) { effectiveLock.store(lock, std::memory_order_release); }

YCriticalSection* GlobalReferenceLock::GetEffective() { return effectiveLock.load(std::memory_order_acquire); }

void GlobalReferenceLock::Enter() {
  if (YCriticalSection* lock = GetEffective()) lock->Lock(true, true);
}

void GlobalReferenceLock::Leave() {
  if (YCriticalSection* lock = GetEffective()) lock->Unlock(true);
}

// Looked up once and kept, because a second lookup in the destructor could give another answer.
GlobalReferenceLocker::GlobalReferenceLocker() : held(GlobalReferenceLock::GetEffective()) {
  if (held != nullptr) held->Lock(true, true);
}

GlobalReferenceLocker::~GlobalReferenceLocker() {
  if (held != nullptr) held->Unlock(true);
}

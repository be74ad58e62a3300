/*
 * Routes the global operator new and delete to malloc and free, and tallies the calling thread's
 * allocations while one of its counters is alive.
 */
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {

// Counts the live counters, so nested ones work; the tally stops when the last is gone.
thread_local int depth = 0;
// Never reset: each counter remembers the value at its start and reports the difference.
thread_local int allocations = 0;

void* Allocate(std::size_t size) {
  if (depth > 0) ++allocations;
  // A request for 0 bytes must not yield null, which malloc(0) may return, so one byte is asked
  // for.
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}

void* AllocateOrNull(std::size_t size) noexcept {
  if (depth > 0) ++allocations;
  return std::malloc(size == 0 ? 1 : size);
}

}  // namespace

AllocationCounter::AllocationCounter() : start(allocations) { ++depth; }
AllocationCounter::~AllocationCounter() { --depth; }
int AllocationCounter::Count() const { return allocations - start; }

// Every form of the plain operator new and delete, so that memory never passes between this
// allocator and another one (the sanitizers check that pairing).
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return AllocateOrNull(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return AllocateOrNull(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }

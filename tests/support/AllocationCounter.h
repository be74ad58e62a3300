#pragma once

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define KELVORY_ALLOCATION_COUNTER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define KELVORY_ALLOCATION_COUNTER 1
#endif
#endif

#ifdef KELVORY_ALLOCATION_COUNTER
// The sanitizer runtimes' allocator hook (GCC ships no header that declares it).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onAllocate)(const volatile void*, std::size_t),
                                                         void (*onFree)(const volatile void*));
#endif

// Counts the heap blocks the current thread takes (malloc, new, aligned allocations alike) while
// it lives, through the sanitizer allocator's hook; tests that need it skip without a sanitizer.
class AllocationCounter {
 public:
  static constexpr bool kAvailable =
#ifdef KELVORY_ALLOCATION_COUNTER
      true;
#else
      false;
#endif

  AllocationCounter() {
#ifdef KELVORY_ALLOCATION_COUNTER
    static const bool installed = (__sanitizer_install_malloc_and_free_hooks(&OnAllocate, &OnFree), true);
    (void)installed;
#endif
    count = 0;
    frees = 0;
    largest = 0;
    active = true;
  }
  ~AllocationCounter() { active = false; }
  AllocationCounter(const AllocationCounter&) = delete;
  AllocationCounter& operator=(const AllocationCounter&) = delete;

  int GetCount() const { return count; }
  // The heap blocks the thread gave back meanwhile.
  int GetFreeCount() const { return frees; }
  // The largest block taken while the counter lived.
  std::size_t GetLargest() const { return largest; }

 private:
  static void OnAllocate(const volatile void*, std::size_t size) {
    if (!active) return;
    ++count;
    if (size > largest) largest = size;
  }
  static void OnFree(const volatile void*) {
    if (active) ++frees;
  }

  static inline thread_local bool active = false;
  static inline thread_local int count = 0;
  static inline thread_local int frees = 0;
  static inline thread_local std::size_t largest = 0;
};
